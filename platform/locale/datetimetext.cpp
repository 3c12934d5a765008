#include "datetimetext.h"

#include <QLocale>
#include <QRegularExpression>

namespace loc {

namespace {

int runLength(const QString &s, qsizetype i)
{
    const QChar c = s[i].toLower();
    int n = 1;
    while (i + n < s.size() && s[i + n].toLower() == c)
        ++n;
    return n;
}

QString padded(qint64 v, int width)
{
    return QString::number(v).rightJustified(width, QLatin1Char('0'));
}

bool isAllDigits(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

int twoDigitYear(int yy, int currentYear)
{
    // The one year ending in yy within [currentYear - 50, currentYear + 49].
    const int low = currentYear - 50;
    int year = low - ((low % 100) + 100) % 100 + yy;
    if (year < low)
        year += 100;
    return year;
}

std::optional<QDate> parseDate(QString text, const FormatSettings &fs, const QDate &today)
{
    text.remove(QLatin1Char(' '));
    const QStringList parts = text.split(fs.dateSeparator);
    if (parts.size() > 3)
        return std::nullopt;
    for (const QString &p : parts)
        if (!isAllDigits(p) || p.size() > 4)
            return std::nullopt;

    // The order of day, month and year as the short format writes them.
    QString order;
    for (QChar c : fs.shortDateFormat.toLower())
        if ((c == 'd' || c == 'm' || c == 'y') && !order.contains(c))
            order += c;
    if (order.size() != 3)
        order = QStringLiteral("dmy");

    int day = 0, month = today.month(), year = today.year();
    if (parts.size() == 1) {
        day = parts[0].toInt();
    } else {
        const QString fields = parts.size() == 3 ? order : QString(order).remove(QLatin1Char('y'));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const int v = parts[i].toInt();
            switch (fields[i].unicode()) {
            case 'd': day = v; break;
            case 'm': month = v; break;
            default: year = parts[i].size() <= 2 ? twoDigitYear(v, today.year()) : v;
            }
        }
    }
    if (year < 1)
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<quint32> parseTime(QString text, const FormatSettings &fs)
{
    text = text.trimmed();
    int addHours = 0;
    bool twelveHour = false;
    const QString upper = text.toUpper();
    if (upper.endsWith(QLatin1String("AM")) || upper.endsWith(QLatin1String("PM"))) {
        twelveHour = true;
        addHours = upper.endsWith(QLatin1String("PM")) ? 12 : 0;
        text = text.left(text.size() - 2).trimmed();
    }
    QStringList parts = text.split(fs.timeSeparator);
    if (parts.isEmpty() || parts.size() > 3)
        return std::nullopt;
    QString fraction;
    QString &last = parts.last();
    const qsizetype dot = last.indexOf(QRegularExpression(QStringLiteral("[.,]")));
    if (dot >= 0 && parts.size() == 3) {
        fraction = last.mid(dot + 1);
        last.truncate(dot);
        if (!isAllDigits(fraction))
            return std::nullopt;
    }
    int v[3] = {0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (!isAllDigits(parts[i]) || parts[i].size() > 2)
            return std::nullopt;
        v[i] = parts[i].toInt();
    }
    int hour = v[0];
    if (twelveHour) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        hour = hour % 12 + addHours;
    }
    if (hour > 23 || v[1] > 59 || v[2] > 59)
        return std::nullopt;
    // Digits past the fourth are cut, never rounded.
    const quint32 ticks = fraction.left(4).leftJustified(4, QLatin1Char('0')).toUInt();
    return ((hour * 60u + v[1]) * 60u + v[2]) * DateTimeValue::TicksPerSecond + ticks;
}

} // namespace

QString formatDateTime(const QString &format, const DateTimeValue &value, const FormatSettings &fs)
{
    const QLocale locale;
    const quint32 seconds = value.ticks / DateTimeValue::TicksPerSecond;
    const int hour = int(seconds / 3600), minute = int(seconds / 60 % 60),
              second = int(seconds % 60);
    const int msec = int(value.ticks % DateTimeValue::TicksPerSecond / 10);
    const bool twelveHour = format.contains(QLatin1String("am/pm"), Qt::CaseInsensitive);

    QString out;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        const QChar lc = c.toLower();
        if (format.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            QString ampm = hour < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            out += c.isUpper() ? ampm.toUpper() : ampm;
            i += 5;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype close = format.indexOf(c, i + 1);
            const qsizetype stop = close < 0 ? format.size() : close;
            out += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        const int n = runLength(format, i);
        if (lc == 'd') {
            if (n <= 2)
                out += padded(value.date.day(), n);
            else
                out += locale.dayName(value.date.dayOfWeek(),
                                      n == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
        } else if (lc == 'm') {
            if (n <= 2)
                out += padded(value.date.month(), n);
            else
                out += locale.monthName(value.date.month(),
                                        n == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
        } else if (lc == 'y') {
            out += n <= 2 ? padded(value.date.year() % 100, 2) : padded(value.date.year(), 4);
        } else if (lc == 'h') {
            const int h = twelveHour ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
            out += padded(h, std::min(n, 2));
        } else if (lc == 'n') {
            out += padded(minute, std::min(n, 2));
        } else if (lc == 's') {
            out += padded(second, std::min(n, 2));
        } else if (lc == 'z') {
            out += padded(msec, n >= 3 ? 3 : 1);
        } else if (c == QLatin1Char('/')) {
            out += QString(n, fs.dateSeparator);
        } else if (c == QLatin1Char(':')) {
            out += QString(n, fs.timeSeparator);
        } else {
            out += format.mid(i, n);
        }
        i += n;
    }
    return out;
}

QString dateTimeToStr(const DateTimeValue &value, const FormatSettings &fs)
{
    QString text = formatDateTime(fs.shortDateFormat, value, fs);
    if (value.ticks != 0)
        text += QLatin1Char(' ') + formatDateTime(fs.longTimeFormat, value, fs);
    return text;
}

std::optional<DateTimeValue> strToDateTime(const QString &text, const FormatSettings &fs,
                                           const QDate &today)
{
    QString datePart = text.trimmed();
    QString timePart;
    const qsizetype colon = datePart.indexOf(fs.timeSeparator);
    if (colon >= 0) {
        const qsizetype blank = datePart.lastIndexOf(QLatin1Char(' '), colon);
        if (blank < 0)
            return std::nullopt; // a time alone is no date
        timePart = datePart.mid(blank + 1);
        datePart.truncate(blank);
    }
    const auto date = parseDate(datePart, fs, today);
    if (!date)
        return std::nullopt;
    DateTimeValue value{*date, 0};
    if (!timePart.isEmpty()) {
        const auto ticks = parseTime(timePart, fs);
        if (!ticks)
            return std::nullopt;
        value.ticks = *ticks;
    }
    return value;
}

} // namespace loc
