#include "startup.h"

#include "app/termination.h"
#include "app/u_principal.h"
#include "data/u_datos.h"
#include "platform/messages/messagebox.h"
#include "platform/widgets/accessibility.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/firstwindow.h"

#include <QAccessible>
#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QLocale>
#include <QTimer>

#include <vector>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// Decoding the icon's six pictures would delay the first window; it comes right after
// whichever window paints first.
class IconAfterFirstPaint : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                QIcon icon;
                for (int size : {16, 32, 48, 64, 128, 256})
                    icon.addPixmap(readPicture(QStringLiteral(":/art/icon_%1.png").arg(size)));
                QApplication::setWindowIcon(icon);
                deleteLater();
            });
        }
        return false;
    }
};

// Where the executable lies, found as the application object finds it, before there is one.
QString executableFolder()
{
#ifdef Q_OS_WIN
    std::vector<wchar_t> path(32768);
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (length == 0 || length >= path.size())
        return {};
    return QFileInfo(QString::fromWCharArray(path.data(), qsizetype(length))).absolutePath();
#else
    const QString file = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
#endif
}

} // namespace

startup_detail::EngineFirst::EngineFirst()
{
    if (const QString folder = executableFolder(); !folder.isEmpty())
        Td_datos::prepareEngine(folder);
}

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    // Month and day names, wherever the program shows them, are Spanish.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico));
    installWindowsBehaviour(this);
    // Before the first window: see skipGraphicsCardLook.
    skipGraphicsCardLook();
    // No title of its own: the executable's name labels the taskbar and the error box.
    setApplicationName(QFileInfo(applicationFilePath()).completeBaseName());
    installEventFilter(new IconAfterFirstPaint(this));
#ifndef Q_OS_WIN
    // The layouts were drawn for Arial-wide letters; DejaVu Sans would cut their labels.
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    setFont(font);
#endif
}

// The last resort only: handlers catch their own through messages::guarded.
bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        reportException(QString::fromUtf8(e.what()));
    } catch (...) {
        reportException(QStringLiteral("Unknown exception"));
    }
    return false;
}

void TApplication::reportException(const QString &message)
{
    messages::reportUnhandled(message);
}

namespace {

// Every window closed, the transaction rolled back and the file let go, as at the end.
void endProgram()
{
    if (frmPrincipal)
        frmPrincipal->close();
    // Not quit(): before the main loop runs (a start-up box on screen) it does nothing.
    // exit() also ends the loop of any box that is open.
    QCoreApplication::exit(0);
}

// Windows first: their queries use the data module's connection, and nothing may be left
// working in the engine as the process ends.
void freeWindowsAndData()
{
    delete frmPrincipal;
    frmPrincipal = nullptr;
    delete d_datos;
    d_datos = nullptr;
}

} // namespace

bool startProgram(const QString &folder, const loc::FormatSettings &formats)
{
    d_datos = new Td_datos(folder, formats);
    d_datos->startConnecting();
    frmPrincipal = new TfrmPrincipal;
    // Its system window is made now, still hidden, while the engine works: the first one a
    // process makes costs Qt's one-time look at the graphics card (a third of a second
    // under Wine), which would otherwise come after the wait.
    frmPrincipal->winId();
    if (d_datos->Conectar() == 1)
        return true;
    freeWindowsAndData();
    return false;
}

namespace {

int runWindows(TApplication &app)
{
    try {
        endOnTerminationRequests(messages::guarded(endProgram));
        // Windows may end the process once the application has said it quits: nothing is
        // left pending before that.
        QObject::connect(&app, &QCoreApplication::aboutToQuit, messages::guarded([] {
            if (d_datos)
                d_datos->transGeneral.Rollback();
        }));
        // The engine starts on a thread of its own while the main window is made, hidden;
        // the window reads the data module only when shown. The accessibility bridge
        // reaches the session bus first: that may start the bus, which forks the process,
        // and a copy made while the engine opens the database would hold its lock.
        QAccessible::isActive();
        if (!startProgram())
            return 0;
        frmPrincipal->showMaximized();
        const int code = app.exec();
        freeWindowsAndData();
        return code;
    } catch (const std::exception &e) {
        TApplication::reportException(QString::fromUtf8(e.what()));
    }
    freeWindowsAndData();
    return EXIT_FAILURE;
}

} // namespace

int runProgram(TApplication &app)
{
    const int code = runWindows(app);
    // Only an engine shut down takes its files out of the lock folder.
    Td_datos::shutdownEngine();
    return code;
}
