#include "accessibility.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBoundaryFinder>

namespace {

constexpr char DecorativeProperty[] = "kuventaDecorative";

// A picture that tells nothing: present for the layout, silent for a screen reader.
class Decoration : public QAccessibleWidget
{
public:
    explicit Decoration(QWidget *w) : QAccessibleWidget(w, QAccessible::Graphic) {}
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        s.focusable = false;
        return s;
    }
    QString text(QAccessible::Text) const override { return {}; }
};

// A combo box announced by its name (its label's text), with what it shows as its value;
// one without a name is announced by its value. (Qt's own, on Linux, always gives its
// value as its name.)
class LabelledComboBox : public QAccessibleWidget
{
public:
    explicit LabelledComboBox(QComboBox *box) : QAccessibleWidget(box, QAccessible::ComboBox) {}
    QString text(QAccessible::Text t) const override
    {
        const QString shown = static_cast<QComboBox *>(widget())->currentText();
        if (t == QAccessible::Value)
            return shown;
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return shown;
        return QAccessibleWidget::text(t);
    }
};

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
        if (start == n)
            break;
    }
    if (start < n)
        pieces.append({start, n});
    return pieces;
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
        QString value = text;
        int pos = 0;
        if (!edit()->validator() ||
            edit()->validator()->validate(value, pos) == QValidator::Acceptable)
            edit()->setText(value);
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
            *start = edit()->selectionStart();
            *end = edit()->selectionEnd();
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
        if (index == 0)
            edit()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    QString text(int start, int end) const override
    {
        return start <= end ? content().mid(start, end - start) : QString();
    }
    int characterCount() const override { return int(content().size()); }
    QRect characterRect(int offset) const override
    {
        const QString whole = content();
        if (offset < 0 || offset >= whole.size())
            return {};
        QStyleOptionFrame option;
        option.initFrom(edit());
        const QRect area =
            edit()->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit());
        const QFontMetrics metrics(edit()->font());
        const int x = area.x() + metrics.horizontalAdvance(whole.left(offset));
        const QRect r(x, area.y(), metrics.horizontalAdvance(whole.mid(offset, 1)),
                      metrics.height());
        return QRect(edit()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int end) override
    {
        edit()->setCursorPosition(end);
        edit()->setCursorPosition(start);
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

    // QAccessibleEditableTextInterface
    void deleteText(int start, int end) override
    {
        edit()->setText(edit()->text().remove(start, end - start));
    }
    void insertText(int offset, const QString &text) override
    {
        edit()->setText(edit()->text().insert(offset, text));
    }
    void replaceText(int start, int end, const QString &text) override
    {
        edit()->setText(edit()->text().replace(start, end - start, text));
    }

private:
    // The piece at 'offset' (the cursor's for -2, the end for -1), or the one 'step'
    // pieces away; empty with both offsets at 'offset' where there is none.
    QString piece(int offset, QAccessible::TextBoundaryType type, int step, int *start,
                  int *end) const
    {
        const QString whole = content();
        if (offset == -2)
            offset = edit()->cursorPosition();
        if (offset == -1 || offset > whole.size())
            offset = int(whole.size());
        offset = std::max(offset, 0);
        *start = *end = offset;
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
        *start = pieces[wanted].first;
        *end = pieces[wanted].second;
        return whole.mid(*start, *end - *start);
    }
};

QAccessibleInterface *windowsAndDecorations(const QString &, QObject *object)
{
    auto *w = qobject_cast<QWidget *>(object);
    if (!w)
        return nullptr;
    if (w->property(DecorativeProperty).toBool())
        return new Decoration(w);
    if (auto *box = qobject_cast<QComboBox *>(w))
        return new LabelledComboBox(box);
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return new EditText(edit);
    // Plain widgets made windows; QDialog and QMainWindow have roles of their own.
    const Qt::WindowType type = w->windowType();
    if (w->isWindow() && !qobject_cast<QDialog *>(w) && !qobject_cast<QMainWindow *>(w)) {
        if (type == Qt::Window || type == Qt::Widget)
            return new QAccessibleWidget(w, QAccessible::Window);
        if (type == Qt::Dialog)
            return new QAccessibleWidget(w, QAccessible::Dialog);
    }
    return nullptr;
}

// Tab selects all of an edit's text as it takes the focus, and deselects the one it leaves:
// told as they happen, a screen reader says "not selected" and the value before the
// field's name, and then both again. What an edit's selection does while its focus comes
// or goes is left unsaid; the focus itself says the name, then the value.
class QuietFocusSelection : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
            return false;
        // An editable combo box hands its focus to its edit without an event of its own.
        if (auto *box = qobject_cast<QComboBox *>(watched); box && box->lineEdit())
            watched = box->lineEdit();
        if (qobject_cast<QLineEdit *>(watched) && !quiet().contains(watched)) {
            // Only while a focus change is handled: the rest of the time Qt's own way.
            if (quiet().isEmpty())
                previous() = QAccessible::installUpdateHandler(update);
            quiet().insert(watched);
            QMetaObject::invokeMethod(
                this,
                [watched] {
                    quiet().remove(watched);
                    if (quiet().isEmpty())
                        QAccessible::installUpdateHandler(previous());
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    static QSet<QObject *> &quiet()
    {
        static QSet<QObject *> objects;
        return objects;
    }
    static QAccessible::UpdateHandler &previous()
    {
        static QAccessible::UpdateHandler handler = nullptr;
        return handler;
    }
    static void update(QAccessibleEvent *event)
    {
        const auto type = event->type();
        if ((type == QAccessible::TextSelectionChanged || type == QAccessible::TextCaretMoved) &&
            quiet().contains(event->object()))
            return;
        if (previous()) {
            previous()(event);
            return;
        }
        // Qt's own way is to have no handler: told again without this one.
        QAccessible::installUpdateHandler(nullptr);
        QAccessible::updateAccessibility(event);
        QAccessible::installUpdateHandler(update);
    }
};

class WindowsKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (auto *button = qobject_cast<QPushButton *>(watched);
            button && mods == Qt::NoModifier &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && button->isEnabled()) {
            button->animateClick();
            return true;
        }
        // Alt with a letter is a command key on Windows, never text; AltGr (Ctrl+Alt
        // there) still types its characters.
        if (qobject_cast<QLineEdit *>(watched) && (mods & Qt::AltModifier) &&
            !(mods & Qt::ControlModifier) && !key->text().isEmpty() && key->text()[0].isPrint())
            return true;
        return false;
    }
};

} // namespace

void installWindowsBehaviour(QApplication *app)
{
    QAccessible::installFactory(windowsAndDecorations);
    app->installEventFilter(new WindowsKeys(app));
    app->installEventFilter(new QuietFocusSelection(app));
}

void markDecorative(QWidget *widget)
{
    widget->setProperty(DecorativeProperty, true);
    widget->setFocusPolicy(Qt::NoFocus);
}
