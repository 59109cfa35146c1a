/*
 * Records drawing calls as operations on the pages of an in-memory document. A drawing call reads
 * its lengths, lets makeOp copy the current settings into an operation and passes that to addOp,
 * which appends it to the last page; outside a document, currentPage starts one first. StartDoc
 * and NewPage append a page and call beginPage, which raises the page events and fixes the
 * footer's text and margins; closePage later prints that footer. Event handlers may draw on the
 * same surface, so the page and position are ready before the events are raised, and inEvent_
 * tells their drawing from the body's.
 */
#include "platform/printer/printer.h"

#include <QFontMetricsF>
#include <QPixmap>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>

#include "platform/automation/error_state.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/operation.h"
#include "platform/canvas/int_range.h"
#include "platform/canvas/ole_color.h"
#include "platform/printer/page_units.h"

namespace zevaro::printer {

namespace {

constexpr long kInvalidPropertyValue = 380;

struct PaperTwips {
  double width;
  double height;
};

// Portrait size in whole twips; a size other than Letter gets A4. A4 comes to 210 * 1440 / 25.4 =
// 11905.5, rounded to 11906, by 16838.
PaperTwips paperTwips(int paperSize) {
  if (paperSize == kPaperLetter) return {12240, 15840};
  return {std::round(210 * kTwipsPerMillimetre), std::round(297 * kTwipsPerMillimetre)};
}

}  // namespace

// The printer is the QObject parent and deletes this object, so the reference is not left dangling
// by the printer's end.
PrinterFont::PrinterFont(Printer& printer) : QObject(&printer), printer_(printer) {}
QString PrinterFont::Name() const {
  return printer_.fontname();
}
void PrinterFont::setName(const QString& name) {
  printer_.setFontname(name);
}
double PrinterFont::Size() const {
  return printer_.fontsize();
}
void PrinterFont::setSize(double size) {
  printer_.setFontsize(size);
}
bool PrinterFont::Bold() const {
  return printer_.FontBold();
}
void PrinterFont::setBold(bool bold) {
  printer_.setFontBold(bold);
}
bool PrinterFont::Italic() const {
  return printer_.FontItalic();
}
void PrinterFont::setItalic(bool italic) {
  printer_.setFontItalic(italic);
}
bool PrinterFont::Underline() const {
  return printer_.FontUnderline();
}
void PrinterFont::setUnderline(bool underline) {
  printer_.setFontUnderline(underline);
}

Printer::Printer(QObject* parent) : QObject(parent), fontObject_(new PrinterFont(*this)) {}

void Printer::setTextAlign(int align) {
  if (align < 0 || align > 2) {
    automation::errorState().set(kInvalidPropertyValue, QStringLiteral("Invalid property value"));
    return;
  }
  state_.textAlign = align;
}

void Printer::setTableSep(const QString& separators) {
  // Two different characters, the cell separator first.
  if (separators.size() != 2 || separators.at(0) == separators.at(1)) {
    automation::errorState().set(kInvalidPropertyValue, QStringLiteral("Invalid property value"));
    return;
  }
  state_.tableSep = separators;
}

const QList<PageOp>& Printer::pageOps(int index) const {
  // Static because the function returns a reference, which must outlive the call for an index out
  // of range too.
  static const QList<PageOp> kNone;
  if (index < 0 || index >= document_.pages.size()) return kNone;
  return document_.pages[index].ops;
}

// The size is copied into the page, so the footer of an open page is laid out on the paper it
// started with. A4 in landscape gives 16838 by 11906.
Page Printer::newPageWithSettings() const {
  Page page;
  const PaperTwips paper = paperTwips(state_.paperSize);
  page.orientation = state_.orientation;
  page.paperSize = state_.paperSize;
  page.width = state_.orientation == kLandscape ? paper.height : paper.width;
  page.height = state_.orientation == kLandscape ? paper.width : paper.height;
  return page;
}

bool Printer::orderRefused() const {
  // A copy: the guard's owner may replace it while it answers.
  const std::function<bool()> guard = orderGuard_;
  return guard && guard();
}

void Printer::StartDoc() {
  asOperation([this] {
    if (orderRefused()) return;
    if (inDocument_) closePage();
    document_ = PageDocument();
    holdTable_ = false;
    heldTable_.reset();
    // The page, the inDocument_ flag and the position are all set before the first event. A
    // handler that draws then finds an open page; with the flag still false, currentPage would
    // start the document again from inside its own start.
    document_.pages.append(newPageWithSettings());
    inDocument_ = true;
    currentX_ = state_.marginLeft;
    currentY_ = state_.marginTop;
    showAbortWindow();
    emitEvent(&Printer::StartDocEvent);
    beginPage();
  });
}

void Printer::EndDoc() {
  asOperation([this] {
    if (orderRefused()) return;
    // Comes before the test for an open document, so the window is also taken down when there is
    // nothing to end.
    hideAbortWindow();
    if (!inDocument_) return;
    // The heading goes out while the document still counts as open and before the footer closes
    // its page. The pages stay in document_ afterwards, so they can still be saved.
    flushHeldTable();
    closePage();
    inDocument_ = false;
  });
}

void Printer::NewPage() {
  asOperation([this] {
    if (orderRefused()) return;
    if (!inDocument_) {
      // StartDoc already makes the first page; appending another here would leave a blank one in
      // front. The order guard is asked a second time in there.
      StartDoc();
      return;
    }
    // A held heading goes on the page it was printed for.
    flushHeldTable();
    // Must run before the append: the footer is placed on the last page and takes the page count
    // as its number.
    closePage();
    document_.pages.append(newPageWithSettings());
    currentX_ = state_.marginLeft;
    currentY_ = state_.marginTop;
    beginPage();
  });
}

void Printer::emitEvent(void (Printer::*signal)()) {
  {
    // The answers to the event (the owner's, then the host's handlers) are
    // host code: a host that destroys the surface, or what the operation
    // under way holds, ends that operation at the event. The count of events
    // under way is taken back however they end, while the surface is there.
    const QPointer<Printer> self(this);
    // While this is above zero, addOp neither prints a held heading nor marks the page as used.
    ++inEvent_;
    const auto uncount = qScopeGuard([&self] {
      if (self) --self->inEvent_;
    });
    const auto raise = [this, signal] { automation::emitToHost(this, signal); };
    // A copy: the owner may let go of the surface while its handlers run.
    if (const EventOwner owner = eventOwner_)
      owner(signal, raise);
    else
      raise();
  }
  // The block above has ended and taken its count back, so what this handler draws counts as body
  // content, unless an outer event is still under way.
  if (signal == &Printer::Working && workingHandler_) {
    // A copy: the handler may replace itself.
    const std::function<void()> handler = workingHandler_;
    handler();
  }
}

// Text and freshness are set before the events, so a handler that calls setFooter still changes
// this page's footer. The margins are read between BeforeFooter and AfterFooter: a handler can set
// special footer margins in the first and restore the body's in the second.
void Printer::beginPage() {
  pageFooter_ = footer_;
  pageFresh_ = true;
  emitEvent(&Printer::NewPageEvent);
  emitEvent(&Printer::BeforeFooter);
  pageFooterLeft_ = state_.marginLeft;
  pageFooterRight_ = state_.marginRight;
  emitEvent(&Printer::AfterFooter);
  emitEvent(&Printer::AfterHeader);
  emitEvent(&Printer::Working);
}

// Clearing pageFresh_ makes a footer text set from now on wait for the next page.
void Printer::closePage() {
  if (document_.pages.isEmpty()) return;
  printFooter();
  pageFresh_ = false;
}

void Printer::printFooter() {
  if (pageFooter_.isEmpty()) return;
  // "%d" stands for the number of the page the footer is printed on.
  QString footer = pageFooter_;
  // The footer is printed while its page is still the last, so the count is its number: on the
  // third page "Total||Page %d" becomes "Total||Page 3".
  footer.replace(QStringLiteral("%d"), QString::number(document_.pages.size()));
  // Padding to three makes the fixed indexes below valid; parts beyond the third are not printed.
  QStringList parts = footer.split(QLatin1Char('|'));
  while (parts.size() < 3) parts.append(QString());
  const Page& page = document_.pages.last();
  const double left = pageFooterLeft_;
  // Margins that overlap give an empty span at left, not a negative one.
  const double right = std::max(left, page.width - pageFooterRight_);
  PageFont footerFont;
  footerFont.name = QStringLiteral("Arial");
  footerFont.size = 8;
  // TextWidth and makeOp both read state_.font, so the footer font has to stand there while
  // measuring and placing. The caller's font is put back at the end.
  const PageFont saved = state_.font;
  state_.font = footerFont;
  // 60 twips below the line where the bottom margin begins: with A4 portrait and a margin of 1440,
  // 16838 - 1440 + 60 = 15458.
  const double top = page.height - state_.marginBottom + 60;
  // Appends directly, not through addOp, which would print a held heading first and drop the
  // footer while measuring. Angle and colour are overridden so that the body's text settings do
  // not carry over.
  const auto place = [&](const QString& text, double x, double y) {
    PageOp op = makeOp(PageOp::Kind::Text);
    op.textAngle = 0;
    op.textColor = 0;
    op.x1 = x;
    op.y1 = y;
    op.text = text;
    document_.pages.last().ops.append(std::move(op));
  };
  const QString leftText = parts[0].trimmed(), centreText = parts[1].trimmed(),
                rightText = parts[2].trimmed();
  constexpr double kGap = 120;  // twips between two parts
  // The centred part may use the span from leftEnd to rightStart. With left 1440, right 10466, a
  // left text 1000 wide and a right text 800 wide, that is 2560 to 9546, a room of 6986.
  double leftEnd = left, rightStart = right;
  if (!leftText.isEmpty()) {
    place(leftText, left, top);
    leftEnd = left + TextWidth(leftText) + kGap;
  }
  const double rightWidth = rightText.isEmpty() ? 0 : TextWidth(rightText);
  if (!rightText.isEmpty()) rightStart = right - rightWidth - kGap;
  if (!centreText.isEmpty()) {
    // Centred on the page where it fits, else moved into the room between
    // the other parts; a text wider than that room is set smaller, down to
    // 6 points, and what is still too wide goes on further lines.
    const double room = std::max(0.0, rightStart - leftEnd);
    while (TextWidth(centreText) > room && state_.font.size > 6) state_.font.size -= 0.5;
    // Words are added to a line while it fits the room. The test for an empty line lets a single
    // word wider than the room stand alone instead of pushing an empty line ahead of it. Runs of
    // spaces shrink to one.
    QStringList lines;
    QString line;
    for (const QString& word : centreText.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
      if (!line.isEmpty() && TextWidth(candidate) > room) {
        lines.append(line);
        line = word;
      } else {
        line = candidate;
      }
    }
    if (!line.isEmpty()) lines.append(line);
    // Measured after the shrinking above, so the lines are spaced for the size they are printed
    // in.
    const double lineHeight = TextHeight(QStringLiteral("X"));
    double y = top;
    for (const QString& text : lines) {
      const double width = TextWidth(text);
      // Centred between the footer margins, then pushed clear of the side parts. In the example
      // above a text 6900 wide would start at 2503 and is moved to 2560. The inner max keeps the
      // upper bound from falling below the lower, which std::clamp requires; a line wider than the
      // room starts at leftEnd.
      const double x = std::clamp((left + right - width) / 2, leftEnd, std::max(leftEnd, rightStart - width));
      place(text, x, y);
      y += lineHeight;
    }
  }
  if (!rightText.isEmpty()) {
    // The centred part may have reduced the size; rightWidth was measured in the full footer font.
    state_.font = footerFont;
    place(rightText, right - rightWidth, top);
  }
  state_.font = saved;
}

void Printer::setFooter(const QString& text) {
  footer_ = text;
  if (inDocument_ && pageFresh_) pageFooter_ = text;
}

Page& Printer::currentPage() {
  if (!inDocument_ || document_.pages.isEmpty()) {
    // Drawing outside a document starts one where the caller already stands.
    const double x = currentX_, y = currentY_;
    // StartDoc replaces document_, so drawing after EndDoc drops the finished pages. It also moves
    // the position to the margins, and its handlers may move it again, hence the restore.
    StartDoc();
    currentX_ = x;
    currentY_ = y;
  }
  return document_.pages.last();
}

void Printer::setOrientation(int orientation) {
  if (orientation != kPortrait && orientation != kLandscape) {
    automation::errorState().set(kInvalidPropertyValue, QStringLiteral("Invalid property value"));
    return;
  }
  // A started page keeps the size its frame was drawn in; the next page takes it.
  state_.orientation = orientation;
}

void Printer::setPaperSize(int paperSize) {
  if (paperSize != kPaperA4 && paperSize != kPaperLetter) {
    automation::errorState().set(kInvalidPropertyValue, QStringLiteral("Invalid property value"));
    return;
  }
  state_.paperSize = paperSize;
}

// Follows the current settings, not the open page: after a change of orientation it already gives
// the next page's width.
double Printer::PageWidth() const {
  const PaperTwips paper = paperTwips(state_.paperSize);
  return state_.orientation == kLandscape ? paper.height : paper.width;
}

double Printer::PageHeight() const {
  const PaperTwips paper = paperTwips(state_.paperSize);
  return state_.orientation == kLandscape ? paper.width : paper.height;
}

bool Printer::setLength(double& target, const QVariant& value) {
  const std::optional<double> twips = parseLength(value);
  if (!twips) {
    automation::errorState().set(kInvalidPropertyValue, QStringLiteral("Invalid property value"));
    return false;
  }
  // Written only once the value has parsed, so a refused one leaves the old setting in place.
  target = *twips;
  return true;
}

// The array at out needs room for all the values. On failure the earlier ones have already been
// written, so a caller must not use the array after false.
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

void Printer::setFillStyle(int style) {
  if (style < kBrushSolid || style > kBrushDiagonalCross) {
    automation::errorState().set(kInvalidPropertyValue, QStringLiteral("Invalid property value"));
    return;
  }
  state_.brushStyle = style;
}

void Printer::setFontname(const QString& name) {
  // A blank name is ignored without an error, and the current font stays.
  if (!name.trimmed().isEmpty()) state_.font.name = name;
}

void Printer::setFontsize(double size) {
  // Sizes out of range are ignored without an error; a NaN fails the first comparison and is
  // ignored as well.
  if (size > 0 && size <= canvas::kLargestFontPoints) state_.font.size = size;
}

// Copies the settings by value, so changing the pen, brush or font later does not alter what is
// already recorded.
PageOp Printer::makeOp(PageOp::Kind kind) const {
  PageOp op;
  op.kind = kind;
  op.penColor = canvas::translateColor(state_.penColor);
  op.penWidth = state_.penWidth;
  op.penStyle = state_.penStyle;
  op.brushColor = canvas::translateColor(state_.brushColor);
  op.brushStyle = state_.brushStyle;
  op.font = state_.font;
  op.textColor = canvas::translateColor(state_.textColor);
  // A turn more or less is the same direction; within one turn the page keeps it.
  op.textAngle = state_.textAngle % (PageDocument::kMaxTextAngle);
  return op;
}

void Printer::addOp(PageOp op) {
  // Leaves before the held heading and currentPage are touched, so measuring neither prints a
  // heading nor starts a document.
  if (measuring_) return;
  // A value beyond what a page holds (a NaN angle, a sum of lengths far off any
  // paper) is refused here, so that every document made can be saved.
  if (!PageDocument::opInRange(op)) {
    automation::errorState().set(kInvalidPropertyValue, QStringLiteral("Invalid property value"));
    return;
  }
  // A held heading that no table follows is printed before what comes next.
  if (heldTable_ && inEvent_ == 0) flushHeldTable();
  // Looked up only after the flush, because printing a table can begin a new page.
  Page& page = currentPage();
  page.ops.append(std::move(op));
  // Drawing by page event handlers leaves the page fresh, so setFooter can still change its
  // footer.
  if (inEvent_ == 0) pageFresh_ = false;
}

const QFontMetricsF& Printer::metrics() const {
  // Compares the font by value because it changes by several routes: the single setters, setFont,
  // setPageState and the swap in printFooter.
  if (!metrics_ || !(metricsFont_ == state_.font)) {
    metricsFont_ = state_.font;
    metrics_.emplace(toQFont(state_.font));
    textWidths_.clear();
  }
  return *metrics_;
}

double Printer::TextWidth(const QString& text) const {
  // The argument metrics() is evaluated before widest runs, so widths kept for an earlier font are
  // cleared before the lookup.
  return std::round(textWidths_.widest(metrics(), text));
}

double Printer::TextHeight(const QString& text) const {
  // The line height is rounded before multiplying, which matches the step setText makes from line
  // to line. At a height of 230, "a\nb" gives 460; an empty text counts as one line.
  return std::round(metrics().height()) * double(text.count(QLatin1Char('\n')) + 1);
}

void Printer::setText(const QString& text) {
  asOperation([&] {
    // Comes before any position is read, since the heading is printed at the current position.
    flushHeldTable();
    lastText_ = text;
    // A line ends with "\n" or "\r\n"; the carriage return is no character of
    // the line.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
      if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    const double lineHeight = TextHeight(QStringLiteral("X"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
      if (i > 0) {
        currentX_ = state_.marginLeft;
        currentY_ += lineHeight;
      }
      // An empty line only moves the position, so a text ending in "\n" leaves it at the left
      // margin one line down.
      if (lines[i].isEmpty()) continue;
      PageOp op = makeOp(PageOp::Kind::Text);
      if (state_.textAlign != 0 && state_.textAngle == 0 && !document_.pages.isEmpty()) {
        const double right = document_.pages.last().width - state_.marginRight;
        const double width = TextWidth(lines[i]);
        currentX_ = state_.textAlign == 1 ? right - width : (state_.marginLeft + right - width) / 2;
      }
      op.x1 = currentX_;
      op.y1 = currentY_;
      op.text = lines[i];
      addOp(std::move(op));
      // Also runs while measuring, when addOp records nothing, so the position ends where printing
      // would leave it. Turned text does not move it sideways.
      if (state_.textAngle == 0) currentX_ += TextWidth(lines[i]);
    }
  });
}

void Printer::DrawLine(const QVariant& x1, const QVariant& y1, const QVariant& x2, const QVariant& y2,
                       const QVariant& color) {
  asOperation([&] {
    double v[4];
    if (!readLengths({&x1, &y1, &x2, &y2}, v)) return;
    PageOp op = makeOp(PageOp::Kind::Line);
    // An invalid variant is the default argument and means the pen's colour. A colour that cannot
    // be read refuses the whole line.
    if (color.isValid()) {
      const auto lineColor = automation::cOleColor(color);
      if (!lineColor) {
        automation::errorState().set(kInvalidPropertyValue, QStringLiteral("Invalid property value"));
        return;
      }
      op.penColor = canvas::translateColor(lineColor.value());
    }
    op.x1 = v[0];
    op.y1 = v[1];
    op.x2 = v[2];
    op.y2 = v[3];
    addOp(std::move(op));
  });
}

void Printer::DrawRectangle(const QVariant& x1, const QVariant& y1, const QVariant& x2, const QVariant& y2) {
  asOperation([&] {
    double v[4];
    if (!readLengths({&x1, &y1, &x2, &y2}, v)) return;
    PageOp op = makeOp(PageOp::Kind::Rectangle);
    // Sorts the corners so that x1, y1 is the top left: (3000, 500) and (1000, 2000) become (1000,
    // 500) and (3000, 2000).
    op.x1 = std::min(v[0], v[2]);
    op.y1 = std::min(v[1], v[3]);
    op.x2 = std::max(v[0], v[2]);
    op.y2 = std::max(v[1], v[3]);
    addOp(std::move(op));
  });
}

void Printer::DrawCircle(const QVariant& x, const QVariant& y, const QVariant& radius,
                         const QVariant& startAngle, const QVariant& endAngle) {
  asOperation([&] {
    double v[3];
    if (!readLengths({&x, &y, &radius}, v)) return;
    PageOp op = makeOp(PageOp::Kind::Circle);
    op.x1 = v[0];
    op.y1 = v[1];
    // For a circle x2 carries the radius, and a negative one loses its sign.
    op.x2 = std::abs(v[2]);
    // Both angles are needed; with only one given, the full circle is drawn. They are read as
    // plain numbers, not lengths, so units are not accepted.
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
  });
}

void Printer::DrawPicture(const QImage& picture, const QVariant& left, const QVariant& top,
                          const QVariant& width, const QVariant& height) {
  asOperation([&] {
    double v[4];
    // An empty picture is skipped here without an error; the overload taking a variant reports it.
    if (picture.isNull() || !readLengths({&left, &top, &width, &height}, v)) return;
    PageOp op = makeOp(PageOp::Kind::Picture);
    op.x1 = v[0];
    op.y1 = v[1];
    // The operation stores the opposite corner, not the width and height.
    op.x2 = v[0] + v[2];
    op.y2 = v[1] + v[3];
    op.picture = picture;
    addOp(std::move(op));
  });
}

void Printer::DrawPicture(const QVariant& picture, const QVariant& left, const QVariant& top,
                          const QVariant& width, const QVariant& height, int mode) {
  QImage image = picture.value<QImage>();
  if (image.isNull() && picture.canConvert<QPixmap>()) image = picture.value<QPixmap>().toImage();
  if (image.isNull()) {
    automation::errorState().set(kInvalidPropertyValue, QStringLiteral("Invalid picture"));
    return;
  }
  double v[4];
  if (!readLengths({&left, &top, &width, &height}, v)) return;
  double w = v[2], h = v[3];
  // A box without a positive width and height is not fitted and passes through as given. For a
  // picture of 200 by 100 in a box of 4000 by 3000 the scale is min(20, 30) = 20, giving 4000 by
  // 2000.
  if (mode == 5 && w > 0 && h > 0) {
    // Fit into the box keeping the picture's proportions, at its top-left corner.
    const double scale = std::min(w / image.width(), h / image.height());
    w = image.width() * scale;
    h = image.height() * scale;
  }
  // The QImage argument selects the other overload, and the lengths, now plain numbers, are read
  // there again as twips.
  DrawPicture(image, v[0], v[1], w, h);
}

bool Printer::SaveDoc(const QString& path, bool allPages) {
  Q_UNUSED(allPages);
  QString error;
  // On failure the caller gets false, and the text filled in by save goes to the error state.
  if (document_.save(path, &error)) return true;
  automation::errorState().set(75, error);
  return false;
}

}  // namespace zevaro::printer
