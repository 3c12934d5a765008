/*
 * Draws one month as a grid of six weeks and lets the user move through it by key, click or month
 * button. A cell stands for the date firstShown() plus row times 7 plus column, and the same sum
 * turned round finds the cell of a date. Most moves go through setSelectedDate(), which refills
 * the grid only when the month changes and then sets the table's current cell. The table reports
 * that cell back, so the highlight and m_selected agree.
 */
#include "monthcalendar.h"

#include "platform/widgets/accessibility.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Five rows are not enough: 31 days starting in the last column need 6 + 31 = 37 cells, and five
// weeks have 35.
constexpr int Weeks = 6;
}

MonthCalendar::MonthCalendar(QWidget *parent)
    : QWidget(parent, Qt::Popup), m_previous(new QToolButton(this)), m_title(new QLabel(this)),
      m_next(new QToolButton(this)), m_days(new QTableWidget(Weeks, 7, this))
{
    setAccessibleName(QStringLiteral("Calendario"));
    m_previous->setArrowType(Qt::LeftArrow);
    m_previous->setAccessibleName(QStringLiteral("Mes anterior"));
    m_previous->setToolTip(m_previous->accessibleName());
    m_next->setArrowType(Qt::RightArrow);
    m_next->setAccessibleName(QStringLiteral("Mes siguiente"));
    m_next->setToolTip(m_next->accessibleName());
    for (QToolButton *b : {m_previous, m_next}) {
        b->setAutoRaise(true);
        // The keyboard stays with the table after a click on a month button, so the arrow keys go
        // on working.
        b->setFocusPolicy(Qt::NoFocus);
    }
    m_title->setAlignment(Qt::AlignCenter);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);

    const QLocale locale;
    QStringList dayNames;
    // Qt numbers the days from Monday = 1 to Sunday = 7. With Sunday first, i = 0 gives 6 % 7 + 1
    // = 7 and i = 1 gives 7 % 7 + 1 = 1, Monday.
    for (int i = 0; i < 7; ++i)
        dayNames << locale.dayName((locale.firstDayOfWeek() - 1 + i) % 7 + 1, QLocale::ShortFormat);
    m_days->setHorizontalHeaderLabels(dayNames);
    m_days->verticalHeader()->hide();
    m_days->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_days->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_days->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_days->setSelectionMode(QAbstractItemView::SingleSelection);
    m_days->setShowGrid(true);
    m_days->setAccessibleName(QStringLiteral("Días del mes"));
    m_days->installEventFilter(this);
    announceAsDays(m_days);
    setFocusProxy(m_days);

    auto *bar = new QHBoxLayout;
    bar->addWidget(m_previous);
    bar->addWidget(m_title, 1);
    bar->addWidget(m_next);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(bar);
    layout->addWidget(m_days);
    resize(280, 210);

    // addMonths() shortens the day to fit: from 31 March it goes to the last day of February, and
    // a step forward again keeps that shorter day.
    connect(m_previous, &QToolButton::clicked, this,
            [this] { setSelectedDate(m_selected.addMonths(-1)); });
    connect(m_next, &QToolButton::clicked, this,
            [this] { setSelectedDate(m_selected.addMonths(1)); });
    // Home, End and their Ctrl forms move the table's own highlight: the day it stands on is
    // the one heard, and the one Return picks.
    connect(m_days, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        // Both are -1 when the table has no current cell. The month shown stays, even if the day
        // is a grey one of a neighbouring month.
        if (row >= 0 && column >= 0)
            m_selected = firstShown().addDays(row * 7 + column);
    });
    connect(m_days, &QTableWidget::cellClicked, this, [this](int row, int column) {
        setSelectedDate(firstShown().addDays(row * 7 + column));
    });
    connect(m_days, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        setSelectedDate(firstShown().addDays(row * 7 + column));
        emit activated(m_selected);
    });
    setSelectedDate(QDate::currentDate());
}

QDate MonthCalendar::firstShown() const
{
    // The week of the first of the month, from the locale's first day of the week.
    const int back = (m_shownMonth.dayOfWeek() - QLocale().firstDayOfWeek() + 7) % 7;
    // Adding 7 keeps the remainder from going negative: a month starting on Monday in a
    // Sunday-first locale gives (1 - 7 + 7) % 7 = 1, one day back.
    return m_shownMonth.addDays(-back);
}

void MonthCalendar::setSelectedDate(const QDate &date)
{
    if (!date.isValid())
        return;
    m_selected = date;
    const QDate month(date.year(), date.month(), 1);
    if (month != m_shownMonth) {
        // Set before the grid is filled, as showMonth() and firstShown() both count from it.
        m_shownMonth = month;
        showMonth();
    }
    const qint64 offset = firstShown().daysTo(date);
    m_days->setCurrentCell(int(offset / 7), int(offset % 7));
}

void MonthCalendar::showMonth()
{
    const QLocale locale;
    m_title->setText(locale.standaloneMonthName(m_shownMonth.month()) + QLatin1Char(' ') +
                     QString::number(m_shownMonth.year()));
    const QColor otherMonth = palette().color(QPalette::Disabled, QPalette::Text);
    QDate day = firstShown();
    for (int row = 0; row < Weeks; ++row) {
        for (int column = 0; column < 7; ++column, day = day.addDays(1)) {
            auto *item = new QTableWidgetItem(QString::number(day.day()));
            item->setTextAlignment(Qt::AlignCenter);
            // What a screen reader says of the day: the whole date.
            item->setData(Qt::AccessibleTextRole, locale.toString(day, QLocale::LongFormat));
            // The month number alone will do: 42 days never reach the same month of another year.
            if (day.month() != m_shownMonth.month())
                item->setForeground(otherMonth);
            // The table owns the item and deletes the one it replaces.
            m_days->setItem(row, column, item);
        }
    }
}

bool MonthCalendar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_days && event->type() == QEvent::FocusIn) {
        // Opened, the calendar says the day it opens on, not only that it is a list.
        QMetaObject::invokeMethod(
            this, [this] { announceCurrentDay(m_days); }, Qt::QueuedConnection);
        return false;
    }
    if (watched != m_days || event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    // Handled here, not by the table, whose own arrow keys would stop at the grid's edge: Left on
    // the 1st turns to the month before.
    case Qt::Key_Left: setSelectedDate(m_selected.addDays(-1)); return true;
    case Qt::Key_Right: setSelectedDate(m_selected.addDays(1)); return true;
    case Qt::Key_Up: setSelectedDate(m_selected.addDays(-7)); return true;
    case Qt::Key_Down: setSelectedDate(m_selected.addDays(7)); return true;
    case Qt::Key_PageUp: setSelectedDate(m_selected.addMonths(-1)); return true;
    case Qt::Key_PageDown: setSelectedDate(m_selected.addMonths(1)); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    // Picking only emits the signal; closing is left to the receiver, as DateEdit::pick() does.
    case Qt::Key_Space: emit activated(m_selected); return true;
    case Qt::Key_Escape: close(); return true;
    default: return false;
    }
}
