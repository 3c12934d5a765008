// Memory and time over many registrations in one process: opens the general data window
// from the real main window, changes the director, registers and lets the window go,
// 1,000 times (or as many as the first argument says). Every 100 it prints the resident
// memory and the time per registration, each against the first hundred's.

#include "app/startup.h"
#include "app/u_principal.h"
#include "data/u_datos.h"
#include "forms/u_reg_datos_generales.h"
#include "platform/messages/messagebox.h"
#include "tools/sampledb.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>
#include <unistd.h>

namespace {

double residentMiB()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    const int total = argc > 1 ? std::max(100, atoi(argv[1])) : 1000;
    QTemporaryDir folder;
    sampledb::createSample(folder.filePath("KUVENTA20.GDB"));
    messages::setHook([](QMessageBox &) { return QMessageBox::Ok; });
    if (!startProgram(folder.path(), {"dd/mm/yyyy", '/', "hh:nn:ss", ':'}))
        return 1;
    frmPrincipal->show();
    QCoreApplication::processEvents();
    auto *open = frmPrincipal->findChild<QPushButton *>("btnLanzarTORVIDEN");

    std::printf("%12s %14s %10s %16s %10s\n", "registrations", "resident MiB", "vs first",
                "ms/registration", "vs first");
    double firstMiB = 0, firstMs = 0;
    QElapsedTimer clock;
    clock.start();
    for (int i = 1; i <= total; ++i) {
        open->click();
        TfrmReg_Generales *w = frmReg_Generales;
        QCoreApplication::processEvents(); // shown and painted, as the teacher sees it
        w->findChild<QLineEdit *>("edtDirector")->setText(i % 2 ? "UNO" : "DOS");
        w->findChild<QPushButton *>("btnRegistar")->click();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (i % 100 == 0) {
            const double ms = clock.nsecsElapsed() / 1e6 / 100;
            const double mib = residentMiB();
            if (i == 100) {
                firstMiB = mib;
                firstMs = ms;
            }
            std::printf("%12d %14.1f %+9.2f %16.2f %9.2fx\n", i, mib, mib - firstMiB, ms,
                        ms / firstMs);
            std::fflush(stdout);
            clock.restart();
        }
    }
    delete frmPrincipal;
    delete d_datos;
    return 0;
}
