// The diabetes pass, the protocol table and the pump table, printed from small
// patient databases with the shipped language pack.
#include <QDate>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include "common/registry_access.h"
#include "database/diabetes_pass.h"
#include "fixtures/render_output.h"
#include "fixtures/shipped_texts.h"
#include "platform/automation/ole_date.h"
#include "platform/registry/registry_store.h"
#include "report/diabetes_pass_page.h"
#include "report/page_builders.h"
#include "report/protocol_table.h"
#include "report/table_services.h"
#include "report_fixture.h"

namespace report_test {
namespace {

using zevaro::automation::toOleDate;
using zevaro::database::DiabetesPassSummary;
using zevaro::database::HealthPassTargets;
using zevaro::report::diabetesPassRows;
using zevaro::report::kPassBlue;
using zevaro::report::kPassRed;
using zevaro::report::PassRow;
using zevaro::testing::PatientDb;

// Page operations are placed in twips, 1440 to the inch, while the expectations below are written
// in millimetres. One millimetre is 1440 / 25.4 = 56.69 twips, so the 266 mm frame line lies at
// about 15080.
constexpr double kMm = 1440 / 25.4;

// Fixture for the page tests: a test fills db, prints one entry with run(), then checks the
// recorded drawing operations through texts(), textOps() or the report's current table. GoogleTest
// builds a new fixture for each test, so rows added to db never reach another test.
class PagesTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    zevaro::common::library().sDBPassword = PatientDb::kPassword;
    zevaro::common::library().objLanguage = zevaro::language::LanguageDLL::create("de");
    ASSERT_TRUE(zevaro::common::library().objLanguage);
    // The variable is process-wide, so its old value is kept here and put back in TearDown. Until
    // then it names a folder inside registryDir_, which is deleted together with the fixture.
    savedRegistryDir_ = qgetenv("ZEVARO4_REGISTRY_DIR");
    qputenv("ZEVARO4_REGISTRY_DIR", registryDir_.filePath("registry").toUtf8());
    report->setDatabaseName(db.path());
    report->setPatientID(1);
    db.row("patdat", {{"pat_id", 1},
                      {"name", "Muster"},
                      {"firstname", "Erika"},
                      {"street", "Lindenweg 4"},
                      {"zip", "12345"},
                      {"city", "Musterstadt"},
                      {"phone", "0123 45678"}});
  }
  void TearDown() override {
    qputenv("ZEVARO4_REGISTRY_DIR", savedRegistryDir_);
    ReportTest::TearDown();
  }

  // Prints one entry of a report type through the run.
  void run(const QString& type, const QDate& from, const QDate& until) {
    // The definition carries just the type, so the range comes from the four setters below. Times
    // are fractions of a day: 0.99999 is 86399.1 seconds, or 23:59:59, which takes in the whole
    // last day without reaching the next.
    report->setReportDef(type + "|");
    report->setdatefrom(toOleDate(from));
    report->setDateUntil(toOleDate(until));
    report->setTimeFrom(0.0);
    report->setTimeUntil(0.99999);
    ASSERT_TRUE(report->CreateReport());
  }
  // Collects the texts of every page in page order, so that a check does not depend on where a
  // long table breaks.
  QStringList allTexts() const {
    QStringList out;
    for (int page = 0; page < report->vsp().pageCount(); ++page) out << texts(page);
    return out;
  }
  // The text ops of a page that read exactly `text`.
  QList<PageOp> textOps(int page, const QString& text) const {
    // Matches the whole text, trailing blanks included. Callers often take value(0), which yields
    // a default-constructed operation when nothing matches, so a missing text shows up as a failed
    // comparison and not as an index out of range.
    QList<PageOp> out;
    for (const PageOp& op : ops(page, PageOp::Kind::Text))
      if (op.text == text) out << op;
    return out;
  }
  void render(const QString& name) {
    // Each page goes to saveRender under a name numbered from 1. The PDF is written just when the
    // environment names a folder for it.
    const QString folder = qEnvironmentVariable("ZEVARO4_RENDER_DIR");
    for (int page = 0; page < report->vsp().pageCount(); ++page)
      zevaro::test::saveRender(report->vsp().document().renderPage(page, 100),
                               name + "_" + QString::number(page + 1));
    if (folder.isEmpty()) return;
    const QString pdf = folder + "/" + name + ".pdf";
    ASSERT_TRUE(report->vsp().document().writePdf(pdf));
  }

  PatientDb db;
  QTemporaryDir registryDir_;
  QByteArray savedRegistryDir_;
};

// --- Diabetes pass ---------------------------------------------------------

// A second quarter of 2024 with a little of everything, and targets for it.
void fillQuarter(PatientDb& db) {
  db.dayInfo("4/5/2024", 80, true).dayInfo("6/20/2024", 79.5, false, true);
  // The first four readings average (45 + 100 + 121 + 150) / 4 = 104, and the two with code 1
  // average 110.5, which the tests expect as 110. The 300 on 31 March lies one day before the
  // quarter: if it were counted, the mean would rise to 143 and the footnote would speak of 5
  // readings.
  db.glucose("4/10/2024", "03:00", 45, 0, 9)
      .glucose("4/11/2024", "07:00", 100, 0, 1)
      .glucose("5/11/2024", "07:00", 121, 0, 1)
      .glucose("6/11/2024", "12:00", 150)
      .glucose("3/31/2024", "12:00", 300, 0, 9);
  // The two laboratory rows overlap on purpose. The page is expected to show the later
  // cholesterol, 190 and not 210, but still the 7.1 from May, because the June row has no such
  // value. The latest filled value counts, column by column.
  db.row("patdat_labs", {{"vdate", PatientDb::date("5/10/2024")}, {"dhbac", 7.1}, {"ichol", 210}});
  db.row("patdat_labs",
         {{"vdate", PatientDb::date("6/20/2024")}, {"ichol", 190}, {"ihdl", 38}, {"ildl", 120}});
  // The means are (120 + 130) / 2 = 125 and (80 + 90) / 2 = 85. The target row below sets a
  // systolic limit and no diastolic one, which is why the page shows "<130/-".
  db.pressure("4/2/2024", "08:00", 120, 80, 60).pressure("5/2/2024", "08:00", 130, 90, 70);
  db.doctor("4/1/2024", "10:00", 2, false).doctor("6/12/2024", "10:00", 2, true);
  db.doctor("5/5/2024", "10:00", 7, false);
  db.row("Healthpass", {{"Year", 2024},
                        {"Quarter", 2},
                        {"iWeight", 78.0},
                        {"iPressureSys", 130},
                        {"iGlucoseMax_sober", 120},
                        {"iGlucoseMin_sober", 80},
                        {"iHypos", 2},
                        {"ihdl", 40},
                        {"ildl", 130},
                        {"iCholesterol", 200}});
}

TEST_F(PagesTest, PassPrintsTheQuarterAsTheReaderGivesIt) {
  fillQuarter(db);
  // The reader is called directly first. If one of its figures is wrong, the test stops here, so a
  // later failure points to the page and not to the database query.
  DiabetesPassSummary s;
  zevaro::database::db_GetDiabetesPass(db.path(), 2, 2024, s, true);
  ASSERT_FLOAT_EQ(s.sWeightLast, 79.5f);
  ASSERT_EQ(s.iPassSysAvg, 125);
  ASSERT_EQ(s.iGlucoseFasting, 110);

  // A single day in the middle of May is enough: the pass covers the whole quarter that contains
  // the first day of the range.
  run("035", QDate(2024, 5, 17), QDate(2024, 5, 17));
  ASSERT_EQ(report->vsp().pageCount(), 1);
  const QStringList t = texts(0);
  // The cover (upside down) and the quarter.
  for (const char* expected : {"Diabetes-Pass", "2. Quartal 2024", "Erika Muster", "Lindenweg 4",
                               "12345 Musterstadt", "0123 45678", "2. Quartal "})
    EXPECT_TRUE(t.contains(expected)) << expected;
  // Angles are in tenths of a degree, so 1800 is half a turn. The next check looks for the quarter
  // text with a trailing blank and no year, which tells the upright inner heading from "2. Quartal
  // 2024".
  EXPECT_EQ(textOps(0, "Erika Muster").value(0).textAngle, 1800);
  EXPECT_EQ(textOps(0, "2. Quartal ").value(0).textAngle, 0);
  // The quarter's figures, as the reader gives them.
  for (const char* expected :
       {"79[.,]5", "125 / 85", "110", "104", "/ 7[.,]1", "190", "1", "78", "<130/-", "<200"})
    EXPECT_FALSE(t.filter(QRegularExpression(QString("^") + expected + " ?$")).isEmpty()) << expected;
  EXPECT_TRUE(t.contains("1) Mittelwert aus 2 Blutdruckmessungen"));
  EXPECT_TRUE(t.contains("2) Mittelwert aus 2 Nüchternmessungen"));
  EXPECT_TRUE(t.contains("3) Mittelwert aus 4 Messungen"));
  // Colours: weight above its target red, pressure within its only target blue.
  const QString weight = t.filter(QRegularExpression("^79[.,]5$")).value(0);
  // The weight is looked up by pattern first because its decimal separator may be a point or a
  // comma; the text found then serves for the exact search. 79.5 is above the target of 78, hence
  // red.
  EXPECT_EQ(textOps(0, weight).value(0).textColor, kPassRed);
  EXPECT_EQ(textOps(0, "125 / 85").value(0).textColor, kPassBlue);
  // HDL below its target red, LDL below its target blue: two colours in one cell.
  EXPECT_EQ(textOps(0, "38").value(0).textColor, kPassRed);
  EXPECT_EQ(textOps(0, "120").value(0).textColor, kPassBlue);
  // Examinations: the diabetologist's latest visit normal, the neurologist's not.
  EXPECT_TRUE(t.contains("Zuletzt: 12.06.2024, o. B."));
  EXPECT_EQ(textOps(0, "Zuletzt: 05.05.2024").value(0).textColor, kPassRed) << "not normal";
  const auto neuro = textOps(0, "Neurologe");
  const auto diabetes = textOps(0, "Diabetologe");
  ASSERT_EQ(neuro.size(), 1);
  ASSERT_EQ(diabetes.size(), 1);
  EXPECT_NEAR(neuro[0].y1, 156 * kMm, kMm) << "kind 7 comes before kind 2";
  EXPECT_NEAR(diabetes[0].y1, 171 * kMm, kMm);
  // The two rows for days follow the examinations, which take 15 mm each. Without any they start
  // at 162 mm, as the test without data expects; two examinations move them to 162 + 30 = 192 mm.
  // The second row stays 8 mm below the first.
  EXPECT_NEAR(textOps(0, "Krankheitstage").value(0).y1, 192 * kMm, kMm);
  EXPECT_NEAR(textOps(0, "Krankenhaustage").value(0).y1, 200 * kMm, kMm);
  render("diabetes_pass");
}

// Every value row filled: the footnotes sit below the value rows and inside
// the frame, whose bottom line is at 266 mm.
TEST_F(PagesTest, PassFootnotesStayInsideTheFrameWhenEveryValueIsFilled) {
  fillQuarter(db);
  // Adds the values that fillQuarter leaves empty, so that no row of the value column stays blank.
  // The extra pressure reading of 125/85 equals the existing means and leaves them unchanged.
  db.row("patdat_labs", {{"vdate", PatientDb::date("6/21/2024")},
                         {"dhba", 8.2},
                         {"ialbu", 25},
                         {"itri", 140},
                         {"icreatinin", 1.1}});
  db.pressure("6/2/2024", "08:00", 125, 85, 66);
  run("035", QDate(2024, 5, 17), QDate(2024, 5, 17));
  const QList<PageOp> texts = ops(0, PageOp::Kind::Text);
  // The bottom of a text: its top and the height of its font's line.
  const auto bottom = [](const PageOp& op) { return op.y1 + op.font.size * 20 * 1.15; };
  // Lowest edge of any value text. The lambda above turns points into twips (20 each) and adds 15
  // percent for the line height: a 6 point footnote is 6 * 20 * 1.15 = 138 twips or 2.4 mm high,
  // so it must start above about 263.5 mm to stay inside the frame.
  double valuesBottom = 0;
  QList<PageOp> notes;
  for (const PageOp& op : texts) {
    // Keeps the texts of the value column's lower part, by position. Of these, a text of size 6
    // that begins with a footnote number counts as a note and everything else as a value, so
    // moving the column on the page means changing these bounds too.
    if (op.x1 < 109 * kMm || op.x1 > 146 * kMm || op.y1 < 160 * kMm) continue;
    if (QRegularExpression("^[123]\\) ").match(op.text).hasMatch() && op.font.size == 6)
      notes << op;
    else
      valuesBottom = std::max(valuesBottom, bottom(op));
  }
  ASSERT_EQ(notes.size(), 3);
  EXPECT_TRUE(notes[2].text.startsWith("3) Mittelwert aus"));
  for (const PageOp& note : notes) {
    EXPECT_GE(note.y1, valuesBottom) << note.text.toStdString() << ": below the value rows";
    EXPECT_LT(bottom(note), 266 * kMm) << note.text.toStdString() << " at " << note.y1 / kMm << " mm";
  }
  EXPECT_LT(notes[0].y1, notes[1].y1);
  EXPECT_LT(notes[1].y1, notes[2].y1);
}

TEST_F(PagesTest, PassWithoutDataShowsDashesAndNoExamination) {
  run("035", QDate(2023, 12, 1), QDate(2023, 12, 1));
  const QStringList t = texts(0);
  EXPECT_TRUE(t.contains("4. Quartal 2023"));
  EXPECT_FALSE(t.filter(QRegularExpression("^<-/- ?$")).isEmpty());
  EXPECT_FALSE(t.filter(QRegularExpression("^ ?0$")).isEmpty()) << "no hypoglycaemia";
  // With no data the first footnote still gives its count, 0, while the other two change to
  // "eingegeben".
  EXPECT_TRUE(t.contains("1) Mittelwert aus 0 Blutdruckmessungen"));
  EXPECT_TRUE(t.contains("2) eingegeben"));
  EXPECT_TRUE(t.contains("3) eingegeben")) << "no reading: nothing was averaged from the diary";
  EXPECT_NEAR(textOps(0, "Krankheitstage").value(0).y1, 162 * kMm, kMm);
  EXPECT_NEAR(textOps(0, "Krankenhaustage").value(0).y1, 170 * kMm, kMm);
  EXPECT_TRUE(t.filter("Zuletzt").isEmpty());
}

TEST(PassQuarter, QuarterOfTheFirstDay) {
  struct Case {
    QDate day;
    int quarter;
  };
  // The days sit on the edges: a leap day inside the first quarter, the first day of the second
  // and the last day of the fourth.
  for (const Case& c : {Case{{2024, 2, 29}, 1}, Case{{2024, 4, 1}, 2}, Case{{2024, 12, 31}, 4}}) {
    const auto q = zevaro::report::passQuarter(toOleDate(c.day));
    EXPECT_EQ(q.quarter, c.quarter) << c.day.toString().toStdString();
    EXPECT_EQ(q.year, 2024);
  }
}

// A quarter whose readings measured one pressure only: the mean that no
// reading measured is "-", never the -1 that stands for none; the footnote
// counts the readings either way.
TEST_F(PagesTest, PassPressureShowsTheMeansThatWereMeasured) {
  // A pressure of 0 in a reading means not measured. A reading with one of the two still counts
  // for the footnote, whereas 0/0 counts as no reading at all, hence the 0 in the last case.
  const struct {
    int systolic, diastolic;
    const char* value;  // nullptr: no value in the row
    int readings;
  } cases[] = {{130, 0, "130 / -", 1}, {0, 80, "- / 80", 1}, {130, 80, "130 / 80", 1}, {0, 0, nullptr, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "none");
    // Each case has its own database. In a shared one the readings would add up, and the footnote
    // would count those of the earlier cases as well.
    PatientDb quarter;
    quarter.row("patdat", {{"pat_id", 1}, {"name", "Muster"}, {"firstname", "Erika"}});
    quarter.pressure("5/2/2024", "08:00", c.systolic, c.diastolic, 70);
    report->setDatabaseName(quarter.path());
    run("035", QDate(2024, 5, 17), QDate(2024, 5, 17));
    const QStringList t = texts(0);
    EXPECT_TRUE(t.filter("-1").isEmpty()) << t.join(" | ").toStdString();
    if (c.value) {
      EXPECT_TRUE(t.contains(c.value)) << t.join(" | ").toStdString();
    }
    EXPECT_TRUE(t.contains(QStringLiteral("1) Mittelwert aus %1 Blutdruckmessungen").arg(c.readings)));
    if (c.diastolic == 0 && c.systolic != 0) render("diabetes_pass_systolic_only");
  }
}

TEST_F(PagesTest, PassColoursFollowTheTargetsThatAreSet) {
  DiabetesPassSummary s;
  s.iPassSysAvg = 125;
  s.iPassDiaAvg = 95;
  s.iGlucoseFasting = 80;
  s.iGlucosePP = 180;
  HealthPassTargets t;
  struct Case {
    const char* what;
    int16_t sys, dia;
    std::optional<quint32> colour;
  };
  // Only a systolic target: the diastolic average is not held against a
  // target that is not set.
  for (const Case& c : {Case{"none", -1, -1, std::nullopt}, Case{"sys only", 130, -1, kPassBlue},
                        Case{"dia only, above", -1, 90, kPassRed}, Case{"both", 130, 95, kPassBlue},
                        Case{"sys above", 120, -1, kPassRed}}) {
    // A target of -1 is not set. The averages are 125/95: against 130 alone the row is blue
    // although 95 is high, against a diastolic 90 alone it is red, and with 130/95 it is blue
    // because a value equal to its limit still meets it.
    t.iPressureSys = c.sys;
    t.iPressureDia = c.dia;
    EXPECT_EQ(diabetesPassRows(s, t, 0)[1].colour, c.colour) << c.what;
  }
  // Fasting glucose on its bounds is blue; glucose on its bounds red.
  t.iGlucoseMin_sober = 80;
  // The fasting value of 80 equals its lower bound and the other glucose value of 180 equals its
  // upper bound, so the two rows show that equality is judged differently in each.
  t.iGlucoseMax_sober = 100;
  t.iGlucoseMin = 80;
  t.iGlucoseMax = 180;
  QList<PassRow> rows = diabetesPassRows(s, t, 0);
  EXPECT_EQ(rows[2].colour, kPassBlue);
  EXPECT_EQ(rows[3].colour, kPassRed);
  // A target of 0 shows "-" and is still compared; with mmol/l one decimal.
  t.iHypos = 0;
  rows = diabetesPassRows(s, t, 1);
  EXPECT_EQ(rows[5].target, "\r- |");
  EXPECT_EQ(rows[5].colour, kPassBlue);
  // The cell has three parts divided by "|": the figure, its unit and the mark of the third
  // footnote. 180 mg/dl is 10.0 mmol/l, which shows that the decimal is kept even when it is zero.
  EXPECT_TRUE(QRegularExpression("^\r10[.,]0\\|\r ?mmol/l\\|3\\)$").match(rows[3].value).hasMatch())
      << rows[3].value.toStdString();
  EXPECT_FALSE(rows[4].colour.has_value());
  EXPECT_FALSE(rows[12].colour.has_value());
}

// --- Protocol table ----------------------------------------------------------

TEST_F(PagesTest, ProtocolOfSeveralDaysHasNoClosingRowAndKeepsItsCells) {
  // The comment contains ";" and "|", which must not reach the table as they are. Both are
  // expected as commas, so the text stays in one cell and the row keeps its columns.
  db.glucose("3/1/2024", "07:30", 120, 0, 0, "vor dem Frühstück; müde|hungrig");
  db.glucose("3/1/2024", "12:00", 95);
  db.meal("3/2/2024", "08:00", 4, "Brot|Käse");
  db.doctor("3/2/2024", "10:00", 2, true, "Kontrolle");
  run("015", QDate(2024, 3, 1), QDate(2024, 3, 2));
  const QStringList t = allTexts();
  EXPECT_TRUE(t.contains("Protokoll"));
  EXPECT_FALSE(t.filter("vor dem Frühstück, müde,hungrig").isEmpty()) << t.join(" / ").toStdString();
  EXPECT_TRUE(t.filter("müde|hungrig").isEmpty());
  // The last day's table holds its two entries and no blank row after them.
  EXPECT_EQ(report->vsp().table().bodyRowCount(), 2);
  for (const QStringList& row : report->vsp().table().rows.mid(1))
    EXPECT_FALSE(row.join("").trimmed().isEmpty());
  render("protocol_days");
}

// The printed protocol shows amounts as stored: a quarter tablet and 1,25 BE.
TEST_F(PagesTest, ProtocolPrintsAmountsAsStored) {
  // Both amounts have two decimals that rounding to one would change: 1,25 would become 1,3 and
  // 0,25 would become 0,3. The last two checks look for exactly these rounded forms.
  db.meal("3/1/2024", "08:00", 1.25, "Apfel");
  db.medication("3/1/2024", "08:30", 0.25, "Ramipril", 1);
  run("015", QDate(2024, 3, 1), QDate(2024, 3, 1));
  const QString printed = allTexts().join(" / ");
  EXPECT_TRUE(printed.contains("1,25 BE")) << printed.toStdString();
  EXPECT_TRUE(printed.contains("0,25")) << printed.toStdString();
  EXPECT_FALSE(printed.contains("1,3 BE")) << printed.toStdString();
  EXPECT_FALSE(printed.contains("0,3")) << printed.toStdString();
}

TEST_F(PagesTest, ProtocolSwitchesAreThePagesOwn) {
  db.glucose("3/1/2024", "07:30", 120);
  db.doctor("3/1/2024", "10:00", 2, true, "Kontrolle");
  zevaro::common::library().sRegRoot = "Software\\Zevaro";
  zevaro::common::RegWriteString(zevaro::common::HKEY_CURRENT_USER,
                                 "Software\\Zevaro\\Profiles\\Default\\User Configuration\\Analysis",
                                 "Prot_ShowDoc", "0");
  // Three sources meet here: the parameter text hides glucose, the stored setting written above
  // hides doctor visits, and the report's own properties ask for both. The properties lose on the
  // page, yet the checks after the run expect them unchanged.
  report->setParameterProt("ShowGlucose=0");
  report->setShowGlucose(true);
  report->setShowDoctor(true);
  report->setShowInsulinRapid(false);
  run("015", QDate(2024, 3, 1), QDate(2024, 3, 1));
  // The library object is shared by the whole process, so the root is cleared as soon as the run
  // has used it.
  zevaro::common::library().sRegRoot.clear();
  // Glucose hidden by the parameter text, doctor visits by the user's setting:
  // nothing left, no title.
  EXPECT_FALSE(allTexts().contains("Protokoll des Tages"));
  EXPECT_TRUE(report->ShowGlucose());
  EXPECT_TRUE(report->ShowDoctor());
  EXPECT_FALSE(report->ShowInsulinRapid());

  zevaro::report::ProtocolSwitches switches;
  switches.load("ShowDoctor=0|ShowIntakes=0");
  EXPECT_TRUE(switches.ShowDoctor) << "the parameter text cannot hide doctor visits";
  EXPECT_FALSE(switches.ShowIntakes);
  // 511 is 2^9 - 1, the nine lowest bits all set: with no sensor switch in the text, none of them
  // is turned off.
  EXPECT_EQ(switches.sensorMask(), 511);
}

TEST_F(PagesTest, ProtocolOfOneDayAndARunThatCannotBeReentered) {
  db.glucose("3/1/2024", "07:30", 120, 0, 1, "Zeile1\rZeile2");
  db.glucose("3/1/2024", "09:30", 140);
  zevaro::common::library().sRegRoot = "Software\\Zevaro";
  zevaro::common::RegWriteString(zevaro::common::HKEY_CURRENT_USER,
                                 "Software\\Zevaro\\Profiles\\Default\\User Configuration\\Analysis",
                                 "Prot_MultiLine", "0");
  // Starts as true so that the check below also fails if the timer never fires. The zero timer
  // waits in the event queue and can fire only when the run itself lets events through, which puts
  // the second call inside the first.
  bool secondRun = true;
  QTimer::singleShot(0, [&] { secondRun = report->CreateReport(); });
  run("015", QDate(2024, 3, 1), QDate(2024, 3, 1));
  zevaro::common::library().sRegRoot.clear();
  EXPECT_FALSE(secondRun) << "the rows let events run, and a run cannot start inside a run";
  const QStringList t = allTexts();
  EXPECT_TRUE(t.contains("Protokoll des Tages"));
  // Both readings are still in the table, so the refused second run did not disturb the one in
  // progress.
  EXPECT_EQ(report->vsp().table().bodyRowCount(), 2);
  EXPECT_FALSE(t.filter("Zeile1 Zeile2").isEmpty()) << t.join(" / ").toStdString();
  render("protocol_day");
}

// --- Pump table --------------------------------------------------------------

TEST_F(PagesTest, PumpTableListsTheEventsOfItsRange) {
  db.glucose("3/1/2024", "23:00", 120, 0, 70, "Alarm; Katheter|gewechselt");
  db.glucose("3/1/2024", "12:00", 120, 0, 69);
  db.glucose("3/2/2024", "01:00", 90, 0, 140);
  db.glucose("3/2/2024", "02:00", 90, 0, 141);
  db.insulin("3/2/2024", "00:30", 2, 0, false, "", 75, "Bolus");
  // Set up by hand because run() prints whole days. The start time belongs to the first day and
  // the end time to the last, giving one window from 22:00 on 1 March to 02:30 on 2 March. The
  // reading at noon falls outside it; code 141 at 02:00 falls inside but is not listed.
  report->setReportDef("027|");
  report->setdatefrom(toOleDate(QDate(2024, 3, 1)));
  report->setDateUntil(toOleDate(QDate(2024, 3, 2)));
  report->setTimeFrom(22.0 / 24);
  report->setTimeUntil(2.5 / 24);
  ASSERT_TRUE(report->CreateReport());
  const QStringList t = allTexts();
  EXPECT_TRUE(t.contains("Alarm, Katheter,gewechselt")) << t.join(" / ").toStdString();
  EXPECT_EQ(report->vsp().table().bodyRowCount(), 3) << "codes 70 and 140 and the insulin at 00:30";
  // Event 140 has no name in the shipped pack: its cell shows its number.
  EXPECT_TRUE(t.contains("Ereignis 140")) << t.join(" / ").toStdString();
  EXPECT_TRUE(t.contains("Batteriewechsel"));
  EXPECT_FALSE(t.filter("IE -Bolus").isEmpty());
  render("pump_table");

  // A translation of the units text with a quote still lists every event.
  zevaro::common::library().objLanguage = std::make_shared<zevaro::language::LanguageDLL>(
      QHash<int, QString>{{5181, "Ereignisse"}, {5186, "Datum|Uhrzeit|Ereignis|Kommentar"}, {5412, "I'E\""}});
  // Position at which the table starts, passed by reference: the builder moves it down past what
  // it printed. The call reuses the range of the run above, so the same three events are expected,
  // now with the unit text from the small language pack.
  double top = 25;
  zevaro::report::print_pump_table(*report, 20, top);
  EXPECT_EQ(report->vsp().table().bodyRowCount(), 3);
  EXPECT_FALSE(allTexts().filter("I'E\" -Bolus").isEmpty());
  EXPECT_GT(top, 25);
}

}  // namespace
}  // namespace report_test
