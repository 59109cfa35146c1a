// Helpers shared by the chart pages: measurement texts, fonts, cell texts and
// the check of the entry's selection.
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

void setArial(printer::Printer& vsp, double size, bool bold) {
  vsp.setFontname(QStringLiteral("arial"));
  vsp.setFontsize(size);
  vsp.setFontBold(bold);
  vsp.setFontItalic(false);
}

double titleHeightMm(const printer::Printer& vsp) {
  return vsp.TextHeight(QStringLiteral("XXX")) / 56.7;
}

QString cellText(const printer::Printer& vsp, const QString& stored) {
  QString out = stored;
  // The separators in force: the first character divides cells, the second rows.
  for (const QChar separator : vsp.TableSep()) out.replace(separator, QLatin1Char(','));
  out.replace(QLatin1Char('\r'), QLatin1Char(' '));
  out.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return out;
}

bool checkSelection(Report& report, const ReportParams& params) {
  const bool daysValid = database::normalizeWeekdays(params.Days).has_value();
  const bool criteriaValid = database::normalizeValueCondition(params.Criteria).has_value();
  if (daysValid && criteriaValid) return true;
  const QString what = daysValid ? params.Criteria : params.Days;
  report.setstatus(common::loadres(5896, {what}).value_or(what));
  return false;
}

QString text(int number, const QStringList& inserts) {
  return common::loadres(number, inserts).value_or(QString());
}

QString oneDecimal(double value) {
  return automation::oleFormat(value, QStringLiteral("0.0"));
}

}  // namespace zevaro::report::pages
