#pragma once

class QWidget;

// Sets the character height of a widget's font in pixels, as the layouts give it.
void setCharacterHeight(QWidget *widget, int pixels, bool bold = false);
