#include "fbconvert.h"

#include "platform/firebird/fbcharset.h"
#include "platform/firebird/fbquery.h"
#include "platform/firebird/fbtext.h"

#include <QLocale>

#include <cstring>

namespace fb::convert {

namespace {

// A text parameter for a text column, in the character set it goes as.
void textFor(XSQLVAR &var, const Param &param, QByteArray &buf, const Recode &recode)
{
    const int column = var.sqlsubtype & 0xFF;
    // Bytes as read go back in their own set; her text in the set text::inColumnSet says.
    const bool ownText = param.charset() == Param::Text;
    int sent = param.charset();
    buf = param.bytes();
    if (ownText) {
        text::Sent own = text::inColumnSet(buf, column);
        buf = std::move(own.bytes);
        sent = own.charset;
    }
    // A client that cannot say the set gets the column's own bytes, made by the engine.
    if (recode && sent != column && !charset::holdsBytes(column) && !charset::holdsBytes(sent)) {
        buf = recode(buf, sent, column);
        sent = column;
    }
    if (text::stopsAtSize(var.sqltype) && var.sqllen > 0) {
        bool cutsLetter = false;
        const QByteArray cut = text::fitCharColumn(buf, sent, column, var.sqllen,
                                                   ownText || charset::isUtf8(sent), &cutsLetter);
        if (cutsLetter)
            throw Error("parameter " + param.Name().toStdString() +
                        " would be cut inside a letter");
        if (param.whole() && cut.size() < buf.size())
            throw Error("parameter " + param.Name().toStdString() + " does not fit its column");
        buf = cut;
    }
    if (buf.size() > 32765)
        throw Error("parameter " + param.Name().toStdString() + " is too long");
    var.sqltype = SQL_TEXT | 1;
    var.sqllen = short(buf.size());
    var.sqlsubtype = short(sent);
    var.sqlscale = 0;
}

} // namespace

std::optional<qint64> parseDecimal(const QByteArray &text)
{
    if (text.isEmpty())
        return std::nullopt;
    // A lone sign leaves no digits and is refused. With at most 18 digits the largest magnitude is
    // 999999999999999999, below the 64-bit limit, so the conversion at the end cannot overflow.
    // "+007" gives 7.
    qsizetype i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i == text.size() || text.size() - i > 18)
        return std::nullopt;
    for (qsizetype j = i; j < text.size(); ++j)
        if (text[j] < '0' || text[j] > '9')
            return std::nullopt;
    return text.toLongLong();
}

Error invalidInteger(const QByteArray &text)
{
    return Error("\"" + text.toStdString() + "\" is an invalid integer");
}

// The values are copied out because a byte buffer need not be aligned for them. Any type other
// than SQL_SHORT and SQL_LONG is read as eight bytes, so the caller must have checked the type and
// the size.
qint64 integerOf(const char *data, short type)
{
    switch (type) {
    case SQL_SHORT: {
        ISC_SHORT v;
        std::memcpy(&v, data, sizeof v);
        return v;
    }
    case SQL_LONG: {
        ISC_LONG v;
        std::memcpy(&v, data, sizeof v);
        return v;
    }
    default: {
        ISC_INT64 v;
        std::memcpy(&v, data, sizeof v);
        return v;
    }
    }
}

QString scaled(qint64 v, short scale)
{
    if (scale >= 0) {
        QString s = QString::number(v);
        return scale ? s + QString(scale, QLatin1Char('0')) : s;
    }
    const bool negative = v < 0;
    // From the unsigned magnitude: the smallest value has no positive counterpart.
    const quint64 magnitude = negative ? 0 - quint64(v) : quint64(v);
    // Padding to one digit more than the decimal places guarantees a digit before the point. For 5
    // at scale -2 the digits become "005" and the point goes in at 3 - 2 = 1, giving "0.05"; -1234
    // gives "-12.34".
    QString digits = QString::number(magnitude).rightJustified(-scale + 1, QLatin1Char('0'));
    digits.insert(digits.size() + scale, QLatin1Char('.'));
    return negative ? QLatin1Char('-') + digits : digits;
}

void toParameter(XSQLVAR &var, const Param &param, const loc::FormatSettings &formats,
                 QByteArray &buf, const Recode &recode)
{
    const short type = var.sqltype & ~1;
    if (param.IsNull()) {
        *var.sqlind = -1;
        var.sqltype = short(type | 1);
        buf = QByteArray(std::max<int>(var.sqllen, 8) + 2, '\0');
    } else if (type == SQL_BLOB && !param.blobId().isEmpty()) {
        // A blob that goes back as it was: the engine copies it, whatever its length, where
        // its text could not go as a parameter's (32,765 bytes at most).
        buf = param.blobId();
        var.sqltype = SQL_BLOB | 1;
        var.sqllen = short(buf.size());
    } else if ((type == SQL_TEXT || type == SQL_VARYING || type == SQL_BLOB) && !param.dateTime()) {
        // A blob takes text, which the engine stores in the blob's own set: the set of a text
        // blob stands where a text column's subtype does; any other blob takes bytes.
        if (type == SQL_BLOB) {
            var.sqlsubtype = var.sqlsubtype == isc_blob_text ? short(var.sqlscale & 0xFF)
                                                             : short(charset::None);
            var.sqltype = SQL_VARYING;
        }
        textFor(var, param, buf, recode);
    } else if ((type == SQL_SHORT || type == SQL_LONG || type == SQL_INT64) && var.sqlscale == 0) {
        // Read here, as a decimal integer, so that "" or "3A" fail the same way everywhere.
        const auto v = param.dateTime() ? std::nullopt : parseDecimal(param.bytes());
        if (!v)
            throw invalidInteger(param.bytes());
        const ISC_INT64 value = *v;
        buf = QByteArray(reinterpret_cast<const char *>(&value), sizeof value);
        var.sqltype = SQL_INT64 | 1;
        var.sqllen = sizeof value;
    } else if (type == SQL_TIMESTAMP || type == SQL_TYPE_DATE) {
        const auto v = param.dateTime()
                           ? param.dateTime()
                           : loc::strToDateTime(param.AsString(), formats, QDate::currentDate());
        if (!v)
            throw Error("\"" + param.bytes().toStdString() + "\" is not a valid date and time");
        ISC_TIMESTAMP ts;
        ts.timestamp_date = ISC_DATE(v->date.toJulianDay() - JulianDayOfEngineEpoch);
        ts.timestamp_time = v->ticks;
        if (type == SQL_TIMESTAMP) {
            buf = QByteArray(reinterpret_cast<const char *>(&ts), sizeof ts);
            var.sqllen = sizeof ts;
        } else {
            buf = QByteArray(reinterpret_cast<const char *>(&ts.timestamp_date), sizeof(ISC_DATE));
            var.sqllen = sizeof(ISC_DATE);
        }
        var.sqltype = short(type | 1);
    } else {
        // Everything else goes as text: the engine converts.
        Param text(param.Name());
        text.setAsString(param.dateTime() ? loc::dateTimeToStr(*param.dateTime(), formats)
                                          : param.AsString());
        var.sqlsubtype = charset::Utf8;
        var.sqllen = 0;
        textFor(var, text, buf, {});
    }
}

loc::DateTimeValue dateTimeOf(const QByteArray &data, short type)
{
    loc::DateTimeValue v;
    ISC_TIMESTAMP ts{};
    // A DATE is just the first member of the timestamp, so copying its size fills the date and
    // leaves the time at zero.
    const size_t size = type == SQL_TIMESTAMP ? sizeof ts : sizeof(ISC_DATE);
    if (size_t(data.size()) < size)
        return v;
    std::memcpy(&ts, data.constData(), size);
    v.date = QDate::fromJulianDay(qint64(ts.timestamp_date) + JulianDayOfEngineEpoch);
    v.ticks = type == SQL_TIMESTAMP ? ts.timestamp_time : 0;
    return v;
}

// Does not test for null or for a short number buffer, so the caller must pass a value that is
// present and complete. Text and blob types give an empty string.
QString columnText(const QByteArray &bytes, short type, short scale,
                   const loc::FormatSettings &formats)
{
    const char *data = bytes.constData();
    switch (type) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: return scaled(integerOf(data, type), scale);
    // As few digits as read back to the same number, so that the text can go back exactly.
    case SQL_FLOAT: {
        float v;
        std::memcpy(&v, data, sizeof v);
        return QString::number(double(v), 'g', 9);
    }
    case SQL_DOUBLE: {
        double v;
        std::memcpy(&v, data, sizeof v);
        return QString::number(v, 'g', QLocale::FloatingPointShortest);
    }
    case SQL_BOOLEAN: return data[0] ? QStringLiteral("True") : QStringLiteral("False");
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE: return loc::dateTimeToStr(dateTimeOf(bytes, type), formats);
    default: return {};
    }
}

} // namespace fb::convert
