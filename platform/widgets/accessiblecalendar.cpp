/*
 * Presents a month's table to a screen reader as a flat list of days. announceAsDays marks the
 * table, after which the accessibility factory recognises it through isDayList and gets a DayList
 * from dayList. DayList makes a DayItem for a cell when it is first asked for, and both count
 * cells by the same scheme, so indexOf and DayItem's row and column must change together.
 * announceCurrentDay finds the focused day through that list and sends its focus event.
 */
#include "platform/widgets/accessibility.h"
#include "platform/widgets/accessibility_p.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QHeaderView>
#include <QTableWidget>

namespace {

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
        // The table is tested first because header() reads its column count.
        if (t != QAccessible::Name || !m_days)
            return {};
        if (header()) {
            // Only the header row above the days has titles; the corner and the column before the
            // days give an empty name.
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
        // visualRect answers in viewport coordinates, while a client expects screen ones.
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
        // Selection follows the current cell, not the view's own selection, so at most one day is
        // reported as selected.
        const bool current = m_days->currentRow() == row() && m_days->currentColumn() == column();
        s.selected = current;
        s.focused = current && m_days->hasFocus();
        return s;
    }

private:
    bool header() const { return row() < 0 || column() < 0; }
    // Undoes DayList::indexOf. With 7 columns a row takes 8 places: index 28 is row 28 / 8 - 1 =
    // 2, column 28 % 8 - 1 = 3; index 3 gives row -1, a header.
    int row() const { return m_index / (m_days->columnCount() + 1) - 1; }
    int column() const { return m_index % (m_days->columnCount() + 1) - 1; }

    // Becomes null when the table is destroyed, which isValid() then reports.
    QPointer<QTableWidget> m_days;
    int m_index;
};

class DayList : public QAccessibleWidget
{
public:
    explicit DayList(QTableWidget *days) : QAccessibleWidget(days, QAccessible::List) {}
    ~DayList() override
    {
        // Registered items belong to Qt's cache and would stay there after the list is gone.
        for (QAccessible::Id id : std::as_const(m_items))
            QAccessible::deleteAccessibleInterface(id);
    }
    QTableWidget *days() const { return static_cast<QTableWidget *>(widget()); }
    int childCount() const override
    {
        // Headers count too: 6 weeks of 7 days make 7 * 8 = 56 children, the last day at index 55.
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
        // Registered once per index, so repeated requests return the same interface under the same
        // id.
        if (!m_items.contains(index))
            m_items.insert(index,
                           QAccessible::registerAccessibleInterface(new DayItem(days(), index)));
        return QAccessible::accessibleInterface(m_items.value(index));
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Searches just the items already made; an interface that did not come from child() gives
        // -1.
        for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        return -1;
    }
    QAccessibleInterface *focusChild() const override
    {
        // Without a current cell the row is -1, which indexOf would turn into a header's place.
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
    // Child index to the id of its registered item; mutable because the const child() fills it.
    mutable QHash<int, QAccessible::Id> m_items;
};

} // namespace

namespace accessible {

bool isDayList(const QTableWidget *days)
{
    return days->property(DayListProperty).toBool();
}

QAccessibleInterface *dayList(QTableWidget *days)
{
    return new DayList(days);
}

} // namespace accessible

void announceAsDays(QTableWidget *days)
{
    // Set before the query below, since the factory reads it when it builds an interface. A table
    // interface made earlier is dropped, and the next query builds a DayList.
    days->setProperty(DayListProperty, true);
    // Qt may have made the view's interface already, as a table: made anew as a list.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(days);
        made && !dynamic_cast<DayList *>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void announceCurrentDay(QTableWidget *days)
{
    // Nothing is built or sent unless a client is listening and the table has both the focus and a
    // current day.
    if (!QAccessible::isActive() || !days->hasFocus() || days->currentRow() < 0)
        return;
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(days);
    if (QAccessibleInterface *day = list ? list->focusChild() : nullptr) {
        QAccessibleEvent event(day, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}
