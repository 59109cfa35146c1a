// The series legend under a hosted chart: one borderless table row per series
// group with three symbols and their labels.
#include "common/text_routines.h"
#include "platform/printer/printer.h"
#include "report/chart_pages/chart_pages.h"
#include "report/report_control.h"

namespace zevaro::report::pages {

void print_legend(Report& report, double x, double y, qint16 mask) {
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
  };
  const Row rows[] = {
      {0,
       5852,
       {circleSymbol(report.colorBGTarget()), circleSymbol(report.colorBGHypo()),
        circleSymbol(report.colorBGHyper())}},
      {7,
       5853,
       {circleSymbol(report.colorBPSys()), circleSymbol(report.colorBPDia()),
        circleSymbol(report.colorPulse())}},
      {1,
       5854,
       {squareSymbol(report.colorInsulin1(), 0), squareSymbol(report.colorInsulin2(), 0),
        squareSymbol(report.colorInsulin1(), report.colorInsulinRapid(), true)}},
      {4,
       5855,
       {mealCircle ? circleSymbol(report.colorIntakes()) : squareSymbol(report.colorIntakes(), 0),
        report.prnPicMedical(), report.prnPicSport()}},
  };
  vsp.StartTable();
  int row = 0;
  for (const Row& entry : rows) {
    if (!common::BitSet(mask, qint16(entry.bit))) continue;
    // Each further row continues the legend table, so that every selected
    // group keeps its row and its symbols.
    vsp.AddTable(format, QString(), text(entry.label), QVariant(), QVariant(), row > 0);
    ++row;
    for (int i = 0; i < 3; ++i)
      if (!entry.symbols[i].isNull()) vsp.setTableCell(29, row, 1 + 2 * i, entry.symbols[i]);
  }
  vsp.EndTable();
  vsp.setMarginLeft(QStringLiteral("20mm"));
}

}  // namespace zevaro::report::pages
