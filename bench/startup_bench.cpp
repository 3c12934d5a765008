// How much the program adds to the unavoidable cost of starting, measured in one run:
//  - connecting (settings, attach, configuration record) against a bare attach and detach
//    through the client library;
//  - making and showing the main window against an empty window.
// Prints the median of each and their ratio.

#include "sampledb.h"
#include "startup.h"
#include "u_datos.h"
#include "u_principal.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

double medianMs(int runs, const std::function<void()> &work)
{
    std::vector<qint64> ns;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ns.push_back(t.nsecsElapsed());
    }
    std::sort(ns.begin(), ns.end());
    return ns[ns.size() / 2] / 1e6;
}

void report(const char *what, double ours, const char *baseline, double base)
{
    std::printf("%-32s %8.2f ms   %-28s %8.2f ms   ratio %.2f\n", what, ours, baseline, base,
                ours / base);
}

} // namespace

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = dir.path() + '/';
    sampledb::createSample(folder + "KUVENTA20.GDB");
    const int runs = 30;

    const double attach = medianMs(runs, [&] {
        fb::Connection db(folder);
        db.DatabaseName = folder + "KUVENTA20.GDB";
        db.UserName = "sysdba";
        db.Open();
    });
    const double conectar = medianMs(runs, [&] {
        Td_datos datos(folder);
        if (datos.Conectar() != 1)
            std::abort();
    });
    report("Conectar", conectar, "bare attach", attach);

    Td_datos datos(folder);
    d_datos = &datos;
    datos.Conectar();
    const double empty = medianMs(runs, [] {
        QWidget w;
        w.showMaximized();
        QCoreApplication::processEvents();
    });
    const double principal = medianMs(runs, [] {
        TfrmPrincipal w;
        w.showMaximized();
        QCoreApplication::processEvents();
    });
    report("main window made and shown", principal, "empty window", empty);
    d_datos = nullptr;
    return 0;
}
