#include "formatsettings.h"

#include <QList>

#include <cstring>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#endif

namespace loc {

namespace {

// A format taken apart: fields in our letters, and the text between them.
struct Piece {
    QString field;     // "dd", "mmm", "AM/PM"...; empty for text
    char numeric = 0;  // d, m, y, h, n or s for a field written as a number
    QString text;
};

using Pieces = QList<Piece>;

void addText(Pieces &pieces, const QString &text)
{
    if (!pieces.isEmpty() && pieces.last().field.isEmpty())
        pieces.last().text += text;
    else
        pieces.append({{}, 0, text});
}

void addField(Pieces &pieces, const QString &field)
{
    const QChar first = field.front();
    const bool number = field.size() <= 2 || first == QLatin1Char('y');
    const char letter = char(first.toLatin1());
    pieces.append({field, number && QByteArrayView("dmyhns").contains(letter) ? letter : char(0),
                   {}});
}

Pieces fromStrftimeText(const QString &in, int depth = 0)
{
    Pieces pieces;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] != QLatin1Char('%') || i + 1 >= in.size()) {
            addText(pieces, in[i]);
            continue;
        }
        char flag = 0;
        char f = in[++i].toLatin1();
        // Padding flags and the alternative forms (%Ey, %Od) write the same fields.
        while ((f == 'E' || f == 'O' || f == '-' || f == '_' || f == '0' || f == '^' ||
                f == '#') &&
               i + 1 < in.size()) {
            if (f == '-')
                flag = f;
            f = in[++i].toLatin1();
        }
        const bool unpadded = flag == '-';
        auto expand = [&](const char *text) {
            if (depth < 2)
                for (const Piece &p : fromStrftimeText(QLatin1String(text), depth + 1))
                    p.field.isEmpty() ? addText(pieces, p.text) : pieces.append(p);
        };
        switch (f) {
        case 'd': addField(pieces, unpadded ? "d" : "dd"); break;
        case 'e': addField(pieces, "d"); break;
        case 'm': addField(pieces, unpadded ? "m" : "mm"); break;
        case 'y': addField(pieces, "yy"); break;
        case 'Y':
        case 'G': addField(pieces, "yyyy"); break;
        case 'C': {
            // The century followed by the year in it is the whole year.
            const qsizetype yearAt = in.indexOf(QLatin1Char('y'), i + 1);
            const QStringView between = QStringView(in).mid(i + 1, yearAt - i - 1);
            if (yearAt > i && (between == u"%" || between == u"%O" || between == u"%E")) {
                addField(pieces, "yyyy");
                i = yearAt;
            }
            break;
        }
        case 'b':
        case 'h': addField(pieces, "mmm"); break;
        case 'B': addField(pieces, "mmmm"); break;
        case 'a': addField(pieces, "ddd"); break;
        case 'A': addField(pieces, "dddd"); break;
        case 'H':
        case 'I': addField(pieces, unpadded ? "h" : "hh"); break;
        case 'k':
        case 'l': addField(pieces, "h"); break;
        case 'M': addField(pieces, unpadded ? "n" : "nn"); break;
        case 'S': addField(pieces, unpadded ? "s" : "ss"); break;
        case 'p':
        case 'P': addField(pieces, "AM/PM"); break;
        case 'D': expand("%m/%d/%y"); break;
        case 'F': expand("%Y-%m-%d"); break;
        case 'T': expand("%H:%M:%S"); break;
        case 'R': expand("%H:%M"); break;
        case 'r': expand("%I:%M:%S %p"); break;
        case 'n':
        case 't': addText(pieces, QStringLiteral(" ")); break;
        case '%': addText(pieces, QStringLiteral("%")); break;
        default: break; // time zones, week numbers and the like are never shown
        }
    }
    return pieces;
}

// Windows pictures: d, M, y for the date, h (12-hour), H, m, s and t for the time, and
// literal text in single quotes.
Pieces fromWindowsPicture(const QString &in)
{
    Pieces pieces;
    for (qsizetype i = 0; i < in.size();) {
        const QChar c = in[i];
        if (c == QLatin1Char('\'')) {
            const qsizetype close = in.indexOf(c, i + 1);
            const qsizetype stop = close < 0 ? in.size() : close;
            // Two quotes in a row stand for one.
            addText(pieces, stop == i + 1 ? QStringLiteral("'") : in.mid(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        int n = 1;
        while (i + n < in.size() && in[i + n] == c)
            ++n;
        switch (c.unicode()) {
        case 'd': addField(pieces, QString(std::min(n, 4), QLatin1Char('d'))); break;
        case 'M': addField(pieces, QString(std::min(n, 4), QLatin1Char('m'))); break;
        case 'y': addField(pieces, n <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy")); break;
        case 'h':
        case 'H': addField(pieces, QString(std::min(n, 2), QLatin1Char('h'))); break;
        case 'm': addField(pieces, QString(std::min(n, 2), QLatin1Char('n'))); break;
        case 's': addField(pieces, QString(std::min(n, 2), QLatin1Char('s'))); break;
        case 't': addField(pieces, QStringLiteral("AM/PM")); break;
        case 'g': break; // the era is never shown
        default: addText(pieces, in.mid(i, n));
        }
        i += n;
    }
    return pieces;
}

bool needsQuotes(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('/') || c == QLatin1Char(':') ||
           c == QLatin1Char('"') || c == QLatin1Char('\'');
}

// Text written as it stands: anything our letters or placeholders could take for a field
// goes in quotes.
QString literal(const QString &text)
{
    if (std::none_of(text.cbegin(), text.cend(), needsQuotes))
        return text;
    QString out;
    QString run;
    auto flush = [&] {
        if (!run.isEmpty())
            out += QLatin1Char('"') + run + QLatin1Char('"');
        run.clear();
    };
    for (QChar c : text) {
        if (c == QLatin1Char('"')) {
            flush();
            out += QStringLiteral("'\"'");
        } else {
            run += c;
        }
    }
    flush();
    return out;
}

// Our format for the pieces, and the separator: the one mark (blanks aside) that stands
// between two numeric fields of 'group', which then writes as 'placeholder'.
QString build(const Pieces &pieces, const char *group, QChar placeholder, QChar &separator)
{
    auto between = [&](qsizetype i) {
        return i > 0 && i + 1 < pieces.size() && pieces[i - 1].numeric &&
               pieces[i + 1].numeric && std::strchr(group, pieces[i - 1].numeric) &&
               std::strchr(group, pieces[i + 1].numeric);
    };
    QChar found;
    for (qsizetype i = 0; i < pieces.size() && found.isNull(); ++i) {
        const QString mark = pieces[i].text.trimmed();
        if (pieces[i].field.isEmpty() && between(i) && mark.size() == 1 &&
            !mark[0].isLetterOrNumber())
            found = mark[0];
    }
    QString out;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const Piece &p = pieces[i];
        if (!p.field.isEmpty()) {
            out += p.field;
        } else if (!found.isNull() && between(i) && p.text.trimmed() == found) {
            const qsizetype at = p.text.indexOf(found);
            out += p.text.left(at) + placeholder + p.text.mid(at + 1);
        } else {
            out += literal(p.text);
        }
    }
    if (!found.isNull())
        separator = found;
    return out.trimmed();
}

FormatSettings fromPieces(const Pieces &date, const Pieces &time, const QString &am,
                          const QString &pm)
{
    FormatSettings s;
    if (const QString f = build(date, "dmy", QLatin1Char('/'), s.dateSeparator); !f.isEmpty())
        s.shortDateFormat = f;
    if (const QString f = build(time, "hns", QLatin1Char(':'), s.timeSeparator); !f.isEmpty())
        s.longTimeFormat = f;
    if (!am.isEmpty())
        s.timeAMString = am;
    if (!pm.isEmpty())
        s.timePMString = pm;
    return s;
}

#ifndef Q_OS_WIN
// The C library writes its formats in the character set of the locale they come from.
QString decoded(const char *text, const char *codeset)
{
    const QByteArray bytes(text);
    if (qstricmp(codeset, "UTF-8") == 0 || qstricmp(codeset, "ANSI_X3.4-1968") == 0)
        return QString::fromUtf8(bytes);
    iconv_t cd = iconv_open("UTF-8", codeset);
    if (cd == iconv_t(-1))
        return QString::fromLatin1(bytes);
    QByteArray out(bytes.size() * 4 + 4, '\0');
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = bytes.size();
    char *dst = out.data();
    size_t outLeft = out.size();
    const bool ok = iconv(cd, &in, &inLeft, &dst, &outLeft) != size_t(-1);
    iconv_close(cd);
    return ok ? QString::fromUtf8(out.constData(), out.size() - qsizetype(outLeft))
              : QString::fromLatin1(bytes);
}
#endif

} // namespace

FormatSettings FormatSettings::fromStrftime(const QString &dateFormat, const QString &timeFormat,
                                            const QString &am, const QString &pm)
{
    return fromPieces(fromStrftimeText(dateFormat), fromStrftimeText(timeFormat), am, pm);
}

FormatSettings FormatSettings::fromWindows(const QString &shortDate, const QString &longTime,
                                           const QString &am, const QString &pm)
{
    return fromPieces(fromWindowsPicture(shortDate), fromWindowsPicture(longTime), am, pm);
}

FormatSettings FormatSettings::fromSystem()
{
#ifdef Q_OS_WIN
    auto info = [](LCTYPE type) {
        wchar_t buf[100] = {};
        GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, buf, 100);
        return QString::fromWCharArray(buf);
    };
    return fromWindows(info(LOCALE_SSHORTDATE), info(LOCALE_STIMEFORMAT), info(LOCALE_S1159),
                       info(LOCALE_S2359));
#else
    // LC_TIME from the environment, without touching the program's own locale.
    locale_t time = newlocale(LC_TIME_MASK, "", locale_t(0));
    if (!time)
        time = newlocale(LC_TIME_MASK, "C", locale_t(0));
    if (!time)
        return {};
#ifdef _NL_LOCALE_NAME
    // The formats' character set is that of the same locale's LC_CTYPE.
    if (locale_t both =
            newlocale(LC_CTYPE_MASK, nl_langinfo_l(_NL_LOCALE_NAME(LC_TIME), time), time))
        time = both;
#endif
    const char *codeset = nl_langinfo_l(CODESET, time);
    auto text = [&](nl_item item) { return decoded(nl_langinfo_l(item, time), codeset); };
    const FormatSettings s = fromStrftime(text(D_FMT), text(T_FMT), text(AM_STR), text(PM_STR));
    freelocale(time);
    return s;
#endif
}

} // namespace loc
