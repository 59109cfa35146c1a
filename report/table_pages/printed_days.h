#pragma once

#include <QSet>
#include <QString>

#include "platform/automation/ole_date.h"

namespace zevaro::report {

// The days of a period that a weekday list lets a day-by-day page print: the
// list ("" or "0" every day, else weekday numbers 1 Sunday to 7 Saturday
// separated by commas) is read in its validated form only; a list that does
// not validate holds no day.
class PrintedDays {
 public:
  explicit PrintedDays(const QString& days);
  bool holds(automation::OleDate day) const;

 private:
  bool everyDay_ = false;
  QSet<int> weekdays_;
};

}  // namespace zevaro::report
