#pragma once

#include <QFontMetricsF>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

#include "platform/automation/operation.h"
#include "platform/canvas/text_widths.h"
#include "platform/printer/page_document.h"
#include "platform/printer/page_table.h"
#include "platform/printer/table_fonts.h"

namespace zevaro::automation {
class DispatchTable;
}

namespace zevaro::printer {

class Printer;

// The printing control's font object: its members write through to the
// control's current font.
class PrinterFont : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString Name READ Name WRITE setName)
  Q_PROPERTY(double Size READ Size WRITE setSize)
  Q_PROPERTY(bool Bold READ Bold WRITE setBold)
  Q_PROPERTY(bool Italic READ Italic WRITE setItalic)
  Q_PROPERTY(bool Underline READ Underline WRITE setUnderline)

 public:
  explicit PrinterFont(Printer& printer);
  QString Name() const;
  void setName(const QString& name);
  double Size() const;
  void setSize(double size);
  bool Bold() const;
  void setBold(bool bold);
  bool Italic() const;
  void setItalic(bool italic);
  bool Underline() const;
  void setUnderline(bool underline);

 private:
  Printer& printer_;
};

// The printing control: a document of pages in twips that the report and the
// charts draw on through the members below (by name or typed). Lengths are
// numbers in twips or texts with a unit ("20mm", "0.3mm"). Every drawing call is
// recorded as an operation of the current page; the document renders to PDF,
// page images and the system's printer (PageDocument).
class Printer : public QObject {
  Q_OBJECT
  Q_PROPERTY(int Orientation READ Orientation WRITE setOrientation)
  Q_PROPERTY(int PaperSize READ PaperSize WRITE setPaperSize)
  Q_PROPERTY(double PageWidth READ PageWidth)
  Q_PROPERTY(double PageHeight READ PageHeight)
  Q_PROPERTY(QVariant MarginLeft READ marginLeftValue WRITE setMarginLeft)
  Q_PROPERTY(QVariant MarginTop READ marginTopValue WRITE setMarginTop)
  Q_PROPERTY(QVariant MarginRight READ marginRightValue WRITE setMarginRight)
  Q_PROPERTY(QVariant MarginBottom READ marginBottomValue WRITE setMarginBottom)
  Q_PROPERTY(QString fontname READ fontname WRITE setFontname)
  Q_PROPERTY(double fontsize READ fontsize WRITE setFontsize)
  Q_PROPERTY(bool FontBold READ FontBold WRITE setFontBold)
  Q_PROPERTY(bool FontItalic READ FontItalic WRITE setFontItalic)
  Q_PROPERTY(bool FontUnderline READ FontUnderline WRITE setFontUnderline)
  Q_PROPERTY(QObject* Font READ fontObject)
  Q_PROPERTY(int TextAlign READ TextAlign WRITE setTextAlign)
  Q_PROPERTY(QString TableSep READ TableSep WRITE setTableSep)
  Q_PROPERTY(quint32 TextColor READ TextColor WRITE setTextColor)
  Q_PROPERTY(quint32 PenColor READ PenColor WRITE setPenColor)
  Q_PROPERTY(QVariant PenWidth READ penWidthValue WRITE setPenWidth)
  Q_PROPERTY(int PenStyle READ PenStyle WRITE setPenStyle)
  Q_PROPERTY(quint32 BrushColor READ BrushColor WRITE setBrushColor)
  Q_PROPERTY(int BrushStyle READ BrushStyle WRITE setBrushStyle)
  Q_PROPERTY(int FillStyle READ BrushStyle WRITE setFillStyle)
  Q_PROPERTY(QVariant CurrentX READ currentXValue WRITE setCurrentX)
  Q_PROPERTY(QVariant CurrentY READ currentYValue WRITE setCurrentY)
  Q_PROPERTY(QString Text READ Text WRITE setText)
  Q_PROPERTY(int TextAngle READ TextAngle WRITE setTextAngle)
  Q_PROPERTY(QString AbortCaption READ AbortCaption WRITE setAbortCaption)
  Q_PROPERTY(QString AbortTextButton MEMBER abortTextButton_)
  Q_PROPERTY(QString AbortText MEMBER abortText_)
  Q_PROPERTY(QString AbortTextDevice MEMBER abortTextDevice_)
  Q_PROPERTY(bool AbortWindow MEMBER abortWindow_)
  Q_PROPERTY(QString PageCaption READ PageCaption WRITE setPageCaption)
  Q_PROPERTY(QString Footer READ Footer WRITE setFooter)
  Q_PROPERTY(int TableBorder READ TableBorder WRITE setTableBorder)
  Q_PROPERTY(int PrintQuality MEMBER printQuality_)
  Q_PROPERTY(int ColorMode READ ColorMode WRITE setColorMode)
  Q_PROPERTY(int Duplex READ Duplex WRITE setDuplex)
  Q_PROPERTY(QString Device MEMBER device_)
  Q_PROPERTY(double Zoom READ Zoom WRITE setZoom)
  Q_PROPERTY(int PreviewPage READ PreviewPage WRITE setPreviewPage)
  Q_PROPERTY(bool Preview MEMBER preview_)
  Q_PROPERTY(int PageCount READ pageCount)
  Q_PROPERTY(int Action READ Action WRITE setAction)

 public:
  explicit Printer(QObject* parent = nullptr);
  ~Printer() override;

  // The dispatch identifiers of the members that callers reach by id.
  static const automation::DispatchTable& dispatchTable();

  // Action codes.
  static constexpr int kActionEndDoc = 6;
  static constexpr int kActionAbandon = 7;
  static constexpr int kActionPrint = 11;

  // Document and pages. Drawing outside a document starts one.
  Q_INVOKABLE void StartDoc();
  Q_INVOKABLE void EndDoc();
  Q_INVOKABLE void NewPage();
  bool inDocument() const { return inDocument_; }
  const PageDocument& document() const { return document_; }
  PageDocument& document() { return document_; }
  int pageCount() const { return int(document_.pages.size()); }
  // Measuring: while on, drawing adds nothing to the document, tables break
  // no page and raise no events, and the current position advances as in
  // print. Blocks that must stand together are measured first and then
  // printed where they fit.
  void setMeasuring(bool on) { measuring_ = on; }
  bool measuring() const { return measuring_; }
  const QList<PageOp>& pageOps(int index) const;

  // The whole of the settings below at once.
  const PageState& pageState() const { return state_; }
  void setPageState(const PageState& state) { state_ = state; }

  int Orientation() const { return state_.orientation; }
  void setOrientation(int orientation);
  int PaperSize() const { return state_.paperSize; }
  void setPaperSize(int paperSize);
  double PageWidth() const;
  double PageHeight() const;

  double marginLeft() const { return state_.marginLeft; }
  double marginTop() const { return state_.marginTop; }
  double marginRight() const { return state_.marginRight; }
  double marginBottom() const { return state_.marginBottom; }
  void setMarginLeft(const QVariant& value) { setLength(state_.marginLeft, value); }
  void setMarginTop(const QVariant& value) { setLength(state_.marginTop, value); }
  void setMarginRight(const QVariant& value) { setLength(state_.marginRight, value); }
  void setMarginBottom(const QVariant& value) { setLength(state_.marginBottom, value); }

  QString fontname() const { return state_.font.name; }
  void setFontname(const QString& name);
  double fontsize() const { return state_.font.size; }
  void setFontsize(double size);
  bool FontBold() const { return state_.font.bold; }
  void setFontBold(bool bold) { state_.font.bold = bold; }
  bool FontItalic() const { return state_.font.italic; }
  void setFontItalic(bool italic) { state_.font.italic = italic; }
  bool FontUnderline() const { return state_.font.underline; }
  void setFontUnderline(bool underline) { state_.font.underline = underline; }
  const PageFont& font() const { return state_.font; }
  void setFont(const PageFont& font) { state_.font = font; }
  // The font object (member "Font"): Name, Size, Bold, Italic, Underline.
  QObject* fontObject() const { return fontObject_; }

  // Horizontal alignment of printed texts: 0 at the current position, 1
  // ending at the right margin, 2 centred between the margins.
  int TextAlign() const { return state_.textAlign; }
  void setTextAlign(int align);

  // The table separators: the cell separator, then the row separator.
  QString TableSep() const { return state_.tableSep; }
  void setTableSep(const QString& separators);

  quint32 TextColor() const { return state_.textColor; }
  void setTextColor(quint32 color) { state_.textColor = color; }
  quint32 PenColor() const { return state_.penColor; }
  void setPenColor(quint32 color) { state_.penColor = color; }
  double penWidth() const { return state_.penWidth; }
  void setPenWidth(const QVariant& value) { setLength(state_.penWidth, value); }
  int PenStyle() const { return state_.penStyle; }
  void setPenStyle(int style) { state_.penStyle = style; }
  quint32 BrushColor() const { return state_.brushColor; }
  void setBrushColor(quint32 color) { state_.brushColor = color; }
  int BrushStyle() const { return state_.brushStyle; }
  void setBrushStyle(int style) { state_.brushStyle = style; }
  // The fill of shapes by its other name: the same codes as BrushStyle (0
  // solid, 1 none, 2 to 7 hatched); another value is refused.
  void setFillStyle(int style);

  double currentX() const { return currentX_; }
  double currentY() const { return currentY_; }
  void setCurrentX(const QVariant& value) { setLength(currentX_, value); }
  void setCurrentY(const QVariant& value) { setLength(currentY_, value); }

  // Assigning a text prints it at the current position (its top-left corner),
  // turned by TextAngle; the position then moves past the text. Further lines of
  // a text start at the left margin.
  QString Text() const { return lastText_; }
  void setText(const QString& text);
  int TextAngle() const { return state_.textAngle; }
  void setTextAngle(int tenthsOfDegree) { state_.textAngle = tenthsOfDegree; }

  QString AbortCaption() const { return abortCaption_; }
  void setAbortCaption(const QString& caption) { abortCaption_ = caption; }

  // The abort window: while AbortWindow is on and the program has a display,
  // it is shown from the start of a document to its end, with the caption,
  // the texts and a cancel button. Its cancel raises AbortRequested and
  // stays noted until the next document starts.
  QWidget* abortWindow() const { return abortDialog_; }
  bool abortRequested() const { return abortRequested_; }

  // Called right after each Working event, outside the signal, by the
  // surface's owner: it lets the owner's pending events run (through
  // automation::hostCode, so that a host that destroys the owner or the
  // surface meanwhile ends the operation under way there).
  void setWorkingHandler(std::function<void()> handler) { workingHandler_ = std::move(handler); }

  // The word the preview puts before a page's number ("Page 2").
  QString PageCaption() const { return pageCaption_; }
  void setPageCaption(const QString& caption) { pageCaption_ = caption; }
  QString previewPageText() const;

  // Repaints the preview of the document; the document is not changed.
  Q_INVOKABLE void Refresh() { automation::emitToHost(this, &Printer::PreviewChanged); }

  // Size of a text in the current font, twips.
  Q_INVOKABLE double TextWidth(const QString& text) const;
  Q_INVOKABLE double TextHeight(const QString& text) const;

  // A line in the current pen; with a colour, in that colour instead of the
  // pen's (the pen keeps its own).
  Q_INVOKABLE void DrawLine(const QVariant& x1, const QVariant& y1, const QVariant& x2, const QVariant& y2,
                            const QVariant& color = QVariant());
  // A rectangle from any two opposite corners: outlined with the pen, filled by
  // the brush.
  Q_INVOKABLE void DrawRectangle(const QVariant& x1, const QVariant& y1, const QVariant& x2,
                                 const QVariant& y2);
  // A circle about (x, y); with a start and an end angle (radians, counter-clockwise
  // from 3 o'clock) the pie sector between them.
  Q_INVOKABLE void DrawCircle(const QVariant& x, const QVariant& y, const QVariant& radius,
                              const QVariant& startAngle = QVariant(), const QVariant& endAngle = QVariant());
  // Draws a picture scaled into the box (left, top, width, height).
  void DrawPicture(const QImage& picture, const QVariant& left, const QVariant& top, const QVariant& width,
                   const QVariant& height);

  // The same by late binding: the picture is a QImage (or QPixmap) in a
  // variant; mode 5 fits it into the box keeping its proportions, any other
  // mode stretches it.
  Q_INVOKABLE void DrawPicture(const QVariant& picture, const QVariant& left, const QVariant& top,
                               const QVariant& width, const QVariant& height, int mode = 0);

  // Saves the document in the page document format; false when it cannot.
  // The second argument (the control's "save all pages" switch) is accepted
  // and has no further meaning: the whole document is always saved.
  Q_INVOKABLE bool SaveDoc(const QString& path, bool allPages = true);

  // Footer text of the pages: up to three parts separated by "|" (left,
  // centred, right; "%d" is the page's number), printed under the bottom margin when a page is finished,
  // between the left and the right margin as the page's event 28 left them
  // (whatever the margins are when the page ends). The centred part never
  // covers the other two: it moves aside, and a part too long for the room
  // between them is set smaller and, when still too long, on further lines.
  // A page takes the text it finds when it starts; a page nothing has been
  // printed on yet (besides what its page events drew) also takes a later one.
  QString Footer() const { return footer_; }
  void setFooter(const QString& text);

  // Tables: StartTable begins a definition; AddTable adds a header row (when
  // the header is not empty) and body rows in the column format, cells
  // separated by "|" and rows by ";"; EndTable prints the table at the current
  // position (breaking onto new pages, the header row repeated) and leaves the
  // position below it. AddTable outside a definition prints at once.
  Q_INVOKABLE void StartTable();
  Q_INVOKABLE void AddTable(const QString& format, const QString& header, const QString& body,
                            const QVariant& headerShade = QVariant(), const QVariant& bodyShade = QVariant(),
                            bool append = false);
  Q_INVOKABLE void EndTable();
  bool tableOpen() const { return tableOpen_; }
  const PageTable& table() const { return table_; }
  // A table outside StartTable whose first row does not fit below the current
  // position begins on a new page; with append it continues the columns of
  // the table before it without printing its header row again.
  //
  // A body row flagged with setting 0 stays on the page of the row before it
  // (a group of such rows begins the next page together when it does not fit
  // below the position and fits on a page). The header row stays with the
  // first body row. A row taller than an empty page goes on line by line,
  // each page taking the lines that end above its footer.
  //
  // HoldTableAsHeading: the next table printed is not printed at once but
  // held as the heading of the table printed after it. The heading then
  // stands on the page of that table's first body row and again above the
  // header row on every page the table runs onto. Anything else printed
  // first prints the held heading where the position then is.
  void HoldTableAsHeading() { holdTable_ = true; }
  // The height in twips that the rows of body (a table body as given to
  // AddTable) take in the current font, in the column format; 0 for a format
  // that cannot be read.
  double tableBodyHeight(const QString& format, const QString& body) const;
  //
  // Table settings: (setting) the whole table, (setting, row) a row,
  // (setting, row, column) a cell, (setting, empty, column) a column,
  // (setting, row, column, row2, column2) every cell of a range. Settings:
  // 0 row flag (kept with the previous row), 8 row flag (accepted; it does
  // not bind rows together), 1 body rows, 2 columns, 7 row height (without a row:
  // the height of the next row added), 13 column width, 14 and 17 columns
  // spanned by the cell, 18 text, 19 alignment, 20 back colour, 21 text
  // colour, 23 font name, 24 font size, 25 bold, 26 italic, 29 a picture in
  // the cell, 30 the picture's alignment. Alignment codes 0..8: horizontal
  // code % 3 (left, centre, right), vertical code / 3 (top, middle, bottom).
  Q_INVOKABLE QVariant TableCell(int setting, const QVariant& row = QVariant(),
                                 const QVariant& column = QVariant()) const;
  Q_INVOKABLE QVariant TableCell(int setting, const QVariant& row, const QVariant& column,
                                 const QVariant& row2, const QVariant& column2) const;
  Q_INVOKABLE void setTableCell(int setting, const QVariant& value);
  Q_INVOKABLE void setTableCell(int setting, const QVariant& row, const QVariant& value);
  Q_INVOKABLE void setTableCell(int setting, const QVariant& row, const QVariant& column,
                                const QVariant& value);
  Q_INVOKABLE void setTableCell(int setting, const QVariant& row, const QVariant& column,
                                const QVariant& row2, const QVariant& column2, const QVariant& value);
  int TableBorder() const { return state_.tableBorder; }
  void setTableBorder(int border) { state_.tableBorder = border; }

  // Document tags: a text attached to the current page (a bookmark of the
  // converted document).
  Q_INVOKABLE void StartTag(const QString& text);
  Q_INVOKABLE void EndTag();

  // Print settings applied when the document goes to the system's printer:
  // quality -4 high, -3 medium, -2 low (0 the printer's own); colour mode 1
  // monochrome, 2 colour; duplex 1 one-sided, 2 two-sided.
  int ColorMode() const { return colorMode_; }
  void setColorMode(int mode) { colorMode_ = mode; }
  int Duplex() const { return duplex_; }
  void setDuplex(int mode) { duplex_ = mode; }

  // Preview: the page shown (from 1; 0 shows the first) at a zoom in percent.
  double Zoom() const { return zoom_; }
  void setZoom(double percent);
  int PreviewPage() const { return previewPage_; }
  void setPreviewPage(int page);
  QImage previewImage() const;

  // Action codes: 6 ends the document, 7 abandons it, 11 prints it on the
  // printer named by Device (the system's default when empty). Reads give 0.
  int Action() const { return 0; }
  void setAction(int code);

  // The owner of the surface (the control that prints on it) answers each of
  // the page events below first, then lets the handlers connected to it run
  // by calling `raise`, in the scope it chooses: a report run makes them the
  // host's turn, as every other event it lets through. Without an owner the
  // connected handlers alone answer.
  using PageEvent = void (Printer::*)();
  using EventOwner = std::function<void(PageEvent event, const std::function<void()>& raise)>;
  void setEventOwner(EventOwner owner) { eventOwner_ = std::move(owner); }
  // The owner that builds its document on the surface refuses the host's
  // orders to it meanwhile (`Action`, `StartDoc`, `EndDoc`, `NewPage`, which
  // would end, abandon, print or restart that document half built):
  // `refused` tells whether an order given now is refused, and says so
  // itself. Without a guard every order is carried out.
  void setOrderGuard(std::function<bool()> refused) { orderGuard_ = std::move(refused); }

 signals:
  // Page events, with their numbers in the control's event interface. When a
  // page starts: 27, then 28 (the footer area is laid out: the margins at the
  // end of this event bound the page's footer text), 30 (the footer area
  // is done), 29 (the position stands at the top margin), then 22.
  void StartDocEvent();  // 20: a document started
  void Working();        // 22: the document is being produced; let pending events run
  void NewPageEvent();   // 27: a page started
  void BeforeFooter();   // 28: the page's footer area is laid out
  void AfterHeader();    // 29: the page's body begins at the current position
  void AfterFooter();    // 30: the page's footer area is done
  // Not in the control's event interface: the abort window's cancel, and a
  // request to repaint the preview.
  void AbortRequested();
  void PreviewChanged();

 private:
  QVariant marginLeftValue() const { return state_.marginLeft; }
  QVariant marginTopValue() const { return state_.marginTop; }
  QVariant marginRightValue() const { return state_.marginRight; }
  QVariant marginBottomValue() const { return state_.marginBottom; }
  QVariant penWidthValue() const { return state_.penWidth; }
  QVariant currentXValue() const { return currentX_; }
  QVariant currentYValue() const { return currentY_; }

  // Stores a length; an unreadable one is refused with the invalid-value error.
  bool setLength(double& target, const QVariant& value);
  bool readLengths(std::initializer_list<const QVariant*> values, double* out);
  Page& currentPage();
  Page newPageWithSettings() const;
  PageOp makeOp(PageOp::Kind kind) const;
  void addOp(PageOp op);
  void beginPage();
  void closePage();
  // Raises a page event: the owner's answer and the host's handlers are
  // host code (automation::hostCode).
  void emitEvent(void (Printer::*signal)());
  // Runs one call of the surface that may raise its events (StartDoc,
  // NewPage, EndDoc, the drawing calls, a table's print, StartTag, Action) as an
  // operation of the surface: a host that destroys the surface in an answer
  // to one of its events ends the call there, and an operation it runs
  // inside (a report run, a chart's print) that lost what it holds ends too.
  template <class Body>
  void asOperation(Body&& body) {
    automation::runOperation(this, std::forward<Body>(body));
  }
  void printTable(const PageTable& table);
  void printDefinedTable();  // the table defined by AddTable or StartTable .. EndTable
  void printFooter();
  double tableRowHeight(const PageTable& table, int row) const;
  // Prints a row at top; with `from`, only the lines of each cell from that
  // line on, at most `count` of them (the cells in their printed order).
  void printTableRow(const PageTable& table, int row, double top, double height,
                     const QList<int>* from = nullptr, const QList<int>* count = nullptr);
  // Prints a row that is taller than an empty page, line by line over pages;
  // `newPage` begins the next page with its heading and header row.
  void printSplitRow(const PageTable& table, int row, double& y, const std::function<void()>& newPage);
  void flushHeldTable();
  bool setTableCellAt(int setting, const QVariant& row, const QVariant& column, const QVariant& value);
  bool setTableCellAt(int setting, int row, int column, const QVariant& value);
  void addTableRow(const QStringList& cells, const QVariant& shade);
  bool printToSystemPrinter();
  void showAbortWindow();
  void hideAbortWindow();

  PageDocument document_;
  bool inDocument_ = false;
  PageState state_;
  // Metrics of the current font and the widths measured with it; a change of
  // font drops them (charts measure the same few labels many times).
  const QFontMetricsF& metrics() const;
  mutable std::optional<PageFont> metricsFont_;
  mutable std::optional<QFontMetricsF> metrics_;
  mutable canvas::TextWidths textWidths_;
  mutable TableFonts tableFonts_;  // the fonts of the tables, with their measured widths
  PrinterFont* fontObject_ = nullptr;
  double currentX_ = 1440;
  double currentY_ = 1440;
  QString lastText_;
  QString abortCaption_;
  QString abortTextButton_;
  QString abortText_;
  QString abortTextDevice_;
  bool abortWindow_ = false;
  QPointer<QWidget> abortDialog_;
  bool abortRequested_ = false;
  QString pageCaption_ = QStringLiteral("Page");
  QString footer_;
  QString pageFooter_;
  double pageFooterLeft_ = 1440;
  double pageFooterRight_ = 1440;
  bool pageFresh_ = false;
  bool measuring_ = false;
  int inEvent_ = 0;
  std::function<void()> workingHandler_;
  EventOwner eventOwner_;
  std::function<bool()> orderGuard_;
  bool orderRefused() const;
  bool tableOpen_ = false;
  PageTable table_;
  // A table held as the heading of the next one, with the font and border
  // it was defined in.
  struct HeldTable {
    PageTable table;
    PageFont font;
    int border = 0;
  };
  bool holdTable_ = false;
  std::optional<HeldTable> heldTable_;
  int printQuality_ = 0;
  int colorMode_ = 2;
  int duplex_ = 1;
  QString device_;
  double zoom_ = 100;
  int previewPage_ = 0;
  bool preview_ = true;
};

}  // namespace zevaro::printer
