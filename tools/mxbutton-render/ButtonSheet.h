#pragma once

#include "button/ButtonModel.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

// The look a rendering is asked for, set after the properties.
struct RenderLook {
    mx::ButtonState state = mx::ButtonState::Normal;
    bool focus = false;
    bool active = false;
    bool isDefault = false;
};

// Renders a button of w x h pixels: properties written by name in the order given, then the
// look, then one redraw. Pixels outside the window region come out fully transparent.
// Returns a null image and sets *error when a property cannot be written.
QImage renderButton(int w, int h, const QStringList& assignments, const RenderLook& look,
                    QString* error);

// Every style in every look (normal, hot, down, focused, checked, disabled), with a caption, a
// picture and both, on one labelled sheet.
QImage renderGallery();
