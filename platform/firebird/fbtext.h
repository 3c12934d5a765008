#pragma once

#include <QByteArray>
#include <QString>

// How a field's text goes to and from its column: the rules the general data window and
// the Firebird layer apply to text, each stated once, here. fbcharset is the mechanism
// underneath (which bytes stand for which letters in each set); these are the decisions.
//
//  1. Her own text, or the bytes as read. A value she did not change goes back as the bytes
//     the record held, in their character set (Param::AssignField), whatever they are;
//     only what she changed goes as her text. Reading decodes a column's bytes in its
//     declared set; without one, as UTF-8 unless they are not UTF-8, then Windows-1252
//     (charset::decode; Connection::textOf asks the engine for the sets it reads alone).
//  2. The set her text goes in: inColumnSet().
//  3. The capitals a set holds: a letter becomes a capital only where the column's set has
//     that capital (holdsEveryLetter(), else Connection::holds).
//  4. Characters or bytes: countsBytes(), capacity().
//  5. Stop or refuse: stopsAtSize(), fitCharColumn(); a VARCHAR or BLOB column too short
//     refuses the text through the engine ("Error al registrar los datos").
//  6. Text made by the program for a column without a set: setlessBytes().
namespace fb::text {

// Whether a column's size counts bytes of UTF-8: one that declares no set (NONE, OCTETS)
// takes any bytes, and with no column known (Param::Text) the text is the program's own
// UTF-8. Every other set counts characters.
bool countsBytes(int charset);

// How much a text column of 'bytes' bytes holds, in the unit countsBytes() says.
int capacity(int charset, int bytes);

// Whether every letter can go to a column of this set: one without a set takes the
// bytes, and UTF-8 spells every letter. For the others, the set decides letter by letter.
bool holdsEveryLetter(int charset);

// Whether a column of this SQL type stops at its size: a CHAR cuts (and pads) what is
// longer, so the edit bound to it stops where the column does, and what she sees is what
// is stored. VARCHAR and BLOB columns take the whole text or refuse it.
bool stopsAtSize(short sqlType);

// Her text (UTF-8) as it goes to a column of set 'column': as its own bytes where the
// column declares no set; in the column's own single-byte set where this program spells
// every letter of it (so that the five bytes Windows-1252 leaves undefined, which the
// engine will not take from UTF-8, go back too); else as UTF-8, which the engine turns
// into the column's set, refusing a letter the set lacks.
struct Sent {
    QByteArray bytes;
    int charset;
};
Sent inColumnSet(const QByteArray &utf8, int column);

// What a CHAR column of set 'column' and 'columnBytes' bytes keeps of text sent in set
// 'sent': as many characters as the column holds (bytes, where it counts bytes). The
// engine pads the rest with blanks. 'cutsLetter' is set when a cut in bytes falls inside
// a UTF-8 letter of text that is UTF-8 ('utf8Text'), which must be refused, not stored.
QByteArray fitCharColumn(const QByteArray &bytes, int sent, int column, int columnBytes,
                         bool utf8Text, bool *cutsLetter);

// Text the program makes (the group's identifier) for a column without a set: UTF-8 where
// it fits in 'capacity' bytes, else the Windows-1252 bytes older files of that set hold,
// which read back as the same letters.
QByteArray setlessBytes(const QString &text, int capacity);

} // namespace fb::text
