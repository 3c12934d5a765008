#include "fbquery.h"
#include "platform/firebird/fbblob.h"
#include "platform/firebird/fbcharset.h"
#include "platform/firebird/fbconvert.h"
#include "platform/firebird/fbinfo.h"

#include <cstring>

namespace fb {

namespace {

// An XSQLDA is a header followed by as many variables as it was sized for, so it lives in a zeroed
// block of bytes. da points into that block; moving area elsewhere keeps the heap address, so da
// stays valid as long as the block's new owner does. At least one variable is allotted even for a
// count of 0.
struct XsqldaArea {
    std::unique_ptr<char[]> area;
    XSQLDA *da;
    explicit XsqldaArea(int count)
        : area(new char[XSQLDA_LENGTH(std::max(count, 1))]()),
          da(reinterpret_cast<XSQLDA *>(area.get()))
    {
        da->version = SQLDA_VERSION1;
        da->sqln = short(std::max(count, 1));
    }
};

} // namespace

Query::Query(Connection *database, Transaction *transaction) : m_database(database)
{
    setTransaction(transaction);
}

Query::~Query()
{
    // An exception must not leave a destructor. The query then takes itself off the transaction's
    // list, which would otherwise keep a dangling pointer.
    try {
        Close();
        Unprepare();
    } catch (const Error &) {
    }
    if (m_transaction)
        m_transaction->m_queries.removeOne(this);
}

void Query::setTransaction(Transaction *transaction)
{
    if (m_transaction == transaction)
        return;
    // The old statement is dropped while the old transaction is still the current one; the next
    // run prepares it again under the new one.
    Close();
    Unprepare();
    if (m_transaction)
        m_transaction->m_queries.removeOne(this);
    m_transaction = transaction;
    if (m_transaction)
        m_transaction->m_queries.append(this);
}

void Query::setSQL(const QStringList &lines)
{
    Close();
    Unprepare();
    m_sql = lines.join(QLatin1Char('\n'));
    m_parsed = ParsedSql::parse(m_sql);
    QList<Param> params;
    // Makes one parameter for each distinct name, while markerNames keeps an entry per marker:
    // markers a, b, A give two parameters, and execute looks up a for both the first and the
    // third. A name that was there before brings its old value and its setWhole flag along.
    // References got from ParamByName earlier no longer hold, as the list is replaced.
    for (const QString &name : m_parsed.markerNames) {
        const bool known = std::any_of(params.cbegin(), params.cend(), [&](const Param &p) {
            return p.Name().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (known)
            continue;
        auto old = std::find_if(m_params.cbegin(), m_params.cend(), [&](const Param &p) {
            return p.Name().compare(name, Qt::CaseInsensitive) == 0;
        });
        params.append(old != m_params.cend() ? *old : Param(name));
    }
    m_params = std::move(params);
}

Param &Query::ParamByName(const QString &name)
{
    for (Param &p : m_params)
        if (p.Name().compare(name, Qt::CaseInsensitive) == 0)
            return p;
    throw Error("parameter \"" + name.toStdString() + "\" not found");
}

QStringList Query::paramNames() const
{
    QStringList names;
    for (const Param &p : m_params)
        names << p.Name();
    return names;
}

Field *Query::FindField(const QString &name) const
{
    for (Field *f : m_fields)
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

QList<QByteArray> Query::columnNames() const
{
    QList<QByteArray> names;
    for (int i = 0; m_output && i < m_output->sqld; ++i)
        names << QByteArray(m_output->sqlvar[i].aliasname, m_output->sqlvar[i].aliasname_length);
    return names;
}

Field &Query::FieldByName(const QString &name) const
{
    if (Field *f = FindField(name))
        return *f;
    throw Error("field \"" + name.toStdString() + "\" not found");
}

// The checks precede StartTransaction, so a query that cannot run starts no transaction.
void Query::requireReady()
{
    if (!m_database)
        throw Error("the query has no database");
    if (!m_transaction)
        throw Error("the query has no transaction");
    if (!m_database->Connected())
        throw Error("the database is not connected");
    if (!m_transaction->Active())
        m_transaction->StartTransaction();
}

void Query::prepare()
{
    const ClientLibrary &api = m_database->client();
    ISC_STATUS_ARRAY status;
    m_database->client().isc_dsql_allocate_statement(status, m_database->handle(), &m_stmt);
    api.check(status, "preparing");
    try {
        XsqldaArea out(1);
        api.isc_dsql_prepare(status, m_transaction->handle(), &m_stmt, 0, m_parsed.sql.constData(),
                             m_database->dialect(), out.da);
        api.check(status, "preparing");
        if (out.da->sqld > out.da->sqln) {
            out = XsqldaArea(out.da->sqld);
            api.isc_dsql_describe(status, &m_stmt, SQLDA_VERSION1, out.da);
            api.check(status, "describing the columns");
        }
        XsqldaArea in(std::max<int>(1, m_parsed.markerNames.size()));
        api.isc_dsql_describe_bind(status, &m_stmt, SQLDA_VERSION1, in.da);
        api.check(status, "describing the parameters");
        if (in.da->sqld != m_parsed.markerNames.size())
            throw Error("the statement's parameters do not match its text");
        m_outputArea = std::move(out.area);
        m_output = out.da;
        m_inputArea = std::move(in.area);
        m_input = in.da;
        m_inputDescribed = QList<XSQLVAR>(in.da->sqlvar, in.da->sqlvar + in.da->sqld);
    } catch (...) {
        Unprepare();
        throw;
    }
}

void Query::Unprepare()
{
    // Without an attachment there is no engine to ask, so the handle is just forgotten. The status
    // of the drop is not looked at, and the members are reset in either case, so a second call
    // does nothing more.
    if (m_stmt && m_database && m_database->Connected()) {
        ISC_STATUS_ARRAY status;
        m_database->client().isc_dsql_free_statement(status, &m_stmt, DSQL_drop);
    }
    m_stmt = 0;
    m_input = m_output = nullptr;
    m_inputDescribed.clear();
    m_inputArea.reset();
    m_outputArea.reset();
}

template <typename Run> decltype(auto) Query::naming(Run &&run)
{
    try {
        return run();
    } catch (Error &e) {
        e.inStatement(m_sql.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed().toStdString());
        throw;
    }
}

void Query::Open()
{
    if (m_active)
        return;
    naming([this] { execute(true); });
}

void Query::ExecSQL()
{
    Close();
    naming([this] { execute(false); });
}

int Query::RowsAffected()
{
    if (!m_stmt)
        return 0;
    return naming([this] {
        const ClientLibrary &api = m_database->client();
        const char items[] = {isc_info_sql_records};
        char reply[64] = {};
        ISC_STATUS_ARRAY status;
        api.isc_dsql_sql_info(status, &m_stmt, sizeof items, items, sizeof reply, reply);
        api.check(status, "counting the rows");
        const auto records = info::find(QByteArrayView(reply, sizeof reply), isc_info_sql_records);
        if (!records)
            throw Error("the engine did not count the rows of the statement");
        qint64 rows = 0;
        for (const info::Item &item : info::items(*records))
            if (item.tag == isc_info_req_update_count || item.tag == isc_info_req_insert_count ||
                item.tag == isc_info_req_delete_count)
                rows += info::number(item.value);
        return int(rows);
    });
}

void Query::Close()
{
    // No call to the engine is needed: fetchFirstRow has already closed the cursor, and the
    // statement stays prepared for the next run.
    m_active = false;
    m_hasRow = false;
    m_row.clear();
}

void Query::bindFields()
{
    for (Field *f : m_fields) {
        // The old index is dropped first, since a newly prepared statement may order its columns
        // differently. Where two columns share a name, the first one is taken.
        f->m_column = -1;
        for (int i = 0; i < m_output->sqld; ++i) {
            const XSQLVAR &var = m_output->sqlvar[i];
            const QByteArray alias(var.aliasname, var.aliasname_length);
            if (QString::fromUtf8(alias).compare(f->FieldName(), Qt::CaseInsensitive) == 0) {
                f->m_column = i;
                break;
            }
        }
        if (f->m_column < 0)
            throw Error("field \"" + f->FieldName().toStdString() + "\" not found in the result");
    }
}

void Query::execute(bool fetchFirst)
{
    requireReady();
    if (!m_stmt)
        prepare();
    const ClientLibrary &api = m_database->client();

    const int inputs = m_input->sqld;
    convert::Recode recode;
    if (api.engine() == Engine::Firebird25)
        recode = [db = m_database](const QByteArray &bytes, int from, int to) {
            return db->recode(bytes, from, to);
        };
    QList<QByteArray> buffers(inputs);
    QList<ISC_SHORT> indicators(inputs, 0);
    for (int i = 0; i < inputs; ++i) {
        XSQLVAR &var = m_input->sqlvar[i];
        var = m_inputDescribed[i];
        var.sqlind = &indicators[i];
        try {
            convert::toParameter(var, ParamByName(m_parsed.markerNames[i]),
                                 m_database->FormatSettings, buffers[i], recode);
        } catch (Error &e) {
            e.during("binding the parameters");
            throw;
        }
        if (buffers[i].isEmpty())
            buffers[i].resize(1); // sqldata must point somewhere even for an empty text
        var.sqldata = buffers[i].data();
    }
    // Persistent fields are bound by name before anything is read.
    if (fetchFirst)
        bindFields();

    ISC_STATUS_ARRAY status;
    api.isc_dsql_execute2(status, m_transaction->handle(), &m_stmt, SQLDA_VERSION1,
                          inputs ? m_input : nullptr, nullptr);
    api.check(status, "executing");
    if (fetchFirst)
        fetchFirstRow();
}

void Query::fetchFirstRow()
{
    const ClientLibrary &api = m_database->client();
    const int outputs = m_output->sqld;
    QList<QByteArray> out(outputs);
    QList<ISC_SHORT> outIndicators(outputs, 0);
    for (int i = 0; i < outputs; ++i) {
        XSQLVAR &var = m_output->sqlvar[i];
        const short type = var.sqltype & ~1;
        out[i] = QByteArray(var.sqllen + (type == SQL_VARYING ? 2 : 0), '\0');
        var.sqldata = out[i].data();
        var.sqlind = &outIndicators[i];
    }
    ISC_STATUS_ARRAY status;
    const ISC_STATUS fetched = api.isc_dsql_fetch(status, &m_stmt, SQLDA_VERSION1, m_output);
    if (fetched != 0 && fetched != 100) {
        ISC_STATUS_ARRAY ignored;
        api.isc_dsql_free_statement(ignored, &m_stmt, DSQL_close);
        api.check(status, "fetching");
    }
    QList<Column> row;
    if (fetched == 0) try {
        for (int i = 0; i < outputs; ++i) {
            const XSQLVAR &var = m_output->sqlvar[i];
            Column c;
            c.type = short(var.sqltype & ~1);
            c.scale = var.sqlscale;
            c.length = var.sqllen;
            c.isNull = (var.sqltype & 1) && outIndicators[i] < 0;
            c.data = out[i];
            if (c.type == SQL_BLOB) {
                // A text blob names its set where a text column names its subtype; any other
                // blob is bytes. Read whole, while the transaction still stands.
                c.charset = var.sqlsubtype == isc_blob_text ? short(var.sqlscale & 0xFF)
                                                             : short(charset::None);
                c.scale = 0;
                if (!c.isNull) {
                    ISC_QUAD id;
                    std::memcpy(&id, out[i].constData(), sizeof id);
                    c.blobId = out[i].left(sizeof id);
                    c.data = readBlob(api, m_database->handle(), m_transaction->handle(), id);
                }
            } else if (c.isText()) {
                c.charset = short(var.sqlsubtype & 0xFF);
            }
            row.append(std::move(c));
        }
    } catch (...) {
        ISC_STATUS_ARRAY ignored;
        api.isc_dsql_free_statement(ignored, &m_stmt, DSQL_close);
        throw;
    }
    // Nothing moves the cursor: the first row is all the program reads.
    api.isc_dsql_free_statement(status, &m_stmt, DSQL_close);
    api.check(status, "closing the cursor");
    m_row = std::move(row);
    m_hasRow = fetched == 0;
    m_active = true;
}

const Query::Column *Query::column(int index) const
{
    // Every field read passes this test, which covers a closed query, an empty result and an
    // unbound field (-1). The pointer returned is good until the row is cleared or replaced by
    // Close or Open.
    if (!m_active || !m_hasRow || index < 0 || index >= m_row.size())
        return nullptr;
    return &m_row[index];
}

} // namespace fb
