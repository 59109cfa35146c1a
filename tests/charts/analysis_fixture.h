#pragma once

// A glucose analysis chart over a fixture patient, made as a host makes it:
// by ProgID, with the new-instance defaults, the library password and the
// language pack.
#include <gtest/gtest.h>

#include <memory>

#include "chart_fixture.h"
#include "charts/analysis/analysis_chart.h"

namespace analysis_test {

using chart_test::get;
using chart_test::ops;
using chart_test::pageOps;
using chart_test::set;
using zevaro::canvas::DrawOp;
using zevaro::charts::AnalyzingChart;
using zevaro::printer::PageOp;
using zevaro::testing::PatientDb;

// The class colours and series colours of a new chart.
constexpr quint32 kHypo = 0x00FFFF00;
constexpr quint32 kTarget = 0x0000FFFF;
constexpr quint32 kHyper = 0x000000FF;
constexpr quint32 kInsulin1 = 0x0000FF00;
constexpr quint32 kRapid = 0x00FF00FF;
constexpr quint32 kIntakes = 0x00FF0000;

// The texts written on a picture, level and turned, in their order.
inline QStringList texts(const zevaro::canvas::Canvas& pic) {
  QStringList out;
  for (const DrawOp& op : pic.recorded())
    if (op.kind == DrawOp::Kind::Text || op.kind == DrawOp::Kind::RotatedText) out << op.text;
  return out;
}

// The rectangles printed with a brush colour.
inline QList<PageOp> rectangles(const zevaro::printer::Printer& vsp, quint32 brush) {
  QList<PageOp> out;
  for (const PageOp& op : pageOps(vsp, PageOp::Kind::Rectangle))
    if (op.brushColor == brush) out.append(op);
  return out;
}

class AnalysisTest : public chart_test::ChartFixture<AnalyzingChart> {
 protected:
  AnalysisTest() : ChartFixture(QStringLiteral("ZEVARO4OCX.bgAnalyzingChart")) {}

  // A new document each time, the chart in a box of 170 x 80 mm.
  void print() {
    page = std::make_unique<zevaro::printer::Printer>();
    page->StartDoc();
    chart->PrintGraph(page.get(), 20, 30, 170, 80);
  }

  QList<DrawOp> filledBoxes(qint64 color = -1) const {
    return ops(chart->graph(), DrawOp::Kind::FilledBox, color);
  }

  std::unique_ptr<zevaro::printer::Printer> page;
};

}  // namespace analysis_test
