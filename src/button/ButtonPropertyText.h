#pragma once

#include "button/ButtonModel.h"

#include <QString>

// Writes one property of a button from text, through the property's real setter so its side
// effects apply. Names are the property names ("ButtonStyle", "PictureNormal"...), case
// ignored. Values: integers in decimal or 0x hex, with at most one leading sign and nothing
// else (enumerations also by member name, "HoverFlat"); flags True/False (or 1/0); strings
// as given; pictures as an image file path (empty for none); fonts as QFont::toString text
// ("Tahoma,8.25"). A number outside the property's range is refused like any bad value.
// The run-time fields state (Normal/Hot/Down), mouseDown, mouseInside, hasFocus, isDefault,
// parentActive and spaceDown are assigned directly, and Width/Height set the client size.
// Returns false with a message for an unknown name or a value that does not parse; the model
// is then unchanged.
bool setButtonPropertyFromText(ButtonModel& model, const QString& name, const QString& value,
                               QString* error = nullptr);

// The same for one "Name=Value" assignment (the value may itself contain "=").
bool applyButtonPropertyAssignment(ButtonModel& model, const QString& assignment,
                                   QString* error = nullptr);
