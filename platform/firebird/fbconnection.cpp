#include "fbconnection.h"
#include "platform/firebird/fbenvironment.h"
#include "platform/firebird/fbinfo.h"
#include "platform/firebird/fbquery.h"
#include "platform/firebird/fbtransliteration.h"

#include <QDir>

#include <exception>

namespace fb {

namespace {

// The name the engine is given for a file, or an error that says why none can be.
QByteArray nameForEngine(const QString &path, const char *step)
{
    const QByteArray name = ClientLibrary::engineFileName(path);
    if (name.isEmpty())
        throw Error("the name " + QDir::toNativeSeparators(path).toStdString() +
                    " cannot be given to the engine: it has letters the ANSI code page lacks, "
                    "and no short (8.3) name spells it")
            .during(step);
    return name;
}

void appendDpb(QByteArray &dpb, char tag, const QByteArray &value)
{
    if (value.size() > 255)
        throw Error("connection parameter too long");
    dpb += tag;
    dpb += char(value.size());
    dpb += value;
}

} // namespace

Connection::Connection(QString programFolder) : m_programFolder(std::move(programFolder)) {}

Connection::~Connection()
{
    try {
        setConnected(false);
    } catch (const Error &) {
        // A destructor has nobody to tell; the engine rolls back what the attachment left.
    }
}

const ClientLibrary &Connection::client() const
{
    if (!m_client)
        throw Error("the connection is not open");
    return *m_client;
}

void Connection::setConnected(bool connected)
{
    if (connected == Connected())
        return;
    if (!connected) {
        m_transliteration.reset();
        // Every transaction is rolled back and the attachment let go whatever fails on
        // the way; the first failure is reported afterwards.
        std::exception_ptr failure;
        for (Transaction *t : m_transactions)
            try {
                t->Rollback();
            } catch (const Error &) {
                if (!failure)
                    failure = std::current_exception();
            }
        ISC_STATUS_ARRAY status;
        m_client->isc_detach_database(status, &m_db);
        m_db = 0; // the handle is gone whatever the engine says
        m_fileLock.reset();
        if (failure)
            std::rethrow_exception(failure);
        m_client->check(status, "detaching");
        return;
    }

    // The engine made for the file's on-disk structure, read before any engine is loaded.
    m_client = ClientLibrary::load(m_programFolder, engineFor(DatabaseName));
    QByteArray dpb(1, char(isc_dpb_version1));
    appendDpb(dpb, isc_dpb_user_name, UserName);
    if (!Password.isEmpty())
        appendDpb(dpb, isc_dpb_password, Password);

    const QByteArray path = nameForEngine(DatabaseName, "attaching");
    std::unique_ptr<FileLock> fileLock;
    if (m_client->engine() == Engine::Firebird25)
        fileLock = std::make_unique<FileLock>(DatabaseName);
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    {
        const environment::ProgramSignals kept;
        m_client->isc_attach_database(status, short(path.size()), path.constData(), &db,
                                      short(dpb.size()), dpb.constData());
    }
    m_client->check(status, "attaching");
    m_db = db;
    m_fileLock = std::move(fileLock);

    const char item = isc_info_db_sql_dialect;
    char reply[16] = {};
    m_client->isc_database_info(status, &m_db, 1, &item, sizeof reply, reply);
    if (status[0] == 1 && status[1] == 0)
        if (const auto dialect = info::find(QByteArrayView(reply, sizeof reply), item);
            dialect && !dialect->isEmpty())
            m_dialect = static_cast<unsigned short>(info::number(*dialect));
}

void Connection::CreateDatabase(const QString &path, const QByteArray &user,
                                const QByteArray &password, const QString &programFolder,
                                const Engine engine)
{
    auto client = ClientLibrary::load(programFolder, engine);
    auto quoted = [](QByteArray s) { return "'" + s.replace('\'', "''") + "'"; };
    QByteArray sql =
        "CREATE DATABASE " + quoted(nameForEngine(path, "creating")) + " USER " + quoted(user);
    if (!password.isEmpty())
        sql += " PASSWORD " + quoted(password);
    sql += " PAGE_SIZE 8192";
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    {
        const environment::ProgramSignals kept;
        client->isc_dsql_execute_immediate(status, &db, &tr, 0, sql.constData(), 3, nullptr);
    }
    client->check(status, "creating");
    client->isc_detach_database(status, &db);
    client->check(status, "detaching");
}

Transaction::Transaction(Connection &database) : m_database(database)
{
    m_database.m_transactions.append(this);
}

Transaction::~Transaction()
{
    try {
        Rollback();
    } catch (const Error &) {
    }
    for (Query *q : m_queries)
        q->m_transaction = nullptr;
    m_database.m_transactions.removeOne(this);
}

void Transaction::StartTransaction()
{
    if (Active())
        throw Error("the transaction is already active");
    ISC_STATUS_ARRAY status;
    // The database's defaults (a snapshot that writes and waits for a locked row), except
    // that the wait ends: another attachment holding the row would freeze the window for as
    // long as it lives. Both engines take the limit.
    static const char parameters[] = {isc_tpb_version3, isc_tpb_write,        isc_tpb_concurrency,
                                      isc_tpb_wait,     isc_tpb_lock_timeout, 4,
                                      LockTimeoutSeconds, 0, 0, 0};
    m_database.client().isc_start_transaction(status, &m_tr, 1, m_database.handle(),
                                              short(sizeof parameters), parameters);
    m_database.client().check(status, "starting the transaction");
}

void Transaction::closeQueries()
{
    for (Query *q : m_queries) {
        q->Close();
        q->Unprepare();
    }
}

void Transaction::Commit()
{
    if (!Active())
        throw Error("no transaction is active");
    closeQueries();
    ISC_STATUS_ARRAY status;
    m_database.client().isc_commit_transaction(status, &m_tr);
    m_database.client().check(status, "committing");
}

void Transaction::Rollback()
{
    if (!Active())
        return;
    closeQueries();
    ISC_STATUS_ARRAY status;
    m_database.client().isc_rollback_transaction(status, &m_tr);
    m_tr = 0; // a failed rollback still leaves nothing to roll back on this handle
    m_database.client().check(status, "rolling back");
}

} // namespace fb
