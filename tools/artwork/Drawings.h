#pragma once

#include <QImage>

// Pixels per unit of the pictures drawn from now on: 1 for the ordinary pictures, 2 for the
// "@2x" ones a screen at twice the density shows. Sizes below are in units.
void setDrawingScale(int scale);

// Application-folder pictures.
QImage drawAdBanner();    // 468 x 60
QImage drawLoveBanner();  // 468 x 60
QImage drawStateSafe();   // 347 x 80
QImage drawStateDanger(); // 347 x 80

// Pictures built into the main window.
QImage drawButtonProtect();  // 134 x 145
QImage drawButtonKeywords(); // 134 x 145
QImage drawButtonUpdate();   // 134 x 145
QImage drawMenuNotice();     // 16 x 16
QImage drawMenuUpdate();
QImage drawMenuComplaint();
QImage drawMenuPassword();
QImage drawMenuRepair();
QImage drawStatusStrip(); // 484 x 24

// The program's icon, a square of size x size pixels (menus and launchers).
QImage drawAppIcon(int size);

// Pictures built into the update windows.
QImage drawNotification(); // 120 x 112
QImage drawAbout();        // 400 x 230
