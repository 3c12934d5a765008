/*
 * Checks how the INI reader turns raw bytes into a setting, first in memory and then through the
 * file system. The table-driven password rows hand whole file contents to the static lookup and
 * need no disk. The other tests point the reader at a Config.Ini path inside a temporary folder of
 * their own. There an absent file must give the caller's default, while something that is not a
 * regular file must make the constructor throw. No slot relies on what another leaves behind, so
 * each can be run alone.
 */
#include "platform/ini/inifile.h"

#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

class TestIniFile : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus _data and runs it once per row, so
    // the two names must change together.
    void password_data();
    void password();
    void missingFileReadsEmpty();
    void unreadableFileThrows_data();
    void unreadableFileThrows();
    void readsFromDisk_data();
    void readsFromDisk();
};

void TestIniFile::password_data()
{
    // Both columns are bytes rather than QString, so control characters and non-ASCII bytes reach
    // the parser and the comparison undecoded.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("plain") << QByteArray("[PRINCIPAL]\nPASSWORD=masterkey\n")
                           << QByteArray("masterkey");
    QTest::newRow("CR line ends") << QByteArray("[PRINCIPAL]\rPASSWORD=a\r") << QByteArray("a");
    QTest::newRow("CRLF line ends")
        << QByteArray("[PRINCIPAL]\r\nPASSWORD=a\r\n") << QByteArray("a");
    QTest::newRow("no final line end") << QByteArray("[PRINCIPAL]\nPASSWORD=a") << QByteArray("a");
    QTest::newRow("blanks and tabs stripped")
        << QByteArray("  [PRINCIPAL]\t\n\t PASSWORD \t=\t secreto  \n") << QByteArray("secreto");
    QTest::newRow("control characters stripped")
        << QByteArray("[PRINCIPAL]\x01\nPASSWORD=x\x1f\n") << QByteArray("x");
    // Trimming stops at the brackets: the blanks inside belong to the name, so a search for
    // PRINCIPAL finds no section and gives an empty result.
    QTest::newRow("blank inside brackets is another section")
        << QByteArray("[ PRINCIPAL ]\nPASSWORD=x\n") << QByteArray();
    QTest::newRow("semicolon comment")
        << QByteArray("[PRINCIPAL]\n;PASSWORD=old\nPASSWORD=new\n") << QByteArray("new");
    QTest::newRow("hash is no comment")
        << QByteArray("[PRINCIPAL]\n#PASSWORD=x\nPASSWORD=y\n") << QByteArray("y");
    QTest::newRow("semicolon after value kept")
        << QByteArray("[PRINCIPAL]\nPASSWORD=ab ;c\n") << QByteArray("ab ;c");
    QTest::newRow("value holds equals signs")
        << QByteArray("[PRINCIPAL]\nPASSWORD=a=b=c\n") << QByteArray("a=b=c");
    // Outer blanks go first and the quotes after them, so quoting is how a value keeps blanks at
    // its ends.
    QTest::newRow("double quotes removed")
        << QByteArray("[PRINCIPAL]\nPASSWORD=\" a b \"\n") << QByteArray(" a b ");
    QTest::newRow("single quotes removed")
        << QByteArray("[PRINCIPAL]\nPASSWORD='x'\n") << QByteArray("x");
    QTest::newRow("mixed quotes kept")
        << QByteArray("[PRINCIPAL]\nPASSWORD='x\"\n") << QByteArray("'x\"");
    // One quote is both the first and the last character of the value, so a pair has to mean at
    // least two characters.
    QTest::newRow("lone quote kept")
        << QByteArray("[PRINCIPAL]\nPASSWORD=\"\n") << QByteArray("\"");
    QTest::newRow("two quotes give empty")
        << QByteArray("[PRINCIPAL]\nPASSWORD=\"\"\n") << QByteArray();
    QTest::newRow("case of names ignored")
        << QByteArray("[principal]\npassword=x\n") << QByteArray("x");
    QTest::newRow("only a-z fold")
        << QByteArray("[PRINCIPAL]\nPASSWORD\xc3\xb1=x\nPASSWORD=y\n") << QByteArray("y");
    QTest::newRow("value case kept")
        << QByteArray("[PRINCIPAL]\nPASSWORD=MiClave\n") << QByteArray("MiClave");
    QTest::newRow("first key wins")
        << QByteArray("[PRINCIPAL]\nPASSWORD=one\nPASSWORD=two\n") << QByteArray("one");
    // The search ends with the first block of that name. It holds only USER, so the PASSWORD in
    // the later block is not reached.
    QTest::newRow("repeated section never searched")
        << QByteArray("[PRINCIPAL]\nUSER=x\n[OTRA]\n[PRINCIPAL]\nPASSWORD=late\n") << QByteArray();
    QTest::newRow("other section first")
        << QByteArray("[OTRA]\nPASSWORD=no\n[PRINCIPAL]\nPASSWORD=si\n") << QByteArray("si");
    QTest::newRow("lines before any header ignored")
        << QByteArray("PASSWORD=no\n[PRINCIPAL]\n") << QByteArray();
    QTest::newRow("empty value") << QByteArray("[PRINCIPAL]\nPASSWORD=\n") << QByteArray();
    QTest::newRow("missing section") << QByteArray("[OTRA]\nPASSWORD=x\n") << QByteArray();
    // The three bytes stand before the bracket, so the line is no header and PASSWORD falls
    // outside any section. In the next row a line break follows them and only that first line is
    // lost.
    QTest::newRow("byte-order mark spoils first header")
        << QByteArray("\xef\xbb\xbf[PRINCIPAL]\nPASSWORD=x\n") << QByteArray();
    QTest::newRow("byte-order mark harmless before a later header")
        << QByteArray("\xef\xbb\xbf\n[PRINCIPAL]\nPASSWORD=x\n") << QByteArray("x");
    // The literal is split because a hex escape swallows every hex digit after it, and the letter
    // a is one.
    QTest::newRow("bytes kept as they are") << QByteArray("[PRINCIPAL]\nPASSWORD=contrase\xc3\xb1"
                                                          "a\n")
                                            << QByteArray("contrase\xc3\xb1"
                                                          "a");
}

void TestIniFile::password()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, expected);
    // A null and an empty QByteArray compare equal, so an empty expectation covers a missing
    // section, a missing key and an empty value alike.
    QCOMPARE(IniFile::lookUp(content, "PRINCIPAL", "PASSWORD"), expected);
}

void TestIniFile::missingFileReadsEmpty()
{
    QTemporaryDir dir;
    const IniFile ini(dir.filePath("Config.Ini"));
    QCOMPARE(ini.readString("PRINCIPAL", "PASSWORD", "default"), QByteArray("default"));
}

void TestIniFile::unreadableFileThrows_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a folder") << "folder";
#ifndef Q_OS_WIN // Windows' file systems have no FIFOs
    QTest::newRow("a FIFO, which would block start-up") << "fifo";
#endif
}

// Anything but a regular file where the settings should be cannot be read as settings.
void TestIniFile::unreadableFileThrows()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath("Config.Ini");
    if (kind == "folder")
        QVERIFY(QDir(dir.path()).mkdir("Config.Ini"));
#ifndef Q_OS_WIN
    else
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // Should the FIFO be opened after all, a writer comes along so that the test fails
    // instead of hanging.
    std::atomic<bool> done = false;
    std::thread unblock([&] {
        for (int i = 0; i < 50 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Reached after 50 waits of 100 ms, about five seconds, if the constructor has still not
        // returned. Opening the write end releases a reader blocked on the FIFO. O_NONBLOCK makes
        // this open fail when there is no reader, so the helper cannot hang in its turn.
        if (!done)
            if (const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
                fd >= 0)
                ::close(fd);
    });
#endif
    bool threw = false;
    try {
        IniFile ini(path);
    } catch (const IniFile::Error &) {
        threw = true;
    }
#ifndef Q_OS_WIN
    // The thread uses path and done by reference and must be joined before it is destroyed, or
    // std::terminate runs. That is why the outcome waits in threw: a failing QVERIFY returns from
    // the function at once.
    done = true;
    unblock.join();
#endif
    QVERIFY(threw);
}

void TestIniFile::readsFromDisk_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("plain folder") << "";
    // A name outside the ANSI code page of a Western Windows, and one inside it.
    QTest::newRow("folder named with ñ and Ω") << "Escuela Año Ω";
}

void TestIniFile::readsFromDisk()
{
    QFETCH(QString, folder);
    QTemporaryDir dir;
    // mkpath refuses an empty name, so the plain row passes "." for the temporary folder itself.
    QVERIFY(QDir(dir.path()).mkpath(folder.isEmpty() ? "." : folder));
    QFile f(QDir(dir.filePath(folder)).filePath("Config.Ini"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("; ajustes\r\n[PRINCIPAL]\r\nPASSWORD=masterkey\r\n");
    // Closing flushes the buffered bytes; without it the reader could find the file still empty.
    f.close();
    QCOMPARE(IniFile(f.fileName()).readString("PRINCIPAL", "PASSWORD"), QByteArray("masterkey"));
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
