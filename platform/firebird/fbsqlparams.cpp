/*
 * Rewrites ':NAME' parameters as '?' in one left-to-right scan. Each step copies or replaces a
 * whole stretch of text and moves i past it, so a colon inside quotes or a comment is never tested
 * as a parameter.
 */
#include "fbsqlparams.h"

namespace fb {

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}
bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

} // namespace

ParsedSql ParsedSql::parse(const QString &text)
{
    ParsedSql out;
    QString sql;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = text[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Doubled quotes inside are just two steps of this loop.
            qsizetype end = text.indexOf(c, i + 1);
            // A quote that is not closed takes the rest of the text along.
            end = end < 0 ? n : end + 1;
            sql += text.mid(i, end - i);
            i = end;
        } else if (c == QLatin1Char('-') && i + 1 < n && text[i + 1] == QLatin1Char('-')) {
            // The newline is left for the next step, which copies it like any other character.
            qsizetype end = text.indexOf(QLatin1Char('\n'), i);
            end = end < 0 ? n : end;
            sql += text.mid(i, end - i);
            i = end;
        } else if (c == QLatin1Char('/') && i + 1 < n && text[i + 1] == QLatin1Char('*')) {
            qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            end = end < 0 ? n : end + 2;
            sql += text.mid(i, end - i);
            i = end;
        } else if (c == QLatin1Char(':') && i + 1 < n && isNameStart(text[i + 1])) {
            // In ':ID,' the name is 'ID' and the comma is left for the next step; in '12:30' the
            // digit fails isNameStart(), so the colon is copied.
            qsizetype end = i + 1;
            while (end < n && isNamePart(text[end]))
                ++end;
            out.markerNames << text.mid(i + 1, end - i - 1);
            sql += QLatin1Char('?');
            i = end;
        } else {
            sql += c;
            ++i;
        }
    }
    out.sql = sql.toUtf8();
    return out;
}

} // namespace fb
