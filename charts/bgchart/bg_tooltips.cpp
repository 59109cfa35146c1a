/*
 * Builds the one-line texts of the data tool tip by joining small pieces: an optional date, the
 * time in the current locale's short form, the value and language texts looked up by number. The
 * functions keep no state, so they can be called in any order. A language text or amount that
 * cannot be had turns into an empty string instead of stopping the whole text.
 */
#include "charts/bgchart/bg_tooltips.h"

#include <QVariant>

#include "charts/framework/chart_units.h"
#include "common/device_descriptions.h"
#include "common/language_text.h"
#include "common/text_routines.h"
#include "common/units.h"
#include "platform/automation/locale_conventions.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"

using namespace Qt::Literals::StringLiterals;

namespace zevaro::charts {

namespace {

// " " and the short date on a chart of several days; the time follows.
QString datePrefix(const DataPoint& point, qint16 nDays) {
  if (nDays <= 0) return QString();
  return u" "_s + chartDate(point.date);
}

QString shortTime(const DataPoint& point) {
  return automation::LocaleConventions::current().shortTime(automation::oleToTime(point.time));
}

QString text(int number) {
  return common::loadres(number).value_or(QString());
}

}  // namespace

QString FormatGlucoseMgdl(const QVariant& value, qint16 bgUnit) {
  const auto number = automation::cDbl(value);
  if (!number) return QString();
  // The value arrives in mg/dl and only unit 1 converts it; units 2 and 3 take the whole-number
  // format below just as 0 does, so 123.4 becomes "123".
  if (bgUnit == 1) return common::mmol(number.value());
  return automation::oleFormat(QVariant(number.value()), u"0"_s);
}

QString glucoseToolTip(const DataPoint& point, qint16 bloodtype, qint16 method, qint16 nDays, qint16 bgUnit) {
  QString tip = datePrefix(point, nDays) + u"  "_s + shortTime(point) + u" "_s;
  // Units other than mmol/l are shown in mg/dl, so they are labelled so.
  tip += FormatGlucoseMgdl(point.value, bgUnit) + (bgUnit == 1 ? u" mmol/l "_s : u" mg/dl "_s);
  int sampleText = 0;
  switch (bloodtype) {
    case 1:
      sampleText = 861;
      break;
    case 2:
      sampleText = 866;
      break;
    case 3:
      sampleText = 860;
      break;
    default:
      break;
  }
  // A sample type outside 1 to 3 leaves the number at 0 and adds nothing. The brackets are joined
  // together with the loaded text, so a text that cannot be loaded leaves no empty pair behind.
  if (sampleText != 0) {
    if (const auto sample = common::loadres(sampleText)) tip += u" ("_s + *sample + u")"_s;
  }
  if (method > 0) tip += u"\r\n"_s + common::GetImportDesc(0, method, true);
  return tip;
}

QString insulinToolTip(const DataPoint& point, qint16 nDays) {
  return datePrefix(point, nDays) + u" "_s + shortTime(point) + u"  "_s + common::amountText(point.value) +
         u" "_s + text(1033) + u" "_s + point.desc;
}

QString mealToolTip(const DataPoint& point, qint16 nDays) {
  return datePrefix(point, nDays) + u" "_s + shortTime(point) + u" "_s + common::amountText(point.value) +
         u" "_s + text(1034);
}

QString sportToolTip(const DataPoint& point, qint16 nDays) {
  // When the duration cannot be converted, the label from text 5682 still shows, with nothing
  // after it.
  const auto minutes = automation::cInt(point.value);
  return datePrefix(point, nDays) + u"  "_s + shortTime(point) + text(5682) +
         (minutes ? common::Minutes2Hour(minutes.value()) : QString());
}

QString medicationToolTip(const DataPoint& point, qint16 nDays) {
  // Going through float hands cStr a single-precision number, so the tail of a double such as
  // 0.30000000000000004 is gone before the amount becomes text.
  const QString amount = automation::cStr(QVariant(float(point.value))).valueOr(QString());
  return datePrefix(point, nDays) + u"  "_s + shortTime(point) + u" "_s + text(1042) + amount + u" "_s +
         point.desc;
}

}  // namespace zevaro::charts
