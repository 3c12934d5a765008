#include "platform/widgets/accessibility_p.h"

#include <QAbstractItemView>
#include <QAccessibleTableInterface>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace {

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

} // namespace

namespace accessible {

QAccessibleInterface *decoration(QWidget *w)
{
    return new Decoration(w);
}

QAccessibleInterface *groupClient(QWidget *w)
{
    return new GroupClient(w);
}

QAccessibleInterface *emptyGrid(QWidget *w)
{
    return new EmptyGrid(w);
}

QAccessibleInterface *labelledComboBox(QComboBox *box)
{
    return new LabelledComboBox(box);
}

} // namespace accessible
