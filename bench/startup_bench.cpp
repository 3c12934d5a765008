// What the teacher waits for at start-up, measured in fresh processes: from exec until the
// main window has painted the school name (under the X server in DISPLAY, else offscreen).
// Against floors run in the same way, interleaved run by run: a bare Qt window that paints
// a label, a bare attach that reads the configuration row, and an empty process (counted
// in both floors, so taken away once). Prints medians and minimums, and the program's
// extra over its floor.
//
// Usage: startup_bench [RUNS] [--wine WINDOWS_BUILD]   (default 30)
//
// With --wine, the same four built for Windows (in WINDOWS_BUILD/bench, by
// scripts/windows-build.sh) run under Wine from a copy of the Windows folder, interleaved
// with the Linux ones, and a second table compares them with their own floors. On either
// system the program also starts on a school's older file, which Firebird 2.5 opens,
// compared run by run with the start on a Firebird 3 file.

#include "bench/stats.h"
#include "tools/sampledb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

struct Target {
    const char *label;
    QString exe;
    QList<double> ms;
    bool wine = false;
};

const char *const Wine = "/usr/lib/wine/wine64";

double runOnce(const Target &t)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.setWorkingDirectory(QFileInfo(t.exe).absolutePath());
    QElapsedTimer clock;
    clock.start();
    if (t.wine) {
        // The lock folder this process chose for its own engine is a Linux path.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("FIREBIRD_LOCK");
        env.remove("FIREBIRD");
        p.setProcessEnvironment(env);
        p.start(Wine, {t.exe});
    }
    else {
        p.start(t.exe, {});
    }
    const QString &exe = t.exe;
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

// The table of one set of four: program, window, attach, empty.
void report(const char *title, const Target *targets, int runs)
{
    std::printf("%s\n%-34s %10s %10s\n", title, "", "median ms", "min ms");
    for (int i = 0; i < 4; ++i)
        std::printf("%-34s %10.1f %10.1f\n", targets[i].label, median(targets[i].ms),
                    minimum(targets[i].ms));
    QList<double> floor;
    for (int i = 0; i < runs; ++i)
        floor << targets[1].ms[i] + targets[2].ms[i] - targets[3].ms[i];
    const double program = median(targets[0].ms), base = median(floor);
    const double slowest = std::max(median(targets[1].ms), median(targets[2].ms));
    std::printf("%-34s %10.1f %10.1f\n", "floor: window + attach - empty", base, minimum(floor));
    std::printf("program / floor: %.2f   program - floor: %+.1f ms (median), %+.1f ms (min)\n",
                program / base, program - base, minimum(targets[0].ms) - minimum(floor));
    std::printf("program / slowest floor: %.2f\n", program / slowest);
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = argc > 1 && args[1] != "--wine" ? std::max(3, atoi(argv[1])) : 30;
    const qsizetype wineAt = args.indexOf("--wine");
    const QString windowsBuild =
        wineAt > 0 && wineAt + 1 < args.size() ? QFileInfo(args[wineAt + 1]).absoluteFilePath() : "";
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

    QList<Target> targets{{"program (start to school name)", folder + "startup_target", {}},
                          {"floor: bare window with a label", bin + "floor_window", {}},
                          {"floor: bare attach and select", folder + "floor_attach", {}},
                          {"floor: empty process", bin + "floor_empty", {}}};

    // The Windows four in a copy of the Windows folder, with its sample database, as a
    // teacher has it; Wine's server kept running, as a Windows session is.
    QTemporaryDir windowsDir, windowsOlderDir;
    if (!windowsBuild.isEmpty()) {
        if (QProcess::execute("cp", {"-r", windowsBuild + "/dist/KUVENTA20Lite/.",
                                     windowsDir.path()}) != 0) {
            std::fprintf(stderr, "no Windows folder in %s/dist\n", qPrintable(windowsBuild));
            return 1;
        }
        const QString to = windowsDir.path() + '/';
        for (const char *name : {"startup_target", "floor_window", "floor_attach", "floor_empty"})
            if (!QFile::copy(windowsBuild + "/bench/" + name + ".exe", to + name + ".exe")) {
                std::fprintf(stderr, "no %s.exe in %s/bench\n", name, qPrintable(windowsBuild));
                return 1;
            }
        qputenv("WINEPREFIX", QFile::encodeName(windowsBuild + "/wineprefix"));
        qputenv("WINEDEBUG", "-all");
        QProcess::execute("/usr/lib/wine/wineserver64", {"-p"});
        // And a second copy on an older file, which the folder's Firebird 2.5 opens.
        if (QProcess::execute("cp", {"-r", windowsBuild + "/dist/KUVENTA20Lite/.",
                                     windowsOlderDir.path()}) != 0 ||
            !QFile::copy(windowsBuild + "/bench/startup_target.exe",
                         windowsOlderDir.filePath("startup_target.exe")) ||
            !QFile::remove(windowsOlderDir.filePath("KUVENTA20.GDB"))) {
            std::fprintf(stderr, "no second Windows folder\n");
            return 1;
        }
        sampledb::useEngine(fb::Engine::Firebird25);
        sampledb::createSample(windowsOlderDir.filePath("KUVENTA20.GDB"));
        sampledb::useEngine(fb::Engine::Firebird3);
        targets += {{"program under Wine", to + "startup_target.exe", {}, true},
                    {"floor: bare window under Wine", to + "floor_window.exe", {}, true},
                    {"floor: bare attach under Wine", to + "floor_attach.exe", {}, true},
                    {"floor: empty process under Wine", to + "floor_empty.exe", {}, true}};
    }

    // The same program on a school's older file, which its Firebird 2.5 engine opens: a
    // folder of its own, with that engine beside the program as the teacher's folder has it.
    QTemporaryDir olderDir;
    const QString older = olderDir.path() + '/';
    sampledb::useEngine(fb::Engine::Firebird25);
    sampledb::createSample(older + "KUVENTA20.GDB");
    sampledb::useEngine(fb::Engine::Firebird3);
    QFile::copy(folder + "Config.Ini", older + "Config.Ini");
    QFile::copy(bin + "startup_target", older + "startup_target");
    QFile::link(bin + "firebird-2.5", older + "firebird-2.5");
    Target olderFile{"program on an older file (2.5)", older + "startup_target", {}};
    Target olderUnderWine{"program on an older file under Wine",
                          windowsOlderDir.filePath("startup_target.exe"), {}, true};
    std::vector<Target *> all;
    for (Target &t : targets)
        all.push_back(&t);
    all.push_back(&olderFile);
    if (!windowsBuild.isEmpty())
        all.push_back(&olderUnderWine);

    for (Target *t : all) // warm the caches once, uncounted
        runOnce(*t);
    for (int i = 0; i < runs; ++i)
        for (Target *t : all)
            t->ms << runOnce(*t);

    std::printf("%d runs each, interleaved; %s\n", runs,
                qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "X server");
    report("Linux", targets.constData(), runs);
    // The program on an older file against the same program on a Firebird 3 file.
    auto compare = [runs](const Target &older, const Target &newer) {
        QList<double> ratio;
        for (int i = 0; i < runs; ++i)
            ratio << older.ms[i] / newer.ms[i];
        std::printf("%-34s %10.1f %10.1f\n", older.label, median(older.ms), minimum(older.ms));
        std::printf("older file / Firebird 3 file, run by run: %.2f median, %.2f min\n",
                    median(ratio), minimum(ratio));
    };
    compare(olderFile, targets[0]);
    if (targets.size() > 4) {
        report("Windows, under Wine", targets.constData() + 4, runs);
        compare(olderUnderWine, targets[4]);
    }
    if (!windowsBuild.isEmpty())
        QProcess::execute("/usr/lib/wine/wineserver64", {"-k"});
    return 0;
}
