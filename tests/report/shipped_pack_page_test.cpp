// A report page as a German doctor reads it: the shipped language pack.
#include <QRegularExpression>

#include "fixtures/render_output.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/late_binding.h"
#include "report_fixture.h"

namespace report_test {
namespace {

TEST_F(ShippedPackReportTest, StatisticsPageShowsHeaderTitleFooterAndFourDigitYears) {
  db.glucose("3/4/2030", "07:30", 120).glucose("3/4/2030", "12:00", 65).glucose("3/5/2030", "08:00", 210);
  db.pressure("3/4/2030", "08:00", 130, 85, 70);
  db.insulin("3/4/2030", "07:30", 6, 10).meal("3/4/2030", "07:30", 4, "Frühstück");
  // Statistics (type 16) of 1 to 31 March 2030, the whole day.
  report->setReportDef("016010320303103203000002359|");
  report->CreateReport();
  ASSERT_GE(report->vsp().pageCount(), 1);
  const QString page = texts(0).join(" ");
  for (const char* text :
       {"Patient", "Zeitraum", "Statistik", "Erika Muster", "01.03.2030", "31.03.2030", "Seite 1"})
    EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text << "\n" << page.toStdString();
  static const QRegularExpression twoDigitYear(QStringLiteral(R"(\b\d\d\.\d\d\.\d\d(?!\d))"));
  EXPECT_FALSE(page.contains(twoDigitYear)) << "no date with a two-digit year";
  zevaro::test::saveRender(report->vsp().document().renderPage(0, 100), QStringLiteral("report-statistics"));
}

// The report hands its nutrient colours to its hidden nutrition analysis: a
// new report's are that control's own, so the nutrients never print in black.
TEST_F(ReportTest, NewReportsNutrientColoursAreTheNutritionAnalysisOwn) {
  std::unique_ptr<QWidget> nutrition(
      zevaro::automation::ControlFactory::instance().create(QStringLiteral("ZEVARO4OCX.NutritionAnalysis")));
  ASSERT_TRUE(nutrition);
  for (const char* colour : {"colorCarbs", "colorFat", "colorProtein", "colorChol"}) {
    const auto own = zevaro::automation::getByName(nutrition.get(), QString::fromLatin1(colour));
    const auto reports = zevaro::automation::getByName(report.get(), QString::fromLatin1(colour));
    ASSERT_TRUE(own.ok() && reports.ok()) << colour;
    EXPECT_EQ(reports.value().toUInt(), own.value().toUInt()) << colour;
    EXPECT_NE(reports.value().toUInt(), 0u) << colour;
  }
}

}  // namespace
}  // namespace report_test
