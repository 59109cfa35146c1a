/*
 * Turns a reading into its printed text: a missing, unconvertible or zero value returns early as
 * empty text, any other is formatted and gets the suffix that mark picks from the report's limits.
 */
#include "report/table_pages/value_marks.h"

#include <limits>

#include "common/units.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "report/report_control.h"

namespace zevaro::report::value_marks {

namespace {

// Replaces an unset limit; no finite value lies beyond it.
constexpr double kUnbounded = std::numeric_limits<double>::infinity();

QString mark(double value, double lower, double upper) {
  // With an upper limit of 180, 230 still gives (+) and 231 gives (++).
  if (value > upper) return value > upper + 50 ? QStringLiteral(" (++)") : QStringLiteral(" (+)");
  if (value < lower) return QStringLiteral(" (-)");
  return QString();
}

}  // namespace

QString bg_mark(const Report& report, const QVariant& value) {
  if (value.isNull() || !value.isValid()) return QString();
  const auto number = automation::cDbl(value);
  if (!number || number.value() == 0) return QString();
  // A limit that does not convert becomes 0, so no positive value is marked low.
  const double hypo = automation::cDbl(report.bgHypo()).valueOr(0);
  return common::cvUnit(number.value(), report.bgUnit(), false, common::kStoredUnit) +
         mark(number.value(), hypo, report.bgHyper());
}

QString bp_mark(const Report& report, const QVariant& value, qint16 kind) {
  if (value.isNull() || !value.isValid()) return QString();
  const auto number = automation::cDbl(value);
  if (!number || number.value() == 0) return QString();
  QString text = automation::oleFormat(number.value(), QStringLiteral("0"));
  // A target that is not set (0, as in a new report) marks nothing.
  const auto against = [&](qint16 from, qint16 until) {
    // Each side is open on its own: with 0 and 140, 150 is marked high and 60 not at all.
    return mark(number.value(), from > 0 ? from : -kUnbounded, until > 0 ? until : kUnbounded);
  };
  if (kind == 0) text += against(report.bpSysTargetFrom(), report.bpSysTargetUntil());
  if (kind == 1) text += against(report.bpDiaTargetFrom(), report.bpDiaTargetUntil());
  return text;
}

}  // namespace zevaro::report::value_marks
