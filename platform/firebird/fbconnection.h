#pragma once

#include "platform/firebird/fbclientlibrary.h"
#include "platform/firebird/fbfilelock.h"
#include "platform/locale/formatsettings.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

namespace fb {

class Query;
class Transaction;

// One attachment to a local database file. No character set is declared, so text passes
// to and from the database byte for byte. Closing it rolls back every transaction still
// active on it; nothing is ever committed behind the caller's back.
class Connection
{
public:
    // programFolder is searched first for the client library.
    explicit Connection(QString programFolder = {});
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    QString DatabaseName;
    QByteArray UserName;
    QByteArray Password;                // sent only when not empty
    loc::FormatSettings FormatSettings; // how date texts are read and written

    void setConnected(bool connected);
    bool Connected() const { return m_db != 0; }
    void Open() { setConnected(true); }
    void Close() { setConnected(false); }

    // Creates a new, empty database file (dialect 3, no default character set), in the
    // on-disk structure of the engine: an attachment then opens it with the same one.
    static void CreateDatabase(const QString &path, const QByteArray &user,
                               const QByteArray &password, const QString &programFolder = {},
                               Engine engine = Engine::Firebird3);

    // The letters of bytes in a column's character set: read here for the sets this program
    // knows, by the engine for the others (as charset::decode when the engine cannot).
    QString textOf(const QByteArray &bytes, int charset);
    // Whether a column in the character set can hold every letter of the text; true for
    // columns that are not text, and where the engine cannot tell.
    bool holds(const QString &text, int charset);
    // The bytes of set 'from' in set 'to', as the engine transliterates them; throws Error
    // with the engine's words when 'to' lacks one of the letters.
    QByteArray recode(const QByteArray &bytes, int from, int to);

    // For the layer's own classes.
    const ClientLibrary &client() const;
    isc_db_handle *handle() { return &m_db; }
    unsigned short dialect() const { return m_dialect; }

private:
    friend class Transaction;
    QString m_programFolder;
    std::shared_ptr<const ClientLibrary> m_client;
    isc_db_handle m_db = 0;
    std::unique_ptr<FileLock> m_fileLock; // while an engine that does not lock it is attached
    unsigned short m_dialect = 3;
    QList<Transaction *> m_transactions;
    // The engine's reading of other character sets, in a transaction of its own; made when
    // first needed, dropped before the attachment is.
    struct Transliteration;
    Transliteration &transliteration();
    // The set's name, as the database's catalogue has it; empty when it is not a plain one.
    QByteArray charsetName(int charset);
    std::unique_ptr<Transliteration> m_transliteration;
};

// The explicit transaction every query of the program runs in. It starts on the first
// open or execute of a query bound to it and ends only by Commit or Rollback, each of which
// first closes every bound query and drops its prepared statement.
class Transaction
{
public:
    // How long a statement waits for a row another attachment has changed and not yet
    // committed, before it fails.
    static constexpr int LockTimeoutSeconds = 5;

    explicit Transaction(Connection &database);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool Active() const { return m_tr != 0; }
    void StartTransaction();
    void Commit();
    // Does nothing when no transaction is active.
    void Rollback();

    Connection &database() { return m_database; }
    isc_tr_handle *handle() { return &m_tr; }

private:
    friend class Query;
    void closeQueries();

    Connection &m_database;
    isc_tr_handle m_tr = 0;
    QList<Query *> m_queries;
};

} // namespace fb
