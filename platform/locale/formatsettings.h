#pragma once

#include <QChar>
#include <QString>

namespace loc {

// The user's date and time conventions. Formats use the letters d, m, y for the date
// (with '/' standing for the date separator) and h, n, s, z for the time (':' standing
// for the time separator), as the program has always written and read dates.
struct FormatSettings {
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QChar dateSeparator = QLatin1Char('/');
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
    QChar timeSeparator = QLatin1Char(':');

    // Read once at start from the user's settings (LC_TIME on Unix, the user locale on Windows).
    static FormatSettings fromSystem();
    // Turns C library date or time formats (%d/%m/%Y, %H:%M:%S) into ours; time-zone
    // conversions are dropped.
    static FormatSettings fromStrftime(const QByteArray &dateFormat, const QByteArray &timeFormat);
};

} // namespace loc
