#pragma once

#include "button/ui/mxbutton.h"

#include <QString>

// The main window's three large buttons are styled buttons, made here and nowhere else.
using BigButton = mxbutton;

// The large button `name` ("mxbutton1" to "mxbutton3") at (x, y), loaded from its built-in
// properties: its size comes from their extent.
BigButton* makeBigButton(const QString& name, QWidget* parent, int x, int y);

// Calls `handler` on `receiver` for each click of the button.
template <class Receiver, class Handler>
void onBigButtonClick(BigButton* button, Receiver* receiver, Handler handler) {
    QObject::connect(button, &mxbutton::clicked, receiver, handler);
}
