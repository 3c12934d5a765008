#include "fbtext.h"

#include "platform/firebird/fbcharset.h"

#include <ibase.h>

namespace fb::text {

bool countsBytes(int charset)
{
    return charset < 0 || charset::holdsBytes(charset);
}

int capacity(int charset, int bytes)
{
    return bytes / charset::bytesPerCharacter(charset);
}

bool holdsEveryLetter(int charset)
{
    return countsBytes(charset) || charset::isUtf8(charset);
}

bool stopsAtSize(short sqlType)
{
    // The low bit of an SQL type only says that the column may be null, so it is masked off before
    // comparing.
    return (sqlType & ~1) == SQL_TEXT;
}

Sent inColumnSet(const QByteArray &utf8, int column)
{
    if (charset::holdsBytes(column))
        return {utf8, column};
    if (const auto own = charset::encode(QString::fromUtf8(utf8), column))
        return {*own, column};
    return {utf8, charset::Utf8};
}

QByteArray fitCharColumn(const QByteArray &bytes, int sent, int column, int columnBytes,
                         bool utf8Text, bool *cutsLetter)
{
    const bool inBytes = countsBytes(column);
    // Characters are counted in the set the bytes are in, not the column's; passing None makes
    // each byte count as one.
    const QByteArray cut = charset::leftCharacters(bytes, inBytes ? charset::None : sent,
                                                   capacity(column, columnBytes));
    *cutsLetter = inBytes && cut.size() < bytes.size() && utf8Text &&
                  charset::continuesLetter(bytes[cut.size()]);
    return cut;
}

QByteArray setlessBytes(const QString &text, int capacity)
{
    QByteArray bytes = text.toUtf8();
    // 'ñ' takes two bytes in UTF-8 and one in Windows-1252. When the text cannot be encoded there,
    // the UTF-8 stays, even if longer than capacity.
    if (bytes.size() > capacity)
        bytes = charset::encode(text, charset::Win1252).value_or(bytes);
    return bytes;
}

} // namespace fb::text
