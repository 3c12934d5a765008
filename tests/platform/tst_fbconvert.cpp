/*
 * Checks in memory how column values and parameters are converted to and from the engine's binary
 * form. Buffers and descriptors are built by hand in the layout of the Firebird client API, so no
 * database is opened. Most tests run over tables of named rows; where a conversion has an
 * opposite, the result may be read back through it. For parameters, the tests look at both the
 * bytes produced and the changes made to the descriptor, since the two must agree.
 */
#include "platform/firebird/fbcharset.h"
#include "platform/firebird/fbconvert.h"
#include "platform/firebird/fbquery.h"

#include <QTest>

#include <cstring>

// Lets the optional travel through a test table. An empty one is the expected result for text that
// is not accepted as a number.
Q_DECLARE_METATYPE(std::optional<qint64>)

// The conversions between the engine's buffers and the program's values, and the
// character sets, without an engine.
class TestFbConvert : public QObject
{
    Q_OBJECT

private slots:
    void decimals_data();
    void decimals();
    void scaledIntegers_data();
    void scaledIntegers();
    void engineDates();
    void textParameters_data();
    void textParameters();
    void otherParameters();
    void columnCharacterSets_data();
    void columnCharacterSets();
};

using namespace fb;

void TestFbConvert::decimals_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::optional<qint64>>("value");
    QTest::newRow("digits") << QByteArray("42") << std::optional<qint64>(42);
    QTest::newRow("signs") << QByteArray("-7") << std::optional<qint64>(-7);
    QTest::newRow("plus") << QByteArray("+3") << std::optional<qint64>(3);
    QTest::newRow("empty") << QByteArray() << std::optional<qint64>();
    QTest::newRow("a sign alone") << QByteArray("-") << std::optional<qint64>();
    QTest::newRow("a letter") << QByteArray("3A") << std::optional<qint64>();
    QTest::newRow("a blank") << QByteArray(" 3") << std::optional<qint64>();
    // The limit is the number of digits: eighteen nines are accepted, while nineteen ones are
    // refused although that number would still fit in 64 bits.
    QTest::newRow("18 digits") << QByteArray(18, '9') << std::optional<qint64>(999999999999999999);
    QTest::newRow("19 digits") << QByteArray(19, '1') << std::optional<qint64>();
}

void TestFbConvert::decimals()
{
    QFETCH(QByteArray, text);
    QTEST(convert::parseDecimal(text), "value");
}

// The scale is a power of ten applied to the stored integer: 12345 with -2 is 123.45, and 7 with 2
// is 700.
void TestFbConvert::scaledIntegers_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QString>("text");
    QTest::newRow("no scale") << qint64(12345) << 0 << "12345";
    QTest::newRow("two places") << qint64(12345) << -2 << "123.45";
    // Zeros are filled in up to the point, and the sign goes before them: -5 with three places is
    // -0.005.
    QTest::newRow("leading zeros") << qint64(-5) << -3 << "-0.005";
    QTest::newRow("positive scale") << qint64(7) << 2 << "700";
    // This value has no positive counterpart in 64 bits, so it catches a conversion that simply
    // negates the number before writing its digits.
    QTest::newRow("smallest value")
        << std::numeric_limits<qint64>::min() << -4 << "-922337203685477.5808";
}

void TestFbConvert::scaledIntegers()
{
    QFETCH(qint64, value);
    QFETCH(int, scale);
    QTEST(convert::scaled(value, short(scale)), "text");
    // Reads the same number from raw bytes, as a column buffer holds it. The scale has no part in
    // this and the value must come back unchanged.
    ISC_INT64 stored = value;
    QCOMPARE(convert::integerOf(reinterpret_cast<const char *>(&stored), SQL_INT64), value);
}

void TestFbConvert::engineDates()
{
    // Copies the structure's bytes into an array, the form in which dateTimeOf() and columnText()
    // take a column's value.
    auto timestamp = [](ISC_DATE date, ISC_TIME time) {
        ISC_TIMESTAMP ts{date, time};
        return QByteArray(reinterpret_cast<const char *>(&ts), sizeof ts);
    };
    // Day 0 is 1858-11-17; time in ten-thousandths of a second.
    auto epoch = convert::dateTimeOf(timestamp(0, 0), SQL_TIMESTAMP);
    QCOMPARE(epoch.date, QDate(1858, 11, 17));
    // 2400001 is the Julian day of 17 November 1858, the engine's day 0, so 30 September 2026
    // becomes day 61313.
    const ISC_DATE day = ISC_DATE(QDate(2026, 9, 30).toJulianDay() - 2400001);
    // An hour has 3600 * 10000 = 36000000 units. The extra 5 shows that parts of a second come
    // through exactly.
    auto v = convert::dateTimeOf(timestamp(day, 14 * 36000000u + 5), SQL_TIMESTAMP);
    QCOMPARE(v.date, QDate(2026, 9, 30));
    QCOMPARE(v.ticks, 14 * 36000000u + 5);
    const QByteArray dateOnly(reinterpret_cast<const char *>(&day), sizeof day);
    QCOMPARE(convert::dateTimeOf(dateOnly, SQL_TYPE_DATE).date, QDate(2026, 9, 30));
    // Two bytes cannot hold a timestamp; the expected answer is a null date.
    QCOMPARE(convert::dateTimeOf(QByteArray(2, '\0'), SQL_TIMESTAMP).date, QDate()); // short
    const loc::FormatSettings formats{"dd/mm/yyyy", '/', "hh:nn:ss", ':'};
    // A timestamp at midnight is shown as a date alone.
    QCOMPARE(convert::columnText(timestamp(day, 0), SQL_TIMESTAMP, 0, formats),
             QString("30/09/2026"));
}

void TestFbConvert::textParameters_data()
{
    QTest::addColumn<int>("type");      // SQL_TEXT or SQL_VARYING, as described
    QTest::addColumn<int>("length");    // described, in bytes
    QTest::addColumn<int>("columnSet"); // the column's character set
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("charset");     // of the bytes; Param::Text for the program's text
    QTest::addColumn<QByteArray>("sent"); // empty with sentSet -1: refused
    QTest::addColumn<int>("sentSet");

    using namespace fb::charset;
    const int text = Param::Text;
    QTest::newRow("CHAR without a set, cut at its bytes")
        << SQL_TEXT << 1 << int(None) << QByteArray("BC") << text << QByteArray("B") << int(None);
    QTest::newRow("CHAR without a set, shorter: the engine pads")
        << SQL_TEXT << 10 << int(None) << QByteArray("AB") << text << QByteArray("AB") << int(None);
    // Ñ takes two bytes in UTF-8, so "1Ñ" fills the three bytes exactly and the last 1 is cut.
    QTest::newRow("CHAR without a set, a whole letter fits")
        << SQL_TEXT << 3 << int(None) << QByteArray("1Ñ1") << text << QByteArray("1Ñ") << int(None);
    // Two bytes would end in the middle of Ñ. Nothing is sent in that case: an Error is expected
    // instead of a shorter text.
    QTest::newRow("CHAR without a set, never inside a letter")
        << SQL_TEXT << 2 << int(None) << QByteArray("AÑ") << text << QByteArray() << -1;
    // The described length counts four bytes for each character, so 4 means one letter. Ñ is sent
    // in its two bytes and B is cut.
    QTest::newRow("UTF8 CHAR(1): one letter, four bytes described")
        << SQL_TEXT << 4 << int(Utf8) << QByteArray("ÑB") << text << QByteArray("Ñ") << int(Utf8);
    QTest::newRow("WIN1252 CHAR(3): typed text goes in its set, cut at characters")
        << SQL_TEXT << 3 << int(Win1252) << QByteArray("ÑÑÑÑ") << text << QByteArray("\xD1\xD1\xD1")
        << int(Win1252);
    // U+0081 goes back to byte 81, which the set leaves undefined, while the euro sign and U+0178
    // go to 80 and 9F, far from their code points.
    QTest::newRow("WIN1252: its undefined bytes typed back, and its letters above Latin-1")
        << SQL_VARYING << 60 << int(Win1252) << QString("A\u0081\u20AC\u0178").toUtf8() << text
        << QByteArray("A\x81\x80\x9F") << int(Win1252);
    QTest::newRow("WIN1252: a letter it lacks goes as UTF-8, for the engine to refuse")
        << SQL_VARYING << 60 << int(Win1252) << QByteArray("ΩMEGA") << text << QByteArray("ΩMEGA")
        << int(Utf8);
    QTest::newRow("a set without a table here: UTF-8, for the engine to turn into it")
        << SQL_VARYING << 60 << 10 /* DOS850 */ << QByteArray("PEÑA") << text
        << QByteArray("PEÑA") << int(Utf8);
    // The bytes are already in the column's set and must pass unchanged; treating them as UTF-8
    // would spoil them.
    QTest::newRow("WIN1252 bytes back to their column")
        << SQL_TEXT << 3 << int(Win1252) << QByteArray("\xD1\xD1\xD1") << int(Win1252)
        << QByteArray("\xD1\xD1\xD1") << int(Win1252);
    // Ten bytes for a column of nine are sent uncut, unlike the CHAR rows above.
    QTest::newRow("VARCHAR whole, the engine judges its length")
        << SQL_VARYING << 9 << int(None) << QByteArray("2015-20166") << text
        << QByteArray("2015-20166") << int(None);
    // The expected literal is in two pieces because the A would otherwise be read as another
    // hexadecimal digit of the escape.
    QTest::newRow("VARCHAR of a set: typed text in it")
        << SQL_VARYING << 60 << int(Iso8859_1) << QByteArray("PEÑA") << text
        << QByteArray("PE\xD1" "A") << int(Iso8859_1);
    QTest::newRow("ISO8859_1 lacks the euro: UTF-8")
        << SQL_VARYING << 60 << int(Iso8859_1) << QByteArray("€") << text << QByteArray("€")
        << int(Utf8);
}

void TestFbConvert::textParameters()
{
    QFETCH(int, type);
    QFETCH(int, length);
    QFETCH(int, columnSet);
    QFETCH(QByteArray, bytes);
    QFETCH(int, charset);
    QFETCH(QByteArray, sent);
    QFETCH(int, sentSet);
    XSQLVAR var{};
    ISC_SHORT indicator = 0;
    // The lowest bit of the type marks a column that may be null; the rest is the type itself.
    var.sqltype = short(type | 1);
    var.sqllen = short(length);
    var.sqlsubtype = short(columnSet);
    // The descriptor holds only a pointer, so the indicator must outlive each use of var.
    var.sqlind = &indicator;
    Param param(QStringLiteral("P"));
    param.setAsBytes(bytes, charset);
    QByteArray buffer;
    // A negative set marks a row to be refused. The function ends there, as there is no result to
    // compare.
    if (sentSet < 0) {
        QVERIFY_THROWS_EXCEPTION(Error, convert::toParameter(var, param, {}, buffer));
        return;
    }
    convert::toParameter(var, param, {}, buffer);
    QCOMPARE(buffer, sent);
    // The descriptor is rewritten to match what is sent: the length in bytes, the set of those
    // bytes, and SQL_TEXT even where the column was described as SQL_VARYING.
    QCOMPARE(var.sqllen, short(sent.size()));
    QCOMPARE(var.sqlsubtype, short(sentSet));
    QCOMPARE(var.sqltype, short(SQL_TEXT | 1));
    QCOMPARE(indicator, ISC_SHORT(0));
}

void TestFbConvert::otherParameters()
{
    ISC_SHORT indicator = 0;
    // Makes a fresh descriptor for each case, because toParameter() may change the one it is
    // given. They all point to the same indicator.
    auto described = [&](short type) {
        XSQLVAR var{};
        var.sqltype = short(type | 1);
        var.sqllen = type == SQL_SHORT ? 2 : 8;
        var.sqlind = &indicator;
        return var;
    };
    const loc::FormatSettings formats{"dd/mm/yyyy", '/', "hh:nn:ss", ':'};
    QByteArray buffer;

    Param null(QStringLiteral("N"));
    XSQLVAR var = described(SQL_VARYING);
    convert::toParameter(var, null, formats, buffer);
    // A parameter that was never given a value is sent as null, which the indicator says with -1.
    QCOMPARE(indicator, ISC_SHORT(-1));

    // Cleared so that the -1 of the null case does not carry over to the next one.
    indicator = 0;
    Param grado(QStringLiteral("G"));
    grado.setAsString(QStringLiteral("3"));
    var = described(SQL_SHORT);
    convert::toParameter(var, grado, formats, buffer);
    ISC_INT64 value = 0;
    // Eight bytes are read although the column was described with two: the number is sent as a
    // 64-bit integer whatever the width of the column.
    std::memcpy(&value, buffer.constData(), sizeof value);
    QCOMPARE(value, ISC_INT64(3));
    grado.setAsString(QString()); // empty text is no number, never null
    var = described(SQL_SHORT);
    QVERIFY_THROWS_EXCEPTION(Error, convert::toParameter(var, grado, formats, buffer));

    Param fecha(QStringLiteral("F"));
    fecha.setAsString(QStringLiteral("30/09/2026 14:05:09"));
    var = described(SQL_TIMESTAMP);
    convert::toParameter(var, fecha, formats, buffer);
    // Reads the buffer back with the opposite conversion: 14:05:09 is 50709 seconds, or 507090000
    // units.
    const auto v = convert::dateTimeOf(buffer, SQL_TIMESTAMP);
    QCOMPARE(v.date, QDate(2026, 9, 30));
    QCOMPARE(v.ticks, (14 * 3600 + 5 * 60 + 9) * 10000u);
    // The text has the right shape but the day does not exist, so it must be refused and not moved
    // into March.
    fecha.setAsString(QStringLiteral("31/02/2026"));
    var = described(SQL_TIMESTAMP);
    QVERIFY_THROWS_EXCEPTION(Error, convert::toParameter(var, fecha, formats, buffer));
}

void TestFbConvert::columnCharacterSets_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("charset");
    QTest::addColumn<QString>("text");
    using namespace fb::charset;
    QTest::newRow("UTF-8 without a set") << QByteArray("PEÑA") << int(None) << "PEÑA";
    // These bytes are not valid UTF-8, so without a declared set they are read as Windows-1252: D1
    // is Ñ and 80 the euro sign.
    QTest::newRow("Latin-1 bytes without a set: Windows-1252 letters") << QByteArray("PE\xD1"
                                                                                     "A \x80")
                                                                       << int(None) << "PEÑA €";
    QTest::newRow("WIN1252") << QByteArray("\x93"
                                           "NI\xD1"
                                           "OS\x94")
                             << int(Win1252) << "\u201CNIÑOS\u201D";
    // Bytes the set leaves undefined become the code points of the same number, which lets them
    // return to the same bytes when sent again.
    QTest::newRow("WIN1252's undefined bytes keep their code points")
        << QByteArray("\x81\x8D") << int(Win1252) << "\u0081\u008D";
    QTest::newRow("ISO8859_1") << QByteArray("H\xC9ROES") << int(Iso8859_1) << "HÉROES";
    QTest::newRow("UTF8") << QByteArray("H\xC3\x89ROES") << int(Utf8) << "HÉROES";
}

// The last check does not use the row's data. It counts characters, not bytes: the three kept are
// Ñ, B and one blank, four bytes in all.
void TestFbConvert::columnCharacterSets()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, charset);
    QTEST(charset::decode(bytes, charset), "text");
    // A UTF8 CHAR comes padded to four bytes a character: its text is as long as the column.
    QCOMPARE(charset::leftCharacters(QByteArray("\xC3\x91"
                                                "B") +
                                         QByteArray(10, ' '),
                                     charset::Utf8, 3),
             QByteArray("\xC3\x91"
                        "B "));
}

QTEST_GUILESS_MAIN(TestFbConvert)
#include "tst_fbconvert.moc"
