/*
 * Drives the program's real windows with simulated keys and clicks and questions them through Qt's
 * accessibility interfaces, as a screen reader would. Each test opens the window it needs by
 * clicking the main window's button, finds a control by its objectName, and compares what the
 * accessible interface answers with what the widget holds. Functions ending in _data fill the
 * table of rows that the test of the same name fetches from. Since focus, popups and closing
 * windows may need the event loop, such results are awaited with the QTRY macros instead of being
 * read at once.
 */
#include "app/startup.h"
#include "app/u_principal.h"
#include "forms/u_reg_alumnos.h"
#include "forms/u_reg_datos_generales.h"
#include "platform/locale/formatsettings.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/monthcalendar.h"
#include "tests/gui/programfixture.h"

#include <QAccessible>
#include <QAbstractItemView>
#include <QAccessibleTableInterface>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <thread>

// What a screen reader hears and what the keyboard does, in the program's own windows.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls init and cleanup around each data row as well as each plain test, so text typed
    // or windows opened by one row are gone before the next.
    void init() { m_program = std::make_unique<RunningProgram>(); }
    void cleanup() { m_program.reset(); }
    void windowsAreFrames();
    void generalDataStaysInFrontOfTheMainWindow();
    void controlsAreNamed_data();
    void controlsAreNamed();
    void picturesAreSilent();
    void enterClicksAFocusedButton();
    void altLettersNeverType();
    void focusGoesToTheFirstMissingField_data();
    void focusGoesToTheFirstMissingField();
    void schoolNameIsNeverLost();
    void calendarFromTheKeyboard_data();
    void calendarFromTheKeyboard();
    void heardAsSeen();
    void textQuestionsAnswer_data();
    void textQuestionsAnswer();
    void textAnswers_data();
    void textAnswers();
    void offsetsCountCharacters_data();
    void offsetsCountCharacters();
    void clientEditsAreTyped_data();
    void clientEditsAreTyped();
    void comboBoxListsItsItems();
    void pickIsToldOnce_data();
    void pickIsToldOnce();
    void quietFocusRestoresOnlyItsOwn();

private:
    // Returns null when the click opened no window or the window was not exposed in time, so
    // callers check the result before using it. The global is passed by reference and read after
    // the click.
    TfrmReg_Generales *openGenerales()
    {
        return m_program->open("btnLanzarTORVIDEN", frmReg_Generales);
    }
    TfrmReg_Alumnos *openAlumnos() { return m_program->open("btnReg_Alumnos", frmReg_Alumnos); }
    // The interface belongs to Qt, so callers must not delete it.
    static QAccessibleInterface *of(QObject *o) { return QAccessible::queryAccessibleInterface(o); }

    // Held by pointer so that cleanup can destroy one program before init builds the next: both
    // would use the same globals, such as frmPrincipal and d_datos.
    std::unique_ptr<RunningProgram> m_program;
};

void TestAccessibility::windowsAreFrames()
{
    // The main window comes from the fixture and is there already; the other two are opened here
    // and may be null, which the loop checks first.
    QWidget *windows[] = {&m_program->main(), openGenerales(), openAlumnos()};
    for (QWidget *w : windows) {
        QVERIFY(w);
        QAccessibleInterface *a = of(w);
        QVERIFY(a);
        // Either role makes a client treat the widget as a window of its own; the objectName in
        // the message tells which of the three failed.
        QVERIFY2(a->role() == QAccessible::Window || a->role() == QAccessible::Dialog,
                 qPrintable(w->objectName()));
        QCOMPARE(a->text(QAccessible::Name), w->windowTitle());
    }
}

// Transient for the main window (kept in front of it, minimised with it), yet a window
// with the buttons of one; the student window stays independent.
void TestAccessibility::generalDataStaysInFrontOfTheMainWindow()
{
    TfrmReg_Generales *generales = openGenerales();
    TfrmReg_Alumnos *alumnos = openAlumnos();
    QVERIFY(generales && alumnos);
    // A widget has no windowHandle until its native window is created. The windows compared here
    // have been shown, so the handles exist.
    QCOMPARE(generales->windowHandle()->transientParent(), m_program->main().windowHandle());
    QVERIFY(!alumnos->windowHandle()->transientParent());
    const Qt::WindowFlags flags = generales->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowMaximizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(generales->windowState() & Qt::WindowMaximized);
}

void TestAccessibility::controlsAreNamed_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control"); // objectName, or "calendar"
    QTest::addColumn<QString>("name");

    QTest::newRow("grade") << "generales"
                           << "cmbGrado"
                           << "Grado";
    QTest::newRow("group") << "generales"
                           << "cmbGrupo"
                           << "Grupo";
    QTest::newRow("shift") << "generales"
                           << "cmbTurno"
                           << "Turno";
    QTest::newRow("school") << "generales"
                            << "edtEscuela"
                            << "Nombre de la ESCUELA";
    // This button is reached through DateEdit::button() and not by an objectName, hence the
    // special word in the column.
    QTest::newRow("calendar button") << "generales"
                                     << "calendar"
                                     << "Calendario";
    QTest::newRow("student grid") << "alumnos"
                                  << "DBGrid1"
                                  << "Alumnos REGISTRADOS";
}

void TestAccessibility::controlsAreNamed()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, name);
    // The cast gives both branches one common type; the two form pointers are unrelated and the
    // conditional would not compile without it.
    QWidget *w = window == "generales" ? static_cast<QWidget *>(openGenerales()) : openAlumnos();
    QVERIFY(w);
    // Stays null if neither way of looking finds the control, so one check below covers both.
    QWidget *c = nullptr;
    if (control != "calendar")
        c = w->findChild<QWidget *>(control);
    else if (auto *date = w->findChild<DateEdit *>())
        c = date->button();
    QVERIFY(c);
    QCOMPARE(of(c)->text(QAccessible::Name), name);
    // The combo boxes keep their value as value, and the edit that has the focus in them
    // is announced by the label too, not by what it shows.
    if (auto *box = qobject_cast<QComboBox *>(c)) {
        // Picking the last item puts a text in the edit that is not the label's, so a name taken
        // from what the edit shows would fail the next comparison.
        box->setCurrentIndex(box->count() - 1);
        QCOMPARE(of(box->lineEdit())->text(QAccessible::Name), name);
        QCOMPARE(of(box->lineEdit())->text(QAccessible::Value), box->currentText());
    }
}

void TestAccessibility::picturesAreSilent()
{
    QWidget *windows[] = {&m_program->main(), openGenerales(), openAlumnos()};
    QSet<QWidget *> pictures; // the main window holds the general data window's too
    // The pattern takes "Image" and exactly one digit: Image1 matches, Image10 does not. A picture
    // that no longer matched would simply be passed over here, which is why the total is compared
    // at the end.
    for (QWidget *w : windows)
        for (QWidget *picture : w->findChildren<QWidget *>(QRegularExpression("^Image\\d$"))) {
            pictures.insert(picture);
            QAccessibleInterface *a = of(picture);
            // The invisible state tells a client to skip the picture; the empty name leaves
            // nothing to read if one reaches it anyway, and without a focus policy Tab never stops
            // there.
            QVERIFY(a->state().invisible);
            QVERIFY(a->text(QAccessible::Name).isEmpty());
            QCOMPARE(picture->focusPolicy(), Qt::NoFocus);
        }
    QCOMPARE(pictures.size(), 4); // two banners, the photograph, the students' banner
}

void TestAccessibility::enterClicksAFocusedButton()
{
    auto *button = m_program->main().findChild<QPushButton *>("btnReg_Alumnos");
    button->setFocus();
    // Cleared before the first key, so that a pointer found afterwards can only come from that key
    // press.
    frmReg_Alumnos = nullptr;
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(button, key);
        QTRY_VERIFY(frmReg_Alumnos);
        frmReg_Alumnos->close();
        // Without this the second key would pass on the pointer left by the first one, whether or
        // not it opened anything.
        frmReg_Alumnos = nullptr;
    }
}

void TestAccessibility::altLettersNeverType()
{
    TfrmReg_Generales *w = openGenerales();
    QVERIFY(w);
    auto *edit = w->findChild<QLineEdit *>("edtEscuela");
    const QString before = edit->text();
    // With the whole text selected, a letter that got typed would replace all of it, so the
    // comparison could not miss it.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_R, Qt::AltModifier);
    QCOMPARE(edit->text(), before);
    // AltGr, which Windows reports as Ctrl+Alt, still types its characters.
    edit->end(false);
    // end(false) has dropped the selection, so the character is added after the old text instead
    // of replacing it.
    QTest::keyClick(edit, Qt::Key_At, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(edit->text(), before + "@");
}

void TestAccessibility::focusGoesToTheFirstMissingField_data()
{
    QTest::addColumn<QString>("emptied"); // controls emptied, in this order
    QTest::addColumn<QString>("focused");

    // Two fields are emptied and the first must get the focus, which checks the order of the
    // search; the other rows empty a single field.
    QTest::newRow("cycle") << "edtCiclo,edtCCT"
                           << "edtCiclo";
    QTest::newRow("CCT") << "edtCCT"
                         << "edtCCT";
    QTest::newRow("shift") << "cmbTurno"
                           << "cmbTurno";
}

void TestAccessibility::focusGoesToTheFirstMissingField()
{
    QFETCH(QString, emptied);
    QFETCH(QString, focused);
    TfrmReg_Generales *w = openGenerales();
    QVERIFY(w);
    for (const QString &name : emptied.split(',')) {
        // The name alone does not tell the kind of control, so the combo box is tried first and
        // anything else must be a line edit.
        if (auto *box = w->findChild<QComboBox *>(name)) {
            // Empties the box's edit and leaves its list of items alone.
            box->setEditText("");
        } else {
            auto *edit = w->findChild<QLineEdit *>(name);
            QVERIFY2(edit, qPrintable(name));
            edit->clear();
        }
    }
    auto *registrar = w->findChild<QPushButton *>("btnRegistar");
    QVERIFY(registrar);
    // The focus starts on the button, so finding it on the missing field later means that the
    // program moved it there.
    registrar->setFocus();
    // Created before the click, because the message box it has to count appears while the click is
    // being handled.
    BoxRecorder boxes;
    QTest::mouseClick(registrar, Qt::LeftButton);
    QCOMPARE(boxes.boxes.size(), 1);
    QWidget *target = w->findChild<QWidget *>(focused);
    QVERIFY(target);
    // The focus may arrive only once the event loop has run, so it is awaited.
    QTRY_VERIFY(target->hasFocus());
    // Typing goes straight into it.
    QTest::keyClicks(QApplication::focusWidget(), "2027");
    const auto *box = qobject_cast<QComboBox *>(target);
    // A line edit shows the digits in its text property. Qt's combo box has no property of that
    // name, and an unknown one reads as an empty string, so for a box currentText is looked at
    // instead.
    QVERIFY(QApplication::focusWidget()->property("text").toString().contains("2027") ||
            (box && box->currentText().contains("2027")));
}

void TestAccessibility::schoolNameIsNeverLost()
{
    // The label may have no room for a name this long, so the full text must be found in the
    // tooltip and in both texts a screen reader can ask for.
    const QString name = "ESCUELA PRIMARIA FEDERAL LIC. BENITO PABLO JUÁREZ GARCÍA";
    m_program->main().setEscuela(name);
    auto *label = m_program->main().findChild<QLabel *>("lblEscuela");
    QCOMPARE(label->toolTip(), name);
    QCOMPARE(of(label)->text(QAccessible::Description), name);
    QCOMPARE(of(label)->text(QAccessible::Name), name);
}

void TestAccessibility::calendarFromTheKeyboard_data()
{
    QTest::addColumn<QString>("where"); // "alone": a date edit in a window of its own
    QTest::addColumn<int>("openKey");
    QTest::addColumn<int>("openModifiers");
    // Two places times two ways of opening make four rows, with names such as "alone, F4".
    for (const char *where : {"alone", "general data"}) {
        QTest::addRow("%s, Alt+Down", where) << where << int(Qt::Key_Down) << int(Qt::AltModifier);
        QTest::addRow("%s, F4", where) << where << int(Qt::Key_F4) << int(Qt::NoModifier);
    }
}

void TestAccessibility::calendarFromTheKeyboard()
{
    QFETCH(QString, where);
    QFETCH(int, openKey);
    QFETCH(int, openModifiers);
    // Alone, in the day-first format a Mexican Windows uses; or the general data window's.
    QWidget alone;
    // Points to the stack window until the other case replaces it, so the focus checks at the end
    // work the same way in both.
    QWidget *window = &alone;
    DateEdit *date = nullptr;
    if (where == "alone") {
        // The window is the parent and deletes the edit when the test function returns.
        date = new DateEdit(&alone);
        date->setFormatSettings(loc::FormatSettings::fromWindows("dd/MM/yyyy", "HH:mm:ss"));
        alone.show();
        // Keyboard focus is given only within the active window, and this one was not opened
        // through the fixture, which does the waiting for the others.
        alone.activateWindow();
    } else {
        window = openGenerales();
        QVERIFY(window);
        date = window->findChild<DateEdit *>("edtFec_Estadistica");
    }
    QVERIFY(date);
    // There is no month 15, so a day and month read the wrong way round could not pass.
    date->setText("15/09/2026");
    QLineEdit *edit = date->lineEdit();
    // Puts the focus in the edit, sends the row's key and tells whether a calendar now exists. It
    // is used twice, the second time once the first calendar has gone.
    auto open = [&] {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key(openKey), Qt::KeyboardModifiers(openModifiers));
        return date->calendar() != nullptr;
    };
    // Goes to the widget that has the focus at that moment. While the calendar is open that has to
    // be its list of days, or the dates below would not move.
    auto press = [&](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };

    QVERIFY(open());
    QTRY_VERIFY(date->calendar()->isVisible());
    QCOMPARE(date->calendar()->selectedDate(), QDate(2026, 9, 15));
    // A screen reader hears the whole date of the day under focus, one day at a time: the
    // days are a list's items, not a table's cells read a week at once.
    auto focusedDay = [] {
        // Gives null unless the focus is on a list without a table interface, so one check covers
        // the role, the interface and the presence of a focused day. It asks afresh each time,
        // because the focused day changes with every key.
        QAccessibleInterface *a =
            QAccessible::queryAccessibleInterface(QApplication::focusWidget());
        return a && a->role() == QAccessible::List && !a->tableInterface() ? a->focusChild()
                                                                           : nullptr;
    };
    QVERIFY(focusedDay());
    QCOMPARE(focusedDay()->role(), QAccessible::ListItem);
    QVERIFY(focusedDay()->state().focused);
    QCOMPARE(focusedDay()->text(QAccessible::Name), QString("martes, 15 de septiembre de 2026"));
    for (const char *button : {"Mes anterior", "Mes siguiente"}) {
        const auto named = date->calendar()->findChildren<QToolButton *>();
        // The buttons are looked for by accessible name, the one thing a listener gets; it is
        // enough that one tool button of the calendar carries it.
        QVERIFY(std::any_of(named.begin(), named.end(),
                            [&](QToolButton *b) { return b->accessibleName() == button; }));
    }
    press(Qt::Key_Right);
    press(Qt::Key_Down);
    press(Qt::Key_PageDown);
    // Right goes from 15 to 16 September, Down adds a week and gives the 23rd, and Page Down keeps
    // the day and moves to October.
    QCOMPARE(date->calendar()->selectedDate(), QDate(2026, 10, 23));
    QCOMPARE(focusedDay()->text(QAccessible::Name), QString("viernes, 23 de octubre de 2026"));
    press(Qt::Key_Return);
    // The pointer becomes null once the closed calendar is gone, which may take a turn of the
    // event loop.
    QTRY_VERIFY(!date->calendar());
    QCOMPARE(date->text(), QString("23/10/2026"));
    // The window's own focus widget is compared, not the application's, as that one is null
    // whenever no window of the program is active.
    QTRY_COMPARE(window->focusWidget(), edit);

    // Esc leaves the text as it was and gives the keyboard back to the edit.
    QVERIFY(open());
    // Moves to 22 October first, so that an unchanged text afterwards shows that Esc discarded a
    // real change.
    press(Qt::Key_Left);
    press(Qt::Key_Escape);
    QTRY_VERIFY(!date->calendar());
    QCOMPARE(date->text(), QString("23/10/2026"));
    QTRY_COMPARE(window->focusWidget(), edit);
}

// What a sighted teacher sees without moving is heard too: the school with the main
// window, the sections' titles, that the date has a calendar, a grid without rows.
void TestAccessibility::heardAsSeen()
{
    // The school is in the window's description, so it is told along with the window and nobody
    // has to go looking for the label.
    QCOMPARE(of(&m_program->main())->text(QAccessible::Description),
             QString("Escuela: ESC. PRIM. BENITO JUÁREZ GARCÍA"));
    TfrmReg_Generales *generales = openGenerales();
    QVERIFY(generales);
    for (const char *name : {"GroupBox3", "GroupBox4", "GroupBox5"}) {
        auto *box = generales->findChild<QGroupBox *>(name);
        QAccessibleInterface *a = of(box);
        QCOMPARE(a->text(QAccessible::Name), box->title());
        // Its one child must not carry the same name, or the box is taken for a wrapper.
        for (int i = 0; i < a->childCount(); ++i)
            QVERIFY(a->child(i)->text(QAccessible::Name) != box->title());
    }
    auto *date = generales->findChild<DateEdit *>("edtFec_Estadistica");
    QVERIFY(of(date->lineEdit())->text(QAccessible::Description).contains("calendario"));

    TfrmReg_Alumnos *alumnos = openAlumnos();
    QVERIFY(alumnos);
    QAccessibleInterface *grid = of(alumnos->findChild<QWidget *>("DBGrid1"));
    QVERIFY(grid && grid->tableInterface());
    // With no student registered the grid is still a table, but it offers no rows and no children,
    // not even its headers, so a client finds no cell to step into.
    QCOMPARE(grid->tableInterface()->rowCount(), 0);
    QCOMPARE(grid->childCount(), 0);
}

void TestAccessibility::textQuestionsAnswer_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::newRow("cycle") << "edtCiclo"
                           << "2026-2027";
    QTest::newRow("school, words and accents") << "edtEscuela"
                                               << "ESC. PRIM. BENITO JUÁREZ GARCÍA";
    // The text ends in blanks, so the last word asked for at the end may be blank too; the test
    // allows that for this kind of text.
    QTest::newRow("CCT with its padding") << "edtCCT"
                                          << "AB        ";
    QTest::newRow("date") << "edtFec_Estadistica"
                          << "30/09/2026";
    QTest::newRow("grade's edit") << "cmbGrado"
                                  << "3-Tercero";
    QTest::newRow("group's edit, one letter") << "cmbGrupo"
                                              << "B";
    QTest::newRow("shift's edit") << "cmbTurno"
                                  << "1-Matutino";
    // With no characters every answer must be an empty piece at [0, 0), whatever the offset.
    QTest::newRow("empty") << "edtProfesor"
                           << "";
}

// Whatever a screen reader asks of an edit's text, at any offset, one past the end
// included, with any boundary, it is answered at once and consistently; the attribute
// run covers the whole text.
void TestAccessibility::textQuestionsAnswer()
{
    QFETCH(QString, control);
    QFETCH(QString, text);
    TfrmReg_Generales *w = openGenerales();
    QVERIFY(w);
    QLineEdit *edit = w->findChild<QLineEdit *>(control);
    // A name that is not a line edit's belongs to a date edit or a combo box, and the edit inside
    // is then the one to question.
    if (!edit) {
        if (auto *date = w->findChild<DateEdit *>(control))
            edit = date->lineEdit();
        else if (auto *box = w->findChild<QComboBox *>(control))
            edit = box->lineEdit();
    }
    QVERIFY2(edit, qPrintable(control));
    edit->setText(text);
    QAccessibleTextInterface *t = of(edit)->textInterface();
    QVERIFY(t);
    const int n = t->characterCount();
    QCOMPARE(t->text(0, n), text);

    // A question that never returns fails the test instead of hanging it.
    std::atomic<bool> answered = false;
    // The flag is looked at every 100 ms, 300 times at most, which gives the questions about 30
    // seconds in all. A call stuck in the main thread cannot be interrupted from here, so the
    // process is aborted.
    std::thread watchdog([&answered] {
        for (int i = 0; i < 300 && !answered; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!answered) {
            std::fprintf(stderr, "a text question did not return\n");
            std::abort();
        }
    });
    const QAccessible::TextBoundaryType kinds[] = {
        QAccessible::CharBoundary,      QAccessible::WordBoundary, QAccessible::SentenceBoundary,
        QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary};
    // Faults are collected and reported after the join. A failing QVERIFY returns from the
    // function at once, and destroying a thread that has not been joined ends the whole process.
    QStringList faults;
    // Offsets go from -2 to n + 1, past both ends. For "2026-2027", n is 9: 6 kinds, 13 offsets
    // and 3 questions make 234 calls.
    for (QAccessible::TextBoundaryType kind : kinds)
        for (int offset = -2; offset <= n + 1; ++offset)
            for (int question = 0; question < 3; ++question) {
                // No valid answer is -5, so a call that leaves start untouched is caught by the
                // check for a negative start.
                int start = -5, end = -5;
                const QString got = question == 0 ? t->textAtOffset(offset, kind, &start, &end)
                                    : question == 1
                                        ? t->textBeforeOffset(offset, kind, &start, &end)
                                        : t->textAfterOffset(offset, kind, &start, &end);
                // The range must lie within the text and the piece returned must be exactly what
                // the text holds there. "Nothing" is a valid answer as an empty range, with start
                // equal to end.
                if (start < 0 || end < start || end > n || got != text.mid(start, end - start))
                    faults << QString("kind %1 offset %2 question %3: [%4, %5) \"%6\"")
                                  .arg(kind)
                                  .arg(offset)
                                  .arg(question)
                                  .arg(start)
                                  .arg(end)
                                  .arg(got);
            }
    // The last word is there when asked for at the end, as Orca does.
    int start = 0, end = 0;
    const QString last = t->textAtOffset(n, QAccessible::WordBoundary, &start, &end);
    // Set only after the last boundary question and before the join; in the other order the join
    // would wait until the watchdog aborted.
    answered = true;
    watchdog.join();
    // Five faults are enough to see the pattern; one mistake can produce hundreds.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 5).join("; ")));
    if (n > 0)
        QVERIFY2(!last.trimmed().isEmpty() || text.endsWith(' '), qPrintable(last));
    // For an empty text all three offsets are 0 and the run must be [0, 0).
    for (int offset : {0, n / 2, n}) {
        int runStart = -1, runEnd = -1;
        t->attributes(offset, &runStart, &runEnd);
        QCOMPARE(runStart, 0);
        QCOMPARE(runEnd, n);
    }
}

void TestAccessibility::textAnswers_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("question"); // 0 at, -1 before, 1 after the offset
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("piece");
    QTest::addColumn<int>("start");
    // The columns hold plain ints, which the test casts back to the boundary type.
    const int word = QAccessible::WordBoundary, character = QAccessible::CharBoundary,
              line = QAccessible::LineBoundary;
    // "ESC. PRIM.": the words "ESC", ".", " ", "PRIM", "." one after the other.
    QTest::newRow("word at its start") << word << 0 << 0 << "ESC" << 0;
    QTest::newRow("word at its last letter") << word << 0 << 2 << "ESC" << 0;
    QTest::newRow("word at the full stop after it") << word << 0 << 3 << "." << 3;
    QTest::newRow("word at the second") << word << 0 << 6 << "PRIM" << 5;
    // Offset 10 is one past the last character, and the word given is the one that ends there, the
    // full stop at 9.
    QTest::newRow("word at the end: the last") << word << 0 << 10 << "." << 9;
    // The blank between two words counts as a word of its own, so it is what comes before "PRIM",
    // not the full stop at 3.
    QTest::newRow("word before the second") << word << -1 << 5 << " " << 4;
    // Offset 1 is still inside "ESC", which has nothing before it, so the answer is empty and sits
    // at the offset that was asked about.
    QTest::newRow("word before the first: none") << word << -1 << 1 << "" << 1;
    QTest::newRow("word after the first") << word << 1 << 0 << "." << 3;
    QTest::newRow("word after the last: none") << word << 1 << 9 << "" << 9;
    QTest::newRow("character at the blank") << character << 0 << 4 << " " << 4;
    // Unlike a word, a character is not taken from before the end: at 10 there is none, and the
    // answer is empty.
    QTest::newRow("character at the end: none") << character << 0 << 10 << "" << 10;
    QTest::newRow("character before the end") << character << -1 << 10 << "." << 9;
    QTest::newRow("line anywhere: all of it") << line << 0 << 6 << "ESC. PRIM." << 0;
}

// What a screen reader is told of a real text, piece by piece.
void TestAccessibility::textAnswers()
{
    QFETCH(int, kind);
    QFETCH(int, question);
    QFETCH(int, offset);
    QFETCH(QString, piece);
    QFETCH(int, start);
    TfrmReg_Generales *w = openGenerales();
    QVERIFY(w);
    auto *edit = w->findChild<QLineEdit *>("edtEscuela");
    QVERIFY(edit);
    edit->setText("ESC. PRIM.");
    QAccessibleTextInterface *t = of(edit)->textInterface();
    QVERIFY(t);
    const auto type = QAccessible::TextBoundaryType(kind);
    // Impossible values to begin with, so a call that does not report its range fails the
    // comparisons.
    int from = -5, to = -5;
    const QString got = question == 0  ? t->textAtOffset(offset, type, &from, &to)
                        : question < 0 ? t->textBeforeOffset(offset, type, &from, &to)
                                       : t->textAfterOffset(offset, type, &from, &to);
    QCOMPARE(got, piece);
    QCOMPARE(from, start);
    // "PRIM" starts at 5 and has four letters, so its end must be 9, the first offset after it.
    QCOMPARE(to, start + int(piece.size()));
}

void TestAccessibility::offsetsCountCharacters_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<QString>("answer"); // what the client is told, or what the edit holds

    // "ANA 😀 LÓPEZ": eleven characters, twelve UTF-16 units.
    QTest::newRow("count") << "count" << 0 << 0 << "11";
    QTest::newRow("the whole text") << "text" << 0 << 11 << "ANA 😀 LÓPEZ";
    // For the client this is one character, from 4 to 5; in the edit's string it takes units 4 and
    // 5, and the blank after it is unit 6.
    QTest::newRow("the emoji") << "text" << 4 << 5 << "😀";
    QTest::newRow("character at the emoji") << "character" << 4 << 0 << "😀 [4, 5)";
    QTest::newRow("character at the last letter") << "character" << 10 << 0 << "Z [10, 11)";
    // The client's 6 is unit 7 in the string. Taken as a unit, 6 would be the blank before the
    // word.
    QTest::newRow("word after the emoji") << "word" << 6 << 0 << "LÓPEZ [6, 11)";
    // The client's 11 is unit 12, the true end. Taken as a unit, 11 would put the S before the Z.
    QTest::newRow("inserted at the end it was told") << "insert" << 11 << 0 << "ANA 😀 LÓPEZS";
    // Both halves of the emoji must go, which leaves the two blanks around it side by side.
    QTest::newRow("the emoji deleted") << "delete" << 4 << 5 << "ANA  LÓPEZ";
    // The client reads back the 5 it set, while the edit's own cursor stands at unit 6.
    QTest::newRow("cursor after the emoji") << "cursor" << 5 << 0 << "5, the edit's 6";
    QTest::newRow("the emoji selected") << "select" << 4 << 5 << "😀 [4, 5)";
}

// Offsets and counts a client is told and gives are in characters, as AT-SPI defines them,
// not in the UTF-16 units an emoji takes two of.
void TestAccessibility::offsetsCountCharacters()
{
    QFETCH(QString, operation);
    QFETCH(int, a);
    QFETCH(int, b);
    TfrmReg_Generales *w = openGenerales();
    QVERIFY(w);
    auto *edit = w->findChild<QLineEdit *>("edtDirector");
    QVERIFY(edit);
    edit->setText("ANA 😀 LÓPEZ");
    QAccessibleInterface *i = of(edit);
    QVERIFY(i);
    QAccessibleTextInterface *t = i->textInterface();
    QAccessibleEditableTextInterface *e = i->editableTextInterface();
    QVERIFY(t && e);
    const auto piece = [](const QString &text, int start, int end) {
        return QString("%1 [%2, %3)").arg(text).arg(start).arg(end);
    };
    // An operation that matches no branch leaves this empty, and the comparison at the end then
    // fails.
    QString answer;
    int start = -1, end = -1;
    if (operation == "count") {
        answer = QString::number(t->characterCount());
    } else if (operation == "text") {
        answer = t->text(a, b);
    } else if (operation == "character" || operation == "word") {
        const QString got = t->textAtOffset(
            a, operation == "word" ? QAccessible::WordBoundary : QAccessible::CharBoundary, &start,
            &end);
        answer = piece(got, start, end);
    } else if (operation == "insert") {
        e->insertText(a, "S");
        // Read from the edit and not through the interface, so it shows where the letter really
        // went.
        answer = edit->text();
    } else if (operation == "delete") {
        e->deleteText(a, b);
        answer = edit->text();
    } else if (operation == "cursor") {
        t->setCursorPosition(a);
        answer = QString("%1, the edit's %2").arg(t->cursorPosition()).arg(edit->cursorPosition());
    } else if (operation == "select") {
        // A line edit has a single selection, number 0.
        t->setSelection(0, a, b);
        t->selection(0, &start, &end);
        // The text comes from the edit and the offsets from the interface, so the two views of the
        // selection must agree.
        answer = piece(edit->selectedText(), start, end);
    }
    // QTEST fetches the row's "answer" column itself, which is why it is not fetched above.
    QTEST(answer, "answer");
}

void TestAccessibility::clientEditsAreTyped_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("operation"); // insert, delete, replace or value
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("text");
    // In the first row the tab comes out as a blank: the five characters replaced become "ANA B",
    // and the rest of the name stays.
    QTest::addColumn<QString>("expected");

    // The CCT holds "07DPR0123K" (ten bytes, full); the group "B".
    QTest::newRow("a control character dropped")
        << "edtDirector" << "replace" << 0 << 5 << "ANA\tB" << "ANA B GUADALUPE LÓPEZ PÉREZ";
    QTest::newRow("the CCT takes no eleventh byte")
        << "edtCCT" << "insert" << 10 << 10 << "X" << "07DPR0123K";
    // Setting the value replaces the whole text, so the new letter takes the place of "B" instead
    // of being refused for lack of room.
    QTest::newRow("the group takes one letter, in capitals")
        << "cmbGrupo" << "value" << 0 << 0 << "c" << "C";
    QTest::newRow("read-only: nothing") << "read-only" << "insert" << 0 << 0 << "X" << "FIJO";
}

// A change an assistive client makes through the editable text interface is taken as
// typing: the same limits, clean text and capitals, and none on a read-only edit.
void TestAccessibility::clientEditsAreTyped()
{
    QFETCH(QString, control);
    QFETCH(QString, operation);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    TfrmReg_Generales *w = openGenerales();
    QVERIFY(w);
    QLineEdit *edit = nullptr;
    // Declared outside the branch that uses it, because the edit pointer refers to it until the
    // end of the test.
    QLineEdit fixed;
    if (control == "read-only") {
        fixed.setText("FIJO");
        fixed.setReadOnly(true);
        edit = &fixed;
    } else if (auto *box = w->findChild<QComboBox *>(control)) {
        edit = box->lineEdit();
    } else {
        edit = w->findChild<QLineEdit *>(control);
    }
    QVERIFY(edit);
    QAccessibleInterface *a = of(edit);
    QVERIFY(a);
    QAccessibleEditableTextInterface *editable = a->editableTextInterface();
    // A read-only edit offers this interface as well: its state tells the client so, and the call
    // itself must change nothing.
    QVERIFY(editable);
    QCOMPARE(a->state().readOnly, control == "read-only");
    // An insertion uses only the start, a replacement the whole range, and setting the value
    // neither of them.
    if (operation == "insert")
        editable->insertText(start, text);
    else if (operation == "delete")
        editable->deleteText(start, end);
    else if (operation == "replace")
        editable->replaceText(start, end, text);
    else
        a->setText(QAccessible::Value, text);
    QCOMPARE(edit->text(), expected);
}

// A combo box's list is there for a client to read, open and pick from.
void TestAccessibility::comboBoxListsItsItems()
{
    TfrmReg_Generales *w = openGenerales();
    QVERIFY(w);
    auto *box = w->findChild<QComboBox *>("cmbGrado");
    QVERIFY(box);
    QAccessibleInterface *a = of(box);
    QVERIFY(a);
    QCOMPARE(a->role(), QAccessible::ComboBox);
    QCOMPARE(a->text(QAccessible::Name), QString("Grado"));
    // The list is child 0 and is there while the popup is still closed, so a client can read the
    // items without opening anything.
    QAccessibleInterface *list = a->child(0);
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::List);
    // Going down to the list and back up must end at the same box, and the index must agree, or a
    // client walking the tree would lose its place.
    QCOMPARE(list->parent()->object(), box);
    QCOMPARE(a->indexOfChild(list), 0);
    QStringList items;
    for (int i = 0; i < list->childCount(); ++i)
        items << list->child(i)->text(QAccessible::Name);
    // Each item of the box must appear in the accessible list, with none added, and the first name
    // is compared to check that both start at the same item.
    QCOMPARE(items.size(), box->count());
    QCOMPARE(items.first(), box->itemText(0));
    // The edit in it, after the list, as Qt's own has it.
    QCOMPARE(a->childCount(), 2);
    QCOMPARE(a->child(1)->object(), box->lineEdit());

    QAccessibleActionInterface *actions = a->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    actions->doAction(QAccessibleActionInterface::showMenuAction());
    QTRY_VERIFY(box->view()->isVisible());
    // Closed again, so that the press action below is tried from a closed list and the popup it
    // finds is its own doing.
    box->hidePopup();
    QTRY_VERIFY(!box->view()->isVisible());
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(box->view()->isVisible());
    box->hidePopup();
}

namespace {
int seenByOurs = 0;
// Stands for a handler installed by somebody else and is recognised by its address. Qt takes a
// plain function pointer here, so a lambda with captures would not do.
void ourHandler(QAccessibleEvent *) { ++seenByOurs; }

} // namespace

void TestAccessibility::pickIsToldOnce_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("key");
    QTest::newRow("grade, Return") << "cmbGrado" << "Return";
    QTest::newRow("group, Enter") << "cmbGrupo" << "Enter";
    QTest::newRow("shift, Return") << "cmbTurno" << "Return";
}

// An item picked from the opened list with the keyboard is one pick: Qt hands the key that
// closed the list to the closed list again, and a second pick would set the field's text
// once more to itself, which a screen reader tells as a second new value.
void TestAccessibility::pickIsToldOnce()
{
    QFETCH(QString, box);
    QFETCH(QString, key);
    TfrmReg_Generales *w = openGenerales();
    QVERIFY(w);
    auto *combo = w->findChild<QComboBox *>(box);
    QVERIFY(combo && combo->lineEdit());
    // Starting from the first item, one Down reaches row 1, and the field's text has exactly one
    // change to make.
    combo->setCurrentIndex(0);
    combo->setFocus();
    QTRY_VERIFY(combo->hasFocus());
    int picks = 0;
    int textSets = 0;
    // Connected only now, so that setting the starting item above is not counted.
    connect(combo, &QComboBox::textActivated, combo, [&picks] { ++picks; });
    connect(combo->lineEdit(), &QLineEdit::textChanged, combo, [&textSets] { ++textSets; });

    combo->showPopup();
    QTRY_VERIFY(combo->view()->isVisible());
    // The keys go to the popup's native window, from where Qt passes them on as it does with real
    // ones, and not straight to the list.
    QWindow *popup = combo->view()->window()->windowHandle();
    QVERIFY(popup);
    QTest::keyClick(popup, Qt::Key_Down);
    // Waits until the list has moved, as a pick made earlier would take the old row.
    QTRY_COMPARE(combo->view()->currentIndex().row(), 1);
    const Qt::Key pick = key == "Enter" ? Qt::Key_Enter : Qt::Key_Return;
    QTest::keyClick(popup, pick);
    QTRY_VERIFY(!combo->view()->isVisible());
    QTest::keyClick(combo->view(), pick); // as Qt hands it on after the list closed
    // Lets anything still queued run, so that a late second pick is counted before the totals are
    // compared.
    QApplication::processEvents();

    // Exactly row 1: the key handed on after closing must neither move the choice nor undo it.
    QCOMPARE(combo->currentIndex(), 1);
    QCOMPARE(combo->currentText(), combo->itemText(1));
    QCOMPARE(picks, 1);
    QCOMPARE(textSets, 1);
    QVERIFY(combo->hasFocus());
}

// While a focus change is told, the selection's events are held back; afterwards the
// handler that was there is back, and one installed meanwhile by someone else stays; an
// edit gone before the end leaves nothing dangling.
void TestAccessibility::quietFocusRestoresOnlyItsOwn()
{
    TfrmReg_Generales *w = openGenerales();
    QVERIFY(w);
    auto *first = w->findChild<QLineEdit *>("edtCiclo");
    auto *second = w->findChild<QLineEdit *>("edtEscuela");
    QVERIFY(first && second);
    // Lets the focus changes caused by opening the window finish, so that the handler read next is
    // the normal one.
    QApplication::processEvents();
    // Installing a handler returns the one it replaces, so the current one is read by putting null
    // in its place and is put back at once.
    const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(nullptr);
    QAccessible::installUpdateHandler(before);

    auto *gone = new QLineEdit(w);
    gone->show();
    gone->setFocus();
    // Deleted while the telling of its focus is still under way, with no events processed in
    // between, so whatever was to happen at the end must cope without it.
    delete gone;
    first->setFocus();
    QApplication::processEvents();
    // The second pass handles what the first one posted.
    QApplication::processEvents();
    // Reads the handler in force and puts the old one in at the same time; the two must be the
    // same.
    QAccessible::UpdateHandler now = QAccessible::installUpdateHandler(before);
    QVERIFY(now == before);

    second->setFocus(); // quiet begins
    // Installed between the start and the end of the quiet time. Putting the old handler back
    // without looking would throw this one out, and the last check would find the old one.
    QAccessible::installUpdateHandler(ourHandler);
    QApplication::processEvents(); // and ends
    QApplication::processEvents();
    // Puts the normal handler back before the check, so that a failure does not leave the test's
    // own one installed for what runs next.
    now = QAccessible::installUpdateHandler(before);
    QVERIFY(now == &ourHandler);
}

// Written out by hand because the program's windows need its own application class, which must
// exist before any widget does. The value returned by qExec is the exit code, and it is zero only
// if no test failed.
int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    TestAccessibility test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_accessibility.moc"
