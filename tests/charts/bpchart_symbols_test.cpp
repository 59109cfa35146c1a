// The blood-pressure chart's medication and sport symbols on paper follow the
// per-day limit of the printed day's width; the symbol tool tip stands below
// the symbol; the pressure item of the options carries the ShowPressure mark.
#include "bpchart_mouse_fixture.h"

namespace bpchart_test {
namespace {

TEST_F(BpChartTest, PrintedSymbolsKeepToTheLimitOfTheDaysPrintedWidth) {
  for (int hour = 8; hour <= 13; ++hour)
    db.medication("3/2/2004", QStringLiteral("%1:00").arg(hour, 2, 10, QChar(u'0')), 1, "Tablette");
  set(chart.get(), "DateUntil", PatientDb::date("3/30/2004"));
  set(chart.get(), "ShowMedicalData", true);
  // Thirty days on 150 mm: a day is 283.5 twips, room for 2.5 symbols of
  // 2 mm: a limit of 2, so 3 symbols of the 6 entries of one day.
  zevaro::printer::Printer vsp;
  vsp.StartDoc();
  chart->PrintGraph(&vsp, 20, 50, 150, 80);
  vsp.EndDoc();
  EXPECT_EQ(pageOps(vsp, PageOp::Kind::Picture).size(), 3);

  // Two days on the same width: every entry gets its symbol.
  set(chart.get(), "DateUntil", PatientDb::date("3/2/2004"));
  zevaro::printer::Printer wide;
  wide.StartDoc();
  chart->PrintGraph(&wide, 20, 50, 150, 80);
  wide.EndDoc();
  EXPECT_EQ(pageOps(wide, PageOp::Kind::Picture).size(), 6);
}

TEST_F(BpMouseTest, TheSymbolToolTipStandsBelowTheSymbol) {
  db.medication("3/2/2004", "08:00", 2, "Tablette");
  set(chart.get(), "ShowMedicalData", true);
  redraw();
  zevaro::charts::ChartIcon* icon = chart->medicalIcons()->element(0);
  ASSERT_TRUE(icon->isVisible());
  QTest::mouseMove(icon, QPoint(3, 3));
  ASSERT_TRUE(chart->toolTip()->isVisible());
  EXPECT_GE(chart->toolTip()->geometry().top(), icon->geometry().bottom());
}

TEST_F(BpMouseTest, ThePressureItemOfTheOptionsShowsShowPressure) {
  redraw();
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown);
    set(chart.get(), "ShowPressure", shown);
    QTest::mousePress(view(), Qt::RightButton, {}, pixel(3000, 100));
    chart->contextMenu()->menu()->hide();
    EXPECT_TRUE(chart->contextMenu()->mnuDetails(1)->isCheckable());
    EXPECT_EQ(chart->contextMenu()->mnuDetails(1)->isChecked(), shown);
  }
}

}  // namespace
}  // namespace bpchart_test
