#include "controls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/widgets/picturebox.h"

QString cleanText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool inBreak = false;
    for (QChar c : text) {
        const bool isBreak =
            c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
        // A dropped control character leaves inBreak as it is, so breaks on both sides of it still
        // make one blank. A real blank ends the run: a line break followed by a blank gives two.
        if (isBreak) {
            if (!inBreak)
                out += QLatin1Char(' ');
            inBreak = true;
        } else if (c.unicode() >= 0x20 && c.unicode() != 0x7F) {
            out += c;
            inBreak = false;
        }
    }
    return out;
}

CleanText::CleanText(QLineEdit *edit, int limit, Unit unit)
    : QValidator(edit), m_limit(limit), m_unit(unit)
{
    m_previous = edit->text();
    // Read from the edit, not the signal: a handler may have changed the text since.
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { m_previous = edit->text(); });
    edit->setValidator(this);
}

namespace {

bool isBreak(QChar c)
{
    return c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// Where 'after' differs from 'before': the length of what stands unchanged before the change
// and after it.
std::pair<qsizetype, qsizetype> unchangedAround(const QString &before, const QString &after)
{
    qsizetype head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head])
        ++head;
    qsizetype tail = 0;
    while (tail < std::min(before.size(), after.size()) - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    return {head, tail};
}

} // namespace

QValidator::State CleanText::validate(QString &input, int &pos) const
{
    const QString &before = m_previous;
    // What she pasted loses the line ends at its end, as a copied cell carries one, before
    // they would become a blank.
    {
        const auto [head, tail] = unchangedAround(before, input);
        const qsizetype end = input.size() - tail;
        qsizetype kept = end;
        while (kept > head && isBreak(input[kept - 1]))
            --kept;
        if (kept < end) {
            input.remove(kept, end - kept);
            if (pos > kept)
                pos -= int(std::min(qsizetype(pos) - kept, end - kept));
        }
    }
    // Letters in their composed form, as every character set has them: "n" and a
    // combining tilde, as some documents copy it, is "ñ".
    if (const QString composed = input.normalized(QString::NormalizationForm_C); composed != input) {
        pos = int(input.left(pos).normalized(QString::NormalizationForm_C).size());
        input = composed;
    }
    const QString clean = cleanText(input);
    if (clean != input) {
        pos = int(cleanText(input.left(pos)).size());
        input = clean;
    }
    // Capitals may take more than the letters typed ("ß" becomes "SS").
    auto size = [this](const QString &s) -> qsizetype {
        const QString upper = s.toUpper();
        return m_unit == Unit::Utf8Bytes ? upper.toUtf8().size() : upper.toUcs4().size();
    };
    if (m_limit <= 0 || size(input) <= m_limit)
        return Acceptable;

    // Where the change went: what stands before and after it is as it was. Padding gives
    // way first; then what she typed or pasted is cut where the field is full, a whole
    // letter at a time, as typing stops there.
    const auto around = unchangedAround(before, input);
    const qsizetype head = around.first, tail = around.second;
    if (auto fitted = fitPadding(input, pos, size)) {
        std::tie(input, pos) = *fitted;
        return Acceptable;
    }
    const QList<uint> change = input.mid(head, input.size() - head - tail).toUcs4();
    auto shortened = [&](qsizetype letters) {
        return input.left(head) +
               QString::fromUcs4(reinterpret_cast<const char32_t *>(change.constData()), letters) +
               input.right(tail);
    };
    // The most letters of the change that fit, found by halves: a paste may be long.
    qsizetype fits = 0, fails = change.size(); // letters known to fit, and not to
    std::optional<std::pair<QString, int>> best;
    while (fails - fits > 1) {
        const qsizetype letters = (fits + fails) / 2;
        const QString candidate = shortened(letters);
        if (auto fitted = fitPadding(candidate, int(candidate.size() - tail), size)) {
            fits = letters;
            best = fitted;
        } else {
            fails = letters;
        }
    }
    // Not a letter of it fits: the field stays as it was.
    if (!best)
        return Invalid;
    std::tie(input, pos) = *best;
    return Acceptable;
}

std::optional<std::pair<QString, int>>
CleanText::fitPadding(const QString &input, int pos,
                      const std::function<qsizetype(const QString &)> &size) const
{
    if (size(input) <= m_limit)
        return std::pair(input, pos);
    const QString &before = m_previous;
    const auto [head, tail] = unchangedAround(before, input);
    qsizetype padding = before.size();
    while (padding > 0 && before[padding - 1] == QLatin1Char(' '))
        --padding;

    QString fitted = input;
    int cursor = pos;
    // Padding the change was typed behind goes: the typed text follows what was written.
    if (head > padding) {
        fitted.remove(padding, head - padding);
        if (cursor > padding)
            cursor -= int(std::min<qsizetype>(cursor - padding, head - padding));
    }
    // Padding after the change shrinks as far as needed.
    qsizetype spare = std::min(tail, before.size() - padding);
    while (spare > 0 && size(fitted) > m_limit) {
        fitted.chop(1);
        --spare;
    }
    if (size(fitted) > m_limit)
        return std::nullopt;
    return std::pair(fitted, std::min<int>(cursor, int(fitted.size())));
}

QString toCapitals(const QString &text, const HoldsText &holds)
{
    const QString upper = text.toUpper();
    // An empty 'holds' returns here, so the loop below can call it without a check.
    if (upper == text || !holds || holds(upper))
        return upper;
    QString out;
    // Going by code points keeps a surrogate pair together as one letter.
    for (const uint letter : text.toUcs4()) {
        const QString one = QString::fromUcs4(reinterpret_cast<const char32_t *>(&letter), 1);
        const QString capital = one.toUpper();
        out += capital == one || holds(capital) ? capital : one;
    }
    return out;
}

namespace {

void toUpperCase(QLineEdit *edit, const QString &text, const HoldsText &holds)
{
    const QString upper = toCapitals(text, holds);
    // setText emits textChanged, which calls this again under keepUpperCase; the nested call finds
    // nothing left to change and stops here.
    if (upper == text)
        return;
    // setText puts the cursor at the end, so its place is saved first and then restored within the
    // new length.
    const int cursor = edit->cursorPosition();
    edit->setText(upper);
    edit->setCursorPosition(std::min<int>(cursor, upper.size()));
}

} // namespace

void keepUpperCase(QLineEdit *edit, HoldsText holds)
{
    QObject::connect(edit, &QLineEdit::textChanged, edit,
                     [edit, holds](const QString &text) { toUpperCase(edit, text, holds); });
}

void upperCaseTyping(QLineEdit *edit, HoldsText holds)
{
    // textEdited is not emitted for setText, which is what leaves the program's own text alone.
    QObject::connect(edit, &QLineEdit::textEdited, edit,
                     [edit, holds](const QString &text) { toUpperCase(edit, text, holds); });
}

void keepLabelsClear(QWidget *root)
{
    constexpr int gap = 2;
    for (QLabel *label : root->findChildren<QLabel *>()) {
        const QWidget *buddy = label->buddy();
        // Positions are relative to the parent, so they compare only between siblings. A buddy
        // that does not start further right than its label is skipped.
        if (!buddy || buddy->parentWidget() != label->parentWidget() || buddy->x() <= label->x())
            continue;
        // A label at 10, 50 wide, with its buddy at 55 overflows by 7 and moves to 3.
        const int overflow = label->x() + label->width() + gap - buddy->x();
        if (overflow > 0)
            label->move(std::max(0, label->x() - overflow), label->y());
    }
}

QPixmap readPicture(const QString &file)
{
    QImageReader reader(file, QFileInfo(file).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

void applyGlyphs(QWidget *root)
{
    static QHash<QString, QIcon> glyphs;
    static QHash<QString, QPixmap> pictures;
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    // findChildren leaves out the root itself.
    widgets.prepend(root);
    for (QWidget *w : widgets) {
        if (auto *box = qobject_cast<PictureBox *>(w)) {
            const QString file = box->property("pictureFile").toString();
            if (file.isEmpty())
                continue;
            auto it = pictures.find(file);
            // A picture that could not be read is cached as a null one too, so its file is not
            // tried again.
            if (it == pictures.end())
                it = pictures.insert(file, readPicture(file));
            box->setPicture(*it);
            continue;
        }
        const QString file = w->property("glyphFile").toString();
        if (file.isEmpty())
            continue;
        auto it = glyphs.find(file);
        if (it == glyphs.end())
            it = glyphs.insert(file, QIcon(readPicture(file)));
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            button->setIcon(*it);
        else
            w->setProperty("glyph", QVariant::fromValue(*it));
    }
}

void fitButtonCaptions(QWidget *root)
{
    constexpr int minimumPixels = 9;
    constexpr int glyphGap = 3;
    constexpr int margins = 10; // frame and padding on both sides
    for (QPushButton *button : root->findChildren<QPushButton *>()) {
        // A button 75 wide has 65 for its caption, or 46 with an icon 16 wide.
        const int room = button->width() - margins -
                         (button->icon().isNull() ? 0 : button->iconSize().width() + glyphGap);
        QFont font = button->font();
        int pixels = QFontInfo(font).pixelSize();
        // At the minimum size the loop ends even if the caption is still too wide.
        while (pixels > minimumPixels &&
               QFontMetrics(font).horizontalAdvance(button->text()) > room) {
            font.setPixelSize(--pixels);
        }
        if (font != button->font())
            button->setFont(font);
    }
}

void announceWithLabels(QWidget *root)
{
    for (QLabel *label : root->findChildren<QLabel *>()) {
        QWidget *buddy = label->buddy();
        if (!buddy)
            continue;
        buddy->setAccessibleName(label->text());
        // A composite such as DateEdit hands its focus to an inner edit, and that is the widget a
        // screen reader announces.
        if (QWidget *proxy = buddy->focusProxy())
            proxy->setAccessibleName(label->text());
        // An editable box has its focus in its edit, which would be read by its value.
        if (auto *box = qobject_cast<QComboBox *>(buddy); box && box->lineEdit())
            box->lineEdit()->setAccessibleName(label->text());
    }
}
