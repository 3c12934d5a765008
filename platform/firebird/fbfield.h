#pragma once

#include "platform/locale/datetimetext.h"

#include <QString>

#include <optional>

namespace fb {

class Query;

// A persistent field: declared once, bound by column name (case ignored) every time its
// query opens. It reads the query's current row, and null while the query is closed or
// the result is empty.
class Field
{
public:
    enum class Kind { String, DateTime, SmallInt };

    Field(Query &query, QString fieldName, Kind kind, int size = 0, bool required = false);
    ~Field();
    Field(const Field &) = delete;
    Field &operator=(const Field &) = delete;

    const QString &FieldName() const { return m_fieldName; }
    int Size() const { return m_size; }
    bool Required() const { return m_required; }

    bool IsNull() const;
    // The letters, read in the column's character set; CHAR values keep their trailing
    // blanks up to the column's length.
    QString AsString() const;
    // A text column's bytes exactly as stored, in its character set (characterSet()).
    QByteArray AsBytes() const;
    // The character set of a text column; Param::Text for other columns or while unbound.
    int characterSet() const;
    // How much a text column holds, in the unit fb::text::countsBytes says. The declared
    // size while the field is unbound.
    int capacity() const;
    // Whether it is a CHAR column, which cuts what is longer than it holds
    // (fb::text::stopsAtSize).
    bool fixedLength() const;
    // What capacity() counts, and so what an edit of the column must count to stop where it
    // does: bytes of UTF-8 for a column without a set (or while unbound), else characters.
    enum class Unit { Utf8Bytes, Characters };
    Unit counts() const;
    // Whether the column can hold every letter of the text: a capital its set lacks would
    // make the field impossible to register (Connection::holds).
    bool holds(const QString &text) const;
    // The editing text; for a date, the short date and the long time when not midnight.
    QString Text() const;
    // Null reads as 0, except that a string field's text must be a decimal integer.
    int AsInteger() const;
    // The whole number the column holds, if it holds one: an integer, a scaled number
    // without a fraction, or digits in a text. Nothing for null, a fraction, floating point
    // or other text.
    std::optional<qint64> AsWhole() const;
    std::optional<loc::DateTimeValue> AsDateTime() const;

private:
    friend class Param;
    friend class Query;
    Query &m_query;
    QString m_fieldName;
    Kind m_kind;
    int m_size;
    bool m_required;
    int m_column = -1; // into the query's current row; -1 while unbound
};

} // namespace fb
