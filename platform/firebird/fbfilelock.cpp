#include "fbfilelock.h"
#include "platform/firebird/fberror.h"

#include <QFile>
#include <QHash>
#include <QMutex>

#ifdef Q_OS_WIN
#include <QDir>
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fb {

namespace {

// The file's identity, so that one file by any of its names is one lock.
using FileId = QPair<quint64, quint64>;

#ifdef Q_OS_WIN
using Handle = HANDLE;
const Handle NoHandle = INVALID_HANDLE_VALUE;
// A byte range far past any database's end: Windows' locks are mandatory, so the engine's
// own reads and writes must never meet it.
constexpr DWORD LockOffsetHigh = 0x7FFF0000;

Handle openFile(const QString &path, FileId &id)
{
    const Handle h = CreateFileW(reinterpret_cast<const wchar_t *>(
                                     QDir::toNativeSeparators(path).utf16()),
                                 GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    BY_HANDLE_FILE_INFORMATION info;
    if (h == NoHandle || !GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        if (h != NoHandle)
            CloseHandle(h);
        return NoHandle;
    }
    id = {info.dwVolumeSerialNumber,
          quint64(info.nFileIndexHigh) << 32 | info.nFileIndexLow};
    return h;
}

// False when another process holds the lock; true also where the lock cannot be had at all.
bool lockFile(Handle h)
{
    OVERLAPPED at = {};
    at.OffsetHigh = LockOffsetHigh;
    if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
        return true;
    return GetLastError() != ERROR_LOCK_VIOLATION;
}

void closeFile(Handle h)
{
    CloseHandle(h);
}
#else
using Handle = int;
const Handle NoHandle = -1;

Handle openFile(const QString &path, FileId &id)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    struct stat info;
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        return NoHandle;
    }
    id = {info.st_dev, info.st_ino};
    return fd;
}

bool lockFile(Handle fd)
{
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

void closeFile(Handle fd)
{
    ::close(fd);
}
#endif

} // namespace

struct FileLock::Held {
    Held(Handle handle, FileId id) : h(handle), key(id) {}
    ~Held() { closeFile(h); }
    Held(const Held &) = delete;
    Held &operator=(const Held &) = delete;
    const Handle h;
    const FileId key;
};

namespace {
// A lock belongs to one open file (one handle on Windows), so a second in this process
// would refuse the first: attachments here share one.
QMutex heldMutex;
QHash<FileId, std::weak_ptr<FileLock::Held>> heldFiles;
} // namespace

FileLock::FileLock(const QString &path)
{
    FileId key;
    const Handle h = openFile(path, key);
    if (h == NoHandle)
        return;
    QMutexLocker lock(&heldMutex);
    if (auto held = heldFiles.value(key).lock()) {
        closeFile(h);
        m_held = std::move(held);
        return;
    }
    if (!lockFile(h)) {
        closeFile(h);
        throw Error("the database is open in another program");
    }
    m_held = std::make_shared<Held>(h, key);
    heldFiles.insert(key, m_held);
}

FileLock::~FileLock()
{
    QMutexLocker lock(&heldMutex);
    if (m_held && m_held.use_count() == 1)
        heldFiles.remove(m_held->key);
    m_held.reset();
}

} // namespace fb
