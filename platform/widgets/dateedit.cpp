#include "dateedit.h"

#include "datetimetext.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace {
constexpr int ButtonWidth = 23;
}

DateEdit::DateEdit(QWidget *parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_button(new QToolButton(this))
{
    m_button->setIconSize(QSize(16, 16));
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setToolTip(QStringLiteral("Calendario"));
    m_button->setAccessibleName(QStringLiteral("Calendario"));
    setFocusProxy(m_edit);
    setFocusPolicy(m_edit->focusPolicy());
    connect(m_edit, &QLineEdit::textChanged, this, &DateEdit::textChanged);
    connect(m_button, &QToolButton::clicked, this, &DateEdit::dropDown);
}

QString DateEdit::text() const
{
    return m_edit->text();
}
void DateEdit::setText(const QString &text)
{
    m_edit->setText(text);
}
QIcon DateEdit::glyph() const
{
    return m_button->icon();
}
void DateEdit::setGlyph(const QIcon &icon)
{
    m_button->setIcon(icon);
}

void DateEdit::resizeEvent(QResizeEvent *)
{
    m_edit->setGeometry(0, 0, width() - ButtonWidth, height());
    m_button->setGeometry(width() - ButtonWidth, 0, ButtonWidth, height());
}

void DateEdit::dropDown()
{
    if (m_calendar)
        return;
    m_calendar = new QCalendarWidget(this);
    m_calendar->setWindowFlags(Qt::Popup);
    m_calendar->setAttribute(Qt::WA_DeleteOnClose);
    m_calendar->setGridVisible(true);
    m_calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    const auto current = loc::strToDateTime(text(), m_formats, QDate::currentDate());
    const QDate start = current ? current->date : QDate::currentDate();
    m_calendar->setSelectedDate(start);
    m_calendar->setCurrentPage(start.year(), start.month());
    connect(m_calendar, &QCalendarWidget::activated, this, &DateEdit::pick);
    connect(m_calendar, &QObject::destroyed, this, [this] { m_calendar = nullptr; });
    m_calendar->installEventFilter(this);
    for (QWidget *child : m_calendar->findChildren<QWidget *>())
        child->installEventFilter(this);
    m_calendar->adjustSize();
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    m_calendar->show();
    m_calendar->setFocus();
}

bool DateEdit::eventFilter(QObject *, QEvent *event)
{
    // Space picks the day as Enter does; the calendar itself only knows Enter.
    if (m_calendar && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        pick(m_calendar->selectedDate());
        return true;
    }
    return false;
}

void DateEdit::pick(const QDate &date)
{
    m_edit->setText(loc::formatDateTime(m_formats.shortDateFormat, {date, 0}, m_formats));
    if (m_calendar)
        m_calendar->close();
    m_edit->setFocus();
}
