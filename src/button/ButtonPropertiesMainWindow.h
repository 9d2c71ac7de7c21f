#pragma once

#include "button/ButtonEnums.h"
#include "button/ButtonProperties.h"

#include <QImage>

// The stored properties of the main window's three large buttons, "mxbutton1" to
// "mxbutton3", built into the program: hover-flat buttons with an empty caption, a Tahoma
// 8.25 pt font, three opaque pictures each and no picture or caption effects.
ButtonPropertyFile mainWindowButtonProperties();

// The opaque picture of main-window button 1..3 for one look. Its backdrop is the mask colour
// 0xE0E0E0, so the button face shows around the tile.
QImage mainWindowButtonPicture(int button, mx::ButtonState look);
