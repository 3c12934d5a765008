// What the teacher waits for at start-up, measured in fresh processes: from exec until the
// main window has painted the school name (under the X server in DISPLAY, else offscreen).
// Against floors run in the same way, interleaved run by run: a bare Qt window that paints
// a label, a bare attach that reads the configuration row, and an empty process (counted
// in both floors, so taken away once). Prints medians and minimums, and the program's
// extra over its floor.
//
// Usage: startup_bench [RUNS]   (default 30)

#include "sampledb.h"
#include "stats.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

struct Target {
    const char *label;
    QString exe;
    QList<double> ms;
};

double runOnce(const QString &exe)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    p.start(exe, {});
    QByteArray out;
    while (!out.contains('\n')) {
        if (!p.waitForReadyRead(30000)) {
            std::fprintf(stderr, "%s said nothing: %s\n", qPrintable(exe),
                         p.readAllStandardError().constData());
            std::exit(1);
        }
        out += p.readAllStandardOutput();
    }
    const double ms = clock.nsecsElapsed() / 1e6;
    p.waitForFinished(30000);
    return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(3, atoi(argv[1])) : 30;
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString bin = QCoreApplication::applicationDirPath() + '/';

    // A program folder as the teacher has it: the program, its database, its settings.
    QTemporaryDir dir;
    const QString folder = dir.path() + '/';
    sampledb::createSample(folder + "KUVENTA20.GDB");
    QFile ini(folder + "Config.Ini");
    ini.open(QIODevice::WriteOnly);
    ini.write("[PRINCIPAL]\r\nPASSWORD=masterkey\r\n");
    ini.close();
    for (const char *name : {"startup_target", "floor_attach"})
        QFile::copy(bin + name, folder + name);

    Target targets[] = {{"program (start to school name)", folder + "startup_target", {}},
                        {"floor: bare window with a label", bin + "floor_window", {}},
                        {"floor: bare attach and select", folder + "floor_attach", {}},
                        {"floor: empty process", bin + "floor_empty", {}}};
    for (Target &t : targets) // warm the caches once, uncounted
        runOnce(t.exe);
    for (int i = 0; i < runs; ++i)
        for (Target &t : targets)
            t.ms << runOnce(t.exe);

    std::printf("%d runs each, interleaved; %s\n", runs,
                qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "X server");
    std::printf("%-34s %10s %10s\n", "", "median ms", "min ms");
    for (const Target &t : targets)
        std::printf("%-34s %10.1f %10.1f\n", t.label, median(t.ms), minimum(t.ms));
    QList<double> floor;
    for (int i = 0; i < runs; ++i)
        floor << targets[1].ms[i] + targets[2].ms[i] - targets[3].ms[i];
    const double program = median(targets[0].ms), base = median(floor);
    std::printf("%-34s %10.1f %10.1f\n", "floor: window + attach - empty", base, minimum(floor));
    std::printf("program / floor: %.2f   program - floor: %+.1f ms (median), %+.1f ms (min)\n",
                program / base, program - base, minimum(targets[0].ms) - minimum(floor));
    return 0;
}
