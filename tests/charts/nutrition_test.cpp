// The nutrition analysis: its published members and saved form, the totals
// and maxima of a period, the grid and the pie.
#include <gtest/gtest.h>

#include <QApplication>
#include <QResizeEvent>
#include <cmath>
#include <functional>

#include "charts/framework/chart_overlays.h"
#include "charts/nutrition/nutrition_analysis.h"
#include "common/language_text.h"
#include "common/library_state.h"
#include "database/patient_settings.h"
#include "fixtures/damaged_table.h"
#include "fixtures/patient_db.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/memory_property_bag.h"
#include "platform/canvas/canvas.h"
#include "platform/grid/cell_style.h"
#include "platform/grid/unbound_grid.h"

namespace nutrition_test {
namespace {

using zevaro::canvas::DrawOp;
using zevaro::charts::NutritionAnalysis;
using zevaro::testing::PatientDb;

// Returns null when the factory gives no widget or one of another class. The defaults come from
// initProperties, run here before any test writes a member, so a test that needs another value
// sets it afterwards.
std::unique_ptr<NutritionAnalysis> newAnalysis() {
  QWidget* widget =
      zevaro::automation::ControlFactory::instance().create(QStringLiteral("ZEVARO4OCX.NutritionAnalysis"));
  auto control = std::unique_ptr<NutritionAnalysis>(qobject_cast<NutritionAnalysis*>(widget));
  if (control) control->initProperties();
  return control;
}

// Writes by name through late binding, as a host does. The ASSERT leaves only this helper: after a
// failed write the calling test runs on with the old value, and the failure names the member.
void set(QObject* object, const char* name, const QVariant& value) {
  const auto result = zevaro::automation::setByName(object, QLatin1String(name), value);
  ASSERT_TRUE(result.ok()) << name;
}

QVariant get(QObject* object, const char* name) {
  return zevaro::automation::getByName(object, QLatin1String(name)).value();
}

// A variant that holds a null pointer, so isNull() is true although the variant itself is valid.
// RowFromBookmark takes it as "no row yet".
const QVariant kNull = QVariant::fromValue(nullptr);

// Gives each test a database of its own and a control set to the seven days from 1 to 7 March
// 2004, both ends counted. Daily maxima of the settings therefore appear multiplied by 7 unless a
// test changes the period.
class NutritionTest : public ::testing::Test {
 protected:
  // Password and language belong to the whole process, and an earlier test may have left others
  // there ("other-pw", for one). Both are set anew before the control is made and pointed at the
  // file.
  void SetUp() override {
    zevaro::common::library().sDBPassword = db.password();
    zevaro::common::createLanguageComponent(QStringLiteral("de"));
    control = newAnalysis();
    // A fatal failure in SetUp keeps the test body from running, so the tests use the control
    // without checking it again.
    ASSERT_TRUE(control);
    set(control.get(), "DatabaseName", db.path());
    set(control.get(), "datefrom", PatientDb::date("3/1/2004"));
    set(control.get(), "DateUntil", PatientDb::date("3/7/2004"));
  }

  // A meal with one detail line of every nutrient.
  void meal(const QString& date, double be, double kh, double kcal, double fett, double protein,
            double chol) {
    // The meal goes in first because lastId() must be its id when the detail line is linked to it.
    // The bread units are written twice, on the meal and on its detail line.
    db.meal(date, "12:00", be);
    db.row("detailed_intakes", {{"lID", db.lastId()},
                                {"desc", "item"},
                                {"be", be},
                                {"kh", kh},
                                {"kcal", kcal},
                                {"fett", fett},
                                {"protein", protein},
                                {"chol", chol}});
  }

  // Stores maxima per day for patient 1, whose row the control reads unless a test sets patid.
  // Mind the order of the arguments: cholesterol comes before protein here, while meal() takes
  // protein before cholesterol.
  void limits(double bu, int kh, double kcal, int fat, double chol, int prot) {
    db.row("patdat_setup", {{"pat_id", 1},
                            {"BUPerDayMax", bu},
                            {"KHPerDayMax", kh},
                            {"KCalPerDayMax", kcal},
                            {"FatPerDayMax", fat},
                            {"CholPerDayMax", chol},
                            {"ProtPerDayMax", prot}});
  }

  // The row's number written as text is its bookmark. Column 1 is the amount, 2 the maximum, 3 the
  // mark and 4 the nutrient's name. A null answer becomes an empty string here.
  QString cell(int row, int column) const {
    return control->GetCellText(QString::number(row), column).toString();
  }

  // Every nutrient shows "-" for its maximum and no amount is marked too high.
  void expectNoMaximumAndNoMark() const {
    // Needs all six Show switches on. As in set(), the ASSERT ends only this helper, not the test
    // that calls it.
    ASSERT_EQ(control->gridRowCount(), 6);
    for (int row = 0; row < 6; ++row) {
      EXPECT_EQ(cell(row, 2), QStringLiteral("-")) << row;
      // A fresh style for every row, so that a picture found in it can only come from this row's
      // signal.
      zevaro::grid::CellStyle style;
      // Emitting the grid's signal by hand asks the control for its mark without painting the
      // grid. The handler fills the style through the pointer, and it has done so by the time emit
      // returns.
      emit control->grid()->fetchCellStyle(0, 0, QString::number(row), 3, &style);
      EXPECT_TRUE(style.foregroundPicture.isNull()) << row;
    }
  }

  PatientDb db;
  std::unique_ptr<NutritionAnalysis> control;
};

TEST(NutritionInterface, NewInstanceAndSavedForm) {
  zevaro::common::library().sDBPassword = QStringLiteral("library-pw");
  auto control = newAnalysis();
  for (const char* name : {"nBU", "nChol", "nFat", "nCarbs", "nProt", "nKCal"})
    EXPECT_EQ(get(control.get(), name).toFloat(), 0.0f) << name;
  // -1 stands for "no maximum". It can't be 0, because a 0 written by the host is a real maximum
  // that any amount exceeds.
  for (const char* name : {"nMaxBU", "nMaxChol", "nMaxProt", "nMaxFat", "nMaxKCal", "nMaxCarbs"})
    EXPECT_EQ(get(control.get(), name).toFloat(), -1.0f) << name;
  // The text "0" is the default of both members. As a weekday list it restricts nothing, just like
  // an empty one.
  EXPECT_EQ(get(control.get(), "DatabaseName").toString(), QStringLiteral("0"));
  EXPECT_EQ(get(control.get(), "Days").toString(), QStringLiteral("0"));
  // 86399/86400 of a day, which is 23:59:59, so the default time window reaches to the last
  // second.
  EXPECT_NEAR(get(control.get(), "TimeUntil").toDouble(), 0.999988425925926, 1e-12);
  EXPECT_EQ(get(control.get(), "DBPW").toString(), QStringLiteral("library-pw"));

  zevaro::automation::MemoryPropertyBag bag;
  control->writeProperties(bag);
  // A new instance's values all equal their defaults.
  EXPECT_EQ(bag.size(), 0);

  // Maxima of 0 differ from their default and are saved; the password never is.
  set(control.get(), "nMaxBU", 0.0f);
  set(control.get(), "colorChol", 0x00123456u);
  set(control.get(), "DBPW", QStringLiteral("other-pw"));
  set(control.get(), "LanguageDLL", QStringLiteral("no-such-pack"));
  // The name is kept as written even though no such language pack exists.
  EXPECT_EQ(get(control.get(), "LanguageDLL").toString(), QStringLiteral("no-such-pack"));
  // A password written to one control goes through to the library, where the other controls find
  // it.
  EXPECT_EQ(zevaro::common::library().sDBPassword, QStringLiteral("other-pw"));
  bag.clear();
  control->writeProperties(bag);
  EXPECT_TRUE(bag.contains("nMaxBU"));
  EXPECT_FALSE(bag.contains("DBPW"));
  EXPECT_FALSE(bag.contains("LanguageDLL"));

  auto loaded = newAnalysis();
  loaded->readProperties(bag);
  EXPECT_EQ(get(loaded.get(), "nMaxBU").toFloat(), 0.0f);
  EXPECT_EQ(get(loaded.get(), "colorChol").toUInt(), 0x00123456u);
  // The bag has no password, so loading from it must leave the library's as it was.
  EXPECT_EQ(zevaro::common::library().sDBPassword, QStringLiteral("other-pw"));
  // loadres takes no control: the language is shared by the process. Creating the German one again
  // keeps the name set above from reaching later tests.
  zevaro::common::createLanguageComponent(QStringLiteral("de"));
}

TEST(NutritionInterface, LayoutAtTheDesignSize) {
  auto control = newAnalysis();
  set(control.get(), "DatabaseName", QString());
  // Twips are turned into pixels at 15 to the pixel: 6930 x 4140 twips are 462 x 276 pixels.
  control->resize(6930 / 15, 4140 / 15);
  // Called by hand because Qt holds back the resize event of a widget that isn't shown.
  control->containerResized();
  EXPECT_EQ(control->pieTopTwips(), 2053);
  // What is left under the grid: 4140 - 2053 = 2087, less 2 twips.
  EXPECT_EQ(control->pieHeightTwips(), 2085);
  // isHidden() asks for the grid's own flag. isVisible() would be false here in any case, since
  // the control is never shown.
  EXPECT_FALSE(control->grid()->isHidden());

  set(control.get(), "ShowDetails", false);
  control->containerResized();
  EXPECT_EQ(control->pieTopTwips(), 0);
  EXPECT_EQ(control->pieHeightTwips(), 4140);
  EXPECT_TRUE(control->grid()->isHidden());

  // Lower than the grid: the pie keeps its height.
  set(control.get(), "ShowDetails", true);
  control->resize(6930 / 15, 1500 / 15);
  control->containerResized();
  EXPECT_EQ(control->pieTopTwips(), 2053);
  // 1500 twips end above the pie's top at 2053, so no height is left to give. The 4140 is the
  // height from the layout before, without details, so this step depends on the one above.
  EXPECT_EQ(control->pieHeightTwips(), 4140);
}

// The meals of 2 and 4 March add up, for example 5 + 3 = 8 bread units, and each maximum is the
// daily one times seven, for example 20 * 7 = 140.
TEST_F(NutritionTest, TotalsAndMaximaOfTheWeek) {
  meal("3/2/2004", 5, 60, 500, 20, 15, 100);
  meal("3/4/2004", 3, 36, 300, 10, 5, 50);
  meal("3/9/2004", 9, 99, 999, 99, 99, 999);  // outside the period
  limits(20, 250, 1800.5, 70, 300, 80);
  control->RefreshData();
  EXPECT_FLOAT_EQ(control->nBU(), 8);
  EXPECT_FLOAT_EQ(control->nCarbs(), 96);
  EXPECT_FLOAT_EQ(control->nKCal(), 800);
  EXPECT_FLOAT_EQ(control->nFat(), 30);
  EXPECT_FLOAT_EQ(control->nProt(), 20);
  EXPECT_FLOAT_EQ(control->nChol(), 150);
  EXPECT_FLOAT_EQ(control->nMaxBU(), 140);
  // The half goes to the even neighbour. Rounded up to 1801, the week would come to 12607.
  EXPECT_FLOAT_EQ(control->nMaxKCal(), 12600);  // 1800.5 rounds to 1800
  EXPECT_FLOAT_EQ(control->nMaxCarbs(), 1750);
  EXPECT_FLOAT_EQ(control->nMaxFat(), 490);
  EXPECT_FLOAT_EQ(control->nMaxProt(), 560);
  EXPECT_FLOAT_EQ(control->nMaxChol(), 2100);
  EXPECT_EQ(control->gridRowCount(), 6);
  EXPECT_EQ(cell(0, 1), QStringLiteral("8,0"));
  EXPECT_EQ(cell(0, 2), QStringLiteral("140,0"));
  EXPECT_EQ(cell(0, 4), zevaro::common::loadres(5817).value_or(QString()));

  // One day: the daily maxima themselves; the day before the first: 0.
  set(control.get(), "DateUntil", PatientDb::date("3/1/2004"));
  control->RefreshData();
  EXPECT_FLOAT_EQ(control->nMaxKCal(), 1800);
  set(control.get(), "DateUntil", PatientDb::date("2/29/2004"));
  control->RefreshData();
  // 29 February is the day before 1 March in 2004, so the period has no days. The maximum is then
  // 0 times the daily one, not the -1 of a patient without a maximum.
  EXPECT_FLOAT_EQ(control->nMaxBU(), 0);
  EXPECT_FLOAT_EQ(control->nMaxKCal(), 0);
}

// With a weekday list the maxima are those of the days listed: the totals
// hold the meals of those days only. Four Mondays of February 2004, 30 BE each.
TEST_F(NutritionTest, MaximaOfAWeekdayListAreThoseOfItsDays) {
  for (const char* monday : {"2/2/2004", "2/9/2004", "2/16/2004", "2/23/2004"})
    meal(monday, 30, 0, 0, 0, 0, 0);
  meal("2/3/2004", 9, 0, 0, 0, 0, 0);  // a Tuesday
  limits(20, 250, 1800, 70, 300, 80);
  set(control.get(), "datefrom", PatientDb::date("2/1/2004"));
  set(control.get(), "DateUntil", PatientDb::date("2/29/2004"));
  // Weekdays count from Sunday as 1, so "2" is Monday. February 2004 has four Mondays and four
  // Tuesdays: 4 * 20 = 80 lies under the 120 eaten, 8 * 20 = 160 over the 129. Without a
  // restriction all 29 days count, 29 * 20 = 580.
  const struct {
    const char* days;
    float total;
    float maximum;
    bool tooHigh;
  } cases[] = {{"2", 120, 80, true}, {"2,3", 129, 160, false}, {"0", 129, 580, false}, {"", 129, 580, false}};
  for (const auto& c : cases) {
    set(control.get(), "Days", QString::fromLatin1(c.days));
    control->RefreshData();
    EXPECT_FLOAT_EQ(control->nBU(), c.total) << c.days;
    EXPECT_FLOAT_EQ(control->nMaxBU(), c.maximum) << c.days;
    // maximum / 20 gives back the number of days counted, so this checks that the calories use the
    // same days: 80 / 20 * 1800 = 7200 for the Mondays.
    EXPECT_FLOAT_EQ(control->nMaxKCal(), c.maximum / 20 * 1800) << c.days;
    zevaro::grid::CellStyle style;
    emit control->grid()->fetchCellStyle(0, 0, QStringLiteral("0"), 3, &style);
    // QPixmap has no comparison of its own. Copies that share their data have the same cacheKey,
    // so equal keys mean the very picture of the control.
    EXPECT_EQ(style.foregroundPicture.cacheKey(),
              (c.tooHigh ? control->highPicture() : control->okPicture()).cacheKey())
        << c.days;
  }
}

// The detail lines add up to 0 bread units, so the total is taken from the meals, 0 + 4.5. The
// other nutrients are then given no amount: the 50 g of carbohydrates on the detail line don't
// count, and row 2 shows "-".
TEST_F(NutritionTest, BreadUnitsFromTheMealsWhenTheDetailLinesHaveNone) {
  meal("3/2/2004", 0, 50, 400, 10, 5, 20);
  db.meal("3/3/2004", "08:00", 4.5);
  control->RefreshData();
  EXPECT_FLOAT_EQ(control->nBU(), 4.5);
  EXPECT_FLOAT_EQ(control->nCarbs(), 0);
  EXPECT_EQ(cell(2, 1), QStringLiteral("-"));
}

TEST_F(NutritionTest, MarksCompareTheTotalWithItsMaximum) {
  struct Case {
    float amount;
    float maximum;
    int picture;  // 0 none, 1 OK, 2 too high
  };
  // An amount equal to its maximum is still OK; only more is too high. An amount of 0 or a maximum
  // of -1 gets no mark. A maximum of 0 written by the host does count, unlike a 0 in the patient's
  // settings.
  const Case cases[] = {{10, 10, 1}, {10.1f, 10, 2}, {0, 10, 0}, {10, -1, 0}, {5, 0, 2}};
  set(control.get(), "DatabaseName", QString());
  set(control.get(), "ShowKCal", false);
  set(control.get(), "ShowCarbs", false);
  set(control.get(), "ShowProt", false);
  set(control.get(), "ShowFat", false);
  set(control.get(), "ShowChol", false);
  for (const Case& c : cases) {
    set(control.get(), "nBU", c.amount);
    set(control.get(), "nMaxBU", c.maximum);
    // The empty DatabaseName set above lets the refresh keep the amounts written by the host
    // instead of reading totals from a file.
    control->RefreshData();
    ASSERT_EQ(control->gridRowCount(), 1);
    zevaro::grid::CellStyle style;
    emit control->grid()->fetchCellStyle(0, 0, QStringLiteral("0"), 3, &style);
    const QPixmap expected =
        c.picture == 0 ? QPixmap() : (c.picture == 1 ? control->okPicture() : control->highPicture());
    EXPECT_EQ(style.foregroundPicture.cacheKey(), expected.cacheKey()) << c.amount << " " << c.maximum;
  }
  // The last case left the maximum at 0, which is shown as a number; "-" is for -1.
  EXPECT_EQ(cell(0, 2), QStringLiteral("0,0"));
}

TEST_F(NutritionTest, RowsFollowTheSwitchesAndBookmarks) {
  set(control.get(), "DatabaseName", QString());
  for (const char* name : {"ShowKCal", "ShowBU", "ShowCarbs", "ShowProt", "ShowFat"})
    set(control.get(), name, false);
  control->RefreshData();
  ASSERT_EQ(control->gridRowCount(), 1);
  EXPECT_EQ(cell(0, 4), zevaro::common::loadres(5822).value_or(QString()));
  EXPECT_EQ(cell(0, 1), QStringLiteral("-"));
  EXPECT_EQ(cell(0, 2), QStringLiteral("-"));

  set(control.get(), "ShowBU", true);
  set(control.get(), "ShowFat", true);
  control->RefreshData();
  ASSERT_EQ(control->gridRowCount(), 3);
  // With three rows (bread units, fat, cholesterol), a step of 1 from the null bookmark reaches
  // the first row and a step of -1 the last. Every target outside the rows, and every bookmark
  // that is no number, gives -9999.
  EXPECT_EQ(control->RowFromBookmark(kNull, 1), 0);
  EXPECT_EQ(control->RowFromBookmark(kNull, -1), 2);
  EXPECT_EQ(control->RowFromBookmark(kNull, 0), -9999);
  EXPECT_EQ(control->RowFromBookmark(QStringLiteral("1"), 1), 2);
  EXPECT_EQ(control->RowFromBookmark(QStringLiteral("2"), 1), -9999);
  EXPECT_EQ(control->RowFromBookmark(QStringLiteral("x"), 0), -9999);
  EXPECT_TRUE(control->GetCellText(QStringLiteral("x"), 1).isNull());

  // Every switch off: no rows.
  for (const char* name : {"ShowBU", "ShowFat", "ShowChol"}) set(control.get(), name, false);
  control->RefreshData();
  EXPECT_EQ(control->gridRowCount(), 0);

  // Starts as false, so that true afterwards shows that the control refused the edit.
  bool cancel = false;
  emit control->grid()->beforeColumnEdit(1, 'a', &cancel);
  EXPECT_TRUE(cancel);
}

TEST_F(NutritionTest, PieSlicesLegendAndTooltip) {
  set(control.get(), "DatabaseName", QString());
  set(control.get(), "BackColor", 0x00FFFFFF);
  set(control.get(), "nFat", 30.0f);
  set(control.get(), "nProt", 20.0f);
  set(control.get(), "nCarbs", 45.6f);
  control->resize(460, 280);
  control->containerResized();
  // Must be on before the refresh, because the legend is read from the texts recorded while
  // drawing.
  control->pie().setRecording(true);
  control->RefreshData();
  QStringList legend;
  for (const DrawOp& op : control->pie().recorded())
    if (op.kind == DrawOp::Kind::Text) legend << op.text;
  ASSERT_EQ(legend.size(), 3);
  // The fallback "?" matters: every string contains the empty one, so an empty fallback would let
  // a missing text pass.
  EXPECT_TRUE(legend[0].contains(zevaro::common::loadres(325).value_or("?")));
  EXPECT_TRUE(legend[2].contains(QStringLiteral("(46)")));

  // The tool tip over the top of the carbohydrate slice shows the unrounded total.
  double tipX = -1;
  // Searches the drawn picture, column by column in steps of 2, for the first point in the
  // carbohydrates' colour. Setting tipX ends both loops, and a tipX still at -1 means that no such
  // point was found.
  double tipY = -1;
  for (double x = 0; x < 200 && tipX < 0; x += 2)
    for (double y = 40; y < 70 && tipX < 0; y += 2)
      if (control->pie().Point(x, y) == qint64(control->colorCarbs())) tipX = x, tipY = y;
  ASSERT_GE(tipX, 0);
  control->pieMouseMove(tipX, tipY);
  EXPECT_FALSE(control->tooltip()->isHidden());
  EXPECT_EQ(control->tooltip()->text(), QStringLiteral("Kohlenhydrate: 45,6 g"));
  control->pieMouseMove(399, 119);
  EXPECT_TRUE(control->tooltip()->isHidden());

  // A total the host writes without a redraw is no slice shown: the tip names
  // the slice's; a drawing hides the tip of the pie before.
  set(control.get(), "nCarbs", 99.0f);
  control->pieMouseMove(tipX, tipY);
  EXPECT_EQ(control->tooltip()->text(), QStringLiteral("Kohlenhydrate: 45,6 g"));
  // Nor is a colour written since: the slice drawn in the fat colour before
  // is still the carbohydrates'.
  const quint32 fatColour = control->colorFat();
  set(control.get(), "colorFat", control->colorCarbs());
  set(control.get(), "colorCarbs", fatColour);
  // The two colours are now exchanged, so a tip chosen by the present colours would name the fat
  // for this point.
  control->pieMouseMove(tipX, tipY);
  EXPECT_FALSE(control->tooltip()->isHidden());
  EXPECT_EQ(control->tooltip()->text(), QStringLiteral("Kohlenhydrate: 45,6 g"));
  control->RefreshData();
  EXPECT_TRUE(control->tooltip()->isHidden());
}

// The slices are the shares of the grams given, beyond 16 bits too: a year's
// carbohydrates keep their slice; the legend shows the grams rounded.
TEST_F(NutritionTest, PieSharesTheGramsGivenBeyondSixteenBits) {
  set(control.get(), "DatabaseName", QString());
  // 91250 g, which is 250 g a day for 365 days, doesn't fit into 16 bits, yet must come out as
  // 91250 / 141250 = 65 %. The second case guards the other end: 0.2, 0.2 and 0.4 would all be 0
  // if rounded before the shares are taken.
  const struct {
    float fat, prot, carbs;
    QStringList starts;
  } cases[] = {
      {30000, 20000, 91250, {"21 %", "14 %", "65 %"}},
      {0.2f, 0.2f, 0.4f, {"25 %", "25 %", "50 %"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.carbs);
    set(control.get(), "nFat", c.fat);
    set(control.get(), "nProt", c.prot);
    set(control.get(), "nCarbs", c.carbs);
    control->pie().setRecording(true);
    // Drops the drawing of the case before, whose three legend texts would otherwise be counted
    // too.
    control->pie().clearRecorded();
    control->RefreshData();
    QStringList legend;
    for (const DrawOp& op : control->pie().recorded())
      if (op.kind == DrawOp::Kind::Text) legend << op.text;
    ASSERT_EQ(legend.size(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(legend[i].startsWith(c.starts[i])) << legend[i].toStdString();
    EXPECT_TRUE(legend[2].endsWith(QStringLiteral("(%1) ").arg(std::lround(c.carbs))))
        << legend[2].toStdString();
  }
}

// The control's patid picks the settings row: patient 2 has 10 * 7 = 70 where patient 1 would have
// 25 * 7 = 175. Patient 3 has no row, which must not count as a failed read.
TEST_F(NutritionTest, MaximaOfTheControlsOwnPatientAndNoneWithoutASettingsRow) {
  meal("3/2/2004", 5, 60, 500, 20, 15, 100);
  limits(25, 250, 1800, 70, 300, 80);  // patient 1, the file's first row
  db.row("patdat_setup", {{"pat_id", 2}, {"BUPerDayMax", 10.0}, {"BGHyper", 180}});
  set(control.get(), "patid", 2);
  control->RefreshData();
  EXPECT_FLOAT_EQ(control->nMaxBU(), 70) << "patient 2's maximum, not the first row's 175";
  EXPECT_EQ(zevaro::database::udtPatientSettings().BGHyper, 180) << "the shared settings hold patient 2";

  // A patient without a settings row has no maximum: "-" and no mark.
  set(control.get(), "patid", 3);
  control->RefreshData();
  expectNoMaximumAndNoMark();
  EXPECT_EQ(cell(0, 1), QStringLiteral("5,0")) << "the totals stay";
  EXPECT_FALSE(control->readFailed()) << "no settings row is nothing to say";
}

// Settings that cannot be read give no maximum either, and that is said on
// the pie: no amount is marked too high, and that is no finding of the period.
TEST_F(NutritionTest, UnreadSettingsAreSaidOnThePie) {
  const QString notRead = QStringLiteral("Die Einträge konnten nicht gelesen werden.");
  meal("3/2/2004", 5, 60, 500, 20, 15, 100);
  limits(0.5, 5, 100, 1, 1, 1);  // every amount too high
  control->pie().setRecording(true);
  // Looks through whatever is recorded at the moment of the call, so the record has to be cleared
  // before the refresh that is to be judged.
  const auto said = [&] {
    for (const auto& op : control->pie().recorded())
      if (op.kind == zevaro::canvas::DrawOp::Kind::Text && op.text == notRead) return true;
    return false;
  };
  control->RefreshData();
  // 0.5 * 7 = 3.5 shows that the settings were read at first. Without this check the message
  // expected below could have another cause.
  ASSERT_EQ(cell(0, 2), QStringLiteral("3,5"));
  ASSERT_FALSE(said());

  // Without the table the query itself fails, whereas a missing row merely finds nothing. Only the
  // failure sets readFailed() and puts the text on the pie.
  db.execute(QStringLiteral("DROP TABLE patdat_setup"));
  control->pie().clearRecorded();
  control->RefreshData();
  EXPECT_TRUE(control->readFailed());
  EXPECT_TRUE(said());
  expectNoMaximumAndNoMark();
  EXPECT_EQ(cell(0, 1), QStringLiteral("5,0")) << "the meals were read";
}

// A daily maximum of 0 is one the patient never set: no maximum ("-", no
// mark), as without a settings row, while the maxima that are set still mark.
TEST_F(NutritionTest, AMaximumOfZeroIsNoMaximum) {
  meal("3/2/2004", 5, 60, 500, 20, 15, 100);
  // 5 * 7 = 35, below the 60 g eaten, so this one row is marked. The zeros become -1 on reading,
  // as the checks at the end show.
  limits(0, 5, 0, 0, 0, 0);  // only the carbohydrates have a maximum: 35 a week
  control->RefreshData();
  ASSERT_EQ(control->gridRowCount(), 6);
  // The rows: bread units, kcal, carbohydrates, protein, fat, cholesterol.
  const struct {
    const char* maximum;
    int picture;  // 0 none, 2 too high
  } rows[] = {{"-", 0}, {"-", 0}, {"35,0", 2}, {"-", 0}, {"-", 0}, {"-", 0}};
  for (int row = 0; row < 6; ++row) {
    EXPECT_EQ(cell(row, 2), QLatin1String(rows[row].maximum)) << row;
    zevaro::grid::CellStyle style;
    emit control->grid()->fetchCellStyle(0, 0, QString::number(row), 3, &style);
    const QPixmap expected = rows[row].picture == 2 ? control->highPicture() : QPixmap();
    EXPECT_EQ(style.foregroundPicture.cacheKey(), expected.cacheKey()) << row;
  }
  EXPECT_FLOAT_EQ(control->nMaxBU(), -1);
  EXPECT_FLOAT_EQ(control->nMaxKCal(), -1);
  EXPECT_FLOAT_EQ(control->nMaxCarbs(), 35);
}

// The analysis has no status text: meals that could not be read give no
// totals and the pie says so, rather than showing a period without meals.
TEST_F(NutritionTest, UnreadMealsAreSaidOnThePie) {
  const QString notRead = QStringLiteral("Die Einträge konnten nicht gelesen werden.");
  meal("3/2/2004", 5, 60, 500, 20, 15, 100);
  control->pie().setRecording(true);
  const auto said = [&] {
    for (const auto& op : control->pie().recorded())
      if (op.kind == zevaro::canvas::DrawOp::Kind::Text && op.text == notRead) return true;
    return false;
  };
  // Clears first, so that said() answers for the latest drawing alone.
  const auto refresh = [&] {
    control->pie().clearRecorded();
    control->RefreshData();
  };
  refresh();
  ASSERT_FLOAT_EQ(control->nBU(), 5);
  ASSERT_FALSE(said());

  // Each case brings a way to make the reading of the meals fail and, for some, a way to mend it.
  // The callback lets a case point the control at another file.
  const auto cases = zevaro::testing::readFailureCases(
      db, [this](const QString& path) { set(control.get(), "DatabaseName", path); },
      QStringLiteral("intakes"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.fail();
    refresh();
    EXPECT_TRUE(control->readFailed());
    EXPECT_TRUE(said());
    // The 5 from the successful read must not stay behind as if it belonged to this period.
    EXPECT_FLOAT_EQ(control->nBU(), 0);
    EXPECT_EQ(cell(0, 1), QStringLiteral("-"));
    // A case without mend can't be undone, so the checks of the recovery are left out for it.
    if (!c.mend) continue;
    c.mend();
    refresh();
    EXPECT_FALSE(control->readFailed());
    EXPECT_FALSE(said());
    EXPECT_FLOAT_EQ(control->nBU(), 5);
  }
}

TEST(NutritionInterface, NewInstanceIsReadableAndKeepsTheHostsColour) {
  auto control = newAnalysis();
  EXPECT_EQ(get(control.get(), "BackColor").toInt(), 0x00FFFFFF);
  control->resize(460, 280);
  control->containerResized();
  control->RefreshData();
  // The point lies in the corner, outside the round pie, so its colour is the background's.
  EXPECT_EQ(control->pie().image().pixelColor(1, 1), QColor(Qt::white));
  zevaro::automation::MemoryPropertyBag bag;
  control->writeProperties(bag);
  EXPECT_FALSE(bag.contains("BackColor")) << "white is the default it is saved with";

  set(control.get(), "BackColor", 0x00808080);
  control->RefreshData();
  // 0x80 is 128 in each channel, so the order of red and blue in the number makes no difference
  // here.
  EXPECT_EQ(control->pie().image().pixelColor(1, 1), QColor(128, 128, 128));
  bag.clear();
  control->writeProperties(bag);
  auto loaded = newAnalysis();
  loaded->readProperties(bag);
  // Grey differs from the white default, so it was written to the bag, and loading replaces the
  // white that initProperties had set.
  EXPECT_EQ(get(loaded.get(), "BackColor").toInt(), 0x00808080);
}

}  // namespace
}  // namespace nutrition_test
