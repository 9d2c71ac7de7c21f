#pragma once

#include "button/ButtonColors.h"

#include <QChar>
#include <QImage>

// The control's own drawings of the symbol-font characters it shows as drop-down marks: window
// buttons and arrowheads on a 14-pixel cell, drawn with the cell's top-left corner at (x, y).
namespace mx {

constexpr int kSymbolCellHeight = 14;

// Whether the character has a drawing; characters without one draw nothing.
bool hasSymbolGlyph(QChar ch);
void drawSymbolGlyph(QImage& surface, QChar ch, int x, int y, Color color);

} // namespace mx
