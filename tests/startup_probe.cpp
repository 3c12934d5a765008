// The program's own start-up with a reporter attached, for tests that run it as a process.
// It prints every message box and every showing of the main window, answers boxes with OK
// and closes the main window once it has been seen, unless started with --stay; with
// --hold-boxes the boxes stay open until someone closes them.

#include "messagebox.h"
#include "startup.h"
#include "u_principal.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>

#include <cstdio>

namespace {

class ShowReporter : public QObject
{
public:
    bool stay = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            // Looked at once the show has been handled, as the user would see it.
            if (auto *w = qobject_cast<TfrmPrincipal *>(watched))
                QTimer::singleShot(0, w, [this, w] {
                    std::printf("SHOWN maximized=%d escuela=%s\n",
                                int(bool(w->windowState() & Qt::WindowMaximized)),
                                qPrintable(w->escuela()));
                    std::fflush(stdout);
                    if (!stay)
                        w->close();
                });
        }
        return false;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    const bool holdBoxes = app.arguments().contains(QStringLiteral("--hold-boxes"));
    messages::setHook([holdBoxes](QMessageBox &box) {
        std::printf("BOX caption=%s text=%s\n", qPrintable(box.windowTitle()),
                    qPrintable(box.text()));
        std::fflush(stdout);
        return holdBoxes ? QMessageBox::StandardButton(box.exec()) : QMessageBox::Ok;
    });
    ShowReporter reporter;
    reporter.stay = app.arguments().contains(QStringLiteral("--stay"));
    app.installEventFilter(&reporter);
    return runProgram(app);
}
