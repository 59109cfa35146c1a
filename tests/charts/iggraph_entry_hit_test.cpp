// The insulin graph finds the entry under the pointer from the bars and marks
// it drew: with the new-instance colours (basal white = background white) and
// with a host's colours that share a value, a press opens an entry of the bar
// drawn under it or nothing; no editor opens without an entry; Delete removes
// exactly the entry pressed. Also the pump markers that follow their switches
// at once and the off-screen picture's size.
#include "fixtures/render_output.h"
#include "iggraph_mouse_fixture.h"

namespace iggraph_test {
namespace {

using chart_test::entryInFile;
using zevaro::charts::kSeriesBolus;
using zevaro::charts::kSeriesMeal;

constexpr quint32 kGreen = 0x0000FF00;
constexpr quint32 kBlue = 0x00FF0000;

// Insulin of 2 March (6 bolus, 10 basal units in white), a meal of that day,
// and a meal of another day with the insulin entry's record id.
class IGEntryHitTest : public IGGraphMouseTest {
 protected:
  void SetUp() override {
    IGGraphMouseTest::SetUp();
    set(graph.get(), "EditOnClick", true);
    db.meal("3/9/2004", "12:00", 5);
    otherDayMeal = int(db.lastId());
    db.insulin("3/2/2004", "08:00", 6, 10);
    insulin = int(db.lastId());
    // Two bread units: the day's meals are looked up by the chart's y, within 10.
    db.meal("3/2/2004", "12:00", 2);
    meal = int(db.lastId());
    ASSERT_EQ(insulin, otherDayMeal);
  }

  double yf() const { return graph->gridParams().yfactor; }
  QPoint colourAt(quint32 colour, double x, double y) {
    const QPoint p = pixelOfColour(colour, x, y);
    EXPECT_NE(p, QPoint(-1, -1)) << "a mark of the colour near " << x << ", " << y;
    return p;
  }
  void click(QPoint p, Qt::MouseButton button = Qt::LeftButton) {
    hover(p);
    press(p, button);
    release(p, button);
  }
  QPoint mealMark() {
    return colourAt(get(graph.get(), "colorIntakes").toUInt(), minuteOf(2, 11, 55), 2 * yf());
  }

  int otherDayMeal = 0, insulin = 0, meal = 0;
};

TEST_F(IGEntryHitTest, APressOpensAnEntryOfTheBarUnderItOrNothing) {
  struct Palette {
    const char* name;
    quint32 meals;
  } palettes[] = {{"new instance", kBlue}, {"meals in the bolus green", kGreen}};
  for (const Palette& palette : palettes) {
    SCOPED_TRACE(palette.name);
    set(graph.get(), "colorIntakes", palette.meals);
    redraw();
    zevaro::test::saveRender(graph->graph().image(),
                             QStringLiteral("ig_entry_hit_screen_") + QString::number(palette.meals));
    QSignalSpy clicks(graph.get(), &InsulinGraph::ClickDataPoint);
    const QPoint beside[] = {pixel(minuteOf(2, 12, 0), 30 * yf()), pixel(minuteOf(6, 12, 0), 5 * yf()),
                             pixel(minuteOf(2, 12, 0), -3 * yf())};
    for (const QPoint& p : beside) ASSERT_TRUE(view()->rect().contains(p));
    chart_test::expectClicksOpen(
        {
            {"white basal part", pixel(minuteOf(2, 12, 0), 5 * yf()), "frmIGEdit", insulin},
            {"bolus part", colourAt(kGreen, minuteOf(2, 6, 0), 13 * yf()), "frmIGEdit", insulin},
            {"meal mark", mealMark(), "frmBUEdit", meal},
            {"white margin above the bar", beside[0], nullptr, 0},
            {"white plot of a day without entries", beside[1], nullptr, 0},
            {"date labels under the axis", beside[2], nullptr, 0},
        },
        [this](QPoint p) { click(p); }, clicks, *calls);
  }
}

TEST_F(IGEntryHitTest, ThePressOnTheDaysToolTipOpensNoEditorAndTheTipStandsBelowThePointer) {
  redraw();
  QSignalSpy clicks(graph.get(), &InsulinGraph::ClickDataPoint);
  const QPoint bar = colourAt(kGreen, minuteOf(2, 12, 0), 13 * yf());
  QTest::mouseMove(view(), bar);
  ASSERT_TRUE(graph->toolTip()->isVisible());
  EXPECT_GT(graph->toolTip()->geometry().top(), bar.y()) << "below the pointer";
  // A day's sum is no entry: none is current.
  EXPECT_EQ(graph->CurrentDataType(), -1);
  EXPECT_EQ(graph->CurrentID(), 0);
  QTest::mousePress(graph->toolTip(), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(clicks.size(), 1);
  EXPECT_TRUE(calls->isEmpty()) << "no empty dialog dated 30.12.1899";
}

// An entry's method decides the lock as in every view: an entry stored
// without a method (a dialog's or a template copy's of an older file) is the
// user's own as one of method 0 is, and a press opens its dialog unlocked; an
// imported entry (method 5) opens none while LockImportedData is on.
TEST_F(IGEntryHitTest, AnEntryStoredWithoutAMethodIsTheUsersOwn) {
  set(graph.get(), "LockImportedData", true);
  const struct {
    const char* method;
    bool imported;
  } methods[] = {{"NULL", false}, {"0", false}, {"5", true}};
  for (const auto& m : methods) {
    SCOPED_TRACE(m.method);
    db.execute(QStringLiteral("UPDATE insulin SET method=%1").arg(QLatin1String(m.method)));
    calls->clear();
    redraw();
    QSignalSpy clicks(graph.get(), &InsulinGraph::ClickDataPoint);
    click(colourAt(kGreen, minuteOf(2, 12, 0), 13 * yf()));
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][2].toInt(), insulin);
    if (m.imported) {
      EXPECT_TRUE(calls->isEmpty()) << "an imported entry opens no dialog";
      continue;
    }
    ASSERT_EQ(calls->size(), 1);
    EXPECT_EQ(calls->at(0).id, insulin);
    EXPECT_FALSE(calls->at(0).locked);
  }
}

TEST_F(IGEntryHitTest, DeleteRemovesExactlyTheEntryPressedAndARefusalRaisesNothing) {
  set(graph.get(), "AllowDelete", true);
  set(graph.get(), "ConfirmDelete", false);
  set(graph.get(), "EditOnClick", false);
  db.execute(
      QStringLiteral("CREATE TRIGGER keep_meals BEFORE DELETE ON intakes WHEN OLD.value = 2 BEGIN "
                     "SELECT RAISE(ABORT, 'refused'); END"));
  redraw();
  QSignalSpy modified(graph.get(), &InsulinGraph::DataModified);
  QSignalSpy status(graph.get(), &InsulinGraph::StatusChanged);
  const auto deleteAt = [&](QPoint p) {
    click(p);
    QTest::mousePress(view(), Qt::RightButton, {}, p);
    graph->contextMenu()->hide();
    graph->mnu(2)->trigger();
  };
  // The file refuses to delete this meal: nothing changed, nothing raised,
  // and the status text says why.
  deleteAt(mealMark());
  EXPECT_TRUE(entryInFile(db.path(), kSeriesMeal, meal));
  EXPECT_TRUE(modified.isEmpty());
  ASSERT_FALSE(status.isEmpty());
  EXPECT_TRUE(status.last()[0].toString().contains(QStringLiteral("refused")))
      << status.last()[0].toString().toStdString();

  db.execute(QStringLiteral("DROP TRIGGER keep_meals"));
  redraw();
  deleteAt(mealMark());
  EXPECT_FALSE(entryInFile(db.path(), kSeriesMeal, meal));
  EXPECT_TRUE(entryInFile(db.path(), kSeriesMeal, otherDayMeal));
  EXPECT_TRUE(entryInFile(db.path(), kSeriesBolus, insulin)) << "the insulin entry of that id stays";
  EXPECT_EQ(modified.size(), 1);
}

TEST_F(IGGraphTest, PumpMarkersFollowTheirSwitchesAtOnce) {
  db.glucose("3/3/2004", "10:30", 120, 0, 71)                   // a battery change
      .insulin("3/5/2004", "08:00", 0, 0, false, "Pumpe", 73);  // a cartridge change
  set(graph.get(), "ShowBattery", false);
  set(graph.get(), "ShowCartridge", true);
  graph->show();
  redraw();
  using Family = InsulinGraph::PumpFamily;
  auto battery = [&] { return graph->pumpIcons(Family::kBatteryChange)->element(0); };
  auto cartridge = [&] { return graph->pumpIcons(Family::kCartridgeChange)->element(0); };
  EXPECT_FALSE(battery()->isVisible());
  ASSERT_TRUE(cartridge()->isVisible());
  set(graph.get(), "ShowBattery", true);
  EXPECT_TRUE(battery()->isVisible());
  EXPECT_DOUBLE_EQ(battery()->left(), 2 * 1440 + 630);
  set(graph.get(), "ShowCartridge", false);
  EXPECT_FALSE(cartridge()->isVisible());
  set(graph.get(), "ShowCartridge", true);
  EXPECT_TRUE(cartridge()->isVisible());
}

TEST_F(IGGraphTest, TheOffScreenPictureHasItsDesignedSize) {
  db.insulin("3/2/2004", "08:00", 6, 10);
  graph->resize(900, 420);
  redraw(1);
  EXPECT_EQ(graph->printout().widthPixels(), 2895 / 15);
  EXPECT_EQ(graph->printout().heightPixels(), 855 / 15);
  EXPECT_EQ(graph->Picture().size(), QSize(2895 / 15, 855 / 15));
}

}  // namespace
}  // namespace iggraph_test
