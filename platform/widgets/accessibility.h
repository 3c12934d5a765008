#pragma once

class QApplication;

// What a screen reader and a Windows user's keyboard expect of the program's windows:
// - a top-level window is announced as a frame, not as an anonymous filler;
// - a combo box is announced by its name, what it shows being its value;
// - a picture that carries no information is not announced at all;
// - Enter on a focused push button clicks it, as Space does;
// - a key pressed with Alt (and not AltGr) never types its letter into an edit.
// Install once, right after the application object is made.
void installWindowsBehaviour(QApplication *app);

class QWidget;
// Marks a widget as decoration: screen readers pass over it.
void markDecorative(QWidget *widget);

class QTableWidget;
// The days of a month calendar, heard one by one as list items with their whole date
// (their items' accessible text) rather than as cells of a table read a week at a time.
void announceAsDays(QTableWidget *days);
// Says the current day again, as the view takes the focus.
void announceCurrentDay(QTableWidget *days);
