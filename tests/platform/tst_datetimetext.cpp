/*
 * Checks how dates and times are written as text and read back, and how the patterns of the C
 * library and of Windows turn into the program's own FormatSettings. Most tests are driven by
 * tables: a data function fills named rows, and its partner fetches one row at a time and
 * compares. Reading is given the fixed date Today, so results that depend on the current date stay
 * the same on any day. Several tests also close the circle, feeding the text just shown back to
 * the reader. The last test takes the settings from the system itself and is written separately
 * for Windows and for the rest.
 */
#include "platform/locale/datetimetext.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <vector>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using loc::DateTimeValue;
using loc::FormatSettings;

// QFETCH and addColumn carry these types inside QVariant, which needs them known to the meta-type
// system.
Q_DECLARE_METATYPE(FormatSettings)
Q_DECLARE_METATYPE(DateTimeValue)

namespace {

// In these patterns '/' and ':' are placeholders for the two separators given beside them, and
// minutes are "nn" because "mm" is the month.
const FormatSettings Mexico{"dd/mm/yyyy", '/', "hh:nn:ss", ':'};
const FormatSettings UnitedStates{"m/d/yyyy", '/', "h:nn:ss AM/PM", ':'};
// The pattern keeps '/' although a dot is shown: 3 September 2026 comes out as 03.09.2026.
const FormatSettings German{"dd/mm/yyyy", '.', "hh:nn:ss", ':'};
const FormatSettings Iso{"yyyy/mm/dd", '-', "hh:nn:ss", ':'};
const FormatSettings Finnish{"d/m/yyyy", '.', "h:nn:ss", '.'};
// The dot after the day is plain text here, so the date separator does not occur in the pattern.
// Quoted text is shown as it is: "kl. " stands before the hour.
const FormatSettings Norwegian{"dd. mmm yyyy", '/', "\"kl. \"hh:nn", '.'};
// Supplies what a typed date leaves out, and is the centre of the range for two-digit years.
// Changing it changes the expected values of the rows that rely on either.
const QDate Today(2026, 12, 15);

// Builds a moment whose time is counted in ten-thousandths of a second since midnight. 8:05:03
// gives ((8 * 60 + 5) * 60 + 3) * 10000 = 291030000. The unsigned 60u makes the sum unsigned, and
// a whole day, 864000000, fits in 32 bits.
DateTimeValue at(int y, int m, int d, int h = 0, int n = 0, int s = 0, quint32 tenThousandths = 0)
{
    return {QDate(y, m, d), ((h * 60u + n) * 60u + s) * 10000u + tenThousandths};
}

} // namespace

// Qt Test runs the private slots in the order declared, with initTestCase() once before the
// others. A slot whose name ends in _data is not a test: it fills the table for the slot of the
// same name without the ending, so the two names must change together.
class TestDateTimeText : public QObject
{
    Q_OBJECT

private slots:
    // Month and day names are the program's own: Spanish.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico)); }
    void parse_data();
    void parse();
    void format_data();
    void format();
    void fromStrftime_data();
    void fromStrftime();
    void fromWindows_data();
    void fromWindows();
    void everyGlibcLocaleReadsBack();
    // The columns of this table differ by platform, so the data function and the test body must be
    // changed in pairs under the same condition.
    void systemSettings_data();
    void systemSettings();
};

// Each row gives the settings, the typed text, whether it must be accepted and the expected
// moment. Rows to be refused carry an empty DateTimeValue only to fill the column, as parse() does
// not look at it then.
void TestDateTimeText::parse_data()
{
    QTest::addColumn<FormatSettings>("fs");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<DateTimeValue>("expected");

    QTest::newRow("day month year") << Mexico << "30/09/2026" << true << at(2026, 9, 30);
    QTest::newRow("no leading zeros") << Mexico << "1/2/2027" << true << at(2027, 2, 1);
    QTest::newRow("blanks ignored") << Mexico << " 1 / 2 / 2027 " << true << at(2027, 2, 1);
    QTest::newRow("month first") << UnitedStates << "9/30/2026" << true << at(2026, 9, 30);
    QTest::newRow("year first") << Iso << "2026-09-30" << true << at(2026, 9, 30);
    QTest::newRow("other separator") << German << "30.09.2026" << true << at(2026, 9, 30);
    // Only the separator of the settings counts: the '/' written in the German pattern is not
    // accepted in typed text.
    QTest::newRow("slash is not the German separator")
        << German << "30/09/2026" << false << DateTimeValue{};
    QTest::newRow("two-digit year, this century")
        << Mexico << "30/09/26" << true << at(2026, 9, 30);
    // With Today in 2026, 75 is taken as 2075, 49 years ahead. In the next row 76 would be 50
    // years ahead, so it falls back to 1976.
    QTest::newRow("two-digit year, 49 ahead") << Mexico << "1/1/75" << true << at(2075, 1, 1);
    QTest::newRow("two-digit year, 50 back") << Mexico << "1/1/76" << true << at(1976, 1, 1);
    QTest::newRow("one-digit year") << Mexico << "1/1/5" << true << at(2005, 1, 1);
    // The number of digits typed decides: 76 is completed to a century, but 0076 is the year 76
    // itself.
    QTest::newRow("four digits keep the year") << Mexico << "1/1/0076" << true << at(76, 1, 1);
    // Two numbers are day and month in the order of the pattern, and the year comes from Today.
    // The same date is therefore typed 30/09, 9/30 or 09-30 in these three rows.
    QTest::newRow("missing year") << Mexico << "30/09" << true << at(2026, 9, 30);
    QTest::newRow("missing year, month first") << UnitedStates << "9/30" << true << at(2026, 9, 30);
    QTest::newRow("missing year, year first") << Iso << "09-30" << true << at(2026, 9, 30);
    // A single number is the day; month and year come from Today, giving 3 December 2026.
    QTest::newRow("day only") << Mexico << "3" << true << at(2026, 12, 3);
    QTest::newRow("with time") << Mexico << "30/09/2026 08:15:20" << true
                               << at(2026, 9, 30, 8, 15, 20);
    QTest::newRow("hours and minutes")
        << Mexico << "30/09/2026 8:15" << true << at(2026, 9, 30, 8, 15);
    // The fraction is cut, not rounded: .123456 is 1234.56 ten-thousandths and must give 1234, not
    // 1235.
    QTest::newRow("fraction cut at ten-thousandths")
        << Mexico << "30/09/2026 08:15:20.123456" << true << at(2026, 9, 30, 8, 15, 20, 1234);
    QTest::newRow("afternoon") << UnitedStates << "9/30/2026 3:05:00 PM" << true
                               << at(2026, 9, 30, 15, 5);
    // On the 12-hour clock 12 AM is hour 0, so 12:05 AM is five minutes past midnight. Seconds may
    // be left out here too.
    QTest::newRow("midnight hour")
        << UnitedStates << "9/30/2026 12:05 AM" << true << at(2026, 9, 30, 0, 5);
    // With a dot in both date and time, the separator cannot tell where the time begins; the blank
    // does.
    QTest::newRow("same separators for date and time")
        << Finnish << "30.9.2026 14.05.09" << true << at(2026, 9, 30, 14, 5, 9);
    // A comma starts the fraction here, since the dot already separates the parts of the time.
    // ",5" is half a second, 5000 ten-thousandths.
    QTest::newRow("same separators, fraction")
        << Finnish << "30.9.2026 14.05.09,5" << true << at(2026, 9, 30, 14, 5, 9, 5000);
    // Both halves are shortened at once: "1.2" is 1 February of Today's year and "8.15" is a time
    // without seconds.
    QTest::newRow("same separators, typed short")
        << Finnish << "1.2 8.15" << true << at(2026, 2, 1, 8, 15);
    // The month is read by its Spanish name, which depends on the default locale set in
    // initTestCase(), while "kl. " must be passed over as literal text of the time pattern.
    QTest::newRow("month name") << Norwegian << "30. sept 2026 kl. 14.05" << true
                                << at(2026, 9, 30, 14, 5);
    QTest::newRow("month name in full, any case")
        << Norwegian << "30. SEPTIEMBRE 2026" << true << at(2026, 9, 30);
    // A pattern with a month name still accepts the month as a number, with the date separator of
    // the settings between the parts.
    QTest::newRow("month name, typed as numbers")
        << Norwegian << "30/9/2026" << true << at(2026, 9, 30);
    // Without the blank the year and the hour run together as 202608, and the text is refused
    // instead of being split by guesswork.
    QTest::newRow("no blank before the time")
        << Mexico << "30/09/202608:15" << false << DateTimeValue{};
    QTest::newRow("empty") << Mexico << "" << false << DateTimeValue{};
    QTest::newRow("blanks only") << Mexico << "   " << false << DateTimeValue{};
    QTest::newRow("letters") << Mexico << "hoy" << false << DateTimeValue{};
    QTest::newRow("month 13") << Mexico << "01/13/2026" << false << DateTimeValue{};
    QTest::newRow("30 February") << Mexico << "30/02/2026" << false << DateTimeValue{};
    QTest::newRow("four numbers") << Mexico << "1/2/3/4" << false << DateTimeValue{};
    // An empty place between two separators is not the same as a missing part at the end: it is
    // refused, not filled from Today.
    QTest::newRow("empty number") << Mexico << "1//2026" << false << DateTimeValue{};
    QTest::newRow("year zero") << Mexico << "1/1/0000" << false << DateTimeValue{};
    // A time needs a date before it; Today is not used to supply a whole date.
    QTest::newRow("time alone") << Mexico << "08:15" << false << DateTimeValue{};
    QTest::newRow("hour 24") << Mexico << "30/09/2026 24:00" << false << DateTimeValue{};
    QTest::newRow("minute 60") << Mexico << "30/09/2026 10:60" << false << DateTimeValue{};
    QTest::newRow("bad time") << Mexico << "30/09/2026 ab:cd" << false << DateTimeValue{};
}

void TestDateTimeText::parse()
{
    QFETCH(FormatSettings, fs);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(DateTimeValue, expected);
    const auto got = loc::strToDateTime(text, fs, Today);
    // Has to come before the values are read: a failed QCOMPARE leaves the function, so the
    // optional is not dereferenced when it is empty.
    QCOMPARE(got.has_value(), valid);
    if (valid) {
        QCOMPARE(got->date, expected.date);
        QCOMPARE(got->ticks, expected.ticks);
    }
}

void TestDateTimeText::format_data()
{
    QTest::addColumn<FormatSettings>("fs");
    QTest::addColumn<DateTimeValue>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("midnight shows no time") << Mexico << at(2026, 9, 30) << "30/09/2026";
    QTest::newRow("time of day shown")
        << Mexico << at(2026, 9, 30, 8, 5, 3) << "30/09/2026 08:05:03";
    // The time is left out only when the count is exactly zero. One ten-thousandth is enough to
    // show it, even though the text then reads 00:00:00.
    QTest::newRow("a ten-thousandth is not midnight")
        << Mexico << at(2026, 9, 30, 0, 0, 0, 1) << "30/09/2026 00:00:00";
    QTest::newRow("month first, 12-hour")
        << UnitedStates << at(2026, 9, 3, 15, 5) << "9/3/2026 3:05:00 PM";
    QTest::newRow("separator placeholder") << German << at(2026, 9, 3) << "03.09.2026";
    QTest::newRow("year first") << Iso << at(2026, 9, 3) << "2026-09-03";
}

void TestDateTimeText::format()
{
    QFETCH(FormatSettings, fs);
    QFETCH(DateTimeValue, value);
    QFETCH(QString, expected);
    const QString text = loc::dateTimeToStr(value, fs);
    QCOMPARE(text, expected);
    // What is shown reads back as the same date.
    const auto back = loc::strToDateTime(text, fs, Today);
    // Only the date is compared below, because the text can hold less than the value: the row with
    // one ten-thousandth shows 00:00:00, which has lost it.
    QVERIFY(back);
    QCOMPARE(back->date, value.date);
}

// The first two columns are strftime patterns as a locale defines them, the other four the
// settings expected from them. The date separator is taken out of the pattern and replaced by '/',
// the time separator by ':'.
void TestDateTimeText::fromStrftime_data()
{
    QTest::addColumn<QString>("dateFormat");
    QTest::addColumn<QString>("timeFormat");
    QTest::addColumn<QString>("shortDate");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("longTime");
    QTest::addColumn<QChar>("timeSeparator");

    QTest::newRow("es_MX") << "%d/%m/%y"
                           << "%T"
                           << "dd/mm/yy" << QChar('/') << "hh:nn:ss" << QChar(':');
    QTest::newRow("C") << "%m/%d/%y"
                       << "%H:%M:%S"
                       << "mm/dd/yy" << QChar('/') << "hh:nn:ss" << QChar(':');
    QTest::newRow("de_DE") << "%d.%m.%Y"
                           << "%T"
                           << "dd/mm/yyyy" << QChar('.') << "hh:nn:ss" << QChar(':');
    QTest::newRow("ISO") << "%F"
                         << "%H:%M:%S"
                         << "yyyy/mm/dd" << QChar('-') << "hh:nn:ss" << QChar(':');
    QTest::newRow("en_US, 12-hour") << "%m/%d/%Y"
                                    << "%r"
                                    << "mm/dd/yyyy" << QChar('/') << "hh:nn:ss AM/PM" << QChar(':');
    // The zone has no counterpart in the settings. It goes together with the blank beside it, at
    // either end, so that no stray blank is left in the pattern.
    QTest::newRow("time zone dropped")
        << "%d/%m/%Y"
        << "%Z %I:%M:%S %p %Z"
        << "dd/mm/yyyy" << QChar('/') << "hh:nn:ss AM/PM" << QChar(':');
    QTest::newRow("fi_FI, same separators")
        << "%d.%m.%Y"
        << "%H.%M.%S"
        << "dd/mm/yyyy" << QChar('.') << "hh:nn:ss" << QChar('.');
    // Only the dots between two numbers become the placeholder; the last one, with nothing after
    // it, stays as a literal dot.
    QTest::newRow("lv_LV, trailing separator")
        << "%Y.%m.%d."
        << "%T"
        << "yyyy/mm/dd." << QChar('.') << "hh:nn:ss" << QChar(':');
    QTest::newRow("ta_IN, AM/PM first") << "%-d/%-m/%y"
                                        << "%p %I:%M:%S %Z"
                                        << "d/m/yy" << QChar('/') << "AM/PM hh:nn:ss" << QChar(':');
    // Letters between the numbers are quoted so that they are not taken for pattern letters. No
    // mark is left to serve as separator, so '/' and ':' are expected.
    QTest::newRow("ja_JP, letters between the numbers")
        << "%Y年%m月%d日"
        << "%H時%M分%S秒"
        << "yyyy\"年\"mm\"月\"dd\"日\"" << QChar('/') << "hh\"時\"nn\"分\"ss\"秒\"" << QChar(':');
    // The literal run ".eko " is quoted whole, its dot and blank included, and the dot does not
    // become the separator.
    QTest::newRow("eu_ES, literal letters")
        << "%a, %Y.eko %bren %da"
        << "%T"
        << "ddd, yyyy\".eko \"mmm\"ren \"dd\"a\"" << QChar('/') << "hh:nn:ss" << QChar(':');
    // There is one date separator, so the first mark takes the role and the second stays in the
    // pattern as it is.
    QTest::newRow("fo_FO, two marks") << "%d/%m-%Y"
                                      << "%T"
                                      << "dd/mm-yyyy" << QChar('/') << "hh:nn:ss" << QChar(':');
    // The dot after the day stands before a month name, not between two numbers, so it stays
    // literal and the separator is '/'. The time separator comes from between %H and %M, not from
    // the dot in "kl.".
    QTest::newRow("nb_NO, month name, no seconds")
        << "%d. %b %Y"
        << "kl. %H.%M %z"
        << "dd. mmm yyyy" << QChar('/') << "\"kl. \"hh:nn" << QChar('.');
    // Here the dots do stand between numbers, and the blank after each is kept: "%d. %m." becomes
    // "dd/ mm/".
    QTest::newRow("sl_SI, blank after the mark")
        << "%d. %m. %Y"
        << "%T"
        << "dd/ mm/ yyyy" << QChar('.') << "hh:nn:ss" << QChar(':');
    // Century and two-digit year side by side make one four-digit year, and the O modifier, which
    // asks for other digits, makes no difference to the result.
    QTest::newRow("century and year")
        << "%OC%Oy %b %Od %A"
        << "%OH:%OM:%OS"
        << "yyyy mmm dd dddd" << QChar('/') << "hh:nn:ss" << QChar(':');
}

void TestDateTimeText::fromStrftime()
{
    QFETCH(QString, dateFormat);
    QFETCH(QString, timeFormat);
    const FormatSettings fs = FormatSettings::fromStrftime(dateFormat, timeFormat);
    // QTEST compares with the column of that name in the current row, so the expected values need
    // no QFETCH.
    QTEST(fs.shortDateFormat, "shortDate");
    QTEST(fs.dateSeparator, "separator");
    QTEST(fs.longTimeFormat, "longTime");
    QTEST(fs.timeSeparator, "timeSeparator");
}

// Windows writes the month as MM and minutes as mm, ours are mm and nn. Upper-case H is the
// 24-hour clock there; in our patterns the presence of AM/PM makes that difference. The am and pm
// columns are the user's own marks, shown in place of AM/PM.
void TestDateTimeText::fromWindows_data()
{
    QTest::addColumn<QString>("shortDate");
    QTest::addColumn<QString>("longTime");
    QTest::addColumn<QString>("am");
    QTest::addColumn<QString>("pm");
    QTest::addColumn<QString>("ourDate");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("ourTime");
    QTest::addColumn<QChar>("timeSeparator");
    QTest::addColumn<QString>("afternoon"); // 30 Sep 2026, 15:05:09 as shown

    QTest::newRow("es-MX") << "dd/MM/yyyy"
                           << "hh:mm:ss tt"
                           << "a. m."
                           << "p. m."
                           << "dd/mm/yyyy" << QChar('/') << "hh:nn:ss AM/PM" << QChar(':')
                           << "30/09/2026 03:05:09 p. m.";
    QTest::newRow("en-US") << "M/d/yyyy"
                           << "h:mm:ss tt"
                           << "AM"
                           << "PM"
                           << "m/d/yyyy" << QChar('/') << "h:nn:ss AM/PM" << QChar(':')
                           << "9/30/2026 3:05:09 PM";
    QTest::newRow("fi-FI") << "d.M.yyyy"
                           << "H.mm.ss"
                           << ""
                           << ""
                           << "d/m/yyyy" << QChar('.') << "h:nn:ss" << QChar('.')
                           << "30.9.2026 15.05.09";
    QTest::newRow("quoted literal") << "yyyy'年'M'月'd'日'"
                                    << "H:mm:ss"
                                    << ""
                                    << ""
                                    << "yyyy\"年\"m\"月\"d\"日\"" << QChar('/') << "h:nn:ss"
                                    << QChar(':') << "2026年9月30日 15:05:09";
    // The era is dropped with the blank after it, and the dash between the numbers is still found
    // as the separator.
    QTest::newRow("era dropped") << "gg yyyy-MM-dd"
                                 << "HH:mm:ss"
                                 << ""
                                 << ""
                                 << "yyyy/mm/dd" << QChar('-') << "hh:nn:ss" << QChar(':')
                                 << "2026-09-30 15:05:09";
}

void TestDateTimeText::fromWindows()
{
    QFETCH(QString, shortDate);
    QFETCH(QString, longTime);
    QFETCH(QString, am);
    QFETCH(QString, pm);
    QFETCH(QString, afternoon);
    const FormatSettings fs = FormatSettings::fromWindows(shortDate, longTime, am, pm);
    QTEST(fs.shortDateFormat, "ourDate");
    QTEST(fs.dateSeparator, "separator");
    QTEST(fs.longTimeFormat, "ourTime");
    QTEST(fs.timeSeparator, "timeSeparator");
    const DateTimeValue value = at(2026, 9, 30, 15, 5, 9);
    QCOMPARE(loc::dateTimeToStr(value, fs), afternoon);
    // The whole value can be compared, time included, because each row's time pattern shows the
    // seconds and the value has no fraction.
    QCOMPARE(loc::strToDateTime(afternoon, fs, Today), std::optional(value));
}

void TestDateTimeText::everyGlibcLocaleReadsBack()
{
    // The path comes from the macro GLIBC_FORMATS, which has to be defined when the test is built.
    QFile table(QStringLiteral(GLIBC_FORMATS));
    QVERIFY2(table.open(QIODevice::ReadOnly), qPrintable(table.fileName()));
    // Far and near years, both halves of the day, a single-digit day and month.
    const QList<DateTimeValue> values{at(2024, 11, 30), at(2001, 2, 3, 13, 4, 5),
                                      at(2026, 12, 31, 23, 59, 59), at(1999, 7, 4, 0, 8, 7),
                                      at(2060, 1, 9, 12, 0, 1)};
    int locales = 0;
    while (!table.atEnd()) {
        // Cuts the line break before splitting, so the last line needs one too or its final
        // character is lost. Splitting gives at least one field, which makes first() valid even
        // for an empty line.
        const QStringList f = QString::fromUtf8(table.readLine()).chopped(1).split('\t');
        if (f.first().startsWith('#'))
            continue;
        QCOMPARE(f.size(), 5);
        ++locales;
        const FormatSettings fs = FormatSettings::fromStrftime(f[1], f[2], f[3], f[4]);
        // Some locales show two digits of the year, so the years used must lie between 1976 and
        // 2075, the range that Today gives. 1999 and 2060 are inside it.
        for (const DateTimeValue &v : values) {
            const QString shown = loc::dateTimeToStr(v, fs);
            const auto back = loc::strToDateTime(shown, fs, Today);
            const QString where = f[0] + ": \"" + shown + "\" from " + f[1] + " " + f[2];
            QVERIFY2(back, qPrintable(where + " does not read back"));
            QVERIFY2(back->date == v.date, qPrintable(where + " reads as another day"));
            // Where the time shows its seconds, the time reads back whole.
            DateTimeValue otherSecond = v;
            // Moves to a neighbouring second within the same minute: 13:04:05 becomes 13:04:06,
            // but 23:59:59 becomes 23:59:58, so neither the minute nor the day changes. If the
            // text then differs, the format shows seconds.
            otherSecond.ticks += v.ticks / DateTimeValue::TicksPerSecond % 60 == 59
                                     ? -DateTimeValue::TicksPerSecond
                                     : DateTimeValue::TicksPerSecond;
            // Midnight is left out because it is shown without a time: one second more would
            // change the text even in a format without seconds.
            if (v.ticks && loc::dateTimeToStr(otherSecond, fs) != shown)
                QVERIFY2(back->ticks == v.ticks, qPrintable(where + " reads as another time"));
            // Holds for formats without seconds as well: what was lost in showing the value stays
            // lost, and the text comes out the same.
            QVERIFY2(loc::dateTimeToStr(*back, fs) == shown, qPrintable(where));
        }
    }
    // A short or empty table would otherwise pass, since the loop would have little or nothing to
    // check.
    QVERIFY2(locales > 400, "the table of glibc's formats is incomplete");
}

void TestDateTimeText::systemSettings_data()
{
#ifdef Q_OS_WIN
    // There is no column for the expected text: Windows writes it during the test, in whatever
    // format the user has chosen.
    QTest::addColumn<DateTimeValue>("value");
    QTest::newRow("afternoon") << at(2026, 9, 30, 14, 5, 9);
    QTest::newRow("morning, one-digit day and month") << at(2001, 2, 3, 9, 4, 5);
#else
    QTest::addColumn<QString>("source");  // as in /usr/share/i18n/locales
    QTest::addColumn<QString>("charmap"); // the character set it is compiled in
    QTest::addColumn<QString>("shown");   // 30 Sep 2026, 14:05:09

    QTest::newRow("es_MX") << "es_MX"
                           << "UTF-8"
                           << "30/09/26 14:05:09";
    QTest::newRow("fi_FI") << "fi_FI"
                           << "UTF-8"
                           << "30.09.2026 14.05.09";
    QTest::newRow("ja_JP in UTF-8") << "ja_JP"
                                    << "UTF-8"
                                    << "2026年09月30日 14時05分09秒";
    // The same text is expected as for UTF-8, although the locale's letters are stored as other
    // bytes, so they must be decoded by the locale's own character set.
    QTest::newRow("ja_JP in EUC-JP") << "ja_JP"
                                     << "EUC-JP"
                                     << "2026年09月30日 14時05分09秒";
    QTest::newRow("en_US, 12-hour") << "en_US"
                                    << "ISO-8859-1"
                                    << "09/30/2026 02:05:09 PM";
#endif
}

#ifdef Q_OS_WIN
// The user's settings as Windows gives them, for whatever locale the test runs in: the
// program shows a moment exactly as Windows itself writes it, and reads that back.
void TestDateTimeText::systemSettings()
{
    QFETCH(DateTimeValue, value);
    const FormatSettings fs = FormatSettings::fromSystem();
    const quint32 seconds = value.ticks / DateTimeValue::TicksPerSecond;
    SYSTEMTIME time = {};
    time.wYear = WORD(value.date.year());
    time.wMonth = WORD(value.date.month());
    time.wDay = WORD(value.date.day());
    // Qt counts Monday as 1 to Sunday as 7, Windows Sunday as 0 to Saturday as 6. The remainder
    // turns 7 into 0 and leaves the rest alone.
    time.wDayOfWeek = WORD(value.date.dayOfWeek() % 7);
    time.wHour = WORD(seconds / 3600);
    time.wMinute = WORD(seconds / 60 % 60);
    time.wSecond = WORD(seconds % 60);
    wchar_t date[100] = {}, clock[100] = {};
    // Returns 0 on failure, also when the text does not fit in the 100 characters given, so a cut
    // text is not compared.
    QVERIFY(GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, date, 100,
                            nullptr));
    QVERIFY(GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &time, nullptr, clock, 100));
    const QString shown = QString::fromWCharArray(date) + ' ' + QString::fromWCharArray(clock);
    QCOMPARE(loc::dateTimeToStr(value, fs), shown);
    QCOMPARE(loc::strToDateTime(shown, fs, Today), std::optional(value));
}
#else
// The user's settings as the C library gives them, from locales compiled for the test
// (localedef: there is no such thing on Windows).
void TestDateTimeText::systemSettings()
{
    QFETCH(QString, source);
    QFETCH(QString, charmap);
    QTemporaryDir dir;
    const QString name = source + "." + charmap;
    QProcess localedef;
    // The output name contains a slash, so localedef writes the compiled locale to that folder and
    // not into the system's own locales.
    localedef.start("localedef", {"-i", source, "-f", charmap, dir.filePath(name)});
    QVERIFY(localedef.waitForFinished(60000));
    // Judged by the compiled folder, not by the exit code; what localedef wrote to its error
    // output becomes the message.
    QVERIFY2(QFileInfo(dir.filePath(name)).isDir(), localedef.readAllStandardError().constData());

    // Each variable as it was, an unset one unset again.
    struct Saved {
        const char *name;
        std::optional<QByteArray> value;
    };
    std::vector<Saved> saved;
    for (const char *variable : {"LOCPATH", "LC_TIME", "LC_ALL"})
        saved.push_back({variable, qEnvironmentVariableIsSet(variable)
                                       ? std::optional(qgetenv(variable))
                                       : std::nullopt});
    qputenv("LOCPATH", QFile::encodeName(dir.path()));
    // LC_ALL takes precedence over LC_TIME, so the locale under test would be ignored if it stayed
    // set.
    qunsetenv("LC_ALL");
    qputenv("LC_TIME", name.toLatin1());
    const FormatSettings fs = FormatSettings::fromSystem();
    // Restored before the first check that follows: a failing check leaves the function at once,
    // and the changed variables would reach the rows after it.
    for (const Saved &variable : saved)
        if (variable.value)
            qputenv(variable.name, *variable.value);
        else
            qunsetenv(variable.name);

    const DateTimeValue value = at(2026, 9, 30, 14, 5, 9);
    QTEST(loc::dateTimeToStr(value, fs), "shown");
    QCOMPARE(loc::strToDateTime(loc::dateTimeToStr(value, fs), fs, Today), std::optional(value));
}
#endif

QTEST_GUILESS_MAIN(TestDateTimeText)
#include "tst_datetimetext.moc"
