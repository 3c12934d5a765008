#pragma once

class QWidget;

// A registration window's place: centred on its owner while not maximised, opened
// maximised over the screen's work area.
void placeCentredOn(QWidget *window, const QWidget *owner);
