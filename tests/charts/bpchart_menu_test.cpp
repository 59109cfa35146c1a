// The blood-pressure chart's sport and medication icons, its tool tip under
// the mouse and its context menu, driven as a user drives them.
#include <utility>

#include "bpchart_mouse_fixture.h"
#include "charts/framework/zoom.h"

namespace bpchart_test {
namespace {

using zevaro::charts::ChartIcon;
using zevaro::charts::IconSet;
using zevaro::charts::PressureMenu;
using zevaro::ui::MessageAnswer;
using Kind = DrawOp::Kind;

constexpr quint32 kSys = 0x000000FF;

// Counts the icons on screen, each adding 0 or 1. An icon counts only while its parents are shown
// too, so the chart has to be visible.
int visibleIcons(IconSet& icons) {
  int n = 0;
  for (int i = 0; i < icons.count(); ++i) n += icons.element(i)->isVisible();
  return n;
}

class BpIconTest : public BpMouseTest {
 protected:
  // The data gives one activity of 90 minutes and three medications, two of them at the same
  // moment. The redraw comes last because the tests read the icons directly after the set-up.
  void SetUp() override {
    BpMouseTest::SetUp();
    db.sport("3/2/2004", "10:00", 90, QStringLiteral("Laufen"));
    sport = db.lastId();
    db.medication("3/3/2004", "08:00", 2.5, QStringLiteral("Ramipril"))
        .medication("3/3/2004", "08:00", 1, QStringLiteral("ASS"))
        .medication("3/3/2004", "20:00", 3.5, QStringLiteral("Ramipril"));
    set(chart.get(), "ShowActivities", true);
    set(chart.get(), "ShowMedicalData", true);
    set(chart.get(), "DateUntil", PatientDb::date("3/7/2004"));
    redraw();
  }
  qint64 sport = 0;
};

TEST_F(BpIconTest, SportAndMedicationEntriesGetTheirIcons) {
  IconSet& sports = *chart->sportIcons();
  IconSet& medication = *chart->medicalIcons();
  ASSERT_EQ(visibleIcons(sports), 1);
  // Icons are placed in chart units: left is the minute of the entry, and the negative top puts
  // the icon under the axis at 0.
  EXPECT_EQ(sports.element(0)->left(), minuteOf(2, 10, 0));
  EXPECT_EQ(sports.element(0)->top(), -17);
  EXPECT_EQ(sports.element(0)->tag(), QString::number(sport));
  // The activity's line runs as long as the activity.
  bool line = false;
  // The line is recognised by its position: it starts at 10:00, ends 90 minutes later at 11:30 and
  // lies at -15, just above the icon's top of -17.
  for (const DrawOp& op : ops(chart->graph(), Kind::FilledBox))
    line = line || (op.x1 == minuteOf(2, 10, 0) && op.x2 == minuteOf(2, 11, 30) && op.y1 == -15);
  EXPECT_TRUE(line);
  // Two medications taken at 08:00 show one icon.
  ASSERT_EQ(visibleIcons(medication), 2);
  EXPECT_EQ(medication.element(0)->left(), minuteOf(3, 8, 0));
  EXPECT_EQ(medication.element(1)->left(), minuteOf(3, 20, 0));

  // On paper: one picture per icon, below the chart's box.
  zevaro::printer::Printer vsp;
  print(vsp);
  // One sport icon and two medication icons; the two entries of 08:00 share a picture on paper as
  // well.
  EXPECT_EQ(pageOps(vsp, PageOp::Kind::Picture).size(), 3);

  // Switched off, a redraw leaves no icon of the kind.
  set(chart.get(), "ShowMedicalData", false);
  redraw();
  EXPECT_EQ(visibleIcons(medication), 0);
  EXPECT_EQ(visibleIcons(sports), 1);
}

TEST_F(BpIconTest, RestingOnAnIconTellsItsEntryAndAClickEditsIt) {
  // Element 1 is the icon of 20:00, the third medication entered, because the two of 08:00 share
  // element 0.
  ChartIcon* icon = chart->medicalIcons()->element(1);
  QSignalSpy points(chart.get(), &PressureChart::MouseMoveDataPoint);
  QTest::mouseMove(icon, QPoint(3, 3));
  ASSERT_EQ(points.size(), 1);
  // Kind 5 stands for medication, and argument 4 carries the dose.
  EXPECT_EQ(points[0].at(0).toInt(), 5);
  EXPECT_EQ(points[0].at(4).toDouble(), 3.5);
  EXPECT_EQ(get(chart.get(), "CurrentDataType").toInt(), 5);
  EXPECT_TRUE(chart->toolTip()->isVisible());
  // The amount as stored, as the delete question names it.
  EXPECT_TRUE(chart->toolTip()->text().contains(QStringLiteral("Dosis: 3,5 Ramipril")))
      << chart->toolTip()->text().toStdString();

  set(chart.get(), "EditOnClick", true);
  QSignalSpy modified(chart.get(), &PressureChart::DataModified);
  // The press alone opens the editor; no release is sent. The dialog call is recorded in calls,
  // and the saved edit raises DataModified once.
  QTest::mousePress(icon, Qt::LeftButton, {}, QPoint(3, 3));
  ASSERT_EQ(calls->size(), 1);
  EXPECT_EQ(calls->first().dialog, "frmMedEdit");
  EXPECT_EQ(calls->first().id, get(chart.get(), "CurrentID").toInt());
  EXPECT_EQ(modified.size(), 1);

  // A right press opens the menu for that entry (the saved edit redrew the icons).
  icon = chart->medicalIcons()->element(1);
  ASSERT_TRUE(icon->isVisible());
  QTest::mouseMove(icon, QPoint(4, 4));
  QTest::mousePress(icon, Qt::RightButton, {}, QPoint(4, 4));
  EXPECT_TRUE(chart->contextMenu()->menu()->isVisible());
  // Over an entry the menu offers to edit it (item 1) and not to add a new one (item 0).
  EXPECT_TRUE(chart->contextMenu()->mnu(1)->isVisible());
  EXPECT_FALSE(chart->contextMenu()->mnu(0)->isVisible());
  chart->contextMenu()->menu()->hide();
}

// The host answers the entry of an icon under the pointer by drawing another
// week, where no icon stands: the icon's tip, of an entry the picture no
// longer shows, is not shown over it.
TEST_F(BpIconTest, AnIconTheHostAnswersWithADrawingShowsNoTip) {
  ChartIcon* icon = chart->medicalIcons()->element(1);
  ASSERT_TRUE(icon->isVisible());
  bool answered = false;
  // Declared after the flag, this object is destroyed before it, and its end breaks the
  // connection, so the lambda cannot run on a dead local.
  QObject context;
  QObject::connect(chart.get(), &PressureChart::MouseMoveDataPoint, &context, [&] {
    // exchange sets the flag and returns its old value, so only the first report is answered.
    // Should the drawing raise the signal again, the nested call returns at once instead of
    // drawing without end.
    if (std::exchange(answered, true)) return;
    set(chart.get(), "datefrom", PatientDb::date("3/8/2004"));
    set(chart.get(), "DateUntil", PatientDb::date("3/14/2004"));
    chart->draw(0);
  });
  QTest::mouseMove(icon, QPoint(3, 3));
  ASSERT_TRUE(answered);
  EXPECT_EQ(visibleIcons(*chart->medicalIcons()), 0);
  // isVisibleTo asks whether the tip would show if the chart were shown, so a hidden window cannot
  // make this pass by accident.
  EXPECT_FALSE(chart->toolTip()->isVisibleTo(chart.get()));
}

class BpMenuTest : public BpMouseTest {
 protected:
  void SetUp() override {
    BpMouseTest::SetUp();
    db.pressure("3/3/2004", "08:00", 140, 85, 70);
    reading = db.lastId();
    set(chart.get(), "DateUntil", PatientDb::date("3/7/2004"));
    redraw();
  }
  PressureMenu& menu() { return *chart->contextMenu(); }
  // Writes one character per item, 1 for visible and 0 for hidden, with item 0 at the left. The
  // member pointer picks the item group, so the main menu and its submenus share this helper.
  QString shown(int count, QAction* (PressureMenu::*item)(int) const) {
    QString out;
    for (int i = 0; i < count; ++i) out += (menu().*item)(i)->isVisible() ? u'1' : u'0';
    return out;
  }
  void rightPress(QPoint at) {
    // The move precedes the press, as with a real mouse, so the chart has already looked up what
    // lies under the pointer.
    QTest::mouseMove(view(), at);
    chart->toolTip()->hide();
    QTest::mousePress(view(), Qt::RightButton, {}, at);
  }
  // Gives (-1, -1) when no systolic pixel is found near the reading, which the delete test uses as
  // proof that the reading is gone.
  QPoint readingPixel() { return pixelOfColour(kSys, minuteOf(3, 8, 0), 140); }
  qint64 reading = 0;
};

TEST_F(BpMenuTest, OverEmptySpaceItOffersNewPressureReadingsAndOptions) {
  // 5 * 1440 + 600 is 10:00 on 6 March, well away from the only reading on 3 March.
  rightPress(pixel(5 * 1440 + 600, 120));
  ASSERT_TRUE(menu().menu()->isVisible());
  // Items 0, 5 and 6 are visible. Edit and delete (1 and 2) are hidden for want of an entry, and
  // the previous selection (4) is hidden because nothing has been zoomed yet.
  EXPECT_EQ(shown(8, &PressureMenu::mnu), "10000110");
  EXPECT_EQ(shown(6, &PressureMenu::mnuAction), "010000");  // only blood pressure by default
  EXPECT_EQ(menu().mnuAction(1)->text(), "Blut&druck / Puls");
  EXPECT_EQ(shown(4, &PressureMenu::mnuPressure), "1110");  // MAP hidden
  EXPECT_TRUE(menu().mnuPressure(0)->isChecked());
  menu().menu()->hide();

  // On the standard day the pulse item goes; a right press works there too.
  set(chart.get(), "ChartTypeBP", 4);
  redraw();
  // The standard day has a single day on its axis, so 600 is simply 10:00.
  rightPress(pixel(600, 120));
  ASSERT_TRUE(menu().menu()->isVisible());
  EXPECT_EQ(shown(4, &PressureMenu::mnuPressure), "1100");
  menu().menu()->hide();
}

TEST_F(BpMenuTest, SwitchesRedrawAndTellTheHost) {
  rightPress(pixel(5 * 1440 + 600, 120));
  QSignalSpy parameters(chart.get(), &PressureChart::ParametersChanged);
  // Drops the operations recorded so far; the points of the first drawing would otherwise still be
  // found after the systolic series is switched off.
  chart->graph().clearRecorded();
  menu().mnuPressure(0)->trigger();  // systolic off
  EXPECT_FALSE(get(chart.get(), "ShowSystole").toBool());
  EXPECT_TRUE(ops(chart->graph(), Kind::Point, kSys).isEmpty());
  menu().mnuDetails(9)->trigger();  // target area off
  EXPECT_FALSE(get(chart.get(), "bpShowTargetArea").toBool());
  menu().mnuDetails(8)->trigger();  // the separator switches nothing
  // Three triggers give three signals: the separator changes no setting, yet its trigger is
  // reported to the host as well.
  EXPECT_EQ(parameters.size(), 3);
  menu().menu()->hide();
}

TEST_F(BpMenuTest, OnAReadingItEditsAndDeletesIt) {
  const QPoint at = readingPixel();
  ASSERT_NE(at, QPoint(-1, -1));
  rightPress(at);
  ASSERT_TRUE(menu().menu()->isVisible());
  // Items 1 and 2 alone are visible, the opposite of the menu over empty space: edit and delete,
  // but nothing to add.
  EXPECT_EQ(shown(8, &PressureMenu::mnu), "01100000");
  menu().menu()->hide();

  menu().mnu(1)->trigger();
  ASSERT_EQ(calls->size(), 1);
  EXPECT_EQ(calls->first().dialog, "frmBPEdit");
  EXPECT_EQ(calls->first().id, reading);

  // Asked first; No keeps the reading.
  set(chart.get(), "ConfirmDelete", true);
  // The answer has to be queued before the trigger, because the question is asked while the
  // trigger runs.
  ui.answer(MessageAnswer::No);
  menu().mnu(2)->trigger();
  ASSERT_EQ(ui.messages().size(), 1);
  EXPECT_EQ(ui.messages().first().text.toStdString(),
            "Soll der Wert wirklich gelöscht werden ?\n\n03.03.2004  08:00  140 mmHg");
  // Created only now, after the edit and the refused delete, so that the single signal expected
  // below belongs to the confirmed delete.
  QSignalSpy modified(chart.get(), &PressureChart::DataModified);
  // The pointer is put on the reading again so that the delete has a current entry to act on.
  rightPress(readingPixel());
  menu().menu()->hide();
  ui.answer(MessageAnswer::Yes);
  menu().mnu(2)->trigger();
  EXPECT_EQ(modified.size(), 1);
  EXPECT_EQ(readingPixel(), QPoint(-1, -1)) << "the deleted reading is gone from the chart";
}

TEST_F(BpMenuTest, PreviousSelectionGoesBackZoomByZoom) {
  set(chart.get(), "DateUntil", PatientDb::date("3/14/2004"));
  redraw();
  QSignalSpy bounds(chart.get(), &PressureChart::BoundingBoxChanged);
  // Positions count from the start of the shown range, so the same press point means a different
  // day after each zoom. 1540 minutes is 2 March while the range starts on 1 March, and 3 March
  // once it starts on 2 March; the second release, at 4420 minutes, falls on 5 March.
  QTest::mousePress(view(), Qt::LeftButton, Qt::ShiftModifier, pixel(1 * 1440 + 100, 50));
  QTest::mouseRelease(view(), Qt::LeftButton, {}, pixel(8 * 1440 + 100, 50));  // 2 to 9 March
  QTest::mousePress(view(), Qt::LeftButton, Qt::ShiftModifier, pixel(1 * 1440 + 100, 50));
  QTest::mouseRelease(view(), Qt::LeftButton, {}, pixel(3 * 1440 + 100, 50));  // 3 to 5 March
  EXPECT_EQ(chart->dateFrom(), PatientDb::date("3/3/2004"));
  EXPECT_TRUE(menu().mnu(4)->isVisible());
  // Each trigger restores the range left most recently and takes it off the history: first 2 to 9
  // March, then the full range.
  menu().mnu(4)->trigger();
  EXPECT_EQ(chart->dateFrom(), PatientDb::date("3/2/2004"));
  EXPECT_EQ(chart->dateUntil(), PatientDb::date("3/9/2004"));
  EXPECT_TRUE(menu().mnu(4)->text().startsWith(QStringLiteral("Vorherige Auswahl")));
  menu().mnu(4)->trigger();
  EXPECT_EQ(chart->dateFrom(), PatientDb::date("3/1/2004"));
  EXPECT_EQ(chart->dateUntil(), PatientDb::date("3/14/2004"));
  // With the history used up, the item disappears again.
  EXPECT_FALSE(menu().mnu(4)->isVisible());
  // Two zooms and two steps back, each of which tells the host.
  EXPECT_EQ(bounds.size(), 4);
}

// The tip can lie over the reading it describes, so a press on the tip has to count as a click on
// that reading.
TEST_F(BpMenuTest, APressOnTheToolTipReportsItsReading) {
  const QPoint at = readingPixel();
  QTest::mouseMove(view(), at);
  ASSERT_TRUE(chart->toolTip()->isVisible());
  QSignalSpy clicks(chart.get(), &PressureChart::ClickDataPoint);
  QTest::mousePress(chart->toolTip(), Qt::LeftButton, {}, QPoint(2, 2));
  ASSERT_EQ(clicks.size(), 1);
  EXPECT_EQ(clicks[0].at(0).toInt(), 1);  // the left button
  EXPECT_EQ(clicks[0].at(1).toInt(), 1);  // a pressure series
  // The value is argument 5 here but argument 4 in MouseMoveDataPoint, because a click puts the
  // mouse button in front of the other arguments.
  EXPECT_EQ(clicks[0].at(5).toDouble(), 140);
  EXPECT_FALSE(chart->toolTip()->isVisible());
}

}  // namespace
}  // namespace bpchart_test
