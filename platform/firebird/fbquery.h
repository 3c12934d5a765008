#pragma once

#include "platform/firebird/fbconnection.h"
#include "platform/firebird/fbfield.h"
#include "platform/firebird/fbparam.h"
#include "platform/firebird/fbsqlparams.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace fb {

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

    // What run throws names this statement: the one place a failure is given it.
    template <typename Run> decltype(auto) naming(Run &&run);
    void prepare();
    void execute(bool fetchFirst);
    void bindFields();
    void fetchFirstRow();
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
