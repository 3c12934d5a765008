#pragma once

#include "platform/firebird/fbengine.h"

#include <QByteArray>
#include <QString>

#include <iterator>

#ifndef Q_OS_WIN
#include <csignal>
#endif

// What the engine takes from the process around it: its lock folder and its root folder
// from the environment, set before its library loads, and the signal handlers it takes on
// its first call.
namespace fb::environment {

// A folder for the engine's lock files that belongs to this account alone, made when
// missing: under runtimeDir when that is an absolute path, else (or when that one has
// no room for them) under tempDir. On Linux runtimeDir is the session folder; a place
// that does not exist or cannot be reached is passed over, and the result is empty when
// a place is taken by anything but this account's private folder; on Windows it is the
// profile's local application data, which only the account may open. Throws when no such
// folder has room: the engine maps its lock files and would die of SIGBUS on a full
// filesystem.
QString lockFolder(const QByteArray &runtimeDir, const QString &tempDir, unsigned uid);

// FIREBIRD_LOCK names a lock folder of this account's own (lockFolder()) unless whoever
// started the program named one; throws when the one named has no room for the files.
void useOwnLockFolder();
// FIREBIRD names the engine's root for the library at that path (ClientLibrary::engineRoot),
// or the machine's own for a library the system's search finds.
void useRootFor(const QString &library, Engine engine);

#ifdef Q_OS_WIN
// The text in the ANSI code page; empty when that code page lacks one of its letters.
QByteArray ansi(const QString &text);
#endif

// On its first call in a process the engine's client takes SIGINT and SIGTERM for itself:
// either then shuts the engine down on a thread of its own, while the program's handler
// (called too) ends the program, and an exit in the middle of that shutdown crashes. A
// handler the program had set, or an ignored signal, is given back after the call; where
// the program set none, the engine's stays.
class ProgramSignals
{
public:
    ProgramSignals()
    {
#ifndef Q_OS_WIN
        for (std::size_t i = 0; i < std::size(Signals); ++i)
            m_had[i] = sigaction(Signals[i], nullptr, &m_saved[i]) == 0 &&
                       (m_saved[i].sa_flags & SA_SIGINFO || m_saved[i].sa_handler != SIG_DFL);
#endif
    }
    ProgramSignals(const ProgramSignals &) = delete;
    ProgramSignals &operator=(const ProgramSignals &) = delete;
    ~ProgramSignals()
    {
#ifndef Q_OS_WIN
        for (std::size_t i = 0; i < std::size(Signals); ++i)
            if (m_had[i])
                sigaction(Signals[i], &m_saved[i], nullptr);
#endif
    }

private:
#ifndef Q_OS_WIN
    static constexpr int Signals[] = {SIGINT, SIGTERM};
    struct sigaction m_saved[std::size(Signals)] = {};
    bool m_had[std::size(Signals)] = {};
#endif
};

} // namespace fb::environment
