#pragma once

#include <QString>

#include <memory>

namespace fb {

// Firebird 2.5's embedded engine lets any number of processes open a database and keeps
// them apart only through its lock table: in the lock folder on Linux, in objects named
// within one session on Windows. Two programs with different lock folders, or in two
// sessions, would both write the file. While an attachment of that engine lives, its
// process holds the file locked against other processes, as Firebird 3 does itself;
// attachments in one process share the lock.
class FileLock
{
public:
    // Throws Error when another process holds the file. A file that cannot be opened is
    // not locked: the engine says itself what is wrong with it.
    explicit FileLock(const QString &path);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    struct Held;

private:
    std::shared_ptr<Held> m_held;
};

} // namespace fb
