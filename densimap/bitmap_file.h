#pragma once
// Uncompressed Windows bitmap of 4 bits per pixel with the 16-colour system
// palette.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <array>

namespace densimap {

// The 16 colours of the standard system palette, in palette order.
const std::array<QColor, 16>& System_Palette();

// The bitmap file of `image`, each pixel mapped to the nearest palette colour.
QByteArray Encode_Bitmap(const QImage& image);

// Writes the bitmap file; false when the file cannot be written.
bool Save_Bitmap(const QImage& image, const QString& file_name);

}  // namespace densimap
