#pragma once

// The analysis chart on the screen, driven with the mouse as a user drives it,
// with a stand-in glucose dialog behind the edit dispatcher.
#include <QSignalSpy>
#include <QTest>

#include "analysis_fixture.h"
#include "bgchart_mouse_fixture.h"
#include "charts/framework/chart_overlays.h"
#include "charts/framework/picture_view.h"

namespace analysis_test {

class AnalysisMouseTest : public AnalysisTest {
 protected:
  void SetUp() override {
    AnalysisTest::SetUp();
    zevaro::common::releaseEditDialogs();
    zevaro::common::registerEditDialog("frmBGEdit", [this] {
      return std::make_unique<chart_test::StandInDialog>(QStringLiteral("frmBGEdit"), calls, confirm);
    });
    chart->resize(960, 480);
    chart->show();
    set(chart.get(), "bgAutoScale", false);
    set(chart.get(), "bgscalemax", 300);
    set(chart.get(), "Show24hMode", true);
    QTest::mouseMove(chart->graphView(), QPoint(0, 0));
  }
  void TearDown() override {
    zevaro::common::releaseEditDialogs();
    AnalysisTest::TearDown();
  }
  QPoint pixel(double x, double y) {
    const QPointF p = chart->graphView()->toPixel(x, y);
    return {int(std::lround(p.x())), int(std::lround(p.y()))};
  }
  std::shared_ptr<QList<chart_test::EditCall>> calls = std::make_shared<QList<chart_test::EditCall>>();
  std::shared_ptr<bool> confirm = std::make_shared<bool>(true);
};

}  // namespace analysis_test
