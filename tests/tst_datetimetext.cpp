/*
 * Checks the conversions between text and date-times against tables of cases, in both directions,
 * and the reading of strftime formats into FormatSettings. A slot ending in _data fills the rows
 * that its partner fetches by column name, so names and the order of streamed values must agree.
 * Today is a constant handed to the parser, which keeps the results for short and missing years
 * the same on whatever day the tests run.
 */
#include "datetimetext.h"

#include <QTest>

using loc::DateTimeValue;
using loc::FormatSettings;

// QTest keeps column values through Qt's meta-type system, which has to know these two types.
Q_DECLARE_METATYPE(FormatSettings)
Q_DECLARE_METATYPE(DateTimeValue)

namespace {

const FormatSettings Mexico{"dd/mm/yyyy", '/', "hh:nn:ss", ':'};
const FormatSettings UnitedStates{"m/d/yyyy", '/', "h:nn:ss AM/PM", ':'};
// The '/' in the date format is a placeholder for the separator beside it: this one shows
// 03.09.2026.
const FormatSettings German{"dd/mm/yyyy", '.', "hh:nn:ss", ':'};
const FormatSettings Iso{"yyyy/mm/dd", '-', "hh:nn:ss", ':'};
// The date that short and missing years are completed from. With 2026, the year 75 lies 49 ahead
// and becomes 2075; 76 would lie 50 ahead and becomes 1976.
const QDate Today(2026, 12, 15);

DateTimeValue at(int y, int m, int d, int h = 0, int n = 0, int s = 0, quint32 tenThousandths = 0)
{
    // Ticks are ten-thousandths of a second since midnight: 08:05:03 gives ((8 * 60 + 5) * 60 + 3)
    // * 10000 = 291,030,000. A whole day is 864,000,000, which fits in 32 bits.
    return {QDate(y, m, d), ((h * 60u + n) * 60u + s) * 10000u + tenThousandths};
}

} // namespace

class TestDateTimeText : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void format_data();
    void format();
    void fromStrftime_data();
    void fromStrftime();
};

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
    QTest::newRow("slash is not the German separator")
        << German << "30/09/2026" << false << DateTimeValue{};
    QTest::newRow("two-digit year, this century")
        << Mexico << "30/09/26" << true << at(2026, 9, 30);
    QTest::newRow("two-digit year, 49 ahead") << Mexico << "1/1/75" << true << at(2075, 1, 1);
    QTest::newRow("two-digit year, 50 back") << Mexico << "1/1/76" << true << at(1976, 1, 1);
    // One digit goes through the same window as two: 5 is 2005, since 2105 would lie 79 years
    // ahead.
    QTest::newRow("one-digit year") << Mexico << "1/1/5" << true << at(2005, 1, 1);
    // Four digits switch the window off, so this is the year 76 and not 1976.
    QTest::newRow("four digits keep the year") << Mexico << "1/1/0076" << true << at(76, 1, 1);
    QTest::newRow("missing year") << Mexico << "30/09" << true << at(2026, 9, 30);
    QTest::newRow("missing year, month first") << UnitedStates << "9/30" << true << at(2026, 9, 30);
    QTest::newRow("missing year, year first") << Iso << "09-30" << true << at(2026, 9, 30);
    // A single number is the day; month and year both come from Today.
    QTest::newRow("day only") << Mexico << "3" << true << at(2026, 12, 3);
    QTest::newRow("with time") << Mexico << "30/09/2026 08:15:20" << true
                               << at(2026, 9, 30, 8, 15, 20);
    QTest::newRow("hours and minutes")
        << Mexico << "30/09/2026 8:15" << true << at(2026, 9, 30, 8, 15);
    // The digits after the fourth are dropped: .123456 gives 1234, where rounding would give 1235.
    QTest::newRow("fraction cut at ten-thousandths")
        << Mexico << "30/09/2026 08:15:20.123456" << true << at(2026, 9, 30, 8, 15, 20, 1234);
    QTest::newRow("afternoon") << UnitedStates << "9/30/2026 3:05:00 PM" << true
                               << at(2026, 9, 30, 15, 5);
    QTest::newRow("midnight hour")
        << UnitedStates << "9/30/2026 12:05 AM" << true << at(2026, 9, 30, 0, 5);
    QTest::newRow("empty") << Mexico << "" << false << DateTimeValue{};
    QTest::newRow("blanks only") << Mexico << "   " << false << DateTimeValue{};
    QTest::newRow("letters") << Mexico << "hoy" << false << DateTimeValue{};
    QTest::newRow("month 13") << Mexico << "01/13/2026" << false << DateTimeValue{};
    QTest::newRow("30 February") << Mexico << "30/02/2026" << false << DateTimeValue{};
    QTest::newRow("four numbers") << Mexico << "1/2/3/4" << false << DateTimeValue{};
    QTest::newRow("empty number") << Mexico << "1//2026" << false << DateTimeValue{};
    // Written with four digits, the year 0 is not completed to a near year but refused.
    QTest::newRow("year zero") << Mexico << "1/1/0000" << false << DateTimeValue{};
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
    // Compared first, because the optional may be dereferenced only when it holds a value.
    // QCOMPARE leaves the slot when the two differ.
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
    // One tick is enough to bring out the time, although the fraction itself is not printed.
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
    // Only the date is compared on the way back. The text carries no fraction, so the row with one
    // tick would return with none.
    QVERIFY(back);
    QCOMPARE(back->date, value.date);
}

void TestDateTimeText::fromStrftime_data()
{
    QTest::addColumn<QByteArray>("dateFormat");
    QTest::addColumn<QByteArray>("timeFormat");
    QTest::addColumn<QString>("shortDate");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("longTime");

    QTest::newRow("es_MX") << QByteArray("%d/%m/%y") << QByteArray("%H:%M:%S") << "dd/mm/yy"
                           << QChar('/') << "hh:nn:ss";
    QTest::newRow("C") << QByteArray("%m/%d/%y") << QByteArray("%H:%M:%S") << "mm/dd/yy"
                       << QChar('/') << "hh:nn:ss";
    // The dots become '/' in the format and '.' goes to the separator; %Y gives yyyy where %y
    // gives yy.
    QTest::newRow("de_DE") << QByteArray("%d.%m.%Y") << QByteArray("%T") << "dd/mm/yyyy"
                           << QChar('.') << "hh:nn:ss";
    QTest::newRow("ISO") << QByteArray("%F") << QByteArray("%H:%M:%S") << "yyyy/mm/dd" << QChar('-')
                         << "hh:nn:ss";
    QTest::newRow("12-hour") << QByteArray("%m/%d/%Y") << QByteArray("%r") << "mm/dd/yyyy"
                             << QChar('/') << "hh:nn:ss AM/PM";
    // Neither %Z nor the blank before it leaves a trace in the time format.
    QTest::newRow("time zone dropped") << QByteArray("%d/%m/%Y") << QByteArray("%H:%M:%S %Z")
                                       << "dd/mm/yyyy" << QChar('/') << "hh:nn:ss";
}

void TestDateTimeText::fromStrftime()
{
    QFETCH(QByteArray, dateFormat);
    QFETCH(QByteArray, timeFormat);
    const FormatSettings fs = FormatSettings::fromStrftime(dateFormat, timeFormat);
    // QTEST fetches the expected column by the name in its second argument, so these three need no
    // QFETCH.
    QTEST(fs.shortDateFormat, "shortDate");
    QTEST(fs.dateSeparator, "separator");
    QTEST(fs.longTimeFormat, "longTime");
}

// No widget is made here, so a core application is enough.
QTEST_GUILESS_MAIN(TestDateTimeText)
#include "tst_datetimetext.moc"
