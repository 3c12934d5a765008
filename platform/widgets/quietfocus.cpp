#include "platform/widgets/accessibility_p.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>

namespace {

// Tab selects all of an edit's text as it takes the focus, and deselects the one it leaves:
// told as they happen, a screen reader says "not selected" and the value before the
// field's name, and then both again. What an edit's selection does while its focus comes
// or goes is left unsaid; the focus itself says the name, then the value. So is a new text
// in the edit the focus comes to (an item picked from a combo box's list, as the list
// closes): the focus tells the value it ends with, and a screen reader would say it again.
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
        if ((type == QAccessible::TextUpdated || type == QAccessible::TextInserted ||
             type == QAccessible::TextRemoved) &&
            isQuiet(event->object()) && event->object()->isWidgetType() &&
            static_cast<QWidget *>(event->object())->hasFocus())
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

// The list a combo box opens, when watched is that list or its viewport.
QAbstractItemView *comboBoxList(QObject *watched)
{
    auto *view = qobject_cast<QAbstractItemView *>(watched);
    if (!view && watched)
        view = qobject_cast<QAbstractItemView *>(watched->parent());
    if (!view || !view->parentWidget())
        return nullptr;
    const auto *box = qobject_cast<const QComboBox *>(view->parentWidget()->parentWidget());
    return box && box->view() == view ? view : nullptr;
}

// Return in a combo box's list picks its item and closes the list; Qt then hands the same
// key to the closed list, which picks the item again: the edit's text is set once more to
// itself, and a screen reader says the new value twice. The key has done its work.
class ListPicksOnce : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        const QAbstractItemView *view = comboBoxList(watched);
        if (!view || view->isVisible())
            return false;
        key->accept();
        return true;
    }
};

// A combo box's list tells its current item as it opens, and then itself taking the focus:
// a screen reader ends on "list with 16 items", not on where the list stands. Told once
// more after the list's own focus, the item is what is heard last, as with a native list.
class ListOpensOnItsItem : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn)
            return false;
        QAbstractItemView *view = comboBoxList(watched);
        if (!view || view != watched)
            return false;
        QMetaObject::invokeMethod(
            this,
            [view = QPointer<QAbstractItemView>(view)] {
                if (!view || !view->hasFocus() || !view->currentIndex().isValid() ||
                    !QAccessible::isActive())
                    return;
                // The child as Qt's own views number it for a list: its row.
                QAccessibleEvent focus(view, QAccessible::Focus);
                focus.setChild(view->currentIndex().row());
                QAccessible::updateAccessibility(&focus);
            },
            Qt::QueuedConnection);
        return false;
    }
};

} // namespace

namespace accessible {

void installQuietFocusSelection(QObject *app)
{
    app->installEventFilter(new QuietFocusSelection(app));
    app->installEventFilter(new ListOpensOnItsItem(app));
    app->installEventFilter(new ListPicksOnce(app));
}

} // namespace accessible
