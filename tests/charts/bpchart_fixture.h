#pragma once

// A blood-pressure chart over a fixture patient, made as a host makes it: by
// ProgID, with the new-instance defaults, the library password and the
// language pack.
#include <memory>

#include "chart_fixture.h"
#include "charts/bpchart/pressure_chart.h"

namespace bpchart_test {

using chart_test::get;
using chart_test::ops;
using chart_test::pageOps;
using chart_test::set;
using zevaro::canvas::DrawOp;
using zevaro::charts::PressureChart;
using zevaro::printer::PageOp;
using zevaro::testing::PatientDb;

inline std::unique_ptr<PressureChart> newChart() {
  return chart_test::newControl<PressureChart>(QStringLiteral("ZEVARO4OCX.bpChart"));
}

class BpChartTest : public chart_test::ChartFixture<PressureChart> {
 protected:
  BpChartTest() : ChartFixture(QStringLiteral("ZEVARO4OCX.bpChart")) {}

  // A printed page with the chart in a box of 180 x 80 mm.
  void print(zevaro::printer::Printer& vsp) {
    vsp.StartDoc();
    chart->PrintGraph(&vsp, 20, 50, 180, 80);
    vsp.EndDoc();
  }
};

}  // namespace bpchart_test
