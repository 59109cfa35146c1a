// The glucose chart finds the entry under the pointer from what it drew
// where: with the new-instance colours (basal white = background white) and
// with a host's colours that share a value, a click opens the entry drawn
// under it or nothing, and Delete removes exactly that entry from the file.
#include "bgchart_mouse_fixture.h"
#include "fixtures/render_output.h"

namespace chart_test {
namespace {

using zevaro::charts::kSeriesBolus;
using zevaro::charts::kSeriesGlucose;
using zevaro::charts::kSeriesMeal;

constexpr quint32 kGreen = 0x0000FF00;
constexpr quint32 kBlue = 0x00FF0000;

// One day, 2 March 2004: a bolus at 06:00, a reading of 120 at 10:00 and a
// meal at 18:00; a meal of another day has the bolus's record id.
class BgEntryHitTest : public MouseTest {
 protected:
  void SetUp() override {
    MouseTest::SetUp();
    db.meal("3/5/2004", "18:00", 3);
    otherDayMeal = int(db.lastId());
    db.insulin("3/2/2004", "06:00", 4, 0);
    bolus = int(db.lastId());
    db.glucose("3/2/2004", "10:00", 120);
    reading = int(db.lastId());
    db.meal("3/2/2004", "18:00", 2);
    meal = int(db.lastId());
    ASSERT_EQ(bolus, otherDayMeal);
    set(chart.get(), "datefrom", PatientDb::date("3/2/2004"));
    set(chart.get(), "DateUntil", PatientDb::date("3/2/2004"));
    set(chart.get(), "EditOnClick", true);
    set(chart.get(), "AllowDelete", true);
  }

  QPoint at(quint32 c, double x, double y) {
    const QPoint p = pixelOfColour(c, x, y);
    EXPECT_NE(p, QPoint(-1, -1)) << "a mark of the colour near " << x << ", " << y;
    return p;
  }
  QPoint readingAt() { return at(colour("colorBGTarget"), 600, 120 * yfactor()); }
  void click(QPoint p) {
    hover(p);
    press(p);
    release(p);
  }
  void deleteUnder(QPoint p) {
    set(chart.get(), "ConfirmDelete", false);
    hover(p);
    interaction().toolTip()->hide();
    press(p, Qt::RightButton);
    closeMenu();
    interaction().contextMenu()->mnu(2)->trigger();
  }

  int otherDayMeal = 0, bolus = 0, reading = 0, meal = 0;
};

TEST_F(BgEntryHitTest, AClickOpensTheEntryDrawnUnderItOrNothing) {
  struct Palette {
    const char* name;
    bool mealsInTargetColour;
  } palettes[] = {{"new instance", false}, {"meals in the target colour", true}};
  for (const Palette& palette : palettes) {
    SCOPED_TRACE(palette.name);
    if (palette.mealsInTargetColour) set(chart.get(), "colorIntakes", colour("colorBGTarget"));
    redraw();
    zevaro::test::saveRender(chart->graph().image(), QStringLiteral("bg_entry_hit_screen_") +
                                                         QString::number(palette.mealsInTargetColour));
    QSignalSpy clicks(chart.get(), &GlucoseChart::ClickDataPoint);
    expectClicksOpen(
        {
            {"reading", readingAt(), "frmBGEdit", reading},
            {"bolus bar", at(kGreen, 370, 10), "frmIGEdit", bolus},
            {"meal bar", at(colour("colorIntakes"), 1085, 5), "frmBUEdit", meal},
            {"white plot", pixel(900, 150), nullptr, 0},
            {"above the bolus bar", pixel(370, 60), nullptr, 0},
            {"value axis", pixel(0, 100), nullptr, 0},
        },
        [this](QPoint p) { click(p); }, clicks, *calls);
  }
}

TEST_F(BgEntryHitTest, DeleteRemovesExactlyTheEntryUnderThePointer) {
  redraw();
  QSignalSpy modified(chart.get(), &GlucoseChart::DataModified);
  deleteUnder(at(kGreen, 370, 10));
  EXPECT_FALSE(entryInFile(db.path(), kSeriesBolus, bolus));
  EXPECT_TRUE(entryInFile(db.path(), kSeriesMeal, otherDayMeal)) << "the other day's meal with that id stays";
  EXPECT_TRUE(entryInFile(db.path(), kSeriesMeal, meal));
  EXPECT_TRUE(entryInFile(db.path(), kSeriesGlucose, reading));
  EXPECT_EQ(modified.size(), 1);

  deleteUnder(at(kBlue, 1085, 5));
  EXPECT_FALSE(entryInFile(db.path(), kSeriesMeal, meal));
  EXPECT_TRUE(entryInFile(db.path(), kSeriesGlucose, reading));
}

TEST_F(BgEntryHitTest, ADeleteTheFileRefusesRaisesNoDataModified) {
  db.execute(QStringLiteral(
      "CREATE TRIGGER keep_readings BEFORE DELETE ON glucose BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  redraw();
  QSignalSpy modified(chart.get(), &GlucoseChart::DataModified);
  deleteUnder(readingAt());
  EXPECT_TRUE(entryInFile(db.path(), kSeriesGlucose, reading));
  EXPECT_TRUE(modified.isEmpty());
  EXPECT_FALSE(chart->statusText().isEmpty()) << "the refusal is told";
}

// An 08:00 basal entry and an 08:03 bolus share one bar: resting on, pressing
// and deleting each part acts on the entry the part stands for, and the
// question before the delete names that entry.
TEST_F(BgEntryHitTest, EachPartOfASharedBarActsOnItsOwnEntry) {
  db.insulin("3/2/2004", "08:00", 0, 10);
  const int basal = int(db.lastId());
  db.insulin("3/2/2004", "08:03", 4, 0);
  const int late = int(db.lastId());
  redraw();
  // The bar stands from 08:08 to 08:18: basal units 0 to 50, bolus 50 to 70.
  const QPoint basalPart = pixel(493, 25);
  const QPoint bolusPart = at(kGreen, 493, 60);
  QSignalSpy moves(chart.get(), &GlucoseChart::MouseMoveDataPoint);
  const struct {
    const char* what;
    QPoint at;
    int id;
    const char* time;
  } parts[] = {{"basal part", basalPart, basal, "08:00"}, {"bolus part", bolusPart, late, "08:03"}};
  for (const auto& part : parts) {
    SCOPED_TRACE(part.what);
    moves.clear();
    hover(part.at);
    ASSERT_FALSE(moves.isEmpty());
    EXPECT_EQ(moves.last()[1].toInt(), part.id);
    EXPECT_TRUE(interaction().toolTip()->text().contains(QLatin1String(part.time)));
    calls->clear();
    click(part.at);
    ASSERT_EQ(calls->size(), 1);
    EXPECT_EQ(calls->at(0).id, part.id);
  }

  set(chart.get(), "ConfirmDelete", true);
  hover(basalPart);
  press(basalPart, Qt::RightButton);
  closeMenu();
  ui.answer(zevaro::ui::MessageAnswer::Yes);
  interaction().contextMenu()->mnu(2)->trigger();
  ASSERT_EQ(ui.messages().size(), 1);
  EXPECT_TRUE(ui.messages().last().text.contains(QLatin1String("08:00")))
      << ui.messages().last().text.toStdString();
  EXPECT_FALSE(ui.messages().last().text.contains(QLatin1String("08:03")));
  EXPECT_FALSE(entryInFile(db.path(), kSeriesBolus, basal));
  EXPECT_TRUE(entryInFile(db.path(), kSeriesBolus, late));
}

// The pump's log (a host's import) has doses and no entries of the chart:
// its bolus stands in the bar over the basal injection it shares a bar with,
// and a press on it opens no entry, the injection's part its own.
TEST_F(BgEntryHitTest, APumpLogDoseStandsInItsBarAndOpensNoEntry) {
  db.insulin("3/2/2004", "08:00", 0, 10);
  const int basal = int(db.lastId());
  db.row("insulinpump", {{"vdate", PatientDb::date("3/2/2004")},
                         {"vtime", PatientDb::time("08:03")},
                         {"amount", 4.0},
                         {"type", 2},
                         {"profile", 1}});
  redraw();
  // The bar stands from 08:08 to 08:18: basal units 0 to 50, bolus 50 to 70.
  const QPoint basalPart = pixel(493, 25);
  const QPoint pumpPart = at(kGreen, 493, 60);
  calls->clear();
  click(basalPart);
  ASSERT_EQ(calls->size(), 1);
  EXPECT_EQ(calls->at(0).id, basal);
  calls->clear();
  click(pumpPart);
  EXPECT_TRUE(calls->empty());
}

// Readings three minutes apart draw overlapping dots: the dot whose centre is
// nearest to the pointer is the reading found, not the one drawn last.
TEST_F(BgEntryHitTest, OfOverlappingReadingsTheOneNearestThePointerIsFound) {
  db.glucose("3/2/2004", "08:00", 200);
  const int early = int(db.lastId());
  db.glucose("3/2/2004", "08:03", 200);
  const int later = int(db.lastId());
  redraw();
  QSignalSpy moves(chart.get(), &GlucoseChart::MouseMoveDataPoint);
  const struct {
    double x;
    int id;
  } cases[] = {{480, early}, {483, later}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    moves.clear();
    hover(QPoint(0, 0));
    hover(pixel(c.x, 200 * yfactor()));
    ASSERT_FALSE(moves.isEmpty());
    EXPECT_EQ(moves.last()[1].toInt(), c.id);
  }
}

}  // namespace
}  // namespace chart_test
