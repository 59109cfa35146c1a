// The page header of every report page, the header document, and the
// placement of texts in millimetres.
#include "report/page_header.h"

#include <QLocale>

#include "common/language_text.h"
#include "common/text_routines.h"
#include "platform/automation/error_state.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/automation/operation.h"
#include "platform/printer/printer.h"

namespace zevaro::report {

namespace {

using printer::Printer;

// Prints what surrounds a report page's own content: a turned imprint at the left edge, a
// three-column table with patient, title and period, a footer, and single texts at millimetre
// positions. Access to the printer mostly goes through Surface, which turns the dispatch ids below
// into late-bound writes, reads and calls. The printer keeps its position, angle, margins and open
// table between calls, so the order of the writes matters. printHeaderDocument opens and closes a
// document around a callback, while printPageHeader prints on the surface as it stands.
constexpr qint32 kOrientation = 9;
constexpr qint32 kPaperSize = 13;
constexpr qint32 kPageWidth = 31;
constexpr qint32 kPageHeight = 32;
constexpr qint32 kMarginLeft = 49;
constexpr qint32 kMarginTop = 50;
constexpr qint32 kMarginRight = 51;
constexpr qint32 kMarginBottom = 52;
constexpr qint32 kStartDoc = 65;
constexpr qint32 kEndDoc = 66;
constexpr qint32 kBrushStyle = 74;
constexpr qint32 kPenWidth = 76;
constexpr qint32 kPageCount = 90;
constexpr qint32 kFooter = 95;
constexpr qint32 kFont = 96;
constexpr qint32 kText = 105;
constexpr qint32 kCurrentX = 106;
constexpr qint32 kCurrentY = 107;
constexpr qint32 kTextAngle = 109;
constexpr qint32 kTableBorder = 132;
constexpr qint32 kStartTable = 159;
constexpr qint32 kEndTable = 160;
constexpr qint32 kTableCell = 161;

// Table cell settings.
constexpr int kRows = 1;
constexpr int kColumns = 2;
constexpr int kColumnWidth = 13;
constexpr int kCellText = 18;
constexpr int kCellAlignment = 19;
constexpr int kCellBackColor = 20;
constexpr int kCellFontName = 23;
constexpr int kCellFontSize = 24;
constexpr int kCellBold = 25;
constexpr quint32 kHeadingShade = 14737632;  // light grey

// Holds a reference and owns nothing, so the printer must outlive it. set and call drop the result
// of the late-bound access, so callers here get no sign of a refused write.
class Surface {
 public:
  explicit Surface(Printer& vsp) : vsp_(vsp) {}
  void set(qint32 id, const QVariant& value, const QVariantList& args = {}) {
    automation::setById(&vsp_, Printer::dispatchTable(), id, value, args);
  }
  QVariant get(qint32 id) { return automation::getById(&vsp_, Printer::dispatchTable(), id).value(); }
  void call(qint32 id, const QVariantList& args = {}) {
    automation::callById(&vsp_, Printer::dispatchTable(), id, args);
  }
  // The table property is indexed by setting, then row, then column; rows and columns count from 1
  // in the calls below.
  void cell(int setting, int row, int column, const QVariant& value) {
    set(kTableCell, value, {setting, row, column});
  }

 private:
  Printer& vsp_;
};

void setMargins(Surface& vsp) {
  for (qint32 id : {kMarginLeft, kMarginRight, kMarginTop, kMarginBottom})
    vsp.set(id, QStringLiteral("20mm"));
}

// The full names of the weekdays whose digits (1 Sunday .. 7 Saturday) occur.
QString weekdayNames(const QString& days) {
  // The loop runs over the weekdays and not over the text, so the names come in week order and
  // once each: "7117" gives Sunday, Saturday. Other characters are ignored, and a text without
  // digits 1 to 7 gives an empty string.
  QStringList names;
  for (int d = 1; d <= 7; ++d) {
    if (!days.contains(QChar(u'0' + d))) continue;
    // Date value d is 31 December 1899 (a Sunday) for d = 1, and so on.
    names.append(automation::oleFormat(QVariant(double(d)), QStringLiteral("dddd")));
  }
  return names.join(QStringLiteral(", "));
}

}  // namespace

QVariant mm(const QVariant& n) {
  const auto whole = automation::cInt(n);
  // Half to even means 2.5 becomes "2mm" and 3.5 becomes "4mm".
  if (!whole) return {};
  return QString::number(whole.value()) + QStringLiteral("mm");
}

QString databaseFileName(const QString& path) {
  QString windowsForm = path;
  // Both separators become one kind before the split, on a copy, so "C:/data\x.mdb" is cut at its
  // last separator whichever it is.
  windowsForm.replace(QLatin1Char('/'), QLatin1Char('\\'));
  return common::ExtractFromPath(windowsForm, 2);
}

qint16 pageMeasure(double twips) {
  const float inches = float(twips / 1440.0);
  // Letter paper is 12240 twips wide: 8.5 inches times 23 is 195.5, which rounds to the even 196.
  return qint16(automation::roundHalfEven(double(inches * 23.0F)));
}

void printTextAtMm(Printer& surface, const QVariant& x, const QVariant& y, const QString& text) {
  Surface vsp(surface);
  // The position has to be in place before the text is written, because writing kText is what
  // prints.
  vsp.set(kCurrentX, mm(x));
  vsp.set(kCurrentY, mm(y));
  vsp.set(kText, text);
  automation::errorState().clear();
}

PageHeaderFrame printPageHeader(Printer& surface, const database::PatientRecord& patient,
                                const QString& title, const common::ReportParams& params) {
  Surface vsp(surface);
  PageHeaderFrame frame;
  vsp.set(kBrushStyle, 1);
  vsp.set(kPenWidth, 1);
  vsp.set(kTableBorder, 7);
  setMargins(vsp);
  const int paper = vsp.get(kPaperSize).toInt();
  // The positions and widths below exist only for A4 and Letter, so another paper size is switched
  // to A4. The size is read again for a4 because this write may have changed it.
  if (paper != printer::kPaperA4 && paper != printer::kPaperLetter) vsp.set(kPaperSize, printer::kPaperA4);
  const bool portrait = vsp.get(kOrientation).toInt() == printer::kPortrait;
  const bool a4 = vsp.get(kPaperSize).toInt() == printer::kPaperA4;
  // The imprint starts near the bottom of the page because its text runs upwards from here.
  vsp.set(kCurrentY, portrait ? (a4 ? "270mm" : "250mm") : (a4 ? "170mm" : "172mm"));
  frame.pageWidth = pageMeasure(vsp.get(kPageWidth).toDouble());
  frame.pageHeight = pageMeasure(vsp.get(kPageHeight).toDouble());

  // The side imprint running up the left edge.
  vsp.set(kCurrentX, QStringLiteral("10mm"));
  // The surface's font object.
  if (QObject* font = vsp.get(kFont).value<QObject*>()) {
    automation::setByName(font, QStringLiteral("Name"), QStringLiteral("arial"));
    automation::setByName(font, QStringLiteral("Size"), 5);
    automation::setByName(font, QStringLiteral("Bold"), false);
  }
  vsp.set(kTextAngle, 900);
  if (const auto imprint = common::loadres(5890)) vsp.set(kText, *imprint);
  // The angle stays on the surface until changed, so it goes back to 0 before the table and the
  // page's own texts.
  vsp.set(kTextAngle, 0);

  vsp.set(kCurrentY, portrait ? "10mm" : "20mm");
  // The middle column takes what the two 30 mm columns leave between the 20 mm margins: on A4
  // portrait 210 - 40 - 60 = 110, on A4 landscape 297 - 40 - 60 = 197.
  const char* middleWidth = portrait ? (a4 ? "110mm" : "112mm") : (a4 ? "197mm" : "180mm");
  vsp.set(kMarginLeft, QStringLiteral("20mm"));

  vsp.call(kStartTable);
  vsp.set(kTableCell, 3, {kColumns});
  vsp.set(kTableCell, 2, {kRows});
  vsp.set(kTableBorder, 7);
  vsp.set(kTableCell, true, {0, 1});
  // The row index is left empty because a width belongs to the whole column.
  vsp.set(kTableCell, QStringLiteral("30mm"), {kColumnWidth, QVariant(), 1});
  vsp.set(kTableCell, QString::fromLatin1(middleWidth), {kColumnWidth, QVariant(), 2});
  vsp.set(kTableCell, QStringLiteral("30mm"), {kColumnWidth, QVariant(), 3});

  // A missing text still leaves the cell formatted, only without content, so a language text that
  // cannot be loaded does not stop the header.
  const auto fillCell = [&](int row, int column, bool bold, int size, const std::optional<QString>& text,
                            bool shaded) {
    if (shaded) vsp.cell(kCellBackColor, row, column, kHeadingShade);
    vsp.cell(kCellAlignment, row, column, 7);
    vsp.cell(kCellBold, row, column, bold);
    vsp.cell(kCellFontName, row, column, QStringLiteral("arial"));
    vsp.cell(kCellFontSize, row, column, size);
    if (text) vsp.cell(kCellText, row, column, *text);
  };
  fillCell(1, 1, true, 8, common::loadres(1110), true);
  QString named = patient.firstname + QLatin1Char(' ') + patient.name;
  // A birthday of 0 stands for none; the line break is added only together with a date, so the
  // cell then keeps a single line.
  if (patient.birthday != 0)
    named += QStringLiteral("\r\n") + automation::oleFormat(patient.birthday, QStringLiteral("dd.mm.yyyy"));
  fillCell(2, 1, false, 8, named, false);
  fillCell(1, 2, true, 10, title, false);
  // An empty Days or "0" means no weekday restriction to print, and the second cell of the middle
  // column stays unfilled.
  if (!params.Days.isEmpty() && params.Days != QStringLiteral("0")) {
    const QString names = weekdayNames(params.Days);
    if (!names.isEmpty()) fillCell(2, 2, false, 8, common::loadres(5891, {names}), false);
  }
  fillCell(1, 3, true, 8, common::loadres(1111), true);
  const QString period =
      automation::oleFormat(params.datefrom, QStringLiteral("Short Date")) + QStringLiteral(" - ") +
      automation::oleFormat(params.DateUntil, QStringLiteral("Short Date")) + QStringLiteral("\r\n") +
      automation::oleFormat(params.TimeFrom, QStringLiteral("Short Time")) + QStringLiteral(" - ") +
      automation::oleFormat(params.TimeUntil, QStringLiteral("Short Time"));
  fillCell(2, 3, false, 8, period, false);
  // Read while the table is still open, when the position is still the table's top; the page rule
  // is placed by this value.
  frame.tableTop = surface.currentY();
  vsp.call(kEndTable);
  return frame;
}

void printHeaderDocument(Printer& surface, const QString& databaseName, const QString& title,
                         short paperFormat, const std::function<void()>& printHeader) {
  Surface vsp(surface);
  // The old footer is cleared before the document starts, so the first page does not begin with
  // the one left from an earlier document.
  vsp.set(kFooter, QString());
  vsp.set(kPaperSize, printer::kPaperA4);
  vsp.set(kOrientation, paperFormat);
  vsp.call(kStartDoc);
  // The footer is written before the header prints: a page takes a footer
  // only while nothing is printed on it. The page count is the same.
  const auto footer = common::loadres(
      1050, {databaseFileName(databaseName), title, QString::number(vsp.get(kPageCount).toInt())});
  if (footer) {
    QString text = *footer;
    // This runs after the file name and title are filled in, so an "&" in them disappears too:
    // "A&B" prints as "AB".
    common::replace(text, QStringLiteral("&"), QString());
    vsp.set(kFooter, text);
  }
  // The callback must hold a function, since calling an empty std::function throws and kEndDoc
  // would not be reached.
  printHeader();
  vsp.call(kEndDoc);
  automation::errorState().clear();
}

void resetPageMargins(Printer& surface) {
  Surface vsp(surface);
  setMargins(vsp);
}

}  // namespace zevaro::report
