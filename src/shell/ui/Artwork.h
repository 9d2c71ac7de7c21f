#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// A picture built into the windows (":/artwork/NAME"), in the windows' units: on a screen of
// twice the density (or more) the NAME@2x variant, drawn at twice the size, so it stays sharp.
// `ratio` is the density the picture is for; by default the highest of the screens.
QPixmap artworkPicture(const QString& name, qreal ratio = 0);

// The program's icon in every size the artwork provides.
QIcon programIcon();
