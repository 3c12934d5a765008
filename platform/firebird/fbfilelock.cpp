#include "fbfilelock.h"
#include "fberror.h"

#ifndef Q_OS_WIN
#include <QFile>
#include <QHash>
#include <QMutex>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fb {

#ifdef Q_OS_WIN

struct FileLock::Held {};

FileLock::FileLock(const QString &) {}

#else

struct FileLock::Held {
    Held(int descriptor, QPair<quint64, quint64> id) : fd(descriptor), key(id) {}
    ~Held() { ::close(fd); }
    Held(const Held &) = delete;
    Held &operator=(const Held &) = delete;
    const int fd;
    const QPair<quint64, quint64> key;
};

namespace {
// By device and inode: one file by any of its names. A lock is taken on an open file
// description, so a second one in this process would refuse the first.
QMutex heldMutex;
QHash<QPair<quint64, quint64>, std::weak_ptr<FileLock::Held>> heldFiles;
} // namespace

FileLock::FileLock(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return;
    }
    const QPair<quint64, quint64> key(info.st_dev, info.st_ino);
    QMutexLocker lock(&heldMutex);
    if (auto held = heldFiles.value(key).lock()) {
        ::close(fd);
        m_held = std::move(held);
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            throw Error("the database is open in another program");
        return;
    }
    m_held = std::make_shared<Held>(fd, key);
    heldFiles.insert(key, m_held);
}

#endif

FileLock::~FileLock()
{
#ifndef Q_OS_WIN
    QMutexLocker lock(&heldMutex);
    if (m_held && m_held.use_count() == 1)
        heldFiles.remove(m_held->key);
    m_held.reset();
#endif
}

} // namespace fb
