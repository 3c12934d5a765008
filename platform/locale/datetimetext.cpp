/*
 * Turns dates and times into text and back, both ways driven by the tokens that tokenize() makes
 * of a format string. Writing appends the text of each token; reading moves a Scanner along the
 * text and fills a Reading, which valueOf() checks and converts. strToDateTime() tries the text as
 * the format writes it, then as a person would type it. strToDateTimeEditing() goes further and
 * restores from the loaded value what its text could not show. The time of day is a count of
 * ticks, ten to a millisecond.
 */
#include "datetimetext.h"

#include <QLocale>
#include <QStringList>

namespace loc {

namespace {

// One piece of a format: a field with its letter count, a separator, or literal text.
struct Token {
    enum Kind { Day, Month, Year, Hour, Minute, Second, Fraction, AmPm, DateSep, TimeSep, Literal };
    Kind kind;
    int count = 1; // letters in the field
    QString text;  // the literal; for AmPm, "AM/PM" as written
};

// Splits a format into fields, ignoring letter case: 'dd/mm/yyyy' gives Day with count 2, DateSep,
// Month 2, DateSep, Year 4. 'm' is the month wherever it stands; minutes are 'n'.
QList<Token> tokenize(const QString &format)
{
    QList<Token> tokens;
    // Neighbouring literals are joined, so quoted text and the plain characters around it end up
    // as one token.
    auto literal = [&tokens](const QString &text) {
        if (!tokens.isEmpty() && tokens.last().kind == Token::Literal)
            tokens.last().text += text;
        else
            tokens.append({Token::Literal, 1, text});
    };
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        // Tested before the runs of letters, or the 'm' in the marker would be taken for a month.
        if (format.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            tokens.append({Token::AmPm, 1, format.mid(i, 5)});
            i += 5;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype close = format.indexOf(c, i + 1);
            // Without a closing quote the literal runs to the end of the format, and i then lands
            // past the end and stops the loop.
            const qsizetype stop = close < 0 ? format.size() : close;
            literal(format.mid(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        const QChar lc = c.toLower();
        int n = 1;
        while (i + n < format.size() && format[i + n].toLower() == lc)
            ++n;
        Token::Kind kind = Token::Literal;
        switch (lc.unicode()) {
        case 'd': kind = Token::Day; break;
        case 'm': kind = Token::Month; break;
        case 'y': kind = Token::Year; break;
        case 'h': kind = Token::Hour; break;
        case 'n': kind = Token::Minute; break;
        case 's': kind = Token::Second; break;
        case 'z': kind = Token::Fraction; break;
        case '/': kind = Token::DateSep; break;
        case ':': kind = Token::TimeSep; break;
        default: break;
        }
        if (kind == Token::Literal) {
            // Taken from the format itself, since lc has lost the letter case.
            literal(format.mid(i, n));
        } else if (kind == Token::DateSep || kind == Token::TimeSep) {
            // One token for each separator, so '//' writes two and asks for two when reading.
            for (int k = 0; k < n; ++k)
                tokens.append({kind, 1, {}});
        } else {
            tokens.append({kind, n, {}});
        }
        i += n;
    }
    return tokens;
}

bool hasAmPm(const QList<Token> &tokens)
{
    return std::any_of(tokens.cbegin(), tokens.cend(),
                       [](const Token &t) { return t.kind == Token::AmPm; });
}

// The marker's first letter decides the case: 'am/pm' lowers the settings' text, while 'AM/PM'
// leaves it as the settings have it. The token's text must not be empty, because front() is taken.
QString amPmText(const Token &t, bool pm, const FormatSettings &fs)
{
    QString s = pm ? fs.timePMString : fs.timeAMString;
    if (s.isEmpty())
        s = pm ? QStringLiteral("PM") : QStringLiteral("AM");
    return t.text.front().isLower() ? s.toLower() : s;
}

// Pads but never cuts: 7 in width 2 gives '07', and 123 stays '123'.
QString padded(qint64 v, int width)
{
    return QString::number(v).rightJustified(width, QLatin1Char('0'));
}

int twoDigitYear(int yy, int currentYear)
{
    // The one year ending in yy within [currentYear - 50, currentYear + 49].
    const int low = currentYear - 50;
    // For 2024, low is 1974 and the century starts at 1900: 80 gives 1980, while 30 gives 1930,
    // which is below low and becomes 2030. The double remainder keeps the result from going
    // negative when low is below zero.
    int year = low - ((low % 100) + 100) % 100 + yy;
    if (year < low)
        year += 100;
    return year;
}

// The numbers and names read from a text, before they are checked as a date and time.
struct Reading {
    // Zero is no valid day or month, so one that is never read makes valueOf() fail; a time part
    // that is not read counts as zero.
    int day = 0, month = 0, year = 0;
    // Kept because the number alone cannot tell '24', which gets a century, from '0024', which is
    // the year 24.
    int yearDigits = 0;
    int hour = 0, minute = 0, second = 0;
    // Kept as text because leading zeros count: '5' is five tenths and '05' five hundredths.
    QString fraction;
    int pm = -1; // -1: no AM/PM given
};

// Reads a text from a position on; every step skips the blanks before what it reads, and
// a step that finds nothing leaves the position where it was.
class Scanner
{
public:
    Scanner(const QString &text, qsizetype pos = 0) : m_text(text), m_pos(pos) {}
    qsizetype pos() const { return m_pos; }
    // Moves past the blanks, so pos() afterwards is where the next part starts, and blankFollows()
    // has to be asked before.
    bool atEnd()
    {
        skipBlanks();
        return m_pos >= m_text.size();
    }
    bool blankFollows() const { return m_pos < m_text.size() && m_text[m_pos].isSpace(); }
    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }
    // Up to maxDigits digits; the number of digits read, 0 when there is none.
    int number(int maxDigits, int &value)
    {
        const qsizetype start = m_pos;
        skipBlanks();
        int n = 0;
        value = 0;
        // Stops at maxDigits even if more digits follow, so a format without separators works:
        // 'ddmmyy' reads '251224' as 25, 12 and 24. Only 0 to 9 are taken, since subtracting '0'
        // gives a wrong value for the digits of other scripts.
        while (n < maxDigits && m_pos < m_text.size() && m_text[m_pos] >= QLatin1Char('0') &&
               m_text[m_pos] <= QLatin1Char('9')) {
            value = value * 10 + (m_text[m_pos].unicode() - '0');
            ++m_pos;
            ++n;
        }
        if (!n)
            m_pos = start;
        return n;
    }
    // Unlike number(), skips no blanks: a fraction has to follow directly.
    QString digits()
    {
        const qsizetype from = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] >= QLatin1Char('0') &&
               m_text[m_pos] <= QLatin1Char('9'))
            ++m_pos;
        return m_text.mid(from, m_pos - from);
    }
    bool accept(QChar c)
    {
        const qsizetype start = m_pos;
        skipBlanks();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        m_pos = start;
        return false;
    }
    // A literal: its blanks match any run of blanks, the rest letter for letter.
    bool literal(const QString &s)
    {
        // A blank in the literal also matches no blank at all. After a mismatch the position stays
        // behind what already matched, so the scanner is not to be used further.
        for (QChar c : s) {
            if (c.isSpace())
                skipBlanks();
            else if (!accept(c) && !acceptFolded(c))
                return false;
        }
        return true;
    }
    // The longest of 'names' standing here, ignoring case; its index or -1.
    int oneOf(const QStringList &names)
    {
        skipBlanks();
        int best = -1;
        qsizetype bestLength = 0;
        for (int i = 0; i < names.size(); ++i) {
            const QString &name = names[i];
            // The longest match wins, or a short month name would match the start of the long one
            // and leave its last letters unread. Among names of equal length the first wins.
            if (name.size() > bestLength && !name.isEmpty() &&
                QStringView(m_text).mid(m_pos, name.size()).compare(name, Qt::CaseInsensitive) ==
                    0) {
                best = i;
                bestLength = name.size();
            }
        }
        // With no match, only the blanks have been skipped.
        m_pos += bestLength;
        return best;
    }

private:
    bool acceptFolded(QChar c)
    {
        if (m_pos < m_text.size() && m_text[m_pos].toCaseFolded() == c.toCaseFolded()) {
            ++m_pos;
            return true;
        }
        return false;
    }

    // Held by reference, so the text must outlive the scanner.
    const QString &m_text;
    qsizetype m_pos;
};

// The names of months (index / 2 % 12 + 1 is the month) or of days in the locale, asked of
// it once per locale rather than on every date read.
const QStringList &namesOf(const QLocale &locale, bool months)
{
    // Each thread has its own cache, so no lock is needed. A change of locale empties both lists,
    // and each is filled again when next asked for.
    thread_local QString cachedFor;
    thread_local QStringList cached[2];
    if (cachedFor != locale.bcp47Name()) {
        cachedFor = locale.bcp47Name();
        for (QStringList &names : cached)
            names.clear();
    }
    QStringList &names = cached[months];
    if (names.isEmpty()) {
        // Every month or day takes two neighbouring places, the name and its standalone form, with
        // the long names before the short ones. For months, index 27 is 27 / 2 = 13, 13 % 12 = 1,
        // plus 1 = 2: February.
        for (QLocale::FormatType type : {QLocale::LongFormat, QLocale::ShortFormat}) {
            for (int i = 1; i <= (months ? 12 : 7); ++i)
                names << (months ? locale.monthName(i, type) : locale.dayName(i, type))
                      << (months ? locale.standaloneMonthName(i, type)
                                 : locale.standaloneDayName(i, type));
        }
    }
    return names;
}

// Reads the text as the format writes it, from the scanner's position on.
bool readFormatted(const QList<Token> &tokens, Scanner &in, const FormatSettings &fs, Reading &r)
{
    const QLocale locale;
    for (const Token &t : tokens) {
        switch (t.kind) {
        case Token::Day:
            // 'd' and 'dd' read alike, one or two digits. A weekday name has to be there, but its
            // index is dropped, so it is not compared with the date.
            if (t.count <= 2) {
                if (!in.number(2, r.day))
                    return false;
            } else if (in.oneOf(namesOf(locale, false)) < 0) {
                return false;
            }
            break;
        case Token::Month:
            if (t.count <= 2) {
                if (!in.number(2, r.month))
                    return false;
            } else {
                const int i = in.oneOf(namesOf(locale, true));
                if (i < 0)
                    return false;
                r.month = i / 2 % 12 + 1;
            }
            break;
        case Token::Year:
            // Takes up to four digits whatever the count of the field; valueOf() picks the century
            // from how many were read.
            r.yearDigits = in.number(4, r.year);
            if (!r.yearDigits)
                return false;
            break;
        case Token::Hour:
            if (!in.number(2, r.hour))
                return false;
            break;
        case Token::Minute:
            if (!in.number(2, r.minute))
                return false;
            break;
        case Token::Second:
            if (!in.number(2, r.second))
                return false;
            break;
        case Token::Fraction:
            r.fraction = in.digits();
            if (r.fraction.isEmpty())
                return false;
            break;
        case Token::AmPm: {
            // AM texts have even places and PM texts odd ones, hence i % 2. A missing marker is
            // accepted: pm stays -1 and the hour is taken on the 24-hour clock.
            const int i = in.oneOf({amPmText(t, false, fs), amPmText(t, true, fs),
                                    QStringLiteral("AM"), QStringLiteral("PM")});
            if (i >= 0)
                r.pm = i % 2;
            break;
        }
        case Token::DateSep:
            if (!in.accept(fs.dateSeparator))
                return false;
            break;
        case Token::TimeSep:
            if (!in.accept(fs.timeSeparator))
                return false;
            break;
        case Token::Literal:
            if (!in.literal(t.text))
                return false;
            break;
        }
    }
    return true;
}

// The date as typed: up to three numbers between date separators, in the order of the
// short format; what is left out comes from today.
bool readTypedDate(Scanner &in, const FormatSettings &fs, const QDate &today, Reading &r)
{
    int numbers[3];
    int digits[3];
    int count = 0;
    do {
        // A separator calls for another number, so '25/12/' fails for want of a third, and a
        // separator after the third fails here.
        if (count == 3)
            return false;
        digits[count] = in.number(4, numbers[count]);
        if (!digits[count])
            return false;
        ++count;
    } while (in.accept(fs.dateSeparator));

    // The order of day, month and year as the short format writes them.
    QString order;
    for (const Token &t : tokenize(fs.shortDateFormat)) {
        const char f = t.kind == Token::Day ? 'd' : t.kind == Token::Month ? 'm' : 'y';
        // 'ddd' and longer are weekday names, not the day of the month: 'ddd dd/mm/yyyy' still
        // gives 'dmy'.
        if ((t.kind == Token::Day || t.kind == Token::Month || t.kind == Token::Year) &&
            !order.contains(QLatin1Char(f)) && !(t.kind == Token::Day && t.count > 2))
            order += QLatin1Char(f);
    }
    // A format that lacks one of the three cannot give an order for typed numbers.
    if (order.size() != 3)
        order = QStringLiteral("dmy");
    // With 'mdy', two numbers leave 'md', so '12/25' is 25 December of the current year; one
    // number leaves 'd', a day of the current month.
    if (count < 3)
        order.remove(QLatin1Char('y'));
    if (count < 2)
        order.remove(QLatin1Char('m'));

    // The day needs no default, since 'd' stays in the order and at least one number was read.
    // Four digits are noted so that today's year is not sent through twoDigitYear().
    r.month = today.month();
    r.year = today.year();
    r.yearDigits = 4;
    for (int i = 0; i < count; ++i) {
        switch (order[i].unicode()) {
        case 'd': r.day = numbers[i]; break;
        case 'm': r.month = numbers[i]; break;
        default: r.year = numbers[i]; r.yearDigits = digits[i];
        }
    }
    return true;
}

// The time as typed: hours, then minutes and seconds after time separators, a fraction
// after a point or comma, and AM or PM.
bool readTypedTime(Scanner &in, const FormatSettings &fs, Reading &r)
{
    // The hour alone is enough: '9' is 9:00:00, as minutes and seconds stay 0.
    if (!in.number(2, r.hour))
        return false;
    if (in.accept(fs.timeSeparator)) {
        if (!in.number(2, r.minute))
            return false;
        if (in.accept(fs.timeSeparator) && !in.number(2, r.second))
            return false;
    }
    // accept() skips blanks, so they are ruled out first: the point or comma must directly follow
    // the last number.
    if (!in.blankFollows() && (in.accept(QLatin1Char('.')) || in.accept(QLatin1Char(',')))) {
        r.fraction = in.digits();
        if (r.fraction.isEmpty())
            return false;
    }
    // A made-up token for amPmText(); its capitals do not matter, as oneOf() ignores case.
    const Token ampm{Token::AmPm, 1, QStringLiteral("AM/PM")};
    if (const int i = in.oneOf({amPmText(ampm, false, fs), amPmText(ampm, true, fs),
                                QStringLiteral("AM"), QStringLiteral("PM")});
        i >= 0)
        r.pm = i % 2;
    return true;
}

// Gives nothing for a date or time that does not exist, which lets strToDateTime() go on to its
// next way of reading.
std::optional<DateTimeValue> valueOf(const Reading &r, const QDate &today)
{
    const int year = r.yearDigits <= 2 ? twoDigitYear(r.year, today.year()) : r.year;
    // QDate takes negative years, so they are refused here, along with '0000'.
    if (year < 1)
        return std::nullopt;
    // Numbers from the text arrive unchecked; QDate turns down 30 February or month 13.
    const QDate date(year, r.month, r.day);
    if (!date.isValid())
        return std::nullopt;
    int hour = r.hour;
    if (r.pm >= 0) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15.
        hour = hour % 12 + (r.pm ? 12 : 0);
    }
    if (hour > 23 || r.minute > 59 || r.second > 59)
        return std::nullopt;
    // Digits past the fourth are cut, never rounded.
    const quint32 ticks = r.fraction.left(4).leftJustified(4, QLatin1Char('0')).toUInt();
    return DateTimeValue{
        date, ((hour * 60u + r.minute) * 60u + r.second) * DateTimeValue::TicksPerSecond + ticks};
}

} // namespace

QString formatDateTime(const QString &format, const DateTimeValue &value, const FormatSettings &fs)
{
    const QLocale locale;
    const quint32 seconds = value.ticks / DateTimeValue::TicksPerSecond;
    const int hour = int(seconds / 3600), minute = int(seconds / 60 % 60),
              second = int(seconds % 60);
    // Ticks below a full millisecond are cut, not rounded.
    const int msec = int(value.ticks % DateTimeValue::TicksPerSecond / 10);
    const QList<Token> tokens = tokenize(format);
    // Found out before writing, because the hour usually stands before the marker that changes it.
    const bool twelveHour = hasAmPm(tokens);

    QString out;
    for (const Token &t : tokens) {
        const int n = t.count;
        switch (t.kind) {
        case Token::Day:
            out += n <= 2 ? padded(value.date.day(), n)
                          : locale.dayName(value.date.dayOfWeek(),
                                           n == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        case Token::Month:
            out += n <= 2 ? padded(value.date.month(), n)
                          : locale.monthName(value.date.month(),
                                             n == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        case Token::Year:
            // One or two letters give two digits, 2005 as '05'; three or more give all four.
            out += n <= 2 ? padded(value.date.year() % 100, 2) : padded(value.date.year(), 4);
            break;
        case Token::Hour:
            // On the 12-hour clock 0 is written as 12 and 13 as 1. More than two letters pad no
            // further than two digits.
            out += padded(twelveHour ? (hour % 12 == 0 ? 12 : hour % 12) : hour, std::min(n, 2));
            break;
        case Token::Minute: out += padded(minute, std::min(n, 2)); break;
        case Token::Second: out += padded(second, std::min(n, 2)); break;
        case Token::Fraction: out += padded(msec, n >= 3 ? 3 : 1); break;
        case Token::AmPm: out += amPmText(t, hour >= 12, fs); break;
        case Token::DateSep: out += fs.dateSeparator; break;
        case Token::TimeSep: out += fs.timeSeparator; break;
        case Token::Literal: out += t.text; break;
        }
    }
    return out;
}

// Midnight is written as the date alone, which strToDateTime() reads back as zero ticks. One tick
// is enough for the time to be written.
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
    // The date first, as the window writes it or as typed; a time only after a blank.
    const QList<Token> dateTokens = tokenize(fs.shortDateFormat);
    const QList<Token> timeTokens = tokenize(fs.longTimeFormat);
    // Each way of reading starts with a new Reading and Scanner, so nothing half-read by the first
    // reaches the second.
    for (bool formattedDate : {true, false}) {
        Reading date;
        Scanner in(text);
        if (!(formattedDate ? readFormatted(dateTokens, in, fs, date)
                            : readTypedDate(in, fs, today, date)))
            continue;
        // Asked before atEnd(), which skips the very blanks this looks for.
        const bool blank = in.blankFollows();
        if (in.atEnd()) {
            // A date that reads well but does not exist is not the end: the typed order still gets
            // its turn.
            if (const auto v = valueOf(date, today))
                return v;
            continue;
        }
        if (!blank)
            continue;
        const qsizetype timeStart = in.pos();
        for (bool formattedTime : {true, false}) {
            // Copied from the date for each attempt, so a failed time leaves no hour or minute
            // behind.
            Reading r = date;
            Scanner t(text, timeStart);
            // All of the text must be used. With a time format of 'hh:nn:ss', '10:30' fails the
            // formatted reading for want of seconds, and the typed one then gives 10:30:00.
            if ((formattedTime ? readFormatted(timeTokens, t, fs, r) : readTypedTime(t, fs, r)) &&
                t.atEnd()) {
                if (const auto v = valueOf(r, today))
                    return v;
            }
        }
    }
    return std::nullopt;
}

std::optional<DateTimeValue> strToDateTimeEditing(const QString &text, const FormatSettings &fs,
                                                  const QDate &today,
                                                  const std::optional<DateTimeValue> &loaded)
{
    // Without a valid loaded date there is nothing to restore, and the plain reading stands.
    auto value = strToDateTime(text, fs, today);
    if (!value || !loaded || !loaded->date.isValid())
        return value;
    // A year of two digits read near the loaded date instead of today: the same digits
    // stand for the loaded year; other digits keep today's reading.
    const int year = loaded->date.year();
    // Loaded 1925 and shown as '25', the year reads as 2025 when today is in 2024; read around
    // 1925 it is 1925 again. A year typed in full as 2025 stays, since the second reading gives
    // 2025 too.
    if (value->date.year() != year && value->date.year() % 100 == year % 100)
        if (const auto near = strToDateTime(text, fs, loaded->date);
            near && near->date.year() == year)
            value = near;
    // Both times are written with the same date, so the texts can differ only through the ticks.
    const auto timeText = [&](quint32 ticks) {
        return formatDateTime(fs.longTimeFormat, DateTimeValue{value->date, ticks}, fs);
    };
    // The text may show less than was loaded: 10:30:15.1234 appears as '10:30:15' and reads back
    // without its fraction. If both times look the same in the format, the loaded ticks return
    // whole. A fraction given in the text is kept as it is.
    if (value->ticks % DateTimeValue::TicksPerSecond == 0 &&
        timeText(value->ticks) == timeText(loaded->ticks))
        value->ticks = loaded->ticks;
    return value;
}

} // namespace loc
