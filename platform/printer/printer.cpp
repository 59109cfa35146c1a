#include "platform/printer/printer.h"

#include <QFontMetricsF>
#include <cmath>

#include "platform/automation/error_state.h"
#include "platform/canvas/ole_color.h"
#include "platform/printer/page_units.h"

namespace zevaro::printer {

namespace {

constexpr long kInvalidPropertyValue = 380;

struct PaperTwips {
  double width;
  double height;
};

PaperTwips paperTwips(int paperSize) {
  if (paperSize == kPaperLetter) return {12240, 15840};
  return {std::round(210 * kTwipsPerMillimetre), std::round(297 * kTwipsPerMillimetre)};
}

QFont measuringFont(const PageFont& pageFont) {
  QFont font(pageFont.name);
  font.setPixelSize(std::max(1, int(std::lround(pageFont.size * kTwipsPerPoint))));
  font.setBold(pageFont.bold);
  font.setItalic(pageFont.italic);
  font.setUnderline(pageFont.underline);
  return font;
}

}  // namespace

Printer::Printer(QObject* parent) : QObject(parent) {}

const QList<PageOp>& Printer::pageOps(int index) const {
  static const QList<PageOp> kNone;
  if (index < 0 || index >= document_.pages.size()) return kNone;
  return document_.pages[index].ops;
}

Page Printer::newPageWithSettings() const {
  Page page;
  const PaperTwips paper = paperTwips(paperSize_);
  page.orientation = orientation_;
  page.paperSize = paperSize_;
  page.width = orientation_ == kLandscape ? paper.height : paper.width;
  page.height = orientation_ == kLandscape ? paper.width : paper.height;
  return page;
}

void Printer::StartDoc() {
  document_ = PageDocument();
  document_.pages.append(newPageWithSettings());
  inDocument_ = true;
  currentX_ = marginLeft_;
  currentY_ = marginTop_;
}

void Printer::EndDoc() {
  inDocument_ = false;
}

void Printer::NewPage() {
  if (!inDocument_) {
    StartDoc();
    return;
  }
  document_.pages.append(newPageWithSettings());
  currentX_ = marginLeft_;
  currentY_ = marginTop_;
}

Page& Printer::currentPage() {
  if (!inDocument_ || document_.pages.isEmpty()) {
    // Drawing outside a document starts one where the caller already stands.
    document_ = PageDocument();
    document_.pages.append(newPageWithSettings());
    inDocument_ = true;
  }
  return document_.pages.last();
}

void Printer::setOrientation(int orientation) {
  if (orientation != kPortrait && orientation != kLandscape) {
    automation::errorState().set(kInvalidPropertyValue, QStringLiteral("Invalid property value"));
    return;
  }
  orientation_ = orientation;
  // A page that holds nothing yet takes the new orientation at once.
  if (inDocument_ && !document_.pages.isEmpty() && document_.pages.last().ops.isEmpty())
    document_.pages.last() = newPageWithSettings();
}

void Printer::setPaperSize(int paperSize) {
  if (paperSize != kPaperA4 && paperSize != kPaperLetter) {
    automation::errorState().set(kInvalidPropertyValue, QStringLiteral("Invalid property value"));
    return;
  }
  paperSize_ = paperSize;
  if (inDocument_ && !document_.pages.isEmpty() && document_.pages.last().ops.isEmpty())
    document_.pages.last() = newPageWithSettings();
}

double Printer::PageWidth() const {
  const PaperTwips paper = paperTwips(paperSize_);
  return orientation_ == kLandscape ? paper.height : paper.width;
}

double Printer::PageHeight() const {
  const PaperTwips paper = paperTwips(paperSize_);
  return orientation_ == kLandscape ? paper.width : paper.height;
}

bool Printer::setLength(double& target, const QVariant& value) {
  const std::optional<double> twips = parseLength(value);
  if (!twips) {
    automation::errorState().set(kInvalidPropertyValue, QStringLiteral("Invalid property value"));
    return false;
  }
  target = *twips;
  return true;
}

bool Printer::readLengths(std::initializer_list<const QVariant*> values, double* out) {
  for (const QVariant* value : values) {
    const std::optional<double> twips = parseLength(*value);
    if (!twips) {
      automation::errorState().set(kInvalidPropertyValue, QStringLiteral("Invalid property value"));
      return false;
    }
    *out++ = *twips;
  }
  return true;
}

void Printer::setFontname(const QString& name) {
  if (!name.trimmed().isEmpty()) font_.name = name;
}

void Printer::setFontsize(double size) {
  if (size > 0 && std::isfinite(size)) font_.size = size;
}

PageOp Printer::makeOp(PageOp::Kind kind) const {
  PageOp op;
  op.kind = kind;
  op.penColor = canvas::translateColor(penColor_);
  op.penWidth = penWidth_;
  op.penStyle = penStyle_;
  op.brushColor = canvas::translateColor(brushColor_);
  op.brushStyle = brushStyle_;
  op.font = font_;
  op.textColor = canvas::translateColor(textColor_);
  op.textAngle = textAngle_;
  return op;
}

void Printer::addOp(PageOp op) {
  currentPage().ops.append(std::move(op));
}

double Printer::TextWidth(const QString& text) const {
  const QFontMetricsF metrics(measuringFont(font_));
  double widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n')))
    widest = std::max(widest, metrics.horizontalAdvance(line));
  return std::round(widest);
}

double Printer::TextHeight(const QString& text) const {
  const QFontMetricsF metrics(measuringFont(font_));
  return std::round(metrics.height()) * double(text.count(QLatin1Char('\n')) + 1);
}

void Printer::setText(const QString& text) {
  lastText_ = text;
  const QStringList lines = text.split(QLatin1Char('\n'));
  const double lineHeight = TextHeight(QStringLiteral("X"));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (i > 0) {
      currentX_ = marginLeft_;
      currentY_ += lineHeight;
    }
    if (lines[i].isEmpty()) continue;
    PageOp op = makeOp(PageOp::Kind::Text);
    op.x1 = currentX_;
    op.y1 = currentY_;
    op.text = lines[i];
    addOp(std::move(op));
    if (textAngle_ == 0) currentX_ += TextWidth(lines[i]);
  }
}

void Printer::DrawLine(const QVariant& x1, const QVariant& y1, const QVariant& x2, const QVariant& y2) {
  double v[4];
  if (!readLengths({&x1, &y1, &x2, &y2}, v)) return;
  PageOp op = makeOp(PageOp::Kind::Line);
  op.x1 = v[0];
  op.y1 = v[1];
  op.x2 = v[2];
  op.y2 = v[3];
  addOp(std::move(op));
}

void Printer::DrawRectangle(const QVariant& x1, const QVariant& y1, const QVariant& x2, const QVariant& y2) {
  double v[4];
  if (!readLengths({&x1, &y1, &x2, &y2}, v)) return;
  PageOp op = makeOp(PageOp::Kind::Rectangle);
  op.x1 = std::min(v[0], v[2]);
  op.y1 = std::min(v[1], v[3]);
  op.x2 = std::max(v[0], v[2]);
  op.y2 = std::max(v[1], v[3]);
  addOp(std::move(op));
}

void Printer::DrawCircle(const QVariant& x, const QVariant& y, const QVariant& radius,
                         const QVariant& startAngle, const QVariant& endAngle) {
  double v[3];
  if (!readLengths({&x, &y, &radius}, v)) return;
  PageOp op = makeOp(PageOp::Kind::Circle);
  op.x1 = v[0];
  op.y1 = v[1];
  op.x2 = std::abs(v[2]);
  if (startAngle.isValid() && endAngle.isValid()) {
    bool okStart = false, okEnd = false;
    op.startAngle = startAngle.toDouble(&okStart);
    op.endAngle = endAngle.toDouble(&okEnd);
    if (!okStart || !okEnd) {
      automation::errorState().set(kInvalidPropertyValue, QStringLiteral("Invalid property value"));
      return;
    }
    op.sector = true;
  }
  addOp(std::move(op));
}

void Printer::DrawPicture(const QImage& picture, const QVariant& left, const QVariant& top,
                          const QVariant& width, const QVariant& height) {
  double v[4];
  if (picture.isNull() || !readLengths({&left, &top, &width, &height}, v)) return;
  PageOp op = makeOp(PageOp::Kind::Picture);
  op.x1 = v[0];
  op.y1 = v[1];
  op.x2 = v[0] + v[2];
  op.y2 = v[1] + v[3];
  op.picture = picture;
  addOp(std::move(op));
}

bool Printer::SaveDoc(const QString& path) {
  QString error;
  if (document_.save(path, &error)) return true;
  automation::errorState().set(75, error);
  return false;
}

}  // namespace zevaro::printer
