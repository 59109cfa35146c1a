#pragma once

// The insulin graph on the screen, driven with the mouse as a user drives it,
// with stand-in edit dialogs behind the edit dispatcher.
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include "bgchart_mouse_fixture.h"
#include "charts/framework/chart_overlays.h"
#include "charts/framework/icon_array.h"
#include "charts/framework/picture_view.h"
#include "iggraph_fixture.h"

namespace iggraph_test {

using chart_test::EditCall;
using chart_test::StandInDialog;
using zevaro::charts::ChartIcon;

class IGGraphMouseTest : public IGGraphTest {
 protected:
  void SetUp() override {
    IGGraphTest::SetUp();
    zevaro::common::releaseEditDialogs();
    for (const char* name : {"frmBGEdit", "frmBPEdit", "frmIGEdit", "frmBUEdit", "frmSPEdit", "frmMedEdit"}) {
      // The factory runs after the loop has ended, so it copies name. It reaches calls and confirm
      // through this, so it must not outlive the fixture; TearDown releases it.
      zevaro::common::registerEditDialog(name, [this, name] {
        return std::make_unique<StandInDialog>(QLatin1String(name), calls, confirm);
      });
    }
    graph->resize(960, 480);
    graph->show();
    set(graph.get(), "ShowDataToolTip", true);
    set(graph.get(), "igAutoScale", false);
    set(graph.get(), "igScaleMax", 50);
    QTest::mouseMove(view(), QPoint(0, 0));
  }
  void TearDown() override { zevaro::common::releaseEditDialogs(); }

  zevaro::charts::PictureView* view() { return graph->graphView(); }
  // Rounds to the nearest pixel: 10.6 gives 11, where a plain cast would give 10.
  QPoint pixel(double x, double y) {
    const QPointF p = view()->toPixel(x, y);
    return {int(std::lround(p.x())), int(std::lround(p.y()))};
  }
  // The pixel of a colour nearest to a chart point (within 20 pixels).
  QPoint pixelOfColour(quint32 colour, double x, double y) {
    return chart_test::nearestPixelOfColour(graph->graph().image(), pixel(x, y), colour, 20);
  }
  void hover(QPoint at) { QTest::mouseMove(view(), at); }
  // A run on 2 March drawn as the one icon of the picture.
  ChartIcon* runOnTheSecond() {
    db.sport("3/2/2004", "10:00", 90, "Laufen");
    set(graph.get(), "ShowActivities", true);
    redraw();
    EXPECT_EQ(graph->sportIcons()->count(), 1);
    // The count is tested again because EXPECT does not stop and ASSERT cannot be used in a
    // function that returns a value. Callers must check for null.
    if (graph->sportIcons()->count() != 1) return nullptr;
    ChartIcon* icon = graph->sportIcons()->element(0);
    EXPECT_TRUE(icon->isVisible());
    return icon;
  }
  void press(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {}) {
    QTest::mousePress(view(), button, keys, at);
  }
  void release(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {}) {
    QTest::mouseRelease(view(), button, keys, at);
  }
  // One digit for each index from 0: "10000010" means that items 0 and 6 are visible.
  QString visibleItems(QAction* (InsulinGraph::*item)(int) const, int count) {
    QString out;
    for (int i = 0; i < count; ++i) out += (graph.get()->*item)(i)->isVisible() ? u'1' : u'0';
    return out;
  }

  std::shared_ptr<QList<EditCall>> calls = std::make_shared<QList<EditCall>>();
  std::shared_ptr<bool> confirm = std::make_shared<bool>(true);
};

}  // namespace iggraph_test
