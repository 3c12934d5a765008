#pragma once

#include <QChar>
#include <QString>

namespace loc {

// The user's date and time conventions. Formats use the letters d, m, y for the date
// (with '/' standing for the date separator) and h, n, s, z and AM/PM for the time (':'
// standing for the time separator), as the program has always written and read dates;
// text in double or single quotes is literal.
struct FormatSettings {
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QChar dateSeparator = QLatin1Char('/');
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
    QChar timeSeparator = QLatin1Char(':');
    // What AM/PM writes; "AM" and "PM" when the user's settings have none.
    QString timeAMString = QStringLiteral("AM");
    QString timePMString = QStringLiteral("PM");

    // Read once at start from the user's settings (LC_TIME on Unix, the user locale on Windows).
    static FormatSettings fromSystem();
    // Turns C library date and time formats (%d/%m/%Y, %H:%M:%S), already decoded, into
    // ours. A separator is the one mark between two numbers of the date (or of the time);
    // everything else the format writes stays literal, and time zones are dropped.
    static FormatSettings fromStrftime(const QString &dateFormat, const QString &timeFormat,
                                       const QString &am = {}, const QString &pm = {});
    // The same from Windows pictures (dd/MM/yyyy, HH:mm:ss, h:mm:ss tt).
    static FormatSettings fromWindows(const QString &shortDate, const QString &longTime,
                                      const QString &am = {}, const QString &pm = {});
};

} // namespace loc
