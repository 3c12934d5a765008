#pragma once

#include <QPixmap>
#include <QValidator>

#include <functional>
#include <optional>
#include <utility>

class QLineEdit;
class QWidget;

// What an edit may hold: never a control character (a run of tabs and line breaks is
// one blank, anything else below a blank, and DEL, is dropped), and, with a limit, at
// most what the column the text goes to holds: so many bytes of UTF-8, or so many
// characters. Trailing blanks (a CHAR column's padding) give way to typed text when only
// they exceed the limit. Installs itself as the edit's validator.
class CleanText : public QValidator
{
    Q_OBJECT

public:
    enum class Unit { Utf8Bytes, Characters };
    explicit CleanText(QLineEdit *edit, int limit = 0, Unit unit = Unit::Utf8Bytes);
    State validate(QString &input, int &pos) const override;

private:
    // The input with the padding the change may take given way, as far as needed; nothing
    // when that is not enough.
    std::optional<std::pair<QString, int>>
    fitPadding(const QString &input, int pos,
               const std::function<qsizetype(const QString &)> &size) const;

    int m_limit;
    Unit m_unit;
    QString m_previous; // what the edit held before the change being validated
};

QString cleanText(const QString &text);

// Whether the column the text goes to can hold every letter of it; empty: any letter.
using HoldsText = std::function<bool(const QString &text)>;

// The text in capitals, except letters whose capital 'holds' refuses: they stay as they are.
QString toCapitals(const QString &text, const HoldsText &holds = {});

// The edit shows and holds its whole text in capitals, text the program sets included.
void keepUpperCase(QLineEdit *edit, HoldsText holds = {});

// Letters the user types become capitals; text the program sets is shown as it is.
void upperCaseTyping(QLineEdit *edit, HoldsText holds = {});

// A label whose text would run under the control it announces moves left just enough to
// stand clear of it: the layouts were drawn for narrower letters than some systems have.
void keepLabelsClear(QWidget *root);

// One of the program's own pictures, read by the type its name gives. Left to guess, Qt
// would first load every installed image plugin to ask whether it knows the file.
QPixmap readPicture(const QString &file);

// Gives every button (and date edit) below 'root' whose layout names a picture in its
// "glyphFile" property that picture as its icon, and every picture box that names one in
// its "pictureFile" property that picture: one icon or picture per file for the whole
// process, decoded once and cached once, however many windows show it.
void applyGlyphs(QWidget *root);

// A push button whose glyph and caption do not fit gets a smaller font, down to a
// readable size, so that the whole caption shows.
void fitButtonCaptions(QWidget *root);

// Gives every labelled control below 'root' its label's text as accessible name, so that
// a screen reader (or an automation client) can tell one box from another.
void announceWithLabels(QWidget *root);
