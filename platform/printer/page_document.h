#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

namespace zevaro::printer {

// Page orientation and paper, with the printing control's numbers.
enum Orientation : int { kPortrait = 0, kLandscape = 1 };
enum PaperSize : int { kPaperLetter = 1, kPaperA4 = 9 };

// Pen styles and brush styles of the page.
enum PenStyle : int { kPenSolid = 0, kPenDash = 1, kPenDot = 2, kPenTransparent = 5 };
// Styles 2 to 7 hatch the shape in the brush colour: horizontal, vertical,
// upward and downward diagonal, cross and diagonal cross lines.
enum BrushStyle : int {
  kBrushSolid = 0,
  kBrushTransparent = 1,
  kBrushHorizontal = 2,
  kBrushVertical = 3,
  kBrushUpwardDiagonal = 4,
  kBrushDownwardDiagonal = 5,
  kBrushCross = 6,
  kBrushDiagonalCross = 7
};

struct PageFont {
  QString name = QStringLiteral("Arial");
  double size = 10;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool operator==(const PageFont&) const = default;
};

// The settings that page content draws with and changes as it goes: paper
// and orientation of the next page, margins, font, text alignment, colours,
// pen, brush, text angle and the table settings. A caller that must print the
// same whatever printed before it starts from one such state.
struct PageState {
  int orientation = kPortrait;
  int paperSize = kPaperA4;
  double marginLeft = 1440;  // twips
  double marginTop = 1440;
  double marginRight = 1440;
  double marginBottom = 1440;
  PageFont font;
  int textAlign = 0;
  quint32 textColor = 0;
  int textAngle = 0;  // tenths of a degree
  quint32 penColor = 0;
  double penWidth = 0;  // twips
  int penStyle = kPenSolid;
  quint32 brushColor = 0x00FFFFFF;
  int brushStyle = kBrushSolid;
  QString tableSep = QStringLiteral("|;");
  int tableBorder = 0;
  // The height of the next table row added, when one was set.
  std::optional<double> nextRowHeight;
  bool operator==(const PageState&) const = default;
};

// One drawing operation of a page. Positions and lengths are twips from the
// paper's top-left corner; colours are 0x00BBGGRR. Each operation carries the
// settings it was drawn with, so a page replays without further state.
struct PageOp {
  enum class Kind : quint8 { Line = 1, Rectangle = 2, Circle = 3, Text = 4, Picture = 5 };
  Kind kind = Kind::Line;
  // Line: (x1, y1)-(x2, y2). Rectangle and picture: left, top, right, bottom.
  // Circle: centre (x1, y1), radius x2.
  double x1 = 0;
  double y1 = 0;
  double x2 = 0;
  double y2 = 0;
  // Circle: a sector from `startAngle` counter-clockwise to `endAngle` (radians,
  // from 3 o'clock) when `sector` is set, else the whole circle.
  bool sector = false;
  double startAngle = 0;
  double endAngle = 0;
  quint32 penColor = 0;
  double penWidth = 0;  // twips; 0 is the thinnest line the device draws
  int penStyle = kPenSolid;
  quint32 brushColor = 0x00FFFFFF;
  int brushStyle = kBrushSolid;
  // Text: `text` with its top-left corner at (x1, y1), rotated counter-clockwise
  // by `textAngle` tenths of a degree about that point.
  QString text;
  PageFont font;
  quint32 textColor = 0;
  int textAngle = 0;
  QImage picture;
};

struct Page {
  double width = 0;  // twips
  double height = 0;
  int orientation = kPortrait;
  int paperSize = kPaperA4;
  QList<PageOp> ops;
};

// A text attached to a page of the document (a bookmark of the PDF).
struct DocumentTag {
  int page = 0;  // index of the page, from 0
  QString text;
  bool operator==(const DocumentTag&) const = default;
};

// The pages of a printed document as operation lists, with the versioned file
// format it is saved in and its replay onto a PDF, page images and a printer.
// The font a page's text is drawn and measured in: sizes in twips.
QFont toQFont(const PageFont& pageFont);

class PageDocument {
 public:
  static constexpr quint32 kFileMagic = 0x5A344450;    // "Z4DP"
  static constexpr quint16 kFileVersion = 2;           // 2 adds the document tags
  static constexpr double kMaxPageSide = 60 * 1440.0;  // twips
  static constexpr qint64 kMaxPreviewPixels = 64LL * 1024 * 1024;
  // Bounds of an operation's values: positions and radii far beyond any page
  // (only damage or a runaway value reaches them), arc angles (radians) within
  // a thousand turns and text angles (tenths of a degree) within one turn
  // either way.
  static constexpr double kMaxCoordinate = 1e9;
  static constexpr double kMaxArcAngle = 1000 * 6.283185307179586;
  static constexpr int kMaxTextAngle = 3600;

  QList<Page> pages;
  QList<DocumentTag> tags;

  bool isEmpty() const { return pages.isEmpty(); }

  // Saves the document; false (and the reason in `error`) when it cannot, a
  // page is out of range or the document holds more pages, operations of a
  // page or tags than load takes.
  bool save(const QString& path, QString* error = nullptr) const;
  // Loads a saved document; false on a missing, damaged or newer file, or one
  // whose page size lies beyond any paper (not above 60 inches a side) or that
  // holds an operation out of range, which leaves this document unchanged.
  bool load(const QString& path, QString* error = nullptr);

  // Writes a vector PDF with the fonts embedded.
  bool writePdf(const QString& path, const QString& title = QString(), QString* error = nullptr) const;
  // Renders one page at the given resolution (white paper). The resolution is
  // lowered as far as needed to keep the image within kMaxPreviewPixels.
  QImage renderPage(int index, double dotsPerInch) const;
  // Prints every page on the printer.
  bool print(QPrinter& printer) const;

  // Draws one page's operations on a painter whose unit is the twip; an
  // operation out of range is passed over.
  static void paintPage(const Page& page, QPainter& painter);

  // Whether every value of an operation (positions, angles, pen width, font
  // size) lies within the bounds above, and a page's size and operations do.
  // Save and load refuse a document that holds anything else.
  static bool opInRange(const PageOp& op);
  static bool pageInRange(const Page& page);
};

// The PDF converter: reads a saved page document and writes it as a vector PDF
// with the fonts embedded. False (and the reason in `error`) when the document
// cannot be read or the PDF cannot be written; a failed conversion leaves no
// PDF file behind.
bool convertToPdf(const QString& documentPath, const QString& pdfPath, QString* error = nullptr);

}  // namespace zevaro::printer

// Every member moves as its bytes do: the page lists grow by moving memory.
Q_DECLARE_TYPEINFO(zevaro::printer::PageFont, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(zevaro::printer::PageOp, Q_RELOCATABLE_TYPE);
