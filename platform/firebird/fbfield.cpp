/*
 * Reads one column of a query's row as text, bytes, whole numbers or dates. A Field keeps no value
 * of its own: its accessors look the column up through the query on each call, so results follow
 * whatever the query holds then. Text takes two steps: AsBytes() cuts out the raw bytes and
 * AsString() decodes them by the column's character set. Numbers held as text pass through
 * AsString() before they are parsed.
 */
#include "fbfield.h"
#include "platform/firebird/fbcharset.h"
#include "platform/firebird/fbconvert.h"
#include "platform/firebird/fbquery.h"
#include "platform/firebird/fbtext.h"

#include <climits>
#include <cstring>

namespace fb {

Field::Field(Query &query, QString fieldName, Kind kind, int size, bool required)
    : m_query(query), m_fieldName(std::move(fieldName)), m_kind(kind), m_size(size),
      m_required(required)
{
    // The query lists a bare pointer, which the destructor takes out again, so the query must
    // outlive its fields.
    m_query.m_fields.append(this);
}

Field::~Field()
{
    m_query.m_fields.removeOne(this);
}

bool Field::IsNull() const
{
    const auto *c = m_query.column(m_column);
    return !c || c->isNull;
}

QString Field::AsString() const
{
    const auto *c = m_query.column(m_column);
    if (!c || c->isNull)
        return {};
    if (c->isText())
        return m_query.m_database->textOf(AsBytes(), c->charset);
    return convert::columnText(c->data, c->type, c->scale, m_query.m_database->FormatSettings);
}

QByteArray Field::AsBytes() const
{
    const auto *c = m_query.column(m_column);
    if (!c || c->isNull)
        return {};
    // A CHAR of a set of several bytes a character comes padded to that many bytes for
    // each character: its text is as many characters as the column holds.
    if (c->type == SQL_TEXT)
        return charset::leftCharacters(c->data.left(c->length), c->charset,
                                       text::capacity(c->charset, c->length));
    if (c->type == SQL_VARYING) {
        // A VARCHAR starts with a two-byte length in the machine's own order; only that many bytes
        // after it belong to the value.
        ISC_USHORT length;
        std::memcpy(&length, c->data.constData(), sizeof length);
        return c->data.mid(2, length);
    }
    if (c->type == SQL_BLOB)
        return c->data;
    // AsString() comes back here only for text columns, so no type may count as text there and
    // still reach this line.
    return AsString().toUtf8();
}

int Field::characterSet() const
{
    const auto *c = m_query.column(m_column);
    return c && c->isText() ? c->charset : Param::Text;
}

int Field::capacity() const
{
    const auto *c = m_query.column(m_column);
    if (!c || !c->isText())
        return m_size;
    // A blob holds any length; as much as a parameter's text can carry to it.
    const int bytes = c->type == SQL_BLOB ? 32765 : c->length;
    return text::capacity(c->charset, bytes);
}

bool Field::fixedLength() const
{
    const auto *c = m_query.column(m_column);
    return c && text::stopsAtSize(c->type);
}

Field::Unit Field::counts() const
{
    return text::countsBytes(characterSet()) ? Unit::Utf8Bytes : Unit::Characters;
}

bool Field::holds(const QString &text) const
{
    return !m_query.m_database || m_query.m_database->holds(text, characterSet());
}

QString Field::Text() const
{
    return AsString();
}

int Field::AsInteger() const
{
    const auto *c = m_query.column(m_column);
    // Digits held as text too, as older files keep a grade; a CHAR's padding is no part of
    // them unless the field is declared as text.
    const bool heldAsText = c && !c->isNull && c->isText();
    if (m_kind == Kind::String || heldAsText) {
        QByteArray text = AsString().toUtf8();
        // "7  " from a CHAR reads as 7, but in a String field the spaces stay and parsing fails.
        while (m_kind != Kind::String && text.endsWith(' '))
            text.chop(1);
        const auto v = convert::parseDecimal(text);
        // Up to 18 digits parse, so 3000000000 gets this far and is refused here.
        if (!v || *v < INT_MIN || *v > INT_MAX)
            throw convert::invalidInteger(text);
        return int(*v);
    }
    if (!c || c->isNull)
        return 0;
    if (c->type == SQL_SHORT || c->type == SQL_LONG || c->type == SQL_INT64)
        return int(convert::integerOf(c->data.constData(), c->type));
    throw Error("field " + m_fieldName.toStdString() + " cannot be read as an integer");
}

// Gives nothing for null, text that is no number and fractions, where AsInteger() returns 0 or
// throws.
std::optional<qint64> Field::AsWhole() const
{
    const auto *c = m_query.column(m_column);
    if (!c || c->isNull)
        return std::nullopt;
    if (c->isText())
        return convert::parseDecimal(AsString().trimmed().toUtf8());
    if (c->type != SQL_SHORT && c->type != SQL_LONG && c->type != SQL_INT64)
        return std::nullopt;
    qint64 value = convert::integerOf(c->data.constData(), c->type);
    // With scale -2, 1200 becomes 120, then 12; 1250 becomes 125, whose remainder 5 means a
    // fraction, so nothing is returned.
    for (short s = c->scale; s < 0; ++s) {
        if (value % 10 != 0)
            return std::nullopt;
        value /= 10;
    }
    for (short s = c->scale; s > 0; --s)
        value *= 10;
    return value;
}

std::optional<loc::DateTimeValue> Field::AsDateTime() const
{
    const auto *c = m_query.column(m_column);
    if (!c || c->isNull)
        return std::nullopt;
    // Null has already returned, so a column of another type, a TIME included, throws only when it
    // holds a value.
    if (c->type != SQL_TIMESTAMP && c->type != SQL_TYPE_DATE)
        throw Error("field " + m_fieldName.toStdString() + " is not a date");
    return convert::dateTimeOf(c->data, c->type);
}

} // namespace fb
