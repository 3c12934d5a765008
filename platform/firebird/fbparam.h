#pragma once

#include "platform/locale/datetimetext.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace fb {

class Field;

// A named parameter. Values are given as text and converted to the column's type when the
// statement runs: text by the rules of fbtext.h (the set it goes in, CHAR cut, VARCHAR
// whole), integers read as decimal, dates read with the connection's format settings.
// Empty text stays empty text, never null. A value taken from a field (AssignField) goes
// back exactly: its bytes in their character set (a blob as the blob it is), its date and
// time, or null.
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
        m_blob.clear();
    }
    void setAsDateTime(const loc::DateTimeValue &value)
    {
        m_value.clear();
        m_null = false;
        m_dateTime = value;
        m_blob.clear();
    }
    void Clear()
    {
        m_value.clear();
        m_null = true;
        m_dateTime.reset();
        m_blob.clear();
    }
    void AssignField(const Field &field);
    // Text the program makes for the column (the group's identifier): her own text, except
    // that a column without a set takes it as fb::text::setlessBytes spells it.
    void setAsTextFor(const QString &text, const Field &column);
    // A value made from others is refused, never cut, where its CHAR column is too short.
    void setWhole(bool whole) { m_whole = whole; }
    bool whole() const { return m_whole; }

    QString AsString() const;
    bool IsNull() const { return m_null; }
    const QByteArray &bytes() const { return m_value; }
    int charset() const { return m_charset; }
    const std::optional<loc::DateTimeValue> &dateTime() const { return m_dateTime; }
    // The id of the blob a value taken from a blob field was read from; empty otherwise.
    // Valid in the transaction that read it, whose snapshot keeps that blob.
    const QByteArray &blobId() const { return m_blob; }

private:
    QString m_name;
    QByteArray m_value;
    int m_charset = Text;
    bool m_null = true;
    std::optional<loc::DateTimeValue> m_dateTime; // set: a date and time, not text
    QByteArray m_blob;
    bool m_whole = false;
};

} // namespace fb
