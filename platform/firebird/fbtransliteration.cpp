/*
 * Has the Firebird engine convert text between character sets by running one-row SELECTs with
 * nested casts. textOf turns bytes into a QString, holds tells whether a text fits a set, and
 * recode moves bytes between two sets; the first two try local decoding or encoding before asking.
 * They share one lazily made Transliteration, whose transaction is finished after each question
 * and whose hashes keep earlier answers.
 */
#include "fbtransliteration.h"
#include "platform/firebird/fbcharset.h"
#include "platform/firebird/fbquery.h"
#include "platform/firebird/fbtext.h"

#include <QRegularExpression>

#include <optional>

namespace fb {

namespace {

// The one column V of a statement given the one parameter T, in a transaction of its own;
// nothing when there is no row. Throws with the engine's words when it refuses.
std::optional<QByteArray> engineValue(Connection &db, Transaction &tr, const QString &sql,
                                      const QByteArray &bytes, int charset)
{
    // A row whose V is null gives nothing, just as no row does. Commit or rollback ends the
    // transaction here, so the next question can use the same one.
    try {
        Query q(&db, &tr);
        q.setSQL({sql});
        Field value(q, QStringLiteral("V"), Field::Kind::String);
        q.ParamByName(QStringLiteral("T")).setAsBytes(bytes, charset);
        q.Open();
        std::optional<QByteArray> result;
        if (!q.IsEmpty() && !value.IsNull())
            result = value.AsBytes();
        q.Close();
        tr.Commit();
        return result;
    } catch (const Error &) {
        // A failing rollback is swallowed so that the throw below still passes on the engine's
        // first error.
        try {
            tr.Rollback();
        } catch (const Error &) {
        }
        throw;
    }
}

// Bytes from one set to another, said in the statement itself: Firebird 2.5's client
// sends a parameter's text without its set, and the engine takes bytes as OCTETS as they
// are, in either engine.
QString recoding(const QByteArray &from, const QByteArray &to)
{
    // The innermost cast takes raw bytes, the middle one labels them as %1 without changing them,
    // and the outer one converts. From WIN1252 to UTF8, the byte E9 becomes C3 A9.
    return QStringLiteral("SELECT CAST(CAST(CAST(:T AS VARCHAR(8191) CHARACTER SET OCTETS) AS "
                          "VARCHAR(8191) CHARACTER SET %1) AS VARCHAR(8191) CHARACTER SET %2) "
                          "AS V FROM RDB$DATABASE")
        .arg(QString::fromLatin1(from), QString::fromLatin1(to));
}

} // namespace

Connection::Transliteration &Connection::transliteration()
{
    if (!m_transliteration)
        m_transliteration = std::make_unique<Transliteration>(*this);
    return *m_transliteration;
}

QByteArray Connection::charsetName(const int charset)
{
    Transliteration &t = transliteration();
    // An empty name is a kept answer too, so a set that could not be named is not asked for again.
    if (const auto it = t.names.constFind(charset); it != t.names.cend())
        return *it;
    QByteArray name;
    try {
        name = engineValue(*this, t.transaction,
                           QStringLiteral("SELECT CAST(TRIM(RDB$CHARACTER_SET_NAME) AS "
                                          "VARCHAR(63) CHARACTER SET OCTETS) AS V FROM "
                                          "RDB$CHARACTER_SETS WHERE RDB$CHARACTER_SET_ID = :T"),
                           QByteArray::number(charset), Param::Text)
                   .value_or(QByteArray());
    } catch (const Error &) {
    }
    // A name from the database's own catalogue, used only when it is a plain one.
    static const QRegularExpression plain(QStringLiteral("^[A-Z][A-Z0-9_]*$"));
    // The name is pasted into the SQL by recoding, where a parameter cannot stand, so it must
    // match this pattern.
    if (!plain.match(QString::fromLatin1(name)).hasMatch())
        name.clear();
    t.names.insert(charset, name);
    return name;
}

QString Connection::textOf(const QByteArray &bytes, int charset)
{
    // Text decoded while disconnected is not kept, so the engine can still be asked once
    // connected.
    if (charset::decodesNatively(charset) || !Connected())
        return charset::decode(bytes, charset);
    Transliteration &t = transliteration();
    const QPair<int, QByteArray> key(charset, bytes);
    if (const auto it = t.texts.constFind(key); it != t.texts.cend())
        return *it;
    std::optional<QByteArray> utf8;
    if (const QByteArray name = charsetName(charset); !name.isEmpty())
        try {
            utf8 = engineValue(*this, t.transaction, recoding(name, "UTF8"), bytes,
                               charset::Octets);
        } catch (const Error &) {
        }
    // The local decoding stands in when the engine gives no value, and is kept like an engine
    // answer.
    const QString text = utf8 ? QString::fromUtf8(*utf8) : charset::decode(bytes, charset);
    t.texts.insert(key, text);
    return text;
}

bool Connection::holds(const QString &text, int charset)
{
    if (text::holdsEveryLetter(charset))
        return true;
    if (charset::decodesNatively(charset))
        return charset::encode(text, charset).has_value();
    // With no engine to ask, or no usable name below, the text counts as held.
    if (!Connected())
        return true;
    Transliteration &t = transliteration();
    const QPair<int, QString> key(charset, text);
    if (const auto it = t.held.constFind(key); it != t.held.cend())
        return *it;
    const QByteArray name = charsetName(charset);
    if (name.isEmpty())
        return true;
    bool held = true;
    try {
        // The converted value is dropped; only whether the engine throws matters.
        engineValue(*this, t.transaction, recoding("UTF8", name), text.toUtf8(), charset::Octets);
    } catch (const Error &) {
        held = false;
    }
    t.held.insert(key, held);
    return held;
}

// Unlike textOf and holds, this lets errors reach the caller and keeps no results.
QByteArray Connection::recode(const QByteArray &bytes, const int from, const int to)
{
    const QByteArray fromName = charsetName(from), toName = charsetName(to);
    if (fromName.isEmpty() || toName.isEmpty())
        throw Error("character set " + std::to_string(fromName.isEmpty() ? from : to) +
                    " is not known to the database");
    return engineValue(*this, transliteration().transaction, recoding(fromName, toName), bytes,
                       charset::Octets)
        .value_or(QByteArray());
}

} // namespace fb
