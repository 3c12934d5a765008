// The date and time reader and formatter. Any text read with any format must neither
// crash nor misbehave; and on formats generated from the input (the C library's kind,
// separators the same for date and time or not, literal text, month names, AM/PM), every
// date and time written reads back as itself.

#include "platform/locale/datetimetext.h"

#include <QLocale>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

class Bytes
{
public:
    Bytes(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    unsigned next(unsigned bound)
    {
        const unsigned v = m_pos < m_size ? m_data[m_pos++] : 0;
        return bound ? v % bound : v;
    }
    QString rest() const
    {
        return QString::fromUtf8(reinterpret_cast<const char *>(m_data) + m_pos,
                                 qsizetype(m_size - std::min(m_pos, m_size)));
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// Text between two fields: never a digit, never only blanks.
const char *const Marks[] = {"/", ".", "-", ",", ":", ". ", ", ", " de ", "年", "月", "日",
                             ".eko ", "ren ", " kl. ", "h", "'", "\""};

QString pick(Bytes &in, const char *const *list, unsigned count)
{
    return QString::fromUtf8(list[in.next(count)]);
}

// A date format with day, month and year once each, in an order and a form from the input.
QString dateFormat(Bytes &in, bool &twoDigitYear)
{
    const char *const days[] = {"%d", "%e", "%-d"};
    const char *const months[] = {"%m", "%-m", "%b", "%B"};
    const char *const years[] = {"%Y", "%y", "%C%y"};
    QStringList fields{pick(in, days, 3), pick(in, months, 4), pick(in, years, 3)};
    twoDigitYear = fields[2] == QLatin1String("%y");
    for (int i = 2; i > 0; --i)
        fields.swapItemsAt(i, int(in.next(unsigned(i + 1))));
    const QString mark = pick(in, Marks, sizeof Marks / sizeof *Marks);
    QString out = in.next(4) == 0 ? QStringLiteral("%a, ") : QString();
    for (int i = 0; i < 3; ++i)
        out += fields[i] + (i < 2 ? (in.next(3) ? mark : pick(in, Marks, sizeof Marks / sizeof *Marks))
                                  : (in.next(3) ? QString() : QStringLiteral(".")));
    return out;
}

QString timeFormat(Bytes &in, bool &seconds)
{
    const bool twelve = in.next(2);
    const char *const hours24[] = {"%H", "%k"};
    const char *const hours12[] = {"%I", "%l"};
    const QString mark = pick(in, Marks, sizeof Marks / sizeof *Marks);
    QString out = (twelve ? pick(in, hours12, 2) : pick(in, hours24, 2)) + mark + "%M";
    seconds = in.next(3) != 0;
    if (seconds)
        out += (in.next(2) ? mark : pick(in, Marks, sizeof Marks / sizeof *Marks)) + "%S";
    if (twelve)
        out = in.next(2) ? out + " %p" : "%p " + out;
    return in.next(4) == 0 ? QStringLiteral("kl. ") + out + " %Z" : out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool spanish = [] {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico));
        return true;
    }();
    Q_UNUSED(spanish);
    const QDate today(2026, 12, 15);
    Bytes in(data, size);
    const char *const ams[][2] = {{"AM", "PM"}, {"a. m.", "p. m."}, {"午前", "午後"}, {"", ""},
                                  {"ص", "م"}};
    const unsigned ampm = in.next(5);
    bool twoDigitYear = false, seconds = false;
    const QString date = dateFormat(in, twoDigitYear);
    const QString time = timeFormat(in, seconds);
    const loc::FormatSettings fs = loc::FormatSettings::fromStrftime(
        date, time, QString::fromUtf8(ams[ampm][0]), QString::fromUtf8(ams[ampm][1]));

    // Any text at all: an answer, never a crash.
    const QString text = in.rest();
    if (const auto v = loc::strToDateTime(text, fs, today); v && !v->date.isValid())
        std::abort();

    // A date and time from the input, written and read back.
    const int year = twoDigitYear ? 1976 + int(in.next(100)) : 1 + int(in.next(256) * 39 % 9999);
    const QDate day(year, 1 + int(in.next(12)), 1 + int(in.next(28)));
    quint32 ticks = 0;
    if (in.next(2))
        ticks = ((in.next(24) * 60u + in.next(60)) * 60u + (seconds ? in.next(60) : 0)) *
                loc::DateTimeValue::TicksPerSecond;
    const loc::DateTimeValue value{day, ticks};
    const QString shown = loc::dateTimeToStr(value, fs);
    const auto back = loc::strToDateTime(shown, fs, today);
    if (!back || back->date != value.date || back->ticks != value.ticks)
        std::abort();
    return 0;
}
