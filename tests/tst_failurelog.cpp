/*
 * Sends lines through failures::note() and reads the log files back as bytes. The folder set by
 * useFolder() outlives a single call, so init() clears it before each test and the test then
 * chooses its own before its first note(). The application name set in init() counts as well: it
 * forms the log's file name and the prefix of each line.
 */
#include "failurelog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The lines kept for whoever helps the teacher: where they go and how much is kept.
class TestFailureLog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void lineBesideTheDatabase();
    void keepsTwoFilesAtMost();
    void userFolderWhenTheDatabaseFolderCannotBeWritten();
};

namespace {

// A file that cannot be opened reads as empty, so a log that was never written fails the
// comparison that follows.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

#ifdef Q_OS_WIN
const QByteArray LineEnd = "\r\n";
// UTF-8's byte order mark, expected once, at the start of a log on Windows.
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
    // Windows-1252 has the ñ but not the Ω, so a path or a line forced through that code page
    // would not survive.
    const QString folder = dir.filePath("Escuela Año Ω");
    QVERIFY(QDir().mkpath(folder));
    failures::useFolder(folder);
    const QString log = QDir(folder).filePath("KUVENTA20Lite.log");
    QCOMPARE(failures::logFile(), log);

    const QString database = QDir::toNativeSeparators(QDir(folder).filePath("KUVENTA20.GDB"));
    // The line break and the two blanks after it must come out as a single blank, which keeps one
    // note on one line.
    failures::note(database + ": I/O error during \"open\"\n  operation");
    failures::note("segunda");
    const QByteArray text = contents(log);
    QVERIFY2(text.startsWith(Start), text.constData());
    const QList<QByteArray> lines = text.mid(Start.size()).split('\n');
    // Two lines make three pieces, because the text after the last line feed is an empty one.
    QCOMPARE(lines.size(), 3);
    // Dated, then the program and the text on one line, in UTF-8 whatever the code page.
    QCOMPARE(lines[0].left(20).count('-'), 2);
    // The date takes the first 20 bytes. The split has removed the line feed, so chopped(1) leaves
    // what still stands before it: a CR on Windows, nothing elsewhere.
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
    // Each note has 1000 letters besides its number, date and prefix, so 3 * LogLimit / 1000 notes
    // come to roughly three times the limit.
    const QString long_(1000, QLatin1Char('x'));
    // Three times the limit: the file turns over twice.
    for (int i = 0; i < 3 * failures::LogLimit / 1000; ++i)
        failures::note(QString::number(i) + long_);
    failures::note("la última");

    QVERIFY(QFile(log).size() <= failures::LogLimit);
    QVERIFY(QFile(older).size() <= failures::LogLimit);
    // The turn must come only when the file is nearly full. A line is little more than 1000 bytes,
    // so 2000 leaves room for one that no longer fitted.
    QVERIFY(QFile(older).size() > failures::LogLimit - 2000);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    QVERIFY(contents(log).endsWith("KUVENTA20Lite: la última" + LineEnd));
    // Nothing lost at the turn: the older file ends on the line before the newer's first.
    const QByteArray last = contents(older).split('\n').at(contents(older).count('\n') - 1);
    const QByteArray first = contents(log).mid(Start.size()).split('\n').first();
    // The number starts after 35 bytes, 20 of date and 15 of "KUVENTA20Lite: ", and ends at the
    // first x: "12xxx" gives 12.
    const int lastNumber = last.mid(35).split('x').first().toInt();
    QCOMPARE(first.mid(35).split('x').first().toInt(), lastNumber + 1);
}

void TestFailureLog::userFolderWhenTheDatabaseFolderCannotBeWritten()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // This folder is not created here; the log can only appear in it if note() makes the missing
    // folders itself.
    const QString home = dir.filePath("datos");
#ifdef Q_OS_WIN
    // The user's folder comes from the environment, so pointing it into dir keeps the test out of
    // the real account's files. It has to be set before userLogFile() is asked.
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

QTEST_GUILESS_MAIN(TestFailureLog)
#include "tst_failurelog.moc"
