#pragma once

#include <QImage>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>
#include <utility>

#include "common/language_text.h"
#include "common/parameter_text.h"
#include "database/period_stats.h"

namespace zevaro::printer {
class Printer;
}

namespace zevaro::report {

class Report;
using common::ReportParams;

// The chart pages of the report and the blocks they are made of. Positions
// and sizes are millimetres from the top left corner of the sheet; a block
// that prints a title lowers the caller's top by the title height and 2 mm.
namespace pages {

// ---- Shared helpers ----

// Twips in a millimetre, for positions the printing surface gives in twips.
inline constexpr double kTwipsPerMm = 56.7;
// "20mm": the number rounded half to even, followed by "mm".
QString mmText(double millimetres);
// Font "arial" of a size on the printing surface, bold as given, not italic.
void setArial(printer::Printer& vsp, double size, bool bold);
// Height of a title line in the current font, millimetres (measured on "XXX").
double titleHeightMm(const printer::Printer& vsp);
// Runs `print` without printing (the surface measuring) and returns where it
// left the current position, in millimetres; the surface's settings and
// position are as before.
double measuredBottom(printer::Printer& vsp, const std::function<void()>& print);
// A stored text for a table cell: the surface's cell and row separators
// replaced by "," so that the text stays in its one cell.
QString cellText(const printer::Printer& vsp, const QString& stored);
// The same, keeping the text's line breaks.
QString cellTextKeepingLines(const printer::Printer& vsp, const QString& stored);
// Whether the entry's weekday list and value condition are valid; when one is
// not, the report's status says so (the queries then match no row).
bool checkSelection(Report& report, const ReportParams& params);
// The text of a language text with inserts; the empty text when it is missing.
QString text(int number, const QStringList& inserts = {});
// Legend symbols of 100 x 100 twips: a circle, or a square (with a cross
// hatch in the outline colour) in Windows colour values.
QImage circleSymbol(quint32 color);
QImage squareSymbol(quint32 fill, quint32 outline, bool hatch = false);
// A number formatted "0.0" (half away from zero on its decimal value, as the
// number formats do; a single is taken as a single).
QString oneDecimal(const QVariant& value);
// A number as a plain text with the decimals it has (a single-precision
// figure, "12,5" or "12"), in the locale's decimal sign.
QString plainNumber(double value);
// The pressure means of the statistics with the language texts of their rows
// (3006 systolic, 3007 diastolic, 3008 pulse); a mean is 0 when no value of
// its kind was measured.
inline std::array<std::pair<int, int>, 3> pressureMeans(const database::PeriodStats& s) {
  return {{{3006, s.iSysAvg}, {3007, s.iDiaAvg}, {3008, s.iPulseAvg}}};
}

// ---- Hosted chart blocks ----

// Hands the entry to the chart and lets it print into the box; a missing x or
// y is the surface's current position, a missing w 180 and h 80.
void print_graph(Report& report, const ReportParams& params, QObject* chart, std::optional<double> x,
                 std::optional<double> y, std::optional<double> w, std::optional<double> h, bool noGrid);

void print_bg_stdday_chart(Report& report, double x, double& y, double w, double h,
                           const ReportParams& params, bool legend, bool noTitle, bool noGrid);
void print_bg_hypohyper_chart(Report& report, double x, double& y, double w, double h,
                              const ReportParams& params, bool noTitle);
void print_bg_histogram_chart(Report& report, double x, double& y, double w, double h,
                              const ReportParams& params, bool noTitle);
void print_bp_stdday_chart(Report& report, double x, double& y, double w, double h,
                           const ReportParams& params, bool legend, bool noTitle);
void print_ig_stdday_chart(Report& report, double x, double& y, double w, double h,
                           const ReportParams& params, bool legend, bool noTitle);
void print_bp_chart(Report& report, double x, double& y, double w, double h, bool bolus, bool basal,
                    bool rapid, bool meals, const ReportParams& params, bool legend, bool noTitle);
// What print_bp_chart adds below the top it is given beyond the height of its
// box: from the box's top to the last line of its legend, less h.
double bp_chart_frame(Report& report, double x, bool bolus, bool basal, bool rapid, bool meals, bool legend,
                      bool noTitle);
void print_lab_chart(Report& report, double x, double& y, double w, double h, bool showTarget,
                     const ReportParams& params, bool noTitle);
// `parameterText` replaces the report's ParameterBG for this chart only.
void print_bg_chart(Report& report, double x, double& y, double w, double h, bool bolus, bool basal,
                    bool rapid, bool meals, const ReportParams& params, bool legend, bool noTitle,
                    const std::optional<QString>& parameterText = std::nullopt);
void print_ig_chart(Report& report, double x, double& y, double w, double h, const ReportParams& params,
                    bool legend, bool noTitle);

// ---- Legend, statistics and tables ----

// Entries of a legend row that the chart above did not draw: their symbol
// and label stay empty.
enum LegendOmissions : int {
  kLegendComplete = 0,
  kLegendWithoutPulse = 1,  // the blood-pressure row without the pulse
  kLegendWithoutIcons = 2,  // the meal row without medication and sport
};

// The legend of the series whose bits are set in the mask: bit 0 glucose,
// bit 7 blood pressure, bit 1 insulin, bit 4 meals, medication and sport.
void print_legend(Report& report, double x, double y, qint16 mask, int omissions = kLegendComplete);

// One summary block of the period (kind 0 glucose, 1 blood pressure, 2
// insulin, 3 meals, 4 nothing, 5 day information, 6 doctor visits); -1 when it
// printed its heading, else 0. `stats` receives the period statistics.
// `period`, when given, holds the entry's statistics already read, so that a
// row of blocks reads them once.
qint16 print_statistics_block(Report& report, double x, double y, qint16 kind, const ReportParams& params,
                              database::PeriodStats& stats, bool compact, qint16& fontSize,
                              const database::PeriodStats* period = nullptr);
// A row of the narrow summary blocks of kinds first to last from (x, y), each
// 45 mm right of the previous one that printed. The blocks stand together:
// when the tallest would run past the foot of the page, the row moves up as
// far as it needs to, but not above `highest` (the end of what stands above
// it); where that is not enough, the row starts at the top margin of the next
// page instead of breaking in the middle of a block.
void print_statistics_row(Report& report, double x, double y, qint16 first, qint16 last,
                          const ReportParams& params, std::optional<double> highest = std::nullopt);
// The height of that row, millimetres, measured without printing.
double statistics_row_height(Report& report, double x, qint16 first, qint16 last, const ReportParams& params);

// The glucose figures of every hour of the day under the standard-day charts.
void print_hourly_stats(Report& report, const ReportParams& params);
// The blood-pressure figures of every hour of the day.
void print_bp_statistics(Report& report, const ReportParams& params);
// Insulin and bread units of every hour of the day with their entry counts.
void print_24h_table(Report& report, const ReportParams& params);
// The doctor visits of the entry's last day; moves x by 5 and y by 7 when
// the day has visits.
void print_doctor_block(Report& report, double& x, double& y, const ReportParams& params);
// The height the doctor block takes, millimetres: its heading and its table;
// 0 for a day without visits.
double doctor_block_height(Report& report, const ReportParams& params);

// ---- Page sections ----

void print_std_day(Report& report, ReportParams& params, qint16 layout);
void print_overview(Report& report, ReportParams& params);
void print_histogram(Report& report, ReportParams& params, qint16 layout);
void print_day_charts(Report& report, ReportParams& params);
void print_month_charts(Report& report, ReportParams& params);
void print_week(Report& report, ReportParams& params, qint16 layout, bool insulin);
void print_std_weekdays(Report& report, ReportParams& params, qint16 layout);

void print_compact(Report& report, ReportParams& params, qint16 layout);
void print_weight(Report& report, ReportParams& params);
void print_statistics(Report& report, ReportParams& params);
void print_timezone_analysis(Report& report, ReportParams& params);
// The nutrient totals of the entry's period beside their allowed amounts, and
// the pie of carbohydrates, protein and fat; y moves below the title.
void print_nutrition_pies(Report& report, double x, double& y, const ReportParams& params, bool noTitle);

// Puts the builders of the chart pages into the report's registry (done when
// the library loads; again after a caller replaced one).
void registerChartPages();
void registerSummaryPages();

}  // namespace pages
}  // namespace zevaro::report
