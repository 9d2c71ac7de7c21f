#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Writes a picture as a single-frame GIF89a file: the colours are reduced to a palette of
// at most 256 by median cut, with error diffusion so gradients stay smooth, and the pixel
// indexes are LZW-packed. Qt reads GIF but cannot write it.
QByteArray encodeGif(const QImage& image);
bool writeGif(const QImage& image, const QString& path);
