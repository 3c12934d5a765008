#pragma once

// The pieces of the program's accessibility, each in a file of its own;
// accessibility.cpp's factory hands each widget to its piece.

class QAccessibleInterface;
class QComboBox;
class QLineEdit;
class QObject;
class QTableWidget;
class QWidget;

namespace accessible {

// accessiblewidgets.cpp: a picture that tells nothing; the plain widget inside a group
// box; a data grid without data; a combo box named by its label.
QAccessibleInterface *decoration(QWidget *w);
QAccessibleInterface *groupClient(QWidget *w);
QAccessibleInterface *emptyGrid(QWidget *w);
QAccessibleInterface *labelledComboBox(QComboBox *box);

// accessibleedits.cpp: a line edit as a screen reader reads it and a client edits it.
QAccessibleInterface *editText(QLineEdit *edit);

// accessiblecalendar.cpp: a month's days, heard one by one as whole dates.
bool isDayList(const QTableWidget *days);
QAccessibleInterface *dayList(QTableWidget *days);

// quietfocus.cpp: an edit's selection is not told while the focus moves to or from it, and
// a combo box's list, opened, ends on its current item.
void installQuietFocusSelection(QObject *app);

} // namespace accessible
