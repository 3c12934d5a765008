// The named-parameter scanner: every marker it takes out is a whole name, and what it
// gives the engine is the text less exactly those names.

#include "platform/firebird/fbsqlparams.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const fb::ParsedSql parsed = fb::ParsedSql::parse(text);

    qsizetype removed = 0;
    for (const QString &name : parsed.markerNames) {
        if (name.isEmpty() || !(name[0].isLetter() || name[0] == QLatin1Char('_')))
            std::abort();
        for (QChar c : name)
            if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$')))
                std::abort();
        removed += name.toUtf8().size(); // the colon becomes the '?'
    }
    if (parsed.sql.size() != text.toUtf8().size() - removed)
        std::abort();
    if (parsed.markerNames.size() > text.count(QLatin1Char(':')))
        std::abort();
    // Without a colon there is nothing to take out.
    if (!text.contains(QLatin1Char(':')) && parsed.sql != text.toUtf8())
        std::abort();
    return 0;
}
