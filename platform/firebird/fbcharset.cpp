/*
 * Turns column bytes into text and back by the numeric id of a character set, keeping nothing
 * between calls. One table serves Windows-1252 both ways: decoding indexes it by byte, and
 * encode() searches it for the letter's position.
 */
#include "fbcharset.h"

#include <QStringDecoder>

#include <algorithm>
#include <iterator>

namespace fb::charset {

namespace {

// 0x80 to 0x9F; the five bytes Windows-1252 leaves undefined keep their C1 code points,
// so that every byte reads as a letter and goes back as the same byte.
constexpr char16_t Win1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString fromWin1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        text[i] = QChar(b >= 0x80 && b < 0xA0 ? Win1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

} // namespace

bool continuesLetter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The most bytes a character may take: "a" in UTF-8 needs one, though the result is 4. Ids not
// listed count as 1.
int bytesPerCharacter(int id)
{
    switch (id) {
    case UnicodeFss: return 3;
    case Utf8:
    case 69: // GB18030
        return 4;
    case 5:  // SJIS_0208
    case 6:  // EUCJ_0208
    case 44: // KSC_5601
    case 56: // BIG_5
    case 57: // GB_2312
    case 67: // GBK
    case 68: // CP943C
        return 2;
    default: return 1;
    }
}

bool holdsBytes(int id)
{
    return id == None || id == Octets;
}

bool isUtf8(int id)
{
    return id == Utf8 || id == UnicodeFss;
}

bool isValidUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoding happens only as the result becomes a string, so without this text hasError() would
    // have nothing to report.
    [[maybe_unused]] const QString text = decoder(bytes);
    return !decoder.hasError();
}

QString decode(const QByteArray &bytes, int id)
{
    switch (id) {
    case Iso8859_1: return QString::fromLatin1(bytes);
    case Win1252: return fromWin1252(bytes);
    case UnicodeFss:
    case Utf8: return QString::fromUtf8(bytes);
    // Here the bytes decide: C3 A9 is valid UTF-8 and reads as "é"; a lone E9 is not, and reads as
    // "é" through Windows-1252.
    default: return isValidUtf8(bytes) ? QString::fromUtf8(bytes) : fromWin1252(bytes);
    }
}

bool decodesNatively(int id)
{
    switch (id) {
    case None:
    case Octets:
    case Ascii:
    case UnicodeFss:
    case Utf8:
    case Iso8859_1:
    case Win1252: return true;
    default: return false;
    }
}

std::optional<QByteArray> encode(const QString &text, int id)
{
    if (id != Ascii && id != Iso8859_1 && id != Win1252)
        return std::nullopt;
    const int plain = id == Ascii ? 0x80 : 0x100;
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Windows-1252 puts other letters where ISO-8859-1 has its C1 controls.
        const bool inHighTable = id == Win1252 && u >= 0x80 && u < 0xA0 &&
                                 Win1252High[u - 0x80] != u;
        if (u < plain && !inHighTable) {
            bytes += char(u);
            continue;
        }
        if (id != Win1252)
            return std::nullopt;
        // The euro sign, U+20AC, is entry 0 and becomes byte 80. U+0080 is not in the table and is
        // refused, while U+0081 stands for itself and has already passed as plain.
        const auto *at = std::find(std::begin(Win1252High), std::end(Win1252High), u);
        if (at == std::end(Win1252High))
            return std::nullopt;
        bytes += char(0x80 + (at - std::begin(Win1252High)));
    }
    return bytes;
}

QByteArray leftCharacters(const QByteArray &bytes, int id, int characters)
{
    if (bytesPerCharacter(id) == 1)
        return bytes.left(characters);
    // Letter boundaries are found only for UTF-8; other multibyte text comes back whole, even when
    // longer than asked.
    if (!isUtf8(id))
        return bytes;
    qsizetype end = 0;
    for (int n = 0; n < characters && end < bytes.size(); ++n) {
        ++end;
        // Takes the rest of the letter: one character of C3 A9 41 ends after A9.
        while (end < bytes.size() && continuesLetter(bytes[end]))
            ++end;
    }
    return bytes.left(end);
}

} // namespace fb::charset
