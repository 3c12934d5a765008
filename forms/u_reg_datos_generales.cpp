#include "u_reg_datos_generales.h"
#include "ui_u_reg_datos_generales.h"

#include "controls.h"
#include "fonts.h"
#include "framewindow.h"
#include "messagebox.h"
#include "u_datos.h"

TfrmReg_Generales *frmReg_Generales = nullptr;

namespace {

// The sizes of the CHAR columns the boxes go to, in bytes.
constexpr int CctBytes = 10;
constexpr int GrupoBytes = 1;
constexpr int MinimumBytes = 5;

// The item whose text is shown, or -1 when the box shows anything else.
int selectedIndex(const QComboBox *box)
{
    return box->findText(box->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

// An index outside the list changes nothing: the box keeps what it shows.
void selectIndex(QComboBox *box, int index)
{
    if (index >= 0 && index < box->count())
        box->setCurrentIndex(index);
}

} // namespace

TfrmReg_Generales::TfrmReg_Generales(QWidget *owner)
    : QWidget(owner, Qt::Window), ui(new Ui::TfrmReg_Generales),
      sqlActualizar(&d_datos->cnnGeneral, &d_datos->transGeneral)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);

    for (QLabel *label : findChildren<QLabel *>()) {
        setCharacterHeight(label, 16);
        label->adjustSize();
    }
    for (QLineEdit *edit :
         {ui->edtCiclo, ui->edtCCT, ui->edtEscuela, ui->edtDirector, ui->edtProfesor}) {
        setCharacterHeight(edit, 19);
        keepUpperCase(edit);
    }
    ui->edtCCT->setValidator(new ByteLimit(CctBytes, ui->edtCCT));
    setCharacterHeight(ui->edtFec_Estadistica, 19);
    ui->edtFec_Estadistica->setFormatSettings(d_datos->cnnGeneral.FormatSettings);
    for (QComboBox *box : {ui->cmbGrado, ui->cmbGrupo, ui->cmbTurno}) {
        setCharacterHeight(box, 19);
        upperCaseTyping(box->lineEdit());
    }
    ui->cmbGrupo->setValidator(new ByteLimit(GrupoBytes, ui->cmbGrupo));
    // Shown, with nothing selected, until an item is chosen; they are not list items.
    ui->cmbGrado->setEditText(QStringLiteral("PRIMERO"));
    ui->cmbTurno->setEditText(QStringLiteral("MATUTINO"));
    fitButtonCaptions(this);
    keepLabelsClear(this);
    announceWithLabels(this);

    sqlActualizar.setSQL(
        {"UPDATE CFG_SISTEMA", "SET", "CICLO = :CICLO,", "F_EST_INICIAL = :F_EST_INICIAL,",
         "CCT = :CCT,", "NOM_ESCUELA = :NOM_ESCUELA,", "NOM_DIRECTOR = :NOM_DIRECTOR,",
         "NOM_PROFESOR = :NOM_PROFESOR,", "CVE_GRADO = :CVE_GRADO,", "CVE_GRUPO = :CVE_GRUPO,",
         "CVE_TURNO = :CVE_TURNO,", "ID_GRUPO = :ID_GRUPO ;", ""});

    connect(ui->btnRegistar, &QPushButton::clicked, this, &TfrmReg_Generales::btnRegistarClick);
    connect(ui->btnLanzarSpeedtest, &QPushButton::clicked, this,
            &TfrmReg_Generales::btnLanzarSpeedtestClick);
    placeCentredOn(this, owner);
    loadFromRecord();
}

TfrmReg_Generales::~TfrmReg_Generales()
{
    if (frmReg_Generales == this)
        frmReg_Generales = nullptr;
}

void TfrmReg_Generales::loadFromRecord()
{
    const Td_datos &d = *d_datos;
    ui->edtCiclo->setText(d.sqlSistemaCICLO.AsString());
    ui->edtFec_Estadistica->setText(d.sqlSistemaF_EST_INICIAL.Text());
    ui->edtCCT->setText(d.sqlSistemaCCT.AsString()); // with its trailing blanks
    ui->edtEscuela->setText(d.sqlSistemaNOM_ESCUELA.AsString());
    ui->edtDirector->setText(d.sqlSistemaNOM_DIRECTOR.AsString());
    ui->edtProfesor->setText(d.sqlSistemaNOM_PROFESOR.AsString());
    selectIndex(ui->cmbGrado, d.sqlSistemaCVE_GRADO.AsInteger() - 1);

    const QString grupo = d.sqlSistemaCVE_GRUPO.AsString();
    if (const int i = ui->cmbGrupo->findText(grupo, Qt::MatchExactly | Qt::MatchCaseSensitive);
        i >= 0)
        ui->cmbGrupo->setCurrentIndex(i);
    else
        ui->cmbGrupo->setEditText(grupo);

    // A shift that is no number leaves the box as laid out, nothing selected.
    bool isNumber = false;
    const int turno = d.sqlSistemaCVE_TURNO.AsString().toInt(&isNumber, 10);
    if (isNumber)
        selectIndex(ui->cmbTurno, turno - 1);
}

QString TfrmReg_Generales::missingItems() const
{
    const QString indent(20, QLatin1Char(' '));
    QString missing;
    // Bytes, not characters, and nothing trimmed: blanks count.
    if (ui->edtCiclo->text().toUtf8().size() < MinimumBytes)
        missing += indent + QStringLiteral("ciclo escolar\r");
    if (ui->edtCCT->text().toUtf8().size() < MinimumBytes)
        missing += indent + QStringLiteral("Clave CCT\r");
    return missing;
}

void TfrmReg_Generales::assignParameters()
{
    auto set = [this](const char *name, const QString &value) {
        sqlActualizar.ParamByName(QLatin1String(name)).setAsString(value);
    };
    set("CICLO", ui->edtCiclo->text());
    set("F_EST_INICIAL", ui->edtFec_Estadistica->text());
    set("CCT", ui->edtCCT->text());
    set("NOM_ESCUELA", ui->edtEscuela->text());
    set("NOM_DIRECTOR", ui->edtDirector->text());
    set("NOM_PROFESOR", ui->edtProfesor->text());
    set("CVE_GRADO", QString::number(selectedIndex(ui->cmbGrado) + 1));
    set("CVE_GRUPO", ui->cmbGrupo->currentText());
    set("CVE_TURNO", QString::number(selectedIndex(ui->cmbTurno) + 1));
    set("ID_GRUPO", sqlActualizar.ParamByName("CVE_GRADO").AsString() +
                        sqlActualizar.ParamByName("CVE_GRUPO").AsString() +
                        sqlActualizar.ParamByName("CVE_TURNO").AsString());
}

void TfrmReg_Generales::btnRegistarClick()
{
    const QString missing = missingItems();
    if (!missing.isEmpty()) {
        messages::show(messages::Kind::Warning,
                       QStringLiteral("Necesita Indicar Los Siguiente Datos: \r") +
                           QString(40, QLatin1Char('-')) + QLatin1Char('\r') + missing);
        return;
    }

    try {
        assignParameters();
        sqlActualizar.ExecSQL();
        d_datos->transGeneral.Commit();
        // The commit closed the record; reopening reads the new row in a new transaction.
        d_datos->sqlSistema.Close();
        d_datos->sqlSistema.Open();
    } catch (const std::exception &) {
        // Each step on its own: the record must be readable again whatever failed.
        try {
            d_datos->transGeneral.Rollback();
        } catch (const std::exception &) {
        }
        sqlActualizar.Close();
        try {
            d_datos->sqlSistema.Close();
            d_datos->sqlSistema.Open();
        } catch (const std::exception &) {
        }
        messages::show(messages::Kind::Error, QStringLiteral("Error al registrar los datos"));
        return;
    }
    emit escuelaRegistrada(ui->edtEscuela->text());
    messages::show(messages::Kind::Information, QStringLiteral("El registro de datos fue EXITOSO"));
    close();
}

// "SALIR sin registrar": leaves the window; nothing typed is written.
void TfrmReg_Generales::btnLanzarSpeedtestClick()
{
    close();
}
