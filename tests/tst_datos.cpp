/*
 * Tests how the data module connects, on database files made in a temporary folder. Conectar()
 * runs both alone and after startConnecting(), and has to return 1 with the record open, or 0 with
 * a single error box. A BoxRecorder is set up before the module in each test, so a box is recorded
 * and answered at once and cannot hold up the run. What the module leaves behind is then read from
 * its fields, its log or the database itself.
 */
#include "data/u_datos.h"
#include "tests/util/testsupport.h"
#include "tools/sampledb.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

namespace {

// Fixed settings, so F_EST_INICIAL reads 30/09/2026 whatever the machine's own locale is.
const loc::FormatSettings Mexico{"dd/mm/yyyy", '/', "hh:nn:ss", ':'};

// Both arguments are pieces of SQL, so the caller brings the quotes: "'AB123'" is a text, "NULL" a
// null. The thirteen values must follow the table's column order, as the INSERT statements using
// them name no columns.
QString rowValues(const QString &cct, const QString &escuela)
{
    return QString("('CHIAPAS', 'SEP', 'TUXTLA', '2026-2027', '2026-09-30', %1, %2, 'DIRECTORA', "
                   "NULL, 3, 'B', '2', '3B2')")
        .arg(cct, escuela);
}

} // namespace

// The tests share no folder and no module, so none relies on another having run before it.
class TestDatos : public QObject
{
    Q_OBJECT

private slots:
    void connectsAndExposesRecord_data();
    void connectsAndExposesRecord();
    void failuresShowOneBox_data();
    void failuresShowOneBox();
    void extraColumnsIgnored();
    void passwordFromSettings_data();
    void passwordFromSettings();
    void leftWhileConnecting();
};

namespace {

// Conectar() either does the work itself or waits for the thread startConnecting() began.
void addConnectingWays()
{
    // The rows must stream this value at the place where the helper is called among the other
    // columns: first in connectsAndExposesRecord_data(), fourth in failuresShowOneBox_data().
    QTest::addColumn<bool>("inBackground");
}

int connectDatos(Td_datos &datos, bool inBackground)
{
    if (inBackground)
        datos.startConnecting();
    return datos.Conectar();
}

} // namespace

void TestDatos::connectsAndExposesRecord_data()
{
    addConnectingWays();
    QTest::newRow("connected by Conectar") << false;
    QTest::newRow("begun on a thread of its own") << true;
}

void TestDatos::connectsAndExposesRecord()
{
    QFETCH(bool, inBackground);
    ProgramFolder folder;
    sampledb::createWith(folder.database(),
                         {sampledb::configTableDdl(),
                          "INSERT INTO CFG_SISTEMA VALUES " + rowValues("'AB123'", "NULL")});
    BoxRecorder boxes;
    Td_datos datos(folder.path(), Mexico);
    QCOMPARE(connectDatos(datos, inBackground), 1);
    QVERIFY(boxes.boxes.isEmpty());
    QCOMPARE(datos.cnnGeneral.DatabaseName, folder.path() + "KUVENTA20.GDB");
    QVERIFY(datos.transGeneral.Active());
    // CCT comes back padded to its ten characters: five letters and five blanks.
    QCOMPARE(datos.sqlSistemaCCT.AsString(), QString("AB123     "));
    QCOMPARE(datos.sqlSistemaCICLO.AsString(), QString("2026-2027"));
    QCOMPARE(datos.sqlSistemaF_EST_INICIAL.Text(), QString("30/09/2026"));
    // Both names are null in the row, and a null reads as an empty text through AsString() as well
    // as Text().
    QCOMPARE(datos.sqlSistemaNOM_ESCUELA.AsString(), QString());
    QCOMPARE(datos.sqlSistemaNOM_PROFESOR.Text(), QString());
    QCOMPARE(datos.sqlSistemaCVE_GRADO.AsInteger(), 3);
    QCOMPARE(datos.sqlSistemaCVE_TURNO.AsString(), QString("2"));
    QCOMPARE(datos.sqlSistemaID_GRUPO.AsString(), QString("3B2"));
    QCOMPARE(datos.sqlSistema.Fields().size(), 13);
    // Once connected, a second call connects afresh on the calling thread.
    QCOMPARE(datos.Conectar(), 1);
    // The fields have to be bound again by the second connection and still give the row's values.
    QCOMPARE(datos.sqlSistemaID_GRUPO.AsString(), QString("3B2"));
}

void TestDatos::failuresShowOneBox_data()
{
    QTest::addColumn<QStringList>("statements");  // empty: no database file at all
    QTest::addColumn<QByteArray>("rawFile");      // written instead of a database
    QTest::addColumn<bool>("settingsUnreadable"); // Config.Ini is there but no file to read
    addConnectingWays();
    QTest::addColumn<QString>("cause"); // what the log line must say, where it matters

    const QStringList good{sampledb::configTableDdl(),
                           "INSERT INTO CFG_SISTEMA VALUES " + rowValues("'A'", "'B'")};
    // The text removed must match the sample's DDL to the letter. If that changes, replace() finds
    // nothing, the table keeps its column and the case no longer fails to connect.
    QString withoutIdGrupo = sampledb::configTableDdl();
    withoutIdGrupo.replace(",\n  ID_GRUPO CHAR(3)", "");
    // The header page of a file a newer engine made: structure 13, as Firebird 4 and 5 make.
    QByteArray newer(8192, '\0');
    newer[0] = 1;
    newer[17] = 0x20;
    newer[18] = 0x0D;
    newer[19] = char(0x80);
    // Six causes in two ways make twelve rows; the suffix keeps their names apart.
    for (bool inBackground : {false, true}) {
        const char *way = inBackground ? ", begun on a thread" : "";
        QTest::addRow("missing file%s", way)
            << QStringList() << QByteArray() << false << inBackground << QString();
        QTest::addRow("not a database%s", way)
            << QStringList() << QByteArray(8192, 'x') << false << inBackground << QString();
        QTest::addRow("no configuration table%s", way)
            << QStringList{"CREATE TABLE OTRA (A INTEGER)"} << QByteArray() << false << inBackground
            << QString();
        QTest::addRow("table without ID_GRUPO%s", way)
            << QStringList{withoutIdGrupo} << QByteArray() << false << inBackground << QString();
        // The database is a good one here, so the box can come only from the settings.
        QTest::addRow("unreadable Config.Ini%s", way)
            << good << QByteArray() << true << inBackground << QString();
        QTest::addRow("a file of Firebird 4 or 5%s", way)
            << QStringList() << newer << false << inBackground
            << "on-disk structure 13.0 (Firebird 4 or 5), which no engine of this program opens";
    }
}

void TestDatos::failuresShowOneBox()
{
    QFETCH(QStringList, statements);
    QFETCH(QByteArray, rawFile);
    QFETCH(bool, settingsUnreadable);
    QFETCH(bool, inBackground);
    QFETCH(QString, cause);
    ProgramFolder folder;
    if (!statements.isEmpty())
        sampledb::createWith(folder.database(), statements);
    // A folder named Config.Ini exists but cannot be opened as a file, whatever rights the test
    // runs with.
    if (settingsUnreadable)
        QVERIFY(QDir(folder.path()).mkdir("Config.Ini"));
    // No row gives both statements and raw bytes, since both would go to the same database file.
    if (!rawFile.isEmpty())
        QVERIFY(folder.writeFile("KUVENTA20.GDB", rawFile));

    BoxRecorder boxes;
    Td_datos datos(folder.path(), Mexico);
    QCOMPARE(connectDatos(datos, inBackground), 0);
    // A failure met on the background thread has to come out of Conectar() as well, and as one
    // box, not one for each side.
    QCOMPARE(boxes.boxes.size(), 1);
    const ShownBox &box = boxes.boxes.first();
    QCOMPARE(box.text, QString("Imposible Acceder a la Información"));
    QCOMPARE(box.caption, QString("Error"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    if (!cause.isEmpty()) {
        QFile log(folder.file("KUVENTA20Lite.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString line = QString::fromUtf8(log.readAll());
        // The log names the database with the platform's own separators, so the path is converted
        // before it is looked for.
        QVERIFY2(line.contains(QDir::toNativeSeparators(folder.database()) + ": ") &&
                     line.contains(cause),
                 qPrintable(line));
    }
}

void TestDatos::extraColumnsIgnored()
{
    ProgramFolder folder;
    QString ddl = sampledb::configTableDdl();
    // The extra columns go in front, which shifts the position of all the others. Reading by
    // position would then put a wrong value into NOM_ESCUELA.
    ddl.replace("CREATE TABLE CFG_SISTEMA (",
                "CREATE TABLE CFG_SISTEMA (\n  LOGO BLOB,\n  NOTA VARCHAR(5),");
    sampledb::createWith(folder.database(),
                         {ddl, "INSERT INTO CFG_SISTEMA (ENTIDAD, ORGANISMO, LUGAR_DE_EXPEDICION, "
                               "NOM_ESCUELA, NOTA) VALUES ('E', 'O', 'L', 'ESCUELA', 'X')"});
    BoxRecorder boxes;
    Td_datos datos(folder.path(), Mexico);
    QCOMPARE(datos.Conectar(), 1);
    QVERIFY(boxes.boxes.isEmpty());
    QCOMPARE(datos.sqlSistemaNOM_ESCUELA.AsString(), QString("ESCUELA"));
}

void TestDatos::passwordFromSettings_data()
{
    QTest::addColumn<bool>("writeSettings");
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("password");

    // A missing Config.Ini is no error: the connection succeeds without it.
    QTest::newRow("no Config.Ini") << false << QByteArray() << 1 << QByteArray();
    QTest::newRow("password given") << true << QByteArray("[PRINCIPAL]\r\nPASSWORD=masterkey\r\n")
                                    << 1 << QByteArray("masterkey");
    // A PASSWORD outside [PRINCIPAL] is not taken up. This file also ends its lines with LF, where
    // the row before uses CRLF.
    QTest::newRow("other section only")
        << true << QByteArray("[OTRA]\nPASSWORD=x\n") << 1 << QByteArray();
}

void TestDatos::passwordFromSettings()
{
    QFETCH(bool, writeSettings);
    QFETCH(QByteArray, settings);
    ProgramFolder folder;
    sampledb::createSample(folder.database());
    if (writeSettings)
        QVERIFY(folder.writeFile("Config.Ini", settings));
    BoxRecorder boxes;
    Td_datos datos(folder.path(), Mexico);
    QTEST(datos.Conectar(), "result");
    QTEST(datos.cnnGeneral.Password, "password");
    QVERIFY(boxes.boxes.isEmpty());
}

// Ending before the connection is taken up (an error elsewhere at start-up) waits for the
// thread, which uses what is being freed (the sanitized suite would see it otherwise), and
// leaves the database as it was.
void TestDatos::leftWhileConnecting()
{
    ProgramFolder folder;
    sampledb::createSample(folder.database());
    BoxRecorder boxes;
    // How far the thread has come when reset() is called depends on timing, so the rounds may meet
    // it at different moments.
    for (int i = 0; i < 3; ++i) {
        auto datos = std::make_unique<Td_datos>(folder.path(), Mexico);
        datos->startConnecting();
        datos->startConnecting(); // a second start changes nothing
        datos.reset();
    }
    // Read over a connection of its own once the three modules are gone: the file must still open
    // and hold its row.
    QCOMPARE(firstRow(folder.database(), "SELECT NOM_ESCUELA FROM CFG_SISTEMA"),
             QStringList{"ESC. PRIM. BENITO JUÁREZ GARCÍA"});
    Td_datos datos(folder.path(), Mexico);
    QCOMPARE(connectDatos(datos, true), 1);
    // The recorder has been there since before the first round, so this also covers the modules
    // that were abandoned.
    QVERIFY(boxes.boxes.isEmpty());
}

// The message boxes given to the recorder are real widgets, which need a QApplication.
QTEST_MAIN(TestDatos)
#include "tst_datos.moc"
