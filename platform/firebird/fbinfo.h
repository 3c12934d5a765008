#pragma once

#include <QByteArrayView>
#include <QList>

#include <optional>

// The replies of the engine's info calls (isc_database_info, isc_dsql_sql_info,
// isc_blob_info): items of a tag, a length in two bytes and that many bytes, numbers
// little-endian on every machine. An item's value may itself be such a list.
namespace fb::info {

struct Item {
    char tag;
    QByteArrayView value;
};

// The items whole within the reply, in order, up to its end (isc_info_end or
// isc_info_truncated): an item the buffer cuts, and all after it, are not read.
QList<Item> items(QByteArrayView reply);

// The value of the first item with that tag; nothing when the reply has none whole.
std::optional<QByteArrayView> find(QByteArrayView reply, char tag);

// A number of up to eight bytes, as a reply holds it; 0 for no bytes.
qint64 number(QByteArrayView bytes);

} // namespace fb::info
