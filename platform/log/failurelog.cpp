/*
 * Writes a failure line to standard error and then appends it, dated, to a log file. The file lies
 * in the folder set beforehand, or in a per-user folder when none is set or the first write fails.
 * One mutex covers both the folder and the append, so threads of this process cannot mix a
 * rotation with a write.
 */
#include "failurelog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <cstdio>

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

bool append(const QString &path, const QByteArray &line)
{
    QFile file(path);
    // The new line counts towards the limit: 262,100 bytes plus a 100-byte line passes 262,144 and
    // rotates first. QFile::rename does not overwrite, hence the removal before it; if it still
    // fails, the full log is deleted.
    if (file.size() + line.size() > LogLimit && file.exists()) {
        const QString older = path + QStringLiteral(".1");
        QFile::remove(older);
        if (!file.rename(older))
            file.remove();
        // After a successful rename the object names the moved file, so it must be pointed back at
        // the log.
        file.setFileName(path);
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) ||
        !file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
#ifdef Q_OS_WIN
    // Older Notepads read a file without it in the ANSI code page.
    if (file.size() == 0 && file.write("\xEF\xBB\xBF") != 3)
        return false;
#endif
    return file.write(line) == line.size() && file.flush();
}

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
