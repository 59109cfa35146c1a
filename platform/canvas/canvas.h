#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QLine>
#include <QList>
#include <QObject>
#include <QStaticText>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "platform/canvas/int_range.h"
#include "platform/canvas/ole_color.h"
#include "platform/canvas/text_widths.h"

class QPainter;
class QPen;
class QBrush;

namespace zevaro::canvas {

// Units of ScaleX / ScaleY conversions.
enum ScaleUnit : int { kUser = 0, kTwips = 1, kPixels = 3 };

// Fill styles of closed shapes.
enum FillStyle : int {
  kFillSolid = 0,
  kFillTransparent = 1,
  kFillDownwardDiagonal = 5,
  kFillDiagonalCross = 7
};

// Line styles.
enum DrawStyle : int { kDrawSolid = 0, kDrawDot = 2 };

// Form of the line operation.
enum class LineShape { Line, Box, FilledBox };

// One recorded drawing operation, in chart units as the caller gave them.
struct DrawOp {
  enum class Kind { Clear, Line, Box, FilledBox, Circle, Point, Text, RotatedText, Picture };
  Kind kind = Kind::Line;
  double x1 = 0;  // line start, box corner, circle centre, point, text position
  double y1 = 0;
  double x2 = 0;  // line end, box corner; circle: the radius in x2
  double y2 = 0;
  double start = 0;  // circle angles as given (radians, negative: with radius line)
  double end = 0;
  double aspect = 1;
  OleColor color = 0;      // line, outline, point or text colour (translated)
  OleColor fillColor = 0;  // fill colour of closed shapes (translated)
  int fillStyle = kFillTransparent;
  int drawWidth = 1;
  int drawStyle = kDrawSolid;
  QString text;
  QString fontName;
  double fontSize = 0;  // points; rotated text: pixels
  bool bold = false;
  bool italic = false;
  int angle = 0;  // rotated text: degrees counter-clockwise
};

// The screen picture the charts draw on: an RGB32 image with the drawing model of
// a picture box (user scale, current position, fore/back/fill colours, fill and
// draw styles, font). Shapes and lines are drawn without antialiasing so that
// series can be told apart by their exact pixel colours. Coordinates are chart
// units of the current scale; 15 twips make a pixel.
class Canvas : public QObject {
  Q_OBJECT
  Q_PROPERTY(double CurrentX READ CurrentX WRITE setCurrentX)
  Q_PROPERTY(double CurrentY READ CurrentY WRITE setCurrentY)
  Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
  Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE setForeColor)
  Q_PROPERTY(quint32 FillColor READ FillColor WRITE setFillColor)
  Q_PROPERTY(int FillStyle READ FillStyle WRITE setFillStyle)
  Q_PROPERTY(int DrawWidth READ DrawWidth WRITE setDrawWidth)
  Q_PROPERTY(int DrawStyle READ DrawStyle WRITE setDrawStyle)
  Q_PROPERTY(double ScaleLeft READ ScaleLeft)
  Q_PROPERTY(double ScaleTop READ ScaleTop)
  Q_PROPERTY(double ScaleWidth READ ScaleWidth)
  Q_PROPERTY(double ScaleHeight READ ScaleHeight)
  Q_PROPERTY(QString fontname READ fontname WRITE setFontname)
  Q_PROPERTY(double fontsize READ fontsize WRITE setFontsize)
  Q_PROPERTY(bool FontBold READ FontBold WRITE setFontBold)
  Q_PROPERTY(bool FontItalic READ FontItalic WRITE setFontItalic)
  Q_PROPERTY(bool FontUnderline READ FontUnderline WRITE setFontUnderline)

 public:
  static constexpr int kTwipsPerPixel = 15;

  explicit Canvas(int widthPixels = 400, int heightPixels = 300, QObject* parent = nullptr);
  ~Canvas() override;

  // Resizes the picture; the content is cleared to the back colour and the
  // default scale (twips) is restored.
  void resize(int widthPixels, int heightPixels);
  int widthPixels() const { return image_.width(); }
  int heightPixels() const { return image_.height(); }
  // The picture drawn so far. The reference follows later drawings, but a
  // clear shows in it only once the picture is next drawn on or read through
  // the canvas: read it again after a clear.
  const QImage& image() const;

  // Scale (x1, y1)-(x2, y2): x1 at the left edge, x2 at the right, y1 at the top,
  // y2 at the bottom. Either axis may grow upward.
  void Scale(double x1, double y1, double x2, double y2);
  // Back to the default scale: twips from the top-left corner.
  void ScaleDefault();
  double ScaleLeft() const { return scaleLeft_; }
  double ScaleTop() const { return scaleTop_; }
  double ScaleWidth() const { return scaleWidth_; }
  double ScaleHeight() const { return scaleHeight_; }

  // Converts a width (ScaleX) or height (ScaleY) between chart units, twips and
  // pixels. Sizes, not positions: the result has no sign of the scale's direction.
  double ScaleX(double value, int from, int to) const;
  double ScaleY(double value, int from, int to) const;

  // The chart position of a pixel position (for mouse events).
  double chartX(double pixelX) const;
  double chartY(double pixelY) const;

  // Clears the picture to the back colour; the current position goes to 0, 0.
  void Cls();
  // Shows the picture; the image holds everything drawn already, so this only
  // tells the widget that shows it.
  void Refresh();

  quint32 BackColor() const { return backColor_; }
  // Setting the back colour erases the picture, as a picture box does.
  void setBackColor(quint32 color);
  quint32 ForeColor() const { return foreColor_; }
  void setForeColor(quint32 color) { foreColor_ = color; }
  quint32 FillColor() const { return fillColor_; }
  void setFillColor(quint32 color) { fillColor_ = color; }
  int FillStyle() const { return fillStyle_; }
  void setFillStyle(int style) { fillStyle_ = style; }
  int DrawWidth() const { return drawWidth_; }
  void setDrawWidth(int width) { drawWidth_ = width < 1 ? 1 : width; }
  int DrawStyle() const { return drawStyle_; }
  void setDrawStyle(int style) { drawStyle_ = style; }

  double CurrentX() const { return currentX_; }
  void setCurrentX(double x) { currentX_ = x; }
  double CurrentY() const { return currentY_; }
  void setCurrentY(double y) { currentY_ = y; }

  QString fontname() const { return font_.family(); }
  void setFontname(const QString& name);
  double fontsize() const { return font_.pointSizeF(); }
  void setFontsize(double size);
  bool FontBold() const { return font_.bold(); }
  void setFontBold(bool bold);
  bool FontItalic() const { return font_.italic(); }
  void setFontItalic(bool italic);
  bool FontUnderline() const { return font_.underline(); }
  void setFontUnderline(bool underline);
  const QFont& font() const { return font_; }

  // Line (x1, y1)-(x2, y2) [, colour] [, B | BF]. Without a colour the fore colour
  // is used; a box is filled with the fill colour and style, a filled box with
  // the line's colour. The current position moves to (x2, y2).
  void Line(double x1, double y1, double x2, double y2, LineShape shape = LineShape::Line);
  void Line(double x1, double y1, double x2, double y2, quint32 color, LineShape shape = LineShape::Line);

  // Circle (x, y), radius [, colour, start, end, aspect]. Angles in radians,
  // counter-clockwise from 3 o'clock; a negative angle also draws the radius to
  // that end, and two negative angles close a wedge that is filled with the fill
  // colour and style. The radius is measured along x for aspect < 1, else along y,
  // in units of the horizontal scale.
  static constexpr double kFullTurn = 6.283185307179586;
  void Circle(double x, double y, double radius, quint32 color, double start = 0, double end = kFullTurn,
              double aspect = 1.0);
  void Circle(double x, double y, double radius) { Circle(x, y, radius, foreColor_); }

  // One pixel at (x, y) in the colour (fore colour without one).
  void PSet(double x, double y);
  void PSet(double x, double y, quint32 color);

  // Prints text at the current position (its top-left corner) in the fore colour;
  // afterwards the position is at the left edge, one text height lower.
  void Print(const QString& text);
  // Width and height of the text in chart units; the height is negative on an
  // upward-growing scale.
  double TextWidth(const QString& text) const;
  double TextHeight(const QString& text) const;

  // The colour of the pixel at (x, y); -1 outside the picture.
  qint64 Point(double x, double y) const;

  // Draws an image scaled into the box (x, y, width, height) in chart units.
  void PaintPicture(const QImage& picture, double x, double y, double width, double height);
  // Replaces the whole picture by a copy of the image, scaled to its size.
  void setPicture(const QImage& picture);

  // Writes text at a device pixel position with a font made for this call, rotated
  // counter-clockwise by `angleDegrees` about that point (its top-left corner).
  void drawTextAtPixel(int x, int y, int angleDegrees, const QFont& font, const QString& text);

  // Saves the picture as a BMP file; false when the file cannot be written.
  bool SavePicture(const QString& path) const;

  // Recording of the drawing operations, for tests and diagnostics.
  void setRecording(bool on) { recording_ = on; }
  bool recording() const { return recording_; }
  const QList<DrawOp>& recorded() const { return ops_; }
  void clearRecorded() { ops_.clear(); }

 signals:
  void refreshed();

 private:
  // Pixels per chart unit of the current scale and picture size, worked out
  // when either changes: every drawn point is converted with them.
  double pixelsPerUnitX() const { return perUnitX_; }
  double pixelsPerUnitY() const { return perUnitY_; }
  double toPixelX(double x) const { return (x - scaleLeft_) * perUnitX_; }
  double toPixelY(double y) const { return (y - scaleTop_) * perUnitY_; }
  int pixelX(double x) const { return toPixel(toPixelX(x)); }
  int pixelY(double y) const { return toPixel(toPixelY(y)); }
  void record(DrawOp op);
  // One painter stays open on the image across drawing calls (opening one
  // per call costs more than most calls draw); it ends before the image is
  // read, filled, copied or replaced.
  QPainter& painter();
  void endPainting() const;
  // A clear is written when the picture is next drawn on or read, so that
  // a box filled first (a chart's plot area) writes its pixels once: the
  // clear then writes only the pixels around the box.
  void settleClear() const;
  void clearAround(const QRect& box);
  DrawOp makeOp(DrawOp::Kind kind, OleColor color) const;
  // A small full circle drawn once into a picture of its own and copied
  // afterwards: the same pixels (no antialiasing, whole-pixel positions) at a
  // fraction of the cost of drawing each of many dots.
  // The sprite of a circle of `color` and `size` with the current draw width
  // and style, fill style and fill colour. Drawn without antialiasing, its
  // pixels are either clear or opaque, and drawing it sets the opaque ones:
  // it is then copied onto the picture pixel by pixel.
  struct Sprite {
    QImage image;
    bool clearOrOpaque = false;
    // The opaque pixels, as runs along the rows.
    struct Run {
      int y, x, length;
    };
    std::vector<Run> runs;
  };
  using SpriteKey = std::tuple<QRgb, int, bool, QRgb, int, int, int>;
  const Sprite& circleSprite(OleColor color, QSize size);
  void copySprite(const Sprite& sprite, QPoint at);

  QImage image_;
  // The picture's size and bytes per row, kept for the pixels set directly.
  int pictureWidth_ = 0;
  int pictureHeight_ = 0;
  qsizetype stride_ = 0;
  QFont font_;
  double scaleLeft_ = 0;
  double scaleTop_ = 0;
  double scaleWidth_ = 0;
  double scaleHeight_ = 0;
  double perUnitX_ = 0;
  double perUnitY_ = 0;
  double currentX_ = 0;
  double currentY_ = 0;
  quint32 backColor_ = 0x00FFFFFF;
  quint32 foreColor_ = 0;
  quint32 fillColor_ = 0;
  int fillStyle_ = kFillTransparent;
  int drawWidth_ = 1;
  int drawStyle_ = kDrawSolid;
  bool recording_ = false;
  QList<DrawOp> ops_;
  mutable std::unique_ptr<QPainter> painter_;
  // The pixel value of a clear not written yet.
  mutable std::optional<QRgb> pendingClear_;
  // The font given to the open painter for printed texts, if any.
  std::optional<QFont> painterFont_;
  std::map<SpriteKey, Sprite> sprites_;
  // The sprite found last (none after the sprites are dropped).
  const std::pair<const SpriteKey, Sprite>* lastSprite_ = nullptr;
  // The whole picture hatched by a pattern brush, aligned to the picture as
  // the brush is: a hatched box is copied from it. The raster engine's pattern
  // fill costs a fixed amount per scan line and is slow on the narrow, tall
  // boxes of bar charts.
  const QImage& hatchPicture(const QBrush& brush);
  // Fills a rectangle of pixels with a solid colour, written straight into
  // the picture: charts fill thousands of small rectangles and one-pixel
  // lines, where the raster engine's cost per call outweighs the pixels.
  void fillSolid(const QRect& box, OleColor color);
  // Whether the canvas may write the picture's memory itself.
  bool ownsPixels() const;
  void drawLine(const QLine& line, const QRect& box, OleColor color);
  void drawBox(const QRect& box, OleColor color);
  void strokeThinLine(const QLine& line, QRgb rgb);
  std::map<std::pair<int, QRgb>, QImage> hatches_;
  // The fonts this picture measured texts in, each with its metrics and the
  // widths and layouts of the texts measured and printed with it. Charts
  // switch between a few fonts many times a drawing: a font met again is
  // taken up with its resolved font engine and its measurements.
  struct MeasuredFont {
    QFont font;
    QFontMetricsF metrics;
    TextWidths widths;
    QHash<QString, QStaticText> staticTexts;
  };
  MeasuredFont& measured() const;
  const QFontMetricsF& metrics() const { return measured().metrics; }
  const QStaticText& staticText(const QString& line);
  // After a font setter: the font becomes the equal one measured before, if any.
  void takeUpMeasuredFont();
  mutable std::vector<std::unique_ptr<MeasuredFont>> fonts_;
  mutable MeasuredFont* currentFont_ = nullptr;
};

}  // namespace zevaro::canvas
