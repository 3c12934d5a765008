#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Text in the character sets a column may declare. The connection declares none, so the
// engine hands every column over in its own set and takes a parameter in the set it is
// sent in, transliterating where the two differ.
namespace fb::charset {

enum Id : int {
    None = 0,
    Octets = 1,
    Ascii = 2,
    UnicodeFss = 3,
    Utf8 = 4,
    Iso8859_1 = 21,
    Win1252 = 53,
};

// The most bytes one character takes in the set (1 for sets the table does not know).
int bytesPerCharacter(int id);
// Sets whose columns take any bytes as they come: capacity is counted in bytes.
bool holdsBytes(int id);
bool isUtf8(int id);

// The letters a column's bytes stand for. Without a declared set the bytes are UTF-8, the
// program's own convention, unless they are not valid UTF-8: then they are the Windows-1252
// letters older programs wrote.
QString decode(const QByteArray &bytes, int id);
bool isValidUtf8(const QByteArray &bytes);
// A byte inside a UTF-8 letter, after its first.
bool continuesLetter(char byte);

// Sets whose letters decode() reads by itself; the others are the engine's to read.
bool decodesNatively(int id);
// The bytes of the text in set 'id' for the single-byte sets decode() reads by itself
// (ASCII, ISO8859_1 and WIN1252, whose five undefined bytes come back from the code points
// decode() gives them); nothing for other sets, or when the set lacks one of the letters.
std::optional<QByteArray> encode(const QString &text, int id);

// The first 'characters' characters of bytes in set 'id'. Sets of several bytes a
// character other than UTF-8 are not counted and come back whole.
QByteArray leftCharacters(const QByteArray &bytes, int id, int characters);

} // namespace fb::charset
