#pragma once

#include "button/ButtonColors.h"
#include "button/ButtonModel.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

// Caption text of the mxbutton control: "&" prefixes, word-wrapped measuring and centred
// drawing onto the control's surface.
namespace mx {

// One wrapped line as shown, with the positions of the characters an "&" underlines.
struct CaptionLine {
    QString text;
    QList<int> underlined;
    int width = 0;
};

// The caption with its prefixes resolved: "&&" shows one ampersand, "&x" shows x
// underlined, a lone "&" at the end shows nothing.
CaptionLine resolvePrefixes(const QString& caption);

// The caption's font: its own face first, then a family that has the CJK characters the
// program's captions use.
QFont captionFont(const QFont& font);

// Lines of the caption word-wrapped to maxWidth pixels: a line breaks at a blank, and at a
// line break; a word wider than maxWidth stays whole on a line of its own.
QList<CaptionLine> wrapCaption(const QString& caption, const QFont& font, int maxWidth);

// Width of the longest wrapped line and height of all lines; an empty caption measures 0 x 0.
QSize measureCaption(const QString& caption, const QFont& font, int maxWidth);

// Draws the caption into the rectangle, each line centred and the whole clipped to the
// rectangle, in the given colour, without filling the text background.
void drawCaption(QImage& surface, const QString& caption, const QFont& font, const Rect& box,
                 Color color, bool rightToLeft);

} // namespace mx
