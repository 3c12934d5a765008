#include "u_reg_datos_generales.h"
#include "ui_u_reg_datos_generales.h"

#include "data/u_datos.h"
#include "forms/groupidentifier.h"
#include "forms/listitem.h"
#include "platform/messages/messagebox.h"
#include "platform/widgets/accessibility.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/framewindow.h"

TfrmReg_Generales *frmReg_Generales = nullptr;

namespace {

constexpr int MinimumBytes = 5;

// As much as the column holds, counted as the column counts it.
CleanText *limitTo(QLineEdit *edit, const fb::Field &column)
{
    return new CleanText(edit, column.capacity(),
                         column.counts() == fb::Field::Unit::Utf8Bytes
                             ? CleanText::Unit::Utf8Bytes
                             : CleanText::Unit::Characters);
}

// Capitals only where the column's character set has them.
HoldsText holdsIn(const fb::Field &column)
{
    return [&column](const QString &text) { return column.holds(text); };
}

// The item the box's text names, or -1 when it names none.
int shownItem(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return listItemNamed(items, box->currentText());
}

// The date a field holds; nothing for a null, or for a column of another type, whose text
// is all there is to edit.
std::optional<loc::DateTimeValue> dateOf(const fb::Field &field)
{
    try {
        return field.AsDateTime();
    } catch (const fb::Error &) {
        return std::nullopt;
    }
}

// The list item a grade or shift stands for: its whole value counts from 1. -1 for null
// and for a value no item stands for (out of the list, a fraction, floating point, text).
int itemOf(const fb::Field &field, const QComboBox *box)
{
    const auto value = field.AsWhole();
    return value && *value >= 1 && *value <= box->count() ? int(*value - 1) : -1;
}

} // namespace

TfrmReg_Generales::TfrmReg_Generales(QWidget *owner)
    // A dialog for the window system, so that it is transient for the main window: kept in
    // front of it, minimised and restored with it; still with the buttons of a window.
    : QWidget(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      ui(new Ui::TfrmReg_Generales), sqlActualizar(&d_datos->cnnGeneral, &d_datos->transGeneral)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    markDecorative(ui->Image1);

    for (QLabel *label : findChildren<QLabel *>()) {
        setCharacterHeight(label, 16);
        label->adjustSize();
    }
    const std::pair<QLineEdit *, const fb::Field *> edits[] = {
        {ui->edtCiclo, &d_datos->sqlSistemaCICLO},
        {ui->edtCCT, &d_datos->sqlSistemaCCT},
        {ui->edtEscuela, &d_datos->sqlSistemaNOM_ESCUELA},
        {ui->edtDirector, &d_datos->sqlSistemaNOM_DIRECTOR},
        {ui->edtProfesor, &d_datos->sqlSistemaNOM_PROFESOR}};
    for (const auto &[edit, column] : edits) {
        setCharacterHeight(edit, 19);
        keepUpperCase(edit, holdsIn(*column));
        // A CHAR column would cut a longer text in silence: the edit stops where it does.
        if (edit == ui->edtCCT || column->fixedLength())
            limitTo(edit, *column);
        else
            new CleanText(edit);
    }
    setCharacterHeight(ui->edtFec_Estadistica, 19);
    new CleanText(ui->edtFec_Estadistica->lineEdit());
    ui->edtFec_Estadistica->setFormatSettings(d_datos->cnnGeneral.FormatSettings);
    for (QComboBox *box : {ui->cmbGrado, ui->cmbGrupo, ui->cmbTurno}) {
        setCharacterHeight(box, 19);
        upperCaseTyping(box->lineEdit(), box == ui->cmbGrupo
                                             ? holdsIn(d_datos->sqlSistemaCVE_GRUPO)
                                             : HoldsText());
        if (box == ui->cmbGrupo)
            limitTo(box->lineEdit(), d_datos->sqlSistemaCVE_GRUPO);
        else
            new CleanText(box->lineEdit());
    }
    // Shown, with nothing selected, until an item is chosen; they are not list items.
    ui->cmbGrado->setEditText(QStringLiteral("PRIMERO"));
    ui->cmbTurno->setEditText(QStringLiteral("MATUTINO"));
    applyGlyphs(this);
    fitButtonCaptions(this);
    keepLabelsClear(this);
    announceWithLabels(this);

    sqlActualizar.setSQL(
        {"UPDATE CFG_SISTEMA", "SET", "CICLO = :CICLO,", "F_EST_INICIAL = :F_EST_INICIAL,",
         "CCT = :CCT,", "NOM_ESCUELA = :NOM_ESCUELA,", "NOM_DIRECTOR = :NOM_DIRECTOR,",
         "NOM_PROFESOR = :NOM_PROFESOR,", "CVE_GRADO = :CVE_GRADO,", "CVE_GRUPO = :CVE_GRUPO,",
         "CVE_TURNO = :CVE_TURNO,", "ID_GRUPO = :ID_GRUPO ;", ""});
    // The group's identifier is refused, never cut, where its column is too short.
    sqlActualizar.ParamByName(QStringLiteral("ID_GRUPO")).setWhole(true);

    connect(ui->btnRegistar, &QPushButton::clicked, this,
            messages::guarded([this] { btnRegistarClick(); }));
    connect(ui->btnLanzarSpeedtest, &QPushButton::clicked, this,
            messages::guarded([this] { btnLanzarSpeedtestClick(); }));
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
    ui->edtFec_Estadistica->setLoadedValue(dateOf(d.sqlSistemaF_EST_INICIAL));
    ui->edtCCT->setText(d.sqlSistemaCCT.AsString()); // with its trailing blanks
    ui->edtEscuela->setText(d.sqlSistemaNOM_ESCUELA.AsString());
    ui->edtDirector->setText(d.sqlSistemaNOM_DIRECTOR.AsString());
    ui->edtProfesor->setText(d.sqlSistemaNOM_PROFESOR.AsString());

    const QString grupo = d.sqlSistemaCVE_GRUPO.AsString();
    if (const int i = ui->cmbGrupo->findText(grupo, Qt::MatchExactly | Qt::MatchCaseSensitive);
        i >= 0)
        ui->cmbGrupo->setCurrentIndex(i);
    else
        ui->cmbGrupo->setEditText(grupo);

    // Grade and shift: the item the value stands for. A value no item stands for is shown
    // as it is, with nothing selected, and kept unless she picks an item; a null leaves
    // the box as laid out.
    m_kept.clear();
    for (const auto &[name, box, field] :
         {std::tuple{"CVE_GRADO", ui->cmbGrado, &d.sqlSistemaCVE_GRADO},
          std::tuple{"CVE_TURNO", ui->cmbTurno, &d.sqlSistemaCVE_TURNO}}) {
        if (const int item = itemOf(*field, box); item >= 0) {
            box->setCurrentIndex(item);
            m_loaded[name].load(*field, QString::number(item + 1));
        } else {
            if (!field->IsNull()) {
                box->setEditText(field->AsString());
                m_kept[name] = box->currentText();
            }
            // A laid-out text standing for an item is a change to store.
            m_loaded[name].load(*field, QString());
        }
    }

    // What each control shows now is what the teacher may change.
    m_loaded["CICLO"].load(d.sqlSistemaCICLO, ui->edtCiclo->text());
    m_loaded["F_EST_INICIAL"].load(d.sqlSistemaF_EST_INICIAL, ui->edtFec_Estadistica->text());
    m_loaded["CCT"].load(d.sqlSistemaCCT, ui->edtCCT->text());
    m_loaded["NOM_ESCUELA"].load(d.sqlSistemaNOM_ESCUELA, ui->edtEscuela->text());
    m_loaded["NOM_DIRECTOR"].load(d.sqlSistemaNOM_DIRECTOR, ui->edtDirector->text());
    m_loaded["NOM_PROFESOR"].load(d.sqlSistemaNOM_PROFESOR, ui->edtProfesor->text());
    m_loaded["CVE_GRUPO"].load(d.sqlSistemaCVE_GRUPO, ui->cmbGrupo->currentText());
}

bool TfrmReg_Generales::showsKept(const char *name, const QComboBox *box) const
{
    const QString kept = m_kept.value(name);
    return !kept.isEmpty() && box->currentText() == kept;
}

QList<std::pair<QString, QWidget *>> TfrmReg_Generales::checkItems() const
{
    QList<std::pair<QString, QWidget *>> missing;
    // Bytes, not characters, and nothing trimmed: blanks count.
    if (ui->edtCiclo->text().toUtf8().size() < MinimumBytes)
        missing.append({QStringLiteral("ciclo escolar"), ui->edtCiclo});
    if (ui->edtCCT->text().toUtf8().size() < MinimumBytes)
        missing.append({QStringLiteral("Clave CCT"), ui->edtCCT});
    if (shownItem(ui->cmbGrado) < 0 && !showsKept("CVE_GRADO", ui->cmbGrado))
        missing.append({QStringLiteral("Grado"), ui->cmbGrado});
    if (shownItem(ui->cmbTurno) < 0 && !showsKept("CVE_TURNO", ui->cmbTurno))
        missing.append({QStringLiteral("Turno"), ui->cmbTurno});
    return missing;
}

QString TfrmReg_Generales::missingItems() const
{
    QString lines;
    for (const auto &item : checkItems())
        lines += QString(20, QLatin1Char(' ')) + item.first + QLatin1Char('\r');
    return lines;
}

void TfrmReg_Generales::assignParameters()
{
    auto param = [this](const char *name) -> fb::Param & {
        return sqlActualizar.ParamByName(QLatin1String(name));
    };
    auto assign = [&](const char *name, const QString &shown) {
        m_loaded[name].assignTo(param(name), shown);
    };
    assign("CICLO", ui->edtCiclo->text());
    m_loaded["F_EST_INICIAL"].assignTo(param("F_EST_INICIAL"), ui->edtFec_Estadistica->text(),
                                       ui->edtFec_Estadistica->value());
    assign("CCT", ui->edtCCT->text());
    assign("NOM_ESCUELA", ui->edtEscuela->text());
    assign("NOM_DIRECTOR", ui->edtDirector->text());
    assign("NOM_PROFESOR", ui->edtProfesor->text());
    // A grade or shift she did not change (a kept value still shown, or the item loaded)
    // goes back as the record holds it; else the item's number.
    auto choice = [&](const char *name, const QComboBox *box, const fb::Field &field) {
        const bool kept = showsKept(name, box);
        const QString item = QString::number(shownItem(box) + 1);
        if (!kept && m_loaded[name].changed(item)) {
            param(name).setAsString(item);
            return GroupPart{item, false, true};
        }
        param(name).AssignField(field);
        const auto whole = field.AsWhole();
        return GroupPart{whole ? QString::number(*whole) : field.AsString(), kept, false};
    };
    const GroupPart grado = choice("CVE_GRADO", ui->cmbGrado, d_datos->sqlSistemaCVE_GRADO);
    const QString grupoShown = ui->cmbGrupo->currentText();
    assign("CVE_GRUPO", grupoShown);
    const GroupPart grupo{m_loaded["CVE_GRUPO"].text(grupoShown), false,
                          m_loaded["CVE_GRUPO"].changed(grupoShown)};
    const GroupPart turno = choice("CVE_TURNO", ui->cmbTurno, d_datos->sqlSistemaCVE_TURNO);
    assignGroupIdentifier(param("ID_GRUPO"), d_datos->sqlSistemaID_GRUPO, grado, grupo, turno);
    m_escuela = m_loaded["NOM_ESCUELA"].text(ui->edtEscuela->text());
}

// Checked; then the row written, with three outcomes: stored (she is told, the school's
// name goes to the main window, the window closes); not stored (she is told, the window
// keeps what she typed); unknown (she is told the record cannot be read, the window keeps
// what she typed).
void TfrmReg_Generales::btnRegistarClick()
{
    const QString missing = missingItems();
    if (!missing.isEmpty()) {
        messages::show(messages::Kind::Warning,
                       QStringLiteral("Necesita Indicar Los Siguiente Datos: \r") +
                           QString(40, QLatin1Char('-')) + QLatin1Char('\r') + missing);
        // Where the teacher can type what is missing at once.
        QWidget *first = checkItems().first().second;
        first->setFocus(Qt::OtherFocusReason);
        if (auto *edit = qobject_cast<QLineEdit *>(first))
            edit->selectAll();
        return;
    }
    switch (d_datos->writeRecord(sqlActualizar, [this] { assignParameters(); })) {
    case Td_datos::Written::Stored: break;
    case Td_datos::Written::NotStored:
        messages::show(messages::Kind::Error, QStringLiteral("Error al registrar los datos"));
        d_datos->endIfConnectionLost();
        return;
    case Td_datos::Written::Unknown:
        // Whether it was stored cannot be told: the window keeps what was typed.
        Td_datos::reportNoAccess();
        d_datos->reopenRecord();
        d_datos->endIfConnectionLost();
        return;
    }
    // Committed: the registration stands, whatever reading the record again does.
    const bool reread = d_datos->reopenRecord();
    emit escuelaRegistrada(m_escuela);
    messages::show(messages::Kind::Information, QStringLiteral("El registro de datos fue EXITOSO"));
    close();
    if (!reread) {
        Td_datos::reportNoAccess();
        d_datos->endIfConnectionLost();
    }
}

// "SALIR sin registrar": leaves the window; nothing typed is written.
void TfrmReg_Generales::btnLanzarSpeedtestClick()
{
    close();
}
