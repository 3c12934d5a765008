#include "platform/widgets/accessibility_p.h"

#include <QAccessibleWidget>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBoundaryFinder>

namespace {

// The pieces of a one-line text a screen reader asks for, as [start, end) of each.
QList<std::pair<int, int>> segments(const QString &text, QAccessible::TextBoundaryType type)
{
    const int n = int(text.size());
    if (n == 0)
        return {};
    if (type != QAccessible::CharBoundary && type != QAccessible::WordBoundary &&
        type != QAccessible::SentenceBoundary)
        return {{0, n}}; // a line, a paragraph, the whole text: all of it
    const auto kind = type == QAccessible::CharBoundary   ? QTextBoundaryFinder::Grapheme
                      : type == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                          : QTextBoundaryFinder::Sentence;
    QTextBoundaryFinder finder(kind, text);
    QList<std::pair<int, int>> pieces;
    int start = 0;
    // Each step moves forward: the end of the text ends the walk, whatever the finder says.
    for (qsizetype next = finder.toNextBoundary(); next > start && next <= n;
         next = finder.toNextBoundary()) {
        pieces.append({start, int(next)});
        start = int(next);
    }
    if (start < n)
        pieces.append({start, n});
    return pieces;
}

// A client counts characters (code points, as AT-SPI defines its offsets); the edit counts
// UTF-16 units, two for a letter beyond the first plane (an emoji). Offsets past the end
// stay past it.
int unitsOf(const QString &text, int characters)
{
    int units = 0;
    for (int c = 0; c < characters && units < text.size(); ++c)
        units += text.at(units).isHighSurrogate() && units + 1 < text.size() &&
                         text.at(units + 1).isLowSurrogate()
                     ? 2
                     : 1;
    return units + std::max(0, characters - int(QStringView(text).left(units).toUcs4().size()));
}

int charactersOf(const QString &text, int units)
{
    units = std::clamp(units, 0, int(text.size()));
    return int(QStringView(text).left(units).toUcs4().size());
}

// A line edit as a screen reader reads it. Qt's own loops for ever when asked for the word
// at the end of the text, and says its text has no attribute run, after which Orca reads
// the text without its last character.
class EditText : public QAccessibleWidget,
                 public QAccessibleTextInterface,
                 public QAccessibleEditableTextInterface
{
public:
    explicit EditText(QLineEdit *edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    QLineEdit *edit() const { return static_cast<QLineEdit *>(widget()); }
    bool shown() const { return edit()->echoMode() == QLineEdit::Normal; }
    QString content() const { return shown() ? edit()->text() : QString(); }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value && shown())
            return edit()->text();
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString &text) override
    {
        if (t != QAccessible::Value)
            return QAccessibleWidget::setText(t, text);
        replaceText(0, charactersOf(edit()->text(), int(edit()->text().size())), text);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = edit()->isReadOnly();
        s.editable = !edit()->isReadOnly();
        s.passwordEdit = !shown();
        s.selectableText = true;
        return s;
    }

    // QAccessibleTextInterface
    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        if (index == 0 && edit()->hasSelectedText()) {
            *start = charactersOf(edit()->text(), edit()->selectionStart());
            *end = charactersOf(edit()->text(), edit()->selectionEnd());
        }
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index == 0)
            edit()->deselect();
    }
    void setSelection(int index, int start, int end) override
    {
        if (index == 0) {
            const QString whole = edit()->text();
            const int from = unitsOf(whole, start);
            edit()->setSelection(from, unitsOf(whole, end) - from);
        }
    }
    int cursorPosition() const override
    {
        return charactersOf(edit()->text(), edit()->cursorPosition());
    }
    void setCursorPosition(int position) override
    {
        edit()->setCursorPosition(unitsOf(edit()->text(), position));
    }
    QString text(int start, int end) const override
    {
        const QString whole = content();
        const int from = unitsOf(whole, start);
        return start <= end ? whole.mid(from, unitsOf(whole, end) - from) : QString();
    }
    int characterCount() const override { return charactersOf(content(), int(content().size())); }
    QRect characterRect(int offset) const override
    {
        const QString whole = content();
        if (offset < 0 || offset >= characterCount())
            return {};
        const int from = unitsOf(whole, offset), to = unitsOf(whole, offset + 1);
        QStyleOptionFrame option;
        option.initFrom(edit());
        const QRect area =
            edit()->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit());
        const QFontMetrics metrics(edit()->font());
        const int x = area.x() + metrics.horizontalAdvance(whole.left(from));
        const QRect r(x, area.y(), metrics.horizontalAdvance(whole.mid(from, to - from)),
                      metrics.height());
        return QRect(edit()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return charactersOf(edit()->text(),
                            edit()->cursorPositionAt(edit()->mapFromGlobal(point)));
    }
    void scrollToSubstring(int start, int end) override
    {
        setCursorPosition(end);
        setCursorPosition(start);
    }
    // No formatting, but one run over the whole text: without it Orca drops a character.
    QString attributes(int offset, int *start, int *end) const override
    {
        Q_UNUSED(offset);
        *start = 0;
        *end = characterCount();
        return {};
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *start,
                         int *end) const override
    {
        return piece(offset, type, 0, start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *start,
                             int *end) const override
    {
        return piece(offset, type, -1, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *start,
                            int *end) const override
    {
        return piece(offset, type, 1, start, end);
    }

    // QAccessibleEditableTextInterface: a client's change is typed, as a person would: the
    // validator has its say, the edit's own handlers see an edit, and a read-only edit
    // refuses it.
    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString &text) override
    {
        QLineEdit *e = edit();
        const QString whole = e->text();
        if (e->isReadOnly() || start < 0 || end < start || end > charactersOf(whole, whole.size()))
            return;
        const int from = unitsOf(whole, start);
        e->setSelection(from, unitsOf(whole, end) - from);
        if (text.isEmpty() && end > start)
            e->del();
        else
            e->insert(text);
    }

private:
    // The piece at 'offset' (the cursor's for -2, the end for -1), or the one 'step'
    // pieces away; empty with both offsets at 'offset' where there is none.
    QString piece(int offset, QAccessible::TextBoundaryType type, int step, int *start,
                  int *end) const
    {
        const QString whole = content();
        if (offset == -2)
            offset = cursorPosition();
        if (offset == -1 || offset > characterCount())
            offset = characterCount();
        offset = std::max(offset, 0);
        *start = *end = offset;
        offset = unitsOf(whole, offset);
        const auto pieces = segments(whole, type);
        if (pieces.isEmpty())
            return {};
        qsizetype at = 0;
        while (at < pieces.size() && pieces[at].second <= offset)
            ++at;
        // At the end of the text stands no character, but the last word, sentence or line.
        if (at == pieces.size() && type != QAccessible::CharBoundary)
            at = pieces.size() - 1;
        const qsizetype wanted = at + step;
        if (wanted < 0 || wanted >= pieces.size())
            return {};
        *start = charactersOf(whole, pieces[wanted].first);
        *end = charactersOf(whole, pieces[wanted].second);
        return whole.mid(pieces[wanted].first, pieces[wanted].second - pieces[wanted].first);
    }
};

} // namespace

namespace accessible {

QAccessibleInterface *editText(QLineEdit *edit)
{
    return new EditText(edit);
}

} // namespace accessible
