// A window that ends as the program does when Windows ends the session, and writes what
// happened to the file named on its command line: "ended" from the ending, then "returned"
// should the event loop still get back before Windows ends the process. "ready" comes
// first, once the event loop runs, so that the session is not ended before the probe can
// hear it.
#include "app/termination.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString report = QApplication::arguments().value(1);
    auto note = [&](const QByteArray &line) {
        QFile file(report);
        if (file.open(QIODevice::Append))
            file.write(line + '\n');
    };
    endOnTerminationRequests([&] {
        note("ended");
        QCoreApplication::exit(0);
    });
    QWidget window;
    window.setWindowTitle(QStringLiteral("session_probe"));
    window.resize(300, 100);
    window.show();
    QTimer::singleShot(0, [&] { note("ready"); });
    const int code = QApplication::exec();
    note("returned " + QByteArray::number(code));
    return code;
}
