#pragma once

#include <QString>
#include <QVariant>
#include <functional>

#include "common/parameter_text.h"

namespace zevaro::report {

class Report;

// The page builders of the report types: each prints one report entry onto the
// report's printing surface, beginning with its page header. The run calls the
// builder its report-type table names, with the row's mode and flag; the mode
// is passed by reference (a builder may change it). Builders register
// themselves by name ("print_std_day", "print_datalist", ...); a name without
// a registered builder prints nothing.
using PageBuilder =
    std::function<void(Report& report, common::ReportParams& params, qint16& mode, bool flag)>;

void registerPageBuilder(const QString& name, PageBuilder builder);
// The builder of that name; empty when none is registered.
PageBuilder pageBuilder(const QString& name);

// The work behind the report's published pie method `obj_print_pie`.
struct PieArguments {
  QObject* vsp = nullptr;  // the printing surface to draw on
  float x = 0, y = 0;      // the box's top left corner; the pie's centre on return
  float width = 0, height = 0;
  short count = 0;
  QVariant values;  // array of 16-bit integers
  QVariant descriptions;
  QVariant colors;
  QVariant legend;   // optional Boolean
  QVariant caption;  // optional text
};
using PiePrinter = std::function<void(Report& report, PieArguments& arguments)>;
void registerPiePrinter(PiePrinter printer);
PiePrinter piePrinter();

// The work behind `CreateRTFReport` (compact false) and
// `CreateRTFReport_Compact` (compact true); returns the method's text.
struct DiaryGridArguments {
  QVariant target;
  QVariant datefrom, DateUntil, TimeFrom, TimeUntil;
  QString Days;
  QString header;
  QString footer;
  bool includeHeader = false;
};
using DiaryGridPrinter =
    std::function<QString(Report& report, bool compact, const DiaryGridArguments& arguments)>;
void registerDiaryGridPrinter(DiaryGridPrinter printer);
DiaryGridPrinter diaryGridPrinter();

}  // namespace zevaro::report
