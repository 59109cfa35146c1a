// The blood-pressure chart finds the entry under the pointer from what it
// drew where: with the new-instance colours (bolus green = pulse green, meal
// blue = diastolic blue, basal white = background white) and with a host's
// colours that share a value, a click opens the entry drawn under it or
// nothing, and Delete removes exactly that entry from the file.
#include "bpchart_mouse_fixture.h"
#include "fixtures/render_output.h"

namespace bpchart_test {
namespace {

using chart_test::entryInFile;
using zevaro::charts::kSeriesBolus;
using zevaro::charts::kSeriesMeal;
using zevaro::charts::kSeriesSystolic;

constexpr quint32 kGreen = 0x0000FF00;
constexpr quint32 kBlue = 0x00FF0000;
constexpr quint32 kRed = 0x000000FF;

// One day, 2 March 2004: a bolus at 06:00, a reading at 12:00 (140/80, pulse
// 70) and a meal at 18:00. A meal of another day has the bolus's record id.
class BpEntryHitTest : public BpMouseTest {
 protected:
  void SetUp() override {
    BpMouseTest::SetUp();
    db.meal("3/5/2004", "18:00", 3);
    otherDayMeal = int(db.lastId());
    db.insulin("3/2/2004", "06:00", 4, 0);
    bolus = int(db.lastId());
    db.pressure("3/2/2004", "12:00", 140, 80, 70);
    reading = int(db.lastId());
    db.meal("3/2/2004", "18:00", 2);
    meal = int(db.lastId());
    ASSERT_EQ(bolus, otherDayMeal);
    for (const char* name : {"ShowInsulin1", "ShowInsulin2", "ShowIntakes"}) set(chart.get(), name, true);
    set(chart.get(), "datefrom", PatientDb::date("3/2/2004"));
    set(chart.get(), "DateUntil", PatientDb::date("3/2/2004"));
    set(chart.get(), "EditOnClick", true);
  }

  QPoint at(quint32 colour, double x, double y) {
    const QPoint p = pixelOfColour(colour, x, y);
    EXPECT_NE(p, QPoint(-1, -1)) << "a mark of the colour near " << x << ", " << y;
    return p;
  }
  void click(QPoint p) {
    QTest::mouseMove(view(), p);
    QTest::mousePress(view(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(view(), Qt::LeftButton, {}, p);
  }
  // Hover, then Delete from the context menu (no question).
  void deleteUnder(QPoint p) {
    set(chart.get(), "ConfirmDelete", false);
    QTest::mouseMove(view(), p);
    QTest::mousePress(view(), Qt::RightButton, {}, p);
    chart->contextMenu()->menu()->hide();
    chart->contextMenu()->mnu(2)->trigger();
  }

  int otherDayMeal = 0, bolus = 0, reading = 0, meal = 0;
};

TEST_F(BpEntryHitTest, AClickOpensTheEntryDrawnUnderItWhateverItsColourSharesWith) {
  struct Palette {
    const char* name;
    quint32 systolic;
  } palettes[] = {{"new instance", kRed}, {"systolic in the bolus green", kGreen}};
  for (const Palette& palette : palettes) {
    SCOPED_TRACE(palette.name);
    set(chart.get(), "colorBPSys", palette.systolic);
    redraw();
    zevaro::test::saveRender(chart->graph().image(),
                             QStringLiteral("bp_entry_hit_screen_") + QString::number(palette.systolic));
    QSignalSpy clicks(chart.get(), &PressureChart::ClickDataPoint);
    chart_test::expectClicksOpen(
        {
            {"pulse", at(kGreen, 720, 70), "frmBPEdit", reading},
            {"diastolic", at(kBlue, 720, 80), "frmBPEdit", reading},
            {"systolic", at(palette.systolic, 720, 140), "frmBPEdit", reading},
            {"bolus bar", at(kGreen, 370, 10), "frmIGEdit", bolus},
            {"meal bar", at(kBlue, 1085, 5), "frmBUEdit", meal},
        },
        [this](QPoint p) { click(p); }, clicks, *calls);
  }
}

TEST_F(BpEntryHitTest, APressBesideEveryMarkEditsNothing) {
  redraw();
  QSignalSpy clicks(chart.get(), &PressureChart::ClickDataPoint);
  QSignalSpy points(chart.get(), &PressureChart::MouseMoveDataPoint);
  QSignalSpy modified(chart.get(), &PressureChart::DataModified);
  const double bottom = chart->gridParams().scalemax;
  // The white plot (basal white on a white background), the black grid and
  // axis, the date labels under the axis.
  for (const QPoint p : {pixel(900, 100), pixel(370, 100), pixel(0, 100), pixel(720, -8),
                         pixel(300, bottom * 0.5), pixel(1200, 2)}) {
    SCOPED_TRACE(testing::Message() << p.x() << "," << p.y());
    ASSERT_TRUE(view()->rect().contains(p));
    click(p);
  }
  EXPECT_TRUE(calls->isEmpty());
  EXPECT_TRUE(clicks.isEmpty());
  EXPECT_TRUE(points.isEmpty());
  EXPECT_TRUE(modified.isEmpty());
}

TEST_F(BpEntryHitTest, HoveringSetsKindAndIdTogether) {
  redraw();
  struct Case {
    const char* what;
    QPoint p;
    int kind, id;
  } cases[] = {
      {"bolus bar", at(kGreen, 370, 10), 2, bolus},
      {"meal bar", at(kBlue, 1085, 5), 3, meal},
      {"pulse", at(kGreen, 720, 70), 1, reading},
      {"white plot", pixel(900, 100), -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTest::mouseMove(view(), c.p);
    EXPECT_EQ(get(chart.get(), "CurrentDataType").toInt(), c.kind);
    EXPECT_EQ(get(chart.get(), "CurrentID").toInt(), c.id);
  }
}

TEST_F(BpEntryHitTest, DeleteRemovesExactlyTheEntryUnderThePointer) {
  redraw();
  QSignalSpy modified(chart.get(), &PressureChart::DataModified);
  deleteUnder(at(kGreen, 370, 10));
  EXPECT_FALSE(entryInFile(db.path(), kSeriesBolus, bolus));
  EXPECT_TRUE(entryInFile(db.path(), kSeriesMeal, otherDayMeal)) << "the other day's meal with that id stays";
  EXPECT_TRUE(entryInFile(db.path(), kSeriesMeal, meal));
  EXPECT_TRUE(entryInFile(db.path(), kSeriesSystolic, reading));
  EXPECT_EQ(modified.size(), 1);

  deleteUnder(at(kBlue, 720, 80));
  EXPECT_FALSE(entryInFile(db.path(), kSeriesSystolic, reading));
  EXPECT_TRUE(entryInFile(db.path(), kSeriesMeal, meal));
}

TEST_F(BpEntryHitTest, ADeleteTheFileRefusesRaisesNoDataModified) {
  db.execute(QStringLiteral(
      "CREATE TRIGGER keep_meals BEFORE DELETE ON intakes BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  redraw();
  QSignalSpy modified(chart.get(), &PressureChart::DataModified);
  deleteUnder(at(kBlue, 1085, 5));
  EXPECT_TRUE(entryInFile(db.path(), kSeriesMeal, meal));
  EXPECT_TRUE(modified.isEmpty());
  EXPECT_FALSE(chart->statusText().isEmpty()) << "the refusal is told";
}

}  // namespace
}  // namespace bpchart_test
