#pragma once

#include <QString>

// The cause of every failure, for whoever helps the teacher: the boxes never say it. Each
// line goes to standard error, as a program started from a terminal shows it, and to a
// file that stays, since a program started from an icon has no standard error.
namespace failures {

// The file's name, in the folder of her database; when that folder cannot be written, in
// her own data folder (%LOCALAPPDATA%\KUVENTA20Lite, ~/.local/state/KUVENTA20Lite).
inline constexpr const char *LogFileName = "KUVENTA20Lite.log";
// Past this size the file becomes LogFileName + ".1", replacing the older one.
inline constexpr qint64 LogLimit = 256 * 1024;

// The folder of her database, where the file goes from now on.
void useFolder(const QString &folder);

// One line, "<program>: <text>", to standard error in the local encoding and, dated, to
// the file in UTF-8. Never throws: a line that cannot be written is lost, not the program.
void note(const QString &text);

// Where the next line goes: the file in the folder given, or in her data folder.
QString logFile();
QString userLogFile();

} // namespace failures
