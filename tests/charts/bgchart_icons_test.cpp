// Sport and medication entries as icons over the chart: placement, the cap per
// day, their tool tips and clicks, and the icons on paper.
#include <cmath>
#include <utility>

#include "bgchart_mouse_fixture.h"
#include "common/entry_kinds.h"
#include "platform/automation/ole_conversions.h"

namespace chart_test {
namespace {

using zevaro::charts::ChartIcon;
using zevaro::charts::IconSet;

class IconTest : public MouseTest {
 protected:
  void SetUp() override {
    MouseTest::SetUp();
    set(chart.get(), "ShowActivities", true);
  }

  IconSet& sport() { return *interaction().sportIcons(); }
  IconSet& medical() { return *interaction().medicalIcons(); }
  int visibleIcons(IconSet& icons) {
    int shown = 0;
    for (int i = 0; i < icons.count(); ++i) shown += icons.element(i)->isVisibleTo(chart.get()) ? 1 : 0;
    return shown;
  }
  // Moves onto an icon as a user does: from the picture beneath to the icon.
  void hoverIcon(ChartIcon* icon) {
    hover(QPoint(1, 1));
    QTest::mouseMove(icon, QPoint(3, 3));
  }
};

TEST_F(IconTest, EntriesBecomeIconsBelowTheZeroLineWithTheirDurationBar) {
  db.sport("3/3/2004", "10:00", 95, QStringLiteral("Laufen"));
  const qint64 run = db.lastId();
  db.medication("3/4/2004", "12:30:40", 0.5, QStringLiteral("Metformin"));
  const qint64 pill = db.lastId();
  drawMarch(7);

  ASSERT_EQ(visibleIcons(sport()), 1);
  ChartIcon* icon = sport().element(0);
  EXPECT_EQ(icon->left(), minuteOf(3, 10, 0));
  EXPECT_EQ(icon->top(), -17);
  EXPECT_EQ(icon->tag(), QString::number(run));
  ASSERT_EQ(visibleIcons(medical()), 1);
  EXPECT_EQ(medical().element(0)->left(), minuteOf(4, 12, 30));  // seconds are dropped
  EXPECT_EQ(medical().element(0)->tag(), QString::number(pill));

  // The sport bar: a box of no height 95 minutes long, 2 units above the icons.
  const auto bars = ops(chart->graph(), DrawOp::Kind::FilledBox);
  bool found = false;
  for (const DrawOp& op : bars)
    found |= op.x1 == minuteOf(3, 10, 0) && op.x2 == minuteOf(3, 10, 0) + 95 && op.y1 == -15 && op.y2 == -15;
  EXPECT_TRUE(found);

  // The next screen drawing starts the icons afresh.
  set(chart.get(), "ShowActivities", false);
  set(chart.get(), "ShowMedicalData", false);
  redraw();
  EXPECT_EQ(visibleIcons(sport()), 0);
  EXPECT_EQ(sport().count(), 1);
  EXPECT_EQ(visibleIcons(medical()), 0);
}

TEST_F(IconTest, ADayShowsAtMostTheIconsThatFitIt) {
  for (int hour = 6; hour < 20; ++hour)
    db.sport("3/2/2004", QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0')), 10);
  db.sport("3/3/2004", "08:00", 10);
  drawMarch(7);
  const double iconWidth =
      chart->graph().ScaleX(IconSet::kWidthTwips, zevaro::canvas::kTwips, zevaro::canvas::kUser);
  const int cap = int(zevaro::automation::roundHalfEven(1440 / iconWidth));
  ASSERT_GT(cap, 0);
  ASSERT_LT(cap + 1, 14);
  // The earliest cap + 1 of the day, then the next day's one.
  EXPECT_EQ(visibleIcons(sport()), cap + 2);
  EXPECT_EQ(sport().element(cap)->left(), minuteOf(2, 6 + cap, 0));
  EXPECT_EQ(sport().element(cap + 1)->left(), minuteOf(3, 8, 0));

  // Icons wider than two days' room: none at all.
  chart->resize(200, 480);
  drawMarch(31);
  const double wide =
      chart->graph().ScaleX(IconSet::kWidthTwips, zevaro::canvas::kTwips, zevaro::canvas::kUser);
  ASSERT_EQ(zevaro::automation::roundHalfEven(1440 / wide), 0);
  EXPECT_EQ(visibleIcons(sport()), 0);
}

TEST_F(IconTest, HoveringIconsReportsTheirEntriesAndShowsToolTips) {
  db.sport("3/3/2004", "10:00", 95, QStringLiteral("Laufen"), 0, QStringLiteral("locker"));
  const qint64 run = db.lastId();
  db.medication("3/4/2004", "08:00", 0.5, QStringLiteral("Metformin"));
  const qint64 pill = db.lastId();
  drawMarch(7);
  QSignalSpy points(chart.get(), &GlucoseChart::MouseMoveDataPoint);

  hoverIcon(sport().element(0));
  ASSERT_EQ(points.count(), 1);
  EXPECT_EQ(points.last().at(0).toInt(), 4);
  EXPECT_EQ(points.last().at(1).toInt(), run);
  EXPECT_EQ(points.last().at(4).toDouble(), 95);
  EXPECT_EQ(points.last().at(5).toString(), "locker");
  EXPECT_EQ(get(chart.get(), "CurrentDataType").toInt(), 4);
  EXPECT_EQ(get(chart.get(), "CurrentID").toInt(), run);
  auto* tip = interaction().toolTip();
  ASSERT_TRUE(tip->isVisible());
  EXPECT_EQ(tip->text(), " 03.03.2004  10:00 Dauer: 01h 35 min");
  EXPECT_EQ(tip->left(), minuteOf(3, 10, 0) - 5);
  // Below the icon's top edge, within the picture.
  EXPECT_GT(tip->geometry().top(), sport().element(0)->geometry().top());
  EXPECT_LE(tip->geometry().bottom(), tip->parentWidget()->height() - 1);

  hoverIcon(medical().element(0));
  EXPECT_EQ(points.last().at(0).toInt(), 5);
  EXPECT_EQ(points.last().at(1).toInt(), pill);
  EXPECT_EQ(tip->text(), " 04.03.2004  08:00 Dosis: 0,5 Metformin");

  // Without data tool tips the entry is still reported.
  set(chart.get(), "ShowDataToolTip", false);
  hoverIcon(sport().element(0));
  EXPECT_EQ(points.last().at(0).toInt(), 4);
  EXPECT_FALSE(tip->isVisible());
}

// The host answers the entry of an icon under the pointer, or the kind of
// that entry made current, by drawing another week, where no icon stands: the
// icon's tip, of an entry the picture no longer shows, is not shown over it,
// and after the kind the move makes the entry current and tells it no more.
TEST_F(IconTest, AnIconTheHostAnswersWithADrawingShowsNoTip) {
  db.sport("3/3/2004", "10:00", 95, QStringLiteral("Laufen"));
  for (const bool atTheKind : {false, true}) {
    SCOPED_TRACE(atTheKind ? "the kind made current" : "the entry under the pointer");
    set(chart.get(), "datefrom", PatientDb::date(QStringLiteral("3/1/2004")));
    drawMarch(7);
    ASSERT_EQ(visibleIcons(sport()), 1);
    set(chart.get(), "CurrentDataType", -1);
    set(chart.get(), "CurrentID", 0);
    bool answered = false;
    QObject context;
    const auto answer = [&] {
      if (std::exchange(answered, true)) return;
      set(chart.get(), "datefrom", PatientDb::date(QStringLiteral("3/8/2004")));
      set(chart.get(), "DateUntil", PatientDb::date(QStringLiteral("3/14/2004")));
      chart->draw(0);
    };
    if (atTheKind) {
      QObject::connect(chart.get(), &GlucoseChart::propertyChanged, &context, [&](const QString& key) {
        if (key == QLatin1String("CurrentDataType") && get(chart.get(), "CurrentDataType").toInt() >= 0)
          answer();
      });
    } else {
      QObject::connect(chart.get(), &GlucoseChart::MouseMoveDataPoint, &context, answer);
    }
    QSignalSpy entries(chart.get(), &GlucoseChart::MouseMoveDataPoint);
    hoverIcon(sport().element(0));
    ASSERT_TRUE(answered);
    EXPECT_EQ(visibleIcons(sport()), 0);
    EXPECT_FALSE(interaction().toolTip()->isVisibleTo(chart.get()));
    if (atTheKind) {
      EXPECT_EQ(get(chart.get(), "CurrentID").toInt(), 0);
      EXPECT_EQ(entries.count(), 0);
    }
  }
}

// The user moves from one icon straight onto the next (no move over the
// picture between), and the host answers the kind of the second one's entry
// made current by drawing the picture anew. The chart then names no entry the
// pointer did not stand on: the first icon's id does not stay current with
// the second one's kind, so the menu's Delete, chosen at once on the icon,
// deletes no other entry of the file.
TEST_F(IconTest, AKindTheHostAnswersWithADrawingLeavesNoOtherEntryCurrent) {
  db.sport("3/3/2004", "10:00", 30);
  const qint64 run = db.lastId();
  db.medication("3/5/2004", "08:00", 2);
  const qint64 other = db.lastId();
  db.medication("3/3/2004", "11:00", 1);
  const qint64 pointed = db.lastId();
  // The sport entry's id is that of the other medication.
  ASSERT_EQ(run, other);
  set(chart.get(), "AllowDelete", true);
  set(chart.get(), "ConfirmDelete", false);
  drawMarch(7);
  ChartIcon* pill = nullptr;
  for (int i = 0; i < medical().count(); ++i)
    if (medical().element(i)->tag().toInt() == pointed) pill = medical().element(i);
  ASSERT_NE(pill, nullptr);
  hoverIcon(sport().element(0));
  ASSERT_EQ(get(chart.get(), "CurrentID").toInt(), run);

  bool answered = false;
  QObject context;
  QObject::connect(chart.get(), &GlucoseChart::propertyChanged, &context, [&](const QString& key) {
    if (key != QLatin1String("CurrentDataType") || answered) return;
    if (get(chart.get(), "CurrentDataType").toInt() != zevaro::common::kEntryMedication) return;
    answered = true;
    chart->draw(0);
  });
  QTest::mouseMove(pill, QPoint(3, 3));
  ASSERT_TRUE(answered);
  const int id = get(chart.get(), "CurrentID").toInt();
  EXPECT_TRUE(id == 0 || id == pointed) << "current: medication " << id;

  QTest::mousePress(pill, Qt::RightButton, {}, QPoint(3, 3));
  closeMenu();
  interaction().contextMenu()->mnu(2)->trigger();
  EXPECT_EQ(db.plainRows(QStringLiteral("SELECT count(*) FROM medicaldata WHERE value = 2")),
            QList<QStringList>{{QStringLiteral("1")}});
}

TEST_F(IconTest, ToolTipNearTheEndOfTheTimeAxisIsMovedLeft) {
  db.sport("3/7/2004", "23:00", 95);
  drawMarch(7);
  hoverIcon(sport().element(0));
  auto* tip = interaction().toolTip();
  ASSERT_TRUE(tip->isVisible());
  const double width = chart->graph().TextWidth(tip->text());
  EXPECT_NEAR(tip->left() + width, chart->gridParams().xextent, 1e-6);
}

TEST_F(IconTest, ClicksOpenTheEntryAndMedicationRedrawsAlways) {
  db.sport("3/3/2004", "10:00", 30);
  const qint64 run = db.lastId();
  db.medication("3/4/2004", "08:00", 1).medication("3/5/2004", "08:00", 2);
  const qint64 pill = db.lastId();
  drawMarch(7);

  *confirm = false;
  hoverIcon(sport().element(0));
  chart->graph().clearRecorded();
  QTest::mousePress(sport().element(0), Qt::LeftButton, {}, QPoint(3, 3));
  ASSERT_EQ(calls->size(), 1);
  EXPECT_EQ(calls->last().dialog, "frmSPEdit");
  EXPECT_EQ(calls->last().id, run);
  EXPECT_TRUE(chart->graph().recorded().isEmpty());  // cancelled: no redraw

  // The second icon: the redraw its click causes replaces it while it handles the click.
  hoverIcon(medical().element(1));
  QTest::mousePress(medical().element(1), Qt::LeftButton, {}, QPoint(3, 3));
  ASSERT_EQ(calls->size(), 2);
  EXPECT_EQ(calls->last().dialog, "frmMedEdit");
  EXPECT_EQ(calls->last().id, pill);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(chart->graph().recorded().isEmpty());  // redrawn although cancelled
  EXPECT_EQ(visibleIcons(medical()), 2);

  // A right click opens the menu, never the dialog.
  hoverIcon(sport().element(0));
  QTest::mousePress(sport().element(0), Qt::RightButton, {}, QPoint(3, 3));
  EXPECT_EQ(calls->size(), 2);
  EXPECT_TRUE(contextMenu()->isVisible());
  closeMenu();
}

TEST_F(IconTest, DrawingOffScreenLeavesTheIconsWhereTheyAre) {
  db.sport("3/3/2004", "10:00", 30);
  drawMarch(7);
  const double left = sport().element(0)->left();
  set(chart.get(), "datefrom", PatientDb::date("3/2/2004"));
  chart->draw(1);
  EXPECT_EQ(sport().element(0)->left(), left);
  EXPECT_EQ(visibleIcons(sport()), 1);
  // The bar is drawn off screen all the same.
  EXPECT_FALSE(ops(chart->printout(), DrawOp::Kind::FilledBox).isEmpty());
}

TEST_F(IconTest, PaperShowsAtMostFourteenIconsADayWithTheDurationLine) {
  for (int minute = 0; minute < 15; ++minute)
    db.sport("3/1/2004", QStringLiteral("10:%1").arg(minute, 2, 10, QLatin1Char('0')), 60);
  db.medication("3/1/2004", "08:00", 1);
  set(chart.get(), "DateUntil", PatientDb::date("3/1/2004"));
  zevaro::printer::Printer vsp;
  vsp.StartDoc();
  chart->PrintGraph(&vsp, 20, 50, 180, 80);
  vsp.EndDoc();
  EXPECT_EQ(pageOps(vsp, PageOp::Kind::Picture).size(), 14 + 1);
}

}  // namespace
}  // namespace chart_test
