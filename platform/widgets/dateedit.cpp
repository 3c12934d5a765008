#include "dateedit.h"

#include "platform/locale/datetimetext.h"
#include "platform/widgets/monthcalendar.h"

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
    // Heard after the field's name: that a calendar opens from it, and how.
    m_edit->setAccessibleDescription(QStringLiteral("Con F4 o Alt+Abajo se abre el calendario"));
    setFocusProxy(m_edit);
    setFocusPolicy(m_edit->focusPolicy());
    connect(m_edit, &QLineEdit::textChanged, this, &DateEdit::textChanged);
    connect(m_button, &QToolButton::clicked, this, &DateEdit::dropDown);
    m_edit->installEventFilter(this);
}

DateEdit::~DateEdit()
{
    // A calendar still dropped down would outlive the edit it gives the focus back to.
    if (m_calendar) {
        disconnect(m_calendar, nullptr, this, nullptr);
        delete m_calendar;
    }
}

QString DateEdit::text() const
{
    return m_edit->text();
}
void DateEdit::setText(const QString &text)
{
    m_edit->setText(text);
    m_picked.reset();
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

std::optional<loc::DateTimeValue> DateEdit::value() const
{
    auto value = loc::strToDateTimeEditing(text(), m_formats, QDate::currentDate(), m_loaded);
    // The year window is for two digits she typed: a picked day keeps the century it has.
    if (value && m_picked && text() == m_picked->second)
        value->date = m_picked->first;
    return value;
}

void DateEdit::dropDown()
{
    if (m_calendar)
        return;
    m_calendar = new MonthCalendar(this);
    m_calendar->setAttribute(Qt::WA_DeleteOnClose);
    const auto current = value();
    m_calendar->setSelectedDate(current ? current->date : QDate::currentDate());
    connect(m_calendar, &MonthCalendar::activated, this, &DateEdit::pick);
    // Closed by Esc, by a pick or by a click elsewhere: the edit has the keyboard again.
    connect(m_calendar, &QObject::destroyed, this, [this] {
        m_calendar = nullptr;
        m_edit->setFocus();
    });
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    m_calendar->show();
    m_calendar->setFocus();
}

bool DateEdit::eventFilter(QObject *, QEvent *event)
{
    // Alt+Down and F4 drop the calendar down, as they do a combo box's list.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F4 ||
            (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier))) {
            dropDown();
            return true;
        }
    }
    return false;
}

void DateEdit::pick(const QDate &date)
{
    const QString text = loc::formatDateTime(m_formats.shortDateFormat, {date, 0}, m_formats);
    m_edit->setText(text);
    m_picked = {date, text};
    if (m_calendar)
        m_calendar->close();
}
