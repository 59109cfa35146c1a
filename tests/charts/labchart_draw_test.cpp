// The weight chart on the screen: value axis, time axis and dots.
#include <functional>
#include <tuple>

#include "charts/labchart/lab_time_axis.h"
#include "fixtures/damaged_table.h"
#include "labchart_fixture.h"

namespace labchart_test {
namespace {

using zevaro::charts::LabAxisItem;
using zevaro::charts::LabAxisSurface;
using zevaro::charts::labTimeAxis;

TEST(LabChartValueAxis, RangeFromTheWeightsAndTheTarget) {
  struct Case {
    std::vector<double> weights;
    bool showTarget;
    double target;
    QString bottomLabel;  // value label 1 (bottom + a tenth)
    QString topLabel;     // value label 10 (the top)
    bool targetLine;
  };
  const Case cases[] = {
      {{70, 75, 80}, true, 100, "72,7", "101,0", true},
      {{70, 75, 80}, true, 60, "61,2", "80,5", true},
      {{70, 75, 80}, false, 100, "70,6", "80,5", false},
      {{70, 75, 80}, true, 0, "70,6", "80,5", false},
      {{80, 80}, true, 0, "77,8", "80,5", false},
      {{80}, true, -5, "77,8", "80,5", false},
      // A weight of 0 is no weight: it does not stretch the axis down to 0.
      {{70, 0, 72}, true, 0, "69,8", "72,5", false},
      {{0, 0}, true, 0, "00,0", "00,0", false},
      {{}, true, 70, "00,0", "00,0", false},
  };
  zevaro::common::createLanguageComponent(QStringLiteral("de"));
  for (const Case& c : cases) {
    PatientDb db;
    int day = 2;
    for (double w : c.weights) db.dayInfo(QStringLiteral("3/%1/2004").arg(day++), w);
    zevaro::common::library().sDBPassword = db.password();
    auto chart = newLabChart();
    chart->resize(650, 400);
    set(chart.get(), "DatabaseName", db.path());
    set(chart.get(), "datefrom", PatientDb::date("3/1/2004"));
    set(chart.get(), "DateUntil", PatientDb::date("3/14/2004"));
    set(chart.get(), "ShowTarget", c.showTarget);
    set(chart.get(), "Target", c.target);
    chart->graph().setRecording(true);
    chart->RefreshData();
    QStringList labels;
    for (const DrawOp& op : ops(chart->graph(), DrawOp::Kind::Text))
      if (op.x1 == -70) labels << op.text;
    ASSERT_EQ(labels.size(), 10);
    EXPECT_EQ(labels.first(), c.bottomLabel) << c.weights.size() << " " << c.target;
    EXPECT_EQ(labels.last(), c.topLabel) << c.weights.size() << " " << c.target;
    EXPECT_EQ(ops(chart->graph(), DrawOp::Kind::Line, 65280).size(), c.targetLine ? 1 : 0) << c.target;
  }
}

TEST_F(LabChartTest, TargetLineOneUnitBelowTheTopOfTheAxis) {
  db.dayInfo("3/2/2004", 70).dayInfo("3/9/2004", 80);
  set(chart.get(), "Target", 100.0);
  redraw();
  EXPECT_DOUBLE_EQ(chart->dYRange(), 31500);
  const QList<DrawOp> target = ops(chart->graph(), DrawOp::Kind::Line, 65280);
  ASSERT_EQ(target.size(), 1);
  EXPECT_NEAR(target[0].y1, 1000 - 1000.0 / 31.5, 1e-9);
}

TEST_F(LabChartTest, UnreadableDatabaseGivesTheFallbackAxisAndNoDots) {
  db.dayInfo("3/2/2004", 70);
  set(chart.get(), "DatabaseName", db.path() + QStringLiteral(".missing"));
  redraw();
  EXPECT_EQ(valueLabels().last(), QStringLiteral("50,5"));
  EXPECT_TRUE(ops(chart->graph(), DrawOp::Kind::Circle).isEmpty());
}

// The chart has no status text: a period whose values could not be read is
// said in the plot, on the screen and on paper, never shown as one without
// values; the next drawing that reads them leaves the notice out.
TEST_F(LabChartTest, AnUnreadPeriodIsSaidInThePlotOnScreenAndOnPaper) {
  const QString notRead = QStringLiteral("Die Einträge konnten nicht gelesen werden.");
  db.dayInfo("3/2/2004", 70);
  const auto saidOnScreen = [&] {
    for (const DrawOp& op : ops(chart->graph(), DrawOp::Kind::Text))
      if (op.text == notRead) return true;
    return false;
  };
  const auto saidOnPaper = [&] {
    zevaro::printer::Printer vsp;
    vsp.StartDoc();
    chart->PrintGraph(&vsp, 20, 50, 118, 60);
    vsp.EndDoc();
    for (const PageOp& op : pageOps(vsp, PageOp::Kind::Text))
      if (op.text == notRead) return true;
    return false;
  };
  redraw();
  ASSERT_FALSE(saidOnScreen());
  ASSERT_FALSE(saidOnPaper());

  const auto cases = zevaro::testing::readFailureCases(
      db, [this](const QString& path) { set(chart.get(), "DatabaseName", path); }, QStringLiteral("day_info"),
      zevaro::testing::TextInColumn{"iWeight", 70});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.fail();
    redraw();
    EXPECT_TRUE(saidOnScreen());
    EXPECT_TRUE(ops(chart->graph(), DrawOp::Kind::Circle).isEmpty());
    EXPECT_TRUE(saidOnPaper());
    // A text in the weight column is read: it is left out, and the file is no failed read.
    const bool text = std::string(c.name) == "text in a number column";
    EXPECT_EQ(chart->readFailed(), !text);
    EXPECT_EQ(chart->valuesLeftOut(), text);
    if (!c.mend) continue;
    c.mend();
    redraw();
    EXPECT_FALSE(saidOnScreen());
    EXPECT_FALSE(ops(chart->graph(), DrawOp::Kind::Circle).isEmpty());
    EXPECT_FALSE(saidOnPaper());
  }
}

// A weight column holding a text (a foreign or imported file): the weights
// that are numbers are drawn on their own axis, on the screen and on paper,
// as if the text were not there, and the text is said rather than passed over
// or sorted above every number.
TEST_F(LabChartTest, AWeightThatIsNoNumberIsLeftOutAndSaid) {
  const QString notRead = QStringLiteral("Die Einträge konnten nicht gelesen werden.");
  const auto drawn = [&] {
    redraw();
    QList<DrawOp> out = ops(chart->graph(), DrawOp::Kind::Circle);
    out.append(ops(chart->graph(), DrawOp::Kind::Line, 0x0000C0C0));
    zevaro::printer::Printer vsp;
    vsp.StartDoc();
    chart->PrintGraph(&vsp, 20, 50, 118, 60);
    vsp.EndDoc();
    QStringList texts;
    for (const PageOp& op : pageOps(vsp, PageOp::Kind::Text)) texts << op.text;
    return std::tuple(out, valueLabels(), pageOps(vsp, PageOp::Kind::Circle).size(), texts);
  };
  db.dayInfo("3/2/2004", 70).dayInfo("3/9/2004", 80);
  const auto [numbers, numberLabels, numberDots, numberTexts] = drawn();
  ASSERT_EQ(numberLabels.last(), QStringLiteral("80,5"));
  ASSERT_FALSE(numberTexts.contains(notRead));
  ASSERT_FALSE(chart->readFailed());

  db.dayInfo("3/5/2004", 75);
  db.execute(QStringLiteral("UPDATE day_info SET iWeight = '80,5' WHERE iWeight = 75"));
  const auto [shown, labels, dots, texts] = drawn();
  EXPECT_FALSE(chart->readFailed());
  EXPECT_TRUE(chart->valuesLeftOut());
  EXPECT_EQ(labels, numberLabels);
  ASSERT_EQ(shown.size(), numbers.size());
  for (qsizetype i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].x1, numbers[i].x1);
    EXPECT_EQ(shown[i].y1, numbers[i].y1);
  }
  EXPECT_TRUE(texts.contains(notRead));
  EXPECT_EQ(dots, numberDots);
  bool saidOnScreen = false;
  for (const DrawOp& op : ops(chart->graph(), DrawOp::Kind::Text)) saidOnScreen |= op.text == notRead;
  EXPECT_TRUE(saidOnScreen);
}

TEST_F(LabChartTest, DotsSkipZeroWeightsAndFollowTheWeekdays) {
  // 1 March 2004 is a Monday.
  db.dayInfo("3/1/2004", 70).dayInfo("3/2/2004", 0).dayInfo("3/3/2004", 72).dayInfo("3/8/2004", 71);
  set(chart.get(), "DBField", QStringLiteral("dBodyFat"));
  redraw();
  EXPECT_EQ(get(chart.get(), "DBField").toString(), QStringLiteral("iweight"));
  const double xf = 1000.0 / (14 * 1440);
  const QList<DrawOp> joins = ops(chart->graph(), DrawOp::Kind::Line, 0x0000C0C0);
  ASSERT_EQ(joins.size(), 2);
  EXPECT_DOUBLE_EQ(joins[0].x1, 720 * xf);
  EXPECT_DOUBLE_EQ(joins[0].x2, (2 * 1440 + 720) * xf);
  // The day with 0 has no weight: the axis spans the weights from 69.5 up.
  EXPECT_EQ(valueLabels().last(), QStringLiteral("72,5"));
  EXPECT_EQ(chart->dYRange(), 3000);

  set(chart.get(), "Days", QStringLiteral("2"));  // Mondays only
  redraw();
  const QList<DrawOp> dots = ops(chart->graph(), DrawOp::Kind::Circle, 65535);
  EXPECT_EQ(ops(chart->graph(), DrawOp::Kind::Line, 0x0000C0C0).size(), 1);
  for (const DrawOp& dot : dots) EXPECT_TRUE(dot.x1 == 720 * xf || dot.x1 == (7 * 1440 + 720) * xf);
  EXPECT_EQ(valueLabels().last(), QStringLiteral("72,5"));  // the range covers every weekday
}

// Every date label of the time axis stands whole inside the picture, the
// period's last one too.
TEST_F(LabChartTest, DateLabelsStayInsideThePicture) {
  db.dayInfo("3/2/2004", 70).dayInfo("3/9/2004", 80);
  for (const double days : {7.0, 14.0, 30.0}) {
    set(chart.get(), "DateUntil", PatientDb::date("3/1/2004") + days - 1);
    redraw();
    const zevaro::canvas::Canvas& pic = chart->graph();
    const double rightEdge = pic.ScaleLeft() + pic.ScaleWidth();
    int dates = 0;
    for (const DrawOp& op : ops(pic, DrawOp::Kind::Text)) {
      if (op.y1 != -0.5) continue;
      ++dates;
      EXPECT_LE(op.x1 + pic.TextWidth(op.text), rightEdge + 1e-9) << op.text.toStdString() << " " << days;
    }
    EXPECT_GT(dates, 1) << days;
  }
}

// Text width of the axis tests: every text is 10 units wide, or 100 for the
// wide case.
QList<LabAxisItem> axis(double days, LabAxisSurface surface, double textWidth = 10) {
  const double from = PatientDb::date("3/1/2004");
  const qint64 n = qint64(days);
  const double factor = n == 0 ? 1000.0 / 1440 : 1000.0 / (1440.0 * double(n));
  return labTimeAxis(from, from + days - 1, n, factor, surface,
                     [textWidth](const QString&) { return textWidth; });
}

int count(const QList<LabAxisItem>& items, LabAxisItem::Kind kind, int grey = -1) {
  int n = 0;
  for (const auto& item : items)
    if (item.kind == kind && (grey < 0 || item.grey == bool(grey))) ++n;
  return n;
}

TEST_F(LabChartTest, NewInstanceDrawsReadablyAndKeepsTheHostsColour) {
  db.dayInfo("3/2/2004", 70).dayInfo("3/9/2004", 80);
  redraw();
  // White behind the black labels and axes of a new instance.
  EXPECT_EQ(chart->graph().image().pixelColor(2, 2), QColor(Qt::white));
  const QList<DrawOp> labels = ops(chart->graph(), DrawOp::Kind::Text);
  ASSERT_FALSE(labels.isEmpty());
  for (const DrawOp& label : labels) EXPECT_NE(label.color, 0x00FFFFFFu) << label.text.toStdString();
  if (const QString folder = qEnvironmentVariable("ZEVARO4_RENDER_DIR"); !folder.isEmpty())
    chart->graph().image().save(folder + "/labchart_new_instance.png");

  set(chart.get(), "BackColor", 0x00404040u);
  redraw();
  EXPECT_EQ(chart->graph().image().pixelColor(2, 2), QColor(64, 64, 64));
}

TEST(LabChartTimeAxis, LayoutByPeriodLength) {
  using Kind = LabAxisItem::Kind;
  struct Case {
    double days;
    LabAxisSurface surface;
    double textWidth;
    int foreLines;
    int greyLines;
    int labels;
  };
  const Case cases[] = {
      {0, LabAxisSurface::Screen, 10, 24, 0, 23}, {0, LabAxisSurface::Screen, 100, 24, 0, 11},
      {1, LabAxisSurface::Screen, 10, 2, 0, 2},   {1, LabAxisSurface::Paper, 10, 2, 0, 1},
      {7, LabAxisSurface::Screen, 10, 8, 0, 8},   {7, LabAxisSurface::Screen, 2000, 8, 0, 4},
      {7, LabAxisSurface::Paper, 10, 8, 0, 7},    {14, LabAxisSurface::Screen, 10, 15, 0, 8},
      {14, LabAxisSurface::Paper, 10, 15, 0, 7},  {8, LabAxisSurface::Paper, 10, 9, 0, 4},
      {15, LabAxisSurface::Screen, 10, 3, 16, 3}, {60, LabAxisSurface::Screen, 10, 9, 61, 9},
      {56, LabAxisSurface::Paper, 10, 9, 57, 8},  {-1, LabAxisSurface::Screen, 10, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const auto items = axis(c.days, c.surface, c.textWidth);
    EXPECT_EQ(count(items, Kind::Line, 0), c.foreLines) << c.days;
    EXPECT_EQ(count(items, Kind::Line, 1), c.greyLines) << c.days;
    EXPECT_EQ(count(items, Kind::Label), c.labels) << c.days;
  }
  // One day: the lines at 0 and 1000; on paper the one label in the middle.
  const auto paper = axis(1, LabAxisSurface::Paper);
  EXPECT_DOUBLE_EQ(paper.last().x, 500);
  // The hour axis starts its labels at "01" (or "02" when "00" is too wide).
  EXPECT_EQ(axis(0, LabAxisSurface::Screen, 10)[24].text, QStringLiteral("01"));
  EXPECT_EQ(axis(0, LabAxisSurface::Screen, 100)[24].text, QStringLiteral("02"));
}

TEST(LabChartTimeAxis, MonthsQuartersAndYears) {
  using Kind = LabAxisItem::Kind;
  // 1 March to 30 May 2004 (91 days): lines at 1 April and 1 May; March's
  // label at x = 0 as well.
  const auto months = axis(91, LabAxisSurface::Screen);
  EXPECT_EQ(count(months, Kind::Line), 2);
  QStringList texts;
  for (const auto& item : months)
    if (item.kind == Kind::Label) texts << item.text;
  EXPECT_EQ(texts, (QStringList{"Apr 04", QStringLiteral("Mär 04"), "Mai 04"}));

  // 270 days take the quarter axis; quarter starts are labelled.
  const auto quarters = axis(270, LabAxisSurface::Screen);
  EXPECT_GT(count(quarters, Kind::Line, 1), 0);
  EXPECT_EQ(count(quarters, Kind::Line, 0), 0);
  EXPECT_EQ(quarters[quarters.size() - 2].text, QStringLiteral("Okt 04"));

  // 731 days: 1 January 2005 and 2006.
  const auto years = axis(731, LabAxisSurface::Paper);
  EXPECT_EQ(count(years, Kind::Line), 2);
  EXPECT_EQ(years.first().text, QStringLiteral("Jan 05"));
}

}  // namespace
}  // namespace labchart_test
