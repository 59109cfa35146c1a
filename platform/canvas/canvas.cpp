#include "platform/canvas/canvas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QStaticText>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <limits>
#include <map>

#include "platform/automation/operation.h"
#include "platform/canvas/int_range.h"
#include "platform/files/regular_file.h"

namespace zevaro::canvas {

namespace {

// Pictures render fonts at the screen's 96 dots per inch.
constexpr int kDotsPerMeter = 3780;
// Full circles up to this many pixels across are copied from a drawn sprite.
constexpr double kLargestSprite = 32;
constexpr size_t kSpriteCacheSize = 64;
// Hatch pictures kept at once (one per brush style and colour).
constexpr size_t kHatchCacheSize = 4;
// Pictures up to this many pixels across have their thin lines set by the
// canvas itself (positions in 1/65536 pixel stay within an int).
constexpr int kLargestDirectPicture = 16384;
// Solid rectangles up to this many pixels wide are written pixel by pixel.
constexpr int kWidestDirectFill = 24;
// Larger pictures (pixels) are hatched by the brush itself.
constexpr qint64 kLargestHatchPicture = 4'000'000;
// Texts whose layouts are kept, per font.
constexpr qsizetype kTextCacheSize = 512;

QPen makePen(OleColor color, int width, int style) {
  QPen pen(toQColor(color));
  pen.setWidth(width);
  pen.setStyle(style == kDrawDot ? Qt::DotLine : Qt::SolidLine);
  pen.setCapStyle(Qt::SquareCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

Qt::BrushStyle brushStyle(int style) {
  switch (style) {
    case kFillSolid:
      return Qt::SolidPattern;
    case kFillDownwardDiagonal:
      return Qt::FDiagPattern;
    case kFillDiagonalCross:
      return Qt::DiagCrossPattern;
    default:
      return Qt::NoBrush;
  }
}

QBrush makeBrush(OleColor color, int style) {
  const Qt::BrushStyle pattern = brushStyle(style);
  if (pattern == Qt::NoBrush) return Qt::NoBrush;
  return QBrush(toQColor(color), pattern);
}

// Fonts equal in their values may still differ in which of them are set: the
// members not set are taken from the application's font, which may have
// changed since the picture's font was made. Whatever was made for one font
// (the painter's font, measurements, laid-out texts) serves the other only
// when both agree.
bool sameFont(const QFont& a, const QFont& b) {
  return a == b && a.resolveMask() == b.resolveMask();
}

int lineCount(const QString& text) {
  return int(text.count(QLatin1Char('\n'))) + 1;
}

// A solid pen one pixel wide sets exactly the pixels of the filled rectangle
// between the ends of a horizontal or vertical line; the raster engine fills a
// rectangle many times faster than it strokes a line.
bool thinSolid(int width, int style) {
  return width <= 1 && style != kDrawDot;
}

// The outline of `box` with a one-pixel solid pen, as four filled edges.
template <class Fill>
void outlineBox(const QRect& box, Fill fill) {
  const int l = box.left(), r = box.right(), t = box.top(), b = box.bottom();
  fill(QRect(QPoint(l, t), QPoint(r, t)));
  if (b != t) fill(QRect(QPoint(l, b), QPoint(r, b)));
  if (b - t > 1) {
    fill(QRect(QPoint(l, t + 1), QPoint(l, b - 1)));
    if (r != l) fill(QRect(QPoint(r, t + 1), QPoint(r, b - 1)));
  }
}

}  // namespace

Canvas::Canvas(int widthPixels, int heightPixels, QObject* parent) : QObject(parent) {
  font_.setFamily(QStringLiteral("Arial"));
  font_.setPointSizeF(8);
  resize(widthPixels, heightPixels);
}

Canvas::~Canvas() {
  endPainting();
}

const QImage& Canvas::image() const {
  endPainting();
  settleClear();
  return image_;
}

QPainter& Canvas::painter() {
  if (!painter_) {
    settleClear();
    painter_ = std::make_unique<QPainter>(&image_);
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painterFont_.reset();
  }
  return *painter_;
}

void Canvas::endPainting() const {
  if (!painter_) return;
  painter_->end();
  painter_.reset();
}

void Canvas::resize(int widthPixels, int heightPixels) {
  endPainting();
  pendingClear_.reset();
  image_ = QImage(std::max(1, widthPixels), std::max(1, heightPixels), QImage::Format_RGB32);
  pictureWidth_ = image_.width();
  pictureHeight_ = image_.height();
  stride_ = image_.bytesPerLine();
  image_.setDotsPerMeterX(kDotsPerMeter);
  image_.setDotsPerMeterY(kDotsPerMeter);
  image_.fill(toQColor(backColor_));
  ScaleDefault();
}

void Canvas::Scale(double x1, double y1, double x2, double y2) {
  scaleLeft_ = x1;
  scaleTop_ = y1;
  scaleWidth_ = x2 - x1;
  scaleHeight_ = y2 - y1;
  perUnitX_ = scaleWidth_ == 0 ? 0 : image_.width() / scaleWidth_;
  perUnitY_ = scaleHeight_ == 0 ? 0 : image_.height() / scaleHeight_;
}

void Canvas::ScaleDefault() {
  Scale(0, 0, double(image_.width()) * kTwipsPerPixel, double(image_.height()) * kTwipsPerPixel);
}

double Canvas::chartX(double pixelX) const {
  const double perUnit = pixelsPerUnitX();
  return perUnit == 0 ? scaleLeft_ : scaleLeft_ + pixelX / perUnit;
}

double Canvas::chartY(double pixelY) const {
  const double perUnit = pixelsPerUnitY();
  return perUnit == 0 ? scaleTop_ : scaleTop_ + pixelY / perUnit;
}

double Canvas::ScaleX(double value, int from, int to) const {
  const double perUnit = std::abs(pixelsPerUnitX());
  double pixels = value;
  if (from == kUser) pixels = value * perUnit;
  if (from == kTwips) pixels = value / kTwipsPerPixel;
  if (to == kUser) return perUnit == 0 ? 0 : pixels / perUnit;
  if (to == kTwips) return pixels * kTwipsPerPixel;
  return pixels;
}

double Canvas::ScaleY(double value, int from, int to) const {
  const double perUnit = std::abs(pixelsPerUnitY());
  double pixels = value;
  if (from == kUser) pixels = value * perUnit;
  if (from == kTwips) pixels = value / kTwipsPerPixel;
  if (to == kUser) return perUnit == 0 ? 0 : pixels / perUnit;
  if (to == kTwips) return pixels * kTwipsPerPixel;
  return pixels;
}

DrawOp Canvas::makeOp(DrawOp::Kind kind, OleColor color) const {
  DrawOp op;
  op.kind = kind;
  op.color = translateColor(color);
  op.fillColor = translateColor(fillColor_);
  op.fillStyle = fillStyle_;
  op.drawWidth = drawWidth_;
  op.drawStyle = drawStyle_;
  return op;
}

void Canvas::record(DrawOp op) {
  if (recording_) ops_.append(std::move(op));
}

void Canvas::Cls() {
  endPainting();
  pendingClear_ = toRgb32(backColor_);
  currentX_ = 0;
  currentY_ = 0;
  record(makeOp(DrawOp::Kind::Clear, backColor_));
}

void Canvas::Refresh() {
  endPainting();
  automation::emitToHost(this, &Canvas::refreshed);
}

void Canvas::setBackColor(quint32 color) {
  backColor_ = color;
  Cls();
}

void Canvas::setFontsize(double size) {
  if (size > 0 && size <= kLargestFontPoints) font_.setPointSizeF(size);
  takeUpMeasuredFont();
}

void Canvas::setFontname(const QString& name) {
  font_.setFamily(name);
  takeUpMeasuredFont();
}

void Canvas::setFontBold(bool bold) {
  font_.setBold(bold);
  takeUpMeasuredFont();
}

void Canvas::setFontItalic(bool italic) {
  font_.setItalic(italic);
  takeUpMeasuredFont();
}

void Canvas::setFontUnderline(bool underline) {
  font_.setUnderline(underline);
  takeUpMeasuredFont();
}

void Canvas::takeUpMeasuredFont() {
  if (currentFont_ && sameFont(currentFont_->font, font_)) return;
  for (const auto& known : fonts_) {
    if (sameFont(known->font, font_)) {
      font_ = known->font;  // an equal font that shares the resolved engine
      currentFont_ = known.get();
      return;
    }
  }
}

void Canvas::Line(double x1, double y1, double x2, double y2, LineShape shape) {
  Line(x1, y1, x2, y2, foreColor_, shape);
}

void Canvas::Line(double x1, double y1, double x2, double y2, quint32 color, LineShape shape) {
  const int px1 = pixelX(x1), py1 = pixelY(y1), px2 = pixelX(x2), py2 = pixelY(y2);
  const QRect box(QPoint(std::min(px1, px2), std::min(py1, py2)),
                  QPoint(std::max(px1, px2), std::max(py1, py2)));
  DrawOp::Kind kind = DrawOp::Kind::Line;
  switch (shape) {
    case LineShape::Line:
      drawLine(QLine(px1, py1, px2, py2), box, color);
      break;
    case LineShape::Box:
      kind = DrawOp::Kind::Box;
      drawBox(box, color);
      break;
    case LineShape::FilledBox:
      kind = DrawOp::Kind::FilledBox;
      fillSolid(box, color);
      break;
  }
  if (recording_) {
    DrawOp op = makeOp(kind, color);
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    record(std::move(op));
  }
  currentX_ = x2;
  currentY_ = y2;
}

void Canvas::Circle(double x, double y, double radius, quint32 color, double start, double end,
                    double aspect) {
  const double cx = toPixelX(x);
  const double cy = toPixelY(y);
  const double r = std::abs(radius * pixelsPerUnitX());
  double rx = r;
  double ry = r;
  if (aspect < 1.0)
    ry = r * aspect;
  else if (aspect > 1.0)
    rx = r / aspect;
  const QRectF rect(std::floor(cx - rx + 0.5), std::floor(cy - ry + 0.5), std::floor(2 * rx + 0.5),
                    std::floor(2 * ry + 0.5));
  const bool startRadius = start < 0;
  const bool endRadius = end < 0;
  const double a0 = std::abs(start);
  const double a1 = std::abs(end);

  QPainter& painter = this->painter();
  const bool fullCircle = !startRadius && !endRadius && (a1 - a0 >= kFullTurn - 1e-9 || (a0 == 0 && a1 == 0));
  if (fullCircle) {
    const Qt::BrushStyle pattern = brushStyle(fillStyle_);
    const bool plainBrush = pattern == Qt::NoBrush || pattern == Qt::SolidPattern;
    // Odd wide pens straddle half pixels, which a moved copy would not match.
    const bool spriteable =
        plainBrush && drawWidth_ <= 2 && rect.width() <= kLargestSprite && rect.height() <= kLargestSprite;
    if (spriteable) {
      // The painter's pen and brush stay as they are: every drawing call
      // sets its own before it draws.
      const int pad = drawWidth_ + 1;
      const Sprite& sprite = circleSprite(color, rect.size().toSize());
      const bool onGrid = std::abs(rect.x()) < kFarthestPixel && std::abs(rect.y()) < kFarthestPixel;
      if (sprite.clearOrOpaque && onGrid && ownsPixels())
        copySprite(sprite, QPoint(int(rect.x()) - pad, int(rect.y()) - pad));
      else
        painter.drawImage(QPointF(rect.x() - pad, rect.y() - pad), sprite.image);
    } else {
      painter.setPen(makePen(color, drawWidth_, drawStyle_));
      painter.setBrush(makeBrush(fillColor_, fillStyle_));
      painter.drawEllipse(rect);
    }
  } else {
    painter.setPen(makePen(color, drawWidth_, drawStyle_));
    double sweep = a1 - a0;
    if (sweep < 0) sweep += kFullTurn;
    const double startDeg = a0 * 180.0 / M_PI;
    const double sweepDeg = sweep * 180.0 / M_PI;
    QPainterPath path;
    const QPointF centre = rect.center();
    if (startRadius) {
      path.moveTo(centre);
      QPainterPath arcStart;
      arcStart.arcMoveTo(rect, startDeg);
      path.lineTo(arcStart.currentPosition());
    } else {
      path.arcMoveTo(rect, startDeg);
    }
    path.arcTo(rect, startDeg, sweepDeg);
    if (endRadius) path.lineTo(centre);
    if (startRadius && endRadius) {
      path.closeSubpath();
      painter.setBrush(makeBrush(fillColor_, fillStyle_));
    } else {
      painter.setBrush(Qt::NoBrush);
    }
    painter.drawPath(path);
  }
  if (recording_) {
    DrawOp op = makeOp(DrawOp::Kind::Circle, color);
    op.x1 = x;
    op.y1 = y;
    op.x2 = radius;
    op.start = start;
    op.end = end;
    op.aspect = aspect;
    record(std::move(op));
  }
  currentX_ = x;
  currentY_ = y;
}

void Canvas::drawLine(const QLine& line, const QRect& box, OleColor color) {
  if (!thinSolid(drawWidth_, drawStyle_)) {
    QPainter& painter = this->painter();
    painter.setPen(makePen(color, drawWidth_, drawStyle_));
    if (line.p1() == line.p2())
      painter.drawPoint(line.p1());
    else
      painter.drawLine(line);
    return;
  }
  if (line.x1() == line.x2() || line.y1() == line.y2()) {
    fillSolid(box, color);
    return;
  }
  const int w = pictureWidth_, h = pictureHeight_;
  const auto inside = [w, h](const QPoint& p) { return p.x() >= 0 && p.x() < w && p.y() >= 0 && p.y() < h; };
  if (inside(line.p1()) && inside(line.p2()) && w <= kLargestDirectPicture && h <= kLargestDirectPicture &&
      ownsPixels()) {
    strokeThinLine(line, toRgb32(color));
    return;
  }
  QPainter& painter = this->painter();
  painter.setPen(makePen(color, drawWidth_, drawStyle_));
  painter.drawLine(line);
}

// The pixels of a one-pixel solid line with square caps between two pixels
// of the picture, as the raster engine's stroker sets them: positions in
// 1/64 pixel, each end moved out by half a pixel, one pixel per step along
// the longer axis and the other axis advanced in 1/65536 pixel, rounded down.
// Lines with an end outside the picture are left to the engine, whose
// clipping moves their ends.
// The charts draw thousands of short sloped lines (a sensor's curve, the
// readings of a day overlaid); the engine's cost per line is many times the
// cost of its pixels.
void Canvas::strokeThinLine(const QLine& line, QRgb rgb) {
  settleClear();
  uchar* const bits = image_.bits();
  const qsizetype stride = stride_;
  const int width = pictureWidth_, height = pictureHeight_;
  int a1 = line.x1() * 64, b1 = line.y1() * 64, a2 = line.x2() * 64, b2 = line.y2() * 64;
  const bool steep = std::abs(a2 - a1) < std::abs(b2 - b1);
  if (steep) {
    std::swap(a1, b1);
    std::swap(a2, b2);
  }
  // Along a (the longer axis) from the lower end.
  if (a1 > a2) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  const int step = int((qint64(b2 - b1) << 16) / (a2 - a1));
  int b = (b1 << 10) - (step >> 1);
  a1 -= 32;
  a2 += 32;
  int a = (a1 + 32) >> 6;
  const int last = (a2 + 32) >> 6;
  // The first pixel's centre, reached from the moved end; a falling line
  // starts half a pixel further back.
  const int towardsCentre = step > 0 ? 32 : 0;
  b += ((((a << 6) + towardsCentre - a1)) * step) >> 6;
  // Only pixels on the picture are set; steps off it along a are skipped
  // whole, those across it one by one.
  const int alongLimit = steep ? height : width, acrossLimit = steep ? width : height;
  if (a < 0) {
    b += -a * step;
    a = 0;
  }
  const int end = std::min(last, alongLimit);
  if (steep) {
    for (; a < end; ++a, b += step) {
      const int x = b >> 16;
      if (x >= 0 && x < acrossLimit) reinterpret_cast<QRgb*>(bits + a * stride)[x] = rgb;
    }
  } else {
    for (; a < end; ++a, b += step) {
      const int y = b >> 16;
      if (y >= 0 && y < acrossLimit) reinterpret_cast<QRgb*>(bits + y * stride)[a] = rgb;
    }
  }
}

void Canvas::drawBox(const QRect& box, OleColor color) {
  const QBrush brush = makeBrush(fillColor_, fillStyle_);
  if (brush.style() == Qt::SolidPattern) {
    fillSolid(box, fillColor_);
  } else if (brush.style() != Qt::NoBrush) {
    QPainter& painter = this->painter();
    const QRect visible = box & image_.rect();
    if (qint64(image_.width()) * image_.height() > kLargestHatchPicture)
      painter.fillRect(box, brush);
    else if (!visible.isEmpty())
      painter.drawImage(visible.topLeft(), hatchPicture(brush), visible);
  }
  if (thinSolid(drawWidth_, drawStyle_)) {
    outlineBox(box, [&](const QRect& edge) { fillSolid(edge, color); });
    return;
  }
  QPainter& painter = this->painter();
  painter.setPen(makePen(color, drawWidth_, drawStyle_));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRect(box.topLeft(), QSize(box.width() - 1, box.height() - 1)));
}

bool Canvas::ownsPixels() const {
  // An open painter keeps the picture to itself; should it ever be shared,
  // the painter draws, so that both write the same memory.
  return !painter_ || image_.isDetached();
}

void Canvas::fillSolid(const QRect& box, OleColor color) {
  // The part of the box on the picture (boxes come with their corners in order).
  const int left = std::max(box.left(), 0), top = std::max(box.top(), 0);
  const int right = std::min(box.right(), pictureWidth_ - 1);
  const int bottom = std::min(box.bottom(), pictureHeight_ - 1);
  if (left > right || top > bottom) return;
  if (pendingClear_) clearAround(QRect(QPoint(left, top), QPoint(right, bottom)));
  const int width = right - left + 1;
  // Wide rectangles go to the painter, whose row fill is vectorised.
  if (width > kWidestDirectFill || !ownsPixels()) {
    painter().fillRect(QRect(QPoint(left, top), QPoint(right, bottom)), toQColor(color));
    return;
  }
  const QRgb rgb = toRgb32(color);
  const qsizetype stride = stride_;
  uchar* row = image_.bits() + top * stride;
  // Most boxes are the one-pixel lines of grids and separators.
  if (width == 1) {
    for (int y = top; y <= bottom; ++y, row += stride) reinterpret_cast<QRgb*>(row)[left] = rgb;
    return;
  }
  for (int y = top; y <= bottom; ++y, row += stride)
    std::fill_n(reinterpret_cast<QRgb*>(row) + left, width, rgb);
}

const QImage& Canvas::hatchPicture(const QBrush& brush) {
  if (!hatches_.empty() && hatches_.begin()->second.size() != image_.size()) hatches_.clear();
  const auto key = std::make_pair(int(brush.style()), brush.color().rgb());
  if (const auto found = hatches_.find(key); found != hatches_.end()) return found->second;
  if (hatches_.size() >= kHatchCacheSize) hatches_.clear();
  // The pattern repeats every eight rows: one band is filled by the brush and
  // copied down the picture.
  const int width = image_.width();
  QImage band(width, 8, QImage::Format_ARGB32_Premultiplied);
  band.fill(Qt::transparent);
  QPainter bandPainter(&band);
  bandPainter.fillRect(band.rect(), brush);
  bandPainter.end();
  QImage hatch(image_.size(), QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < hatch.height(); ++y)
    std::memcpy(hatch.scanLine(y), band.constScanLine(y & 7), size_t(width) * sizeof(QRgb));
  return hatches_.emplace(key, std::move(hatch)).first->second;
}

void Canvas::settleClear() const {
  if (!pendingClear_) return;
  // The picture is never drawn on while a clear waits: writing it here is
  // the same as writing it at the clear.
  const_cast<QImage&>(image_).fill(uint(*pendingClear_));
  pendingClear_.reset();
}

void Canvas::clearAround(const QRect& box) {
  // The box (on the picture) is filled next with an opaque colour, which
  // replaces whatever lies under it: only the pixels around it are cleared,
  // with the pixel value a whole clear writes.
  const QRgb rgb = *pendingClear_;
  pendingClear_.reset();
  const int width = pictureWidth_;
  const qsizetype stride = stride_;
  uchar* const bits = image_.bits();
  // The C library's wide-character fill is the vectorised fill of 32-bit
  // values at hand; the bands above and below the box are one run each when
  // the rows have no padding.
  static_assert(sizeof(wchar_t) == sizeof(QRgb));
  const auto fill = [&](uchar* from, qsizetype count) {
    if (count > 0) std::wmemset(reinterpret_cast<wchar_t*>(from), wchar_t(rgb), size_t(count));
  };
  const bool packed = stride == qsizetype(width) * qsizetype(sizeof(QRgb));
  const auto fillRows = [&](int from, int to) {
    if (packed) {
      fill(bits + from * stride, qsizetype(to - from) * width);
      return;
    }
    for (int y = from; y < to; ++y) fill(bits + y * stride, width);
  };
  fillRows(0, box.top());
  for (int y = box.top(); y <= box.bottom(); ++y) {
    uchar* const row = bits + y * stride;
    fill(row, box.left());
    fill(row + (box.right() + 1) * qsizetype(sizeof(QRgb)), width - box.right() - 1);
  }
  fillRows(box.bottom() + 1, pictureHeight_);
}

const Canvas::Sprite& Canvas::circleSprite(OleColor color, QSize size) {
  // What the pen and the brush are made of: the outline's colour, width and
  // style, and the fill's pattern and colour (none without a pattern).
  const Qt::BrushStyle pattern = brushStyle(fillStyle_);
  const auto key = std::make_tuple(toRgb32(color), drawWidth_, drawStyle_ == kDrawDot,
                                   pattern == Qt::NoBrush ? QRgb(0) : toRgb32(fillColor_), int(pattern),
                                   size.width(), size.height());
  // Dots of one series come one after another with the same sprite.
  if (lastSprite_ && lastSprite_->first == key) return lastSprite_->second;
  if (const auto found = sprites_.find(key); found != sprites_.end()) {
    lastSprite_ = &*found;
    return found->second;
  }
  lastSprite_ = nullptr;
  if (sprites_.size() >= kSpriteCacheSize) sprites_.clear();
  const QPen pen = makePen(color, drawWidth_, drawStyle_);
  const QBrush brush = makeBrush(fillColor_, fillStyle_);
  const int pad = pen.width() + 1;
  QImage sprite(size.width() + 2 * pad + 1, size.height() + 2 * pad + 1, QImage::Format_ARGB32_Premultiplied);
  sprite.fill(Qt::transparent);
  QPainter p(&sprite);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(pen);
  p.setBrush(brush);
  p.drawEllipse(QRectF(pad, pad, size.width(), size.height()));
  p.end();
  Sprite made{std::move(sprite), true, {}};
  for (int y = 0; y < made.image.height() && made.clearOrOpaque; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(made.image.constScanLine(y));
    for (int x = 0; x < made.image.width(); ++x) {
      const int alpha = qAlpha(line[x]);
      if (alpha != 0 && alpha != 255) made.clearOrOpaque = false;
      if (alpha == 0) continue;
      if (!made.runs.empty() && made.runs.back().y == y && made.runs.back().x + made.runs.back().length == x)
        ++made.runs.back().length;
      else
        made.runs.push_back({y, x, 1});
    }
  }
  const auto added = sprites_.emplace(key, std::move(made)).first;
  lastSprite_ = &*added;
  return added->second;
}

void Canvas::copySprite(const Sprite& sprite, QPoint at) {
  settleClear();
  const int width = pictureWidth_, height = pictureHeight_;
  const qsizetype stride = stride_;
  uchar* const bits = image_.bits();
  for (const Sprite::Run& run : sprite.runs) {
    const int y = at.y() + run.y;
    if (y < 0 || y >= height) continue;
    const int left = std::max(at.x() + run.x, 0);
    const int right = std::min(at.x() + run.x + run.length, width);
    if (left >= right) continue;
    const QRgb* from = reinterpret_cast<const QRgb*>(sprite.image.constScanLine(run.y)) + (left - at.x());
    std::copy_n(from, right - left, reinterpret_cast<QRgb*>(bits + y * stride) + left);
  }
}

void Canvas::PSet(double x, double y) {
  PSet(x, y, foreColor_);
}

void Canvas::PSet(double x, double y, quint32 color) {
  const int px = pixelX(x), py = pixelY(y);
  if (image_.valid(px, py)) {
    if (drawWidth_ <= 1) {
      fillSolid(QRect(px, py, 1, 1), color);
    } else {
      QPainter& painter = this->painter();
      painter.setPen(makePen(color, drawWidth_, kDrawSolid));
      painter.drawPoint(px, py);
    }
  }
  if (recording_) {
    DrawOp op = makeOp(DrawOp::Kind::Point, color);
    op.x1 = x;
    op.y1 = y;
    record(std::move(op));
  }
  currentX_ = x;
  currentY_ = y;
}

void Canvas::Print(const QString& text) {
  const QFontMetricsF& metrics = this->metrics();
  QPainter& painter = this->painter();
  // The painter keeps the font between texts (a turned text restores it).
  if (!painterFont_ || !sameFont(*painterFont_, font_)) {
    painter.setFont(font_);
    painterFont_ = font_;
  }
  painter.setPen(toQColor(foreColor_));
  const int px = pixelX(currentX_);
  int py = pixelY(currentY_);
  const int lineHeight = int(std::lround(metrics.height()));
  const bool plainFont = !font_.underline() && !font_.strikeOut();
  const auto printLine = [&](const QString& line) {
    if (plainFont)
      painter.drawStaticText(QPointF(px, py), staticText(line));
    else
      painter.drawText(QPointF(px, py + metrics.ascent()), line);
    py += lineHeight;
  };
  // Labels are single lines; only a text with line breaks is split.
  if (!text.contains(QLatin1Char('\n')))
    printLine(text);
  else
    for (const QString& line : text.split(QLatin1Char('\n'))) printLine(line);
  if (recording_) {
    DrawOp op = makeOp(DrawOp::Kind::Text, foreColor_);
    op.x1 = currentX_;
    op.y1 = currentY_;
    op.text = text;
    op.fontName = font_.family();
    op.fontSize = font_.pointSizeF();
    op.bold = font_.bold();
    op.italic = font_.italic();
    record(std::move(op));
  }
  currentY_ += TextHeight(text);
  currentX_ = scaleLeft_;
}

Canvas::MeasuredFont& Canvas::measured() const {
  if (currentFont_ && sameFont(currentFont_->font, font_)) return *currentFont_;
  for (const auto& known : fonts_) {
    if (sameFont(known->font, font_)) return *(currentFont_ = known.get());
  }
  constexpr size_t kKeptFonts = 16;
  if (fonts_.size() >= kKeptFonts) fonts_.erase(fonts_.begin());
  fonts_.push_back(std::make_unique<MeasuredFont>(
      MeasuredFont{font_, QFontMetricsF(font_, const_cast<QImage*>(&image_)), {}, {}}));
  return *(currentFont_ = fonts_.back().get());
}

const QStaticText& Canvas::staticText(const QString& line) {
  QHash<QString, QStaticText>& texts = measured().staticTexts;
  auto found = texts.find(line);
  if (found != texts.end()) return *found;
  if (texts.size() >= kTextCacheSize) texts.clear();
  QStaticText laidOut(line);
  laidOut.setTextFormat(Qt::PlainText);
  laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
  return *texts.insert(line, laidOut);
}

double Canvas::TextWidth(const QString& text) const {
  MeasuredFont& font = measured();
  const double widest = font.widths.widest(font.metrics, text);
  const double perUnit = pixelsPerUnitX();
  return perUnit == 0 ? 0 : widest / perUnit;
}

double Canvas::TextHeight(const QString& text) const {
  const double pixels = std::lround(metrics().height()) * double(lineCount(text));
  const double perUnit = pixelsPerUnitY();
  return perUnit == 0 ? 0 : pixels / perUnit;
}

qint64 Canvas::Point(double x, double y) const {
  const int px = pixelX(x), py = pixelY(y);
  endPainting();
  settleClear();
  if (!image_.valid(px, py)) return -1;
  return qint64(fromRgb32(image_.pixel(px, py)));
}

void Canvas::PaintPicture(const QImage& picture, double x, double y, double width, double height) {
  const double px1 = toPixelX(x), py1 = toPixelY(y);
  const double px2 = toPixelX(x + width), py2 = toPixelY(y + height);
  const QRectF target(QPointF(std::min(px1, px2), std::min(py1, py2)),
                      QPointF(std::max(px1, px2), std::max(py1, py2)));
  painter().drawImage(target, picture);
  DrawOp op = makeOp(DrawOp::Kind::Picture, foreColor_);
  op.x1 = x;
  op.y1 = y;
  op.x2 = x + width;
  op.y2 = y + height;
  record(std::move(op));
}

void Canvas::setPicture(const QImage& picture) {
  painter().drawImage(image_.rect(), picture);
  DrawOp op = makeOp(DrawOp::Kind::Picture, foreColor_);
  op.x1 = scaleLeft_;
  op.y1 = scaleTop_;
  op.x2 = scaleLeft_ + scaleWidth_;
  op.y2 = scaleTop_ + scaleHeight_;
  record(std::move(op));
}

void Canvas::drawTextAtPixel(int x, int y, int angleDegrees, const QFont& font, const QString& text) {
  QFontMetricsF metrics(font, &image_);
  QPainter& painter = this->painter();
  painter.save();
  painter.setFont(font);
  painter.setPen(toQColor(foreColor_));
  painter.translate(x, y);
  painter.rotate(-angleDegrees);
  painter.drawText(QPointF(0, metrics.ascent()), text);
  painter.restore();
  DrawOp op = makeOp(DrawOp::Kind::RotatedText, foreColor_);
  op.x1 = x;
  op.y1 = y;
  op.text = text;
  op.fontName = font.family();
  op.fontSize = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
  op.bold = font.weight() >= QFont::DemiBold;
  op.italic = font.italic();
  op.angle = angleDegrees;
  record(std::move(op));
}

bool Canvas::SavePicture(const QString& path) const {
  endPainting();
  settleClear();
  return files::mayReplaceFile(path) && image_.save(path, "BMP");
}

}  // namespace zevaro::canvas
