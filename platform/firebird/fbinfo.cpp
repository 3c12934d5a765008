#include "fbinfo.h"

#include <ibase.h>

#include <algorithm>

namespace fb::info {

QList<Item> items(const QByteArrayView reply)
{
    QList<Item> found;
    qsizetype at = 0;
    while (at + 3 <= reply.size() && reply[at] != isc_info_end && reply[at] != isc_info_truncated) {
        const qsizetype length = qsizetype(number(reply.sliced(at + 1, 2)));
        if (at + 3 + length > reply.size())
            break;
        found.append({reply[at], reply.sliced(at + 3, length)});
        at += 3 + length;
    }
    return found;
}

std::optional<QByteArrayView> find(const QByteArrayView reply, const char tag)
{
    for (const Item &item : items(reply))
        if (item.tag == tag)
            return item.value;
    return std::nullopt;
}

qint64 number(const QByteArrayView bytes)
{
    quint64 value = 0;
    for (qsizetype i = std::min<qsizetype>(bytes.size(), 8) - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return qint64(value);
}

} // namespace fb::info
