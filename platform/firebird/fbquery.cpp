#include "fbquery.h"

#include "fbcharset.h"
#include "fbconvert.h"
#include "fbtext.h"

#include <cstring>

namespace fb {

namespace {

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

// ---- Field -------------------------------------------------------------------------------

Field::Field(Query &query, QString fieldName, Kind kind, int size, bool required)
    : m_query(query), m_fieldName(std::move(fieldName)), m_kind(kind), m_size(size),
      m_required(required)
{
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
        ISC_USHORT length;
        std::memcpy(&length, c->data.constData(), sizeof length);
        return c->data.mid(2, length);
    }
    if (c->type == SQL_BLOB)
        return c->data;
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
        while (m_kind != Kind::String && text.endsWith(' '))
            text.chop(1);
        const auto v = convert::parseDecimal(text);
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
    if (c->type != SQL_TIMESTAMP && c->type != SQL_TYPE_DATE)
        throw Error("field " + m_fieldName.toStdString() + " is not a date");
    return convert::dateTimeOf(c->data, c->type);
}

// ---- Param -------------------------------------------------------------------------------

void Param::AssignField(const Field &field)
{
    if (field.IsNull())
        Clear();
    else if (const auto *c = field.m_query.column(field.m_column);
             c->type == SQL_TIMESTAMP || c->type == SQL_TYPE_DATE)
        setAsDateTime(*field.AsDateTime());
    else {
        setAsBytes(field.AsBytes(), field.characterSet());
        m_blob = c->blobId;
    }
}

void Param::setAsTextFor(const QString &text, const Field &column)
{
    if (charset::holdsBytes(column.characterSet()))
        setAsBytes(text::setlessBytes(text, column.capacity()), column.characterSet());
    else
        setAsString(text);
}

QString Param::AsString() const
{
    return charset::decode(m_value, m_charset == Text ? charset::Utf8 : m_charset);
}

// ---- Query -------------------------------------------------------------------------------

Query::Query(Connection *database, Transaction *transaction) : m_database(database)
{
    setTransaction(transaction);
}

Query::~Query()
{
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
    api.check(status);
    try {
        XsqldaArea out(1);
        api.isc_dsql_prepare(status, m_transaction->handle(), &m_stmt, 0, m_parsed.sql.constData(),
                             m_database->dialect(), out.da);
        api.check(status);
        if (out.da->sqld > out.da->sqln) {
            out = XsqldaArea(out.da->sqld);
            api.isc_dsql_describe(status, &m_stmt, SQLDA_VERSION1, out.da);
            api.check(status);
        }
        XsqldaArea in(std::max<int>(1, m_parsed.markerNames.size()));
        api.isc_dsql_describe_bind(status, &m_stmt, SQLDA_VERSION1, in.da);
        api.check(status);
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

void Query::Open()
{
    if (m_active)
        return;
    execute(true);
}

void Query::ExecSQL()
{
    Close();
    execute(false);
}

int Query::RowsAffected()
{
    if (!m_stmt)
        return 0;
    const ClientLibrary &api = m_database->client();
    const char items[] = {isc_info_sql_records};
    char reply[64] = {};
    ISC_STATUS_ARRAY status;
    api.isc_dsql_sql_info(status, &m_stmt, sizeof items, items, sizeof reply, reply);
    api.check(status);
    if (reply[0] != isc_info_sql_records)
        throw Error("the engine did not count the rows of the statement");
    auto number = [](const char *p, int size) {
        qint64 v = 0;
        for (int i = size - 1; i >= 0; --i)
            v = v << 8 | static_cast<unsigned char>(p[i]);
        return v;
    };
    const char *p = reply + 3;
    const char *end = p + std::min<qint64>(number(reply + 1, 2), sizeof reply - 3);
    qint64 rows = 0;
    while (p + 3 <= end && *p != isc_info_end) {
        const char item = *p;
        const int size = int(number(p + 1, 2));
        if (p + 3 + size > end)
            break;
        if (item == isc_info_req_update_count || item == isc_info_req_insert_count ||
            item == isc_info_req_delete_count)
            rows += number(p + 3, size);
        p += 3 + size;
    }
    return int(rows);
}

void Query::Close()
{
    m_active = false;
    m_hasRow = false;
    m_row.clear();
}

void Query::bindFields()
{
    for (Field *f : m_fields) {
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
        convert::toParameter(var, ParamByName(m_parsed.markerNames[i]), m_database->FormatSettings,
                             buffers[i], recode);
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
    api.check(status);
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
        api.check(status);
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
                    c.data = readBlob(id);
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
    api.check(status);
    m_row = std::move(row);
    m_hasRow = fetched == 0;
    m_active = true;
}

QByteArray Query::readBlob(ISC_QUAD id)
{
    const ClientLibrary &api = m_database->client();
    ISC_STATUS_ARRAY status;
    isc_blob_handle blob = 0;
    api.isc_open_blob2(status, m_database->handle(), m_transaction->handle(), &blob, &id, 0,
                       nullptr);
    api.check(status);
    QByteArray bytes;
    char segment[32767];
    for (;;) {
        unsigned short length = 0;
        api.isc_get_segment(status, &blob, &length, sizeof segment, segment);
        if (status[1] == 0 || status[1] == isc_segment) {
            bytes.append(segment, length);
        } else if (status[1] == isc_segstr_eof) {
            break;
        } else {
            ISC_STATUS_ARRAY ignored;
            api.isc_close_blob(ignored, &blob);
            api.check(status);
        }
    }
    api.isc_close_blob(status, &blob);
    api.check(status);
    return bytes;
}

const Query::Column *Query::column(int index) const
{
    if (!m_active || !m_hasRow || index < 0 || index >= m_row.size())
        return nullptr;
    return &m_row[index];
}

} // namespace fb
