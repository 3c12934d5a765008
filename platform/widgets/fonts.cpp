/*
 * Changes a copy of the widget's font, so its family stays.
 */
#include "fonts.h"

#include <QWidget>

void setCharacterHeight(QWidget *widget, int pixels, bool bold)
{
    QFont font = widget->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    widget->setFont(font);
}
