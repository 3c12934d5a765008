#pragma once

#include <QDate>
#include <QWidget>

class QLabel;
class QTableWidget;
class QToolButton;

// A month calendar to drop down: the month and year between buttons to the months before
// and after, the day names, and the weeks. The keyboard moves the day (arrows by day and
// week, Page Up and Page Down by month, Home and End to the week's ends, with Ctrl to the
// first and last day shown), Enter or Space picks it, Esc closes. A screen
// reader hears the whole date of the day under focus.
class MonthCalendar : public QWidget
{
    Q_OBJECT

public:
    explicit MonthCalendar(QWidget *parent = nullptr);

    QDate selectedDate() const { return m_selected; }
    void setSelectedDate(const QDate &date);

signals:
    // A day was picked: Enter, Space or a double click.
    void activated(const QDate &date);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showMonth();
    QDate firstShown() const;

    QToolButton *m_previous;
    QLabel *m_title;
    QToolButton *m_next;
    QTableWidget *m_days;
    QDate m_selected;
    QDate m_shownMonth; // the first of the month on show
};
