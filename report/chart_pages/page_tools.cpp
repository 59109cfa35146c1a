// Helpers shared by the chart pages: measurement texts, fonts, cell texts and
// the check of the entry's selection.
#include <QPainter>
#include <cmath>

#include "common/language_text.h"
#include "database/sql_criteria.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/printer/printer.h"
#include "report/chart_pages/chart_pages.h"
#include "report/report_control.h"

namespace zevaro::report::pages {

QString mmText(double millimetres) {
  return QString::number(qint64(automation::roundHalfEven(millimetres))) + QStringLiteral("mm");
}

// Italic is switched off as well, so that a slanted font set earlier does not carry over. The font
// stays in force after the call.
void setArial(printer::Printer& vsp, double size, bool bold) {
  vsp.setFontname(QStringLiteral("arial"));
  vsp.setFontsize(size);
  vsp.setFontBold(bold);
  vsp.setFontItalic(false);
}

double titleHeightMm(const printer::Printer& vsp) {
  return vsp.TextHeight(QStringLiteral("XXX")) / kTwipsPerMm;
}

// Runs print in measuring mode and reads where it left the cursor, in millimetres. Mode, page
// state and cursor are then put back so that the real print starts from the same place; whatever
// print changes outside the printer is not undone.
double measuredBottom(printer::Printer& vsp, const std::function<void()>& print) {
  const printer::PageState state = vsp.pageState();
  const double x = vsp.currentX(), y = vsp.currentY();
  // The earlier mode is kept rather than assumed off, so that a measurement nested in another
  // leaves the outer one still measuring.
  const bool measuring = vsp.measuring();
  vsp.setMeasuring(true);
  print();
  const double bottom = vsp.currentY() / kTwipsPerMm;
  vsp.setMeasuring(measuring);
  vsp.setPageState(state);
  vsp.setCurrentX(x);
  vsp.setCurrentY(y);
  return bottom;
}

// Stored text must not open cells or rows of its own: with the separators | and ; the text "a|b;c"
// becomes "a,b,c".
QString cellTextKeepingLines(const printer::Printer& vsp, const QString& stored) {
  QString out = stored;
  // The separators in force: the first character divides cells, the second rows.
  for (const QChar separator : vsp.TableSep()) out.replace(separator, QLatin1Char(','));
  return out;
}

QString cellText(const printer::Printer& vsp, const QString& stored) {
  QString out = cellTextKeepingLines(vsp, stored);
  // The pair goes first; replaced singly, its two characters would leave two spaces.
  out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  out.replace(QLatin1Char('\r'), QLatin1Char(' '));
  out.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return out;
}

bool checkSelection(Report& report, const ReportParams& params) {
  const bool daysValid = database::normalizeWeekdays(params.Days).has_value();
  const bool criteriaValid = database::normalizeValueCondition(params.Criteria).has_value();
  if (daysValid && criteriaValid) return true;
  // With both invalid, only the weekday list is named.
  const QString what = daysValid ? params.Criteria : params.Days;
  report.setstatus(common::loadres(5896, {what}).value_or(what));
  return false;
}

// A missing text becomes an empty string here; code that must leave its line out instead asks
// loadres itself.
QString text(int number, const QStringList& inserts) {
  return common::loadres(number, inserts).value_or(QString());
}

QString oneDecimal(const QVariant& value) {
  return automation::oleFormat(value, QStringLiteral("0.0"));
}

QString plainNumber(double value) {
  // Whole numbers, counts included, keep every digit.
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
    return QString::number(qint64(value));
  // Fractions pass through single precision, which drops digits a float cannot hold; a failed
  // conversion gives an empty text.
  return automation::cStr(QVariant(float(value))).valueOr(QString());
}

namespace {

// A Windows colour value (red in the low byte) as a Qt colour.
QColor windowsColor(quint32 value) {
  return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// Symbols are drawn on a picture of 100 x 100 twips in a space of 7 x 7 units.
constexpr int kUnit = 4;
constexpr int kSide = 7 * kUnit;

QImage blankSymbol() {
  QImage image(kSide, kSide, QImage::Format_ARGB32);
  image.fill(Qt::white);
  return image;
}

}  // namespace

QImage circleSymbol(quint32 color) {
  QImage image = blankSymbol();
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(windowsColor(color));
  // The centre is at 14 and the radius 11.5 pixels; with the one-pixel pen the circle ends at 12,
  // two pixels inside the 28-pixel picture.
  painter.drawEllipse(QPointF(3.5 * kUnit, 3.5 * kUnit), 3 * kUnit - 0.5, 3 * kUnit - 0.5);
  return image;
}

QImage squareSymbol(quint32 fill, quint32 outline, bool hatch) {
  QImage image = blankSymbol();
  QPainter painter(&image);
  const QRect box(0, 0, 6 * kUnit, 6 * kUnit);
  painter.setPen(QPen(windowsColor(outline), 1));
  painter.setBrush(windowsColor(fill));
  painter.drawRect(box);
  // The pattern paints only its lines, in the outline colour, so the fill stays visible between
  // them.
  if (hatch) painter.fillRect(box, QBrush(windowsColor(outline), Qt::DiagCrossPattern));
  return image;
}

}  // namespace zevaro::report::pages
