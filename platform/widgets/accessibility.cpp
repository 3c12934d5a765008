#include "accessibility.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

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

QAccessibleInterface *windowsAndDecorations(const QString &, QObject *object)
{
    auto *w = qobject_cast<QWidget *>(object);
    if (!w)
        return nullptr;
    if (w->property(DecorativeProperty).toBool())
        return new Decoration(w);
    if (auto *box = qobject_cast<QComboBox *>(w))
        return new LabelledComboBox(box);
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
}

void markDecorative(QWidget *widget)
{
    widget->setProperty(DecorativeProperty, true);
    widget->setFocusPolicy(Qt::NoFocus);
}
