/*
 * Opens the student register window by clicking its button in the real main window, then checks
 * its layout, its blank grid, its buttons and how long it lives. Each test gets a fresh program
 * from init, and openWindow is the single way in to the form. Tests that care about lifetime hold
 * the windows in QPointers, which turn null when the object is destroyed. The last test runs the
 * event loop itself, to see that closing the main window ends it.
 */
#include "app/startup.h"
#include "app/u_principal.h"
#include "forms/u_reg_alumnos.h"
#include "platform/widgets/dbgrid.h"
#include "tests/gui/programfixture.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <memory>

// The student register window, opened from the real main window.
class TestRegAlumnos : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void layout_data();
    void layout();
    void emptyGrid();
    void buttonsDoNothing();
    void windowsAreIndependentAndFreed();
    void closingMainWindowEndsProgram();

private:
    TfrmReg_Alumnos *openWindow();

    std::unique_ptr<RunningProgram> m_program;
};

void TestRegAlumnos::init()
{
    m_program = std::make_unique<RunningProgram>();
}

void TestRegAlumnos::cleanup()
{
    m_program.reset();
}

// Clicks the named button and hands back the form through the global frmReg_Alumnos. A further
// call gives a further window and leaves the earlier one open, which windowsAreIndependentAndFreed
// relies on.
TfrmReg_Alumnos *TestRegAlumnos::openWindow()
{
    return m_program->open("btnReg_Alumnos", frmReg_Alumnos);
}

void TestRegAlumnos::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry"); // -1 where not fixed

    // A -1 stands for a coordinate that is not compared: this row checks x 0, y 0 and height 88
    // and leaves the width free.
    QTest::newRow("banner") << "GroupBox1"
                            << "" << QRect(0, 0, -1, 88);
    QTest::newRow("work area") << "GroupBox2"
                               << "Alumnos REGISTRADOS" << QRect(0, 88, -1, -1);
    QTest::newRow("options") << "gbOpciones"
                             << "Procesos" << QRect(-1, 88, 216, -1);
    QTest::newRow("add") << "btnLanzarTORVIDEN"
                         << "AGREGAR alumno" << QRect(7, 0, 200, 45);
    QTest::newRow("change") << "btnLanzarSpeedtest"
                            << "MODIFICAR Alumno seleccionado" << QRect(7, 48, 200, 45);
    QTest::newRow("delete") << "btnObtenerPuertaEnlace"
                            << "ELIMINAR Alumno seleccionado" << QRect(7, 96, 200, 45);
    QTest::newRow("enrolment form") << "btnAccesarCPE"
                                    << "Formato de INSCRIPCIÓN" << QRect(7, 144, 200, 45);
    QTest::newRow("internet file") << "btnAccesarCPE1"
                                   << "Generar ARCHIVO DE INTERNET" << QRect(7, 191, 200, 45);
}

void TestRegAlumnos::layout()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);
    TfrmReg_Alumnos *w = openWindow();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("[KUVENTA-20]_Ternuvial - Registro de ALUMNOS"));
    QVERIFY(w->windowState() & Qt::WindowMaximized);
    QWidget *c = w->findChild<QWidget *>(name);
    QVERIFY(c);
    if (auto *box = qobject_cast<QGroupBox *>(c))
        QCOMPARE(box->title(), caption);
    if (auto *button = qobject_cast<QPushButton *>(c)) {
        QCOMPARE(button->text(), caption);
        QVERIFY(!button->icon().isNull());
        // The whole caption shows beside its glyph.
        QVERIFY(button->fontMetrics().horizontalAdvance(caption) + button->iconSize().width() <
                button->width());
    }
    QVERIFY(sameGeometry(c, geometry));
}

void TestRegAlumnos::emptyGrid()
{
    TfrmReg_Alumnos *w = openWindow();
    QVERIFY(w);
    auto *grid = w->findChild<DBGrid *>("DBGrid1");
    QVERIFY(grid);
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(grid->columnCount(), 1);
    // A cell that was never filled may have no item at all, so a null item counts as blank just
    // like an item without text.
    QVERIFY(!grid->item(0, 0) || grid->item(0, 0)->text().isEmpty());
    QCOMPARE(grid->horizontalHeaderItem(0)->text(), QString()); // no column titles
    QCOMPARE(grid->verticalHeaderItem(0)->text(), QString());   // no row marker
    QVERIFY(grid->horizontalHeader()->isVisible());
    QCOMPARE(grid->verticalHeader()->width(), 12);
    QCOMPARE(grid->columnWidth(0), 64);
    QVERIFY(grid->verticalScrollBar()->isVisible());
    QVERIFY(!grid->verticalScrollBar()->isEnabled());
    QCOMPARE(grid->palette().color(QPalette::Base), grid->palette().color(QPalette::Window));
    QCOMPARE(w->dataSet().SQL(), QString("SELECT * FROM pla_alumnos"));
    // The query text is set, but no database is attached and the set is not open. The single blank
    // row above is therefore an empty grid, not a record without values.
    QVERIFY(!w->dataSet().Database());
    QVERIFY(!w->dataSet().Active());
}

void TestRegAlumnos::buttonsDoNothing()
{
    TfrmReg_Alumnos *w = openWindow();
    QVERIFY(w);
    // The row and the list of windows are both taken once the form is open, so that opening it
    // does not count as a change made by the buttons.
    const QStringList before =
        firstRow(m_program->folder().database(), "SELECT * FROM CFG_SISTEMA");
    const auto windows = QApplication::topLevelWidgets();
    BoxRecorder boxes;
    for (QPushButton *b : w->findChild<QGroupBox *>("gbOpciones")->findChildren<QPushButton *>())
        QTest::mouseClick(b, Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(boxes.boxes.isEmpty());
    QCOMPARE(QApplication::topLevelWidgets(), windows);
    QVERIFY(w->isVisible());
    QCOMPARE(w->findChild<DBGrid *>("DBGrid1")->rowCount(), 1);
    QCOMPARE(firstRow(m_program->folder().database(), "SELECT * FROM CFG_SISTEMA"), before);
}

void TestRegAlumnos::windowsAreIndependentAndFreed()
{
    QPointer<TfrmReg_Alumnos> first = openWindow();
    QPointer<TfrmReg_Alumnos> second = openWindow();
    QVERIFY(first && second && first != second);
    // Not kept in front of the main window: windows of their own.
    QVERIFY(!first->parentWidget());
    QVERIFY(first->isWindow());

    first->close();
    // Polled, since an object deleted later goes only when the event loop gets a turn.
    QTRY_VERIFY(first.isNull()); // freed when closed
    QVERIFY(second && second->isVisible());

    m_program->freeMain(); // the main window takes the rest with it
    // Checked without waiting: the second window has to be gone by the time freeMain returns.
    QVERIFY(second.isNull());
}

void TestRegAlumnos::closingMainWindowEndsProgram()
{
    QPointer<TfrmReg_Alumnos> a = openWindow();
    QPointer<TfrmReg_Alumnos> b = openWindow();
    QVERIFY(a && b);
    // Queued with a zero delay so that the close happens inside exec below. Closed before the loop
    // runs, the main window would have no loop to end.
    QTimer::singleShot(0, &m_program->main(), &QWidget::close);
    QTimer hang; // stops a loop the close did not end
    hang.setSingleShot(true);
    // If the loop is still running after ten seconds it ends with 99, and the comparison with 0
    // fails instead of the test hanging.
    connect(&hang, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    hang.start(10000);
    QCOMPARE(QCoreApplication::exec(), 0);
}

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    TestRegAlumnos test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reg_alumnos.moc"
