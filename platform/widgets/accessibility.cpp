#include "accessibility.h"

#include "dbgrid.h"

#include <QAccessibleTableInterface>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableWidget>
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

// A plain widget that only holds a group box's controls. Qt names it after the box's title,
// and a screen reader then takes the box for a mere wrapper and never says the title.
class GroupClient : public QAccessibleWidget
{
public:
    explicit GroupClient(QWidget *w) : QAccessibleWidget(w, QAccessible::Client) {}
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? QString() : QAccessibleWidget::text(t);
    }
};

// A data grid without data draws one empty row, but holds none: heard as a table with no
// rows, whose keys have nothing to say.
class EmptyGrid : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit EmptyGrid(QWidget *w) : QAccessibleWidget(w, QAccessible::Table) {}
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QAccessibleInterface *cellAt(int, int) const override { return nullptr; }
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override { return 1; }
    int rowCount() const override { return 0; }
    int selectedCellCount() const override { return 0; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<QAccessibleInterface *> selectedCells() const override { return {}; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override {}
};

constexpr char DayListProperty[] = "kuventaDayList";

// A day of a month calendar: heard as its whole date, alone. (As cells of a table, a screen
// reader would read the seven days of a week whenever the week changes.) Its index is the
// one the view gives it in its focus events, counting a row of headers above the days and
// a column of them before, shown or not.
class DayItem : public QAccessibleInterface
{
public:
    DayItem(QTableWidget *days, int index) : m_days(days), m_index(index) {}
    bool isValid() const override { return !m_days.isNull(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_days ? m_days->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_days.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !m_days)
            return {};
        if (header()) {
            const QTableWidgetItem *title =
                row() < 0 && column() >= 0 ? m_days->horizontalHeaderItem(column()) : nullptr;
            return title ? title->text() : QString();
        }
        const QTableWidgetItem *item = m_days->item(row(), column());
        return item ? item->data(Qt::AccessibleTextRole).toString() : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!m_days || header())
            return {};
        const QRect r = m_days->visualRect(m_days->model()->index(row(), column()));
        return QRect(m_days->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override
    {
        return header() ? QAccessible::StaticText : QAccessible::ListItem;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!m_days || header())
            return s;
        s.focusable = true;
        s.selectable = true;
        const bool current = m_days->currentRow() == row() && m_days->currentColumn() == column();
        s.selected = current;
        s.focused = current && m_days->hasFocus();
        return s;
    }

private:
    bool header() const { return row() < 0 || column() < 0; }
    int row() const { return m_index / (m_days->columnCount() + 1) - 1; }
    int column() const { return m_index % (m_days->columnCount() + 1) - 1; }

    QPointer<QTableWidget> m_days;
    int m_index;
};

class DayList : public QAccessibleWidget
{
public:
    explicit DayList(QTableWidget *days) : QAccessibleWidget(days, QAccessible::List) {}
    ~DayList() override
    {
        for (QAccessible::Id id : std::as_const(m_items))
            QAccessible::deleteAccessibleInterface(id);
    }
    QTableWidget *days() const { return static_cast<QTableWidget *>(widget()); }
    int childCount() const override
    {
        return (days()->rowCount() + 1) * (days()->columnCount() + 1);
    }
    int indexOf(int row, int column) const
    {
        return (row + 1) * (days()->columnCount() + 1) + column + 1;
    }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        if (!m_items.contains(index))
            m_items.insert(index,
                           QAccessible::registerAccessibleInterface(new DayItem(days(), index)));
        return QAccessible::accessibleInterface(m_items.value(index));
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        return -1;
    }
    QAccessibleInterface *focusChild() const override
    {
        if (!days()->hasFocus() || days()->currentRow() < 0)
            return nullptr;
        return child(indexOf(days()->currentRow(), days()->currentColumn()));
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QModelIndex at = days()->indexAt(days()->viewport()->mapFromGlobal(QPoint(x, y)));
        return at.isValid() ? child(indexOf(at.row(), at.column())) : nullptr;
    }

private:
    mutable QHash<int, QAccessible::Id> m_items;
};

// A combo box announced by its name (its label's text), with what it shows as its value;
// one without a name is announced by its value. (Qt's own, on Linux, always gives its
// value as its name.) The rest as Qt's own: its list first among its children, then its
// edit, and the actions that open the list.
class LabelledComboBox : public QAccessibleWidget
{
public:
    explicit LabelledComboBox(QComboBox *box) : QAccessibleWidget(box, QAccessible::ComboBox) {}
    QComboBox *box() const { return static_cast<QComboBox *>(widget()); }
    QString text(QAccessible::Text t) const override
    {
        const QString shown = box()->currentText();
        if (t == QAccessible::Value)
            return shown;
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return shown;
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return box()->lineEdit() ? 2 : 1; }
    QAccessibleInterface *child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1 && box()->lineEdit())
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        if (child->object() == box()->view())
            return 0;
        if (box()->lineEdit() && child->object() == box()->lineEdit())
            return 1;
        return -1;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &name) override
    {
        if (name == showMenuAction() || name == pressAction())
            box()->showPopup();
        else
            QAccessibleWidget::doAction(name);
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
        replaceText(0, int(edit()->text().size()), text);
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

    // QAccessibleEditableTextInterface: a client's change is typed, as a person would: the
    // validator has its say, the edit's own handlers see an edit, and a read-only edit
    // refuses it.
    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString &text) override
    {
        replaceText(offset, offset, text);
    }
    void replaceText(int start, int end, const QString &text) override
    {
        QLineEdit *e = edit();
        const int size = int(e->text().size());
        if (e->isReadOnly() || start < 0 || end < start || end > size)
            return;
        e->setSelection(start, end - start);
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
    if (qobject_cast<DBGrid *>(w))
        return new EmptyGrid(w);
    if (auto *days = qobject_cast<QTableWidget *>(w);
        days && days->property(DayListProperty).toBool())
        return new DayList(days);
    if (w->metaObject() == &QWidget::staticMetaObject && qobject_cast<QGroupBox *>(w->parent()) &&
        w->accessibleName().isEmpty())
        return new GroupClient(w);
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
        if (qobject_cast<QLineEdit *>(watched) && !isQuiet(watched)) {
            // Only while a focus change is handled: the rest of the time Qt's own way.
            if (quiet().isEmpty())
                previous() = QAccessible::installUpdateHandler(update);
            quiet().append(watched);
            QMetaObject::invokeMethod(
                this, [edit = QPointer<QObject>(watched)] { speakAgain(edit); },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    // Guarded: an edit may be gone before its focus change is over.
    static QList<QPointer<QObject>> &quiet()
    {
        static QList<QPointer<QObject>> objects;
        return objects;
    }
    static bool isQuiet(const QObject *object)
    {
        return object && std::any_of(quiet().cbegin(), quiet().cend(),
                                     [object](const QPointer<QObject> &q) { return q == object; });
    }
    static void speakAgain(const QPointer<QObject> &edit)
    {
        quiet().removeIf([&edit](const QPointer<QObject> &q) { return !q || q == edit; });
        if (!quiet().isEmpty())
            return;
        // Back to what was there, unless someone has put a handler of their own since.
        const QAccessible::UpdateHandler current = QAccessible::installUpdateHandler(previous());
        if (current != update)
            QAccessible::installUpdateHandler(current);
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
            isQuiet(event->object()))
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

void announceAsDays(QTableWidget *days)
{
    days->setProperty(DayListProperty, true);
    // Qt may have made the view's interface already, as a table: made anew as a list.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(days);
        made && !dynamic_cast<DayList *>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void announceCurrentDay(QTableWidget *days)
{
    if (!QAccessible::isActive() || !days->hasFocus() || days->currentRow() < 0)
        return;
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(days);
    if (QAccessibleInterface *day = list ? list->focusChild() : nullptr) {
        QAccessibleEvent event(day, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

void markDecorative(QWidget *widget)
{
    widget->setProperty(DecorativeProperty, true);
    widget->setFocusPolicy(Qt::NoFocus);
}
