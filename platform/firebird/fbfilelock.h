#pragma once

#include <QString>

#include <memory>

namespace fb {

// Firebird 2.5's embedded engine on Linux lets any number of processes open a database and
// keeps them apart only through the lock files of its lock folder; two programs with
// different lock folders (two accounts, two sessions) would both write the file. While an
// attachment of that engine lives, its process holds the file locked, as Firebird 3 and
// the Windows engines do themselves; attachments in one process share the lock.
class FileLock
{
public:
    // Throws Error when another process holds the file. A file that cannot be opened is
    // not locked: the engine says itself what is wrong with it. Does nothing on Windows,
    // where the engine opens the file for itself alone.
    explicit FileLock(const QString &path);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    struct Held;

private:
    std::shared_ptr<Held> m_held;
};

} // namespace fb
