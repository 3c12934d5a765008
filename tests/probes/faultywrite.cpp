// Preloaded into the program by the tests: once the file named by KUVENTA_FAULT_ARM
// exists, the KUVENTA_FAULT_NTH-th (default first) write to the database file of a page of
// type KUVENTA_FAULT_PAGE (its first byte: 1 the header, 3 the transaction inventory, 5 a
// data page) fails with EIO, once, as a disk that fails for a moment would.

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using pwrite_fn = ssize_t (*)(int, const void *, size_t, off_t);

std::atomic<bool> failed;
std::atomic<int> seen; // writes of that type since armed

bool databaseFile(int fd)
{
    char link[64], path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n < 4)
        return false;
    path[n] = '\0';
    return std::strcmp(path + n - 4, ".GDB") == 0;
}

bool failsNow(int fd, const void *buf, size_t count)
{
    const char *arm = std::getenv("KUVENTA_FAULT_ARM");
    const char *page = std::getenv("KUVENTA_FAULT_PAGE");
    if (!arm || !page || count == 0 || failed || access(arm, F_OK) != 0 || !databaseFile(fd))
        return false;
    if (*static_cast<const unsigned char *>(buf) != std::atoi(page))
        return false;
    const char *nth = std::getenv("KUVENTA_FAULT_NTH");
    if (++seen < (nth ? std::atoi(nth) : 1))
        return false;
    return !failed.exchange(true);
}

ssize_t faulty(pwrite_fn real, int fd, const void *buf, size_t count, off_t offset)
{
    if (failsNow(fd, buf, count)) {
        errno = EIO;
        return -1;
    }
    return real(fd, buf, count, offset);
}

} // namespace

extern "C" {

ssize_t pwrite64(int fd, const void *buf, size_t count, off_t offset)
{
    static const auto real = reinterpret_cast<pwrite_fn>(dlsym(RTLD_NEXT, "pwrite64"));
    return faulty(real, fd, buf, count, offset);
}

ssize_t pwrite(int fd, const void *buf, size_t count, off_t offset)
{
    static const auto real = reinterpret_cast<pwrite_fn>(dlsym(RTLD_NEXT, "pwrite"));
    return faulty(real, fd, buf, count, offset);
}
}
