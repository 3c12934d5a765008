#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace fb {

// How a name is written in the code page the engine reads file names in; empty when that
// code page lacks one of its letters.
using Spelling = std::function<QByteArray(const QString &)>;
// The short (8.3) name of an existing file or folder; empty when it has none.
using ShortName = std::function<QString(const QString &)>;

// The name a Windows engine is given for the file at nativePath: spelled in its code page,
// else by the file's short name, else, for a file still to be made, by its folder's short
// name and its own spelled name. Empty when none can be had: a name the engine rewrites
// itself (the UTF-8 one, whose missing letters it replaces by look-alikes) may open another
// file.
QByteArray nameInCodePage(const QString &nativePath, const Spelling &spell,
                          const ShortName &shortName);

} // namespace fb
