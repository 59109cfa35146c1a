// The weight chart's published members, its saved form and its tool tip.
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <utility>

#include "charts/framework/chart_overlays.h"
#include "charts/framework/picture_view.h"
#include "labchart_fixture.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/dispatch_table.h"
#include "platform/automation/memory_property_bag.h"
#include "platform/automation/ole_format.h"

namespace labchart_test {
namespace {

using zevaro::automation::MemoryPropertyBag;

TEST(LabChartInterface, NewInstanceDefaultsAndMarkedTimeWindow) {
  QWidget* widget =
      zevaro::automation::ControlFactory::instance().create(QStringLiteral("ZEVARO4OCX.LabChart"));
  std::unique_ptr<LabChart> chart(qobject_cast<LabChart*>(widget));
  ASSERT_TRUE(chart);
  QSignalSpy marks(chart.get(), &LabChart::propertyChanged);
  chart->initProperties();
  QStringList marked;
  for (const auto& m : marks) marked << m.at(0).toString();
  EXPECT_EQ(marked, (QStringList{"TimeFrom", "TimeUntil"}));

  const struct {
    const char* name;
    QVariant value;
  } expected[] = {
      // clang-format off
      {"BackColor", 0x00FFFFFFu},  // white: black hides the axes and labels
      {"Enabled", false},
      {"datefrom", 0.0},
      {"TimeFrom", 0.0},
      {"TimeUntil", 0.999988425925926},
      {"ShowTarget", true},
      {"Target", 0.0},
      {"colorTarget", 65280u},
      {"colorLine", 65535u},
      {"ShowToolTips", true},
      {"DBField", QString()},
      {"Days", QString()},
      {"Criteria", QString()},
      {"DBPW", QString()},
      // clang-format on
  };
  for (const auto& e : expected) EXPECT_EQ(get(chart.get(), e.name), e.value) << e.name;
  EXPECT_NEAR(get(chart.get(), "TimeUntil").toDouble(), 0.999988425925926, 1e-12);
}

TEST(LabChartInterface, SavedFormRoundTripsAndKeepsThePasswordOut) {
  zevaro::common::library().sDBPassword = QStringLiteral("library-pw");
  auto chart = newLabChart();
  set(chart.get(), "DBPW", QStringLiteral("secret-pw"));
  EXPECT_EQ(zevaro::common::library().sDBPassword, QStringLiteral("secret-pw"));
  set(chart.get(), "Target", 72.5);
  set(chart.get(), "colorLine", 255u);
  set(chart.get(), "Days", QStringLiteral("2,3"));
  set(chart.get(), "DescUnit", QStringLiteral("kg"));
  set(chart.get(), "graphtype", 1);
  MemoryPropertyBag bag;
  chart->writeProperties(bag);
  EXPECT_FALSE(bag.contains(QStringLiteral("DBPW")));
  EXPECT_EQ(bag.read(QStringLiteral("GraphType")).toInt(), 1);
  EXPECT_FALSE(bag.contains(QStringLiteral("ShowTarget")));  // equal to its default

  // A bag that holds a password gives it to the loaded chart's copy only.
  bag.write(QStringLiteral("DBPW"), QStringLiteral("from-the-bag"));
  zevaro::common::library().sDBPassword = QStringLiteral("library-pw");
  auto loaded = newLabChart();
  loaded->readProperties(bag);
  EXPECT_EQ(get(loaded.get(), "DBPW").toString(), QStringLiteral("from-the-bag"));
  EXPECT_EQ(zevaro::common::library().sDBPassword, QStringLiteral("library-pw"));
  for (const char* name : {"Target", "colorLine", "Days", "DescUnit", "graphtype", "TimeUntil"})
    EXPECT_EQ(get(loaded.get(), name), get(chart.get(), name)) << name;
}

// The host answers the notice of a password written by writing another: its
// write is the last, the one the chart's next drawing opens the file with.
TEST(LabChartInterface, APasswordTheHostWritesInTheNoticeOfAPasswordIsTheLast) {
  auto chart = newLabChart();
  ASSERT_TRUE(chart);
  bool answered = false;
  QObject context;
  QObject::connect(chart.get(), &LabChart::propertyChanged, &context, [&](const QString& name) {
    if (name != QLatin1String("DBPW") || std::exchange(answered, true)) return;
    set(chart.get(), "DBPW", QStringLiteral("des-hosts"));
  });
  set(chart.get(), "DBPW", QStringLiteral("erstes"));
  EXPECT_TRUE(answered);
  EXPECT_EQ(zevaro::common::library().sDBPassword, QStringLiteral("des-hosts"));
  EXPECT_EQ(get(chart.get(), "DBPW").toString(), QStringLiteral("des-hosts"));
}

TEST(LabChartInterface, ValueOfTheWrongTypeFailsTheLoad) {
  MemoryPropertyBag bag;
  bag.write(QStringLiteral("Target"), QStringLiteral("not a number"));
  auto chart = newLabChart();
  EXPECT_THROW(chart->readProperties(bag), zevaro::automation::AutomationError);
}

TEST(LabChartInterface, DispatchIdsReachTheMembers) {
  auto chart = newLabChart();
  const auto* table = chart->dispatchTable();
  ASSERT_TRUE(table);
  EXPECT_TRUE(zevaro::automation::setById(chart.get(), *table, 0x68030008, false).ok());
  EXPECT_FALSE(chart->ShowTarget());
  EXPECT_EQ(table->memberName(0x60030025), QStringLiteral("PrintGraph"));
  EXPECT_EQ(table->memberName(0x6803000C), QStringLiteral("graphtype"));
}

TEST_F(LabChartTest, TargetLineShowsItsTextEvenWhenEmpty) {
  db.dayInfo("3/5/2004", 80);
  set(chart.get(), "Target", 78.0);
  redraw();
  const QList<DrawOp> target = ops(chart->graph(), DrawOp::Kind::Line, 65280);
  ASSERT_EQ(target.size(), 1);
  chart->graphMouseMove(500, target[0].y1);
  EXPECT_FALSE(chart->tooltip()->isHidden());
  EXPECT_EQ(chart->tooltip()->text(), QString());
  // CurrentDate: 500 chart units are 7 days into the 14-day period.
  EXPECT_DOUBLE_EQ(get(chart.get(), "CurrentDate").toDouble(), PatientDb::date("3/8/2004"));

  set(chart.get(), "TargetTooltipText", QStringLiteral("Zielgewicht"));
  chart->graphMouseMove(500, target[0].y1);
  EXPECT_EQ(chart->tooltip()->text(), QStringLiteral("Zielgewicht"));
}

TEST_F(LabChartTest, DotShowsTheDayAndItsValueInsideThePicture) {
  db.dayInfo("3/5/2004", 72.46).dayInfo("3/14/2004", 73.5);
  set(chart.get(), "DescUnit", QStringLiteral("kg"));
  set(chart.get(), "ShowToolTips", false);  // does not suppress the tool tip
  redraw();
  const QList<DrawOp> dots = ops(chart->graph(), DrawOp::Kind::Circle, 65535);
  ASSERT_FALSE(dots.isEmpty());
  const DrawOp first = dots.first();
  chart->graphMouseMove(first.x1, first.y1);
  ASSERT_FALSE(chart->tooltip()->isHidden());
  EXPECT_EQ(chart->tooltip()->text(),
            zevaro::automation::oleFormat(PatientDb::date("3/5/2004"), QStringLiteral("Short Date")) +
                QStringLiteral(" 72,5 kg"));

  const DrawOp last = dots.last();
  chart->graphMouseMove(last.x1, last.y1);
  ASSERT_FALSE(chart->tooltip()->isHidden());
  EXPECT_LE(chart->tooltip()->left(), 1100 - chart->tooltip()->chartWidth() + 1e-9);

  // Off the dots and the target nothing shows.
  chart->graphMouseMove(300, 900);
  EXPECT_TRUE(chart->tooltip()->isHidden());
}

// The tip of a dot names the day and unit of the picture shown, whatever
// period, unit and colours the host named since without a redraw, and after a print of
// another period; a drawing hides the tip of the picture before.
TEST_F(LabChartTest, TheDotsTipNamesTheDayOfThePictureShown) {
  db.dayInfo("3/5/2004", 72.46).dayInfo("4/5/2004", 60);
  set(chart.get(), "DescUnit", QStringLiteral("kg"));
  redraw();
  const QList<DrawOp> dots = ops(chart->graph(), DrawOp::Kind::Circle, 65535);
  ASSERT_EQ(dots.size(), 1);
  set(chart.get(), "datefrom", PatientDb::date("4/1/2004"));
  set(chart.get(), "DateUntil", PatientDb::date("4/30/2004"));
  set(chart.get(), "DescUnit", QStringLiteral("lb"));
  set(chart.get(), "colorLine", 255);
  zevaro::printer::Printer page;
  page.StartDoc();
  chart->PrintGraph(&page, 20, 50, 118, 60, false);
  page.EndDoc();
  chart->graphMouseMove(dots.first().x1, dots.first().y1);
  ASSERT_FALSE(chart->tooltip()->isHidden());
  EXPECT_EQ(chart->tooltip()->text(),
            zevaro::automation::oleFormat(PatientDb::date("3/5/2004"), QStringLiteral("Short Date")) +
                QStringLiteral(" 72,5 kg"));
  EXPECT_EQ(std::floor(get(chart.get(), "CurrentDate").toDouble()), PatientDb::date("3/5/2004"));
  redraw();
  EXPECT_TRUE(chart->tooltip()->isHidden());
}

// The host answers the day under the pointer by drawing April, whose dot of
// the same weight stands where March's did: the move shows no tip naming
// March's day over it, and the user's next move there names April's.
TEST_F(LabChartTest, ADayTheHostAnswersWithADrawingShowsNoTipOfThePictureBefore) {
  db.dayInfo("3/5/2004", 72.46).dayInfo("4/5/2004", 72.46);
  set(chart.get(), "DescUnit", QStringLiteral("kg"));
  chart->show();
  redraw();
  const QList<DrawOp> dots = ops(chart->graph(), DrawOp::Kind::Circle, 65535);
  ASSERT_EQ(dots.size(), 1);
  const QPointF at = chart->graphView()->toPixel(dots.first().x1, dots.first().y1);
  const QPoint pixel(int(std::lround(at.x())), int(std::lround(at.y())));
  const auto dayTip = [](const char* day) {
    return zevaro::automation::oleFormat(PatientDb::date(QLatin1String(day)), QStringLiteral("Short Date")) +
           QStringLiteral(" 72,5 kg");
  };
  QTest::mouseMove(chart->graphView(), QPoint(0, 0));
  QTest::mouseMove(chart->graphView(), pixel);
  ASSERT_TRUE(chart->tooltip()->isVisibleTo(chart.get())) << "the move over the dot shows its tip";
  ASSERT_EQ(chart->tooltip()->text(), dayTip("3/5/2004"));
  QTest::mouseMove(chart->graphView(), QPoint(0, 0));

  bool answered = false;
  QObject context;
  QObject::connect(chart.get(), &LabChart::propertyChanged, &context, [&](const QString& key) {
    if (key != QLatin1String("CurrentDate") || std::exchange(answered, true)) return;
    set(chart.get(), "datefrom", PatientDb::date(QStringLiteral("4/1/2004")));
    set(chart.get(), "DateUntil", PatientDb::date(QStringLiteral("4/14/2004")));
    chart->graph().clearRecorded();
    chart->RefreshData();
  });
  QTest::mouseMove(chart->graphView(), pixel);
  ASSERT_TRUE(answered);
  const QList<DrawOp> april = ops(chart->graph(), DrawOp::Kind::Circle, 65535);
  ASSERT_EQ(april.size(), 1);
  ASSERT_EQ(std::pair(april.first().x1, april.first().y1), std::pair(dots.first().x1, dots.first().y1));
  EXPECT_FALSE(chart->tooltip()->isVisibleTo(chart.get()));

  QTest::mouseMove(chart->graphView(), QPoint(0, 0));
  QTest::mouseMove(chart->graphView(), pixel);
  EXPECT_TRUE(chart->tooltip()->isVisibleTo(chart.get()));
  EXPECT_EQ(chart->tooltip()->text(), dayTip("4/5/2004"));
}

// The tool tip of a dot reads the file the picture was drawn from, also after
// the host named another patient's file (with its password) without a redraw.
TEST_F(LabChartTest, TheDotsToolTipReadsTheFileThePictureWasDrawnFrom) {
  db.dayInfo("3/5/2004", 72.46);
  PatientDb other(QStringLiteral("kennwort-b"));
  other.dayInfo("3/5/2004", 90);
  set(chart.get(), "DescUnit", QStringLiteral("kg"));
  redraw();
  zevaro::common::library().sDBPassword = other.password();
  set(chart.get(), "DatabaseName", other.path());
  const QList<DrawOp> dots = ops(chart->graph(), DrawOp::Kind::Circle, 65535);
  ASSERT_FALSE(dots.isEmpty());
  chart->graphMouseMove(dots.first().x1, dots.first().y1);
  ASSERT_FALSE(chart->tooltip()->isHidden());
  EXPECT_TRUE(chart->tooltip()->text().endsWith(QStringLiteral(" 72,5 kg")))
      << chart->tooltip()->text().toStdString();
  EXPECT_EQ(zevaro::common::library().sDBPassword, other.password()) << "the host's password stays";
}

}  // namespace
}  // namespace labchart_test
