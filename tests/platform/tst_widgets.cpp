/*
 * Drives the date edit, its drop-down calendar and the message boxes through key presses and
 * clicks, then compares what they show with what they store. The calendar tests share a small
 * window helper that opens the calendar and waits for it, after which keys go to whichever widget
 * has the focus. Closing is polled for, since it may take some turns of the event loop. The box
 * test works the other way round: a timer is started first and answers the box while the call that
 * shows it is still waiting. A Mexican Spanish locale is set before all of this, and the expected
 * month names and weeks depend on it.
 */
#include "platform/locale/formatsettings.h"
#include "platform/messages/messagebox.h"
#include "platform/widgets/accessibility.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/monthcalendar.h"
#include "tests/util/testsupport.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// The program's own widgets and boxes on their own, with no database: on Windows these
// run against the Windows API too.
class TestWidgets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Widgets take the default locale when they are built, so it has to be set before the
        // first one exists. Titles such as "enero 2027" and the Sunday start of the week come from
        // it.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico));
        installWindowsBehaviour(qApp);
    }
    void calendarEscapeChangesNothing();
    void calendarMonths_data();
    void calendarMonths();
    void calendarKeepsCentury_data();
    void calendarKeepsCentury();
    void boxes_data();
    void boxes();
};

namespace {

// Finds the highlighted day as a screen reader would: the focused widget must present itself as a
// list, and the day is that list's focused child. Gives null when the focus is elsewhere, so
// callers check before reading the name.
QAccessibleInterface *focusedDay()
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
    return a && a->role() == QAccessible::List ? a->focusChild() : nullptr;
}

// Sends the key to the focused widget instead of naming the calendar, so a calendar that fails to
// take the focus makes the test fail. Some widget must have the focus by then.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// A date edit in a window of its own, in the day-first format a Mexican Windows uses.
struct DateWindow {
    QWidget window;
    // Owned by window as its child. window has to stay declared above it, since members are built
    // in the order of declaration.
    DateEdit *date = new DateEdit(&window);

    DateWindow()
    {
        date->setFormatSettings(loc::FormatSettings::fromWindows("dd/MM/yyyy", "HH:mm:ss"));
        window.show();
        window.activateWindow();
    }
    // Puts the focus in the text field, sends the opening key and waits for the calendar to be
    // seen. Gives false when the key made no calendar or it did not show in time; keys pressed
    // before that could land in the text field.
    bool open(int key, int modifiers)
    {
        date->lineEdit()->setFocus();
        QTest::keyClick(date->lineEdit(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        return date->calendar() && QTest::qWaitFor([&] { return date->calendar()->isVisible(); });
    }
};

} // namespace

// Esc leaves the text exactly as typed.
void TestWidgets::calendarEscapeChangesNothing()
{
    DateWindow w;
    w.date->setText(" 1/2/26 ");
    QVERIFY(w.open(Qt::Key_F4, Qt::NoModifier));
    QCOMPARE(w.date->calendar()->selectedDate(), QDate(2026, 2, 1));
    // Moves the selection off 1 February, so an Esc that stored the choice would show up in the
    // text.
    press(Qt::Key_Left);
    press(Qt::Key_Escape);
    QTRY_VERIFY(!w.date->calendar());
    QCOMPARE(w.date->text(), QString(" 1/2/26 "));
    QTRY_COMPARE(w.window.focusWidget(), w.date->lineEdit());

    // Text that is no date opens on today, and still is not replaced unless a day is picked.
    w.date->setText("mañana");
    const QDate before = QDate::currentDate(); // the opening may straddle midnight
    QVERIFY(w.open(Qt::Key_F4, Qt::NoModifier));
    QVERIFY(isToday(w.date->calendar()->selectedDate(), before));
    press(Qt::Key_Escape);
    QTRY_VERIFY(!w.date->calendar());
    QCOMPARE(w.date->text(), QString("mañana"));
}

void TestWidgets::calendarMonths_data()
{
    QTest::addColumn<QDate>("start");
    // Each entry is a key with its modifier bits in the same int; the test takes them apart with
    // KeyboardModifierMask.
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QDate>("expected");
    // The month on display, which can differ from the month of the expected date.
    QTest::addColumn<QString>("title");

    QTest::newRow("a year ahead by months")
        << QDate(2026, 12, 15) << QList<int>{Qt::Key_PageDown} << QDate(2027, 1, 15)
        << "enero 2027";
    QTest::newRow("a year back by months")
        << QDate(2026, 1, 15) << QList<int>{Qt::Key_PageUp} << QDate(2025, 12, 15)
        << "diciembre 2025";
    // The day is cut to the length of the new month: 31 January goes to 28 February 2026, not on
    // into March.
    QTest::newRow("the 31st into a short month")
        << QDate(2026, 1, 31) << QList<int>{Qt::Key_PageDown} << QDate(2026, 2, 28)
        << "febrero 2026";
    QTest::newRow("a week back across a month")
        << QDate(2026, 3, 2) << QList<int>{Qt::Key_Up} << QDate(2026, 2, 23) << "febrero 2026";
    QTest::newRow("the 29th of February of a leap year")
        << QDate(2028, 2, 28) << QList<int>{Qt::Key_Right} << QDate(2028, 2, 29)
        << "febrero 2028";
    // The weeks run Sunday to Saturday in Mexico.
    QTest::newRow("Home: the week's first day")
        << QDate(2026, 9, 29) << QList<int>{Qt::Key_Home} << QDate(2026, 9, 27)
        << "septiembre 2026";
    // 29 September 2026 is a Tuesday, so its week ends on Saturday 3 October. That day is already
    // in September's grid, and the title stays.
    QTest::newRow("End: the week's last day, in the next month")
        << QDate(2026, 9, 29) << QList<int>{Qt::Key_End} << QDate(2026, 10, 3)
        << "septiembre 2026";
    // The grid holds six full weeks: from Sunday 30 August to Saturday 10 October 2026 is 42 days.
    QTest::newRow("Ctrl+Home: the first day shown")
        << QDate(2026, 9, 15) << QList<int>{Qt::Key_Home | Qt::ControlModifier}
        << QDate(2026, 8, 30) << "septiembre 2026";
    QTest::newRow("Ctrl+End: the last day shown")
        << QDate(2026, 9, 15) << QList<int>{Qt::Key_End | Qt::ControlModifier}
        << QDate(2026, 10, 10) << "septiembre 2026";
    // 4 October is in September's grid too, yet the arrow key turns the page to October, where End
    // alone did not.
    QTest::newRow("End, then a day on")
        << QDate(2026, 9, 29) << QList<int>{Qt::Key_End, Qt::Key_Right} << QDate(2026, 10, 4)
        << "octubre 2026";
}

void TestWidgets::calendarMonths()
{
    QFETCH(QDate, start);
    QFETCH(QList<int>, keys);
    QFETCH(QDate, expected);
    QFETCH(QString, title);
    DateWindow w;
    w.date->setText(start.toString("dd/MM/yyyy"));
    QVERIFY(w.open(Qt::Key_F4, Qt::NoModifier));
    for (int key : keys)
        press(Qt::Key(key & ~Qt::KeyboardModifierMask),
              Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
    QCOMPARE(w.date->calendar()->selectedDate(), expected);
    const auto labels = w.date->calendar()->findChildren<QLabel *>();
    // The title is looked for by its text among all the labels, so the test does not depend on the
    // calendar's inner layout.
    QVERIFY(std::any_of(labels.begin(), labels.end(), [&](QLabel *l) {
        return l->text().compare(title, Qt::CaseInsensitive) == 0;
    }));
    // What is highlighted is what is heard, and what Return stores.
    QVERIFY(focusedDay());
    QCOMPARE(focusedDay()->text(QAccessible::Name), QLocale().toString(expected, QLocale::LongFormat));
    press(Qt::Key_Return);
    QTRY_VERIFY(!w.date->calendar());
    QCOMPARE(w.date->text(), expected.toString("dd/MM/yyyy"));
}

void TestWidgets::calendarKeepsCentury_data()
{
    QTest::addColumn<QString>("text");   // typed
    QTest::addColumn<QDate>("loaded");   // the value the text was loaded with, if valid
    QTest::addColumn<QList<int>>("keys"); // in the calendar, then Return; none: not opened
    QTest::addColumn<QString>("retyped"); // typed over it afterwards, if any
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QDate>("value");

    // The pick rewrites the text with two digits, 15/03/75, so the text no longer tells 1975 from
    // 2075; the value still must.
    QTest::newRow("four digits typed, then picked")
        << "15/03/1975" << QDate() << QList<int>{} << "" << "15/03/75" << QDate(1975, 3, 15);
    // The round brackets make a list of twelve PageUp presses; braces would make a list of two
    // numbers. Twelve months back from 15 March 1950 is 15 March 1949.
    QTest::newRow("a year back by months from a loaded 1950")
        << "15/03/50" << QDate(1950, 3, 15) << QList<int>(12, Qt::Key_PageUp) << ""
        << "15/03/49" << QDate(1949, 3, 15);
    QTest::newRow("two digits she typed: the year window")
        << "15/03/75" << QDate() << QList<int>{-1} << "" << "15/03/75" << QDate(2075, 3, 15);
    // Typing over a picked date drops its century: after 1975 was picked, a typed 75 reads as
    // 2075.
    QTest::newRow("picked, then typed over: the year window")
        << "15/03/1975" << QDate() << QList<int>{} << "16/03/75" << "16/03/75"
        << QDate(2075, 3, 16);
}

// A day picked in the calendar keeps its century whatever the short format shows; the
// year window is only for two digits she typed herself.
void TestWidgets::calendarKeepsCentury()
{
    QFETCH(QString, text);
    QFETCH(QDate, loaded);
    QFETCH(QList<int>, keys);
    QFETCH(QString, retyped);
    QFETCH(QString, shown);
    QFETCH(QDate, value);
    DateWindow w;
    // Replaces the four-digit format the helper set; with yy the century is missing from the text.
    w.date->setFormatSettings(loc::FormatSettings::fromWindows("dd/MM/yy", "HH:mm:ss"));
    w.date->setText(loaded.isValid() ? text : QString());
    w.date->setLoadedValue(loaded.isValid() ? std::optional(loc::DateTimeValue{loaded, 0})
                                            : std::nullopt);
    // Rows without a loaded date start from an empty field and enter the text key by key, so it
    // arrives as user input and not as text set by the program.
    if (!loaded.isValid()) {
        w.date->lineEdit()->setFocus();
        QTest::keyClicks(w.date->lineEdit(), text);
    }
    // An empty list still opens the calendar and presses Return on the day it opened with; only
    // the list holding -1 leaves it shut.
    if (keys != QList<int>{-1}) {
        QVERIFY(w.open(Qt::Key_F4, Qt::NoModifier));
        for (int key : keys)
            press(Qt::Key(key & ~Qt::KeyboardModifierMask),
                  Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
        press(Qt::Key_Return);
        QTRY_VERIFY(!w.date->calendar());
    }
    if (!retyped.isEmpty()) {
        // With everything selected, the first key typed replaces the old date instead of adding to
        // it.
        w.date->lineEdit()->selectAll();
        QTest::keyClicks(w.date->lineEdit(), retyped);
    }
    QCOMPARE(w.date->text(), shown);
    QVERIFY(w.date->value());
    QCOMPARE(w.date->value()->date, value);
}

void TestWidgets::boxes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("key"); // 0: the Cancel button clicked
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("buttons");
    // Only the unhandled error reports a choice; for the other two kinds the test's own starting
    // value of true is compared.
    QTest::addColumn<bool>("goesOn");

    QTest::newRow("error, carriage returns as lines")
        << "error" << int(Qt::Key_Return) << "Error" << "Imposible Acceder\ra la Información"
        << QStringList{"OK"} << true;
    QTest::newRow("warning, Esc counts as OK")
        << "warning" << int(Qt::Key_Escape) << "Warning" << "Falta el nombre"
        << QStringList{"OK"} << true;
    QTest::newRow("unhandled, Return goes on")
        << "unhandled" << int(Qt::Key_Return) << "KUVENTA20Lite"
        << "Disco lleno.\r\rPress OK to ignore and risk data corruption.\rPress Cancel to kill "
           "the program."
        << QStringList{"OK", "Cancel"} << true;
    // Esc does not stand for Cancel here, although the box has such a button: the result is the
    // same as for Return.
    QTest::newRow("unhandled, Esc goes on too")
        << "unhandled" << int(Qt::Key_Escape) << "KUVENTA20Lite"
        << "Disco lleno.\r\rPress OK to ignore and risk data corruption.\rPress Cancel to kill "
           "the program."
        << QStringList{"OK", "Cancel"} << true;
    QTest::newRow("unhandled, Cancel asks to end")
        << "unhandled" << 0 << "KUVENTA20Lite"
        << "Disco lleno.\r\rPress OK to ignore and risk data corruption.\rPress Cancel to kill "
           "the program."
        << QStringList{"OK", "Cancel"} << false;
}

// The boxes as a teacher gets them: really shown, and answered from the keyboard.
void TestWidgets::boxes()
{
    QFETCH(QString, kind);
    QFETCH(int, key);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QFETCH(QStringList, buttons);
    QFETCH(bool, goesOn);

    QString seenCaption, seenText;
    QStringList seenButtons;
    QTimer answer;
    answer.setInterval(20);
    // The box runs its own event loop, so the lines after the call cannot answer it. This timer
    // fires inside that loop, notes what is shown and then answers.
    connect(&answer, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // A tick may come before the box is up; the timer keeps running and looks again 20 ms
        // later.
        if (!box || !box->isVisible())
            return;
        // Stopped before answering, so no later tick can record the buttons twice or answer again.
        answer.stop();
        seenCaption = box->windowTitle();
        seenText = box->text();
        // The ampersands only mark keyboard shortcuts and are taken out before comparing.
        for (QAbstractButton *b : box->buttons())
            seenButtons << b->text().remove('&');
        if (key)
            QTest::keyClick(box, Qt::Key(key));
        else
            box->button(QMessageBox::Cancel)->click();
    });
    answer.start();
    bool wentOn = true;
    if (kind == "error")
        messages::show(messages::Kind::Error, text);
    else if (kind == "warning")
        messages::show(messages::Kind::Warning, text);
    else
        wentOn = messages::showUnhandledError("KUVENTA20Lite", "Disco lleno");
    QCOMPARE(seenCaption, caption);
    // The rows hold the text with carriage returns, while the box must show line feeds in their
    // place.
    QCOMPARE(seenText, QString(text).replace('\r', '\n'));
    // The order of the buttons depends on the platform's style, so both lists are sorted and only
    // their contents count.
    seenButtons.sort();
    buttons.sort();
    QCOMPARE(seenButtons, buttons);
    QCOMPARE(wentOn, goesOn);
}

// Builds a full QApplication, which widgets and qApp in initTestCase need.
QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
