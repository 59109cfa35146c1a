// The glucose chart's context menu on the drawn chart: what a right press
// offers, and what each item does.
#include "bgchart_mouse_fixture.h"
#include "charts/framework/chart_line.h"
#include "charts/framework/entry_commands.h"
#include "dialogs/edit_dispatcher.h"

namespace chart_test {
namespace {

using zevaro::charts::BgContextMenu;
using zevaro::ui::MessageAnswer;

// Adds one glucose reading and one meal with two food items to the chart of 1 to 7 March, and
// keeps their record ids for comparison with what the menu acts on.
class MenuTest : public MouseTest {
 protected:
  void SetUp() override {
    MouseTest::SetUp();
    db.glucose("3/3/2004", "08:00", 120);
    reading = db.lastId();
    db.meal("3/4/2004", "12:30", 4).mealItem("Brot", 2).mealItem("Käse", 2);
    meal = db.lastId();
    drawMarch(7);
  }

  BgContextMenu& menu() { return *interaction().contextMenu(); }
  // Multiplying by yfactor turns a glucose value into a chart height. The search by colour then
  // finds a pixel that really belongs to the drawn reading.
  QPoint readingPixel() { return pixelOfColour(colour("colorBGTarget"), minuteOf(3, 8, 0), 120 * yfactor()); }
  // A right press where the pointer rests.
  void rightPress(QPoint at) {
    // The move comes before the press because hovering is what makes an entry the current one, and
    // the menu chooses its items by the current entry.
    hover(at);
    interaction().toolTip()->hide();
    press(at, Qt::RightButton);
  }
  QString shown(int count, QAction* (BgContextMenu::*item)(int) const) {
    QString out;
    for (int i = 0; i < count; ++i) out += (menu().*item)(i)->isVisible() ? u'1' : u'0';
    return out;
  }
  // Whether the chart drew itself since the last call.
  bool redrawn() {
    // Reading the record also clears it, so a call whose result is ignored serves to forget
    // earlier drawing before the step under test.
    const bool drawn = !chart->graph().recorded().isEmpty();
    chart->graph().clearRecorded();
    return drawn;
  }

  qint64 reading = 0;
  qint64 meal = 0;
};

TEST_F(MenuTest, OverEmptySpaceItOffersNewEntriesAndOptions) {
  set(chart.get(), "AllowFullScreen", true);
  // The x value is 7800 minutes from the start of 1 March, which is 10:00 on 6 March; the
  // fixture's entries lie on 3 and 4 March.
  rightPress(pixel(5 * 1440 + 600, 150));
  ASSERT_TRUE(contextMenu()->isVisible());
  EXPECT_EQ(shown(8, &BgContextMenu::mnu), "10000111");
  EXPECT_EQ(shown(6, &BgContextMenu::mnuAction), "101111");  // blood pressure is off by default
  EXPECT_EQ(menu().mnu(0)->text(), "&Neu...");
  EXPECT_TRUE(menu().mnuDetails(0)->isChecked());
  EXPECT_FALSE(menu().mnuDetails(6)->isChecked());  // ShowActivities starts as 0
  closeMenu();

  set(chart.get(), "AllowAddBG", 0);
  set(chart.get(), "AllowAddPressure", true);
  // The permissions were changed while the menu was closed, and the next right press brings them
  // in: action 0 goes and action 1 appears.
  rightPress(pixel(5 * 1440 + 600, 150));
  EXPECT_EQ(shown(6, &BgContextMenu::mnuAction), "011111");
  closeMenu();
}

TEST_F(MenuTest, OverAPointItOffersEditAndDelete) {
  set(chart.get(), "AllowFullScreen", true);
  rightPress(readingPixel());
  EXPECT_EQ(shown(8, &BgContextMenu::mnu), "01100001");
  // This reading is not locked, so the edit item is usable as well as visible.
  EXPECT_TRUE(menu().mnu(1)->isEnabled());
  closeMenu();
}

TEST_F(MenuTest, EditOpensTheDialogOfTheEntryUnderThePointer) {
  QSignalSpy modified(chart.get(), &GlucoseChart::DataModified);
  rightPress(readingPixel());
  menu().mnu(1)->trigger();
  ASSERT_EQ(calls->size(), 1);
  EXPECT_EQ(calls->first().dialog, "frmBGEdit");
  EXPECT_EQ(calls->first().id, reading);
  EXPECT_FALSE(calls->first().locked);
  EXPECT_EQ(modified.count(), 1);
  *confirm = false;
  // The registered dialogs share the confirm flag, so clearing it makes this second edit end as
  // cancelled. The count stays at 1, because only a confirmed edit reports a change.
  menu().mnu(1)->trigger();
  EXPECT_EQ(modified.count(), 1);
}

TEST_F(MenuTest, NewEntryAtThePointerDateAndTime) {
  QSignalSpy modified(chart.get(), &GlucoseChart::DataModified);
  const double noonOfMarch6 = minuteOf(6, 12, 30);
  rightPress(pixel(noonOfMarch6, 150));
  // Forgets the drawing done so far, so that the later check sees only a redraw caused by the new
  // entry.
  redrawn();
  menu().mnuAction(3)->trigger();
  ASSERT_EQ(calls->size(), 1);
  EXPECT_EQ(calls->first().dialog, "frmBUEdit");
  EXPECT_TRUE(calls->first().addNew);
  EXPECT_EQ(calls->first().id, 0);
  // OLE dates count days, so the tolerance is ten minutes. Rounding to a whole pixel can move the
  // time by about half a pixel, or six minutes.
  EXPECT_NEAR(calls->first().day, PatientDb::date("3/6/2004") + PatientDb::time("12:30"),
              10.0 / 1440);  // a pixel is 12 minutes
  EXPECT_EQ(modified.count(), 1);
  EXPECT_TRUE(redrawn());

  *confirm = false;
  // A cancelled new entry still opens its dialog, but neither reports a change nor redraws the
  // chart.
  menu().mnuAction(0)->trigger();
  EXPECT_EQ(calls->last().dialog, "frmBGEdit");
  EXPECT_EQ(modified.count(), 1);
  EXPECT_FALSE(redrawn());
}

TEST_F(MenuTest, DeleteAsksFirstAndRedrawsWithoutTheEntry) {
  QSignalSpy modified(chart.get(), &GlucoseChart::DataModified);
  rightPress(readingPixel());
  // The answer is set before the trigger, because the question is asked and answered within that
  // call.
  ui.answer(MessageAnswer::No);
  menu().mnu(2)->trigger();
  ASSERT_EQ(ui.messages().size(), 1);
  // The question names the entry it deletes, its value as the chart shows
  // it, with its unit.
  EXPECT_EQ(ui.messages().first().text.toStdString(),
            "Wollen Sie diesen Eintrag wirklich löschen?\n\n03.03.2004  08:00  120 mg/dl");
  EXPECT_EQ(ui.messages().first().buttons, zevaro::ui::MessageButtons::YesNo);
  EXPECT_EQ(ui.beeps(), 1);
  EXPECT_EQ(modified.count(), 0);
  // The value in the unit of the picture shown: a unit written since counts
  // from the next drawing.
  set(chart.get(), "bgUnit", 1);
  ui.answer(MessageAnswer::No);
  menu().mnu(2)->trigger();
  ASSERT_EQ(ui.messages().size(), 2);
  EXPECT_EQ(ui.messages().last().text.toStdString(),
            "Wollen Sie diesen Eintrag wirklich löschen?\n\n03.03.2004  08:00  120 mg/dl");
  redraw();
  // The redraw makes a new picture, so the reading is located and pointed at again before the
  // third question. Now 120 mg/dl reads 6,7 mmol/l, since 120 divided by about 18 is 6.67.
  rightPress(readingPixel());
  ui.answer(MessageAnswer::No);
  menu().mnu(2)->trigger();
  ASSERT_EQ(ui.messages().size(), 3);
  EXPECT_EQ(ui.messages().last().text.toStdString(),
            "Wollen Sie diesen Eintrag wirklich löschen?\n\n03.03.2004  08:00  6,7 mmol/l");
  // Three refusals in a row have changed nothing.
  EXPECT_EQ(modified.count(), 0);

  ui.answer(MessageAnswer::Yes);
  redrawn();
  menu().mnu(2)->trigger();
  EXPECT_EQ(modified.count(), 1);
  EXPECT_TRUE(redrawn());
  // The reading is gone from the picture and from the database.
  QSignalSpy points(chart.get(), &GlucoseChart::MouseMoveDataPoint);
  // Qt Test drops a move to the position of its last move, so the offset of one pixel keeps this
  // one away from the reading's computed centre.
  hover(pixel(minuteOf(3, 8, 0), 120 * yfactor()) + QPoint(0, 1));
  EXPECT_EQ(points.count(), 0);
  zevaro::charts::DataPoint point;
  point.id = qint32(reading);
  // Looks the record up by its id in the database itself, so the check does not depend on the
  // picture.
  EXPECT_FALSE(zevaro::charts::FindDataPoint(0, 0, 0, point, {db.path(), 0, 0.99, QString()}));
}

TEST_F(MenuTest, DeletingAMealTakesItsFoodItemsWithoutAQuestion) {
  set(chart.get(), "ConfirmDelete", false);
  set(chart.get(), "CurrentDataType", 3);
  set(chart.get(), "CurrentID", int(meal));
  QSignalSpy modified(chart.get(), &GlucoseChart::DataModified);
  // The entry was chosen by writing the properties, so no pointer move is needed. Meals have two
  // numbers: CurrentDataType calls them 3, while FindDataPoint takes series 4.
  menu().mnu(2)->trigger();
  EXPECT_TRUE(ui.messages().isEmpty());
  EXPECT_EQ(modified.count(), 1);
  zevaro::charts::DataPoint point;
  point.id = qint32(meal);
  EXPECT_FALSE(zevaro::charts::FindDataPoint(4, 0, 0, point, {db.path(), 0, 0.99, QString()}));
}

TEST_F(MenuTest, AFailedDeleteIsReportedAndModifiesNothing) {
  set(chart.get(), "ConfirmDelete", false);
  set(chart.get(), "CurrentDataType", 7);  // no table
  set(chart.get(), "CurrentID", int(reading));
  QSignalSpy modified(chart.get(), &GlucoseChart::DataModified);
  QSignalSpy status(chart.get(), &GlucoseChart::StatusChanged);
  // The id belongs to an existing reading, so the unknown kind alone makes the delete fail.
  menu().mnu(2)->trigger();
  EXPECT_EQ(modified.count(), 0);
  // Other status texts may come first, so only the last one is compared.
  ASSERT_GE(status.count(), 1);
  EXPECT_EQ(status.last().first().toString(), "No table for entry kind 7");
  EXPECT_EQ(chart->statusText(), "No table for entry kind 7");
}

TEST_F(MenuTest, OptionsSwitchTheSeriesAndTheLines) {
  QSignalSpy changed(chart.get(), &GlucoseChart::ParametersChanged);
  rightPress(pixel(5 * 1440 + 600, 150));
  closeMenu();
  set(chart.get(), "ShowGlucoseHypoLine", true);
  redrawn();
  // The line is an overlay above the picture: switching it off hides it and reports the change,
  // but the chart need not be drawn again.
  menu().mnuDetails(10)->trigger();  // "Hypo-Linie"
  EXPECT_FALSE(get(chart.get(), "ShowGlucoseHypoLine").toBool());
  EXPECT_FALSE(chart->lineHypo()->isVisibleTo(chart.get()));
  EXPECT_EQ(changed.count(), 1);
  EXPECT_FALSE(redrawn());

  ASSERT_TRUE(menu().mnuDetails(5)->isChecked());
  menu().mnuDetails(5)->trigger();  // "Mahlzeiten"
  EXPECT_FALSE(get(chart.get(), "ShowIntakes").toBool());
  EXPECT_EQ(changed.count(), 2);
  // An empty record proves nothing when the graph is not recording, so that case passes here and
  // the pixel check below decides.
  EXPECT_TRUE(redrawn() || !chart->graph().recording());
  // The result (-1, -1) means that no pixel of the meal colour is left within 12 pixels of a point
  // on the former bar, five minutes after the meal's time.
  EXPECT_EQ(pixelOfColour(colour("colorIntakes"), minuteOf(4, 12, 35), 10), QPoint(-1, -1));

  menu().mnuDetails(6)->trigger();  // "Sport"
  EXPECT_EQ(get(chart.get(), "ShowActivities"), QVariant(true));
}

TEST_F(MenuTest, NavigationBarItemAsksTheHost) {
  QSignalSpy fullScreen(chart.get(), &GlucoseChart::FullScreenOnOff);
  set(chart.get(), "AllowFullScreen", true);
  // Counted after the property is written, so that only a notice caused by the item itself makes
  // the difference.
  const int before = fullScreen.count();
  menu().mnu(7)->trigger();
  EXPECT_EQ(fullScreen.count(), before + 1);
}

}  // namespace
}  // namespace chart_test

namespace {

// The value of every kind of entry in a delete question, as the charts show it.
TEST(DeleteQuestion, NamesTheValueWithItsUnitForEveryKind) {
  zevaro::common::createLanguageComponent(QStringLiteral("de"));
  using namespace zevaro::common;
  // The unit switch affects glucose alone: 71 mg/dl becomes 3,9 mmol/l, while insulin stays "4,5
  // IE" with the same switch set. Sport minutes become hours and minutes, so 90 gives "01h 30
  // min", and a glucose value of 0 gives an empty text. Meals keep at least one decimal ("3,0
  // BE"), but a whole medication amount has none.
  struct Case {
    qint16 kind;
    double value;
    qint16 bgUnit;
    bool pulse;
    const char* shown;
  } cases[] = {
      {kEntryGlucose, 120, 0, false, "120 mg/dl"}, {kEntryGlucose, 120, 1, false, "6,7 mmol/l"},
      {kEntryGlucose, 71, 1, false, "3,9 mmol/l"}, {kEntryPressure, 135, 0, false, "135 mmHg"},
      {kEntryPressure, 72, 0, true, "72 P /min"},  {kEntryInsulin, 4.5, 1, false, "4,5 IE"},
      {kEntryMeal, 3, 0, false, "3,0 BE"},         {kEntrySport, 90, 0, false, "01h 30 min"},
      {kEntryMedication, 2, 0, false, "2"},        {kEntryGlucose, 0, 1, false, ""},
      {kEntryInsulin, 0.25, 0, false, "0,25 IE"},  {kEntryMeal, 1.25, 0, false, "1,25 BE"},
      {kEntryMedication, 0.25, 0, false, "0,25"},
  };
  for (const Case& c : cases) {
    zevaro::charts::DataPoint point;
    point.id = 7;
    point.value = c.value;
    EXPECT_EQ(zevaro::charts::shownEntryValue(point, c.kind, c.bgUnit, c.pulse).toStdString(), c.shown)
        << c.kind << " " << c.value;
  }
}

}  // namespace
