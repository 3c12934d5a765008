#include "messagebox.h"

#include "platform/log/failurelog.h"

#include <QApplication>

#include <cstdlib>

namespace messages {

namespace {

Hook &hook()
{
    static Hook h;
    return h;
}

QString displayed(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QMessageBox::StandardButton run(QMessageBox &box)
{
    box.setTextFormat(Qt::PlainText); // user data is never read as markup
    box.setWindowModality(Qt::ApplicationModal);
    if (hook())
        return hook()(box);
    box.exec();
    auto *clicked = box.clickedButton();
    return clicked ? box.standardButton(clicked) : QMessageBox::NoButton;
}

} // namespace

void setHook(Hook h)
{
    hook() = std::move(h);
}

void show(Kind kind, const QString &text)
{
    static const struct {
        QMessageBox::Icon icon;
        const char *caption;
    } kinds[] = {{QMessageBox::Warning, "Warning"},
                 {QMessageBox::Critical, "Error"},
                 {QMessageBox::Information, "Information"}};
    const auto &k = kinds[int(kind)];
    QMessageBox box(k.icon, QString::fromLatin1(k.caption), displayed(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setEscapeButton(QMessageBox::Ok); // closing the box in any way counts as OK
    run(box);
}

bool showUnhandledError(const QString &title, const QString &message)
{
    QString text = message;
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    text += QStringLiteral(
        "\r\rPress OK to ignore and risk data corruption.\rPress Cancel to kill the program.");
    QMessageBox box(QMessageBox::Critical, title, displayed(text),
                    QMessageBox::Ok | QMessageBox::Cancel, QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok); // only a deliberate Cancel ends the program
    return run(box) != QMessageBox::Cancel;
}

void reportUnhandled(const QString &message)
{
    // The box goes when it is answered; the line stays for whoever looks into it later.
    failures::note(message);
    if (!showUnhandledError(QCoreApplication::applicationName(), message))
        std::_Exit(EXIT_FAILURE);
}

} // namespace messages
