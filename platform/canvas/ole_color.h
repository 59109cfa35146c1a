#pragma once

#include <QColor>
#include <QtGlobal>

namespace zevaro::canvas {

// A colour as the library passes it around: 0x00BBGGRR (red in the low byte).
// 0x80000000 + n names system colour n and is translated before drawing.
using OleColor = quint32;

constexpr OleColor kSystemColorFlag = 0x80000000u;

// System colour numbers that the library uses.
enum SystemColor : int {
  kColorWindow = 5,
  kColorWindowText = 8,
  kColorButtonFace = 15,
  kColorButtonShadow = 16,
  kColorButtonText = 18,
  kColorButtonHighlight = 20,
};

constexpr bool isSystemColor(OleColor color) {
  return (color & kSystemColorFlag) != 0;
}

// The plain colour of system colour `index`, taken from the application's palette.
OleColor systemColor(int index);

// A plain colour for any colour value: system colours are translated, others keep
// their low 24 bits.
OleColor translateColor(OleColor color);

QColor toQColor(OleColor color);
OleColor fromQColor(const QColor& color);
// The opaque pixel value of a colour in an RGB32 picture: the same as
// toQColor(color).rgb(), without making a QColor for every pixel run.
inline QRgb toRgb32(OleColor color) {
  const OleColor plain = isSystemColor(color) ? translateColor(color) : color & 0x00FFFFFFu;
  return qRgb(int(plain & 0xFF), int((plain >> 8) & 0xFF), int((plain >> 16) & 0xFF));
}
inline OleColor fromRgb32(QRgb rgb) {
  return OleColor(qRed(rgb)) | (OleColor(qGreen(rgb)) << 8) | (OleColor(qBlue(rgb)) << 16);
}

}  // namespace zevaro::canvas
