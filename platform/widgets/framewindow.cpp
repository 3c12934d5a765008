/*
 * Moves a window so that its centre meets its owner's; without an owner it stays put.
 */
#include "framewindow.h"

#include <QWidget>

void placeCentredOn(QWidget *window, const QWidget *owner)
{
    if (!owner)
        return;
    const QRect area = owner->isVisible() ? owner->frameGeometry() : owner->geometry();
    window->move(area.center() - window->rect().center());
}
