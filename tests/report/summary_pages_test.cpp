// The pie, statistics, time-zone, compact and weight pages of the report on
// small fixture patients, with the shipped German texts.
#include <QTemporaryDir>
#include <cmath>
#include <numbers>

#include "common/library_state.h"
#include "platform/automation/late_binding.h"
#include "report/chart_pages/chart_pages.h"
#include "report/chart_pages/pies.h"
#include "report/table_services.h"
#include "report_fixture.h"

namespace report_test {
namespace {

using zevaro::common::ReportParams;
using zevaro::testing::PatientDb;
namespace pages = zevaro::report::pages;

// Each test starts with patient 1 in a fresh database file, the report pointed at that file and
// the chart pages registered. Tests that need readings, meals or insulin add their own rows, so no
// figure carries over from one test to the next through the file.
class SummaryPagesTest : public ReportTest {
 protected:
  // The base set-up runs first because the lines below already use the report. The language object
  // and the password go into the library's shared state, and the language is asserted because the
  // tests compare German texts.
  void SetUp() override {
    ReportTest::SetUp();
    zevaro::common::library().objLanguage = zevaro::language::LanguageDLL::create("de");
    ASSERT_TRUE(zevaro::common::library().objLanguage);
    zevaro::common::library().sDBPassword = PatientDb::kPassword;
    db.row("patdat", {{"pat_id", 1}, {"name", "Muster"}, {"firstname", "Erika"}});
    // The expected figures depend on these limits: of the readings 120, 40, 210 and 100, two lie
    // within 80 to 150, one below and one above. The time-zone page prints 60 and 180 in its
    // heading.
    db.row("patdat_setup",
           {{"pat_id", 1}, {"BGHyper", 180}, {"BGHypo", 60}, {"BGTargetMax", 150}, {"BGTargetMin", 80}});
    report->setDatabaseName(db.path());
    report->setPatientID(1);
    pages::registerChartPages();
  }
  // Keeps the drawing order, which the tests rely on when they pick a shadow or a face by its
  // index. Whole circles are left out.
  QList<PageOp> sectors(int page) const {
    QList<PageOp> out;
    for (const PageOp& op : ops(page, PageOp::Kind::Circle))
      if (op.sector) out << op;
    return out;
  }
  // The sweep of a sector counter-clockwise from its start to its end.
  static double sweep(const PageOp& op) {
    // Adding two full turns keeps the argument of fmod positive when the sector passes angle 0:
    // from 3π/2 to π/2 the difference is -π, plus 4π gives 3π, and the remainder is π. Equal start
    // and end angles read as 0, not as a full turn.
    return std::fmod(op.endAngle - op.startAngle + 4 * std::numbers::pi, 2 * std::numbers::pi);
  }
  // Gathers the texts of the whole document and turns each comma into a point, so that "1,5:1" and
  // "1.5:1" compare alike. Expected strings must therefore be written with points, also where a
  // comma is no decimal sign.
  QStringList allTexts() const {
    QStringList out;
    for (int i = 0; i < report->vsp().pageCount(); ++i) out << texts(i);
    for (QString& t : out) t.replace(',', '.');
    return out;
  }
  PatientDb db;
};

// The two values of 40000 exceed 32767, the largest signed 16-bit number, and must still give two
// equal halves. The short after the box is the index of the last value, so 2 goes with three
// values and 0 with one.
TEST_F(SummaryPagesTest, PublishedPieByNameAndByIdWithValuesAbove16Bits) {
  report->vsp().StartDoc();
  const QVariantList values{40000, 40000, 0};
  const QVariantList labels{"A", "B", "C"};
  const QVariantList colors{0x0000FF, 0x00FF00, 0xFF0000};
  auto byName =
      zevaro::automation::callByName(report.get(), "obj_print_pie",
                                     {QVariant::fromValue<QObject*>(&report->vsp()), 105.0f, 42.0f, 70.0f,
                                      30.0f, short(2), values, labels, colors, true, "Titel"});
  ASSERT_TRUE(byName.ok());
  auto faces = sectors(0);
  // Indexes 0 and 1 are taken by the shadows of the two sectors, so the first face is looked for
  // at 2. With the single sector further down it is at 1.
  ASSERT_EQ(faces.size(), 6) << "two sectors: shadow, face and outline each; the zero value has none";
  // Face of the first sector: centre (128 mm, 57 mm), radius 15 mm, half of the circle.
  const PageOp& face = faces[2];
  // Positions are in twips, 1440 to the inch of 25.4 mm. The box starts at 105 and is 70 wide, so
  // a third of the width gives 128.33, but the drawing is expected at whole 128 mm. The third of a
  // millimetre is about 19 twips, far more than the tolerance of 1.
  EXPECT_NEAR(face.x1, 128 * 1440 / 25.4, 1);
  EXPECT_NEAR(face.y1, 57 * 1440 / 25.4, 1);
  EXPECT_NEAR(face.x2, 15 * 1440 / 25.4, 1);
  EXPECT_NEAR(sweep(face), std::numbers::pi, 0.01);
  EXPECT_NEAR(faces[0].y1 - face.y1, 1440 / 25.4, 1) << "the shadow 1 mm lower";
  for (const char* label : {"Titel", "A", "B", "C"}) EXPECT_TRUE(texts(0).contains(label)) << label;
  EXPECT_EQ(report->vsp().marginLeft(), 20 * 1440 / 25.4);

  // The second pie goes on its own page, so that sectors(1) and texts(1) hold nothing of the
  // first.
  report->vsp().NewPage();
  // The same method, reached by its number. The last two arguments, legend and title, are left out
  // here, and the page must then carry no text at all.
  auto byId =
      zevaro::automation::callById(report.get(), 0x6003006C,
                                   {QVariant::fromValue<QObject*>(&report->vsp()), 20.0f, 42.0f, 40.0f, 30.0f,
                                    short(0), QVariantList{5}, QVariantList{"X"}, QVariantList{0xFF}});
  ASSERT_TRUE(byId.ok());
  const auto single = sectors(1);
  ASSERT_EQ(single.size(), 3);
  EXPECT_NEAR(sweep(single[1]), 0.999 * 2 * std::numbers::pi, 0.01) << "a single sector leaves a gap";
  EXPECT_TRUE(texts(1).isEmpty()) << "no legend asked for";
}

// A host calling the published pie by name gets the centre back in x and y;
// with no sector at all (Ndata below 0) the pen and brush are still set.
TEST_F(SummaryPagesTest, PublishedPieHandsItsCentreBackAlsoWithoutSectors) {
  report->vsp().StartDoc();
  // The list has to be a variable: the call overwrites elements 1 and 2 with the centre, which is
  // read back below. The numbers are plain integers here, where the test above passes floats.
  QVariantList arguments{QVariant::fromValue<QObject*>(&report->vsp()),
                         105,
                         42,
                         70,
                         30,
                         2,
                         QVariantList{1, 1, 2},
                         QVariantList{"A", "B", "C"},
                         QVariantList{0xFF, 0xFF00, 0xFF0000},
                         true,
                         "T"};
  ASSERT_TRUE(zevaro::automation::callByName(report.get(), "obj_print_pie", arguments).ok());
  // With a legend the centre lies a third into the box, 105 + 70 / 3 = 128.33, and half way down,
  // 42 + 30 / 2 = 57.
  EXPECT_NEAR(arguments[1].toDouble(), 105 + 70 / 3.0, 1e-4);
  EXPECT_NEAR(arguments[2].toDouble(), 57, 1e-4);
  // Three values above zero with shadow, face and outline each make nine.
  EXPECT_EQ(sectors(0).size(), 9);

  for (const short last : {short(-1), short(-5)}) {
    // Both are set to other values in each round, so the 0 and 1 expected afterwards can only come
    // from the call itself.
    report->vsp().setBrushStyle(1);
    report->vsp().setPenWidth(7);
    QVariantList none{QVariant::fromValue<QObject*>(&report->vsp()),
                      20.0,
                      40.0,
                      40.0,
                      30.0,
                      last,
                      QVariantList{},
                      QVariantList{},
                      QVariantList{}};
    ASSERT_TRUE(zevaro::automation::callById(report.get(), 0x6003006C, none).ok()) << last;
    EXPECT_EQ(report->vsp().BrushStyle(), 0) << last;
    EXPECT_EQ(report->vsp().penWidth(), 1) << last;
    // Half the width is used instead of a third: 20 + 40 / 2 = 40, and 40 + 30 / 2 = 55.
    EXPECT_NEAR(none[1].toDouble(), 40, 1e-4) << "no legend: the middle of the box";
    EXPECT_NEAR(none[2].toDouble(), 55, 1e-4);
  }
  EXPECT_EQ(sectors(0).size(), 9) << "nothing more drawn";
}

// When all values are zero there is no total to share, so even the title and the legend asked for
// are left out. The centre is still worked out and handed back in x and y: 40 + 40 / 3, and 50 +
// 30 / 2 = 65.
TEST_F(SummaryPagesTest, PieOfNothingDrawsNothing) {
  report->vsp().StartDoc();
  double x = 40, y = 50;
  pages::printPie(*report, report->vsp(), x, y, 40, 30, {{0, 0, 0}, {"a", "b", "c"}, {1, 2, 3}}, true, "T");
  EXPECT_TRUE(sectors(0).isEmpty());
  EXPECT_TRUE(texts(0).isEmpty());
  EXPECT_EQ(x, 40 + 40 / 3.0);
  EXPECT_EQ(y, 65);
}

// The insulin pies of the statistics and the time-zone page share the units
// given: 2,4 bolus to 1,2 basal units is two thirds to one third, and so is
// 0,4 to 0,2, which rounded would have been no pie at all.
TEST_F(SummaryPagesTest, InsulinPiesShareTheUnitsGiven) {
  // A face is recognised by brush and pen having the same colour, which leaves out shadows and
  // outlines. The sweeps on page 0 are added up, so the expected share holds only while one pie on
  // the page uses the colour.
  const auto faceSweep = [&](quint32 colour) {
    double sweepSum = 0;
    for (const PageOp& op : sectors(0))
      if (op.brushColor == colour && op.penColor == colour) sweepSum += sweep(op);
    return sweepSum;
  };
  for (const double bolus : {2.4, 0.4}) {
    SCOPED_TRACE(bolus);
    // A database of its own for each round; in a shared one the units of the first round would add
    // to those of the second. The report has to be pointed at the new path each time.
    PatientDb patient;
    patient.insulin("3/1/2024", "07:30", bolus, 0).insulin("3/2/2024", "22:00", 0, bolus / 2);
    report->setDatabaseName(patient.path());
    ReportParams params;
    params.PatientID = 1;
    params.datefrom = PatientDb::date("3/1/2024");
    params.DateUntil = PatientDb::date("3/2/2024");
    // Without the late end time the basal entry at 22:00 on the last day could fall outside the
    // period.
    params.TimeUntil = PatientDb::time("23:59");
    for (int page : {16, 26}) {
      SCOPED_TRACE(page);
      // A new document for each page, so that page 0 holds only the pies just drawn and the sweeps
      // are not counted twice.
      report->vsp().StartDoc();
      double x = 15, y = 30;
      if (page == 16)
        pages::print_statistics_pies(*report, x, y, params);
      else
        pages::print_timezone_pies(*report, x, y, params, QString());
      EXPECT_NEAR(faceSweep(report->colorInsulin1()), 2 * std::numbers::pi * 2 / 3, 0.01);
      EXPECT_NEAR(faceSweep(report->colorInsulin2()), 2 * std::numbers::pi / 3, 0.01);
    }
  }
}

// The printed nutrient pie shares the grams given: 0,4 g carbohydrates to
// 0,2 g protein and 0,2 g fat is a half and two quarters, where rounded grams
// would have drawn no pie.
TEST_F(SummaryPagesTest, NutrientPieSharesTheGramsGiven) {
  db.meal("3/1/2024", "12:00", 0.1);
  // The detail row belongs to its meal through lID, so lastId() has to be asked right after the
  // meal was added, before another row changes it.
  db.row("detailed_intakes",
         {{"lID", db.lastId()}, {"desc", "item"}, {"be", 0.1}, {"kh", 0.4}, {"protein", 0.2}, {"fett", 0.2}});
  // The report run hands its file to the hidden analysis; here the test does.
  QObject* nutrition = report->hiddenControl("NutritionAnalysis1");
  ASSERT_TRUE(nutrition);
  zevaro::automation::setByName(nutrition, "DatabaseName", db.path());
  report->vsp().StartDoc();
  ReportParams params;
  params.PatientID = 1;
  params.datefrom = params.DateUntil = PatientDb::date("3/1/2024");
  params.TimeUntil = PatientDb::time("23:59");
  double y = 150;
  pages::print_nutrition_pies(*report, 15, y, params, false);
  // The shares go by weight: 0.4 of 0.8 g is a half, 0.2 of 0.8 g a quarter. Shares by energy
  // would give fat the largest slice.
  const struct {
    quint32 colour;
    double share;
  } slices[] = {{report->colorCarbs(), 0.5}, {report->colorProtein(), 0.25}, {report->colorFat(), 0.25}};
  for (const auto& slice : slices) {
    double swept = 0;
    for (const PageOp& op : sectors(0))
      if (op.brushColor == slice.colour && op.penColor == slice.colour) swept += sweep(op);
    EXPECT_NEAR(swept, 2 * std::numbers::pi * slice.share, 0.01) << slice.colour;
  }
}

// Runs page 16 over one day, over two days with meals and over two days without. The rows counting
// days appear only for more than one day, and the ratio of insulin to bread units also needs
// meals.
TEST_F(SummaryPagesTest, StatisticsPageMealRowsFollowTheDaySpan) {
  db.glucose("3/1/2024", "07:30", 120).glucose("3/1/2024", "12:00", 40).glucose("3/2/2024", "08:00", 210);
  db.glucose("3/2/2024", "09:00", 100);
  db.insulin("3/1/2024", "07:35", 6, 0).meal("3/1/2024", "07:40", 3).meal("3/2/2024", "12:00", 1);
  struct Case {
    // Page number, first day, last day, start and end time without separators: 016, 01032024,
    // 02032024, 0000, 2359. Days come before months here, whereas the rows above are given as
    // month/day/year.
    const char* definition;
    bool dayRows;
    bool ratio;
  };
  const Case cases[] = {
      {"016010320240103202400002359|", false, false},
      {"016010320240203202400002359|", true, true},
      {"016030320240403202400002359|", true, false},  // no meals: no ratio, no division by 0
  };
  for (const Case& c : cases) {
    report->setReportDef(c.definition);
    ASSERT_TRUE(report->CreateReport());
    // contains() on the list compares whole texts, so a label matches only if it was printed as
    // one piece with exactly this wording.
    const QStringList printed = allTexts();
    SCOPED_TRACE(c.definition);
    EXPECT_EQ(printed.contains("Tage mit Mahlzeiten:"), c.dayRows) << printed.join(" / ").toStdString();
    EXPECT_EQ(printed.contains("IE pro BE:"), c.ratio);
    EXPECT_EQ(printed.contains("Tage mit Bolus:"), c.dayRows);
  }
  // Two days: 4 readings, 2 in range, 1 below, 1 above: 50 %, 25 %, 25 %.
  report->setReportDef("016010320240203202400002359|");
  ASSERT_TRUE(report->CreateReport());
  const QStringList printed = allTexts();
  EXPECT_TRUE(printed.contains("2 (50 %)"));
  EXPECT_TRUE(printed.contains("1 (25 %)"));
  EXPECT_TRUE(printed.contains("IE pro BE:") && printed.contains("1.5:1")) << "6 units for 4 bread units";
  EXPECT_TRUE(printed.contains("Zwischen den Grenzen (50 %)"));
}

TEST_F(SummaryPagesTest, NutritionBlockNeverShowsAnEarlierRefresh) {
  QObject* nutrition = report->hiddenControl("NutritionAnalysis1");
  ASSERT_TRUE(nutrition);
  report->vsp().StartDoc();
  // An earlier refresh left totals; this control has no database to refresh from.
  zevaro::automation::setByName(nutrition, "DatabaseName", QString());
  zevaro::automation::setByName(nutrition, "nBU", 99.0f);
  zevaro::automation::setByName(nutrition, "nCarbs", 40000.0f);
  double y = 150;
  pages::print_nutrition_pies(*report, 15, y, ReportParams{}, false);
  const QStringList printed = texts(0);
  // texts() leaves commas as they are, so both ways of writing the number are ruled out.
  EXPECT_FALSE(printed.contains("99.0") || printed.contains("99,0"));
  // Counts texts that are exactly a dash, not dashes inside other texts.
  EXPECT_GE(printed.count("-"), 12) << "every total and maximum unknown";
  EXPECT_TRUE(sectors(0).isEmpty()) << "no pie of stale figures";
}

TEST_F(SummaryPagesTest, CompactAndTimeZonePagesPrintTheirBlocks) {
  db.glucose("3/1/2024", "07:30", 120).glucose("3/2/2024", "18:00", 40).meal("3/1/2024", "07:40", 3);
  report->setPrint24hTable(false);
  report->setReportDef(
      "019010320240203202400002359|018010320240203202400002359|026010320240203202400002359|");
  ASSERT_TRUE(report->CreateReport());
  // The page indexes below rely on one page per entry, in the order of the definition: 19, 18, 26.
  ASSERT_EQ(report->vsp().pageCount(), 3);
  EXPECT_FALSE(texts(0).contains("Blutzucker")) << "the pressure page leaves out the glucose block";
  EXPECT_TRUE(texts(1).contains("Mahlzeiten"));
  const QStringList zones = texts(2);
  int headings = 0;
  // A heading is recognised by a bracket, a colon and a dash in one text, as in a name followed by
  // its window of times. The bool adds 1 or 0.
  for (const QString& t : zones) headings += t.contains("(") && t.contains(":") && t.contains("-");
  EXPECT_GE(headings, 4) << "four slots with their windows";
  EXPECT_TRUE(zones.contains("Hypoglykämie unter 60 mg/dl       Hyperglykämie über 180 mg/dl"))
      << zones.join(" / ").toStdString();
}

}  // namespace
}  // namespace report_test

namespace report_test {
namespace {

// Anything that is no number gives 0: an empty variant, a null pointer, a text without digits. So
// does 1e39, which is beyond the range of a float (about 3.4e38) and would otherwise become
// infinite.
TEST(ToSingleTest, NumbersOfFields) {
  using zevaro::report::to_single;
  EXPECT_EQ(to_single(QVariant()), 0);
  EXPECT_EQ(to_single(QVariant::fromValue(nullptr)), 0);
  EXPECT_EQ(to_single(QVariant("kein Wert")), 0);
  EXPECT_EQ(to_single(QVariant(1e39)), 0);
  EXPECT_EQ(to_single(QVariant(3.5)), 3.5f);
  EXPECT_EQ(to_single(QVariant(qint16(-7))), -7.0f);
}

// A semicolon and a bar inside a comment must come out as commas, so that the comment stays
// together in its cell. The pump table must also list only rows with a pump event code.
TEST_F(SummaryPagesTest, ProtocolAndPumpTablesKeepEveryValueInItsCell) {
  // The number before the comment is the event code: 70 and 75 belong in the pump table, 66 and 0
  // do not.
  db.glucose("3/1/2024", "07:30", 120, 0, 0, "vor dem Essen; müde|schlapp");
  db.glucose("3/1/2024", "08:00", 90, 0, 70, "Pumpe; Alarm");
  db.glucose("3/1/2024", "09:00", 95, 0, 66, "nicht gelistet");
  db.glucose("3/1/2024", "10:00", 96, 0, 75, "Code aus dem Bereich");
  report->setReportDef(
      "015010320240103202400002359|027010320240103202400002359|015010320240203202400002359|");
  ASSERT_TRUE(report->CreateReport());
  ASSERT_GE(report->vsp().pageCount(), 3);
  const QStringList protocol = texts(0);
  EXPECT_TRUE(protocol.contains("Protokoll des Tages")) << protocol.join(" / ").toStdString();
  // The texts are joined with blanks, so the comment is also found when it was printed in several
  // pieces broken at a blank.
  EXPECT_TRUE(protocol.join(' ').contains("vor dem Essen, müde,schlapp"))
      << protocol.join(" / ").toStdString();
  const QStringList pump = texts(1);
  EXPECT_TRUE(pump.join(' ').contains("Pumpe, Alarm")) << pump.join(" / ").toStdString();
  EXPECT_TRUE(pump.join(' ').contains("Code aus dem Bereich"));
  EXPECT_TRUE(pump.contains("Katheterwechsel")) << "the event's name";
  EXPECT_FALSE(pump.join(' ').contains("nicht gelistet")) << "code 66 lies outside 70 to 140";
  QStringList grouped;
  // The third entry covers two days and may fill more than one page, so all pages from index 2 on
  // are searched together.
  for (int i = 2; i < report->vsp().pageCount(); ++i) grouped << texts(i);
  EXPECT_TRUE(grouped.join(' ').contains("vor dem Essen, müde,schlapp"));
}

}  // namespace
}  // namespace report_test
