#include "sampledb.h"
#include "testsupport.h"

#include <QFile>
#include <QProcess>
#include <QTest>

// The whole start-up, run as the program runs: its own process, its own folder, started
// from somewhere else.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void startsOnlyWithDatabase_data();
    void startsOnlyWithDatabase();
};

void TestStartup::startsOnlyWithDatabase_data()
{
    QTest::addColumn<bool>("withDatabase");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("database beside the program")
        << true << QStringList{"SHOWN maximized=1 escuela=ESC. PRIM. BENITO JUÁREZ GARCÍA"};
    QTest::newRow("no database")
        << false << QStringList{"BOX caption=Error text=Imposible Acceder a la Información"};
}

void TestStartup::startsOnlyWithDatabase()
{
    QFETCH(bool, withDatabase);
    ProgramFolder program;
    const QString exe = program.file("KUVENTA20Lite");
    QVERIFY(QFile::copy(STARTUP_PROBE, exe));
    if (withDatabase) {
        sampledb::createSample(program.database());
        program.writeFile("Config.Ini", "[PRINCIPAL]\nPASSWORD=masterkey\n");
    }
    // The working folder holds a database of its own that must not be used.
    ProgramFolder elsewhere;
    sampledb::createWith(elsewhere.database(), {"CREATE TABLE NADA (A INTEGER)"});

    QProcess process;
    process.setWorkingDirectory(elsewhere.path());
    process.start(exe, {});
    QVERIFY(process.waitForFinished(60000));
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QTEST(output.split('\n', Qt::SkipEmptyParts), "expected");
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
