/*
 * Sorts stored insulin amounts into bolus, basal and rapid units, for rows already read and, by
 * mode number, as SQL expressions. Both row functions take their amounts through unitsOf, so a
 * negative or unreadable amount adds 0. The conditions here mirror the SQL texts in the header, so
 * the two must change together.
 */
#include "database/insulin_groups.h"

#include "platform/automation/ole_conversions.h"

namespace zevaro::database {

namespace {

double unitsOf(const QVariant& value) {
  const auto units = automation::cDbl(value);
  return units && units.value() > 0 ? units.value() : 0.0;
}

}  // namespace

bool isPumpRateEvent(const QVariant& event) {
  const auto code = automation::cDbl(event);
  return code && (code.value() == 77 || code.value() >= 114);
}

InsulinUnits insulinUnits(const QVariant& bolusie, const QVariant& basalie, const QVariant& event,
                          const QVariant& rapid) {
  InsulinUnits units;
  units.basal = unitsOf(basalie);
  const double bolus = unitsOf(bolusie);
  // Rapid is tested before the event, so a rapid entry with event 77 stays rapid. Not rapid, with
  // bolusie 4, basalie 10 and event 114, basal becomes 14.
  if (automation::cBool(rapid).valueOr(false))
    units.rapid = bolus;
  else if (isPumpRateEvent(event))
    units.basal += bolus;
  else
    units.bolus = bolus;
  return units;
}

InsulinUnits pumpUnits(const QVariant& amount, const QVariant& type) {
  InsulinUnits units;
  const auto code = automation::cDbl(type);
  if (!code) return units;
  if (code.value() == 1)
    units.basal = unitsOf(amount);
  else if (code.value() == 2 || code.value() == 3)
    units.bolus = unitsOf(amount);
  return units;
}

namespace insulin_sql {

const char* forMode(int mode) {
  switch (mode) {
    case 1:
      return kBolus;
    case 2:
      return kBasal;
    case 3:
      return kRapid;
    case 11:
      return kBolusAndRapid;
    default:
      return kAll;
  }
}

const char* pumpForMode(int mode) {
  switch (mode) {
    case 1:
    case 11:
      return kPumpBolus;
    case 2:
      return kPumpBasal;
    default:
      return nullptr;
  }
}

}  // namespace insulin_sql

}  // namespace zevaro::database
