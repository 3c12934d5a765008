#pragma once

class QWidget;

// Where a registration window goes when it is restored from maximised: centred on its
// owner. Showing it maximised is the opener's business.
void placeCentredOn(QWidget *window, const QWidget *owner);
