/*
 * Runs the main window against a database prepared for each data row and compares what it shows
 * with literal values. QTest calls init before each row of a test and cleanup after it, so a row
 * gets a program of its own and leaves nothing to the next. The window is not yet shown when init
 * returns, so each test that needs it painted shows it and waits for exposure itself. The data
 * functions only fill tables, which the test of the same name fetches column by column. main
 * creates the application object first, because no widget can exist without it.
 */
#include "app/startup.h"
#include "app/u_principal.h"
#include "platform/messages/messagebox.h"
#include "tests/gui/programfixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

// The main window against a real database, inside the program's own application object.
class TestPrincipal : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void layout_data();
    void layout();
    void buttons_data();
    void buttons();
    void showsSchoolName_data();
    void showsSchoolName();
    void idleButtonsDoNothing();
    void iconHasEverySize();
    void escapedExceptionReachesErrorBox_data();
    void escapedExceptionReachesErrorBox();

private:
    // Splices the argument into the UPDATE as SQL, not as a value, so the caller brings the quotes
    // itself: 'X' for a text, or a bare NULL. Any program still held is replaced, but only after
    // the new one has been built; call cleanup first if the two must not overlap.
    void openWith(const QString &escuelaSql)
    {
        m_program = std::make_unique<RunningProgram>(
            QStringList{"UPDATE CFG_SISTEMA SET NOM_ESCUELA = " + escuelaSql}, false);
        m_window = &m_program->main();
    }
    std::unique_ptr<RunningProgram> m_program;
    // Borrowed from m_program. It dangles from the moment m_program is reset until the next
    // openWith, so it must not be used in between.
    TfrmPrincipal *m_window = nullptr;
};

void TestPrincipal::init()
{
    openWith("'ESC. PRIM. BENITO JUÁREZ'");
}

// Resetting an empty pointer does nothing, so a test may call this by hand and QTest may call it
// again afterwards.
void TestPrincipal::cleanup()
{
    m_program.reset();
}

void TestPrincipal::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QPoint>("position"); // -1: not fixed
    QTest::addColumn<QSize>("size");      // -1: not fixed in that direction

    // A -1 frees one number and leaves the others checked: here x 0, y 0 and height 104 must
    // match, while the width may follow the window.
    QTest::newRow("banner strip") << "GroupBox1"
                                  << "" << QPoint(0, 0) << QSize(-1, 104);
    QTest::newRow("options panel") << "gbOpciones"
                                   << "" << QPoint(-1, 104) << QSize(216, -1);
    QTest::newRow("my data") << "GroupBox4"
                             << "Mis datos" << QPoint(-1, -1) << QSize(-1, 113);
    QTest::newRow("processes") << "GroupBox3"
                               << "Procesos" << QPoint(-1, -1) << QSize(-1, -1);
    QTest::newRow("work area") << "GroupBox2"
                               << "" << QPoint(0, 104) << QSize(-1, -1);
    QTest::newRow("school caption") << "Label1"
                                    << "Escuela" << QPoint(6, 8) << QSize(-1, -1);
    QTest::newRow("school label") << "lblEscuela"
                                  << "" << QPoint(6, 24) << QSize(-1, -1);
}

void TestPrincipal::layout()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QPoint, position);
    QFETCH(QSize, size);
    // Widgets are found by object name, so renaming one in the form makes its row fail here with
    // that name as the message.
    QWidget *w = m_window->findChild<QWidget *>(name);
    QVERIFY2(w, qPrintable(name));
    m_window->resize(941, 663);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // A group box is compared even when its expected title is empty. A label is compared only when
    // a caption is given, because lblEscuela has no fixed text: it shows the school's name.
    if (auto *box = qobject_cast<QGroupBox *>(w))
        QCOMPARE(box->title(), caption);
    else if (auto *label = qobject_cast<QLabel *>(w); label && !caption.isEmpty())
        QCOMPARE(label->text(), caption);
    QVERIFY(sameGeometry(w, QRect(position, size)));
}

void TestPrincipal::buttons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("glyph");
    QTest::addColumn<QString>("next"); // in the tab order

    // The tops lie 48 apart and each button is 45 high, which leaves a gap of 3 between them. An
    // empty last column skips the tab order check for the last button.
    QTest::newRow("general data") << "btnLanzarTORVIDEN"
                                  << "Mis Datos GENERALES" << 0 << 32 << "btnReg_Alumnos";
    QTest::newRow("students") << "btnReg_Alumnos"
                              << "Registro de ALUMNOS" << 48 << 24 << "btnObtenerPuertaEnlace";
    QTest::newRow("evaluation") << "btnObtenerPuertaEnlace"
                                << "Registro de EVALUACIÓN" << 96 << 32 << "btnAccesarCPE";
    QTest::newRow("special") << "btnAccesarCPE"
                             << "Procesos ESPECIALES" << 144 << 32 << "";
}

void TestPrincipal::buttons()
{
    QFETCH(QString, name);
    QFETCH(int, top);
    QFETCH(int, glyph);
    QFETCH(QString, next);
    auto *button = m_window->findChild<QPushButton *>(name);
    QVERIFY(button);
    QTEST(button->text(), "caption");
    QCOMPARE(button->geometry(), QRect(0, top, 200, 45));
    QCOMPARE(button->iconSize(), QSize(glyph, glyph));
    QVERIFY(!button->icon().isNull());
    QVERIFY(m_window->findChild<QGroupBox *>("GroupBox3")->isAncestorOf(button));
    if (!next.isEmpty()) {
        // The focus chain also runs through widgets that Tab does not stop at. They are skipped,
        // so the one compared is where the Tab key would really go, for example from
        // btnLanzarTORVIDEN to btnReg_Alumnos.
        QWidget *after = button->nextInFocusChain();
        while (after && !(after->focusPolicy() & Qt::TabFocus))
            after = after->nextInFocusChain();
        QVERIFY(after);
        QCOMPARE(after->objectName(), next);
    }
}

void TestPrincipal::showsSchoolName_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");

    QTest::newRow("accented") << "'ESC. PRIM. BENITO JUÁREZ'"
                              << "ESC. PRIM. BENITO JUÁREZ";
    QTest::newRow("null leaves it empty") << "NULL"
                                          << "";
    QTest::newRow("ampersand as stored") << "'LETRAS & NÚMEROS'"
                                         << "LETRAS & NÚMEROS";
    QTest::newRow("markup is text") << "'<b>NEGRITA</b>'"
                                    << "<b>NEGRITA</b>";
}

void TestPrincipal::showsSchoolName()
{
    QFETCH(QString, stored);
    // init has already started a program for this row. It is ended here before another is built
    // with the row's own school name.
    cleanup();
    openWith(stored);
    auto *label = m_window->findChild<QLabel *>("lblEscuela");
    QCOMPARE(label->text(), QString(17, '.')); // nothing is read before the window shows
    m_window->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QVERIFY(m_window->windowState() & Qt::WindowMaximized);
    QTEST(label->text(), "shown");
    // Plain text format is what makes the name '<b>NEGRITA</b>' appear with its tags instead of as
    // bold letters.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QVERIFY(label->font().bold());
    QCOMPARE(label->font().pixelSize(), 16);
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::blue));
    // One line, as wide as the name needs, cut off at the panel's edge.
    if (!label->text().isEmpty())
        QCOMPARE(label->width(), label->sizeHint().width());
}

// The program's icon in every size is set once the first window has painted, not before.
// Once a window has painted, the icon is there in all its sizes (that it waits for the
// first paint is seen in a fresh process, tst_startup).
void TestPrincipal::iconHasEverySize()
{
    const QList<QSize> sizes{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}};
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Polled, because exposure of the window does not mean that the icon has been set already.
    QTRY_VERIFY(!QApplication::windowIcon().isNull());
    QCOMPARE(QApplication::windowIcon().availableSizes(), sizes);
    QCOMPARE(m_window->windowIcon().availableSizes(), sizes);
    QCOMPARE(QApplication::windowIcon().pixmap(48).size(), QSize(48, 48));
}

void TestPrincipal::idleButtonsDoNothing()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    BoxRecorder boxes;
    // Taken after the window is exposed, so a window opened by one of the clicks is the only kind
    // of difference the later comparison can find.
    const auto before = QApplication::topLevelWidgets();
    for (const char *name : {"btnObtenerPuertaEnlace", "btnAccesarCPE"})
        QTest::mouseClick(m_window->findChild<QPushButton *>(name), Qt::LeftButton);
    QTest::mouseClick(m_window->findChild<QWidget *>("Image2"), Qt::LeftButton);
    // Lets work that a click may have queued run before the windows and boxes are counted.
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::topLevelWidgets(), before);
    QVERIFY(boxes.boxes.isEmpty());
    QVERIFY(m_window->isVisible());
}

void TestPrincipal::escapedExceptionReachesErrorBox_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("full stop added") << "Algo falló"
                                     << "Algo falló.";
    QTest::newRow("full stop kept") << "Algo falló."
                                    << "Algo falló.";
}

void TestPrincipal::escapedExceptionReachesErrorBox()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    auto *button = m_window->findChild<QPushButton *>("btnAccesarCPE");
    int clicks = 0;
    // The slot throws on purpose, and guarded must catch it, since an exception may not travel
    // through Qt's signal delivery. The lambda holds references to locals, so nothing between here
    // and the disconnect may return early; that is why the checks come after it.
    auto throwing = connect(button, &QPushButton::clicked, messages::guarded([&] {
                                ++clicks;
                                throw std::runtime_error(message.toStdString());
                            }));
    BoxRecorder boxes(QMessageBox::Ok);
    StderrCapture stderrText;
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton); // OK went on: the program still answers
    disconnect(throwing);
    // The box goes; its line stays where whoever looks into it later finds it.
    // In the local code page, as every line the program writes there.
    QCOMPARE(QString::fromLocal8Bit(stderrText.text()),
             QString("tst_principal: %1\n").arg(message).repeated(2));
    // Two clicks counted show that the first exception, answered with OK, did not keep the second
    // click from being handled.
    QCOMPARE(clicks, 2);
    QCOMPARE(boxes.boxes.size(), 2);
    const ShownBox &box = boxes.boxes.first();
    QCOMPARE(box.caption, QString("tst_principal"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(box.text, shown + "\n\nPress OK to ignore and risk data corruption.\n"
                               "Press Cancel to kill the program.");
}

// The test object is declared after the application and so is destroyed before it. The result of
// qExec, the number of failures, becomes the exit code.
int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    TestPrincipal test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_principal.moc"
