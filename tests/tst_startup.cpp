#include "sampledb.h"
#include "testsupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>

// The whole start-up, run as the program runs: its own process, its own folder, started
// from somewhere else.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void startsOnlyWithDatabase_data();
    void startsOnlyWithDatabase();
    void endsCleanlyOnSignals_data();
    void endsCleanlyOnSignals();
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

void TestStartup::endsCleanlyOnSignals_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM, as kill and a task manager send it") << int(SIGTERM);
    QTest::newRow("SIGINT, Ctrl+C in the terminal") << int(SIGINT);
    QTest::newRow("SIGHUP, the terminal or the session closing") << int(SIGHUP);
}

// A signal ends the program as closing its window does: quickly, with status 0, and the
// database let go for the next program.
void TestStartup::endsCleanlyOnSignals()
{
    QFETCH(int, signal);
    ProgramFolder program;
    const QString exe = program.file("KUVENTA20Lite");
    QVERIFY(QFile::copy(STARTUP_PROBE, exe));
    sampledb::createSample(program.database());
    const QStringList before = firstRow(program.database(), "SELECT * FROM CFG_SISTEMA");

    QProcess process;
    process.start(exe, {"--stay"});
    QVERIFY(process.waitForStarted());
    QByteArray output;
    QTRY_VERIFY2_WITH_TIMEOUT((output += process.readAllStandardOutput()).startsWith("SHOWN"),
                              output.constData(), 30000);
    QTest::qWait(200); // the window settled, as a person would find it
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(::kill(pid_t(process.processId()), signal), 0);
    QVERIFY(process.waitForFinished(10000));
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed()) + " ms"));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
    QCOMPARE(firstRow(program.database(), "SELECT * FROM CFG_SISTEMA"), before);
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
