#pragma once

#include <QString>

// Where the running program's own files are, under a name every file call of this process
// reaches. Qt names a folder by its letters: on Linux a folder whose name is not UTF-8
// (the bytes an old unzip leaves) has none, and Qt then gives no folder at all.
namespace files {

// The executable's folder, without a trailing separator; empty when it cannot be named,
// and then no other folder stands in for it.
QString programFolder();

} // namespace files
