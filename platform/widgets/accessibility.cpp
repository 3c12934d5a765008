#include "accessibility.h"
#include "platform/widgets/accessibility_p.h"

#include "platform/widgets/dbgrid.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTableWidget>

// What each kind of widget is to a screen reader, and the keys Windows users expect. The
// interfaces themselves are in accessiblewidgets.cpp (decorations, group boxes, grids, combo
// boxes), accessibleedits.cpp (line edits), accessiblecalendar.cpp (a month's days) and
// quietfocus.cpp (an edit's selection while the focus moves).

namespace {

constexpr char DecorativeProperty[] = "kuventaDecorative";

QAccessibleInterface *windowsAndDecorations(const QString &, QObject *object)
{
    auto *w = qobject_cast<QWidget *>(object);
    if (!w)
        return nullptr;
    if (w->property(DecorativeProperty).toBool())
        return accessible::decoration(w);
    if (auto *box = qobject_cast<QComboBox *>(w))
        return accessible::labelledComboBox(box);
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return accessible::editText(edit);
    if (qobject_cast<DBGrid *>(w))
        return accessible::emptyGrid(w);
    if (auto *days = qobject_cast<QTableWidget *>(w); days && accessible::isDayList(days))
        return accessible::dayList(days);
    if (w->metaObject() == &QWidget::staticMetaObject && qobject_cast<QGroupBox *>(w->parent()) &&
        w->accessibleName().isEmpty())
        return accessible::groupClient(w);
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
    accessible::installQuietFocusSelection(app);
}

void markDecorative(QWidget *widget)
{
    widget->setProperty(DecorativeProperty, true);
    widget->setFocusPolicy(Qt::NoFocus);
}
