/*
 * Opens the general data window from the real main window, edits it as a teacher would and
 * compares what reaches the database, column by column and often byte by byte. A typical test
 * prepares a database through RunningProgram, opens the form, applies inputs with key, click or
 * paste events, clicks the register button and then checks the message boxes, the stored row and
 * whether the window closed. A registration that succeeds closes and frees the window; one that is
 * refused leaves it open with the typed text. QPointers tell the two apart. The program in
 * m_program is shared by the helpers and replaced by tests that need other columns, rows or date
 * formats.
 */
#include "app/startup.h"
#include "app/u_principal.h"
#include "data/u_datos.h"
#include "forms/u_reg_datos_generales.h"
#include "platform/locale/datetimetext.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/monthcalendar.h"
#include "tests/gui/programfixture.h"
#include "tools/sampledb.h"

#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QElapsedTimer>
#include <QTest>
#include <QToolButton>

#include <memory>

// What the teacher does to one control before registering.
struct Input {
    // Type empties the edit with the Delete key and then types. Paste selects what is there and
    // replaces it from the clipboard. ClickEndAndType keeps the text and continues after it. apply
    // carries them out.
    enum How { Type, Paste, ClickEndAndType } how;
    // The object name of the control. It may be a plain edit, a combo box or the date edit; editOf
    // finds the line edit to work on.
    QString control;
    QString text;
};
// Needed for these types to travel as columns of a QTest data table and be fetched again.
Q_DECLARE_METATYPE(Input)
Q_DECLARE_METATYPE(QList<Input>)
Q_DECLARE_METATYPE(loc::FormatSettings)

namespace {

Input typed(const QString &control, const QString &text)
{
    return {Input::Type, control, text};
}
Input pasted(const QString &control, const QString &text)
{
    return {Input::Paste, control, text};
}
// Into what is there, with the cursor where a click past the text puts it.
Input clickedAndTyped(const QString &control, const QString &text)
{
    return {Input::ClickEndAndType, control, text};
}

// The ten columns as stored bytes, in the order of the update.
const QString StoredBytes =
    "SELECT CAST(CICLO AS VARCHAR(9) CHARACTER SET OCTETS) AS CICLO, "
    "CAST(F_EST_INICIAL AS VARCHAR(30)) AS F_EST_INICIAL, "
    "CAST(CCT AS CHAR(10) CHARACTER SET OCTETS) AS CCT, "
    "CAST(NOM_ESCUELA AS VARCHAR(60) CHARACTER SET OCTETS) AS NOM_ESCUELA, "
    "CAST(NOM_DIRECTOR AS VARCHAR(60) CHARACTER SET OCTETS) AS NOM_DIRECTOR, "
    "CAST(NOM_PROFESOR AS VARCHAR(60) CHARACTER SET OCTETS) AS NOM_PROFESOR, "
    "CVE_GRADO, CAST(CVE_GRUPO AS CHAR(1) CHARACTER SET OCTETS) AS CVE_GRUPO, "
    "CAST(CVE_TURNO AS CHAR(1) CHARACTER SET OCTETS) AS CVE_TURNO, "
    "CAST(ID_GRUPO AS CHAR(3) CHARACTER SET OCTETS) AS ID_GRUPO FROM CFG_SISTEMA";

// The sample row as stored, with some columns replaced.
QList<QByteArray> sampleWith(const QMap<int, QByteArray> &changes)
{
    // Begins with the registered sample as UTF-8 bytes and overwrites the positions given, which
    // must be values of Column. With {{Grado, "4"}, {IdGrupo, "4B1"}} only positions 6 and 9
    // differ from the sample. A null column is expected as the text "<null>".
    QList<QByteArray> row;
    for (const QString &column : sampledb::sampleRegistered())
        row << column.toUtf8();
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        row[it.key()] = it.value();
    return row;
}
// Positions in a row read with StoredBytes or StoredOctets and in the sample row, counted from 0
// to 9. The order of the select lists, of the sample and of these names must stay the same, or a
// test compares one column with another.
enum Column { Ciclo, Fecha, Cct, Escuela, Director, Profesor, Grado, Grupo, Turno, IdGrupo };

// The same ten columns read as text instead of bytes. Only the select list is kept here; stored()
// puts the SELECT and the table around it, and callers index the result, with the school's name at
// 3.
const QString StoredRow = "CICLO, CAST(F_EST_INICIAL AS VARCHAR(30)), CCT, NOM_ESCUELA, "
                          "NOM_DIRECTOR, NOM_PROFESOR, CVE_GRADO, CVE_GRUPO, CVE_TURNO, ID_GRUPO";

} // namespace

// The general data window against a real database, opened from the real main window.
class TestRegGenerales : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void layout_data();
    void layout();
    void lists();
    void loading_data();
    void loading();
    void check_data();
    void check();
    void registersEveryColumn();
    void registration_data();
    void registration();
    void rereadFailingAfterCommit();
    void numericTypes_data();
    void numericTypes();
    void unchangedDateInLocale_data();
    void unchangedDateInLocale();
    void editedDateNearTheLoadedOne_data();
    void editedDateNearTheLoadedOne();
    void refusedRegistration_data();
    void refusedRegistration();
    void rowHeldByAnotherAttachment();
    void retryAfterFailureWorks();
    void leavingWritesNothing();
    void twoWindows_data();
    void twoWindows();
    void characterSets_data();
    void characterSets();
    void otherCharacterSets_data();
    void otherCharacterSets();
    void textBlobs_data();
    void textBlobs();
    void untouchedLongText_data();
    void untouchedLongText();
    void commitNeitherToldNorRead();
    void groupIdentifier_data();
    void groupIdentifier();
    void typingLimits_data();
    void typingLimits();
    void fixedLengthColumns_data();
    void fixedLengthColumns();
    void dateCalendar();
    void calendarOpenAtTheEnd_data();
    void calendarOpenAtTheEnd();

private:
    TfrmReg_Generales *openWindow();
    QString database() const { return m_program->folder().database(); }
    // Every row of the table, each as its ten columns' bytes.
    QList<QList<QByteArray>> storedTable() const
    {
        // Counts the rows first and then fetches them one at a time, because the helper returns a
        // single row: with two rows it asks for ROWS 1 TO 1 and then ROWS 2 TO 2. An empty table
        // gives an empty list, so comparing two results also notices rows that were added or lost.
        QList<QList<QByteArray>> rows;
        const int count = firstRow(database(), "SELECT COUNT(*) FROM CFG_SISTEMA").first().toInt();
        for (int n = 1; n <= count; ++n)
            rows << firstRowBytes(database(), StoredBytes + QString(" ROWS %1 TO %1").arg(n));
        return rows;
    }
    // The date edit and the combo boxes contain the line edit that takes the keys, so they are
    // tried first. Anything else must be a line edit of that name, and in() stops the program if
    // there is none.
    QLineEdit *editOf(QWidget *w, const QString &control)
    {
        if (auto *date = w->findChild<DateEdit *>(control))
            return date->lineEdit();
        if (auto *box = w->findChild<QComboBox *>(control))
            return box->lineEdit();
        return in<QLineEdit>(w, qPrintable(control));
    }
    void apply(QWidget *w, const Input &input)
    {
        QLineEdit *e = editOf(w, input.control);
        switch (input.how) {
        case Input::Type:
            // The text is removed with a key press, not with setText, because Qt reports setText
            // as a change made by the program and not as an edit by the user. The form treats
            // touched and untouched fields differently.
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Delete);
            type(e, input.text);
            break;
        case Input::Paste:
            // Goes through the clipboard and Ctrl+V, so the edit's own handling of pasted text,
            // with its limits and cleaning, is part of what is tested.
            QGuiApplication::clipboard()->setText(input.text);
            e->selectAll();
            QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
            break;
        case Input::ClickEndAndType:
            // Four pixels inside the right edge at half height: past the end of a text shorter
            // than the edit, where a click sets the cursor behind the last character.
            QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() - 4, e->height() / 2));
            type(e, input.text);
            break;
        }
    }
    QStringList stored() const
    {
        // Reads the first row only. Tests that may have several rows, or none, compare storedTable
        // instead.
        return firstRow(database(), "SELECT " + StoredRow + " FROM CFG_SISTEMA");
    }
    TfrmPrincipal *mainWindow() const { return &m_program->main(); }
    // The program started anew on a file whose column is declared so and set to 'value'
    // (SQL, with any other assignments after it).
    void restartWith(const QString &column, const QString &declared, const QString &value)
    {
        // The running program is ended before the new one is built. Assigning alone would build
        // the second while the first still had its database open. Dropping and adding the column
        // also discards its old contents, so the UPDATE is what gives it a value. The added column
        // may stand elsewhere in the table, which does no harm because the queries name their
        // columns.
        m_program.reset();
        m_program = std::make_unique<RunningProgram>(
            QStringList{"ALTER TABLE CFG_SISTEMA DROP " + column,
                        "ALTER TABLE CFG_SISTEMA ADD " + column + " " + declared,
                        "UPDATE CFG_SISTEMA SET " + column + " = " + value});
    }
    // The edit that shows a name column or the cycle.
    static const char *editOf(const QString &column)
    {
        // Any name other than these three yields edtCiclo, so this may be called only with a name
        // column or CICLO.
        return column == "NOM_ESCUELA"    ? "edtEscuela"
               : column == "NOM_DIRECTOR" ? "edtDirector"
               : column == "NOM_PROFESOR" ? "edtProfesor"
                                          : "edtCiclo";
    }
    template <typename T> T *in(QWidget *w, const char *name)
    {
        // Ends the whole test program with the missing name. QVERIFY is no use here, since on
        // failure it executes a plain return, which a function with a result cannot contain.
        T *child = w->findChild<T *>(name);
        if (!child)
            qFatal("no %s", name);
        return child;
    }
    void click(QWidget *w, const char *button)
    {
        QTest::mouseClick(in<QPushButton>(w, button), Qt::LeftButton);
    }
    // Key by key, as a keyboard would, accented letters included.
    static void type(QWidget *e, const QString &text)
    {
        // The character travels as the text of the event, with no key code, so letters such as ñ
        // need no entry among Qt's keys. Sending one event pair per character lets the edit apply
        // its limit and its capitals after each of them, as it does for a keyboard.
        for (QChar c : text) {
            QTest::sendKeyEvent(QTest::Press, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    // The same as an Input of kind Type, for a plain line edit only. The limits and the conversion
    // to capitals apply, unlike with setText.
    void retype(QWidget *w, const char *edit, const QString &text)
    {
        auto *e = in<QLineEdit>(w, edit);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        type(e, text);
    }

    // Owns the program, its folder and its windows. Resetting it ends them, so a raw pointer to a
    // form must not outlive it.
    std::unique_ptr<RunningProgram> m_program;
};

// Starts on the sample database. Tests that need another one throw this program away and start
// their own.
void TestRegGenerales::init()
{
    m_program = std::make_unique<RunningProgram>();
}

void TestRegGenerales::cleanup()
{
    m_program.reset();
}

// Clicks the button in the main window and returns the form the global points to. With a window
// already open it creates another, which twoWindows and refusedRegistration use to look at the
// record a second time.
TfrmReg_Generales *TestRegGenerales::openWindow()
{
    return m_program->open("btnLanzarTORVIDEN", frmReg_Generales);
}

void TestRegGenerales::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");  // its caption, or the text of the label announcing it
    QTest::addColumn<QRect>("geometry"); // -1 where not fixed

    // For the boxes and the two buttons the second column is their own caption. For the edits and
    // lists it is the text of the label beside them, and layout decides which by the type of the
    // widget.
    QTest::newRow("banner") << "GroupBox1"
                            << "" << QRect(0, 0, -1, 88);
    QTest::newRow("options") << "gbOpciones"
                             << "Procesos" << QRect(-1, 88, 216, -1);
    QTest::newRow("cycle box") << "GroupBox3"
                               << "Datos del CICLO" << QRect(-1, -1, -1, 97);
    QTest::newRow("school box") << "GroupBox4"
                                << "Datos de la escuela" << QRect(-1, -1, -1, 145);
    QTest::newRow("group box") << "GroupBox5"
                               << "Datos del GRUPO a procesar" << QRect(-1, -1, -1, 174);
    QTest::newRow("cycle") << "edtCiclo"
                           << "Ciclo escolar" << QRect(244, 0, 160, 31);
    QTest::newRow("date") << "edtFec_Estadistica"
                          << "Fecha de ESTADISTICA INICIAL" << QRect(244, 40, 160, 31);
    QTest::newRow("cct") << "edtCCT"
                         << "CCT" << QRect(180, 0, 160, 31);
    QTest::newRow("school") << "edtEscuela"
                            << "Nombre de la ESCUELA" << QRect(180, 36, 568, 31);
    QTest::newRow("director") << "edtDirector"
                              << "Nombre del DIRECTOR" << QRect(180, 76, 568, 31);
    QTest::newRow("grade") << "cmbGrado"
                           << "Grado" << QRect(180, -2, 200, 31);
    QTest::newRow("group") << "cmbGrupo"
                           << "Grupo" << QRect(180, 38, 64, 31);
    QTest::newRow("shift") << "cmbTurno"
                           << "Turno" << QRect(180, 78, 200, 31);
    QTest::newRow("teacher") << "edtProfesor"
                             << "Nombre del PROFESOR" << QRect(180, 118, 568, 31);
    QTest::newRow("register") << "btnRegistar"
                              << "REGISTRAR los datos" << QRect(7, 0, 200, 45);
    QTest::newRow("leave") << "btnLanzarSpeedtest"
                           << "SALIR sin registrar" << QRect(7, 48, 200, 45);
}

void TestRegGenerales::layout()
{
    QFETCH(QString, name);
    QFETCH(QString, label);
    QFETCH(QRect, geometry);
    TfrmReg_Generales *w = openWindow();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("[KUVENTA-20]_Ternuvial - Registro de DATOS GENERALES"));
    QVERIFY(w->windowState() & Qt::WindowMaximized);
    QCOMPARE(w->parentWidget(), mainWindow()); // kept in front of the main window
    QWidget *c = w->findChild<QWidget *>(name);
    QVERIFY(c);
    if (auto *box = qobject_cast<QGroupBox *>(c))
        QCOMPARE(box->title(), label);
    else if (auto *button = qobject_cast<QPushButton *>(c))
        QCOMPARE(button->text(), label);
    else {
        // Announced with its label, which stands left of it, on the same row.
        QCOMPARE(c->accessibleName(), label);
        QCOMPARE(c->font().pixelSize(), 19);
        // A control made of several widgets passes its focus to an inner one. That inner widget is
        // what an accessibility tool meets, so it has to carry the same name.
        if (QWidget *proxy = c->focusProxy())
            QCOMPARE(proxy->accessibleName(), label);
        const auto labels = w->findChildren<QLabel *>();
        // The label is found through its buddy, the link that makes its shortcut and announcement
        // lead to this control. A label that merely stands beside it does not count.
        auto it =
            std::find_if(labels.begin(), labels.end(), [&](QLabel *l) { return l->buddy() == c; });
        QVERIFY(it != labels.end());
        QCOMPARE((*it)->text(), label);
        QCOMPARE((*it)->font().pixelSize(), 16);
        // Measures the drawn text, not the label widget, which may be wider. Added to the label's
        // x this gives the point where the last letter ends, and it must lie left of the control,
        // for example below 244 for the cycle.
        const QRect ink = (*it)->fontMetrics().boundingRect((*it)->text());
        QVERIFY2((*it)->x() + ink.right() < c->x(), "the label is hidden under its control");
    }
    QVERIFY(sameGeometry(c, geometry));
}

void TestRegGenerales::lists()
{
    TfrmReg_Generales *w = openWindow();
    QVERIFY(w);
    auto items = [](QComboBox *box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    };
    QCOMPARE(
        items(in<QComboBox>(w, "cmbGrado")),
        QStringList({"1-Primero", "2-Segundo", "3-Tercero", "4-Cuarto", "5-Quinto", "6-Sexto"}));
    QCOMPARE(items(in<QComboBox>(w, "cmbGrupo")).join(""), QString("ABCDEFGHIJKLMNOP"));
    QCOMPARE(items(in<QComboBox>(w, "cmbTurno")),
             QStringList({"1-Matutino", "2-Vespertino", "3-Continuo", "4-Nocturno", "5-Especial"}));
    for (const char *name : {"cmbGrado", "cmbGrupo", "cmbTurno"})
        QVERIFY(in<QComboBox>(w, name)->isEditable());

    // The tab order follows the rows, then the two buttons.
    QStringList order;
    // Walks the focus chain from the first edit for eleven stops: nine controls and two buttons. A
    // widget is passed over if Tab does not stop at it, if it is hidden, or if it hands its focus
    // to a proxy. Without the last condition a composite control would be counted twice, once for
    // itself and once for its inner edit.
    QWidget *f = in<QWidget>(w, "edtCiclo");
    for (int i = 0; i < 11; ++i) {
        // An inner edit without a name is reported under the name of the control that contains it.
        order << (f->objectName().isEmpty() ? f->parentWidget()->objectName() : f->objectName());
        do
            f = f->nextInFocusChain();
        while (!(f->focusPolicy() & Qt::TabFocus) || !f->isVisibleTo(w) || f->focusProxy());
    }
    QCOMPARE(order, QStringList({"edtCiclo", "edtFec_Estadistica", "edtCCT", "edtEscuela",
                                 "edtDirector", "cmbGrado", "cmbGrupo", "cmbTurno", "edtProfesor",
                                 "btnRegistar", "btnLanzarSpeedtest"}));
}

void TestRegGenerales::loading_data()
{
    QTest::addColumn<QString>("update"); // applied to the sample row first
    QTest::addColumn<QStringList>(
        "shown"); // cycle, date, CCT, school, director, teacher, grade, group, shift
    QTest::addColumn<QList<int>>("indexes"); // grade, shift

    // An empty update means the sample is loaded as it is. The grade 3 selects index 2, since the
    // lists begin at 1 and the indexes at 0, and the shift 1 selects index 0.
    QTest::newRow("sample row") << ""
                                << QStringList{"2026-2027",
                                               "30/09/2026",
                                               "07DPR0123K",
                                               "ESC. PRIM. BENITO JUÁREZ GARCÍA",
                                               "MARÍA GUADALUPE LÓPEZ PÉREZ",
                                               "JOSÉ LUIS MARTÍNEZ RUIZ",
                                               "3-Tercero",
                                               "B",
                                               "1-Matutino"}
                                << QList<int>{2, 0};
    QTest::newRow("short CCT keeps its blanks, date with time")
        << "CCT = 'AB', F_EST_INICIAL = '2026-09-30 14:05:09', CVE_TURNO = '5'"
        << QStringList{"2026-2027",
                       "30/09/2026 14:05:09",
                       "AB        ",
                       "ESC. PRIM. BENITO JUÁREZ GARCÍA",
                       "MARÍA GUADALUPE LÓPEZ PÉREZ",
                       "JOSÉ LUIS MARTÍNEZ RUIZ",
                       "3-Tercero",
                       "B",
                       "5-Especial"}
        << QList<int>{2, 4};
    // With null in grade and shift the boxes keep the texts of the form's layout and no item is
    // selected, hence -1 for both. The registration test shows that these texts count as the first
    // items when she registers.
    QTest::newRow("nulls") << "CICLO = NULL, F_EST_INICIAL = NULL, CCT = NULL, NOM_ESCUELA = NULL, "
                              "NOM_DIRECTOR = NULL, NOM_PROFESOR = NULL, CVE_GRADO = NULL, "
                              "CVE_GRUPO = NULL, CVE_TURNO = NULL"
                           << QStringList{"", "", "", "", "", "", "PRIMERO", "", "MATUTINO"}
                           << QList<int>{-1, -1};
    // Values no item stands for are shown as they are.
    QTest::newRow("grade and shift out of the lists")
        << "CVE_GRADO = 7, CVE_TURNO = '0', CVE_GRUPO = 'Z'"
        << QStringList{"2026-2027",
                       "30/09/2026",
                       "07DPR0123K",
                       "ESC. PRIM. BENITO JUÁREZ GARCÍA",
                       "MARÍA GUADALUPE LÓPEZ PÉREZ",
                       "JOSÉ LUIS MARTÍNEZ RUIZ",
                       "7",
                       "Z",
                       "0"}
        << QList<int>{-1, -1};
    QTest::newRow("shift not a number") << "CVE_TURNO = 'X'"
                                        << QStringList{"2026-2027",
                                                       "30/09/2026",
                                                       "07DPR0123K",
                                                       "ESC. PRIM. BENITO JUÁREZ GARCÍA",
                                                       "MARÍA GUADALUPE LÓPEZ PÉREZ",
                                                       "JOSÉ LUIS MARTÍNEZ RUIZ",
                                                       "3-Tercero",
                                                       "B",
                                                       "X"}
                                        << QList<int>{2, -1};
    QTest::newRow("stored lower case shown in capitals")
        << "NOM_ESCUELA = 'escuela ñandú'"
        << QStringList{"2026-2027",
                       "30/09/2026",
                       "07DPR0123K",
                       "ESCUELA ÑANDÚ",
                       "MARÍA GUADALUPE LÓPEZ PÉREZ",
                       "JOSÉ LUIS MARTÍNEZ RUIZ",
                       "3-Tercero",
                       "B",
                       "1-Matutino"}
        << QList<int>{2, 0};
}

void TestRegGenerales::loading()
{
    QFETCH(QString, update);
    QFETCH(QStringList, shown);
    QFETCH(QList<int>, indexes);
    if (!update.isEmpty()) {
        execute(database(), "UPDATE CFG_SISTEMA SET " + update);
        // The program read the record when it started. It is closed, its transaction ended and
        // then opened again, in this order, so that the new read sees the update made outside it.
        // Otherwise the form would fill itself from the old values.
        d_datos->sqlSistema.Close();
        d_datos->transGeneral.Commit();
        d_datos->sqlSistema.Open();
    }
    BoxRecorder boxes;
    TfrmReg_Generales *w = openWindow();
    QVERIFY(w);
    QVERIFY(boxes.boxes.isEmpty()); // no error box, whatever the shift holds
    QStringList got{
        in<QLineEdit>(w, "edtCiclo")->text(),        in<DateEdit>(w, "edtFec_Estadistica")->text(),
        in<QLineEdit>(w, "edtCCT")->text(),          in<QLineEdit>(w, "edtEscuela")->text(),
        in<QLineEdit>(w, "edtDirector")->text(),     in<QLineEdit>(w, "edtProfesor")->text(),
        in<QComboBox>(w, "cmbGrado")->currentText(), in<QComboBox>(w, "cmbGrupo")->currentText(),
        in<QComboBox>(w, "cmbTurno")->currentText()};
    QCOMPARE(got, shown);
    QCOMPARE(in<QComboBox>(w, "cmbGrado")->currentIndex(), indexes[0]);
    QCOMPARE(in<QComboBox>(w, "cmbTurno")->currentIndex(), indexes[1]);
}

void TestRegGenerales::check_data()
{
    QTest::addColumn<QString>("ciclo");
    QTest::addColumn<QString>("cct");
    QTest::addColumn<QStringList>("missing");

    // Both fields need at least five bytes. "2015" has four and the empty CCT none, so both are
    // named; the next row, with exactly five in each, passes.
    QTest::newRow("four characters and empty CCT")
        << "2015"
        << "" << QStringList{"ciclo escolar", "Clave CCT"};
    QTest::newRow("five and five") << "2015-"
                                   << "07DPR" << QStringList{};
    QTest::newRow("short CCT only") << "2015-2016"
                                    << "07DP" << QStringList{"Clave CCT"};
    // Accented letters take two bytes in UTF-8: "ÁÉI" makes 2 + 2 + 1 = 5 and is enough, while
    // "ÑÑ" makes 4 and is not.
    QTest::newRow("bytes, not characters") << "ÁÉI"
                                           << "ÑÑ" << QStringList{"Clave CCT"};
    QTest::newRow("blanks count") << "     "
                                  << "AB   " << QStringList{};
}

void TestRegGenerales::check()
{
    QFETCH(QString, ciclo);
    QFETCH(QString, cct);
    QFETCH(QStringList, missing);
    TfrmReg_Generales *w = openWindow();
    QVERIFY(w);
    // Set directly, because the check is what matters here and not how the text got into the edit.
    in<QLineEdit>(w, "edtCiclo")->setText(ciclo);
    in<QLineEdit>(w, "edtCCT")->setText(cct);
    // A row with nothing missing asks the form's check and stops before the click, so nothing is
    // registered.
    if (missing.isEmpty()) {
        QCOMPARE(w->missingItems(), QString());
        return;
    }
    const QStringList before = stored();
    BoxRecorder boxes;
    click(w, "btnRegistar");
    QCOMPARE(boxes.boxes.size(), 1);
    // A heading, a line of forty dashes, then one line for each missing item behind twenty blanks.
    // The comparison is exact, so the order of the items matters too.
    QString expected = "Necesita Indicar Los Siguiente Datos: \n" + QString(40, '-') + "\n";
    for (const QString &item : missing)
        expected += QString(20, ' ') + item + "\n";
    QCOMPARE(boxes.boxes[0].text, expected);
    QCOMPARE(boxes.boxes[0].caption, QString("Warning"));
    QCOMPARE(boxes.boxes[0].icon, QMessageBox::Warning);
    // A warning must leave the row as it was, the window open and the typed text in place, so that
    // she can complete it.
    QCOMPARE(stored(), before);
    QVERIFY(w->isVisible());
    QCOMPARE(in<QLineEdit>(w, "edtCiclo")->text(), ciclo);
}

void TestRegGenerales::registersEveryColumn()
{
    QPointer<TfrmReg_Generales> w = openWindow();
    QVERIFY(w);
    retype(w, "edtCiclo", "2027-2028");
    // Day, month and a two-digit year with a time lacking seconds. It is stored as 2027-10-01
    // 09:30:00, and the next window shows it with the full year and the seconds.
    in<DateEdit>(w, "edtFec_Estadistica")->setText("1/10/27 09:30");
    retype(w, "edtCCT", "07dpr9");
    retype(w, "edtEscuela", "escuela niños héroes");
    retype(w, "edtDirector", "ana");
    retype(w, "edtProfesor", "luis peña");
    // Indexes count from 0: the third grade, the letter B and the second shift. The identifier
    // expected below, 3B2, is put together from these three.
    in<QComboBox>(w, "cmbGrado")->setCurrentIndex(2);
    in<QComboBox>(w, "cmbGrupo")->setCurrentIndex(1);
    in<QComboBox>(w, "cmbTurno")->setCurrentIndex(1);
    QCOMPARE(in<QLineEdit>(w, "edtEscuela")->text(), QString("ESCUELA NIÑOS HÉROES"));

    BoxRecorder boxes;
    click(w, "btnRegistar");
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].text, QString("El registro de datos fue EXITOSO"));
    QCOMPARE(boxes.boxes[0].caption, QString("Information"));
    QCOMPARE(boxes.boxes[0].icon, QMessageBox::Information);
    // The CCT typed as "07dpr9" comes back in capitals with four blanks behind it, since the
    // column has a fixed length of ten.
    QCOMPARE(stored(),
             QStringList({"2027-2028", "2027-10-01 09:30:00.0000", "07DPR9    ",
                          "ESCUELA NIÑOS HÉROES", "ANA", "LUIS PEÑA", "3", "B", "2", "3B2"}));
    // Stored as the UTF-8 bytes of the capitals.
    QCOMPARE(firstRow(database(), "SELECT OCTET_LENGTH(NOM_ESCUELA) FROM CFG_SISTEMA"),
             QStringList{"22"});
    // The main window must show the new name at once, without being opened again.
    QCOMPARE(mainWindow()->escuela(), QString("ESCUELA NIÑOS HÉROES"));
    QTRY_VERIFY(w.isNull()); // closed and freed
    QVERIFY(d_datos->sqlSistema.Active());
    // The file keeps the structure of the engine that made it: an older one is never
    // converted, so the school's other programs still open it.
    const auto ods = fb::readOnDiskStructure(database());
    QVERIFY(ods);
    // Firebird 2.5 writes on-disk structure 11 and Firebird 3 writes 12, so the number tells which
    // engine's format the file still has.
    QCOMPARE(ods->major, testEngine() == fb::Engine::Firebird25 ? 11 : 12);

    // A second window reads the record back, which shows that the program's own copy was refreshed
    // after the commit and not just the file.
    TfrmReg_Generales *next = openWindow();
    QVERIFY(next);
    QCOMPARE(in<QLineEdit>(next, "edtCCT")->text(), QString("07DPR9    "));
    QCOMPARE(in<DateEdit>(next, "edtFec_Estadistica")->text(), QString("01/10/2027 09:30:00"));
    QCOMPARE(in<QComboBox>(next, "cmbTurno")->currentText(), QString("2-Vespertino"));
}

void TestRegGenerales::registration_data()
{
    // The setup statements run before the program starts, the inputs are applied in order, and the
    // box texts must match exactly. An empty stored row stands for a refusal: the table must be
    // unchanged and the window still open.
    QTest::addColumn<QStringList>("setup"); // run on the sample database first
    QTest::addColumn<QList<Input>>("inputs");
    QTest::addColumn<QStringList>("boxes");        // the texts of the boxes, in order
    QTest::addColumn<QList<QByteArray>>("stored"); // empty: the table as it was

    const QString ok = "El registro de datos fue EXITOSO";
    const QString refused = "Error al registrar los datos";
    // Builds the same text as check expects, so that a row only lists its missing items.
    auto warning = [](const QStringList &items) {
        QString text = "Necesita Indicar Los Siguiente Datos: \n" + QString(40, '-') + "\n";
        for (const QString &item : items)
            text += QString(20, ' ') + item + "\n";
        return text;
    };

    // A word typed without its number is matched to its item: "cuarto" becomes 4, and the
    // identifier changes from 3B1 to 4B1 along with it.
    QTest::newRow("grade typed as a word")
        << QStringList{} << QList<Input>{typed("cmbGrado", "cuarto")} << QStringList{ok}
        << sampleWith({{Grado, "4"}, {IdGrupo, "4B1"}});
    QTest::newRow("grade typed as its number")
        << QStringList{} << QList<Input>{typed("cmbGrado", "5")} << QStringList{ok}
        << sampleWith({{Grado, "5"}, {IdGrupo, "5B1"}});
    // Blanks around the text and the difference between capitals and small letters do not matter
    // when an item is looked up.
    QTest::newRow("grade pasted as number and word, blanks around")
        << QStringList{} << QList<Input>{pasted("cmbGrado", "  4-cuarto ")} << QStringList{ok}
        << sampleWith({{Grado, "4"}, {IdGrupo, "4B1"}});
    QTest::newRow("shift typed as a word")
        << QStringList{} << QList<Input>{typed("cmbTurno", "vespertino")} << QStringList{ok}
        << sampleWith({{Turno, "2"}, {IdGrupo, "3B2"}});
    // Accents are ignored as well: "Nócturno" is taken as Nocturno, number 4.
    QTest::newRow("shift pasted with an accent")
        << QStringList{} << QList<Input>{pasted("cmbTurno", "Nócturno")} << QStringList{ok}
        << sampleWith({{Turno, "4"}, {IdGrupo, "3B4"}});
    QTest::newRow("layout texts untouched are the first items")
        << QStringList{"UPDATE CFG_SISTEMA SET CVE_GRADO = NULL, CVE_TURNO = NULL"}
        << QList<Input>{} << QStringList{ok}
        << sampleWith({{Grado, "1"}, {Turno, "1"}, {IdGrupo, "1B1"}});
    QTest::newRow("grade that names no item")
        << QStringList{} << QList<Input>{typed("cmbGrado", "septimo")}
        << QStringList{warning({"Grado"})} << QList<QByteArray>{};
    // The items are listed in the order of the form, with the cycle first, then the grade, then
    // the shift, although the shift is emptied before the grade here.
    QTest::newRow("shift emptied, with the other missing items")
        << QStringList{}
        << QList<Input>{typed("edtCiclo", "2026"), typed("cmbTurno", ""), typed("cmbGrado", "")}
        << QStringList{warning({"ciclo escolar", "Grado", "Turno"})} << QList<QByteArray>{};
    // The form has nothing to load, so cycle, CCT and date are typed in to get past the check for
    // missing items. The refusal then comes from the registration itself, which finds no row to
    // update.
    QTest::newRow("no row") << QStringList{"DELETE FROM CFG_SISTEMA"}
                            << QList<Input>{typed("edtCiclo", "2026-2027"),
                                            typed("edtCCT", "07DPR0123K"),
                                            typed("edtFec_Estadistica", "30/09/2026")}
                            << QStringList{refused} << QList<QByteArray>{};
    // The trigger raises its exception only when the transaction is committed and only if the
    // director is FALLA. The setup therefore commits normally, and so does the UPDATE as a
    // statement; the failure comes at the very last step, and the whole change must be undone.
    QTest::newRow("a commit the engine refuses")
        << QStringList{"CREATE EXCEPTION E_FALLA 'falla'",
                       "CREATE TRIGGER T_FALLA ON TRANSACTION COMMIT AS BEGIN "
                       "IF (EXISTS (SELECT 1 FROM CFG_SISTEMA WHERE NOM_DIRECTOR = 'FALLA')) "
                       "THEN EXCEPTION E_FALLA; END"}
        << QList<Input>{typed("edtDirector", "falla")} << QStringList{refused}
        << QList<QByteArray>{};
    // The record is meant to be the only one in its table. With a second row the registration is
    // refused, and comparing the whole table shows that neither row was changed.
    QTest::newRow("two rows") << QStringList{"INSERT INTO CFG_SISTEMA (ENTIDAD, ORGANISMO, "
                                             "LUGAR_DE_EXPEDICION, NOM_ESCUELA) "
                                             "VALUES ('X', 'Y', 'Z', 'OTRA')"}
                              << QList<Input>{typed("edtDirector", "nadie")} << QStringList{refused}
                              << QList<QByteArray>{};
    // Only the teacher's name is edited, so the others must go back with the bytes they had,
    // although these are not valid UTF-8. The identifier is rebuilt with the group's raw byte in
    // the middle. The expected literals are split after \xD1 because a hex escape takes in as many
    // hex digits as follow it: the A or the 1 behind it would become part of the number.
    QTest::newRow("Latin-1 bytes in untouched columns")
        << QStringList{"UPDATE CFG_SISTEMA SET NOM_DIRECTOR = x'50454ED141', CVE_GRUPO = x'D1', "
                       "CICLO = x'32303236F1'"}
        << QList<Input>{typed("edtProfesor", "nuevo")} << QStringList{ok}
        << sampleWith({{Ciclo, "2026\xF1"},
                       {Director, "PEN\xD1"
                                  "A"},
                       {Profesor, "NUEVO"},
                       {Grupo, "\xD1"},
                       {IdGrupo, "3\xD1"
                                 "1"}});
    // Converted to UTF-8 each of the sixty letters would take two bytes, 120 in all, and no longer
    // fit. The row passes only if the untouched name goes back as its original bytes.
    QTest::newRow("a full 60-byte Latin-1 name untouched")
        << QStringList{"UPDATE CFG_SISTEMA SET NOM_ESCUELA = x'" + QString("D1").repeated(60) + "'"}
        << QList<Input>{typed("edtDirector", "otro")} << QStringList{ok}
        << sampleWith({{Escuela, QByteArray(60, '\xD1')}, {Director, "OTRO"}});
    // The edit shows capitals, but showing is not editing: a name she did not touch is written
    // back in lower case, as it was.
    QTest::newRow("untouched lower case stays as stored")
        << QStringList{"UPDATE CFG_SISTEMA SET NOM_ESCUELA = 'escuela ñandú'"} << QList<Input>{}
        << QStringList{ok} << sampleWith({{Escuela, "escuela ñandú"}});
    // The letter and its combining tilde remain two characters as long as the field is untouched.
    // Pasted text is treated differently: a later row expects the same pair to be joined into one
    // Ñ.
    QTest::newRow("an untouched decomposed letter stays as stored")
        << QStringList{"UPDATE CFG_SISTEMA SET NOM_ESCUELA = 'ESCUELA PEN\u0303A'"}
        << QList<Input>{typed("edtDirector", "otro")} << QStringList{ok}
        << sampleWith({{Escuela, "ESCUELA PEN\u0303A"}, {Director, "OTRO"}});
    // An empty edit over a null goes back as null, not as an empty text, and an untouched empty
    // date is not refused as an invalid one.
    QTest::newRow("untouched null stays null")
        << QStringList{"UPDATE CFG_SISTEMA SET F_EST_INICIAL = NULL, NOM_PROFESOR = NULL"}
        << QList<Input>{} << QStringList{ok}
        << sampleWith({{Fecha, "<null>"}, {Profesor, "<null>"}});
    // As a spreadsheet cell or a document copies them.
    QTest::newRow("a CCT pasted with its line end")
        << QStringList{} << QList<Input>{pasted("edtCCT", "07dpr9999z\r\n")} << QStringList{ok}
        << sampleWith({{Cct, "07DPR9999Z"}});
    QTest::newRow("a CCT pasted too long is cut where the box is full")
        << QStringList{} << QList<Input>{pasted("edtCCT", "07DPR9999ZXYZ")} << QStringList{ok}
        << sampleWith({{Cct, "07DPR9999Z"}});
    QTest::newRow("a name pasted with its line end and a decomposed letter")
        << QStringList{} << QList<Input>{pasted("edtDirector", "maría pen\u0303a\n")}
        << QStringList{ok} << sampleWith({{Director, "MARÍA PEÑA"}});
    // A run of tabs or a line end between words becomes one blank, and control characters at the
    // end disappear: "ana\t\tmaría\r\nlópez" followed by two of them is stored as "ANA MARÍA
    // LÓPEZ". The date loses its line end before it is read.
    QTest::newRow("control characters pasted")
        << QStringList{}
        << QList<Input>{pasted("edtDirector", "ana\t\tmaría\r\nlópez\x01\x7F"),
                        pasted("edtProfesor", "luis\tpeña\x1B"),
                        pasted("edtFec_Estadistica", "1/10/2027\n")}
        << QStringList{ok}
        << sampleWith({{Fecha, "2027-10-01 00:00:00.0000"},
                       {Director, "ANA MARÍA LÓPEZ"},
                       {Profesor, "LUIS PEÑA"}});
    // Eight characters come back from the fixed-length column with two blanks, so the box is
    // already full at ten. Typing must use up those blanks instead of being refused. The result,
    // 07DPR0123K, is the CCT of the sample, which is why no change is listed.
    QTest::newRow("typing into a loaded full CCT")
        << QStringList{"UPDATE CFG_SISTEMA SET CCT = '07DPR012'"}
        << QList<Input>{clickedAndTyped("edtCCT", "3k")} << QStringList{ok} << sampleWith({});
    // The counterpart of the row above: without padding there is no room, so the X is dropped and
    // the stored value stays.
    QTest::newRow("a full CCT still refuses more")
        << QStringList{} << QList<Input>{clickedAndTyped("edtCCT", "X")} << QStringList{ok}
        << sampleWith({});
}

void TestRegGenerales::registration()
{
    QFETCH(QStringList, setup);
    QFETCH(QList<Input>, inputs);
    QFETCH(QStringList, boxes);
    QFETCH(QList<QByteArray>, stored);
    m_program.reset();
    m_program = std::make_unique<RunningProgram>(setup);
    // Taken after the setup and before the form opens, so it holds the rows the setup made and
    // nothing the registration did.
    const QList<QList<QByteArray>> before = storedTable();
    QPointer<TfrmReg_Generales> w = openWindow();
    QVERIFY(w);
    for (const Input &input : inputs)
        apply(w, input);

    BoxRecorder recorder;
    click(w, "btnRegistar");
    QStringList shown;
    for (const ShownBox &box : recorder.boxes)
        shown << box.text;
    QCOMPARE(shown, boxes);
    // A refusal must leave the whole table and the window alone. A success must leave exactly one
    // row with the expected bytes, and the window goes as soon as the event loop has had its turn.
    if (stored.isEmpty()) {
        QCOMPARE(storedTable(), before);
        QVERIFY(w); // left open with what was typed
    } else {
        QCOMPARE(storedTable(), QList<QList<QByteArray>>{stored});
        QTRY_VERIFY(w.isNull());
    }
}

// A record that cannot be read after a good commit: the registration still stands, and no
// window opens over the unread record afterwards.
void TestRegGenerales::rereadFailingAfterCommit()
{
    m_program.reset();
    // The added column is computed on reading and divides by zero once the school has this
    // particular name. The registration can store the name, but the record cannot be read again
    // afterwards.
    m_program = std::make_unique<RunningProgram>(
        QStringList{"ALTER TABLE CFG_SISTEMA ADD FALLA COMPUTED BY "
                    "(CASE WHEN NOM_ESCUELA = 'ESCUELA QUE FALLA' THEN 1 / 0 ELSE 0 END)"});
    QPointer<TfrmReg_Generales> w = openWindow();
    QVERIFY(w);
    retype(w, "edtEscuela", "escuela que falla");
    {
        // In a block of its own, so that this recorder is gone before the next one is created
        // below.
        BoxRecorder recorder;
        click(w, "btnRegistar");
        QCOMPARE(recorder.boxes.size(), 2);
        // Success is reported first because the commit did succeed; the failed reading is a second
        // message and does not take the first one back.
        QCOMPARE(recorder.boxes[0].text, QString("El registro de datos fue EXITOSO"));
        QCOMPARE(recorder.boxes[1].text, QString("Imposible Acceder a la Información"));
        QCOMPARE(recorder.boxes[1].caption, QString("Error"));
    }
    QTRY_VERIFY(w.isNull());
    // stored() names its ten columns and leaves the failing one out, so it can still read the row.
    // The main window shows the new name even though the record was not read again.
    QCOMPARE(stored()[3], QString("ESCUELA QUE FALLA"));
    QCOMPARE(mainWindow()->escuela(), QString("ESCUELA QUE FALLA"));

    BoxRecorder recorder;
    // Cleared so that the check after the click can tell whether a window was created. The click
    // is made directly, because openWindow is for the case where one does open.
    frmReg_Generales = nullptr;
    QTest::mouseClick(mainWindow()->findChild<QPushButton *>("btnLanzarTORVIDEN"), Qt::LeftButton);
    QCOMPARE(recorder.boxes.size(), 1);
    QCOMPARE(recorder.boxes[0].text, QString("Imposible Acceder a la Información"));
    QVERIFY(!frmReg_Generales);

    // Once the record reads again, the window opens on it.
    execute(database(), "UPDATE CFG_SISTEMA SET NOM_ESCUELA = 'OTRA VEZ'");
    QPointer<TfrmReg_Generales> next = openWindow();
    QVERIFY(next);
    QCOMPARE(in<QLineEdit>(next, "edtEscuela")->text(), QString("OTRA VEZ"));
}

void TestRegGenerales::numericTypes_data()
{
    QTest::addColumn<QString>("column");   // CVE_GRADO or CVE_TURNO
    QTest::addColumn<QString>("declared"); // as an older file declares it
    QTest::addColumn<QString>("value");    // stored, as SQL
    QTest::addColumn<QString>("shown");    // in the box
    QTest::addColumn<int>("index");        // the item selected, -1 for none
    QTest::addColumn<QString>("picked");   // then picked in the list
    QTest::addColumn<QString>("stored");   // as the column makes it, read as text

    // Each row first expects the stored value to be shown and kept, then picks the item 5-Quinto
    // and expects it as the column's type renders it.
    const auto grade = [](const char *declared, const char *value, const char *shown, int index,
                          const char *stored) {
        QTest::addRow("grade %s holding %s", declared, value)
            << "CVE_GRADO" << declared << value << shown << index << "5-Quinto" << stored;
    };
    grade("SMALLINT", "3", "3-Tercero", 2, "5");
    grade("SMALLINT", "9", "9", -1, "5");
    // No item stands for 3.5, so the text appears with the two decimals of the column and nothing
    // is selected. The item picked later is read back as 5.00.
    grade("NUMERIC(5,2)", "3.5", "3.50", -1, "5.00");
    grade("CHAR(1)", "'3'", "3-Tercero", 2, "5");
    const auto shift = [](const char *declared, const char *value, const char *shown, int index,
                          const char *stored) {
        QTest::addRow("shift %s holding %s", declared, value)
            << "CVE_TURNO" << declared << value << shown << index << "3-Continuo" << stored;
    };
    shift("CHAR(1)", "'X'", "X", -1, "3");
}

// Grade and shift in every type an older file may hold them in: a value an item stands for
// selects it; one none stands for is shown as it is. Either goes back exactly as it was,
// and so does the group's identifier made from it, unless she picks an item.
void TestRegGenerales::numericTypes()
{
    QFETCH(QString, column);
    QFETCH(QString, declared);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    QFETCH(int, index);
    QFETCH(QString, picked);
    // The identifier is set to XYZ, which no grade, group and shift could produce. If the form
    // rebuilt it when it should not, the difference would show.
    restartWith(column, declared, value + ", ID_GRUPO = 'XYZ'");
    // Firebird 2.5 has no boolean to select: the comparison is told as Firebird 3 shows one.
    const QString select = "SELECT CAST(" + column + " AS VARCHAR(40)) AS V, ID_GRUPO, TRIM(CASE WHEN " +
                           column + " = " + value +
                           " THEN 'True' ELSE 'False' END) AS SAME FROM CFG_SISTEMA";
    const QStringList before = firstRow(database(), select);
    // Makes sure that the column really holds the value of the data row before the test draws
    // conclusions from it staying the same.
    QCOMPARE(before.value(2), QString("True"));
    const char *box = column == "CVE_GRADO" ? "cmbGrado" : "cmbTurno";
    BoxRecorder boxes;

    // Only the director changed: the value and the identifier stay.
    QPointer<TfrmReg_Generales> w = openWindow();
    QVERIFY(w);
    QCOMPARE(in<QComboBox>(w, box)->currentText(), shown);
    QCOMPARE(in<QComboBox>(w, box)->currentIndex(), index);
    retype(w, "edtDirector", "ANA PEÑA");
    click(w, "btnRegistar");
    QTRY_VERIFY(w.isNull());
    QStringList after = firstRow(database(), select);
    // With an item selected the identifier is built anew: index 2 in the grade list gives 3B1, and
    // the same index in the shift list would give 3B3. Once checked, the old identifier is put
    // back into the copy, so that the comparison below covers the remaining columns in one go.
    if (index >= 0) { // rebuilt from the item, as it always is
        QCOMPARE(after[1], column == "CVE_GRADO" ? QString("%1B1").arg(index + 1)
                                                 : QString("3B%1").arg(index + 1));
        after[1] = before[1];
    }
    QCOMPARE(after, before);
    QCOMPARE(firstRow(database(), "SELECT NOM_DIRECTOR FROM CFG_SISTEMA").value(0),
             QString("ANA PEÑA"));

    // An item she picks is stored as the column makes it.
    w = openWindow();
    QVERIFY(w);
    in<QComboBox>(w, box)->setCurrentIndex(in<QComboBox>(w, box)->findText(picked));
    click(w, "btnRegistar");
    QTRY_VERIFY(w.isNull());
    QTEST(firstRow(database(), select).value(0), "stored");
    // The other two parts come from the sample, which is grade 3, group B and shift 1. Grade 5
    // therefore gives 5B1, and shift 3 gives 3B3.
    QCOMPARE(firstRow(database(), "SELECT ID_GRUPO FROM CFG_SISTEMA").value(0),
             column == "CVE_GRADO" ? QString("5B1") : QString("3B3"));
    QStringList texts;
    for (const ShownBox &b : boxes.boxes)
        texts << b.text;
    QCOMPARE(texts, QStringList(2, "El registro de datos fue EXITOSO"));
}

void TestRegGenerales::editedDateNearTheLoadedOne_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    // The shown text has neither the century nor the fraction. Changing 15 to 16 must still store
    // 1950 and not 2050, and keep the .1234 behind the seconds.
    QTest::newRow("the day, with the same two year digits") << "16/06/50 14:05:09"
                                                            << "1950-06-16 14:05:09.1234";
}

// A date of another century, shown with two year digits as a Mexican Windows does: editing
// the day keeps the century and the time's ten-thousandths, and the calendar opens on it.
void TestRegGenerales::editedDateNearTheLoadedOne()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    m_program.reset();
    // The formats are handed to the program as it starts, so the test does not depend on the
    // locale of the machine it runs on.
    m_program = std::make_unique<RunningProgram>(
        QStringList{"UPDATE CFG_SISTEMA SET F_EST_INICIAL = '1950-06-15 14:05:09.1234'"}, true,
        loc::FormatSettings{"dd/mm/yy", '/', "hh:nn:ss", ':'});
    BoxRecorder boxes;
    QPointer<TfrmReg_Generales> w = openWindow();
    QVERIFY(w);
    auto *date = in<DateEdit>(w, "edtFec_Estadistica");
    QCOMPARE(date->text(), QString("15/06/50 14:05:09"));
    date->dropDown();
    QVERIFY(date->calendar());
    QCOMPARE(date->calendar()->selectedDate(), QDate(1950, 6, 15));
    // The calendar is closed and seen to be gone before anything is typed, so that the keys go to
    // the edit and its text is not overwritten by a picked day.
    date->calendar()->close();
    QTRY_VERIFY(!date->calendar());

    apply(w, typed("edtFec_Estadistica", text));
    click(w, "btnRegistar");
    QTRY_VERIFY(w.isNull());
    QCOMPARE(firstRow(database(), "SELECT CAST(F_EST_INICIAL AS VARCHAR(30)) FROM CFG_SISTEMA"),
             QStringList{stored});
}

void TestRegGenerales::unchangedDateInLocale_data()
{
    QTest::addColumn<loc::FormatSettings>("formats");

    // The window's part; the rule in every locale is the data module's test.
    QTest::newRow("es_MX") << loc::FormatSettings::fromStrftime("%d/%m/%y", "%T", "", "");
    QTest::newRow("en_US") << loc::FormatSettings::fromStrftime("%m/%d/%Y", "%r", "AM", "PM");
}

// What the window shows for a stored date goes back unchanged, and a date typed as the
// window writes dates is read as the teacher meant it.
void TestRegGenerales::unchangedDateInLocale()
{
    QFETCH(loc::FormatSettings, formats);
    m_program.reset();
    m_program = std::make_unique<RunningProgram>(
        QStringList{"UPDATE CFG_SISTEMA SET F_EST_INICIAL = '1970-01-02 15:04:05.6789'"}, true,
        formats);
    BoxRecorder recorder;
    QPointer<TfrmReg_Generales> w = openWindow();
    QVERIFY(w);
    // Only the director is edited. The date on screen cannot show the .6789 of the stored one, so
    // the comparison below fails if the column is written from the shown text.
    retype(w, "edtDirector", "otra");
    click(w, "btnRegistar");
    QTRY_VERIFY(w.isNull());
    QCOMPARE(storedTable().value(0).value(Fecha), QByteArray("1970-01-02 15:04:05.6789"));

    w = openWindow();
    QVERIFY(w);
    // The time counts ten-thousandths of a second since midnight: 17:06:07 is 61,567 seconds,
    // times 10,000 gives 615,670,000. The fraction is zero because the formatted text has no place
    // for one.
    const loc::DateTimeValue typedValue{QDate(2027, 3, 4), (17 * 3600 + 6 * 60 + 7) * 10000u};
    in<DateEdit>(w, "edtFec_Estadistica")->setText(loc::dateTimeToStr(typedValue, formats));
    click(w, "btnRegistar");
    QTRY_VERIFY(w.isNull());
    QCOMPARE(storedTable().value(0).value(Fecha), QByteArray("2027-03-04 17:06:07.0000"));
    QCOMPARE(recorder.boxes.size(), 2);
    QCOMPARE(recorder.boxes[1].text, QString("El registro de datos fue EXITOSO"));
}

void TestRegGenerales::refusedRegistration_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("logged"); // what the log line says was refused

    // The two prefixes tell the steps apart. A bad date fails while the parameters are bound,
    // before the statement runs, whereas a text that is too long is refused by the engine when it
    // is executed.
    const QString engine = "executing \"UPDATE CFG_SISTEMA\": ";
    const QString date = "binding the parameters \"UPDATE CFG_SISTEMA\": ";
    QTest::newRow("ten-character cycle") << "edtCiclo"
                                         << "2015-20166" << engine + "Dynamic SQL Error";
    QTest::newRow("emptied date") << "edtFec_Estadistica"
                                  << "" << date + "\"\" is not a valid date and time";
    QTest::newRow("date that is no date") << "edtFec_Estadistica"
                                          << "31/02/2026"
                                          << date + "\"31/02/2026\" is not a valid date and time";
    // Thirty-one letters of two bytes each make 62, two more than the sixty bytes the column
    // takes, though the count of letters alone would fit.
    QTest::newRow("school name too long")
        << "edtEscuela" << QString(31, QChar(0xD1)) << engine + "Dynamic SQL Error"; // 62 bytes
}

void TestRegGenerales::refusedRegistration()
{
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QFETCH(QString, logged);
    const QStringList before = stored();
    TfrmReg_Generales *w = openWindow();
    QVERIFY(w);
    // A valid change made next to the refused one. It shows below that a refusal keeps the other
    // typed fields and that none of them reaches the table or the main window. In the row about
    // the school itself it is overwritten by the long name.
    retype(w, "edtEscuela", "OTRA ESCUELA");
    if (auto *date = w->findChild<DateEdit *>(edit))
        date->setText(text);
    else
        in<QLineEdit>(w, qPrintable(edit))->setText(text);

    BoxRecorder boxes;
    // Begins right before the click, so the log text looked at belongs to this registration.
    StderrCapture log;
    click(w, "btnRegistar");
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].text, QString("Error al registrar los datos"));
    QCOMPARE(boxes.boxes[0].caption, QString("Error"));
    // The step and the statement, after the database, before the engine's words.
    QVERIFY2(log.text().contains(QFile::encodeName(QDir::toNativeSeparators(database())) + ": " +
                                 logged.toUtf8()),
             log.text().constData());
    QCOMPARE(stored(), before);
    QVERIFY(w->isVisible());
    QCOMPARE(in<QLineEdit>(w, "edtEscuela")->text(),
             edit == "edtEscuela" ? text : QString("OTRA ESCUELA"));
    QCOMPARE(mainWindow()->escuela(), QString("ESC. PRIM. BENITO JUÁREZ GARCÍA"));
    // No transaction may be left running on its own after the failure: if one is active, it has to
    // be the one the open record is read in.
    QVERIFY(!d_datos->transGeneral.Active() || d_datos->sqlSistema.Active());
    QCOMPARE(d_datos->sqlSistemaNOM_ESCUELA.AsString(), QString("ESC. PRIM. BENITO JUÁREZ GARCÍA"));

    // Opened beside the refused window, it shows the stored name and not the one typed in the
    // other, so the typed text stayed within its own window.
    TfrmReg_Generales *next = openWindow();
    QVERIFY(next);
    QCOMPARE(in<QLineEdit>(next, "edtEscuela")->text(), QString("ESC. PRIM. BENITO JUÁREZ GARCÍA"));
}

// A row another attachment has changed and not committed: the registration waits a few
// seconds, not for as long as the other lives, then fails with the cause in the log.
void TestRegGenerales::rowHeldByAnotherAttachment()
{
    const QStringList before = stored();
    fb::Connection other;
    other.DatabaseName = database();
    other.UserName = "SYSDBA";
    other.Open();
    // The change is executed but not committed, so this transaction holds the row for as long as
    // it stays open. It is declared after its connection and so is destroyed before it.
    fb::Transaction held(other);
    fb::Query change(&other, &held);
    change.setSQL({"UPDATE CFG_SISTEMA SET CICLO = '1999-2000'"});
    change.ExecSQL();

    TfrmReg_Generales *w = openWindow();
    QVERIFY(w);
    retype(w, "edtDirector", "ana");
    BoxRecorder boxes;
    StderrCapture log;
    QElapsedTimer waited;
    waited.start();
    click(w, "btnRegistar");
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].text, QString("Error al registrar los datos"));
    // One second less than the limit, to allow for rounding in the engine's timer. A shorter time
    // would mean that the registration gave up without waiting for the row.
    QVERIFY(waited.elapsed() >= (fb::Transaction::LockTimeoutSeconds - 1) * 1000);
    // Firebird 2.5 names the wait; Firebird 3 the conflict the wait ended in.
    QVERIFY2(log.text().contains("lock time-out") ||
                 log.text().contains("update conflicts with concurrent update"),
             log.text().constData());
    // The held change is undone first. The row read afterwards must be the original, with neither
    // the other connection's cycle nor the director typed in the window.
    held.Rollback();
    QCOMPARE(stored(), before);
}

void TestRegGenerales::retryAfterFailureWorks()
{
    TfrmReg_Generales *w = openWindow();
    QVERIFY(w);
    // Ten characters where the column takes nine, so the engine refuses the first attempt.
    retype(w, "edtCiclo", "2015-20166");
    {
        BoxRecorder boxes;
        click(w, "btnRegistar");
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes[0].text, QString("Error al registrar los datos"));
    }
    // Corrected in the same window: the failed attempt must leave the form and its transaction in
    // a state from which a second click can register.
    retype(w, "edtCiclo", "2015-2016");
    BoxRecorder boxes;
    click(w, "btnRegistar");
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].text, QString("El registro de datos fue EXITOSO"));
    QCOMPARE(stored().first(), QString("2015-2016"));
}

void TestRegGenerales::leavingWritesNothing()
{
    const QStringList before = stored();
    QPointer<TfrmReg_Generales> w = openWindow();
    QVERIFY(w);
    retype(w, "edtCiclo", "2030-2031");
    BoxRecorder boxes;
    // Leaves without registering. No question is asked, the window is freed, and neither the file
    // nor the record the program holds has taken the typed cycle.
    click(w, "btnLanzarSpeedtest");
    QTRY_VERIFY(w.isNull());
    QVERIFY(boxes.boxes.isEmpty());
    QCOMPARE(stored(), before);
    QCOMPARE(d_datos->sqlSistemaCICLO.AsString(), QString("2026-2027"));
}

void TestRegGenerales::twoWindows_data()
{
    QTest::addColumn<QList<Input>>("first");  // typed into the window opened first
    QTest::addColumn<QList<Input>>("second"); // typed into the one opened next
    QTest::addColumn<bool>("secondRegistersFirst");
    QTest::addColumn<QList<QByteArray>>("stored");

    // The two windows change different fields, so both changes must survive whichever registers
    // first. That is why the first two rows share one expected result.
    const QList<Input> director{typed("edtDirector", "primera")};
    const QList<Input> teacher{typed("edtProfesor", "segundo"), typed("cmbGrado", "4-cuarto")};
    const auto both =
        sampleWith({{Director, "PRIMERA"}, {Profesor, "SEGUNDO"}, {Grado, "4"}, {IdGrupo, "4B1"}});
    QTest::newRow("first window registers first") << director << teacher << false << both;
    QTest::newRow("second window registers first") << director << teacher << true << both;
    // The school is changed in both, and the later DESPUES wins. The shift is changed only in the
    // first window: the second still shows the old one, but must write back the 3 now in the
    // record, and the identifier has to follow with 3B3.
    QTest::newRow("one field changed in both: the later registration")
        << QList<Input>{typed("edtEscuela", "antes"), typed("cmbTurno", "3-continuo")}
        << QList<Input>{typed("edtEscuela", "despues")} << false
        << sampleWith({{Escuela, "DESPUES"}, {Turno, "3"}, {IdGrupo, "3B3"}});
}

// Each window writes what the teacher changed in it; what she left alone goes back as the
// record holds it then, another window's registration included.
void TestRegGenerales::twoWindows()
{
    QFETCH(QList<Input>, first);
    QFETCH(QList<Input>, second);
    QFETCH(bool, secondRegistersFirst);
    // Both are opened before anything is typed, so each starts from the same record and the second
    // knows nothing of the first one's changes.
    QPointer<TfrmReg_Generales> a = openWindow();
    QPointer<TfrmReg_Generales> b = openWindow();
    QVERIFY(a && b && a != b);
    for (const Input &input : first)
        apply(a, input);
    for (const Input &input : second)
        apply(b, input);
    // Swapped after the typing, so that from here on a is whichever window registers first.
    if (secondRegistersFirst)
        std::swap(a, b);

    BoxRecorder boxes;
    click(a, "btnRegistar");
    QTRY_VERIFY(a.isNull());
    QVERIFY(b); // still open with what the teacher typed there
    click(b, "btnRegistar");
    QTRY_VERIFY(b.isNull());
    QCOMPARE(boxes.boxes.size(), 2);
    QCOMPARE(boxes.boxes[1].text, QString("El registro de datos fue EXITOSO"));
    QFETCH(QList<QByteArray>, stored);
    QCOMPARE(storedTable(), QList<QList<QByteArray>>{stored});
    QCOMPARE(mainWindow()->escuela(), d_datos->sqlSistemaNOM_ESCUELA.AsString());
}

namespace {

// This and utf8 have the same signature, so that characterSets can choose one of them as a
// function pointer for each data row.
QByteArray latin1(const QString &text)
{
    return text.toLatin1();
}
QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

// The ten columns' stored bytes, whatever the character set.
const QString StoredOctets =
    "SELECT CAST(CICLO AS VARCHAR(240) CHARACTER SET OCTETS) AS CICLO, "
    "CAST(F_EST_INICIAL AS VARCHAR(30)) AS F_EST_INICIAL, "
    "CAST(CCT AS VARCHAR(240) CHARACTER SET OCTETS) AS CCT, "
    "CAST(NOM_ESCUELA AS VARCHAR(240) CHARACTER SET OCTETS) AS NOM_ESCUELA, "
    "CAST(NOM_DIRECTOR AS VARCHAR(240) CHARACTER SET OCTETS) AS NOM_DIRECTOR, "
    "CAST(NOM_PROFESOR AS VARCHAR(240) CHARACTER SET OCTETS) AS NOM_PROFESOR, "
    "CVE_GRADO, CAST(CVE_GRUPO AS VARCHAR(240) CHARACTER SET OCTETS) AS CVE_GRUPO, "
    "CAST(CVE_TURNO AS VARCHAR(240) CHARACTER SET OCTETS) AS CVE_TURNO, "
    "CAST(ID_GRUPO AS VARCHAR(240) CHARACTER SET OCTETS) AS ID_GRUPO FROM CFG_SISTEMA";

} // namespace

void TestRegGenerales::characterSets_data()
{
    QTest::addColumn<QString>("set");      // of every text column; empty: none declared
    QTest::addColumn<bool>("latinBytes");  // the row and the set's letters are Latin-1 bytes
    QTest::addColumn<bool>("editsAsUtf8"); // what the teacher types is stored as UTF-8
    QTest::addColumn<QString>("cctShown"); // twelve Ñ typed into the CCT (CHAR(10))
    QTest::addColumn<bool>("holdsOmega");

    // In a column with a one-byte set the CCT takes ten Ñ. In the next row, where no set is
    // declared, typed letters count as two UTF-8 bytes and only five go in. That row can also
    // store an omega, which WIN1252 has no code for.
    QTest::newRow("WIN1252") << "WIN1252" << true << false << QString(10, QChar(0xD1)) << false;
    QTest::newRow("none, holding Latin-1 bytes")
        << "" << true << true << QString(5, QChar(0xD1)) << true;
}

// Each column read and written in its own character set: letters show as they are, an
// untouched column keeps its bytes, typed text goes in the column's set.
void TestRegGenerales::characterSets()
{
    QFETCH(QString, set);
    QFETCH(bool, latinBytes);
    QFETCH(bool, editsAsUtf8);
    QFETCH(QString, cctShown);
    QFETCH(bool, holdsOmega);
    // Two separate choices: encode tells how the row is laid down before the program starts,
    // stored how text typed later arrives in the column. In a table without a declared set they
    // differ, with Latin-1 bytes before and UTF-8 after an edit.
    auto encode = latinBytes ? latin1 : utf8;
    auto stored = editsAsUtf8 ? utf8 : latin1;
    m_program.reset();
    m_program = std::make_unique<RunningProgram>(tableInCharacterSet(set, encode));
    auto bytes = [this] { return firstRowBytes(database(), StoredOctets); };
    const QList<QByteArray> loaded = bytes();
    QCOMPARE(loaded[Escuela], encode("ESCUELA NIÑOS HÉROES"));
    QCOMPARE(mainWindow()->escuela(), QString("ESCUELA NIÑOS HÉROES"));

    BoxRecorder boxes;
    QPointer<TfrmReg_Generales> w = openWindow();
    QVERIFY(w);
    QCOMPARE(in<QLineEdit>(w, "edtEscuela")->text(), QString("ESCUELA NIÑOS HÉROES"));
    QCOMPARE(in<QLineEdit>(w, "edtDirector")->text(), QString("MARÍA LÓPEZ"));
    QCOMPARE(in<QComboBox>(w, "cmbGrupo")->currentText(), QString("B"));
    // Registered with nothing touched. The bytes must be the same as before, even where they are
    // not valid in the set that an edit would use.
    click(w, "btnRegistar");
    QTRY_VERIFY(w.isNull());
    QCOMPARE(bytes(), loaded); // nothing changed, nothing moved

    w = openWindow();
    apply(w, clickedAndTyped("edtEscuela", " 2"));
    apply(w, typed("edtDirector", "ana peña"));
    // Twelve letters are typed only to see where the edit stops. The original CCT is then typed
    // back, so that column does not appear among the expected changes.
    apply(w, typed("edtCCT", QString(12, QChar(0xF1))));
    QCOMPARE(in<QLineEdit>(w, "edtCCT")->text(), cctShown);
    apply(w, typed("edtCCT", "07dpr0123k"));
    click(w, "btnRegistar");
    QTRY_VERIFY(w.isNull());
    // Starts from the loaded bytes and replaces only the two edited columns, so a change in any of
    // the others makes the comparison fail.
    QList<QByteArray> expected = loaded;
    expected[Escuela] = stored("ESCUELA NIÑOS HÉROES 2");
    expected[Director] = stored("ANA PEÑA");
    QCOMPARE(bytes(), expected);
    QCOMPARE(mainWindow()->escuela(), QString("ESCUELA NIÑOS HÉROES 2"));

    // A letter the set cannot hold is not stored.
    w = openWindow();
    apply(w, typed("edtProfesor", "Ωmega"));
    click(w, "btnRegistar");
    // Where the set has no omega, the window stays open and expected is left as it was, so the
    // comparison below proves that no substitute character was written.
    if (holdsOmega) {
        QTRY_VERIFY(w.isNull());
        expected[Profesor] = QString("ΩMEGA").toUtf8();
    } else {
        QVERIFY(w);
    }
    QCOMPARE(bytes(), expected);
    QStringList texts;
    for (const ShownBox &box : boxes.boxes)
        texts << box.text;
    const QString ok = "El registro de datos fue EXITOSO";
    QCOMPARE(texts, QStringList({ok, ok, holdsOmega ? ok : "Error al registrar los datos"}));
}

void TestRegGenerales::otherCharacterSets_data()
{
    QTest::addColumn<QString>("column");   // declared in the set, holding 'stored'
    QTest::addColumn<QString>("set");
    QTest::addColumn<QByteArray>("stored"); // hex
    QTest::addColumn<QString>("shown");
    QTest::addColumn<Input>("input");
    QTest::addColumn<QByteArray>("registered"); // hex

    // The expected bytes are the stored ones followed by 2032, the blank and the digit that are
    // typed. The letters before them must come back in the column's own set.
    QTest::newRow("WIN1250, the school, in the main window too")
        << "NOM_ESCUELA" << "WIN1250" << QByteArray("535A4B4FA341") << "SZKOŁA"
        << clickedAndTyped("edtEscuela", " 2") << QByteArray("535A4B4FA3412032");
    // The stored name is in small letters but shown in capitals. Once she edits the field, what
    // she sees is what is stored, so the letters before the addition change to capitals too.
    QTest::newRow("WIN1251, in capitals")
        << "NOM_DIRECTOR"
        << "WIN1251" << QByteArray("C8E2E0ED") << "ИВАН" << clickedAndTyped("edtDirector", " 2")
        << QByteArray("C8C2C0CD2032");
    // These bytes have no letter in the set, so they are shown as control characters of the same
    // value. They must survive even an edit of the field, with only the addition at the end.
    QTest::newRow("WIN1252 bytes it leaves undefined, kept in an edit")
        << "NOM_DIRECTOR"
        << "WIN1252" << QByteArray("41818D8F909D42") << "A\u0081\u008D\u008F\u0090\u009DB"
        << clickedAndTyped("edtDirector", " 2") << QByteArray("41818D8F909D422032");
}

// Columns in character sets this program has no table for are read and written in their
// own set by the engine; capitals a set lacks are not made.
void TestRegGenerales::otherCharacterSets()
{
    QFETCH(QString, column);
    QFETCH(QString, set);
    QFETCH(QByteArray, stored);
    QFETCH(QString, shown);
    QFETCH(Input, input);
    QFETCH(QByteArray, registered);
    const QString declared = "VARCHAR(60) CHARACTER SET " + set;
    // The cast from a hex literal puts exactly these bytes into the column, without a conversion
    // from the connection's character set.
    restartWith(column, declared, "CAST(x'" + stored + "' AS " + declared + ")");
    const QString edit = editOf(column);
    BoxRecorder boxes;
    QPointer<TfrmReg_Generales> w = openWindow();
    QVERIFY(w);
    QCOMPARE(in<QLineEdit>(w, qPrintable(edit))->text(), QString(shown));
    if (column == "NOM_ESCUELA") // as stored, in whatever case
        QCOMPARE(mainWindow()->escuela().toUpper(), shown.toUpper());
    apply(w, input);
    click(w, "btnRegistar");
    QTRY_VERIFY(w.isNull());
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].text, QString("El registro de datos fue EXITOSO"));
    QCOMPARE(firstRowBytes(database(), "SELECT CAST(" + column +
                                           " AS VARCHAR(240) CHARACTER SET OCTETS) AS V FROM "
                                           "CFG_SISTEMA")
                 .value(0)
                 .toHex()
                 .toUpper(),
             registered);
}

void TestRegGenerales::textBlobs_data()
{
    QTest::addColumn<QString>("column");   // a text blob, holding 'stored'
    QTest::addColumn<QString>("set");      // its declared set; empty: none
    QTest::addColumn<QByteArray>("stored"); // hex
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");     // appended after a first registration
    QTest::addColumn<QByteArray>("edited");  // hex, as stored after that

    // The expected hex is computed from the text instead of being written out. The 2032 added to
    // it is the blank and the 2 typed in the second part of the test.
    const QByteArray school = QString("ESCUELA EN BLOB NIÑOS").toUtf8().toHex().toUpper();
    QTest::newRow("UTF8 school") << "NOM_ESCUELA" << "UTF8" << school << "ESCUELA EN BLOB NIÑOS"
                                 << " 2" << school + "2032";
    QTest::newRow("WIN1252 director") << "NOM_DIRECTOR"
                                      << "WIN1252" << QByteArray("4D4152CD41") << "MARÍA"
                                      << " Ñ" << QByteArray("4D4152CD4120D1");
}

// Text blobs, as older files may keep a name or the cycle: shown as text, kept byte for
// byte when she leaves them alone, stored whole in their own set when she edits them.
void TestRegGenerales::textBlobs()
{
    QFETCH(QString, column);
    QFETCH(QString, set);
    QFETCH(QByteArray, stored);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(QByteArray, edited);
    // The declaration is used twice, for the column and for the cast of the literal, so the bytes
    // reach the blob already in its own set.
    const QString blob = "BLOB SUB_TYPE TEXT" + (set.isEmpty() ? "" : " CHARACTER SET " + set);
    restartWith(column, blob, "CAST(x'" + stored + "' AS " + blob + ")");
    const char *edit = editOf(column);
    const QString bytesOf = "SELECT CAST(" + column + " AS VARCHAR(16000) CHARACTER SET OCTETS) "
                            "AS V, OCTET_LENGTH(" + column + ") AS N FROM CFG_SISTEMA";
    // Reads the blob afresh on each call, so the same lambda serves after the first registration
    // and after the second.
    auto storedHex = [&] { return firstRowBytes(database(), bytesOf).value(0).toHex().toUpper(); };
    BoxRecorder boxes;

    QPointer<TfrmReg_Generales> w = openWindow();
    QVERIFY(w);
    QCOMPARE(in<QLineEdit>(w, edit)->text(), shown);
    if (column == "NOM_ESCUELA")
        QCOMPARE(mainWindow()->escuela(), shown);
    // Another field changed: this one stays as it was.
    retype(w, column == "NOM_PROFESOR" ? "edtDirector" : "edtProfesor", "ANA");
    click(w, "btnRegistar");
    QTRY_VERIFY(w.isNull());
    QCOMPARE(storedHex(), stored);

    // Edited: stored whole, in its set.
    w = openWindow();
    QVERIFY(w);
    QLineEdit *e = in<QLineEdit>(w, edit);
    // The cursor is set behind the last letter without selecting anything; a selection would be
    // replaced by the first key typed.
    e->setFocus();
    e->end(false);
    type(e, typed);
    click(w, "btnRegistar");
    QTRY_VERIFY(w.isNull());
    QCOMPARE(storedHex(), edited);
    QStringList texts;
    for (const ShownBox &b : boxes.boxes)
        texts << b.text;
    QCOMPARE(texts, QStringList(2, "El registro de datos fue EXITOSO"));
}

void TestRegGenerales::untouchedLongText_data()
{
    QTest::addColumn<QString>("declared"); // NOM_ESCUELA, as a school's file may declare it
    QTest::addColumn<QString>("half");     // stored twice over, as SQL text

    // Eight characters times 2501 make 20,008, cut to 20,004 for one half. Two halves make the
    // 40,008 letters named in the rows, more than a single Firebird string of at most 32 KB could
    // carry.
    const QString school = QString("ESCUELA ").repeated(2501);
    QTest::newRow("BLOB WIN1252, 40,008 letters")
        << "BLOB SUB_TYPE TEXT CHARACTER SET WIN1252" << school.left(20004);
    QTest::newRow("BLOB DOS850, 40,008 letters")
        << "BLOB SUB_TYPE TEXT CHARACTER SET DOS850" << school.left(20004);
}

// However long a school's name is kept, leaving it alone lets her register the rest, and
// it stays byte for byte.
void TestRegGenerales::untouchedLongText()
{
    QFETCH(QString, declared);
    QFETCH(QString, half);
    const QString literal = "'" + half + "'";
    // The first half is cast to a blob, so the concatenation is a blob as well and is not bound by
    // the length of a string.
    restartWith("NOM_ESCUELA", declared, "CAST(" + literal + " AS " + declared + ") || " + literal);
    const QString select = "SELECT NOM_ESCUELA AS V, NOM_DIRECTOR AS D FROM CFG_SISTEMA";
    const QByteArray before = firstRowBytes(database(), select).value(0);
    // Confirms that both halves arrived. Otherwise the test could pass with a text short enough to
    // be handled as an ordinary one.
    QVERIFY(before.size() >= 2 * half.size());
    BoxRecorder boxes;
    QPointer<TfrmReg_Generales> w = openWindow();
    QVERIFY(w);
    retype(w, "edtDirector", "ana peña");
    // Refused first: the blob goes back as the record, read again, names it then.
    retype(w, "edtCiclo", "2015-20166");
    click(w, "btnRegistar");
    // The same window registers after the refusal, with the long name still untouched, so the name
    // has to survive a failed attempt as well as a good one.
    retype(w, "edtCiclo", "2026-2027");
    click(w, "btnRegistar");
    QCOMPARE(boxes.boxes.size(), 2);
    QCOMPARE(boxes.boxes[0].text, QString("Error al registrar los datos"));
    QCOMPARE(boxes.boxes[1].text, QString("El registro de datos fue EXITOSO"));
    QTRY_VERIFY(w.isNull());
    const QList<QByteArray> after = firstRowBytes(database(), select);
    QVERIFY(after.value(0) == before); // not QCOMPARE: it would print 40,000 bytes
    QCOMPARE(QString::fromUtf8(after.value(1)), QString("ANA PEÑA"));
}

// A commit the engine refuses, on a row whose blob is too long to compare with what was
// sent: whether it was stored cannot be told, and she is told so; the window keeps what
// she typed and the record reads again.
void TestRegGenerales::commitNeitherToldNorRead()
{
    const QString half = "'" + QString("ESCUELA ").repeated(2501).left(20004) + "'";
    m_program.reset();
    // Combines the two difficulties: a name of 40,008 letters, and a trigger that refuses the
    // commit once the director is FALLA. The setup itself commits, since no row has that director
    // yet.
    m_program = std::make_unique<RunningProgram>(QStringList{
        "ALTER TABLE CFG_SISTEMA DROP NOM_ESCUELA",
        "ALTER TABLE CFG_SISTEMA ADD NOM_ESCUELA BLOB SUB_TYPE TEXT",
        "UPDATE CFG_SISTEMA SET NOM_ESCUELA = CAST(" + half + " AS BLOB SUB_TYPE TEXT) || " + half,
        "CREATE EXCEPTION E_FALLA 'falla'",
        "CREATE TRIGGER T_FALLA ON TRANSACTION COMMIT AS BEGIN "
        "IF (EXISTS (SELECT 1 FROM CFG_SISTEMA WHERE NOM_DIRECTOR = 'FALLA')) "
        "THEN EXCEPTION E_FALLA; END"});
    QPointer<TfrmReg_Generales> w = openWindow();
    QVERIFY(w);
    retype(w, "edtDirector", "falla");
    BoxRecorder boxes;
    click(w, "btnRegistar");
    QCOMPARE(boxes.boxes.size(), 1);
    // Neither the text for success nor the one for a refusal, but the one for a record that could
    // not be read, as the outcome is unknown to the program at this point.
    QCOMPARE(boxes.boxes[0].text, QString("Imposible Acceder a la Información"));
    QVERIFY(w);
    QCOMPARE(in<QLineEdit>(w, "edtDirector")->text(), QString("FALLA"));
    // The refused commit changed nothing: the director is still the sample's, while the window
    // keeps the typed one.
    QCOMPARE(firstRow(database(), "SELECT NOM_DIRECTOR FROM CFG_SISTEMA"),
             QStringList{"MARÍA GUADALUPE LÓPEZ PÉREZ"});
    QVERIFY(d_datos->sqlSistema.Active());
}

void TestRegGenerales::groupIdentifier_data()
{
    QTest::addColumn<QString>("idColumn"); // how ID_GRUPO is declared; CVE_GRUPO is WIN1252
    QTest::addColumn<QByteArray>("stored"); // hex; empty: refused, nothing stored

    // Grade, group and shift take one byte each here: 33, D1 and 31 fill the three bytes exactly.
    // In UTF-8 the Ñ would need two, and the shift would no longer fit.
    QTest::newRow("without a set: the group's Windows-1252 byte, the shift kept")
        << "CHAR(3)" << QByteArray("33D131");
}

// The group's identifier is grade, group and shift in its own column's set, whatever set
// the group is kept in; never cut without a word.
void TestRegGenerales::groupIdentifier()
{
    QFETCH(QString, idColumn);
    QFETCH(QByteArray, stored);
    m_program.reset();
    // Both columns are dropped and added again with their own declarations, and then given a group
    // and an identifier, since new columns start out as null.
    m_program = std::make_unique<RunningProgram>(QStringList{
        "ALTER TABLE CFG_SISTEMA DROP CVE_GRUPO", "ALTER TABLE CFG_SISTEMA DROP ID_GRUPO",
        "ALTER TABLE CFG_SISTEMA ADD CVE_GRUPO CHAR(1) CHARACTER SET WIN1252",
        "ALTER TABLE CFG_SISTEMA ADD ID_GRUPO " + idColumn,
        "UPDATE CFG_SISTEMA SET CVE_GRUPO = 'B', ID_GRUPO = '3B'"});
    BoxRecorder boxes;
    QPointer<TfrmReg_Generales> w = openWindow();
    QVERIFY(w);
    apply(w, typed("cmbGrupo", "ñ"));
    click(w, "btnRegistar");
    const QString group = "SELECT CAST(CVE_GRUPO AS VARCHAR(4) CHARACTER SET OCTETS) AS G, "
                          "CAST(ID_GRUPO AS VARCHAR(12) CHARACTER SET OCTETS) AS I FROM CFG_SISTEMA";
    QCOMPARE(boxes.boxes.size(), 1);
    if (stored.isEmpty()) {
        QCOMPARE(boxes.boxes[0].text, QString("Error al registrar los datos"));
        QVERIFY(w);
        QCOMPARE(firstRowBytes(database(), group), (QList<QByteArray>{"B", "3B"}));
    } else {
        QCOMPARE(boxes.boxes[0].text, QString("El registro de datos fue EXITOSO"));
        QTRY_VERIFY(w.isNull());
        const QList<QByteArray> row = firstRowBytes(database(), group);
        // The group is stored in its own set as a single byte, and the identifier is compared
        // separately because its column is declared differently.
        QCOMPARE(row.value(0), QByteArray("\xD1"));
        QCOMPARE(row.value(1).toHex().toUpper(), stored);
    }
}

void TestRegGenerales::typingLimits_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    // The limit is ten bytes, not letters. Thirteen typed characters stop at the tenth, and of
    // seven ñ in the next row only five stay, at two bytes each.
    QTest::newRow("CCT stops at ten bytes") << "edtCCT"
                                            << "07dpr0123kxyz"
                                            << "07DPR0123K";
    QTest::newRow("CCT counts bytes") << "edtCCT"
                                      << "ñññññññ"
                                      << "ÑÑÑÑÑ";
    QTest::newRow("group takes one letter") << "cmbGrupo"
                                            << "bc"
                                            << "B";
    // The group holds one byte, so a letter that takes two is refused whole and the box stays
    // empty, instead of keeping half of it.
    QTest::newRow("group refuses a two-byte letter") << "cmbGrupo"
                                                     << "ñ"
                                                     << "";
    QTest::newRow("grade typed in capitals") << "cmbGrado"
                                             << "tercero"
                                             << "TERCERO";
    // Name edits do not stop the typing. A name too long for its column is refused by the database
    // when she registers, as refusedRegistration checks.
    QTest::newRow("teacher without limit") << "edtProfesor" << QString(70, 'a') << QString(70, 'A');
}

void TestRegGenerales::typingLimits()
{
    QFETCH(QString, control);
    QFETCH(QString, typed);
    TfrmReg_Generales *w = openWindow();
    QVERIFY(w);
    QLineEdit *edit = w->findChild<QLineEdit *>(control);
    // A combo box's inner edit is not found under the box's name, so a missing line edit means
    // that the control is a list, and its own editor is used.
    if (!edit)
        edit = in<QComboBox>(w, qPrintable(control))->lineEdit();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    type(edit, typed);
    QTEST(edit->text(), "shown");
}

void TestRegGenerales::fixedLengthColumns_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("declared"); // what the older file declares it as
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("stored"); // hex; empty: refused, "Error", nothing stored

    const QString name = "ESCUELA PRIMARIA NIÑOS HÉROES DE CHA";
    // The column has one byte per letter, so the first twenty of the name's 36 letters, up to
    // "NIÑ", are both what is shown and what is stored.
    QTest::newRow("CHAR(20): stops at twenty letters")
        << "NOM_ESCUELA"
        << "CHAR(20) CHARACTER SET WIN1252" << name << name.left(20)
        << name.left(20).toLatin1().toHex().toUpper();
    // Here the edit takes the whole name, because a longer text is not cut in silence by this type
    // but refused with an error.
    QTest::newRow("VARCHAR(20): typed whole, refused by the database")
        << "NOM_PROFESOR" << "VARCHAR(20) CHARACTER SET WIN1252" << name << name << QByteArray();
}

// What she sees is what is stored: an edit bound to a CHAR column stops at its size,
// where the column would cut the rest in silence.
void TestRegGenerales::fixedLengthColumns()
{
    QFETCH(QString, column);
    QFETCH(QString, declared);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QByteArray, stored);
    // A short starting value that fits both declarations. The refused row must still hold it at
    // the end.
    restartWith(column, declared, "'2025-2026'");
    const char *edit = editOf(column);
    BoxRecorder boxes;
    QPointer<TfrmReg_Generales> w = openWindow();
    QVERIFY(w);
    retype(w, edit, typed);
    QCOMPARE(in<QLineEdit>(w, edit)->text(), shown);
    click(w, "btnRegistar");
    // Called on the spot, after the click, so it holds what the registration left in the column
    // for either branch below.
    const QByteArray bytes = [&] {
        return firstRowBytes(database(), "SELECT CAST(" + column +
                                             " AS VARCHAR(240) CHARACTER SET OCTETS) AS V FROM "
                                             "CFG_SISTEMA")
            .value(0);
    }();
    QCOMPARE(boxes.boxes.size(), 1);
    if (stored.isEmpty()) {
        QCOMPARE(boxes.boxes[0].text, QString("Error al registrar los datos"));
        QCOMPARE(bytes, QByteArray("2025-2026"));
    } else {
        QCOMPARE(boxes.boxes[0].text, QString("El registro de datos fue EXITOSO"));
        QCOMPARE(bytes.toHex().toUpper(), stored);
    }
}

void TestRegGenerales::dateCalendar()
{
    TfrmReg_Generales *w = openWindow();
    QVERIFY(w);
    auto *date = in<DateEdit>(w, "edtFec_Estadistica");
    QCOMPARE(date->button()->width(), 23);
    QCOMPARE(date->button()->iconSize(), QSize(16, 16));
    QVERIFY(!date->glyph().isNull());
    // Keys go where the calendar has its focus, as the keyboard's would.
    auto press = [date](Qt::Key key) {
        // The key goes to the child that has the focus inside the calendar, or to the calendar
        // itself if none has it yet.
        QWidget *calendar = date->calendar();
        QTest::keyClick(calendar->focusWidget() ? calendar->focusWidget() : calendar, key);
    };

    // Opens on the date in the box; Enter writes the picked day in the short format.
    date->setText("30/09/2026");
    QTest::mouseClick(date->button(), Qt::LeftButton);
    QTRY_VERIFY(date->calendar() && date->calendar()->isVisible());
    QCOMPARE(date->calendar()->selectedDate(), QDate(2026, 9, 30));
    // One day on from 30 September is 1 October, so this also checks that the calendar steps into
    // the next month and that the day and the month are written with two digits.
    press(Qt::Key_Right);
    press(Qt::Key_Return);
    QTRY_VERIFY(!date->calendar());
    QCOMPARE(date->text(), QString("01/10/2026"));

    // Esc leaves the text alone; a box without a date opens on today; Space picks.
    // Today is read around each step, which may straddle midnight.
    date->setText("sin fecha");
    // Read before the calendar opens, so that isToday can accept the day on either side of
    // midnight.
    QDate before = QDate::currentDate();
    date->dropDown();
    QTRY_VERIFY(date->calendar());
    QVERIFY(isToday(date->calendar()->selectedDate(), before));
    QTest::keyClick(date->calendar(), Qt::Key_Escape);
    QTRY_VERIFY(!date->calendar());
    QCOMPARE(date->text(), QString("sin fecha"));
    before = QDate::currentDate();
    date->dropDown();
    QTRY_VERIFY(date->calendar());
    // Kept in a local, since the calendar it comes from is gone once the key has been pressed. The
    // text is then compared with the day that was really picked.
    const QDate picked = date->calendar()->selectedDate();
    QVERIFY(isToday(picked, before));
    press(Qt::Key_Space);
    QTRY_VERIFY(!date->calendar());
    QCOMPARE(date->text(), picked.toString("dd/MM/yyyy"));
}

void TestRegGenerales::calendarOpenAtTheEnd_data()
{
    QTest::addColumn<bool>("wholeProgram");
    QTest::newRow("the general data window closed") << false;
    QTest::newRow("the program ended") << true;
}

// A calendar still dropped down goes before the edit it would hand the focus back to.
void TestRegGenerales::calendarOpenAtTheEnd()
{
    QFETCH(bool, wholeProgram);
    QPointer<TfrmReg_Generales> w = openWindow();
    QVERIFY(w);
    auto *date = in<DateEdit>(w, "edtFec_Estadistica");
    // F4 in the edit opens the calendar, so the focus has moved there from the edit when the
    // window is taken down.
    QTest::keyClick(date->lineEdit(), Qt::Key_F4);
    QTRY_VERIFY(date->calendar() && date->calendar()->isVisible());
    QPointer<QLineEdit> edit = date->lineEdit();
    bool editAliveAtCalendarEnd = false;
    QPointer<MonthCalendar> calendar = date->calendar();
    // Runs while the calendar is being destroyed and notes whether the edit still exists then. The
    // order cannot be seen afterwards, when both are gone.
    connect(calendar, &QObject::destroyed, this, [&] { editAliveAtCalendarEnd = !edit.isNull(); });
    if (wholeProgram)
        m_program->freeMain();
    else
        w->close();
    QTRY_VERIFY(w.isNull());
    // Checked without waiting: once the window is gone the calendar must be gone too, and the flag
    // below then holds what was noted at its end.
    QVERIFY(calendar.isNull());
    QVERIFY(editAliveAtCalendarEnd);
}

// The application object has to exist before any window is built, and it outlives the test object
// because it is declared first.
int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    TestRegGenerales test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reg_generales.moc"
