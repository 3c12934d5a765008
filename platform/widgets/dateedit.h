#pragma once

#include "platform/locale/datetimetext.h"
#include "platform/locale/formatsettings.h"

#include <QDate>
#include <QIcon>
#include <QWidget>

#include <optional>

class MonthCalendar;
class QLineEdit;
class QToolButton;

// Free text with a month calendar to drop down (the button, Alt+Down or F4). The text is
// neither masked nor checked nor reformatted; picking a day in the calendar (double-click,
// Enter or Space) writes it in the short date format, and Esc or leaving the calendar
// changes nothing. Either way the edit has the focus again.
class DateEdit : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged USER true)
    Q_PROPERTY(QIcon glyph READ glyph WRITE setGlyph)

public:
    explicit DateEdit(QWidget *parent = nullptr);
    ~DateEdit() override;

    QString text() const;
    void setText(const QString &text);
    QIcon glyph() const;
    void setGlyph(const QIcon &icon);
    void setFormatSettings(const loc::FormatSettings &settings) { m_formats = settings; }
    // The value the text was loaded with: an edit that keeps its two year digits keeps its
    // century, and the calendar opens on it.
    void setLoadedValue(const std::optional<loc::DateTimeValue> &value) { m_loaded = value; }
    // The date and time the text stands for, read as an edit of the loaded value; nothing
    // when it is no date. A day picked in the calendar is that day while the text is the
    // one the pick wrote, whatever century the short format's two year digits suggest.
    std::optional<loc::DateTimeValue> value() const;

    QLineEdit *lineEdit() const { return m_edit; }
    QToolButton *button() const { return m_button; }
    // The calendar while it is dropped down, else null.
    MonthCalendar *calendar() const { return m_calendar; }

public slots:
    void dropDown();

signals:
    void textChanged(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pick(const QDate &date);

    QLineEdit *m_edit;
    QToolButton *m_button;
    MonthCalendar *m_calendar = nullptr;
    loc::FormatSettings m_formats;
    std::optional<loc::DateTimeValue> m_loaded;
    // The day last picked and the text the pick wrote for it.
    std::optional<std::pair<QDate, QString>> m_picked;
};
