#pragma once

#include <QFont>
#include <QImage>
#include <QString>
#include <optional>

class QPaintDevice;

namespace zevaro::drawing {

// Draws cells into an image in memory and copies them to the target in one step,
// so that a control paints without flicker. Coordinates are pixels from the
// surface's top-left corner; a rectangle (left, top, width, height) covers the
// pixels left .. left + width - 1 and top .. top + height - 1. Colours are
// 0x00BBGGRR values. Before Initialize nothing draws.
class OffScreenDC {
 public:
  OffScreenDC() = default;
  OffScreenDC(const OffScreenDC&) = delete;
  OffScreenDC& operator=(const OffScreenDC&) = delete;

  quint32 BackColor() const { return backColor_; }
  void setBackColor(quint32 rgbNew) { backColor_ = rgbNew; }
  quint32 TextColor() const { return textColor_; }
  void setTextColor(quint32 rgbNew) { textColor_ = rgbNew; }

  // The font last assigned (none at first). Assigning none after a font selects
  // the surface's initial font again. The font is taken at assignment: a later
  // change of the caller's font needs a new assignment.
  const std::optional<QFont>& Font() const { return font_; }
  void setFont(const std::optional<QFont>& newFont);

  quint32 ThreeDFaceColor() const { return faceColor_; }
  void setThreeDFaceColor(quint32 color) { faceColor_ = color; }
  quint32 ThreeDHighlightColor() const { return highlightColor_; }
  void setThreeDHighlightColor(quint32 color) { highlightColor_ = color; }
  quint32 ThreeDShadowColor() const { return shadowColor_; }
  void setThreeDShadowColor(quint32 color) { shadowColor_ = color; }

  // Creates the surface for the target (a widget while it paints, or an image)
  // at the given size.
  void Initialize(QPaintDevice* target, int width, int height);

  // Fills the rectangle with the colour (which becomes the back colour) and writes
  // the caption, aligned by CaptionAlign 0..8 (centre/left/right by middle/top/
  // bottom; other values put it at the surface's origin), clipped to the rectangle.
  void FillRect(int nLeft, int nTop, int nWidth, int nHeight, quint32 rgbColor,
                const QString& scaption = QString(), int CaptionAlign = 0);
  // A flat cell; Appearance 3 is the highlighted (orange) cell.
  void DrawRect(int nLeft, int nTop, int nWidth, int nHeight, quint32 lBackColor,
                const QString& scaption = QString(), int CaptionAlign = 0, int Appearance = 0);
  // A cell with a one-pixel 3-D edge: 0 raised, 1 flat, 2 sunken, 3 pressed.
  void Draw3DRect(int nLeft, int nTop, int nWidth, int nHeight, const QString& scaption = QString(),
                  int CaptionAlign = 0, int Appearance = 0);
  void InvertRect(int nLeft, int nTop, int nWidth, int nHeight);
  // Copies the rectangle to the same place of the target; a width or height of
  // -1 stands for the surface's.
  void BlastToScreen(int Left = 0, int Top = 0, int width = -1, int Height = -1);

  bool initialized() const { return !surface_.isNull(); }
  const QImage& surface() const { return surface_; }

 private:
  QFont selectedFont() const { return selected_.value_or(QFont()); }

  QPaintDevice* target_ = nullptr;
  QImage surface_;
  std::optional<QFont> font_;
  std::optional<QFont> selected_;  // the font captions are drawn in
  bool initialFontRecorded_ = false;
  quint32 backColor_ = 0x00FFFFFF;
  quint32 textColor_ = 0;
  quint32 faceColor_ = 0;
  quint32 highlightColor_ = 0;
  quint32 shadowColor_ = 0;
};

}  // namespace zevaro::drawing
