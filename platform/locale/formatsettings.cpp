#include "formatsettings.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <clocale>
#include <langinfo.h>
#endif

namespace loc {

namespace {

QString convertStrftime(const QByteArray &in)
{
    QString out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c != '%' || i + 1 >= in.size()) {
            out += QLatin1Char(c);
            continue;
        }
        char f = in[++i];
        while ((f == 'E' || f == 'O' || f == '-' || f == '_' || f == '0') && i + 1 < in.size())
            f = in[++i];
        switch (f) {
        case 'd': out += "dd"; break;
        case 'e': out += "d"; break;
        case 'm': out += "mm"; break;
        case 'y': out += "yy"; break;
        case 'Y': out += "yyyy"; break;
        case 'b':
        case 'h': out += "mmm"; break;
        case 'B': out += "mmmm"; break;
        case 'a': out += "ddd"; break;
        case 'A': out += "dddd"; break;
        case 'D': out += "mm/dd/yy"; break;
        case 'F': out += "yyyy-mm-dd"; break;
        case 'H':
        case 'I': out += "hh"; break;
        case 'k':
        case 'l': out += "h"; break;
        case 'M': out += "nn"; break;
        case 'S': out += "ss"; break;
        case 'p': out += "AM/PM"; break;
        case 'T': out += "hh:nn:ss"; break;
        case 'R': out += "hh:nn"; break;
        case 'r': out += "hh:nn:ss AM/PM"; break;
        default: break; // time zones, week numbers and the like are never shown
        }
    }
    return out.trimmed();
}

// The first character between fields; it becomes the placeholder in the format.
QChar separatorOf(const QString &format)
{
    for (QChar c : format)
        if (!c.isLetter() && !c.isSpace())
            return c;
    return {};
}

} // namespace

FormatSettings FormatSettings::fromStrftime(const QByteArray &dateFormat,
                                            const QByteArray &timeFormat)
{
    FormatSettings s;
    QString date = convertStrftime(dateFormat);
    if (!date.isEmpty()) {
        const QChar sep = separatorOf(date);
        if (!sep.isNull()) {
            s.dateSeparator = sep;
            date.replace(sep, QLatin1Char('/'));
        }
        s.shortDateFormat = date;
    }
    QString time = convertStrftime(timeFormat);
    if (!time.isEmpty()) {
        const QChar sep = separatorOf(time);
        if (!sep.isNull()) {
            s.timeSeparator = sep;
            time.replace(sep, QLatin1Char(':'));
        }
        s.longTimeFormat = time;
    }
    return s;
}

FormatSettings FormatSettings::fromSystem()
{
#ifdef Q_OS_WIN
    auto info = [](LCTYPE type) {
        wchar_t buf[100] = {};
        GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, buf, 100);
        return QString::fromWCharArray(buf);
    };
    FormatSettings s;
    const QString sep = info(LOCALE_SDATE);
    if (!sep.isEmpty())
        s.dateSeparator = sep.front();
    // Windows pictures: d, M, y for dates and h, H, m, s, t for times.
    QString date = info(LOCALE_SSHORTDATE);
    date.replace(s.dateSeparator, QLatin1Char('/'));
    if (!date.isEmpty())
        s.shortDateFormat = date.toLower();
    QString time = info(LOCALE_STIMEFORMAT);
    time.replace(QLatin1Char('m'), QLatin1Char('n'));
    time.replace(QLatin1Char('H'), QLatin1Char('h'));
    time.replace(QStringLiteral("tt"), QStringLiteral("AM/PM"));
    if (!time.isEmpty())
        s.longTimeFormat = time;
    return s;
#else
    // Only LC_TIME is taken from the environment; the rest of the C locale stays as it was.
    const char *previous = std::setlocale(LC_TIME, nullptr);
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_TIME, "");
    const QByteArray date = nl_langinfo(D_FMT);
    const QByteArray time = nl_langinfo(T_FMT);
    std::setlocale(LC_TIME, saved.c_str());
    return fromStrftime(date, time);
#endif
}

} // namespace loc
