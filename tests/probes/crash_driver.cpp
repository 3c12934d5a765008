// Registers general data through the real windows, over and over, alternating between two
// complete rows, until it is killed. For the crash test: whatever moment the kill comes,
// the stored row must be one of the two whole rows.
//
// Usage: crash_driver FOLDER   (FOLDER holds KUVENTA20.GDB). Prints READY once running.

#include "app/startup.h"
#include "app/u_principal.h"
#include "data/u_datos.h"
#include "forms/u_reg_datos_generales.h"
#include "platform/messages/messagebox.h"
#include "platform/widgets/dateedit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>

namespace {

// Cycle, date, CCT, school, director, teacher, grade, group, shift; as the window shows them.
const QStringList Rows[2] = {
    {"2026-2027", "30/09/2026", "07DPR0123K", "ESC. PRIM. BENITO JUÁREZ GARCÍA",
     "MARÍA GUADALUPE LÓPEZ PÉREZ", "JOSÉ LUIS MARTÍNEZ RUIZ", "3-Tercero", "B", "1-Matutino"},
    {"2031-2032", "01/02/2031 10:20:30", "15EPR9876Z", "ESCUELA NIÑOS HÉROES DE CHAPULTEPEC",
     "ANA PAULA ÑÚÑEZ", "ROBERTO GÓMEZ", "6-Sexto", "P", "5-Especial"},
};

} // namespace

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    if (argc < 2)
        return 2;
    messages::setHook([](QMessageBox &box) {
        if (box.icon() != QMessageBox::Information) {
            std::printf("BOX %s\n", qPrintable(box.text()));
            std::fflush(stdout);
            std::_Exit(3);
        }
        return QMessageBox::Ok;
    });
    if (!startProgram(QString::fromLocal8Bit(argv[1]), {"dd/mm/yyyy", '/', "hh:nn:ss", ':'}))
        return 1;
    frmPrincipal->show();
    std::printf("READY\n");
    std::fflush(stdout);
    for (unsigned i = 0;; ++i) {
        frmPrincipal->findChild<QPushButton *>("btnLanzarTORVIDEN")->click();
        TfrmReg_Generales *w = frmReg_Generales;
        const QStringList &row = Rows[i % 2];
        const char *edits[] = {"edtCiclo",    "",           "edtCCT", "edtEscuela",
                               "edtDirector", "edtProfesor"};
        for (int c = 0; c < 6; ++c)
            if (*edits[c])
                w->findChild<QLineEdit *>(edits[c])->setText(row[c]);
        w->findChild<DateEdit *>("edtFec_Estadistica")->setText(row[1]);
        w->findChild<QComboBox *>("cmbGrado")->setEditText(row[6]);
        w->findChild<QComboBox *>("cmbGrupo")->setEditText(row[7]);
        w->findChild<QComboBox *>("cmbTurno")->setEditText(row[8]);
        w->findChild<QPushButton *>("btnRegistar")->click();
        QCoreApplication::processEvents(); // the closed window frees itself
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
