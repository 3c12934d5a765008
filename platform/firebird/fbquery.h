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

class Query;

// A named parameter. Values are given as text and converted to the column's type when the
// statement runs: CHAR padded with blanks or cut at its length in bytes, VARCHAR whole (the
// engine refuses one too long), integers read as decimal, dates read with the connection's
// format settings. Empty text stays empty text, never null.
class Param
{
public:
    explicit Param(QString name) : m_name(std::move(name)) {}
    const QString &Name() const { return m_name; }
    void setAsString(const QString &text)
    {
        m_value = text.toUtf8();
        m_null = false;
    }
    QString AsString() const { return QString::fromUtf8(m_value); }
    bool IsNull() const { return m_null; }
    const QByteArray &bytes() const { return m_value; }

private:
    QString m_name;
    QByteArray m_value;
    bool m_null = true;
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
    // CHAR values keep their trailing blanks.
    QString AsString() const;
    // The editing text; for a date, the short date and the long time when not midnight.
    QString Text() const;
    // Null reads as 0, except that a string field's text must be a decimal integer.
    int AsInteger() const;
    std::optional<loc::DateTimeValue> AsDateTime() const;

private:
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

    void Open();
    void Close();
    void ExecSQL();
    void Unprepare();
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
    friend class Transaction;

    struct Column {
        short type = 0; // without the nullable bit
        short scale = 0;
        short length = 0;
        bool isNull = true;
        QByteArray data;
    };

    void prepare();
    void execute(bool fetchFirst);
    void convert(XSQLVAR &var, const Param &param, QByteArray &buffer) const;
    void bindFields();
    void fetchFirstRow();
    const Column *column(int index) const;
    static loc::DateTimeValue dateTimeOf(const Column &c);
    QString columnText(const Column &c) const;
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
