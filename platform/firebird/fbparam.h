#pragma once

#include "datetimetext.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace fb {

class Field;

// A named parameter. Values are given as text and converted to the column's type when the
// statement runs: text by the rules of fbtext.h (the set it goes in, CHAR cut, VARCHAR
// whole), integers read as decimal, dates read with the connection's format settings.
// Empty text stays empty text, never null. A value taken from a field (AssignField) goes
// back exactly: its bytes in their character set, its date and time, or null.
class Param
{
public:
    // Bytes that are the program's own text: UTF-8, stored in the column's set.
    static constexpr int Text = -1;

    explicit Param(QString name) : m_name(std::move(name)) {}
    const QString &Name() const { return m_name; }
    void setAsString(const QString &text) { setAsBytes(text.toUtf8()); }
    // Text as these bytes, in the given character set.
    void setAsBytes(const QByteArray &bytes, int charset = Text)
    {
        m_value = bytes;
        m_charset = charset;
        m_null = false;
        m_dateTime.reset();
    }
    void setAsDateTime(const loc::DateTimeValue &value)
    {
        m_value.clear();
        m_null = false;
        m_dateTime = value;
    }
    void Clear()
    {
        m_value.clear();
        m_null = true;
        m_dateTime.reset();
    }
    void AssignField(const Field &field);
    // A value made from others is refused, never cut, where its CHAR column is too short.
    void setWhole(bool whole) { m_whole = whole; }
    bool whole() const { return m_whole; }

    QString AsString() const;
    bool IsNull() const { return m_null; }
    const QByteArray &bytes() const { return m_value; }
    int charset() const { return m_charset; }
    const std::optional<loc::DateTimeValue> &dateTime() const { return m_dateTime; }

private:
    QString m_name;
    QByteArray m_value;
    int m_charset = Text;
    bool m_null = true;
    std::optional<loc::DateTimeValue> m_dateTime; // set: a date and time, not text
    bool m_whole = false;
};

} // namespace fb
