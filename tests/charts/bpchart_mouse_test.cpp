// The blood-pressure chart under a real mouse: points of every period,
// meal bars over their whole height, and the zoom that starts only inside the
// plot.
#include <optional>

#include "bpchart_mouse_fixture.h"
#include "charts/framework/zoom.h"

namespace bpchart_test {
namespace {

constexpr quint32 kPulse = 0x0000FF00;
constexpr quint32 kMeal = 0x00FF0000;

TEST_F(BpMouseTest, PulsePointsAreFoundOnEveryPeriod) {
  db.pressure("3/2/2004", "08:00", 130, 85, 70);
  for (const char* until : {"3/2/2004", "3/14/2004", "5/30/2004"}) {
    SCOPED_TRACE(until);
    set(chart.get(), "datefrom",
        PatientDb::date(until == QStringLiteral("3/2/2004") ? "3/2/2004" : "3/1/2004"));
    set(chart.get(), "DateUntil", PatientDb::date(QString::fromLatin1(until)));
    redraw();
    const double x = until == QStringLiteral("3/2/2004") ? 8 * 60 : minuteOf(2, 8, 0);
    const QPoint at = pixelOfColour(kPulse, x, 70);
    ASSERT_NE(at, QPoint(-1, -1)) << "the pulse mark is on the picture";
    QSignalSpy points(chart.get(), &PressureChart::MouseMoveDataPoint);
    QTest::mouseMove(view(), at);
    ASSERT_EQ(points.size(), 1);
    EXPECT_EQ(points[0].at(0).toInt(), 1);  // a pressure series
    EXPECT_EQ(points[0].at(4).toDouble(), 70);
    EXPECT_TRUE(chart->toolTip()->text().endsWith(QStringLiteral("70 P /min")));
    QTest::mouseMove(view(), QPoint(0, 0));
  }
}

TEST_F(BpMouseTest, MealBarsAreFoundOverTheirWholeHeight) {
  db.meal("3/3/2004", "12:00", 6);  // a bar 30 chart units high
  set(chart.get(), "ShowIntakes", true);
  set(chart.get(), "DateUntil", PatientDb::date("3/3/2004"));
  redraw();
  for (const double y : {2.0, 15.0, 28.0}) {
    SCOPED_TRACE(y);
    const QPoint at = pixelOfColour(kMeal, minuteOf(3, 12, 5), y);
    ASSERT_NE(at, QPoint(-1, -1));
    QSignalSpy points(chart.get(), &PressureChart::MouseMoveDataPoint);
    QTest::mouseMove(view(), at);
    ASSERT_EQ(points.size(), 1);
    EXPECT_EQ(points[0].at(0).toInt(), zevaro::charts::kSeriesMeal);
    EXPECT_EQ(points[0].at(4).toDouble(), 6);
    QTest::mouseMove(view(), QPoint(0, 0));
  }
}

TEST_F(BpMouseTest, AShiftPressBesideThePlotStartsNoZoom) {
  set(chart.get(), "Zoom", true);
  redraw();
  QSignalSpy bounds(chart.get(), &PressureChart::BoundingBoxChanged);
  const double extent = chart->gridParams().xextent;
  for (const double x : {-200.0, extent + 200}) {
    SCOPED_TRACE(x);
    const QPoint beside = pixel(x, 50);
    ASSERT_TRUE(view()->rect().contains(beside));
    QTest::mousePress(view(), Qt::LeftButton, Qt::ShiftModifier, beside);
    EXPECT_FALSE(chart->zoomBox()->isVisible());
    QTest::mouseRelease(view(), Qt::LeftButton, {}, pixel(8000, 50));
  }
  EXPECT_TRUE(bounds.isEmpty());
  EXPECT_EQ(chart->dateFrom(), PatientDb::date("3/1/2004"));
  EXPECT_EQ(chart->zoomHistory().size(), 0);
  // Inside the plot the same press zooms.
  QTest::mousePress(view(), Qt::LeftButton, Qt::ShiftModifier, pixel(3000, 50));
  QTest::mouseRelease(view(), Qt::LeftButton, {}, pixel(8000, 50));
  ASSERT_EQ(bounds.size(), 1);
  EXPECT_EQ(chart->dateFrom(), PatientDb::date("3/3/2004"));
}

// The host answers the notice of the zoom's first end by reading the other
// and writing one of its own: it reads the zoomed period whole, and its write
// is the last.
TEST_F(BpMouseTest, AZoomTheHostAnswersShowsTheWholePeriodAndKeepsTheHostsWrite) {
  set(chart.get(), "Zoom", true);
  redraw();
  const double until = get(chart.get(), "DateUntil").toDouble();
  const double hosts = PatientDb::date("3/9/2004");
  chart_test::HostAtThePeriodsFirstEnd host(chart.get(), hosts);
  QTest::mousePress(view(), Qt::LeftButton, Qt::ShiftModifier, pixel(3000, 50));
  QTest::mouseRelease(view(), Qt::LeftButton, {}, pixel(8000, 50));
  ASSERT_TRUE(host.read.has_value());
  EXPECT_NE(*host.read, until) << "the zoomed period's end";
  EXPECT_EQ(chart->dateFrom(), PatientDb::date("3/3/2004"));
  EXPECT_EQ(get(chart.get(), "DateUntil").toDouble(), hosts);
}

}  // namespace
}  // namespace bpchart_test
