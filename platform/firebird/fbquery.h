#pragma once

#include "datetimetext.h"
#include "fbconnection.h"
#include "fbsqlparams.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace fb {

class Field;
class Query;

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

// A statement on a connection and a transaction. Open runs it and reads the first row;
// ExecSQL runs it for its effect. Either starts the transaction when it is not active.
// The statement is prepared on first use and stays prepared until the transaction ends.
class Query
{
public:
    Query(Connection *database = nullptr, Transaction *transaction = nullptr);
    ~Query();
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    Connection *Database() const { return m_database; }
    void setTransaction(Transaction *transaction);

    // Setting the text closes the query and keeps the values of parameters that stay.
    void setSQL(const QStringList &lines);
    QString SQL() const { return m_sql; }

    Param &ParamByName(const QString &name);
    // The names of the statement's parameters, each once, in the order the text names them.
    QStringList paramNames() const;

    void Open();
    void Close();
    void ExecSQL();
    void Unprepare();
    // The rows the last ExecSQL changed, as the engine counts them.
    int RowsAffected();
    bool Active() const { return m_active; }
    bool Prepared() const { return m_stmt != 0; }
    bool IsEmpty() const { return !m_hasRow; }

    Field *FindField(const QString &name) const;
    Field &FieldByName(const QString &name) const;
    const QList<Field *> &Fields() const { return m_fields; }
    // The result's column names, known once the statement is prepared.
    QList<QByteArray> columnNames() const;

private:
    friend class Field;
    friend class Param;
    friend class Transaction;

    struct Column {
        short type = 0; // without the nullable bit
        short scale = 0;
        short length = 0;
        short charset = 0; // of a text column
        bool isNull = true;
        QByteArray data;
        QByteArray blobId; // of a blob, as the row named it
        // A text blob's data is its whole content, as stored.
        bool isText() const
        {
            return type == SQL_TEXT || type == SQL_VARYING || type == SQL_BLOB;
        }
    };

    void prepare();
    void execute(bool fetchFirst);
    void bindFields();
    void fetchFirstRow();
    QByteArray readBlob(ISC_QUAD id);
    const Column *column(int index) const;
    void requireReady();

    Connection *m_database;
    Transaction *m_transaction = nullptr;
    QString m_sql;
    ParsedSql m_parsed;
    QList<Param> m_params;
    QList<Field *> m_fields;
    isc_stmt_handle m_stmt = 0;
    std::unique_ptr<char[]> m_inputArea, m_outputArea;
    XSQLDA *m_input = nullptr;
    // The parameters' types as the engine described them; m_input is rewritten per run.
    QList<XSQLVAR> m_inputDescribed;
    XSQLDA *m_output = nullptr;
    bool m_active = false;
    bool m_hasRow = false;
    QList<Column> m_row;
};

} // namespace fb
