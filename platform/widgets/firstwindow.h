#pragma once

// Qt's Windows plugin, placing the first top-level window of a process, asks Direct3D 9
// which graphics card drives which screen, to keep OpenGL windows off a second card
// (QTBUG-50371). That starts the card's driver on the GUI thread before the window exists:
// half a second under Wine. The program's Qt is built without OpenGL and draws in
// software, so the answer places nothing. Afterwards the plugin's Direct3D 9 reports no
// card, as on a machine without it, and windows go where they would anyway.
//
// Called once the application object exists (it loads the plugin) and before the first
// window is made. Does nothing elsewhere than Windows, or when the plugin does not import
// Direct3D 9 by name.
void skipGraphicsCardLook();
