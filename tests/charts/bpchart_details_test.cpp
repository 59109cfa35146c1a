// Glucose readings, insulin entries and meals printed over the pressure chart,
// called by member name as a host calls them after PrintGraph.
#include "bpchart_fixture.h"
#include "drawing/grid_params.h"
#include "platform/automation/late_binding.h"

namespace bpchart_test {
namespace {

using zevaro::automation::callByName;

constexpr quint32 kSeparator = 15000804;

class BpDetailsTest : public BpChartTest {
 protected:
  // The chart printed on a page, then the detail print `name`.
  void printWith(zevaro::printer::Printer& vsp, const char* name, const QVariantList& more = {}) {
    vsp.StartDoc();
    chart->PrintGraph(&vsp, 20, 50, 180, 80);
    const qsizetype before = vsp.pageOps(0).size();
    QVariantList arguments{QVariant::fromValue<QObject*>(&vsp)};
    arguments << more;
    ASSERT_TRUE(callByName(chart.get(), QLatin1String(name), arguments).ok()) << name;
    added = vsp.pageOps(0).mid(before);
    vsp.EndDoc();
  }
  QList<PageOp> addedOf(PageOp::Kind kind) const {
    QList<PageOp> out;
    for (const PageOp& op : added)
      if (op.kind == kind) out << op;
    return out;
  }
  QList<PageOp> added;
};

TEST_F(BpDetailsTest, GlucoseDotsWithThePenOfThePeriodsLength) {
  db.glucose("1/1/2004", "00:00", 120).glucose("1/15/2004", "12:00", 400);
  set(chart.get(), "datefrom", PatientDb::date("1/1/2004"));
  struct Case {
    const char* until;
    int chartType;
    double pen;
    int days;
    int dots;
  } cases[] = {{"1/30/2004", 0, 12, 30, 2}, {"1/31/2004", 1, 1, 31, 2}, {"1/30/2004", 3, 12, 30, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.until);
    set(chart.get(), "DateUntil", PatientDb::date(QString::fromLatin1(c.until)));
    set(chart.get(), "ChartTypeBP", c.chartType);
    zevaro::printer::Printer vsp;
    printWith(vsp, "print_details_glucose");
    EXPECT_EQ(chart->daysShown(), c.days);
    const auto dots = addedOf(PageOp::Kind::Circle);
    ASSERT_EQ(dots.size(), c.dots);
    if (!c.dots) continue;
    EXPECT_DOUBLE_EQ(dots[0].penWidth, c.pen);
    EXPECT_EQ(dots[0].x2, 14);
    // 00:00 of the first day stands at the plot's left edge; 400 mg/dl is
    // drawn at the top of the scale.
    EXPECT_EQ(dots[0].x1, zevaro::drawing::tx(0));
    EXPECT_EQ(dots[1].y1, zevaro::drawing::tyValue(chart->gridParams().scalemax));
  }
}

TEST_F(BpDetailsTest, InsulinBarsOfATypeWithUnitLines) {
  db.insulin("3/2/2004", "08:00", 2.5, 0).insulin("3/3/2004", "08:00", 0, 6);
  set(chart.get(), "DateUntil", PatientDb::date("3/11/2004"));
  zevaro::printer::Printer vsp;
  printWith(vsp, "print_details_insulin", {1, 0x00008000});
  QList<PageOp> bars;
  for (const PageOp& op : addedOf(PageOp::Kind::Rectangle))
    if (op.brushColor == 0x00008000u && op.brushStyle == zevaro::printer::kBrushSolid) bars << op;
  ASSERT_EQ(bars.size(), 1);                             // the bolus entry; the basal one has no bolus units
  const double unit = (bars[0].y2 - bars[0].y1) / 12.5;  // 5 scale units per insulin unit
  int lines = 0;
  for (const PageOp& op : addedOf(PageOp::Kind::Line)) lines += op.penColor == kSeparator;
  EXPECT_EQ(lines, 2);
  EXPECT_GT(unit, 0);
  // A type the table cannot tell draws nothing.
  zevaro::printer::Printer other;
  printWith(other, "print_details_insulin", {7, 0x00008000});
  EXPECT_TRUE(addedOf(PageOp::Kind::Rectangle).isEmpty());
}

// One file holds one patient: the meals of the file, whatever patient number
// the chart is given or a writer stored.
TEST_F(BpDetailsTest, MealBarsOfEveryEntryOfTheFile) {
  db.meal("3/2/2004", "12:00", 3)
      .row("intakes", {{"vdate", PatientDb::date("3/3/2004")},
                       {"vtime", PatientDb::time("12:00")},
                       {"value", 4},
                       {"PAT_ID", 2}});
  set(chart.get(), "DateUntil", PatientDb::date("3/30/2004"));
  const quint32 meal = get(chart.get(), "colorIntakes").toUInt();
  for (const int patient : {0, 2}) {
    SCOPED_TRACE(patient);
    set(chart.get(), "PatientID", patient);
    zevaro::printer::Printer vsp;
    printWith(vsp, "print_details_intakes");
    int bars = 0;
    for (const PageOp& op : addedOf(PageOp::Kind::Rectangle)) bars += op.brushColor == meal;
    EXPECT_EQ(bars, 2);
    // 30 days: no unit lines.
    for (const PageOp& op : addedOf(PageOp::Kind::Line)) EXPECT_NE(op.penColor, kSeparator);
  }
}

}  // namespace
}  // namespace bpchart_test
