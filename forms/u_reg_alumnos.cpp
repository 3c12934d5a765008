#include "u_reg_alumnos.h"
#include "ui_u_reg_alumnos.h"

#include "platform/widgets/accessibility.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/framewindow.h"

TfrmReg_Alumnos *frmReg_Alumnos = nullptr;

TfrmReg_Alumnos::TfrmReg_Alumnos(QWidget *owner) : QWidget(nullptr), ui(new Ui::TfrmReg_Alumnos)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    markDecorative(ui->Image1);
    ui->DBGrid1->setAccessibleName(ui->GroupBox2->title());
    // Closing it never ends the program; only the main window does.
    setAttribute(Qt::WA_QuitOnClose, false);
    applyGlyphs(this);
    fitButtonCaptions(this);
    SQLQuery1.setSQL({QStringLiteral("SELECT * FROM pla_alumnos")});
    placeCentredOn(this, owner);
}

TfrmReg_Alumnos::~TfrmReg_Alumnos()
{
    // The pointer may name another window by now, and that one must stay reachable.
    if (frmReg_Alumnos == this)
        frmReg_Alumnos = nullptr;
}
