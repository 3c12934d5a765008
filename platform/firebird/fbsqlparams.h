#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace fb {

// A statement with ':NAME' parameters turned into the '?' markers the engine takes.
struct ParsedSql {
    QByteArray sql;          // UTF-8, markers in place
    QStringList markerNames; // one per '?', in order; a name may come more than once

    // Names are found outside string literals, quoted identifiers and comments.
    static ParsedSql parse(const QString &text);
};

} // namespace fb
