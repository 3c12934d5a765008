/*
 * Copies a probe program into a fresh folder, runs it as a separate process and judges it by the
 * lines it prints, its exit status and the files it leaves behind. Each test function takes its
 * rows from the matching _data function and builds its own ProgramFolder for every row. The probe
 * reports with a line starting SHOWN or BOX. When started with --stay it keeps running, so a test
 * must wait for SHOWN before it sends a signal or starts a rival for the database.
 */
#include "fbconnection.h"
#include "sampledb.h"
#include "testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

#include <unistd.h>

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
    void badFiles_data();
    void badFiles();
};

namespace {

// The marker text keeps a file that cannot be opened distinct from an empty one. A folder also
// yields the marker, so before and after still compare equal in the folder rows.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<not a readable file>");
}

// Runs the probe to its end, as an ordinary account when asked ('lockFolder' then holds
// the engine's lock files, which root's may not let it write), and returns what it printed.
QStringList runProbe(const QString &exe, bool asOrdinaryUser, const QString &lockFolder,
                     int &exitCode)
{
    QProcess process;
    if (asOrdinaryUser) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FIREBIRD_LOCK", lockFolder);
        process.setProcessEnvironment(env);
        // setpriv switches identity and then becomes the probe, so the output and exit code read
        // below are the probe's own. Clearing the supplementary groups matters because they could
        // still grant access to the files.
        process.start("setpriv", {"--reuid=nobody", "--regid=nogroup", "--clear-groups", exe});
    } else {
        process.start(exe, {});
    }
    // Stays at -1 after a failed start, a timeout or a crash, so a caller that expects 0 fails in
    // those cases too.
    exitCode = -1;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {"the program did not end by itself"};
    exitCode = process.exitCode();
    // Skipping empty parts drops the piece after the last newline: "BOX ...\n" gives one entry,
    // not two.
    return QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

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
    // A database path taken relative to the working folder would resolve here instead of beside
    // the executable.
    process.setWorkingDirectory(elsewhere.path());
    process.start(exe, {});
    QVERIFY(process.waitForFinished(60000));
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    // Compares the whole list with this row's "expected" column, so an extra line fails as surely
    // as a wrong one.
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
    // Read before the probe opens the database. The same query at the end shows both that the file
    // can be opened again and that the row is unchanged.
    const QStringList before = firstRow(program.database(), "SELECT * FROM CFG_SISTEMA");

    QProcess process;
    process.start(exe, {"--stay"});
    QVERIFY(process.waitForStarted());
    QByteArray output;
    // The macro evaluates its expression repeatedly, and each read removes what it returns, so the
    // pieces must be accumulated for the test on the start of the output to hold.
    QTRY_VERIFY2_WITH_TIMEOUT((output += process.readAllStandardOutput()).startsWith("SHOWN"),
                              output.constData(), 30000);
    QTest::qWait(200); // the window settled, as a person would find it
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(::kill(pid_t(process.processId()), signal), 0);
    QVERIFY(process.waitForFinished(10000));
    // The wait above allows 10 seconds but passing takes under 2, so an ending after 3 seconds is
    // reported with its measured time.
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed()) + " ms"));
    // A process killed by a signal's default action counts as CrashExit, so NormalExit shows that
    // the program handled the signal itself.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
    QCOMPARE(firstRow(program.database(), "SELECT * FROM CFG_SISTEMA"), before);
}

// The words in the first two columns are keys that badFiles() compares. One without a branch
// there, such as "good", leaves a sound file in place, so a new word needs its own branch.
void TestStartup::badFiles_data()
{
    QTest::addColumn<QString>("database"); // what stands where the database should be
    QTest::addColumn<QString>("settings"); // and where Config.Ini should be
    QTest::addColumn<bool>("starts");      // or shows the one error box

    QTest::newRow("database read-only") << "read-only"
                                        << "good" << false;
    QTest::newRow("database a folder") << "folder"
                                       << "good" << false;
    QTest::newRow("database empty") << "empty"
                                    << "good" << false;
    QTest::newRow("database truncated") << "truncated"
                                        << "good" << false;
    QTest::newRow("database header overwritten") << "header"
                                                 << "good" << false;
    QTest::newRow("database held open by another process") << "held"
                                                           << "good" << false;
    QTest::newRow("database open in a second instance") << "second"
                                                        << "good" << false;
    QTest::newRow("settings a folder") << "good"
                                       << "folder" << false;
    QTest::newRow("settings binary junk: no password") << "good"
                                                       << "junk" << true;
    QTest::newRow("settings of 50 MiB: no password") << "good"
                                                     << "big" << true;
    QTest::newRow("settings not readable") << "good"
                                           << "unreadable" << false;
}

// Every file the program meets that is not what it should be gives one clear box (or the
// program starts, where a missing password is all it means), the program ends cleanly,
// and the file is left byte for byte as it was.
void TestStartup::badFiles()
{
    QFETCH(QString, database);
    QFETCH(QString, settings);
    QFETCH(bool, starts);
    ProgramFolder program;
    const QString exe = program.file("KUVENTA20Lite");
    QVERIFY(QFile::copy(STARTUP_PROBE, exe));
    const QString db = program.database(), ini = program.file("Config.Ini");
    // Permission bits do not stop root, so these two rows run the probe under an ordinary account.
    // Giving files to that account in turn requires the test itself to be privileged.
    const bool asOrdinaryUser = database == "read-only" || settings == "unreadable";

    if (database == "folder") {
        QVERIFY(QDir().mkdir(db));
    } else {
        sampledb::createSample(db);
        QFile f(db);
        // ReadWrite keeps the existing content and starts at offset 0, so the "header" row
        // replaces the first 1024 bytes and leaves the size alone. The file closes at the end of
        // this block, before any probe runs.
        QVERIFY(f.open(QIODevice::ReadWrite));
        if (database == "empty")
            QVERIFY(f.resize(0));
        else if (database == "truncated")
            QVERIFY(f.resize(f.size() / 3));
        else if (database == "header")
            QCOMPARE(f.write(QByteArray(1024, '\x5A')), 1024);
    }
    if (settings == "folder") {
        QVERIFY(QDir().mkdir(ini));
    } else if (settings == "junk") {
        QByteArray junk;
        for (int i = 0; i < 4096; ++i)
            junk += char(QRandomGenerator::global()->bounded(256));
        program.writeFile("Config.Ini", junk);
    } else if (settings == "big") {
        // 50 << 20 is 52,428,800 bytes, all in one value under a section other than PRINCIPAL, so
        // the file holds no password.
        program.writeFile("Config.Ini", QByteArray("[OTRA]\r\nCLAVE=").append(50 << 20, 'x'));
    } else {
        program.writeFile("Config.Ini", "[PRINCIPAL]\r\nPASSWORD=masterkey\r\n");
    }

    QTemporaryDir lockFolder;
    if (asOrdinaryUser) {
        const QStringList owned{program.path(), db, ini, lockFolder.path()};
        for (const QString &path : owned)
            QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        // The folder stays writable for its owner, so in the "read-only" row it is the database
        // file alone that refuses writing.
        QVERIFY(QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                          QFile::ExeOwner | QFile::ReadOther |
                                                          QFile::ExeOther));
        if (database == "read-only")
            QVERIFY(QFile::setPermissions(db, QFile::ReadOwner | QFile::ReadOther));
        if (settings == "unreadable")
            QVERIFY(QFile::setPermissions(ini, QFile::WriteOwner));
    }

    // Another program with the file open: the engine of this test, or a first instance.
    std::unique_ptr<fb::Connection> holder;
    // If a check fails early, the destructor kills an instance that is still running.
    QProcess first;
    if (database == "held") {
        holder = std::make_unique<fb::Connection>();
        holder->DatabaseName = db;
        holder->UserName = "SYSDBA";
        holder->Open();
    } else if (database == "second") {
        first.start(exe, {"--stay"});
        QByteArray output;
        QTRY_VERIFY2_WITH_TIMEOUT((output += first.readAllStandardOutput()).startsWith("SHOWN"),
                                  output.constData(), 30000);
    }
    // Taken after the holder or first instance has opened the database, since opening can itself
    // write to the file. Later differences then belong to the probe run.
    const QByteArray dbBefore = contents(db), iniBefore = contents(ini);

    QElapsedTimer clock;
    clock.start();
    int exitCode = -1;
    const QStringList output = runProbe(exe, asOrdinaryUser, lockFolder.path(), exitCode);
    QCOMPARE(exitCode, 0);
    QCOMPARE(output, starts ? QStringList{"SHOWN maximized=1 escuela=ESC. PRIM. BENITO JUÁREZ "
                                          "GARCÍA"}
                            : QStringList{"BOX caption=Error text=Imposible Acceder a la "
                                          "Información"});
    QVERIFY2(clock.elapsed() < 20000, "the program took too long to decide");
    QVERIFY(contents(ini) == iniBefore);
    // A program that starts may write to its database, so the bytes are compared only in the rows
    // that end with the error box. The settings must stay unchanged in every row.
    if (!starts)
        QVERIFY(contents(db) == dbBefore);

    if (database == "second") {
        // The first instance is ended only after the comparison, as closing may write to the
        // database. Its exit code of 0 also shows that it outlived the second one's attempt.
        QCOMPARE(::kill(pid_t(first.processId()), SIGTERM), 0);
        QVERIFY(first.waitForFinished(10000));
        QCOMPARE(first.exitCode(), 0);
    }
}

// The test needs an event loop for its processes and timed waits but opens no window of its own,
// so a core application is enough.
QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
