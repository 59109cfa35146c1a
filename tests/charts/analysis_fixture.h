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
