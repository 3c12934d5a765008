#include "fbenvironment.h"
#include "platform/firebird/fbclientlibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <optional>

#ifndef Q_OS_WIN
#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fb::environment {

#ifdef Q_OS_WIN
// The text in the ANSI code page; empty when that code page lacks one of its letters.
QByteArray ansi(const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    return QString::fromLocal8Bit(bytes) == text ? bytes : QByteArray();
}
#endif

namespace {

// The lock table and the monitoring area, 1 MiB each when the engine starts, with room to
// grow: reserved for a moment, so that a full disk is found before the engine maps its
// files there.
constexpr qint64 RoomForLocks = 4 << 20;

#ifdef Q_OS_WIN
bool hasRoomForLocks(const QString &folder)
{
    // Windows allocates what a file is extended to: the extension fails on a full disk.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".room-XXXXXX")));
    return probe.open() && probe.resize(RoomForLocks);
}

#else
bool hasRoomForLocks(const QByteArray &folder)
{
    QByteArray probe = folder + "/.room-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return false;
    const int failed = ::posix_fallocate(fd, 0, RoomForLocks);
    ::close(fd);
    ::unlink(probe.constData());
    return failed == 0;
}
#endif

// The machine's own FIREBIRD, as the process started with it, for a library the system's
// search finds: an engine of ours named in it before must not become another's root.
std::optional<QByteArray> machineRoot()
{
    static const std::optional<QByteArray> value =
        qEnvironmentVariableIsSet("FIREBIRD") ? std::optional(qgetenv("FIREBIRD")) : std::nullopt;
    return value;
}

void setRoot(const std::optional<QByteArray> &value)
{
    // Never set twice to the same: once other threads run, changing the environment is
    // unsafe. Only a process that loads both engines, the tests', changes it once more.
    if (!value) {
        if (qEnvironmentVariableIsSet("FIREBIRD"))
            qunsetenv("FIREBIRD");
    } else if (!qEnvironmentVariableIsSet("FIREBIRD") || qgetenv("FIREBIRD") != *value) {
        qputenv("FIREBIRD", *value);
    }
}

} // namespace

// The engine's default lock folder (/tmp/firebird, C:\ProgramData\firebird) is shared by
// every account, and the first account to use it keeps the others out. Two programs still
// never open one file at once: the engine also locks the database file itself. Set before
// the library loads.
void useOwnLockFolder()
{
    if (const QByteArray named = qgetenv("FIREBIRD_LOCK"); !named.isEmpty()) {
        // Named by whoever started the program, and as deadly to the engine when full. One
        // it cannot make or write is left to the engine's own message.
#ifdef Q_OS_WIN
        const QString folder = QString::fromLocal8Bit(named);
        const QString &probe = folder;
#else
        const QString folder = QFile::decodeName(named);
        const QByteArray &probe = named;
#endif
        if (QDir().mkpath(folder) && QFileInfo(folder).isWritable() && !hasRoomForLocks(probe))
            throw Error("no room for the engine's lock files in " + named.toStdString());
        return;
    }
#ifdef Q_OS_WIN
    const QString folder = lockFolder(
        qEnvironmentVariable("LOCALAPPDATA").toUtf8(), QDir::tempPath(), 0);
    // Not by a short name: the engine checks its mapped files by their long names. Without
    // a name it can take, the engine keeps its own folder.
    if (const QByteArray value = ansi(QDir::toNativeSeparators(folder)); !value.isEmpty())
        qputenv("FIREBIRD_LOCK", value);
#else
    const QString folder =
        lockFolder(qgetenv("XDG_RUNTIME_DIR"), QDir::tempPath(), ::getuid());
    if (!folder.isEmpty())
        qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
#endif
}

// A copy of our own must not take its engine and configuration from an installed server's
// folder, whatever the machine's FIREBIRD says; a library of the system's takes the
// machine's. Set before the library loads.
void useRootFor(const QString &library, const Engine engine)
{
    machineRoot();
    const QString root = QDir::isAbsolutePath(library)
                             ? ClientLibrary::engineRoot(QFileInfo(library).path(), engine)
                             : QString();
    if (root.isEmpty()) {
        setRoot(machineRoot());
        return;
    }
    // A folder the engine cannot be told of: the client library then takes its own folder,
    // the program's, as the root.
    const QByteArray value = ClientLibrary::engineFileName(root);
    setRoot(value.isEmpty() ? std::nullopt : std::optional(value));
}

QString lockFolder(const QByteArray &runtimeDir, const QString &tempDir, const unsigned uid)
{
#ifdef Q_OS_WIN
    // Under the user's own profile, which only the account and the administrators may open.
    Q_UNUSED(uid);
    const QString local = QString::fromUtf8(runtimeDir);
    QStringList places;
    if (!local.isEmpty() && QDir::isAbsolutePath(local))
        places << QDir(local).filePath(QStringLiteral("firebird"));
    places << QDir(tempDir).filePath(QStringLiteral("firebird"));
    QString full;
    for (const QString &path : places) {
        if (!QDir().mkpath(path))
            continue;
        if (hasRoomForLocks(path))
            return path;
        full = path;
    }
    if (full.isEmpty())
        return {};
    throw Error("no room for the engine's lock files in " + full.toStdString());
#else
    const QString runtime = QFile::decodeName(runtimeDir);
    QStringList places;
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime))
        places << QDir(runtime).filePath(QStringLiteral("firebird"));
    places << QDir(tempDir).filePath(QStringLiteral("firebird-%1").arg(uid));
    QString full;
    for (const QString &path : places) {
        const QByteArray native = QFile::encodeName(path);
        ::mkdir(native.constData(), 0700);
        // A place that cannot be had (a session folder that is gone, or another account's
        // that su kept) is no threat: the next one serves.
        struct stat info;
        if (::lstat(native.constData(), &info) != 0) {
            if (errno == ENOENT || errno == EACCES || errno == ENOTDIR)
                continue;
            return {};
        }
        // A shared place: anything already there that is not this account's own private
        // folder (another's, a link, open to others) could be used to spoil our locks.
        if (!S_ISDIR(info.st_mode) || info.st_uid != uid || (info.st_mode & 077) != 0)
            return {};
        if (hasRoomForLocks(native))
            return path;
        full = path;
    }
    if (full.isEmpty())
        return {};
    throw Error("no room for the engine's lock files in " + QFile::encodeName(full).toStdString());
#endif
}

} // namespace fb::environment
