/*
 * Paints cells into an image in memory and copies them to a paint device on request. Initialize
 * must come first, since drawing and copying return early while the surface is null. DrawRect and
 * Draw3DRect are built from overlapping FillRect calls, and BlastToScreen uses the target pointer
 * kept by Initialize, which is not owned here and must still be valid then.
 */
#include "drawing/offscreen_dc.h"

#include <QFontMetrics>
#include <QPainter>

#include "platform/canvas/ole_color.h"

namespace zevaro::drawing {

namespace {

constexpr quint32 kOrange = 0x0000BEFF;  // RGB(255, 190, 0)

}  // namespace

void OffScreenDC::setFont(const std::optional<QFont>& newFont) {
  if (!initialFontRecorded_) {
    if (!newFont) return;  // nothing held and nothing given: nothing to do
    initialFontRecorded_ = true;
  }
  font_ = newFont;
  selected_ = newFont;  // none: back to the surface's initial font
}

void OffScreenDC::Initialize(QPaintDevice* target, int width, int height) {
  target_ = target;
  if (width <= 0 || height <= 0) {
    surface_ = QImage();
    return;
  }
  surface_ = QImage(width, height, QImage::Format_RGB32);
  // 3780 dots per metre is about 96 dots per inch, so fonts sized in points come out the same
  // whatever the target's resolution.
  surface_.setDotsPerMeterX(3780);
  surface_.setDotsPerMeterY(3780);
  surface_.fill(Qt::black);
}

void OffScreenDC::FillRect(int nLeft, int nTop, int nWidth, int nHeight, quint32 rgbColor,
                           const QString& scaption, int CaptionAlign) {
  // Set before the surface check, so the back colour changes even when nothing can be drawn.
  setBackColor(rgbColor);
  if (surface_.isNull()) return;
  const QRect rect(nLeft, nTop, nWidth, nHeight);
  QPainter painter(&surface_);
  painter.fillRect(rect, canvas::toQColor(rgbColor));
  if (scaption.isEmpty()) return;

  const QFont font = selectedFont();
  const QFontMetrics metrics(font, &surface_);
  const int tw = metrics.horizontalAdvance(scaption);
  const int th = metrics.height();
  const int centre = nLeft + (nWidth - tw) / 2;
  const int left = nLeft + 3;
  const int right = nLeft + nWidth - 3 - tw;
  const int middle = nTop + (nHeight - th) / 2;
  const int top = nTop + 3;
  const int bottom = nTop + nHeight - 3 - th;
  int x = 0, y = 0;
  if (CaptionAlign >= 0 && CaptionAlign <= 8) {
    // The remainder picks the column and the quotient the row: 5 gives 5 % 3 = 2 (right) and 5 / 3
    // = 1 (top), each held 3 pixels off the edge.
    const int column = CaptionAlign % 3;
    const int row = CaptionAlign / 3;
    x = column == 0 ? centre : column == 1 ? left : right;
    y = row == 0 ? middle : row == 1 ? top : bottom;
  }
  painter.setClipRect(rect);
  painter.setFont(font);
  painter.setPen(canvas::toQColor(textColor_));
  // drawText places the baseline, so the ascent is added to turn the text's top into its baseline.
  painter.drawText(QPoint(x, y + metrics.ascent()), scaption);
}

void OffScreenDC::DrawRect(int nLeft, int nTop, int nWidth, int nHeight, quint32 lBackColor,
                           const QString& scaption, int CaptionAlign, int Appearance) {
  const quint32 cell = Appearance == 3 ? kOrange : lBackColor;
  FillRect(nLeft, nTop, nWidth, nHeight, cell);
  // The second fill carries the caption so that it is clipped one pixel inside on the left and top
  // and two on the right and bottom.
  FillRect(nLeft + 1, nTop + 1, nWidth - 3, nHeight - 3, cell, scaption, CaptionAlign);
}

void OffScreenDC::Draw3DRect(int nLeft, int nTop, int nWidth, int nHeight, const QString& scaption,
                             int CaptionAlign, int Appearance) {
  // A face colour of 0 means the colours are not loaded yet. Loading replaces all three, so custom
  // edge colours last only if a nonzero face colour is set before the first call.
  if (faceColor_ == 0) {
    faceColor_ = canvas::systemColor(canvas::kColorButtonFace);
    highlightColor_ = canvas::systemColor(canvas::kColorButtonHighlight);
    shadowColor_ = canvas::systemColor(canvas::kColorButtonShadow);
  }
  quint32 topLeft = 0, bottomRight = 0;
  switch (Appearance) {
    case 0:
      topLeft = highlightColor_;
      bottomRight = shadowColor_;
      break;
    case 1:
      topLeft = bottomRight = shadowColor_;
      break;
    case 2:
      topLeft = shadowColor_;
      bottomRight = highlightColor_;
      break;
    case 3:
      topLeft = 0;
      bottomRight = highlightColor_;
      break;
    default:
      break;
  }
  // The order makes the edge: the first fill stays visible as the right and bottom line, the
  // second as the left and top line, and the face covers the rest.
  FillRect(nLeft, nTop, nWidth, nHeight, bottomRight);
  FillRect(nLeft, nTop, nWidth - 1, nHeight - 1, topLeft);
  FillRect(nLeft + 1, nTop + 1, nWidth - 2, nHeight - 2, faceColor_, scaption, CaptionAlign);
  // Inverted after the caption is written, so text and face both change while the edge keeps its
  // colours.
  if (Appearance == 3) InvertRect(nLeft + 1, nTop + 1, nWidth - 2, nHeight - 2);
}

void OffScreenDC::InvertRect(int nLeft, int nTop, int nWidth, int nHeight) {
  if (surface_.isNull()) return;
  // Clipping to the surface keeps the row and pixel indexes in range; with no overlap the loops do
  // not run.
  const QRect rect = QRect(nLeft, nTop, nWidth, nHeight).intersected(surface_.rect());
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(surface_.scanLine(y));
    for (int x = rect.left(); x <= rect.right(); ++x) line[x] = 0xFF000000u | (~line[x] & 0x00FFFFFFu);
  }
}

void OffScreenDC::BlastToScreen(int Left, int Top, int width, int Height) {
  if (surface_.isNull() || !target_) return;
  if (width == -1) width = surface_.width();
  if (Height == -1) Height = surface_.height();
  if (width <= 0 || Height <= 0) return;
  QPainter painter(target_);
  if (!painter.isActive()) return;
  painter.drawImage(QPoint(Left, Top), surface_, QRect(Left, Top, width, Height));
}

}  // namespace zevaro::drawing
