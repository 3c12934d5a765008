#pragma once

#include "platform/firebird/fbengine.h"

#include <QDate>
#include <QList>
#include <QMessageBox>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The engine this run of a suite makes its database files with: CTest runs each suite that
// touches a database once for every engine the program carries (KUVENTA_TEST_ENGINE=2.5 for
// Firebird 2.5's older structure). Every file made through sampledb follows it.
fb::Engine testEngine();

// Firebird's own tool (gfix, isql, gbak) of the test engine, and the environment it runs in:
// Firebird 2.5's from the build's copy, with that engine's root and the suite's lock folder.
QString firebirdTool(const QString &name);
QProcessEnvironment firebirdToolEnvironment();

// Whether 'date' is today for code that read the clock after 'before' was read and before
// now: the day of either moment, when the two straddle midnight.
bool isToday(const QDate &date, const QDate &before);

// One message box as the user would have seen it.
struct ShownBox {
    QMessageBox::Icon icon;
    QString caption;
    QString text;
    QMessageBox::StandardButtons buttons;
};

// Records every box while alive instead of showing it, answering with 'answer'.
class BoxRecorder
{
public:
    explicit BoxRecorder(QMessageBox::StandardButton answer = QMessageBox::Ok);
    ~BoxRecorder();
    QList<ShownBox> boxes;
};

// What the process writes to standard error while alive, kept in a file of its own.
class StderrCapture
{
public:
    StderrCapture();
    ~StderrCapture();
    QByteArray text() const;

private:
    QTemporaryDir m_dir;
    int m_saved = -1;
};

// A temporary program folder with a database and, optionally, a Config.Ini. Without the
// folder the process stops at once: nothing may be written where it would have been.
class ProgramFolder
{
public:
    ProgramFolder();
    QString path() const { return m_dir.path() + QLatin1Char('/'); }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    QString database() const { return file(QStringLiteral("KUVENTA20.GDB")); }
    // False, with the test failed, when the file could not be written whole.
    [[nodiscard]] bool writeFile(const QString &name, const QByteArray &bytes) const;
    // A program copied in as 'executable', with the engine a teacher's folder carries for
    // the test engine's files beside it. False, with the test failed, when it could not be.
    [[nodiscard]] bool install(const QString &program, const QString &executable) const;

private:
    QTemporaryDir m_dir;
};

// Runs SQL against a database file outside the program and returns the first row's columns
// as text (null as "<null>").
QStringList firstRow(const QString &database, const QString &select);
// The same, each column as the bytes stored; columns need names of their own (AS ...).
QList<QByteArray> firstRowBytes(const QString &database, const QString &select);
void execute(const QString &database, const QString &sql);

// The configuration table made again with every text column in 'set' (none when empty),
// its names ESCUELA NIÑOS HÉROES, MARÍA LÓPEZ and JOSÉ RUIZ as 'encode' turns them into
// bytes.
QStringList tableInCharacterSet(const QString &set, QByteArray (*encode)(const QString &));
