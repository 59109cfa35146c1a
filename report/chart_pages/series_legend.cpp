// The series legend under a hosted chart: one borderless table row per series
// group with three symbols and their labels.
#include "common/text_routines.h"
#include "platform/printer/printer.h"
#include "report/chart_pages/chart_pages.h"
#include "report/report_control.h"

namespace zevaro::report::pages {

void print_legend(Report& report, double x, double y, qint16 mask, int omissions) {
  printer::Printer& vsp = report.vsp();
  setArial(vsp, 7, false);
  vsp.setMarginLeft(mmText(x));
  vsp.setCurrentY(mmText(y));
  vsp.setTableBorder(0);
  const QString format = QStringLiteral("+5mm|+35mm|+5mm|+35mm|+5mm|+35mm;");
  const bool mealCircle = report.ReportType() == 13 || report.ReportType() == 24;
  struct Row {
    int bit;
    int label;
    QImage symbols[3];
    bool omitted[3] = {false, false, false};
  };
  const Row rows[] = {
      {0,
       5852,
       {circleSymbol(report.colorBGTarget()), circleSymbol(report.colorBGHypo()),
        circleSymbol(report.colorBGHyper())}},
      {7,
       5853,
       {circleSymbol(report.colorBPSys()), circleSymbol(report.colorBPDia()),
        circleSymbol(report.colorPulse())},
       {false, false, (omissions & kLegendWithoutPulse) != 0}},
      {1,
       5854,
       {squareSymbol(report.colorInsulin1(), 0), squareSymbol(report.colorInsulin2(), 0),
        squareSymbol(report.colorInsulin1(), report.colorInsulinRapid(), true)},
       // Rapid boluses are named where the chart marks them apart (bit 3).
       {false, false, !common::BitSet(mask, 3)}},
      {4,
       5855,
       {mealCircle ? circleSymbol(report.colorIntakes()) : squareSymbol(report.colorIntakes(), 0),
        report.prnPicMedical(), report.prnPicSport()},
       {false, (omissions & kLegendWithoutIcons) != 0, (omissions & kLegendWithoutIcons) != 0}},
  };
  vsp.StartTable();
  int row = 0;
  for (const Row& entry : rows) {
    if (!common::BitSet(mask, qint16(entry.bit))) continue;
    // Each further row continues the legend table, so that every selected
    // group keeps its row and its symbols.
    // The row's cells: an empty symbol cell before each label.
    QStringList cells = text(entry.label).split(QLatin1Char('|'));
    for (int i = 0; i < 3; ++i)
      if (entry.omitted[i] && 2 * i + 1 < cells.size()) cells[2 * i + 1].clear();
    vsp.AddTable(format, QString(), cells.join(QLatin1Char('|')), QVariant(), QVariant(), row > 0);
    ++row;
    for (int i = 0; i < 3; ++i)
      if (!entry.omitted[i] && !entry.symbols[i].isNull())
        vsp.setTableCell(29, row, 1 + 2 * i, entry.symbols[i]);
  }
  vsp.EndTable();
  vsp.setMarginLeft(QStringLiteral("20mm"));
}

}  // namespace zevaro::report::pages
