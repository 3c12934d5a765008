#include "platform/log/failurelog.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#ifndef Q_OS_WIN
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

// The lines kept for whoever helps the teacher: where they go and how much is kept.
class TestFailureLog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void lineBesideTheDatabase();
    void keepsTwoFilesAtMost();
    void userFolderWhenTheDatabaseFolderCannotBeWritten();
#ifndef Q_OS_WIN
    void onlyARegularFileIsWritten_data();
    void onlyARegularFileIsWritten();
    void wholeLinesOnAFullDisk();
    void twoWritersKeepEveryLineAndTheLimit();
#endif
};

namespace {

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

#ifdef Q_OS_WIN
const QByteArray LineEnd = "\r\n";
const QByteArray Start = "\xEF\xBB\xBF";
#else
const QByteArray LineEnd = "\n";
const QByteArray Start;
#endif

} // namespace

void TestFailureLog::init()
{
    QCoreApplication::setApplicationName("KUVENTA20Lite");
    failures::useFolder({});
}

void TestFailureLog::lineBesideTheDatabase()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath("Escuela Año Ω");
    QVERIFY(QDir().mkpath(folder));
    failures::useFolder(folder);
    const QString log = QDir(folder).filePath("KUVENTA20Lite.log");
    QCOMPARE(failures::logFile(), log);

    const QString database = QDir::toNativeSeparators(QDir(folder).filePath("KUVENTA20.GDB"));
    failures::note(database + ": I/O error during \"open\"\n  operation");
    failures::note("segunda");
    const QByteArray text = contents(log);
    QVERIFY2(text.startsWith(Start), text.constData());
    const QList<QByteArray> lines = text.mid(Start.size()).split('\n');
    QCOMPARE(lines.size(), 3);
    // Dated, then the program and the text on one line, in UTF-8 whatever the code page.
    QCOMPARE(lines[0].left(20).count('-'), 2);
    QCOMPARE(lines[0].mid(20), ("KUVENTA20Lite: " + database + ": I/O error during \"open\" operation")
                                   .toUtf8() + LineEnd.chopped(1));
    QCOMPARE(lines[1].mid(20), "KUVENTA20Lite: segunda" + LineEnd.chopped(1));
    QVERIFY(lines[2].isEmpty());
}

void TestFailureLog::keepsTwoFilesAtMost()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    failures::useFolder(dir.path());
    const QString log = dir.filePath("KUVENTA20Lite.log"), older = log + ".1";
    const QString long_(1000, QLatin1Char('x'));
    // Three times the limit: the file turns over twice.
    for (int i = 0; i < 3 * failures::LogLimit / 1000; ++i)
        failures::note(QString::number(i) + long_);
    failures::note("la última");

    QVERIFY(QFile(log).size() <= failures::LogLimit);
    QVERIFY(QFile(older).size() <= failures::LogLimit);
    QVERIFY(QFile(older).size() > failures::LogLimit - 2000);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    QVERIFY(contents(log).endsWith("KUVENTA20Lite: la última" + LineEnd));
    // Nothing lost at the turn: the older file ends on the line before the newer's first.
    const QByteArray last = contents(older).split('\n').at(contents(older).count('\n') - 1);
    const QByteArray first = contents(log).mid(Start.size()).split('\n').first();
    const int lastNumber = last.mid(35).split('x').first().toInt();
    QCOMPARE(first.mid(35).split('x').first().toInt(), lastNumber + 1);
}

void TestFailureLog::userFolderWhenTheDatabaseFolderCannotBeWritten()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString home = dir.filePath("datos");
#ifdef Q_OS_WIN
    qputenv("LOCALAPPDATA", QDir::toNativeSeparators(home).toLocal8Bit());
#else
    qputenv("XDG_STATE_HOME", QFile::encodeName(home));
#endif
    const QString expected = QDir(home).filePath("KUVENTA20Lite/KUVENTA20Lite.log");
    QCOMPARE(failures::userLogFile(), expected);
    // A file where the folder should be: nothing can be written there.
    QFile blocker(dir.filePath("no-folder"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    failures::useFolder(blocker.fileName());
    failures::note("sin carpeta");
    QVERIFY2(contents(expected).endsWith("KUVENTA20Lite: sin carpeta" + LineEnd),
             contents(expected).constData());
}

#ifndef Q_OS_WIN

void TestFailureLog::onlyARegularFileIsWritten_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a FIFO, which would wait for a reader") << "fifo";
    QTest::newRow("a link to a FIFO") << "link";
}

// Whatever stands where the log goes that is not a plain file is left alone, at once, and
// the line goes to her own data folder.
void TestFailureLog::onlyARegularFileIsWritten()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    qputenv("XDG_STATE_HOME", QFile::encodeName(dir.filePath("datos")));
    const QString log = dir.filePath("KUVENTA20Lite.log");
    const QString fifo = kind == "fifo" ? log : dir.filePath("tubo");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    if (kind == "link")
        QVERIFY(QFile::link(fifo, log));
    failures::useFolder(dir.path());
    failures::note("no espera");
    QVERIFY(contents(failures::userLogFile()).endsWith("KUVENTA20Lite: no espera" + LineEnd));
}

// A disk with no room for the whole line leaves nothing of it: the next line starts on a
// line of its own.
void TestFailureLog::wholeLinesOnAFullDisk()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    qputenv("XDG_STATE_HOME", QFile::encodeName(dir.filePath("datos")));
    failures::useFolder(dir.path());
    const QString log = dir.filePath("KUVENTA20Lite.log");
    failures::note("primera");
    const QByteArray first = contents(log);
    // No file may grow past a few bytes more than the log has: writing fails part way.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved;
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = rlim_t(first.size() + 10);
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    failures::note("una línea que no cabe entera en lo que queda del disco");
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &saved), 0);
    std::signal(SIGXFSZ, SIG_DFL);
    QCOMPARE(contents(log), first);
    failures::note("siguiente");
    QCOMPARE(contents(log).split('\n').size(), 3);
    QVERIFY(contents(log).endsWith(LineEnd + contents(log).split('\n')[1] + LineEnd));
    QVERIFY(contents(log).split('\n')[1].endsWith("KUVENTA20Lite: siguiente"));
}

// Two programs writing at once, each past the limit: neither loses a line of what is kept,
// and neither file grows past the limit.
void TestFailureLog::twoWritersKeepEveryLineAndTheLimit()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    failures::useFolder(dir.path());
    const QString log = dir.filePath("KUVENTA20Lite.log"), older = log + ".1";
    const QString long_(900, QLatin1Char('x'));
    const int lines = int(failures::LogLimit / 1000);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    const char who = child == 0 ? 'B' : 'A';
    for (int i = 0; i < lines; ++i)
        failures::note(QString("%1%2 ").arg(who).arg(i, 5, 10, QLatin1Char('0')) + long_);
    if (child == 0)
        ::_exit(0);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    QVERIFY(QFile(log).size() <= failures::LogLimit);
    QVERIFY(QFile(older).size() <= failures::LogLimit);
    // From its first line kept, each writer's lines are all there, in order, each whole.
    for (const char writer : {'A', 'B'}) {
        QList<int> seen;
        for (const QString &path : {older, log})
            for (const QByteArray &line : contents(path).split('\n'))
                if (const qsizetype at = line.indexOf(": " + QByteArray(1, writer)); at >= 0) {
                    QCOMPARE(line.size() - at - 2, 6 + 1 + 900);
                    seen << line.mid(at + 3, 5).toInt();
                }
        QVERIFY(!seen.isEmpty());
        QCOMPARE(seen.last(), lines - 1);
        for (int i = 1; i < seen.size(); ++i)
            QCOMPARE(seen[i], seen[i - 1] + 1);
    }
}

#endif

QTEST_GUILESS_MAIN(TestFailureLog)
#include "tst_failurelog.moc"
