#pragma once

#include "button/ButtonColors.h"
#include "button/ButtonModel.h"

#include <QImage>

#include <optional>

// The content of the mxbutton control: caption, picture and drop-down mark, laid out and drawn
// over the face that a style painter has drawn.
namespace mx {

// An icon picture is drawn over the icon mask colour and keeps its own transparency; the
// host marks an image as an icon with this text key.
inline constexpr char kPictureKindKey[] = "PictureKind";
QImage markAsIcon(QImage image);
bool isIconPicture(const QImage& image);

// Lays out and draws everything that is not face or frame; sets the layout rectangles, the
// current picture and its size.
void drawContent(ButtonModel& model, QImage& surface);

// Places the picture against the caption rectangle; without PictureNormal it stays put.
void layoutPicture(ButtonModel& model);

// Draws the current picture at the rectangle's top-left corner with the opacity and effect of
// the look; with a silhouette colour every drawn pixel takes that colour instead.
void drawPicture(ButtonModel& model, QImage& surface, const Rect& at,
                 std::optional<Color> silhouette);

void drawCaptionEffects(ButtonModel& model, QImage& surface);
void drawCaptionText(const ButtonModel& model, QImage& surface, const Rect& box, Color color,
                     int dx, int dy);
void drawDropDownSymbol(const ButtonModel& model, QImage& surface, Color textColor);

// rnd(): the nearest integer, halves to the even neighbour.
int roundHalfEven(double value);

} // namespace mx
