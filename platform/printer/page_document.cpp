#include "platform/printer/page_document.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/canvas/int_range.h"
#include "platform/canvas/ole_color.h"
#include "platform/files/regular_file.h"
#include "platform/printer/page_units.h"

namespace zevaro::printer {

namespace {

using canvas::toQColor;

// Guards against damaged files: no document of ours comes near these.
constexpr qint32 kMaxPages = 100000;
constexpr qint32 kMaxOpsPerPage = 1000000;
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;

void setError(QString* error, const QString& text) {
  if (error) *error = text;
}

QDataStream& operator<<(QDataStream& out, const PageFont& font) {
  return out << font.name << font.size << font.bold << font.italic << font.underline;
}

QDataStream& operator>>(QDataStream& in, PageFont& font) {
  return in >> font.name >> font.size >> font.bold >> font.italic >> font.underline;
}

// A picture repeats on a document (a chart's icon at every entry, a logo on
// every page): each one is encoded once and its bytes are written again, the
// same bytes the stream would write for it each time.
class PictureWriter {
 public:
  void write(QDataStream& out, const QImage& picture) {
    auto it = encoded_.constFind(picture.cacheKey());
    if (it == encoded_.constEnd()) {
      QByteArray bytes;
      QDataStream encoder(&bytes, QIODevice::WriteOnly);
      encoder.setVersion(out.version());
      encoder << picture;
      it = encoded_.insert(picture.cacheKey(), bytes);
    }
    out.writeRawData(it->constData(), int(it->size()));
  }
  // The bytes written for a picture, empty for one not written.
  QByteArray encoded(const QImage& picture) const { return encoded_.value(picture.cacheKey()); }

 private:
  QHash<qint64, QByteArray> encoded_;
};

// The pictures read back, each distinct one held once, so that a page that
// repeats a picture draws one image (a PDF then embeds it once).
class PictureReader {
 public:
  void share(QImage& picture) {
    if (picture.isNull()) return;
    const auto bits = QByteArrayView(picture.constBits(), picture.sizeInBytes());
    const size_t key = qHash(bits) ^ qHash(picture.width()) ^ (size_t(picture.format()) << 8);
    for (const QImage& seen : seen_.values(key)) {
      // Pixels of a colour table are indices: the same ones in other colours
      // are another picture.
      if (seen.size() == picture.size() && seen.format() == picture.format() &&
          QByteArrayView(seen.constBits(), seen.sizeInBytes()) == bits &&
          seen.colorTable() == picture.colorTable()) {
        picture = seen;
        return;
      }
    }
    seen_.insert(key, picture);
  }

 private:
  QMultiHash<size_t, QImage> seen_;
};

// The document this process saved last, as a load of its file gives it back,
// with the bytes written: a file converted right after it was saved (the
// quick print saves the report and then makes the PDF of it) is not read back
// op by op when it still holds those bytes. Dropped by the next load of any file.
struct SavedDocument {
  QString path;  // absolute
  QByteArray bytes;
  QList<Page> pages;
  QList<DocumentTag> tags;
};

std::optional<SavedDocument>& lastSaved() {
  static std::optional<SavedDocument> saved;
  return saved;
}

// The pages as a load gives them back: each picture as decoded from the bytes
// written for it, equal ones shared. Everything else reads back as written.
QList<Page> pagesAsRead(const QList<Page>& pages, const PictureWriter& written,
                        QDataStream::Version version) {
  QList<Page> read = pages;
  PictureReader reader;
  QHash<qint64, QImage> decoded;
  for (qsizetype p = 0; p < pages.size(); ++p) {
    for (qsizetype k = 0; k < pages[p].ops.size(); ++k) {
      const QImage& picture = pages[p].ops[k].picture;
      if (picture.isNull()) continue;
      auto it = decoded.constFind(picture.cacheKey());
      if (it == decoded.constEnd()) {
        QImage image;
        QDataStream in(written.encoded(picture));
        in.setVersion(version);
        in >> image;
        reader.share(image);
        it = decoded.insert(picture.cacheKey(), image);
      }
      read[p].ops[k].picture = *it;
    }
  }
  return read;
}

void writeOp(QDataStream& out, const PageOp& op, PictureWriter& pictures) {
  out << quint8(op.kind) << op.x1 << op.y1 << op.x2 << op.y2 << op.sector << op.startAngle << op.endAngle
      << op.penColor << op.penWidth << qint32(op.penStyle) << op.brushColor << qint32(op.brushStyle)
      << op.text << op.font << op.textColor << qint32(op.textAngle);
  const bool hasPicture = !op.picture.isNull();
  out << hasPicture;
  if (hasPicture) pictures.write(out, op.picture);
}

bool readOp(QDataStream& in, PageOp& op) {
  quint8 kind = 0;
  qint32 penStyle = 0, brushStyle = 0, textAngle = 0;
  bool hasPicture = false;
  in >> kind >> op.x1 >> op.y1 >> op.x2 >> op.y2 >> op.sector >> op.startAngle >> op.endAngle >>
      op.penColor >> op.penWidth >> penStyle >> op.brushColor >> brushStyle >> op.text >> op.font >>
      op.textColor >> textAngle >> hasPicture;
  if (hasPicture) in >> op.picture;
  if (in.status() != QDataStream::Ok) return false;
  if (kind < quint8(PageOp::Kind::Line) || kind > quint8(PageOp::Kind::Picture)) return false;
  op.kind = PageOp::Kind(kind);
  op.penStyle = penStyle;
  op.brushStyle = brushStyle;
  op.textAngle = textAngle;
  return true;
}

bool finiteWithin(double value, double limit) {
  return std::isfinite(value) && std::fabs(value) <= limit;
}

bool sideInRange(double side) {
  return std::isfinite(side) && side > 0 && side <= PageDocument::kMaxPageSide;
}

QPen makePen(const PageOp& op) {
  if (op.penStyle == kPenTransparent) return Qt::NoPen;
  QPen pen(toQColor(op.penColor));
  pen.setWidthF(op.penWidth > 0 ? op.penWidth : 0.0);
  pen.setCosmetic(op.penWidth <= 0);
  switch (op.penStyle) {
    case kPenDash:
      pen.setStyle(Qt::DashLine);
      break;
    case kPenDot:
      pen.setStyle(Qt::DotLine);
      break;
    default:
      pen.setStyle(Qt::SolidLine);
      break;
  }
  return pen;
}

// The brush of a solid shape; hatches are drawn by hatchShape.
QBrush makeBrush(const PageOp& op) {
  if (op.brushStyle == kBrushSolid) return QBrush(toQColor(op.brushColor));
  return QBrush(Qt::NoBrush);
}

bool hatched(const PageOp& op) {
  return op.brushStyle >= kBrushHorizontal && op.brushStyle <= kBrushDiagonalCross;
}

// Hatch lines in twips: a device's own pattern brushes space their lines by
// device pixels, so that the same hatch would be a fine mesh on a printer and
// coarse in a legend's symbol. These lines keep their spacing on paper.
constexpr double kHatchSpacing = 28;
constexpr double kHatchLineWidth = 5;

// Fills the shape with the hatch lines of the op's brush style, in its brush
// colour, on lines fixed to the page so that neighbouring shapes match. The
// lines are filled as thin areas, never widened to a device pixel, so that a
// hatch keeps its share of colour at any resolution.
void hatchShape(QPainter& painter, const QPainterPath& shape, const PageOp& op, const QRectF& paper) {
  const int style = op.brushStyle;
  const bool horizontal = style == kBrushHorizontal || style == kBrushCross;
  const bool vertical = style == kBrushVertical || style == kBrushCross;
  const bool upward = style == kBrushUpwardDiagonal || style == kBrushDiagonalCross;
  const bool downward = style == kBrushDownwardDiagonal || style == kBrushDiagonalCross;
  // Only the part on the paper: a shape may reach far beyond it.
  const QRectF box = shape.boundingRect().intersected(paper);
  if (box.isEmpty()) return;
  QPainterPath lines;
  const auto line = [&](QPointF from, QPointF to) {
    lines.moveTo(from);
    lines.lineTo(to);
  };
  // Lines c = k * step of a family, from the first multiple at or before `from`.
  const auto each = [](double from, double to, double step, const auto& draw) {
    for (double c = std::floor(from / step) * step; c <= to + step; c += step) draw(c);
  };
  if (horizontal)
    each(box.top(), box.bottom(), kHatchSpacing,
         [&](double y) { line(QPointF(box.left(), y), QPointF(box.right(), y)); });
  if (vertical)
    each(box.left(), box.right(), kHatchSpacing,
         [&](double x) { line(QPointF(x, box.top()), QPointF(x, box.bottom())); });
  const double diagonal = kHatchSpacing * M_SQRT2;
  if (upward)  // x + y = c
    each(box.left() + box.top(), box.right() + box.bottom(), diagonal,
         [&](double c) { line(QPointF(c - box.top(), box.top()), QPointF(c - box.bottom(), box.bottom())); });
  if (downward)  // x - y = c
    each(box.left() - box.bottom(), box.right() - box.top(), diagonal,
         [&](double c) { line(QPointF(c + box.top(), box.top()), QPointF(c + box.bottom(), box.bottom())); });
  QPainterPathStroker stroker;
  stroker.setWidth(kHatchLineWidth);
  stroker.setCapStyle(Qt::FlatCap);
  painter.save();
  painter.setClipPath(shape, Qt::IntersectClip);
  painter.fillPath(stroker.createStroke(lines), toQColor(op.brushColor));
  painter.restore();
}

// Draws the shape with the op's pen and brush, a hatch under its outline.
void drawShape(QPainter& painter, const QPainterPath& shape, const PageOp& op, const QRectF& paper) {
  if (hatched(op)) hatchShape(painter, shape, op, paper);
  painter.setPen(makePen(op));
  painter.setBrush(makeBrush(op));
  painter.drawPath(shape);
}

QPageLayout layoutOf(const Page& page) {
  const QPageSize size = page.paperSize == kPaperLetter ? QPageSize(QPageSize::Letter)
                         : page.paperSize == kPaperA4
                             ? QPageSize(QPageSize::A4)
                             : QPageSize(QSizeF(std::min(page.width, page.height) / kTwipsPerPoint,
                                                std::max(page.width, page.height) / kTwipsPerPoint),
                                         QPageSize::Point);
  return QPageLayout(size, page.orientation == kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0));
}

// False when the device could not be painted on (no printer, a file that
// cannot be written).
bool paintPages(const QList<Page>& pages, QPagedPaintDevice& device, double devicePerTwip) {
  QPainter painter;
  for (qsizetype i = 0; i < pages.size(); ++i) {
    const Page& page = pages[i];
    device.setPageLayout(layoutOf(page));
    if (i == 0) {
      if (!painter.begin(&device)) return false;
    } else {
      device.newPage();
    }
    painter.save();
    painter.scale(devicePerTwip, devicePerTwip);
    PageDocument::paintPage(page, painter);
    painter.restore();
  }
  return painter.end();
}

}  // namespace

bool PageDocument::opInRange(const PageOp& op) {
  const bool positions = finiteWithin(op.x1, kMaxCoordinate) && finiteWithin(op.y1, kMaxCoordinate) &&
                         finiteWithin(op.x2, kMaxCoordinate) && finiteWithin(op.y2, kMaxCoordinate);
  const bool angles = finiteWithin(op.startAngle, kMaxArcAngle) && finiteWithin(op.endAngle, kMaxArcAngle);
  const bool font =
      std::isfinite(op.font.size) && op.font.size > 0 && op.font.size <= canvas::kLargestFontPoints;
  return positions && angles && font && finiteWithin(op.penWidth, kMaxPageSide) &&
         op.textAngle >= -kMaxTextAngle && op.textAngle <= kMaxTextAngle;
}

bool PageDocument::pageInRange(const Page& page) {
  return sideInRange(page.width) && sideInRange(page.height) &&
         std::all_of(page.ops.cbegin(), page.ops.cend(), opInRange);
}

QFont toQFont(const PageFont& pageFont) {
  QFont font(pageFont.name);
  // Sizes in twips: the painter's unit on every device is the twip.
  font.setPixelSize(canvas::clampedInt(pageFont.size * kTwipsPerPoint, 1,
                                       int(canvas::kLargestFontPoints * kTwipsPerPoint), 1));
  font.setBold(pageFont.bold);
  font.setItalic(pageFont.italic);
  font.setUnderline(pageFont.underline);
  return font;
}

void PageDocument::paintPage(const Page& page, QPainter& painter) {
  const QRectF paper(0, 0, std::clamp(page.width, 0.0, kMaxPageSide),
                     std::clamp(page.height, 0.0, kMaxPageSide));
  // Every page starts from no pen and no brush, whatever the page before it
  // left on the painter. The painter hands a pen on to its device only when
  // it differs from the one it holds: the first page's first pen of one twip
  // equals the painter's default, so the PDF device never learnt it and drew
  // that page's lines as thin filled areas instead of stroked one-twip lines.
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::NoBrush);
  for (const PageOp& op : page.ops) {
    if (!opInRange(op)) continue;  // never saved nor loaded; nothing sound to draw
    switch (op.kind) {
      case PageOp::Kind::Line:
        painter.setPen(makePen(op));
        painter.drawLine(QPointF(op.x1, op.y1), QPointF(op.x2, op.y2));
        break;
      case PageOp::Kind::Rectangle: {
        const QRectF rect = QRectF(QPointF(op.x1, op.y1), QPointF(op.x2, op.y2)).normalized();
        if (!hatched(op)) {
          painter.setPen(makePen(op));
          painter.setBrush(makeBrush(op));
          painter.drawRect(rect);
          break;
        }
        QPainterPath shape;
        shape.addRect(rect);
        drawShape(painter, shape, op, paper);
        break;
      }
      case PageOp::Kind::Circle: {
        const QRectF rect(op.x1 - op.x2, op.y1 - op.x2, 2 * op.x2, 2 * op.x2);
        QPainterPath path;
        if (!op.sector) {
          path.addEllipse(rect);
        } else {
          double sweep = op.endAngle - op.startAngle;
          if (sweep < 0) sweep += 2 * M_PI;
          path.moveTo(rect.center());
          path.arcTo(rect, op.startAngle * 180.0 / M_PI, sweep * 180.0 / M_PI);
          path.closeSubpath();
        }
        drawShape(painter, path, op, paper);
        break;
      }
      case PageOp::Kind::Text: {
        const QFont font = toQFont(op.font);
        painter.save();
        painter.setFont(font);
        painter.setPen(toQColor(op.textColor));
        painter.translate(op.x1, op.y1);
        painter.rotate(-double(op.textAngle) / 10.0);
        painter.drawText(QPointF(0, QFontMetricsF(font).ascent()), op.text);
        painter.restore();
        break;
      }
      case PageOp::Kind::Picture:
        painter.drawImage(QRectF(QPointF(op.x1, op.y1), QPointF(op.x2, op.y2)).normalized(), op.picture);
        break;
    }
  }
}

bool PageDocument::save(const QString& path, QString* error) const {
  // What load would refuse is not written: the file would not read back.
  if (!std::all_of(pages.cbegin(), pages.cend(), pageInRange)) {
    setError(error, QStringLiteral("a page holds a value beyond any paper"));
    return false;
  }
  if (pages.size() > kMaxPages || tags.size() > kMaxOpsPerPage ||
      std::any_of(pages.cbegin(), pages.cend(),
                  [](const Page& page) { return page.ops.size() > kMaxOpsPerPage; })) {
    setError(error, QStringLiteral("the document holds more pages, operations or tags than a file holds"));
    return false;
  }
  if (!files::mayReplaceFile(path, error)) return false;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    setError(error, file.errorString());
    return false;
  }
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out.setVersion(kStreamVersion);
  out << kFileMagic << kFileVersion << qint32(pages.size());
  PictureWriter pictures;
  for (const Page& page : pages) {
    out << page.width << page.height << qint32(page.orientation) << qint32(page.paperSize)
        << qint32(page.ops.size());
    for (const PageOp& op : page.ops) writeOp(out, op, pictures);
  }
  out << qint32(tags.size());
  for (const DocumentTag& tag : tags) out << qint32(tag.page) << tag.text;
  if (out.status() != QDataStream::Ok || file.write(bytes) != bytes.size() || !file.commit()) {
    setError(error, file.errorString());
    return false;
  }
  lastSaved() = SavedDocument{QFileInfo(path).absoluteFilePath(), bytes,
                              pagesAsRead(pages, pictures, kStreamVersion), tags};
  return true;
}

bool PageDocument::load(const QString& path, QString* error) {
  QFile file;
  if (!files::openRegularFile(file, path, error)) return false;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    setError(error, file.errorString());
    return false;
  }
  // Any load lets go of the document kept: it stands for one load at most.
  std::optional<SavedDocument> saved = std::exchange(lastSaved(), std::nullopt);
  if (saved && saved->path == QFileInfo(path).absoluteFilePath() && saved->bytes == bytes) {
    pages = std::move(saved->pages);
    tags = std::move(saved->tags);
    return true;
  }
  QDataStream in(bytes);
  in.setVersion(kStreamVersion);
  quint32 magic = 0;
  quint16 version = 0;
  qint32 pageCount = 0;
  in >> magic >> version;
  if (in.status() != QDataStream::Ok || magic != kFileMagic) {
    setError(error, QStringLiteral("not a saved page document"));
    return false;
  }
  if (version == 0 || version > kFileVersion) {
    setError(error, QStringLiteral("unsupported document version %1").arg(version));
    return false;
  }
  in >> pageCount;
  if (in.status() != QDataStream::Ok || pageCount < 0 || pageCount > kMaxPages) {
    setError(error, QStringLiteral("damaged page document"));
    return false;
  }
  QList<Page> loaded;
  PictureReader pictures;
  for (qint32 i = 0; i < pageCount; ++i) {
    Page page;
    qint32 orientation = 0, paperSize = 0, opCount = 0;
    in >> page.width >> page.height >> orientation >> paperSize >> opCount;
    if (in.status() != QDataStream::Ok || opCount < 0 || opCount > kMaxOpsPerPage) {
      setError(error, QStringLiteral("damaged page document"));
      return false;
    }
    // A page beyond any paper is refused: previews and PDFs are made at its size.
    if (!sideInRange(page.width) || !sideInRange(page.height)) {
      setError(error, QStringLiteral("page size beyond any paper"));
      return false;
    }
    page.orientation = orientation;
    page.paperSize = paperSize;
    for (qint32 k = 0; k < opCount; ++k) {
      PageOp op;
      if (!readOp(in, op)) {
        setError(error, QStringLiteral("damaged page document"));
        return false;
      }
      if (!opInRange(op)) {
        setError(error, QStringLiteral("a page holds a value beyond any paper"));
        return false;
      }
      pictures.share(op.picture);
      page.ops.append(std::move(op));
    }
    loaded.append(std::move(page));
  }
  QList<DocumentTag> loadedTags;
  if (version >= 2) {
    qint32 tagCount = 0;
    in >> tagCount;
    if (in.status() != QDataStream::Ok || tagCount < 0 || tagCount > kMaxOpsPerPage) {
      setError(error, QStringLiteral("damaged page document"));
      return false;
    }
    for (qint32 i = 0; i < tagCount; ++i) {
      DocumentTag tag;
      qint32 page = 0;
      in >> page >> tag.text;
      if (in.status() != QDataStream::Ok) {
        setError(error, QStringLiteral("damaged page document"));
        return false;
      }
      tag.page = page;
      loadedTags.append(std::move(tag));
    }
  }
  pages = std::move(loaded);
  tags = std::move(loadedTags);
  return true;
}

bool PageDocument::writePdf(const QString& path, const QString& title, QString* error) const {
  if (pages.isEmpty()) {
    setError(error, QStringLiteral("the document has no pages"));
    return false;
  }
  QPdfWriter writer(path);
  writer.setResolution(int(kTwipsPerInch));
  writer.setCreator(QStringLiteral("zevaro4"));
  if (!title.isEmpty()) writer.setTitle(title);
  if (!paintPages(pages, writer, 1.0)) {
    setError(error, QStringLiteral("the PDF file could not be written"));
    return false;
  }
  QFile written(path);
  if (!written.exists() || written.size() == 0) {
    setError(error, QStringLiteral("the PDF file could not be written"));
    return false;
  }
  return true;
}

QImage PageDocument::renderPage(int index, double dotsPerInch) const {
  if (index < 0 || index >= pages.size() || dotsPerInch <= 0) return {};
  const Page& page = pages[index];
  const double width = std::clamp(page.width, 1.0, kMaxPageSide);
  const double height = std::clamp(page.height, 1.0, kMaxPageSide);
  if (!std::isfinite(dotsPerInch)) return {};
  // Never more than kMaxPreviewPixels, whatever the zoom asks for.
  const double pixels = (width * dotsPerInch / kTwipsPerInch) * (height * dotsPerInch / kTwipsPerInch);
  if (pixels > double(kMaxPreviewPixels)) dotsPerInch *= std::sqrt(double(kMaxPreviewPixels) / pixels);
  const double factor = dotsPerInch / kTwipsPerInch;
  QImage image(std::max(1, int(std::lround(width * factor))), std::max(1, int(std::lround(height * factor))),
               QImage::Format_RGB32);
  if (image.isNull()) return {};
  image.setDotsPerMeterX(int(std::lround(dotsPerInch / 0.0254)));
  image.setDotsPerMeterY(int(std::lround(dotsPerInch / 0.0254)));
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.scale(factor, factor);
  paintPage(page, painter);
  painter.end();
  return image;
}

bool convertToPdf(const QString& documentPath, const QString& pdfPath, QString* error) {
  PageDocument document;
  if (!document.load(documentPath, error)) return false;
  if (!document.writePdf(pdfPath, QString(), error)) {
    QFile::remove(pdfPath);
    return false;
  }
  return true;
}

bool PageDocument::print(QPrinter& printer) const {
  if (pages.isEmpty()) return false;
  printer.setFullPage(true);
  if (!paintPages(pages, printer, printer.resolution() / kTwipsPerInch)) return false;
  return printer.printerState() != QPrinter::Error && printer.printerState() != QPrinter::Aborted;
}

}  // namespace zevaro::printer
