#pragma once

#include "platform/locale/formatsettings.h"

#include <QDate>
#include <QString>

#include <optional>

namespace loc {

// A date and a time of day kept to a ten-thousandth of a second, the resolution the
// database stores; no time zone is involved anywhere.
struct DateTimeValue {
    static constexpr quint32 TicksPerSecond = 10000;
    static constexpr quint32 TicksPerDay = 86400 * TicksPerSecond;

    QDate date;
    quint32 ticks = 0; // since midnight

    bool operator==(const DateTimeValue &) const = default;
};

QString formatDateTime(const QString &format, const DateTimeValue &value, const FormatSettings &fs);

// The editing text: the date in the short format, then a blank and the long time only when
// the time of day is not midnight.
QString dateTimeToStr(const DateTimeValue &value, const FormatSettings &fs);

// Reads a date with an optional time. The date's numbers are separated by the date
// separator, blanks are ignored and their order follows the short date format; a missing
// year (or month and year) comes from 'today'; a one- or two-digit year falls in the hundred
// years from 50 before today's year to 49 after it. Anything else gives nothing.
std::optional<DateTimeValue> strToDateTime(const QString &text, const FormatSettings &fs,
                                           const QDate &today);

// Reads an edit of 'loaded' as strToDateTime does, except that a text that gives the
// loaded date's year by its last two digits keeps the loaded date's century, and a time
// typed without a fraction that reads as the loaded one keeps its ten-thousandths.
std::optional<DateTimeValue> strToDateTimeEditing(const QString &text, const FormatSettings &fs,
                                                  const QDate &today,
                                                  const std::optional<DateTimeValue> &loaded);

} // namespace loc
