// Glucose readings, insulin entries and meals printed over the pressure chart
// last printed on the page.
#include "charts/bpchart/pressure_chart.h"
#include "charts/framework/bar_surface.h"
#include "charts/framework/chart_units.h"
#include "charts/framework/series_query.h"
#include "charts/framework/therapy_bars.h"
#include "database/sql_builder_support.h"
#include "database/sql_diary.h"
#include "drawing/grid_params.h"
#include "platform/automation/operation.h"
#include "platform/printer/printer.h"

namespace zevaro::charts {

namespace {

constexpr int kGlucoseDotRadius = 14;  // twips
// Periods of up to this many days get the glucose dots' thick pen.
constexpr qint16 kThickPenDays = 30;
constexpr int kThickPen = 12;
constexpr qint16 kInsulinAllParts = 0;
constexpr qint16 kInsulinLastPart = 2;

}  // namespace

void PressureChart::print_details_glucose(QObject* vsp) {
  automation::runOperation(this, {vsp}, [&] {
    auto* page = qobject_cast<printer::Printer*>(vsp);
    if (!page) return;
    const bool lineChart = ChartTypeBP_ == bpChartLine || ChartTypeBP_ == bpChartLineWrapper;
    const QString sql = lineChart ? database::SQL_Glucose(0, datefrom_, DateUntil_, TimeFrom_, TimeUntil_,
                                                          Criteria_, Days_, QString())
                                  : QString();
    printDetails(sql, [&](SeriesQuery& query) {
      page->setPenWidth(calendarDays(datefrom_, DateUntil_) < kThickPenDays ? kThickPen : 1);
      nDays_ = periodDayCount(datefrom_, DateUntil_);
      page->setBrushStyle(printer::kBrushTransparent);
      page->setPenColor(0);
      if (!query.isOpen()) return;
      const int day = query.column(QStringLiteral("vdate"));
      const int time = query.column(QStringLiteral("vtime"));
      const int value = query.column(QStringLiteral("value"));
      // Every dot in black: the chart holds no glucose limits to colour them by.
      for (jet::Recordset& rows = query.rows(); !rows.isEOF(); rows.MoveNext()) {
        const double x = chartMinutes(datefrom_, query.number(day), query.number(time));
        page->setBrushColor(0);
        page->setPenColor(0);
        page->setBrushStyle(printer::kBrushSolid);
        page->DrawCircle(drawing::tx(x), drawing::tyValue(query.number(value)), kGlucoseDotRadius);
        page->setPenColor(0);
      }
    });
  });
}

void PressureChart::print_details_insulin(QObject* vsp, short typ, int col) {
  automation::runOperation(this, {vsp}, [&] {
    auto* page = qobject_cast<printer::Printer*>(vsp);
    if (!page) return;
    // The insulin table keeps bolus and basal units apart: the type selects
    // both parts (0), the bolus (1) or the basal units (2); another type
    // selects nothing.
    const QString sql =
        typ >= kInsulinAllParts && typ <= kInsulinLastPart
            ? insulinEntriesQuery(typ, PatientID_, datefrom_, DateUntil_, TimeFrom_, TimeUntil_, QString())
            : QString();
    printDetails(sql, [&](SeriesQuery& query) {
      page->setPenColor(quint32(col));
      page->setBrushColor(quint32(col));
      page->setBrushStyle(printer::kBrushSolid);
      if (query.isOpen()) {
        PaperBars bars(*page, false);
        InsulinBarStyle style;
        style.bar = {0, 10};
        style.separators = nDays_ < kSeparatorDayLimit;
        style.cap = 1e6;
        style.bolus = quint32(col);
        style.basal = quint32(col);
        charts::drawInsulinBars(query, bars, style, datefrom_, BarPlacement::Moment);
      }
      page->setBrushStyle(printer::kBrushTransparent);
      page->setPenColor(quint32(col));
    });
  });
}

void PressureChart::print_details_intakes(QObject* vsp) {
  automation::runOperation(this, {vsp}, [&] {
    auto* page = qobject_cast<printer::Printer*>(vsp);
    if (!page) return;
    QString sql;
    if (const std::optional<qint32> patient = patientNumber(PatientID_)) {
      sql = QStringLiteral("SELECT value, vdate, vtime FROM intakes WHERE ");
      if (*patient != 0)
        sql += QStringLiteral("PAT_ID=") + database::fragments::number(*patient) + QStringLiteral(" AND ");
      sql += database::fragments::period(datefrom_, DateUntil_) + QStringLiteral(" AND ") +
             database::fragments::timeWindow(TimeFrom_, TimeUntil_) +
             QStringLiteral(" ORDER BY vdate, vtime");
    }
    printDetails(sql, [&](SeriesQuery& query) {
      page->setPenColor(colorIntakes_);
      page->setBrushColor(colorIntakes_);
      page->setBrushStyle(printer::kBrushSolid);
      if (query.isOpen()) {
        PaperBars bars(*page, false);
        charts::drawIntakeBars(query, bars, colorIntakes_, nDays_ < kSeparatorDayLimit, datefrom_);
      }
      page->setBrushStyle(printer::kBrushTransparent);
      page->setPenColor(colorIntakes_);
    });
  });
}

void PressureChart::printDetails(const QString& sql, const std::function<void(SeriesQuery&)>& print) {
  // A print of no entries (no condition to select them by) reads nothing and
  // leaves the chart's notice as it is.
  const auto held = holdInputs(inputs(), DatabaseName_);
  const auto printEntries = [&] {
    SeriesQuery query(*this, DatabaseName_, sql);
    print(query);
  };
  if (sql.isEmpty()) {
    printEntries();
    return;
  }
  // The entries go onto the chart printed last: the notice is that print's
  // with them (a chart printed without its pressure is not put right by the
  // dots over it, nor is a page's failed print by the statistics meanwhile).
  readIntoDrawing(DatabaseName_, Drawn::Paper, printEntries);
}

}  // namespace zevaro::charts
