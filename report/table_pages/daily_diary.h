#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "common/parameter_text.h"
#include "database/diary_table.h"
#include "platform/automation/ole_date.h"

namespace zevaro::report {

class Report;

// The printed diabetes diary: one table per day of the entry's period, the
// times of the day as columns, the glucose readings in eight value bands, the
// therapy rows below, then the day's insulins and medications and its day
// information.
namespace daily_diary {

// Number of time columns of one block of the day table, and the most times a
// day shows (four blocks).
inline constexpr int kBlockColumns = 13;
inline constexpr int kMostTimes = 4 * kBlockColumns;

// Which rows the day table shows: eleven positions, "1" a shown row. Position
// 1 the glucose bands, 2 bolus, 3 basal, 4 rapid, 5 mixed insulin, 6 to 8
// medications 1 to 3, 9 bread units, 10 sport, 11 blood pressure.
struct DiarySwitches {
  QString text;
  // The user's settings as the diary query takes them.
  database::DiaryColumns query;

  // A single position is on when its character is "1".
  bool on(int position) const;
  // A run of positions is on unless its characters read as a whole number of
  // 0 or less.
  bool runOn(int first, int last) const;
};

// Reads the user's settings below the registry root; a non-empty parameter
// text replaces the switch text (the query keeps the settings), and a switch
// text that is not eleven characters long shows every row.
DiarySwitches readSwitches(const QString& parameterBG);

// The band of a glucose value in mg/dl: 1 (1 to 50) up to 8 (351 and above);
// 0 for a value below 1, which is written nowhere.
int glucoseBand(int value);

// Whether the row at the index prints as an empty column (rows past the end
// of the day's rows are empty).
bool isEmptyRow(const std::vector<database::DiaryRow>& rows, int index);
// Blocks of 13 times a day needs: 1 to 4.
int blockCount(const std::vector<database::DiaryRow>& rows);

// The distinct names of one kind used on a day, each on a line of its own.
// Names are compared whole: a name is not hidden by a longer one that
// contains it.
class NameList {
 public:
  void add(const QString& name);
  // The names, each followed by a line break.
  QString text() const;
  bool isEmpty() const { return names_.isEmpty(); }
  int size() const { return int(names_.size()); }

 private:
  QStringList names_;
};

// The section of report type 37: page header, then one day table for each
// day of the period that the weekday list holds, until the user cancels (a
// cancel is left standing for the run, which then ends).
void print_diary(Report& report, common::ReportParams& params);
// One day's table, legends and day information at the current position. x
// narrows the columns (millimetres); suppressHeading leaves out the day
// heading.
void print_diary_table(Report& report, double x, automation::OleDate day, bool suppressHeading);

}  // namespace daily_diary
}  // namespace zevaro::report
