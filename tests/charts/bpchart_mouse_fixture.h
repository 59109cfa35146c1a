#pragma once

// A blood-pressure chart on the screen, driven with the mouse as a user
// drives it, with stand-in edit dialogs behind the edit dispatcher.
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <memory>

#include "bgchart_mouse_fixture.h"
#include "bpchart_fixture.h"
#include "charts/bpchart/pressure_menu.h"
#include "charts/framework/chart_icons.h"
#include "charts/framework/chart_overlays.h"
#include "charts/framework/picture_view.h"

namespace bpchart_test {

class BpMouseTest : public BpChartTest {
 protected:
  void SetUp() override {
    BpChartTest::SetUp();
    zevaro::common::releaseEditDialogs();
    for (const char* name : {"frmBGEdit", "frmBPEdit", "frmIGEdit", "frmBUEdit", "frmSPEdit", "frmMedEdit"}) {
      zevaro::common::registerEditDialog(name, [this, name] {
        return std::make_unique<chart_test::StandInDialog>(QLatin1String(name), calls, confirm);
      });
    }
    chart->resize(960, 480);
    chart->show();
    set(chart.get(), "ShowDataToolTip", true);
    // Qt Test drops a move to the position of its last move.
    QTest::mouseMove(view(), QPoint(0, 0));
  }

  void TearDown() override {
    zevaro::common::releaseEditDialogs();
    BpChartTest::TearDown();
  }

  zevaro::charts::PictureView* view() { return chart->graphView(); }
  QPoint pixel(double x, double y) {
    const QPointF p = view()->toPixel(x, y);
    return {int(std::lround(p.x())), int(std::lround(p.y()))};
  }
  // The pixel of a colour nearest to a chart point (within 12 pixels).
  QPoint pixelOfColour(quint32 colour, double x, double y) {
    return chart_test::nearestPixelOfColour(chart->graph().image(), pixel(x, y), colour, 12);
  }

  std::shared_ptr<QList<chart_test::EditCall>> calls = std::make_shared<QList<chart_test::EditCall>>();
  std::shared_ptr<bool> confirm = std::make_shared<bool>(true);
};

}  // namespace bpchart_test
