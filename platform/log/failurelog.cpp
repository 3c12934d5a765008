#include "failurelog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <cstdio>

#ifndef Q_OS_WIN
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace failures {

namespace {

QMutex &lock()
{
    static QMutex mutex;
    return mutex;
}

QString &folderInUse()
{
    static QString folder;
    return folder;
}

#ifdef Q_OS_WIN
constexpr const char *LineEnd = "\r\n";
#else
constexpr const char *LineEnd = "\n";
#endif

#ifdef Q_OS_WIN
bool append(const QString &path, const QByteArray &line)
{
    QFile file(path);
    if (file.size() + line.size() > LogLimit && file.exists()) {
        const QString older = path + QStringLiteral(".1");
        QFile::remove(older);
        if (!file.rename(older))
            file.remove();
        file.setFileName(path);
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) ||
        !file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    // Older Notepads read a file without it in the ANSI code page.
    if (file.size() == 0 && file.write("\xEF\xBB\xBF") != 3)
        return false;
    return file.write(line) == line.size() && file.flush();
}
#else
// One whole line or nothing, in a regular file only, and never waiting on what stands
// there: a FIFO would hang the program, a full disk would leave half a line for the next
// to be glued onto. Writers in other processes take turns through a lock on the file, so
// that a turn-over by one is seen by the other and both keep to the limit.
bool append(const QString &path, const QByteArray &line)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    const QByteArray name = QFile::encodeName(path);
    const QByteArray older = name + ".1";
    for (int attempt = 0; attempt < 4; ++attempt) {
        const int fd = ::open(name.constData(),
                              O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC,
                              0644);
        if (fd < 0)
            return false;
        struct stat opened, named;
        bool ok = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode);
        // Another writer's turn is short; one that holds the lock for longer is not waited for.
        bool locked = false;
        for (int wait = 0; ok && !locked && wait < 200; ++wait) {
            locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
            if (!locked)
                ::usleep(5000);
        }
        ok = ok && locked;
        // Turned over while this one waited: the line goes to the new file.
        if (ok && (::stat(name.constData(), &named) != 0 || named.st_ino != opened.st_ino ||
                   named.st_dev != opened.st_dev || ::fstat(fd, &opened) != 0)) {
            ::close(fd);
            continue;
        }
        if (ok && opened.st_size > 0 && opened.st_size + line.size() > LogLimit) {
            ok = ::rename(name.constData(), older.constData()) == 0;
            ::close(fd);
            if (ok)
                continue;
            return false;
        }
        if (ok) {
            // Room for the whole line first, where the filesystem can say; else a short
            // write is taken back.
            const int room = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, opened.st_size, line.size());
            ok = room == 0 || (errno != ENOSPC && errno != EDQUOT);
        }
        if (ok) {
            const ssize_t written = ::write(fd, line.constData(), size_t(line.size()));
            ok = written == line.size();
            if (!ok && written > 0 && ::ftruncate(fd, opened.st_size) != 0)
                ok = false;
        }
        ::close(fd);
        return ok;
    }
    return false;
}
#endif

} // namespace

void useFolder(const QString &folder)
{
    QMutexLocker locked(&lock());
    folderInUse() = folder;
}

QString userLogFile()
{
#ifdef Q_OS_WIN
    QString base = qEnvironmentVariable("LOCALAPPDATA");
#else
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(base))
        base = QDir::home().filePath(QStringLiteral(".local/state"));
#endif
    if (!QDir::isAbsolutePath(base))
        base = QDir::tempPath();
    return QDir(base).filePath(QStringLiteral("KUVENTA20Lite/") + QLatin1String(LogFileName));
}

QString logFile()
{
    QMutexLocker locked(&lock());
    const QString &folder = folderInUse();
    return folder.isEmpty() ? userLogFile() : QDir(folder).filePath(QLatin1String(LogFileName));
}

void note(const QString &text)
{
    const QString line =
        QCoreApplication::applicationName() + QStringLiteral(": ") + text.simplified();
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);

    const QByteArray dated =
        (QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ")) + line)
            .toUtf8() +
        LineEnd;
    // logFile() takes the same non-recursive mutex, so calling it after locking here would
    // deadlock.
    const QString first = logFile();
    QMutexLocker locked(&lock());
    if (!append(first, dated))
        append(userLogFile(), dated);
}

} // namespace failures
