// The program's own start-up with a reporter attached, for tests that run it as a process.
// It prints every message box and every showing of the main window, answers boxes with OK
// and closes the main window once it has been seen, unless started with --stay; with
// --hold-boxes the boxes stay open until someone closes them; with --calendar (and --stay)
// it opens the general data window and drops its date's calendar down, then says CALENDAR;
// with --register TEXT it opens that window, types TEXT as the director's name, registers
// and, once the window has closed or the boxes are done, closes the main window; with
// --paint it says whether the window icon was there at the first paint, and its sizes when
// the main window closes; with --signals it says, before each box and on the showing of the
// main window, whether a termination signal still reaches the program's own handler.

#include "app/startup.h"
#include "app/termination.h"
#include "app/u_principal.h"
#include "forms/u_reg_datos_generales.h"
#include "platform/messages/messagebox.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/monthcalendar.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace {

void printSignals()
{
    std::printf("SIGNALS %s\n", terminationRequestsReachProgram() ? "own" : "taken");
    std::fflush(stdout);
}

class ShowReporter : public QObject
{
public:
    bool stay = false;
    bool calendar = false;
    QString director; // to register, when not empty
    bool paint = false;
    bool painted = false;
    bool reportSignals = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (paint && !painted && event->type() == QEvent::Paint) {
            painted = true;
            std::printf("FIRST PAINT icon=%d\n", int(!QApplication::windowIcon().isNull()));
            std::fflush(stdout);
        }
        if (paint && event->type() == QEvent::Close && qobject_cast<TfrmPrincipal *>(watched)) {
            std::printf("ICON sizes=%d\n", int(QApplication::windowIcon().availableSizes().size()));
            std::fflush(stdout);
        }
        if (event->type() == QEvent::Show) {
            // Looked at once the show has been handled, as the user would see it.
            if (auto *w = qobject_cast<TfrmPrincipal *>(watched))
                QTimer::singleShot(0, w, [this, w] {
                    if (reportSignals)
                        printSignals();
                    std::printf("SHOWN maximized=%d escuela=%s\n",
                                int(bool(w->windowState() & Qt::WindowMaximized)),
                                qPrintable(w->escuela()));
                    std::fflush(stdout);
                    if (!director.isEmpty())
                        registerDirector(w, director);
                    else if (paint)
                        closeOnceIconed(w, 500);
                    else if (!stay)
                        w->close();
                    else if (calendar)
                        dropCalendar(w);
                });
        }
        return false;
    }

private:
    // The icon comes a moment after the first paint; waited for, a little.
    static void closeOnceIconed(TfrmPrincipal *w, int tries)
    {
        if (QApplication::windowIcon().isNull() && tries > 0)
            QTimer::singleShot(10, w, [w, tries] { closeOnceIconed(w, tries - 1); });
        else
            w->close();
    }

    static void registerDirector(TfrmPrincipal *w, const QString &director)
    {
        w->findChild<QPushButton *>(QStringLiteral("btnLanzarTORVIDEN"))->click();
        if (TfrmReg_Generales *form = frmReg_Generales) {
            form->findChild<QLineEdit *>(QStringLiteral("edtDirector"))->setText(director);
            // A test's injected fault starts with the registration.
            if (const QString arm = qEnvironmentVariable("KUVENTA_FAULT_ARM"); !arm.isEmpty())
                QFile(arm).open(QIODevice::WriteOnly);
            form->findChild<QPushButton *>(QStringLiteral("btnRegistar"))->click();
        }
        std::printf("LABEL %s\n", qPrintable(w->escuela()));
        std::fflush(stdout);
        w->close();
    }

    static void dropCalendar(TfrmPrincipal *w)
    {
        w->findChild<QPushButton *>(QStringLiteral("btnLanzarTORVIDEN"))->click();
        auto *date =
            frmReg_Generales
                ? frmReg_Generales->findChild<DateEdit *>(QStringLiteral("edtFec_Estadistica"))
                : nullptr;
        if (!date)
            return;
        date->dropDown();
        if (date->calendar() && date->calendar()->isVisible()) {
            std::printf("CALENDAR\n");
            std::fflush(stdout);
        }
    }
};

} // namespace

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    const bool holdBoxes = app.arguments().contains(QStringLiteral("--hold-boxes"));
    const bool reportSignals = app.arguments().contains(QStringLiteral("--signals"));
    messages::setHook([holdBoxes, reportSignals](QMessageBox &box) {
        if (reportSignals)
            printSignals();
        std::printf("BOX caption=%s text=%s\n", qPrintable(box.windowTitle()),
                    qPrintable(box.text()));
        std::fflush(stdout);
        return holdBoxes ? QMessageBox::StandardButton(box.exec()) : QMessageBox::Ok;
    });
    ShowReporter reporter;
    reporter.stay = app.arguments().contains(QStringLiteral("--stay"));
    reporter.calendar = app.arguments().contains(QStringLiteral("--calendar"));
    reporter.paint = app.arguments().contains(QStringLiteral("--paint"));
    reporter.reportSignals = reportSignals;
    if (const qsizetype at = app.arguments().indexOf(QStringLiteral("--register"));
        at >= 0 && at + 1 < app.arguments().size())
        reporter.director = app.arguments().at(at + 1);
    app.installEventFilter(&reporter);
    return runProgram(app);
}
