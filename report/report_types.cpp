/*
 * Holds the fixed table that says how each report type is printed, and looks up its rows and the
 * abort window's captions. Small constexpr helpers build the titles for both, so a title is only a
 * kind with text numbers or a literal, and turning numbers into words is left to the caller. The
 * table is constant and nothing here changes state, so lookups may come in any order. Captions are
 * chosen apart from the table: a type can have a row and still no caption, as 13 does.
 */
#include "report/report_types.h"

#include <array>

namespace zevaro::report {

namespace {

using Kind = ReportTitle::Kind;

constexpr ReportTitle none() {
  return {};
}
constexpr ReportTitle text(int number) {
  return {Kind::Language, number, 0, nullptr};
}
// The insert comes first here but second in the struct. Both are int, so a swap would compile
// unnoticed: textIn(3074, 3064) gives number 3064 with insert 3074.
constexpr ReportTitle textIn(int insert, int number) {
  return {Kind::LanguageWithInsert, number, insert, nullptr};
}
// Keeps the pointer without copying the characters, so pass a string literal or other text that
// outlives every copy of the title.
constexpr ReportTitle fixed(const char* value) {
  return {Kind::Fixed, 0, 0, value};
}

// Values of the orientation column. Types 8 and 9 differ in nothing else but this.
constexpr int kPortrait = 0;
constexpr int kLandscape = 1;

// clang-format off
constexpr ReportTypeRow kRows[] = {
    {0, kPortrait, "P", none(), nullptr, 0, false},
    {1, kPortrait, "P", none(), nullptr, 0, false},
    {2, kPortrait, "P", none(), nullptr, 0, false},
    {3, kPortrait, "P", none(), nullptr, 0, false},
    {5, kPortrait, "FPT", text(4243), "print_overview", 1, false},
    {8, kPortrait, "FPT", text(6114), "print_rtf_report", 2, false},
    {9, kLandscape, "FPT", text(6114), "print_rtf_report", 2, false},
    {10, kPortrait, "PF", fixed("Tagesdiagramm"), "print_day_charts", 0, false},
    {11, kPortrait, "PF", fixed("Monatsstatistik"), "print_month_charts", 0, false},
    {12, kLandscape, "FPT", text(4243), "print_std_day", 1, false},
    {13, kLandscape, "FPT", text(1104), "print_std_day", 2, false},
    {14, kLandscape, "FPT", text(1105), "print_std_day", 3, false},
    {15, kPortrait, "PFT", text(3101), "print_protocol", 0, false},
    {16, kPortrait, "PFT", text(3100), "print_statistics", 0, false},
    {17, kLandscape, "PFT", text(126), "print_compact", 0, false},
    {18, kLandscape, "PFT", text(127), "print_compact", 1, false},
    {19, kLandscape, "PFT", text(128), "print_compact", 3, false},
    {20, kPortrait, "PFT", text(129), "print_week", 0, false},
    {21, kPortrait, "PFT", text(1020), "print_std_weekdays", 0, false},
    {22, kLandscape, "PFT", text(3082), "print_compact", 2, false},
    {23, kLandscape, "PFT", text(3084), "print_compact", 4, false},
    {24, kLandscape, "FTP", text(3067), "print_std_day", 0, false},
    {25, kLandscape, "PFT", text(3087), "print_weight", 0, false},
    {26, kPortrait, "PFT", text(1116), "print_timezone_analysis", 0, false},
    {27, kPortrait, "PFT", text(1117), "print_pump_report", 0, false},
    {28, kPortrait, "PFT", textIn(3074, 3064), "print_week", 0, true},
    {29, kPortrait, "PFT", text(3066), "print_week", 2, false},
    {30, kPortrait, "PFT", text(4737), "print_doctor", 0, false},
    {31, kPortrait, "PFT", text(4764), "print_labs", 0, false},
    {32, kPortrait, "PFT", fixed("Untersuchungsberichte"), "print_memos", 0, false},
    {35, kPortrait, "PT", fixed("Diabetes-Pass"), "print_diabetes_pass", 0, false},
    {37, kPortrait, "PT", fixed("Diabetes-Tagebuch"), "print_diary", 0, false},
    {40, kPortrait, "PFT", textIn(6018, 3110), "print_datalist", 0, false},
    {41, kPortrait, "PFT", textIn(6019, 3110), "print_datalist", 1, false},
    {42, kPortrait, "PFT", textIn(6018, 3113), "print_list_analysis", 0, false},
    {43, kPortrait, "PFT", textIn(6019, 3113), "print_list_analysis", 1, false},
    {44, kLandscape, "FTP", text(3125), "print_histogram", 0, false},
    {45, kLandscape, "FTP", text(3126), "print_histogram", 1, false},
    {46, kLandscape, "FTP", text(3127), "print_histogram", 2, false},
    {50, kPortrait, "P", none(), "print_treatment_profile", 0, false},
    {51, kPortrait, "P", none(), "print_treatment_profile", 0, true},
};
// clang-format on

}  // namespace

// Scans from the top and returns the first match, so a second row with the same type would never
// be found. The pointer refers to the static table and stays valid; callers must not delete it.
const ReportTypeRow* reportTypeRow(qint16 type) {
  for (const ReportTypeRow& row : kRows)
    if (row.type == type) return &row;
  // Reached for numbers without a row, such as 4 or 33. Types 0 to 3 do have rows, but with a null
  // builder, so callers need to check both pointers.
  return nullptr;
}

ReportTitle abortCaption(qint16 type) {
  switch (type) {
    case 0:
      return fixed("Quick-Report drucken...");
    case 1:
      return fixed("Blutzuckerverlauf drucken...");
    case 2:
      return fixed("Blutzuckeranalyse drucken...");
    case 3:
      return fixed("Uhrzeitanalyse drucken...");
    case 10:
      return textIn(568, 1053);
    case 11:
      return textIn(580, 1053);
    case 12:
      return textIn(566, 1053);
    case 15:
    // Types 15 and 16 share one caption: language text 1053 with text 124 as its insert.
    case 16:
      return textIn(124, 1053);
    default:
      return none();
  }
}

}  // namespace zevaro::report
