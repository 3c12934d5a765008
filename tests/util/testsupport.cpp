/*
 * Supplies what the test suites share: the choice of database engine, recorders for message boxes
 * and standard error, temporary program folders and short SQL helpers. The engine is read once
 * from the environment and handed to sampledb before main runs; the same choice then decides which
 * tools are used and what is installed beside a copied program. The recorders work through their
 * lifetime, starting in the constructor and putting things back in the destructor. The SQL helpers
 * open a connection of their own for each call, so they see only what others have committed.
 */
#include "testsupport.h"

#include "platform/firebird/fbquery.h"
#include "platform/messages/messagebox.h"
#include "tools/sampledb.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <cstdio>
#include <fcntl.h>
#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

fb::Engine testEngine()
{
    // Read once and kept, so changing the variable later in the run has no effect. Only the exact
    // text "2.5" selects Firebird 2.5; unset or anything else means Firebird 3.
    static const fb::Engine engine = qgetenv("KUVENTA_TEST_ENGINE") == "2.5"
                                         ? fb::Engine::Firebird25
                                         : fb::Engine::Firebird3;
    return engine;
}

QString firebirdTool(const QString &name)
{
#ifdef FIREBIRD25_TOOLS
    if (testEngine() == fb::Engine::Firebird25)
        return QStringLiteral(FIREBIRD25_TOOLS "/") + name;
#endif
    // The bare name, with no folder, so the tool must be found through the search path.
    return name;
}

QProcessEnvironment firebirdToolEnvironment()
{
    // A copy to give to a child process; the test's own environment is not changed.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Its lock files beside the program's, not in the machine's shared /tmp/firebird.
    if (const QString runtime = env.value("XDG_RUNTIME_DIR"); !runtime.isEmpty())
        env.insert("FIREBIRD_LOCK", runtime + "/firebird");
#ifdef FIREBIRD25_TOOLS
    if (testEngine() == fb::Engine::Firebird25)
        env.insert("FIREBIRD", QStringLiteral(FIREBIRD25_ROOT));
#endif
    return env;
}

namespace {
void makeFilesWithTestEngine()
{
    sampledb::useEngine(testEngine());
}
} // namespace
// Runs while the program's static objects are being set up, so a suite need not call anything
// before it makes its first file.
Q_CONSTRUCTOR_FUNCTION(makeFilesWithTestEngine)

BoxRecorder::BoxRecorder(QMessageBox::StandardButton answer)
{
    // The hook holds a pointer to this recorder, which must therefore stay in place while it is
    // set. The box's details are copied, so they outlast the box.
    messages::setHook([this, answer](QMessageBox &box) {
        boxes.append({box.icon(), box.windowTitle(), box.text(), box.standardButtons()});
        return answer;
    });
}

BoxRecorder::~BoxRecorder()
{
    // Leaves no hook at all rather than putting an earlier one back, so recorders are not to be
    // nested.
    messages::setHook({});
}

bool isToday(const QDate &date, const QDate &before)
{
    return date == before || date == QDate::currentDate();
}

StderrCapture::StderrCapture()
{
    // Text still buffered belongs to the old target and must leave before descriptor 2 is changed.
    // Redirecting the descriptor also catches output that does not go through the C library's
    // stderr.
    std::fflush(stderr);
    m_saved = ::dup(2);
    const int fd = ::open(QFile::encodeName(m_dir.filePath("stderr")).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
        ::dup2(fd, 2);
        ::close(fd);
    }
}

StderrCapture::~StderrCapture()
{
    // Flushed while descriptor 2 still leads to the file, then put back. This body runs before
    // m_dir is destroyed, so the file is no longer held open here when its folder is removed.
    std::fflush(stderr);
    ::dup2(m_saved, 2);
    ::close(m_saved);
}

QByteArray StderrCapture::text() const
{
    // Brings the file up to date before it is read from the start, so each call returns everything
    // written so far.
    std::fflush(stderr);
    QFile f(m_dir.filePath("stderr"));
    // Windows' C library writes its line ends as CR LF.
    return f.open(QIODevice::ReadOnly) ? f.readAll().replace("\r\n", "\n")
                                       : QByteArray("(not captured)");
}

ProgramFolder::ProgramFolder()
{
    if (!m_dir.isValid())
        qFatal("no temporary program folder: %s", qPrintable(m_dir.errorString()));
}

bool ProgramFolder::writeFile(const QString &name, const QByteArray &bytes) const
{
    QFile f(file(name));
    // The flush is part of the check: write() may only fill a buffer, and a full disk would show
    // up when it is emptied.
    if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush())
        return true;
    // qFail marks the test as failed but does not leave it, so the caller has to return on false.
    QTest::qFail(qPrintable("could not write " + f.fileName() + ": " + f.errorString()),
                 __FILE__, __LINE__);
    return false;
}

bool ProgramFolder::install(const QString &program, const QString &executable) const
{
    // QFile::copy does not overwrite, so 'executable' must not exist yet.
    if (!QFile::copy(program, executable)) {
        QTest::qFail(qPrintable("could not copy " + program), __FILE__, __LINE__);
        return false;
    }
#if defined(FIREBIRD25_ROOT) && !defined(Q_OS_WIN)
    // Linked where it can be, since the tests make many folders; copied elsewhere. Its
    // own files, not a link to the build's folder, which another account may not reach.
    if (testEngine() == fb::Engine::Firebird25) {
        const QDir from(QStringLiteral(FIREBIRD25_ROOT));
        const QDir to(file(QStringLiteral("firebird-2.5")));
        // Lists files only, at every depth, so the folders they need are made one by one below. A
        // file lib/x under the root lands in firebird-2.5/lib/x.
        QDirIterator it(from.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            const QString target = to.filePath(from.relativeFilePath(source));
            // A hard link fails across file systems, for one, and then the file is copied. A
            // linked file shares its contents with the build's, so tests must not write into it in
            // place.
            if (!QDir().mkpath(QFileInfo(target).path()) ||
                (::link(QFile::encodeName(source).constData(),
                        QFile::encodeName(target).constData()) != 0 &&
                 !QFile::copy(source, target))) {
                QTest::qFail(qPrintable("could not place " + target), __FILE__, __LINE__);
                return false;
            }
        }
    }
#endif
    return true;
}

namespace {

void attach(fb::Connection &db, const QString &database)
{
    db.DatabaseName = database;
    db.UserName = "SYSDBA";
    db.Open();
}

} // namespace

namespace {

// The first row of 'select', each column handed to 'take' (null as "<null>").
template <typename T, typename Take> QList<T> readFirstRow(const QString &database,
                                                          const QString &select, Take take)
{
    // The order of declaration matters: locals are destroyed in reverse, so the fields go before
    // the query, and the query before its transaction and connection.
    fb::Connection db;
    attach(db, database);
    fb::Transaction tr(db);
    fb::Query q(&db, &tr);
    q.setSQL({select});
    std::vector<std::unique_ptr<fb::Field>> fields;
    // Fields are bound at open, so the first open only learns the column names.
    q.Open();
    for (const auto &name : q.columnNames())
        fields.emplace_back(new fb::Field(q, QString::fromUtf8(name), fb::Field::Kind::String));
    q.Close();
    q.Open();
    QList<T> out;
    // A stored text "<null>" would look the same as a real null.
    for (const auto &f : fields)
        out << (f->IsNull() ? T("<null>") : take(*f));
    return out;
}

} // namespace

QStringList firstRow(const QString &database, const QString &select)
{
    return readFirstRow<QString>(database, select, [](const fb::Field &f) { return f.AsString(); });
}

QList<QByteArray> firstRowBytes(const QString &database, const QString &select)
{
    return readFirstRow<QByteArray>(database, select,
                                    [](const fb::Field &f) { return f.AsBytes(); });
}

void execute(const QString &database, const QString &sql)
{
    fb::Connection db;
    attach(db, database);
    fb::Transaction tr(db);
    fb::Query q(&db, &tr);
    q.setSQL({sql});
    q.ExecSQL();
    // Committed so that a later firstRow, on another connection, sees the change.
    tr.Commit();
}

QStringList tableInCharacterSet(const QString &set, QByteArray (*encode)(const QString &))
{
    QString ddl = sampledb::configTableDdl();
    // Matches inside VARCHAR(30) as well as CHAR(10), and puts the set right after the length,
    // ahead of NOT NULL. SMALLINT and TIMESTAMP columns stay as they are.
    if (!set.isEmpty())
        ddl.replace(QRegularExpression("(CHAR\\(\\d+\\))"), "\\1 CHARACTER SET " + set);
    // Hex literals carry the encoded bytes unchanged: JOSÉ in Latin-1 becomes x'4a4f53c9'. The
    // other values are plain ASCII and can stand as quoted text.
    auto hex = [encode](const QString &text) { return "x'" + encode(text).toHex() + "'"; };
    // Starts with a DROP, so the database must already have the table. The statements are to be
    // run in this order, each committed before the next.
    return {"DROP TABLE CFG_SISTEMA", ddl,
            "INSERT INTO CFG_SISTEMA VALUES ('CHIAPAS', 'SEP', 'TUXTLA', '2026-2027', "
            "'2026-09-30', '07DPR0123K', " +
                hex("ESCUELA NIÑOS HÉROES") + ", " + hex("MARÍA LÓPEZ") + ", " + hex("JOSÉ RUIZ") +
                ", 3, 'B', '1', '3B1')"};
}
