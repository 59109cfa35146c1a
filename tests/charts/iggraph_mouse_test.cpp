// The insulin graph driven with the mouse: tool tips over the day bars and the
// icons, presses that report and edit entries, zooming over days and back, the
// context menu and its commands; and the glucose figures of the period.
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <optional>
#include <tuple>
#include <utility>

#include "charts/framework/hit_test.h"
#include "fixtures/insulin_cases.h"
#include "iggraph_mouse_fixture.h"

namespace iggraph_test {
namespace {

constexpr quint32 kBolus = 0x0000FF00;
constexpr quint32 kMeals = 0x00FF0000;

TEST_F(IGGraphMouseTest, HoveringADayBarShowsTheDayAndItsSum) {
  db.insulin("3/2/2004", "08:00", 6, 10).insulin("3/2/2004", "12:00", 2, 0).meal("3/2/2004", "08:00", 4);
  redraw();
  QSignalSpy moves(graph.get(), &InsulinGraph::MouseMove);
  const QPoint bolus = pixelOfColour(kBolus, minuteOf(2, 12, 0), 12 * graph->gridParams().yfactor);
  ASSERT_NE(bolus.x(), -1);
  hover(bolus);
  EXPECT_FALSE(moves.isEmpty());
  // A day's sum stands for no single entry: none becomes current.
  EXPECT_EQ(graph->CurrentDataType(), -1);
  ASSERT_TRUE(graph->toolTip()->isVisible());
  EXPECT_EQ(graph->toolTip()->text(), QStringLiteral("Dienstag, 02.03.2004 (00:00 - 23:59)\rBolus: 8,0"));
  EXPECT_DOUBLE_EQ(graph->currentDate(), PatientDb::date("3/2/2004"));

  // The meal mark: the day's bread units.
  const QPoint meal = pixelOfColour(kMeals, minuteOf(2, 11, 50), 4 * graph->gridParams().yfactor);
  ASSERT_NE(meal.x(), -1);
  hover(meal);
  EXPECT_EQ(graph->CurrentDataType(), -1);
  EXPECT_TRUE(graph->toolTip()->text().endsWith(QStringLiteral("BE: 4,0")));

  // Off the bars no tool tip, and no entry is current.
  hover(pixel(minuteOf(5, 12, 0), 150));
  EXPECT_FALSE(graph->toolTip()->isVisible());
  EXPECT_EQ(graph->CurrentDataType(), -1);
  EXPECT_EQ(graph->CurrentID(), 0);
}

// The day tip of each part of a day's bar, on a day for each event an entry
// can carry, with an entry of every column and rapid mark on each: the bolus
// and the rapid part show the bolus column given as bolus, rapid included; the
// basal part the basal group, pump rates included. Every unit of the day is in
// one of the two lines.
TEST_F(IGGraphMouseTest, TheDayTipShowsEveryUnitOfTheDayInOneLine) {
  using zevaro::testing::InsulinCase;
  const QVariant events[] = {QVariant(), 0, 70, 73, 75, 77, 110, 111, 112, 113, 114, 115, 116};
  struct Day {
    double bolus = 0, basal = 0, rapid = 0, stored = 0;
  };
  std::vector<Day> days;
  std::vector<InsulinCase> entries;
  for (const QVariant& event : events) {
    Day day;
    const QDate date = QDate(2004, 3, 1).addDays(qint64(days.size()));
    for (int k = 0; k < 8; ++k) {  // neither, bolus, basal, both; without and with the rapid mark
      const int columns = k / 2;
      const InsulinCase c{
          event, columns & 1 ? 2 + 0.5 * k : 0, columns & 2 ? 1 + 0.5 * k : 0, k % 2 == 1, date, 8 + k};
      day.bolus += c.bolusUnits(), day.basal += c.basalUnits(), day.rapid += c.rapidUnits();
      day.stored += c.bolusColumn + c.basalColumn;
      entries.push_back(c);
    }
    days.push_back(day);
  }
  zevaro::testing::writeInsulinCases(db, entries);
  set(graph.get(), "DateUntil", PatientDb::date("3/13/2004"));
  redraw();
  const double yf = graph->gridParams().yfactor;
  const auto line = [](const char* label, double units) {
    return QStringLiteral("\r") + QLatin1String(label) + QString::number(units, 'f', 1).replace('.', ',');
  };
  for (size_t d = 0; d < days.size(); ++d) {
    const Day& day = days[d];
    SCOPED_TRACE(events[d].toString().toStdString());
    EXPECT_NEAR(day.bolus + day.rapid + day.basal, day.stored, 1e-9) << "the lines hold every unit once";
    const double x = minuteOf(int(d) + 1, 12, 0);
    const struct {
      double units, below;
      QString tip;
    } parts[] = {{day.basal, 0, line("Basal: ", day.basal)},
                 {day.bolus, day.basal, line("Bolus: ", day.bolus + day.rapid)},
                 {day.rapid, day.basal + day.bolus, line("Bolus: ", day.bolus + day.rapid)}};
    for (const auto& part : parts) {
      if (part.units <= 0) continue;
      hover(pixel(x, (part.below + part.units / 2) * yf));
      ASSERT_TRUE(graph->toolTip()->isVisible()) << part.tip.toStdString();
      EXPECT_TRUE(graph->toolTip()->text().endsWith(part.tip))
          << graph->toolTip()->text().toStdString() << " / " << part.tip.toStdString();
    }
  }
}

// A day whose only insulin is the pump's log (a host's import): its bar
// stands on its boluses (types 2 and 3) over its basal rates (type 1), the
// scale holds it, and the day's tip counts them as the statistics do.
TEST_F(IGGraphMouseTest, ADayOfThePumpLogAloneHasItsBarAndItsSums) {
  db.insulin("3/1/2004", "08:00", 3, 0);
  for (const auto& [time, amount, type] : {std::tuple{"08:00", 4.5, 2}, std::tuple{"09:00", 2.0, 3},
                                           std::tuple{"00:00", 30.0, 1}, std::tuple{"10:00", 5.0, 4}})
    db.row("insulinpump", {{"vdate", PatientDb::date("3/2/2004")},
                           {"vtime", PatientDb::time(time)},
                           {"amount", amount},
                           {"type", type},
                           {"profile", 1}});
  redraw();
  EXPECT_GE(graph->gridParams().scalemax, 36.5);
  const double yf = graph->gridParams().yfactor;
  const double x = minuteOf(2, 12, 0);
  hover(pixel(x, 15 * yf));
  ASSERT_TRUE(graph->toolTip()->isVisible());
  EXPECT_TRUE(graph->toolTip()->text().endsWith(QStringLiteral("\rBasal: 30,0")))
      << graph->toolTip()->text().toStdString();
  hover(pixel(x, 33 * yf));
  ASSERT_TRUE(graph->toolTip()->isVisible());
  EXPECT_TRUE(graph->toolTip()->text().endsWith(QStringLiteral("\rBolus: 6,5")))
      << graph->toolTip()->text().toStdString();
  hover(pixel(x, 37.5 * yf));
  EXPECT_FALSE(graph->toolTip()->isVisible()) << "no unit of type 4 above the bar";
}

TEST_F(IGGraphMouseTest, APressOnABarReportsItsEntryAndOpensItsDialog) {
  db.insulin("3/2/2004", "08:00", 6, 10).insulin("3/2/2004", "20:00", 2, 0);
  set(graph.get(), "EditOnClick", true);
  redraw();
  QSignalSpy clicks(graph.get(), &InsulinGraph::ClickDataPoint);
  QSignalSpy modified(graph.get(), &InsulinGraph::DataModified);
  const QPoint bolus = pixelOfColour(kBolus, minuteOf(2, 12, 0), 12 * graph->gridParams().yfactor);
  hover(bolus);
  press(bolus);
  release(bolus);
  ASSERT_EQ(clicks.size(), 1);
  EXPECT_EQ(clicks[0][1].toInt(), 1);  // iType: bolus
  EXPECT_GT(clicks[0][2].toInt(), 0);
  ASSERT_EQ(calls->size(), 1);
  EXPECT_EQ((*calls)[0].dialog, "frmIGEdit");
  EXPECT_EQ((*calls)[0].id, clicks[0][2].toInt());
  EXPECT_EQ(modified.size(), 1);
}

TEST_F(IGGraphMouseTest, ShiftDragZoomsToWholeDaysAndTheMenuStepsBack) {
  db.insulin("3/4/2004", "08:00", 6, 10);
  set(graph.get(), "Zoom", true);
  redraw();
  QSignalSpy box(graph.get(), &InsulinGraph::BoundingBoxChanged);
  const QPoint start = pixel(minuteOf(3, 6, 0), 20);
  const QPoint end = pixel(minuteOf(5, 18, 0), 20);
  hover(start);
  press(start, Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_TRUE(graph->zoomDrag());
  EXPECT_TRUE(graph->bouncing()->isVisible());
  hover(end);
  EXPECT_TRUE(graph->zoomLabel()->isVisible());
  release(end);
  EXPECT_FALSE(graph->zoomDrag());
  EXPECT_DOUBLE_EQ(graph->dateFrom(), PatientDb::date("3/3/2004"));
  EXPECT_DOUBLE_EQ(graph->dateUntil(), PatientDb::date("3/5/2004"));
  ASSERT_EQ(box.size(), 1);
  EXPECT_TRUE(graph->GraphReady());
  EXPECT_EQ(graph->gridParams().xextent, 3 * 1440);
  EXPECT_TRUE(graph->mnu(4)->isVisible());

  // A second zoom to one day, then two steps back through the menu.
  // Above the day's bar: a press on the bar would open its entry.
  const QPoint day = pixel(minuteOf(2, 12, 0), 150);
  press(day, Qt::LeftButton, Qt::ShiftModifier);
  release(day);
  EXPECT_DOUBLE_EQ(graph->dateFrom(), PatientDb::date("3/4/2004"));
  EXPECT_DOUBLE_EQ(graph->dateUntil(), PatientDb::date("3/4/2004"));
  press(pixel(720, 20), Qt::RightButton);
  ASSERT_TRUE(graph->contextMenu()->isVisible());
  EXPECT_EQ(graph->mnu(4)->text(), "Vorherige Auswahl (03.03.2004 - 05.03.2004)");
  graph->mnu(4)->trigger();
  graph->contextMenu()->hide();
  EXPECT_DOUBLE_EQ(graph->dateFrom(), PatientDb::date("3/3/2004"));
  graph->mnu(4)->trigger();
  EXPECT_DOUBLE_EQ(graph->dateFrom(), PatientDb::date("3/1/2004"));
  EXPECT_DOUBLE_EQ(graph->dateUntil(), PatientDb::date("3/14/2004"));
  EXPECT_FALSE(graph->mnu(3)->isVisible());
  EXPECT_FALSE(graph->mnu(4)->isVisible());
  EXPECT_EQ(box.size(), 4);
  // The chart shows the restored period before the pointer acts on it again.
  EXPECT_EQ(graph->gridParams().xextent, 14 * 1440);
}

// The host answers the notice of the zoom's first end by reading the other
// and writing one of its own: it reads the zoomed period whole, and its write
// is the last.
TEST_F(IGGraphMouseTest, AZoomTheHostAnswersShowsTheWholePeriodAndKeepsTheHostsWrite) {
  set(graph.get(), "Zoom", true);
  redraw();
  const double hosts = PatientDb::date("3/9/2004");
  chart_test::HostAtThePeriodsFirstEnd host(graph.get(), hosts);
  const QPoint start = pixel(minuteOf(3, 6, 0), 20);
  const QPoint end = pixel(minuteOf(5, 18, 0), 20);
  hover(start);
  press(start, Qt::LeftButton, Qt::ShiftModifier);
  hover(end);
  release(end);
  ASSERT_TRUE(host.read.has_value());
  EXPECT_DOUBLE_EQ(*host.read, PatientDb::date("3/5/2004"));
  EXPECT_DOUBLE_EQ(graph->dateFrom(), PatientDb::date("3/3/2004"));
  EXPECT_DOUBLE_EQ(graph->dateUntil(), hosts);
}

TEST_F(IGGraphMouseTest, AZoomStartsOnlyInsideThePlot) {
  set(graph.get(), "Zoom", true);
  redraw();
  const QPoint left = pixel(-200, 20);  // on the value axis's labels
  press(left, Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_FALSE(graph->zoomDrag());
  release(left);
  EXPECT_DOUBLE_EQ(graph->dateFrom(), PatientDb::date("3/1/2004"));
  EXPECT_TRUE(graph->zoomHistory().empty());
}

TEST_F(IGGraphMouseTest, TheMenuFollowsTheCurrentEntryAndTheChartType) {
  db.insulin("3/2/2004", "08:00", 6, 10);
  for (const char* name : {"AllowAddNew", "AllowEdit", "AllowDelete", "AllowCustomize", "AllowAddInsulin"})
    set(graph.get(), name, true);
  redraw();
  press(pixel(minuteOf(6, 12, 0), 150), Qt::RightButton);
  ASSERT_TRUE(graph->contextMenu()->isVisible());
  graph->contextMenu()->hide();
  // No current entry: new and options, no edit and no delete; no separator
  // before the options while there is no step back.
  EXPECT_EQ(visibleItems(&InsulinGraph::mnu, 8), "10000010");
  EXPECT_EQ(graph->mnu(0)->text(), "Neu...");
  EXPECT_EQ(graph->mnuDetails(3)->text(), "Rapid-Insulin");

  QSignalSpy parameters(graph.get(), &InsulinGraph::ParametersChanged);
  EXPECT_TRUE(graph->mnuDetails(3)->isChecked());
  graph->mnuDetails(3)->trigger();
  EXPECT_FALSE(graph->ShowInsulinRapid());
  EXPECT_EQ(parameters.size(), 1);
  EXPECT_TRUE(graph->GraphReady());

  set(graph.get(), "ChartTypeIG", 3);
  redraw();
  press(pixel(600, 150), Qt::RightButton);
  graph->contextMenu()->hide();
  EXPECT_EQ(visibleItems(&InsulinGraph::mnu, 6), "000000");
  EXPECT_EQ(visibleItems(&InsulinGraph::mnuDetails, 11), "01111000000");
}

TEST_F(IGGraphMouseTest, SportIconsShowTheirDurationAndOpenTheirDialog) {
  ChartIcon* icon = runOnTheSecond();
  ASSERT_NE(icon, nullptr);
  EXPECT_DOUBLE_EQ(icon->left(), 1440 + 600);
  EXPECT_DOUBLE_EQ(icon->top(), -17);
  const auto bars = ops(graph->graph(), DrawOp::Kind::FilledBox);
  ASSERT_FALSE(bars.isEmpty());
  EXPECT_DOUBLE_EQ(bars.back().x2, 1440 + 690);

  QSignalSpy moves(graph.get(), &InsulinGraph::MouseMoveDataPoint);
  set(graph.get(), "nDays", 13);
  QTest::mouseMove(icon, QPoint(3, 3));
  ASSERT_EQ(moves.size(), 1);
  EXPECT_EQ(moves[0][0].toInt(), 4);
  EXPECT_EQ(graph->CurrentDataType(), 4);
  EXPECT_EQ(graph->toolTip()->text(), " 02.03.2004  10:00 Sport:01h 30 min");
  // One tool-tip height below the icon's top edge, within the picture.
  const QRect tip = graph->toolTip()->geometry();
  EXPECT_GT(tip.top(), icon->geometry().top());
  EXPECT_LE(tip.bottom(), graph->toolTip()->parentWidget()->height() - 1);

  // A right press opens the menu; a left press the sport dialog, even without
  // EditOnClick, and redraws.
  QTest::mousePress(icon, Qt::RightButton, {}, QPoint(3, 3));
  EXPECT_TRUE(graph->contextMenu()->isVisible());
  graph->contextMenu()->hide();
  EXPECT_TRUE(calls->isEmpty());
  QTest::mousePress(icon, Qt::LeftButton, {}, QPoint(3, 3));
  ASSERT_EQ(calls->size(), 1);
  EXPECT_EQ((*calls)[0].dialog, "frmSPEdit");
  EXPECT_EQ((*calls)[0].id, graph->CurrentID());
}

// The host answers the entry of an icon under the pointer by drawing another
// period, where no icon stands: the icon's tip, of an entry the picture no
// longer shows, is not shown over it.
TEST_F(IGGraphMouseTest, AnIconTheHostAnswersWithADrawingShowsNoTip) {
  ChartIcon* icon = runOnTheSecond();
  ASSERT_NE(icon, nullptr);
  bool answered = false;
  QObject context;
  QObject::connect(graph.get(), &InsulinGraph::MouseMoveDataPoint, &context, [&] {
    if (std::exchange(answered, true)) return;
    set(graph.get(), "datefrom", PatientDb::date(QStringLiteral("4/1/2004")));
    set(graph.get(), "DateUntil", PatientDb::date(QStringLiteral("4/14/2004")));
    graph->draw(0);
  });
  QTest::mouseMove(icon, QPoint(3, 3));
  ASSERT_TRUE(answered);
  EXPECT_FALSE(icon->isVisible());
  EXPECT_FALSE(graph->toolTip()->isVisibleTo(graph.get()));
}

TEST_F(IGGraphMouseTest, PumpEventsOfEveryDiaryTableGetIconsThatActOnTheirOwnEntry) {
  db.glucose("3/3/2004", "10:30", 120, 0, 71)  // a battery change noted with a reading
      .insulin("3/5/2004", "08:00", 0, 0, false, "Pumpe", 73)
      .insulin("3/5/2004", "09:00", 0, 0, false, "Pumpe", 76)
      .event("3/6/2004", "07:00", 75);
  for (const char* name : {"ShowBattery", "ShowCartridge", "ShowTube"}) set(graph.get(), name, true);
  set(graph.get(), "Days", "2");  // pump events ignore the weekdays
  redraw();
  using Family = InsulinGraph::PumpFamily;
  ASSERT_TRUE(graph->pumpIcons(Family::kBatteryChange)->element(0)->isVisible());
  EXPECT_DOUBLE_EQ(graph->pumpIcons(Family::kBatteryChange)->element(0)->left(), 2 * 1440 + 630);
  EXPECT_TRUE(graph->pumpIcons(Family::kCartridgeChange)->element(0)->isVisible());
  ASSERT_EQ(graph->pumpIcons(Family::kTubeChange)->count(), 2);

  QSignalSpy moves(graph.get(), &InsulinGraph::MouseMoveDataPoint);
  QTest::mouseMove(graph->pumpIcons(Family::kBatteryChange)->element(0), QPoint(2, 2));
  ASSERT_EQ(moves.size(), 1);
  EXPECT_EQ(moves[0][0].toInt(), 3);
  // The reading's own entry: a glucose entry, not an insulin entry of that id.
  EXPECT_EQ(graph->CurrentDataType(), 0);
  EXPECT_EQ(graph->CurrentID(), moves[0][1].toInt());
  EXPECT_TRUE(graph->toolTip()->text().contains("10:30"));

  // A row of the event protocol has no entry dialog: nothing to edit or delete.
  QTest::mouseMove(graph->pumpIcons(Family::kTubeChange)->element(1), QPoint(2, 2));
  EXPECT_EQ(graph->CurrentDataType(), -1);
  EXPECT_EQ(graph->CurrentID(), 0);

  // On paper: the three families as pictures, 3 mm by 4 mm.
  auto page = std::make_unique<zevaro::printer::Printer>();
  page->StartDoc();
  graph->PrintGraph(page.get(), 20, 50, 180, 80);
  const auto pictures = chart_test::pageOps(*page, zevaro::printer::PageOp::Kind::Picture);
  ASSERT_EQ(pictures.size(), 4);
  EXPECT_NEAR(pictures[0].x2 - pictures[0].x1, 3 * 56.7, 1);
  EXPECT_NEAR(pictures[0].y2 - pictures[0].y1, 4 * 56.7, 1);
}

TEST_F(IGGraphMouseTest, DeleteFromTheMenuRemovesTheEntryAndRedraws) {
  db.sport("3/2/2004", "10:00", 90, "Laufen");
  set(graph.get(), "ShowActivities", true);
  set(graph.get(), "AllowDelete", true);
  redraw();
  QSignalSpy modified(graph.get(), &InsulinGraph::DataModified);
  ChartIcon* icon = graph->sportIcons()->element(0);
  set(graph.get(), "ConfirmDelete", true);
  ui.answer(zevaro::ui::MessageAnswer::Yes);
  QTest::mouseMove(icon, QPoint(3, 3));
  const int id = graph->CurrentID();
  ASSERT_GT(id, 0);
  QTest::mousePress(icon, Qt::RightButton, {}, QPoint(3, 3));
  ASSERT_TRUE(graph->mnu(2)->isVisible());
  graph->mnu(2)->trigger();
  graph->contextMenu()->hide();
  EXPECT_EQ(modified.size(), 1);
  ASSERT_EQ(ui.messages().size(), 1);
  EXPECT_EQ(ui.messages().first().text.toStdString(),
            "Wollen Sie diesen Eintrag wirklich löschen?\n\n02.03.2004  10:00  01h 30 min Laufen");
  zevaro::charts::DataPoint point;
  point.id = id;
  EXPECT_FALSE(zevaro::charts::FindDataPoint(8, 0, 0, point, {db.path(), 0, 0.99, QString()}));
  EXPECT_FALSE(graph->sportIcons()->element(0)->isVisible());
}

TEST_F(IGGraphTest, GetStatsCountsThePeriodsReadingsAndNeverKeepsAnEarlierPeriodsFigures) {
  db.glucose("3/2/2004", "07:00", 100).glucose("3/3/2004", "23:30", 140).glucose("3/20/2004", "07:00", 300);
  set(graph.get(), "Days", "1");  // weekdays and the time window do not apply
  set(graph.get(), "TimeUntil", PatientDb::time("12:00"));
  const auto figures = [this] {
    graph->GetStats();
    return QVariantList{get(graph.get(), "nIG"), get(graph.get(), "IGAVG"), get(graph.get(), "sd")};
  };
  QVariantList read = figures();
  EXPECT_EQ(read[0].toInt(), 2);
  EXPECT_DOUBLE_EQ(read[1].toDouble(), 120);
  EXPECT_NEAR(read[2].toDouble(), 28.28, 0.01);

  // A failed read, or a patient that is no number, leaves no figures behind.
  set(graph.get(), "PatientID", "1 OR 1=1");
  read = figures();
  EXPECT_TRUE(read[0].isNull() && read[1].isNull() && read[2].isNull());
  set(graph.get(), "PatientID", 0);  // no patient condition
  EXPECT_EQ(figures()[0].toInt(), 2);
  set(graph.get(), "PatientID", 77);  // one file holds one patient: every reading of the file
  EXPECT_EQ(figures()[0].toInt(), 2);
  set(graph.get(), "DatabaseName", "/nonexistent/none.db");
  read = figures();
  EXPECT_TRUE(read[0].isNull() && read[1].isNull() && read[2].isNull());
}

}  // namespace
}  // namespace iggraph_test
