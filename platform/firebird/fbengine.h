#pragma once

#include <QString>

#include <optional>

namespace fb {

// The engines the program carries. A file opens only with the one made for its on-disk
// structure: Firebird 3 opens nothing older, and a newer engine would change the file so
// that the older programs the school still uses could not open it again.
enum class Engine { Firebird3, Firebird25 };

// What a database file's header page says of its on-disk structure.
struct OnDiskStructure {
    int major = 0;  // without Firebird's own mark
    int minor = 0;
    bool firebird = true; // marked as Firebird's; InterBase's files are not
    QString text() const; // as a helper would read it: "11.2 (Firebird 2.5)"
};

// The structure of the file at path; nothing when it is missing, cannot be read or has no
// database header.
std::optional<OnDiskStructure> readOnDiskStructure(const QString &path);

// The engine that opens the file at path, read from its header before any engine is
// loaded. A file without a database header goes to Firebird 3, which says itself what is
// wrong with it. Throws Error, naming the structure found, when no engine of the program
// opens that structure.
Engine engineFor(const QString &path);

// "Firebird 3", "Firebird 2.5": for the log.
const char *engineName(Engine engine);

} // namespace fb
