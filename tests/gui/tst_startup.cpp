#include "platform/firebird/fbconnection.h"
#include "tests/util/testsupport.h"
#include "tools/sampledb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdlib>
#include <memory>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The whole start-up, run as the program runs: its own process, its own folder, started
// from somewhere else.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void startsOnlyWithDatabase_data();
    void startsOnlyWithDatabase();
    void endsCleanlyOnSignals_data();
    void endsCleanlyOnSignals();
    void badFiles_data();
    void badFiles();
    void anyAccount_data();
    void anyAccount();
    void commitWithFailingWrite_data();
    void commitWithFailingWrite();
    void fullLockFolder_data();
    void fullLockFolder();
    void keepsAnInheritedIgnore();
    void passesOverALibraryThatIsNoClient();
    void olderFileWithoutItsEngine();
    void folderNameNotText();
    void iconComesAfterFirstPaint();
};

namespace {

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<not a readable file>");
}

constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;

// Starts the probe as the given account ("root" or "nobody"), with the engine left to
// choose its lock folder: no FIREBIRD_LOCK, and XDG_RUNTIME_DIR only when given.
// Where a program without a session folder keeps its lock files: any account may make its
// folder here, and it all goes when the tests end.
std::unique_ptr<QTemporaryDir> probeTemp;

void startProbe(QProcess &process, const QString &exe, const QString &account,
                const QString &runtimeDir = {}, const QStringList &arguments = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("FIREBIRD_LOCK");
    env.remove("XDG_RUNTIME_DIR");
    env.insert("TMPDIR", probeTemp->path());
    if (!runtimeDir.isEmpty())
        env.insert("XDG_RUNTIME_DIR", runtimeDir);
    process.setProcessEnvironment(env);
    if (account == "nobody")
        process.start("setpriv",
                      QStringList{"--reuid=nobody", "--regid=nogroup", "--clear-groups", exe} +
                          arguments);
    else
        process.start(exe, arguments);
}

// Runs the probe to its end and returns what it printed.
QStringList runProbe(const QString &exe, const QString &account, int &exitCode,
                     const QString &runtimeDir = {})
{
    QProcess process;
    startProbe(process, exe, account, runtimeDir);
    exitCode = -1;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {"the program did not end by itself"};
    exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

bool chown(const QString &path, uid_t uid, gid_t gid)
{
    return ::chown(QFile::encodeName(path).constData(), uid, gid) == 0;
}

// The signals a process ignores, as the kernel tells (SigIgn, bit n-1 for signal n).
quint64 ignoredSignals(qint64 pid)
{
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("SigIgn:"))
            return line.mid(7).trimmed().toULongLong(nullptr, 16);
    return 0;
}

const QStringList Started{"SHOWN maximized=1 escuela=ESC. PRIM. BENITO JUÁREZ GARCÍA"};
const QStringList Refused{"BOX caption=Error text=Imposible Acceder a la Información"};

} // namespace

void TestStartup::initTestCase()
{
    probeTemp = std::make_unique<QTemporaryDir>();
    QVERIFY(probeTemp->isValid());
    QVERIFY(QFile::setPermissions(probeTemp->path(), QFile::Permissions(0x7777)));
}

void TestStartup::cleanupTestCase()
{
    probeTemp.reset();
}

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
    QVERIFY(program.install(STARTUP_PROBE, exe));
    if (withDatabase) {
        sampledb::createSample(program.database());
        QVERIFY(program.writeFile("Config.Ini", "[PRINCIPAL]\nPASSWORD=masterkey\n"));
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
    QTest::addColumn<QString>("state"); // what is on screen when the signal comes
    QTest::newRow("SIGTERM, as kill and a task manager send it") << int(SIGTERM) << "main";
    QTest::newRow("SIGINT, Ctrl+C in the terminal") << int(SIGINT) << "main";
    QTest::newRow("SIGHUP, the terminal or the session closing") << int(SIGHUP) << "main";
    QTest::newRow("SIGTERM with the start-up error box open") << int(SIGTERM) << "error box";
    QTest::newRow("SIGTERM with the date's calendar dropped down") << int(SIGTERM) << "calendar";
}

// A signal ends the program as closing its window does: with status 0, never a crash, and
// the database let go for the next program.
void TestStartup::endsCleanlyOnSignals()
{
    QFETCH(int, signal);
    QFETCH(QString, state);
    // The database is missing, and the box that says so stays on screen.
    const bool atErrorBox = state == "error box";
    ProgramFolder program;
    const QString exe = program.file("KUVENTA20Lite");
    QVERIFY(program.install(STARTUP_PROBE, exe));
    QStringList before;
    if (!atErrorBox) {
        sampledb::createSample(program.database());
        before = firstRow(program.database(), "SELECT * FROM CFG_SISTEMA");
    }

    QProcess process;
    QStringList arguments{atErrorBox ? "--hold-boxes" : "--stay", "--signals"};
    if (state == "calendar")
        arguments << "--calendar";
    process.start(exe, arguments);
    QVERIFY(process.waitForStarted());
    const QByteArray seen = atErrorBox ? "BOX" : state == "calendar" ? "CALENDAR" : "SHOWN";
    QByteArray output;
    QTRY_VERIFY2_WITH_TIMEOUT((output += process.readAllStandardOutput()).contains(seen),
                              output.constData(), 30000);
    // The engine's client must not have taken the signal: its own shutdown would race the
    // program's end.
    QVERIFY2(output.contains("SIGNALS own") && !output.contains("SIGNALS taken"),
             output.constData());
    QCOMPARE(::kill(pid_t(process.processId()), signal), 0);
    // A generous guard only: the end is the event waited for.
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
    if (!atErrorBox)
        QCOMPARE(firstRow(program.database(), "SELECT * FROM CFG_SISTEMA"), before);
}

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
    QVERIFY(program.install(STARTUP_PROBE, exe));
    const QString db = program.database(), ini = program.file("Config.Ini");
    const bool asOrdinaryUser = database == "read-only" || settings == "unreadable";

    if (database == "folder") {
        QVERIFY(QDir().mkdir(db));
    } else {
        sampledb::createSample(db);
        QFile f(db);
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
        QVERIFY(program.writeFile("Config.Ini", junk));
    } else if (settings == "big") {
        QVERIFY(program.writeFile("Config.Ini", QByteArray("[OTRA]\r\nCLAVE=").append(50 << 20, 'x')));
    } else {
        QVERIFY(program.writeFile("Config.Ini", "[PRINCIPAL]\r\nPASSWORD=masterkey\r\n"));
    }

    if (asOrdinaryUser) {
        for (const QString &path : {program.path(), db, ini})
            QVERIFY(chown(path, Nobody, NoGroup));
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
    const QByteArray dbBefore = contents(db), iniBefore = contents(ini);

    int exitCode = -1;
    const QStringList output = runProbe(exe, asOrdinaryUser ? "nobody" : "root", exitCode);
    QCOMPARE(exitCode, 0);
    QCOMPARE(output, starts ? Started : Refused);
    QVERIFY(contents(ini) == iniBefore);
    if (!starts)
        QVERIFY(contents(db) == dbBefore);

    // The cause stays beside her database, one dated line naming it; nothing on a start.
    const QString log = program.file("KUVENTA20Lite.log");
    if (starts) {
        QVERIFY2(!QFile::exists(log), contents(log).constData());
    } else {
        const QList<QByteArray> lines = contents(log).split('\n');
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].contains(" KUVENTA20Lite: " + QFile::encodeName(db) + ": "),
                 lines[0].constData());
        QVERIFY(lines[1].isEmpty());
    }

    if (database == "second") {
        QCOMPARE(::kill(pid_t(first.processId()), SIGTERM), 0);
        QVERIFY(first.waitForFinished(10000));
        QCOMPARE(first.exitCode(), 0);
    }
}

void TestStartup::anyAccount_data()
{
    // Who has the database open already (nobody when empty), with which session folder
    // ("A", "B" or none), and who starts the program next.
    QTest::addColumn<QString>("firstAccount");
    QTest::addColumn<QString>("firstRuntime");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("runtime");
    QTest::addColumn<bool>("starts");

    QTest::newRow("ordinary account after root used the engine, no session folder") << ""
                                                                                    << ""
                                                                                    << "nobody"
                                                                                    << "" << true;
    QTest::newRow("ordinary account after root used the engine, session folder") << ""
                                                                                 << ""
                                                                                 << "nobody"
                                                                                 << "A" << true;
    QTest::newRow("root first, then an ordinary account") << "root"
                                                          << "A"
                                                          << "nobody"
                                                          << "B" << false;
    QTest::newRow("an ordinary account first, then root") << "nobody"
                                                          << ""
                                                          << "root"
                                                          << "" << false;
    QTest::newRow("same account twice, each with its own lock folder") << "root"
                                                                       << "A"
                                                                       << "root"
                                                                       << "B" << false;
    QTest::newRow("same account twice, one lock folder") << "nobody"
                                                         << "A"
                                                         << "nobody"
                                                         << "A" << false;
}

// Whatever other accounts did with the engine before, the program starts under any account
// with no settings of the engine's given; and two programs never have one database open
// at once, under one account or two, sharing a lock folder or not.
void TestStartup::anyAccount()
{
    QFETCH(QString, firstAccount);
    QFETCH(QString, firstRuntime);
    QFETCH(QString, account);
    QFETCH(QString, runtime);
    QFETCH(bool, starts);

    // The engine's shared default lock folder, as root leaves it after using the engine.
    const QString shared = "/tmp/firebird";
    if (!QFileInfo::exists(shared)) {
        QVERIFY(QDir().mkdir(shared));
        QVERIFY(QFile::setPermissions(shared, QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ExeOwner | QFile::ReadOther |
                                                  QFile::ExeOther));
    }
    QCOMPARE(QFileInfo(shared).ownerId(), 0u);

    ProgramFolder program;
    const QString exe = program.file("KUVENTA20Lite");
    QVERIFY(program.install(STARTUP_PROBE, exe));
    sampledb::createSample(program.database());
    QVERIFY(program.writeFile("Config.Ini", "[PRINCIPAL]\nPASSWORD=masterkey\n"));
    for (const QString &path :
         {program.path(), exe, program.database(), program.file("Config.Ini")})
        QVERIFY(chown(path, Nobody, NoGroup));

    // Session folders, private to the account that uses them.
    QTemporaryDir sessionA, sessionB;
    auto session = [&](const QString &name, const QString &owner) {
        if (name.isEmpty())
            return QString();
        const QString path = (name == "A" ? sessionA : sessionB).path();
        if (owner == "nobody")
            chown(path, Nobody, NoGroup);
        return path;
    };

    QProcess first;
    if (!firstAccount.isEmpty()) {
        startProbe(first, exe, firstAccount, session(firstRuntime, firstAccount), {"--stay"});
        QByteArray output;
        QTRY_VERIFY2_WITH_TIMEOUT((output += first.readAllStandardOutput()).startsWith("SHOWN"),
                                  output.constData(), 30000);
    }
    const QByteArray before = contents(program.database());

    int exitCode = -1;
    const QString runtimeDir = session(runtime, account);
    QCOMPARE(runProbe(exe, account, exitCode, runtimeDir), starts ? Started : Refused);
    QCOMPARE(exitCode, 0);
    if (!starts)
        QVERIFY(contents(program.database()) == before);
    if (!runtimeDir.isEmpty()) {
        // The engine kept its lock files in the account's own folder.
        const QFileInfo locks(runtimeDir + "/firebird");
        QVERIFY(locks.isDir());
        QCOMPARE(locks.ownerId(), account == "nobody" ? uint(Nobody) : 0u);
        // Firebird 2.5's start is refused by the file's lock before its engine makes any.
        if (testEngine() == fb::Engine::Firebird3)
            QVERIFY(!QDir(locks.filePath()).isEmpty());
    }

    if (!firstAccount.isEmpty()) {
        QCOMPARE(::kill(pid_t(first.processId()), SIGTERM), 0);
        QVERIFY(first.waitForFinished(10000));
        QCOMPARE(first.exitCode(), 0);
    }
}

void TestStartup::commitWithFailingWrite_data()
{
    QTest::addColumn<int>("page"); // the type of the page whose write fails
    QTest::addColumn<QStringList>("setup");  // of the sample database first
    QTest::addColumn<QString>("typed");      // as the director
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("director"); // what the file holds afterwards
    QTest::addColumn<QString>("step"); // what the log names as failed

    const QString ok = "BOX caption=Information text=El registro de datos fue EXITOSO";
    const QString error = "BOX caption=Error text=Error al registrar los datos";
    const QString noAccess = "BOX caption=Error text=Imposible Acceder a la Información";
    const QString sample = "MARÍA GUADALUPE LÓPEZ PÉREZ";
    const QString commit = "committing";
    QTest::newRow("the changed data page: not stored")
        << 5 << QStringList{} << "ANA PEÑA" << QStringList{error} << sample << commit;
    QTest::newRow("the commit's mark in the transaction inventory: not stored")
        << 3 << QStringList{} << "ANA PEÑA" << QStringList{error} << sample << commit;
    // The header is written when the next transaction starts, to read the record back.
    QTest::newRow("the header, after the commit: stored, the record then unreadable")
        << 1 << QStringList{} << "ANA PEÑA" << QStringList{ok, noAccess} << "ANA PEÑA"
        << "starting the transaction \"SELECT *\"";
    // What the file holds compares equal to what was sent, but is not it.
    QTest::newRow("accents a collation ignores: not stored")
        << 5
        << QStringList{"ALTER TABLE CFG_SISTEMA DROP NOM_DIRECTOR",
                       "ALTER TABLE CFG_SISTEMA ADD NOM_DIRECTOR VARCHAR(60) CHARACTER SET UTF8 "
                       "COLLATE UNICODE_CI_AI",
                       "UPDATE CFG_SISTEMA SET NOM_DIRECTOR = 'JOSE PEREZ'"}
        << "JOSÉ PÉREZ" << QStringList{error} << "JOSE PEREZ" << commit;
    QTest::newRow("two blanks more: not stored")
        << 5 << QStringList{} << sample + "  " << QStringList{error} << sample << commit;
}

// Whichever write of a registration fails, the boxes say what the file holds, and each
// failure leaves one line with the step and the engine's words on standard error.
void TestStartup::commitWithFailingWrite()
{
    QFETCH(int, page);
    QFETCH(QStringList, setup);
    QFETCH(QString, typed);
    QFETCH(QStringList, boxes);
    QFETCH(QString, director);
    QFETCH(QString, step);
    ProgramFolder program;
    const QString exe = program.file("KUVENTA20Lite");
    QVERIFY(program.install(STARTUP_PROBE, exe));
    sampledb::createSample(program.database());
    for (const QString &sql : setup)
        execute(program.database(), sql);

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_PRELOAD", FAULTY_WRITE);
    env.insert("KUVENTA_FAULT_ARM", program.file("armed"));
    env.insert("KUVENTA_FAULT_PAGE", QString::number(page));
    // A sanitized program takes the preloaded library before its runtime.
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
    process.setProcessEnvironment(env);
    process.start(exe, {"--register", typed});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QStringList shown;
    for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split('\n'))
        if (line.startsWith("BOX"))
            shown << line;
    QCOMPARE(shown, boxes);
    QCOMPARE(firstRowBytes(program.database(), "SELECT CAST(NOM_DIRECTOR AS VARCHAR(240) "
                                                "CHARACTER SET OCTETS) AS D FROM CFG_SISTEMA"),
             QList<QByteArray>{director.toUtf8()});
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(err.contains("KUVENTA20Lite: " + program.database() + ": " + step +
                          ": I/O error during \"write\""),
             qPrintable(err));
}

void TestStartup::fullLockFolder_data()
{
    QTest::addColumn<bool>("tempFullToo");
    QTest::addColumn<bool>("named"); // the full one named by FIREBIRD_LOCK
    QTest::addColumn<QString>("seen");
    QTest::newRow("the session folder full: the temporary folder serves")
        << false << false << "SHOWN maximized=1 escuela=ESC. PRIM. BENITO JUÁREZ GARCÍA";
    QTest::newRow("both full: refused")
        << true << false << "BOX caption=Error text=Imposible Acceder a la Información";
    QTest::newRow("FIREBIRD_LOCK full: refused")
        << false << true << "BOX caption=Error text=Imposible Acceder a la Información";
}

// A full filesystem where the engine's lock files go ends neither the start nor the
// program with a signal.
void TestStartup::fullLockFolder()
{
    QFETCH(bool, tempFullToo);
    QFETCH(bool, named);
    QFETCH(QString, seen);
    ProgramFolder program;
    const QString exe = program.file("KUVENTA20Lite");
    QVERIFY(program.install(STARTUP_PROBE, exe));
    sampledb::createSample(program.database());
    const QString full = program.file("full");
    const QString temp = program.file("temp");
    QVERIFY(QDir().mkpath(full) && QDir().mkpath(temp));

    // A small filesystem of its own, filled, seen by the program alone.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("FIREBIRD_LOCK");
    if (named)
        env.insert("FIREBIRD_LOCK", full);
    env.insert("XDG_RUNTIME_DIR", full);
    env.insert("TMPDIR", tempFullToo ? full : temp);
    QProcess process;
    process.setProcessEnvironment(env);
    process.start("unshare", {"--mount", "--propagation", "private", "sh", "-c",
                              "mount -t tmpfs -o size=1m,mode=0700 none \"$0\" && "
                              "(dd if=/dev/zero of=\"$0/fill\" bs=4k 2>/dev/null; true) && "
                              "exec \"$1\"",
                              full, exe});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    QCOMPARE(out.split('\n', Qt::SkipEmptyParts), QStringList{seen});
    if (!tempFullToo && !named)
        QVERIFY(QFileInfo(QDir(temp).filePath("firebird-0")).isDir());
    else
        QVERIFY2(QString::fromUtf8(process.readAllStandardError())
                     .contains("no room for the engine's lock files"),
                 "the cause is said on standard error");
}

// Started under nohup, the hang-up of the terminal leaves the program running; it still
// ends on SIGTERM.
void TestStartup::keepsAnInheritedIgnore()
{
    ProgramFolder program;
    const QString exe = program.file("KUVENTA20Lite");
    QVERIFY(program.install(STARTUP_PROBE, exe));
    sampledb::createSample(program.database());
    QProcess process;
    process.start("sh", {"-c", "trap '' HUP; exec \"$0\" --stay", exe});
    QByteArray output;
    QTRY_VERIFY2_WITH_TIMEOUT((output += process.readAllStandardOutput()).contains("SHOWN"),
                              output.constData(), 30000);
    // The ignore it inherited stands: no handler of its own could end it.
    QCOMPARE(ignoredSignals(process.processId()) & (1ull << (SIGHUP - 1)), 1ull << (SIGHUP - 1));
    QCOMPARE(::kill(pid_t(process.processId()), SIGHUP), 0);
    QCOMPARE(ignoredSignals(process.processId()) & (1ull << (SIGHUP - 1)), 1ull << (SIGHUP - 1));
    QCOMPARE(process.state(), QProcess::Running);
    QCOMPARE(::kill(pid_t(process.processId()), SIGTERM), 0);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
}

// A library of the client's name beside the program that lacks its entry points is passed
// over for the next place the client is found.
void TestStartup::passesOverALibraryThatIsNoClient()
{
    ProgramFolder program;
    const QString exe = program.file("KUVENTA20Lite");
    QVERIFY(program.install(STARTUP_PROBE, exe));
    QVERIFY(QFile::copy(FAULTY_WRITE, program.file("libfbclient.so.2")));
    sampledb::createSample(program.database());
    int exitCode = -1;
    QCOMPARE(runProbe(exe, "root", exitCode), Started);
    QCOMPARE(exitCode, 0);
}

// Decoding the icon waits for the first paint, and the icon comes with all its sizes.
// An older file in a folder without the engine that opens it: the box, the cause in the
// log, and no other engine tried in its place.
void TestStartup::olderFileWithoutItsEngine()
{
    if (testEngine() == fb::Engine::Firebird25)
        QSKIP("the Firebird 3 run makes the older file itself");
    ProgramFolder program;
    const QString exe = program.file("KUVENTA20Lite");
    QVERIFY(program.install(STARTUP_PROBE, exe));
    sampledb::useEngine(fb::Engine::Firebird25);
    sampledb::createSample(program.database());
    sampledb::useEngine(fb::Engine::Firebird3);
    const QByteArray before = contents(program.database());
    int exitCode = -1;
    QCOMPARE(runProbe(exe, "root", exitCode), Refused);
    QCOMPARE(exitCode, 0);
    QVERIFY(contents(program.database()) == before);
    const QByteArray log = contents(program.file("KUVENTA20Lite.log"));
    QVERIFY2(log.contains("the Firebird 2.5 engine, the one for this file, could not be loaded"),
             log.constData());
    QVERIFY2(!log.contains("on-disk structure") && !log.contains("libfbclient"), log.constData());
}

// A folder whose name is not UTF-8, as an old unzip leaves it. The program is started
// through a link, as from a shortcut: Qt cannot name the folder, yet the program must work
// in it and in no other. Firebird 2.5 opens the file by its bytes; Firebird 3 cannot name
// it at all and refuses, and the cause goes beside the program.
void TestStartup::folderNameNotText()
{
    ProgramFolder program;
    QVERIFY(program.install(STARTUP_PROBE, program.file("KUVENTA20Lite")));
    sampledb::createSample(program.database());
    QVERIFY(program.writeFile("Config.Ini", "[PRINCIPAL]\nPASSWORD=masterkey\n"));
    const QByteArray base = QFile::encodeName(program.path());
    const QByteArray odd = base + "Escuela A\xf1o/";
    QVERIFY(::mkdir(odd.constData(), 0755) == 0);
    for (const QByteArray name : {"KUVENTA20Lite", "KUVENTA20.GDB", "Config.Ini", "firebird-2.5"})
        QVERIFY(::rename((base + name).constData(), (odd + name).constData()) == 0 ||
                errno == ENOENT);
    QVERIFY(::symlink((odd + "KUVENTA20Lite").constData(), (base + "acceso").constData()) == 0);
    const bool rootLogBefore = QFile::exists("/KUVENTA20Lite.log");

    QProcess process;
    startProbe(process, program.file("acceso"), "root", {}, {"--register", "ANA PEÑA"});
    const bool ended = process.waitForFinished(60000);
    // Back to a name the test can reach, and QTemporaryDir can remove.
    QVERIFY(::rename(odd.constData(), (base + "vuelta").constData()) == 0);
    QVERIFY(ended);
    const QStringList output =
        QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    const QString back = program.file("vuelta/");
    const QByteArray log = contents(back + "KUVENTA20Lite.log");
    if (testEngine() == fb::Engine::Firebird25) {
        QCOMPARE(output.value(0), Started.value(0));
        QVERIFY2(output.contains("BOX caption=Information text=El registro de datos fue EXITOSO"),
                 qPrintable(output.join('\n')));
        QCOMPARE(firstRow(back + "KUVENTA20.GDB", "SELECT NOM_DIRECTOR FROM CFG_SISTEMA"),
                 QStringList{"ANA PEÑA"});
    } else {
        QCOMPARE(output, Refused);
        QVERIFY2(log.contains("KUVENTA20.GDB: "), log.constData());
    }
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(!QFile::exists(program.file("KUVENTA20Lite.log")));
    QVERIFY(rootLogBefore || !QFile::exists("/KUVENTA20Lite.log"));
}

void TestStartup::iconComesAfterFirstPaint()
{
    ProgramFolder program;
    const QString exe = program.file("KUVENTA20Lite");
    QVERIFY(program.install(STARTUP_PROBE, exe));
    sampledb::createSample(program.database());
    QProcess process;
    process.start(exe, {"--paint"});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    const QStringList lines =
        QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.filter("ICON").value(0), QString("ICON sizes=6"));
    QCOMPARE(lines.filter("FIRST PAINT"), QStringList{"FIRST PAINT icon=0"});
}

// Rows here make the engine's shared lock folder /tmp/firebird as root, which would keep
// every other account out of the engine. A watcher outside the suite's process tree removes
// it once the suite has ended, however it ended (the timeout's kill included), unless it
// was there before.
void removeSharedLockFolderAtTheEnd()
{
    const char *const shared = "/tmp/firebird";
    if (::access(shared, F_OK) == 0)
        return;
    const pid_t suite = ::getpid();
    const pid_t first = ::fork();
    if (first != 0) {
        if (first > 0)
            ::waitpid(first, nullptr, 0);
        return;
    }
    ::setsid();
    if (::fork() != 0)
        ::_exit(0);
    // Nothing of the suite's output held open: whoever reads it sees its end.
    const int null = ::open("/dev/null", O_RDWR);
    for (int fd = 0; fd < 3; ++fd)
        ::dup2(null, fd);
    while (::kill(suite, 0) == 0 || errno == EPERM)
        ::usleep(200 * 1000);
    ::execlp("rm", "rm", "-rf", shared, static_cast<char *>(nullptr));
    ::_exit(1);
}

int main(int argc, char *argv[])
{
    removeSharedLockFolderAtTheEnd();
    QCoreApplication app(argc, argv);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_startup.moc"
