// What the teacher waits for when registering: from the click on "REGISTRAR los datos"
// until the information box is shown. Against a floor measured in the same process,
// interleaved run by run: the update, commit and new select of the row through the client
// library, plus a bare message box shown. Prints medians, minimums and the ratio.
//
// Usage: registration_bench [RUNS]   (default 30)

#include "app/startup.h"
#include "app/u_principal.h"
#include "bench/stats.h"
#include "data/u_datos.h"
#include "forms/u_reg_datos_generales.h"
#include "platform/firebird/fbquery.h"
#include "platform/messages/messagebox.h"
#include "tools/sampledb.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(3, atoi(argv[1])) : 30;
    QTemporaryDir programDir, floorDir;
    sampledb::createSample(programDir.filePath("KUVENTA20.GDB"));
    sampledb::createSample(floorDir.filePath("KUVENTA20.GDB"));

    QElapsedTimer clock;
    double boxShownAt = 0;
    messages::setHook([&](QMessageBox &box) {
        box.show(); // as the teacher sees it, then answered at once
        QCoreApplication::processEvents();
        if (box.icon() == QMessageBox::Information)
            boxShownAt = clock.nsecsElapsed() / 1e6;
        return QMessageBox::Ok;
    });
    if (!startProgram(programDir.path(), {"dd/mm/yyyy", '/', "hh:nn:ss", ':'}))
        return 1;
    frmPrincipal->show();
    QCoreApplication::processEvents();

    // The floor: its own connection and row, the same statements, a bare box.
    fb::Connection db;
    db.DatabaseName = floorDir.filePath("KUVENTA20.GDB");
    db.UserName = "sysdba";
    db.Open();
    fb::Transaction tr(db);
    fb::Query update(&db, &tr), select(&db, &tr);
    update.setSQL({"UPDATE CFG_SISTEMA SET NOM_DIRECTOR = :D"});
    select.setSQL({"SELECT * FROM CFG_SISTEMA"});
    fb::Field escuela(select, "NOM_ESCUELA", fb::Field::Kind::String, 60);
    select.Open();

    QList<double> program, floor;
    for (int i = 0; i <= runs; ++i) {
        frmPrincipal->findChild<QPushButton *>("btnLanzarTORVIDEN")->click();
        TfrmReg_Generales *w = frmReg_Generales;
        QCoreApplication::processEvents();
        w->findChild<QLineEdit *>("edtDirector")->setText(i % 2 ? "UNO" : "DOS");
        clock.start();
        w->findChild<QPushButton *>("btnRegistar")->click();
        const double ours = boxShownAt;
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        clock.start();
        update.ParamByName("D").setAsString(i % 2 ? "UNO" : "DOS");
        update.ExecSQL();
        tr.Commit();
        select.Open();
        {
            QMessageBox box(QMessageBox::Information, "Information",
                            "El registro de datos fue EXITOSO", QMessageBox::Ok);
            box.show();
            QCoreApplication::processEvents();
        }
        const double base = clock.nsecsElapsed() / 1e6;
        if (i > 0) { // the first of each warms up
            program << ours;
            floor << base;
        }
    }
    std::printf("%d registrations each, interleaved\n", runs);
    std::printf("%-44s %10s %10s\n", "", "median ms", "min ms");
    std::printf("%-44s %10.2f %10.2f\n", "program: click to information box", median(program),
                minimum(program));
    std::printf("%-44s %10.2f %10.2f\n", "floor: update, commit, select, bare box", median(floor),
                minimum(floor));
    std::printf("program / floor: %.2f (median), %.2f (min)\n", median(program) / median(floor),
                minimum(program) / minimum(floor));
    delete frmPrincipal;
    delete d_datos;
    return 0;
}
