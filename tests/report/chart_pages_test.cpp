// The chart pages of the report on small fixture patients, with the shipped
// German texts.
#include "report/chart_pages/chart_pages.h"

#include <QDate>
#include <QFontMetricsF>
#include <QMap>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <optional>
#include <tuple>

#include "common/library_state.h"
#include "database/patient_settings.h"
#include "database/period_stats.h"
#include "fixtures/render_output.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/ole_format.h"
#include "platform/printer/page_units.h"
#include "report/chart_pages/visit_counts.h"
#include "report/page_builders.h"
#include "report_fixture.h"

namespace report_test {
namespace {

using zevaro::automation::toOleDate;
using zevaro::common::ReportParams;
using zevaro::testing::PatientDb;
namespace pages = zevaro::report::pages;

constexpr double kMm = 56.7;

class ChartPagesTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    zevaro::common::library().objLanguage = zevaro::language::LanguageDLL::create("de");
    ASSERT_TRUE(zevaro::common::library().objLanguage);
    zevaro::common::library().sDBPassword = PatientDb::kPassword;
    db.row("patdat", {{"pat_id", 1}, {"name", "Muster"}, {"firstname", "Erika"}, {"gender", 1}});
    db.row("patdat_setup",
           {{"pat_id", 1}, {"BGHyper", 180}, {"BGHypo", 60}, {"BGTargetMax", 150}, {"BGTargetMin", 80}});
    report->setDatabaseName(db.path());
    report->setPatientID(1);
    pages::registerChartPages();
  }

  // Runs a report definition; true when the run produced its document.
  bool run(const QString& definition) {
    report->setReportDef(definition);
    return report->CreateReport();
  }

  // The texts of the table cells and printed texts of a page, in order.
  QStringList pageTexts(int page) const { return texts(page); }

  static ReportParams entry(const QString& first, const QString& last) {
    ReportParams params;
    params.PatientID = 1;
    params.datefrom = PatientDb::date(first);
    params.DateUntil = PatientDb::date(last);
    params.TimeFrom = 0;
    params.TimeUntil = PatientDb::time("23:59");
    return params;
  }

  // Starts a document page in the orientation with the run's settings.
  void startPage(int orientation) {
    report->load_bg_limits();
    report->vsp().setOrientation(orientation);
    report->vsp().StartDoc();
    report->vsp().setMarginLeft(QStringLiteral("20mm"));
  }

  // The row of statistics blocks stands on the last page, the glucose,
  // insulin and meal blocks on one line, below `above` when on the first page,
  // and no block runs into the foot of its page.
  void expectStatisticsRowTogether(double above, std::optional<int> page = std::nullopt) {
    const int last = page.value_or(report->vsp().pageCount() - 1);
    ASSERT_GE(last, 0);
    QMap<QString, double> headings;
    for (const PageOp& op : report->vsp().pageOps(last)) {
      // The first page also has a chart titled "Blutzucker" at its top.
      if (op.kind == PageOp::Kind::Text && ((last > 0 && !page) || op.y1 > above))
        headings.insert(op.text, op.y1);
    }
    ASSERT_TRUE(headings.contains("Blutzucker"));
    const double top = headings["Blutzucker"];
    for (const QString& heading : {QStringLiteral("Insulin"), QStringLiteral("Mahlzeiten")})
      EXPECT_NEAR(headings.value(heading, -1), top, 1) << heading.toStdString();
    const double foot = report->vsp().PageHeight() - report->vsp().marginBottom();
    // The footer line stands 60 twips under the foot; every other text above it.
    for (const PageOp& op : report->vsp().pageOps(last)) {
      if (op.kind == PageOp::Kind::Text && op.y1 >= top && op.y1 < foot + 60) {
        EXPECT_LT(op.y1, foot) << op.text.toStdString() << " runs into the foot of the page";
      }
    }
  }

  // Each page as a picture for a person to look at (ZEVARO4_RENDER_DIR).
  void saveRenders(const QString& name) const {
    for (int p = 0; p < report->vsp().pageCount(); ++p)
      zevaro::test::saveRender(report->vsp().document().renderPage(p, 100),
                               name + "_" + QString::number(p + 1));
  }

  PatientDb db;
};

// The texts of a page with the decimal comma of the German number format
// read as a point, so that the figures compare in one form.
QStringList numbersAsPoint(QStringList texts) {
  for (QString& t : texts) t.replace(',', '.');
  return texts;
}

// The text ops of a table row: those on the label's line and on the further
// lines of its wrapped cells, up to the next label of the label column.
QList<PageOp> rowOf(const QList<PageOp>& page, const QString& label) {
  QList<PageOp> texts;
  for (const PageOp& op : page)
    if (op.kind == PageOp::Kind::Text) texts.append(op);
  for (const PageOp& op : texts) {
    if (op.text != label) continue;
    double next = 1e12;
    for (const PageOp& other : texts)
      if (std::abs(other.x1 - op.x1) < 5 && other.y1 > op.y1 + 30) next = std::min(next, other.y1);
    QList<PageOp> row;
    for (const PageOp& other : texts)
      if (other.y1 > op.y1 - 30 && other.y1 < next - 30 && other.x1 >= op.x1) row.append(other);
    return row;
  }
  return {};
}

// The text in hour column h of a table whose label column is `label` mm wide
// and whose hour columns are `hour` mm wide, from the left margin of 20 mm;
// the lines of a wrapped cell joined by a blank, a decimal comma as a point.
QString hourCell(const QList<PageOp>& row, double label, double hour, int h) {
  const double left = (20 + label + h * hour) * kMm;
  QStringList lines;
  for (const PageOp& op : row)
    if (op.x1 >= left && op.x1 < left + hour * kMm) lines << op.text;
  return numbersAsPoint({lines.join(' ')}).first();
}

TEST_F(ChartPagesTest, StandardDayChartSpansThePageAndHourlyTableMatchesAHandCount) {
  db.glucose("3/1/2024", "07:30", 120).glucose("3/2/2024", "07:10", 200);
  db.glucose("3/1/2024", "12:00", 95).glucose("3/1/2024", "12:30", 40);
  db.insulin("3/1/2024", "07:35", 4, 0).insulin("3/2/2024", "07:15", 6, 0).meal("3/1/2024", "12:05", 3);
  ASSERT_TRUE(run("012010320240203202400002359|"));
  ASSERT_EQ(report->vsp().pageCount(), 1);
  const auto page = report->vsp().pageOps(0);
  double right = 0;
  for (const PageOp& op : ops(0, PageOp::Kind::Line))
    if (op.y1 > 45 * kMm && op.y1 < 100 * kMm) right = std::max(right, std::max(op.x1, op.x2));
  EXPECT_GT(right, 250 * kMm) << "the glucose standard day spans the landscape page";
  EXPECT_TRUE(texts(0).contains("Blutzucker nach Tageszeit"));
  // Hand count: 07 h: 120 and 200 (one above 180) on two days; 12 h: 95 and 40 (one below 60).
  const auto count = rowOf(page, "Anzahl Messungen");
  EXPECT_EQ(hourCell(count, 32, 8.7, 7), "2");
  EXPECT_EQ(hourCell(count, 32, 8.7, 12), "2");
  EXPECT_EQ(hourCell(count, 32, 8.7, 8), "") << "an hour without readings stays empty";
  const auto average = rowOf(page, "Mittelwert (mg/dl)");
  EXPECT_EQ(hourCell(average, 32, 8.7, 7), "160");
  EXPECT_EQ(hourCell(average, 32, 8.7, 12), "68") << "67.5 rounds to the even 68";
  EXPECT_EQ(hourCell(rowOf(page, "Anteil < 60 mg/dl"), 32, 8.7, 12), "50%");
  EXPECT_EQ(hourCell(rowOf(page, "Anteil < 60 mg/dl"), 32, 8.7, 7), "") << "0 % prints nothing";
  EXPECT_EQ(hourCell(rowOf(page, "Anteil > 180 mg/dl"), 32, 8.7, 7), "50%");
  EXPECT_EQ(hourCell(rowOf(page, "Bolus"), 32, 8.7, 7), "5.0") << "10 units over two calendar days";
  EXPECT_EQ(hourCell(rowOf(page, "BE"), 32, 8.7, 12), "3.0") << "per day with meals";
  EXPECT_FALSE(rowOf(page, "Schnell").isEmpty()) << "rapid rows are shown in a new report";
  report->setShowInsulinRapid(false);
  ASSERT_TRUE(run("012010320240203202400002359|"));
  EXPECT_TRUE(rowOf(report->vsp().pageOps(0), "Schnell").isEmpty())
      << "no rapid row without ShowInsulinRapid";
}

TEST_F(ChartPagesTest, StatisticsBlockRowsByKindAndPeriod) {
  db.glucose("3/1/2024", "07:30", 120).glucose("3/1/2024", "12:00", 40).glucose("3/2/2024", "08:00", 210);
  db.pressure("3/1/2024", "08:00", 120, 80, 70);
  db.doctor("3/1/2024", "10:00", 2).doctor("3/2/2024", "11:00", 5).doctor("3/2/2024", "12:00", 5);
  db.dayInfo("3/1/2024", 71.5, true);
  startPage(0);
  // The run reads the patient's limits before its pages, as here.
  zevaro::database::db_GetSettings(db.path(), 1, zevaro::database::udtPatientSettings());
  struct Case {
    qint16 kind;
    QString first, last;
    qint16 result;
    QStringList rows;
  };
  const Case cases[] = {
      {0,
       "3/1/2024",
       "3/1/2024",
       -1,
       {"Blutzucker", "Anzahl Messungen:", "2", "Unter 60 mg/dl:", "1", "Über 180 mg/dl:", "0",
        "Mittelwert:", "80 mg/dl", "M(80):"}},
      {0,
       "3/1/2024",
       "3/2/2024",
       -1,
       {"Anzahl Messungen:", "3", "Tage mit Messungen:", "2", "Messungen pro Tag:", "1.5 ( 1.5)"}},
      {1,
       "3/1/2024",
       "3/1/2024",
       -1,
       {"Blutdruck", "Anzahl Messungen:", "1", "Systole (Mittelwert):", "120 mmHg"}},
      {1, "3/2/2024", "3/2/2024", 0, {}},
      {3, "3/1/2024", "3/2/2024", 0, {}},
      {5, "3/1/2024", "3/1/2024", -1, {"Tagesinformationen", "Gewicht:", "71.5 kg", "Krankheit", "[X]"}},
      {5, "3/1/2024", "3/2/2024", 0, {}},
      {6, "3/1/2024", "3/2/2024", -1, {"Arzt", "Diabetologe:", "1", "Frauenarzt:", "2"}},
  };
  for (const Case& c : cases) {
    const int before = report->vsp().pageOps(0).size();
    zevaro::database::PeriodStats stats;
    stats.nBG = 99;
    qint16 size = 0;
    const qint16 result =
        pages::print_statistics_block(*report, 30, 40, c.kind, entry(c.first, c.last), stats, false, size);
    QStringList printed;
    const auto all = report->vsp().pageOps(0);
    for (int i = before; i < all.size(); ++i)
      if (all[i].kind == PageOp::Kind::Text) printed << all[i].text;
    printed = numbersAsPoint(printed);
    SCOPED_TRACE(QString("kind %1 %2-%3").arg(c.kind).arg(c.first, c.last).toStdString());
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(size, 8);
    // Printed or without data: the block's column (30 mm) does not outlast it.
    EXPECT_NEAR(report->vsp().marginLeft(), 20 * zevaro::printer::kTwipsPerMillimetre, 1e-6)
        << "the page margin is back";
    for (const QString& row : c.rows)
      EXPECT_TRUE(printed.contains(row)) << row.toStdString() << "\n" << printed.join(" / ").toStdString();
    if (c.result == 0) {
      EXPECT_TRUE(printed.isEmpty()) << printed.join(" / ").toStdString();
    }
    if (c.kind == 0 && c.first == c.last) {
      EXPECT_FALSE(printed.contains("Tage mit Messungen:")) << "a single day has no day rows";
      EXPECT_EQ(stats.nBG, 2);
    }
    if (c.result == 0 && c.kind <= 3) {
      EXPECT_EQ(stats.nBG, 0) << "a block without data hands back zeros";
    }
  }
}

// Pressure entries counted by hand: 3/2 a 0/0 with a pulse and 120/80, 3/3 a
// pulse alone, 3/4 a systolic without diastolic, 3/5 a diastolic without
// systolic. Two readings on two days, one a day, on the statistics page of the
// doctor's report and in the pressure statistics block.
TEST_F(ChartPagesTest, PressureDaysOnTheStatisticsPagesAreDaysWithAReading) {
  db.pressure("3/2/2024", "08:00", 0, 0, 70)
      .pressure("3/2/2024", "20:00", 120, 80, 72)
      .pressure("3/3/2024", "08:00", 0, 0, 65)
      .pressure("3/4/2024", "08:00", 140, 0, 0)
      .pressure("3/5/2024", "08:00", 0, 90, 0);
  // Three readings (0/90 among them) on three days.
  const QStringList expected = {"Blutdruck", "Anzahl Messungen:",      "3",       "Tage mit Messungen:",
                                "3",         "Messungen pro Tag:",     "1.0",     "Systole (Mittelwert):",
                                "130 mmHg",  "Diastole (Mittelwert):", "85 mmHg", "Puls (Mittelwert):",
                                "69 /min"};
  // The pressure table from its heading on.
  const auto pressureTable = [&](const QStringList& printed) {
    const qsizetype heading = printed.indexOf("Blutdruck");
    return heading < 0 ? QStringList() : numbersAsPoint(printed.mid(heading, expected.size()));
  };

  ASSERT_TRUE(run("016010320241003202400002359|"));
  EXPECT_EQ(pressureTable(texts(0)), expected) << texts(0).join(" / ").toStdString();

  startPage(0);
  zevaro::database::PeriodStats stats;
  qint16 size = 0;
  ASSERT_EQ(
      pages::print_statistics_block(*report, 30, 40, 1, entry("3/1/2024", "3/10/2024"), stats, false, size),
      -1);
  EXPECT_EQ(pressureTable(texts(0)), expected) << texts(0).join(" / ").toStdString();
}

TEST_F(ChartPagesTest, StatisticsBlockInMmolAndItsFormats) {
  db.glucose("3/1/2024", "07:30", 120).glucose("3/1/2024", "08:30", 120);
  report->setbgUnit(1);
  startPage(0);
  zevaro::database::PeriodStats stats;
  qint16 size = 0;
  pages::print_statistics_block(*report, 20, 40, 0, entry("3/1/2024", "3/1/2024"), stats, true, size);
  EXPECT_EQ(size, 6) << "compact rows are 6 points";
  const QStringList printed = numbersAsPoint(texts(0));
  EXPECT_TRUE(printed.contains("Unter 3.3 mmol/l:")) << printed.join(" / ").toStdString();
  EXPECT_TRUE(printed.contains("6.7 mmol/l")) << "120 mg/dl";
  EXPECT_TRUE(printed.contains("mmol/l")) << "a deviation of 0 shows the unit alone";
  EXPECT_EQ(report->vsp().marginLeft(), 20 * 1440 / 25.4) << "the page margin again";
}

TEST_F(ChartPagesTest, VisitCountOfAFailedQueryIsZero) {
  db.doctor("3/1/2024", "10:00", 2).doctor("3/2/2024", "11:00", 2);
  EXPECT_EQ(pages::countVisits(db.path(), PatientDb::date("3/1/2024"), PatientDb::date("3/2/2024")).total, 2);
  QTemporaryDir dir;
  QFile broken(dir.path() + "/broken.mdb");
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("not a database");
  broken.close();
  const auto counts =
      pages::countVisits(broken.fileName(), PatientDb::date("3/1/2024"), PatientDb::date("3/2/2024"));
  EXPECT_EQ(counts.total, 0);
  EXPECT_EQ(counts.byType[2], 0);
}

TEST_F(ChartPagesTest, LegendPrintsEverySelectedRowWithItsSymbols) {
  struct Case {
    qint16 mask;
    QStringList labels;
    int pictures;
  };
  const Case cases[] = {
      {31, {"Zwischen den Grenzen", "Bolus", "Mahlzeiten (BE)"}, 7},
      {128, {"Systole"}, 3},
      {qint16(4 | 8 | 32 | 64 | 256), {}, 0},
  };
  for (const Case& c : cases) {
    report->vsp().NewPage();
    const int page = report->vsp().pageCount() - 1;
    report->vsp().setMarginLeft("50mm");
    pages::print_legend(*report, 42.5, 120, c.mask);
    SCOPED_TRACE(c.mask);
    for (const QString& label : c.labels) EXPECT_TRUE(texts(page).contains(label)) << label.toStdString();
    EXPECT_EQ(texts(page).size(), c.labels.size() * 3);
    EXPECT_GE(ops(page, PageOp::Kind::Picture).size(), c.pictures);
    EXPECT_EQ(report->vsp().marginLeft(), 20 * 1440 / 25.4);
  }
}

TEST_F(ChartPagesTest, DayPageDoctorBlockCellsAndTwentyFourHourSums) {
  db.doctor("3/1/2024", "10:00", 5, true, "Kontrolle|HbA1c;neu").doctor("3/1/2024", "15:00", 9);
  db.insulin("3/1/2024", "07:05", 2, 0).insulin("3/1/2024", "07:20", 4, 0).insulin("3/1/2024", "07:40", 6, 0);
  db.insulin("3/1/2024", "09:00", 3, 5);
  ASSERT_TRUE(run("010010320240103202400002359|"));
  // The statistics blocks at the foot of the day page may run onto a further page.
  ASSERT_GE(report->vsp().pageCount(), 1);
  const auto page = report->vsp().pageOps(0);
  QStringList printed;
  for (int i = 0; i < report->vsp().pageCount(); ++i) printed << texts(i);
  EXPECT_TRUE(printed.contains("Montag, 01.03.2024") || printed.join(' ').contains("01.03.2024"));
  EXPECT_TRUE(printed.contains("Arztbesuche")) << "two visits";
  EXPECT_TRUE(printed.contains("Frauenarzt")) << "type 5 of a patient whose gender is not 0";
  EXPECT_TRUE(printed.contains("Kontrolle,HbA1c,neu")) << "the remark stays in its cell";
  EXPECT_TRUE(printed.contains("Arztbesuch")) << "an unknown type is named as a visit";
  // Portrait: two tables of twelve hours, sums on a single day.
  const auto bolus = rowOf(page, "Bolus (Summe)");
  EXPECT_EQ(hourCell(bolus, 35, 10, 7), "12.0 (3x)");
  // An injection with bolus and basal units counts each in its own row.
  EXPECT_EQ(hourCell(bolus, 35, 10, 9), "3.0 (1x)");
  EXPECT_EQ(hourCell(rowOf(page, "Basal (Summe)"), 35, 10, 9), "5.0 (1x)");
}

// A full day whose hour cells wrap: the pressure chart stands below the
// 24-hour tables, and the four statistics blocks stand together on one page
// (the next one when they do not fit under the pressure chart).
TEST_F(ChartPagesTest, DayPageBlocksNeverOverlap) {
  for (const char* time : {"07:05", "12:10", "18:20", "22:00"}) {
    db.glucose("3/1/2024", time, 140).pressure("3/1/2024", time, 130, 80, 70);
    db.insulin("3/1/2024", time, 4.5, 0).meal("3/1/2024", time, 3.5);
  }
  db.insulin("3/1/2024", "22:30", 0, 14);
  ASSERT_TRUE(run("010010320240103202400002359|"));
  const auto page = report->vsp().pageOps(0);
  double tableBottom = 0, pressureTitle = -1;
  for (const PageOp& op : page) {
    if (op.kind != PageOp::Kind::Text) continue;
    if (op.text == "Blutdruckverlauf") pressureTitle = op.y1;
    if (op.text.startsWith("BE (Summe)") || op.text.contains("(1x)"))
      tableBottom = std::max(tableBottom, op.y1);
  }
  ASSERT_GT(tableBottom, 0);
  ASSERT_GT(pressureTitle, 0);
  EXPECT_GT(pressureTitle, tableBottom + 3 * kMm) << "the pressure chart is not printed over the hour tables";
  EXPECT_EQ(report->vsp().pageCount(), 1) << "the statistics stay on the page of their charts";

  expectStatisticsRowTogether(pressureTitle);
}

TEST_F(ChartPagesTest, CompactPageStatisticsStandBelowTheTableAndTogether) {
  for (int day = 1; day <= 28; ++day) {
    const QString date = QStringLiteral("2/%1/2024").arg(day);
    for (const char* time : {"07:05", "12:10", "18:20"}) {
      db.glucose(date, time, 90 + day).pressure(date, time, 130, 80, 70);
      db.insulin(date, time, 4.5, 0).insulin(date, time, 2, 0, true).meal(date, time, 3.5);
    }
    db.insulin(date, "22:30", 0, 14);
  }
  report->setPrint24hTable(true);
  report->setShowInsulinRapid(true);
  ASSERT_TRUE(run("017010220242802202400002359|"));
  double tableBottom = 0;
  for (const PageOp& op : report->vsp().pageOps(0))
    if (op.kind == PageOp::Kind::Text && op.text.contains("x)")) tableBottom = std::max(tableBottom, op.y1);
  ASSERT_GT(tableBottom, 0) << "the 24-hour table has figures";
  EXPECT_EQ(report->vsp().pageCount(), 1) << "the statistics stay on the page of their charts";
  expectStatisticsRowTogether(tableBottom);
}

TEST_F(ChartPagesTest, TwentyFourHourTableShowsTheAveragePerEntryOverSeveralDays) {
  db.insulin("3/1/2024", "07:05", 2, 0).insulin("3/3/2024", "07:20", 4, 0).insulin("3/5/2024", "07:40", 6, 0);
  startPage(1);
  pages::print_24h_table(*report, entry("3/1/2024", "3/7/2024"));
  const auto bolus = rowOf(report->vsp().pageOps(0), "Bolus (Mittel)");

  EXPECT_EQ(hourCell(bolus, 25, 9.5, 7), "4.0 (3x)");
}

// Without a rapid row the bolus rows hold the rapid boluses: no unit the
// statistics count drops out of the hourly table, the 24-hour table or the
// rows of the statistics block beside its total.
TEST_F(ChartPagesTest, RapidBolusesStandInARowOfEveryTable) {
  db.insulin("3/1/2024", "07:05", 4, 0).insulin("3/1/2024", "07:30", 2, 0, true);
  db.insulin("3/2/2024", "07:40", 3, 0, true);
  const struct {
    bool rapidShown;
    const char* bolusPerDay;    // hourly table, hour 7, per calendar day
    const char* rapidPerDay;    // nullptr: no rapid row
    const char* bolusPerEntry;  // 24-hour table, hour 7
    const char* rapidPerEntry;
  } cases[] = {
      {true, "2.0", "2.5", "4.0 (1x)", "2.5 (2x)"},
      {false, "4.5", nullptr, "3.0 (3x)", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rapidShown);
    report->setShowInsulinRapid(c.rapidShown);
    ASSERT_TRUE(run("012010320240203202400002359|"));
    const auto page = report->vsp().pageOps(0);
    EXPECT_EQ(hourCell(rowOf(page, "Bolus"), 32, 8.7, 7), c.bolusPerDay);
    if (c.rapidPerDay)
      EXPECT_EQ(hourCell(rowOf(page, "Schnell"), 32, 8.7, 7), c.rapidPerDay);
    else
      EXPECT_TRUE(rowOf(page, "Schnell").isEmpty());

    startPage(1);
    pages::print_24h_table(*report, entry("3/1/2024", "3/2/2024"));
    const auto table = report->vsp().pageOps(0);
    EXPECT_EQ(hourCell(rowOf(table, "Bolus (Mittel)"), 25, 9.5, 7), c.bolusPerEntry);
    if (c.rapidPerEntry)
      EXPECT_EQ(hourCell(rowOf(table, "Schnell (Mittel)"), 25, 9.5, 7), c.rapidPerEntry);
    else
      EXPECT_TRUE(rowOf(table, "Schnell (Mittel)").isEmpty());

    // The statistics block: 4 U bolus on one day, 5 U rapid on two.
    startPage(0);
    zevaro::database::PeriodStats stats;
    qint16 size = 0;
    ASSERT_EQ(
        pages::print_statistics_block(*report, 30, 40, 2, entry("3/1/2024", "3/2/2024"), stats, false, size),
        -1);
    const QStringList block = texts(0);
    const auto figure = [&](const char* row) {
      const qsizetype at = block.indexOf(QString::fromUtf8(row));
      return at >= 0 ? block.value(at + 1) : QString();
    };
    EXPECT_EQ(figure("Insulin gesamt:"), "9,0 IE") << block.join(" / ").toStdString();
    EXPECT_EQ(figure("Bolus gesamt:"), c.rapidShown ? "4,0 IE" : "9,0 IE");
    EXPECT_EQ(figure("Tage mit Bolus:"), c.rapidShown ? "1" : "2");
    EXPECT_EQ(figure("Bolus pro Tag:"), c.rapidShown ? "2,0 IE" : "4,5 IE");
    EXPECT_EQ(figure("Schnellwirkender Bolus:"), c.rapidShown ? "5,0 IE" : "");
  }
}

// Every dose of an hour stands in its row's cell, whatever the rapid switch:
// injections of each kind and the pump's log as a host's import writes it
// (type 1 a basal rate, types 2 and 3 boluses), several of one hour in one
// cell (their sum, or their mean per dose over several days). A meal of a
// negative amount is no meal.
TEST_F(ChartPagesTest, TwentyFourHourCellsHoldEveryDoseOfTheirHour) {
  db.insulin("3/1/2024", "07:10", 6, 0, true).insulin("3/1/2024", "07:20", 3, 0);
  db.pumpDose("3/1/2024", "07:35", 4.5, 2);
  db.pumpDose("3/1/2024", "08:00", 1.0, 1);
  db.insulin("3/1/2024", "08:30", 0, 10);
  db.pumpDose("3/1/2024", "09:15", 2.0, 3);
  db.insulin("3/1/2024", "09:40", 1.5, 0, false, "Basalrate", 114);  // a pump rate: basal
  db.pumpDose("3/1/2024", "10:00", 5.0, 4);                          // no dose
  db.pumpDose("3/2/2024", "07:05", 2.5, 2);
  db.meal("3/1/2024", "07:20", 3).meal("3/1/2024", "07:40", -3);
  const struct {
    bool rapidShown;
    const char* last;   // the entry's last day
    const char* label;  // mode text of the labels
    // Hours 7, 8, 9 of the bolus row, hours 7 and 8 and 9 of the basal row,
    // hour 7 of the rapid row (nullptr: none) and of the meals.
    const char *bolus7, *bolus8, *bolus9, *basal7, *basal8, *basal9, *rapid7, *meals7;
  } cases[] = {
      {true, "3/1/2024", "Summe", "7.5 (2x)", "", "2.0 (1x)", "", "11.0 (2x)", "1.5 (1x)", "6.0 (1x)",
       "3.0 (1x)"},
      {false, "3/1/2024", "Summe", "13.5 (3x)", "", "2.0 (1x)", "", "11.0 (2x)", "1.5 (1x)", nullptr,
       "3.0 (1x)"},
      {true, "3/2/2024", "Mittel", "3.3 (3x)", "", "2.0 (1x)", "", "5.5 (2x)", "1.5 (1x)", "6.0 (1x)",
       "3.0 (1x)"},
      {false, "3/2/2024", "Mittel", "4.0 (4x)", "", "2.0 (1x)", "", "5.5 (2x)", "1.5 (1x)", nullptr,
       "3.0 (1x)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rapidShown << " " << c.last);
    report->setShowInsulinRapid(c.rapidShown);
    startPage(1);
    pages::print_24h_table(*report, entry("3/1/2024", c.last));
    const auto page = report->vsp().pageOps(0);
    const auto cell = [&](const char* row, int h) {
      return hourCell(rowOf(page, QStringLiteral("%1 (%2)").arg(row, c.label)), 25, 9.5, h);
    };
    EXPECT_EQ(cell("Bolus", 7), c.bolus7);
    EXPECT_EQ(cell("Bolus", 8), c.bolus8);
    EXPECT_EQ(cell("Bolus", 9), c.bolus9);
    EXPECT_EQ(cell("Basal", 7), c.basal7);
    EXPECT_EQ(cell("Basal", 8), c.basal8);
    EXPECT_EQ(cell("Basal", 9), c.basal9);
    EXPECT_EQ(cell("Bolus", 10), "");
    EXPECT_EQ(cell("Basal", 10), "");
    if (c.rapid7)
      EXPECT_EQ(cell("Schnell", 7), c.rapid7);
    else
      EXPECT_TRUE(rowOf(page, QStringLiteral("Schnell (%1)").arg(c.label)).isEmpty());
    EXPECT_EQ(cell("BE", 7), c.meals7);
    saveRenders(QStringLiteral("hour_cells_rapid_%1_%2").arg(c.rapidShown ? "on" : "off", c.label));
  }
}

// The solid boxes of a page in one brush colour, legend squares left out.
double solidArea(const QList<PageOp>& page, quint32 colour) {
  double area = 0;
  for (const PageOp& op : page) {
    if (op.kind != PageOp::Kind::Rectangle || op.brushStyle != zevaro::printer::kBrushSolid) continue;
    if (op.brushColor != colour) continue;
    const double w = std::abs(op.x2 - op.x1), h = std::abs(op.y2 - op.y1);
    if (std::abs(w - h) < 2 && w < 3 * kMm) continue;  // a legend square
    area += w * h;
  }
  return area;
}

// The insulin that a page's tables and blocks count is what its charts draw:
// the boxes of every chart of the page stand in the proportion of the bolus
// units (rapid included, whether shown apart or not) to the basal units,
// with the switch on and off, and the legends name what the charts drew.
// One day of 3 U bolus, 6 U rapid, 10 U basal, a pump rate of 1,5 U and the
// pump log's bolus of 4,5 U and basal rate of 2 U.
TEST_F(ChartPagesTest, ThePagesChartsDrawEveryUnitTheirFiguresCount) {
  constexpr quint32 kBolusColour = 0x0000A000, kBasalColour = 0x00A00000, kRapidColour = 0x00A000A0;
  report->setcolorInsulin1(kBolusColour);
  report->setcolorInsulin2(kBasalColour);
  report->setcolorInsulinRapid(kRapidColour);
  db.glucose("3/1/2024", "07:00", 140);
  db.insulin("3/1/2024", "07:10", 6, 0, true).insulin("3/1/2024", "07:20", 3, 0);
  db.insulin("3/1/2024", "22:00", 0, 10).insulin("3/1/2024", "03:00", 1.5, 0, false, "Basalrate", 114);
  for (const auto& [time, amount, type] : {std::tuple{"07:35", 4.5, 2}, std::tuple{"08:00", 2.0, 1}})
    db.row("insulinpump", {{"vdate", PatientDb::date("3/1/2024")},
                           {"vtime", PatientDb::time(time)},
                           {"amount", amount},
                           {"type", type},
                           {"profile", 1}});
  const double bolusShare = (3.0 + 6.0 + 4.5) / (10.0 + 1.5 + 2.0);
  for (const int type : {10, 17, 22, 23}) {
    for (const bool rapidShown : {true, false}) {
      SCOPED_TRACE(::testing::Message() << "type " << type << ", rapid " << rapidShown);
      report->setShowInsulinRapid(rapidShown);
      report->setPrint24hTable(true);
      ASSERT_TRUE(
          run(QString::number(type).rightJustified(3, QLatin1Char('0')) + "010320240103202400002359|"));
      double bolus = 0, basal = 0;
      saveRenders(QStringLiteral("units_type%1_rapid_%2").arg(type).arg(rapidShown ? "on" : "off"));
      for (int p = 0; p < report->vsp().pageCount(); ++p) {
        bolus += solidArea(report->vsp().pageOps(p), kBolusColour);
        basal += solidArea(report->vsp().pageOps(p), kBasalColour);
      }
      EXPECT_GT(basal, 0);
      EXPECT_NEAR(bolus / basal, bolusShare, 0.02);
      // The legends name the rapid boluses where the charts mark them apart.
      QStringList printed;
      for (int p = 0; p < report->vsp().pageCount(); ++p) printed << texts(p);
      EXPECT_EQ(printed.contains("Schnellwirkend"), rapidShown);
    }
  }
}

// The month page's hourly insulin chart draws the doses its statistics
// count: without the rapid switch a rapid dose is a bolus of its hour.
TEST_F(ChartPagesTest, MonthPageHourlyChartDrawsTheRapidDosesAsTheBlocksCountThem) {
  constexpr quint32 kBolusColour = 0x0000A000, kRapidColour = 0x00A000A0;
  report->setcolorInsulin1(kBolusColour);
  report->setcolorInsulinRapid(kRapidColour);
  db.glucose("3/1/2024", "07:00", 140);
  db.insulin("3/1/2024", "07:20", 3, 0).insulin("3/1/2024", "09:10", 6, 0, true);
  for (const bool rapidShown : {true, false}) {
    SCOPED_TRACE(rapidShown);
    report->setShowInsulinRapid(rapidShown);
    ASSERT_TRUE(run("011010320243103202400002359|"));
    const auto page = report->vsp().pageOps(0);
    const auto bars = [&](quint32 colour) {
      int n = 0;
      for (const PageOp& op : page)
        if (op.kind == PageOp::Kind::Rectangle && op.brushStyle == zevaro::printer::kBrushSolid &&
            op.brushColor == colour && std::abs(op.x2 - op.x1) < 2 * kMm && std::abs(op.y2 - op.y1) > 3 * kMm)
          ++n;
      return n;
    };
    EXPECT_EQ(bars(kBolusColour), rapidShown ? 1 : 2);
    EXPECT_EQ(bars(kRapidColour), rapidShown ? 1 : 0);
  }
}

// Two days each with one reading, a meal, a bolus, a rapid bolus and basal
// insulin: one page a day, its statistics row whole on it, with the switch
// on and off.
// One page a day, whatever the day holds: for every kind of day, with the
// rapid boluses in a row of their own or not, with blood pressure or
// without, the day prints on one page; no text stands on another, none runs
// into the foot, and the statistics blocks stand together on the day's page.
TEST_F(ChartPagesTest, DayPageBlocksStayOnTheirPage) {
  const struct {
    const char* what;
    std::function<void(const char* day)> fill;
  } days[] = {
      {"nothing", [](const char*) {}},
      {"a single reading", [&](const char* day) { db.glucose(day, "07:00", 140); }},
      {"a bolus and a basal",
       [&](const char* day) { db.insulin(day, "07:20", 3, 0).insulin(day, "22:00", 0, 10); }},
      {"a reading, a meal, a bolus, a rapid bolus and a basal",
       [&](const char* day) {
         db.glucose(day, "07:00", 140).meal(day, "07:20", 4);
         db.insulin(day, "07:20", 3, 0).insulin(day, "12:00", 6, 0, true).insulin(day, "22:00", 0, 10);
       }},
      {"a full day",
       [&](const char* day) {
         for (const char* time : {"07:05", "12:10", "18:20", "22:00"}) {
           db.glucose(day, time, 140).insulin(day, time, 4.5, 0).insulin(day, time, 2, 0, true);
           db.meal(day, time, 3.5).sport(day, time, 30).medication(day, time, 500);
         }
       }},
      {"wide cells: many doses an hour",
       [&](const char* day) {
         for (int minute = 0; minute < 60; minute += 4) {
           const QString time = QStringLiteral("08:%1").arg(minute, 2, 10, QLatin1Char('0'));
           db.glucose(day, time, 90 + minute).insulin(day, time, 12.5, 0).insulin(day, time, 0, 11.5);
           db.insulin(day, time, 10.5, 0, true).meal(day, time, 10.5);
         }
       }},
      {"the pump log alone",
       [&](const char* day) {
         db.pumpDose(day, "07:05", 2.5, 2);
         db.pumpDose(day, "08:00", 1, 1);
       }},
      {"a doctor visit", [&](const char* day) { db.glucose(day, "07:00", 140).doctor(day, "10:00", 5); }},
      {"a full day with three doctor visits",
       [&](const char* day) {
         for (const char* time : {"07:05", "12:10", "18:20", "22:00"}) {
           db.glucose(day, time, 140).insulin(day, time, 4.5, 0).insulin(day, time, 2, 0, true);
           db.meal(day, time, 3.5).sport(day, time, 30).medication(day, time, 500);
         }
         db.doctor(day, "09:00", 1).doctor(day, "11:00", 5).doctor(day, "16:00", 3);
       }},
  };
  const int n = int(std::size(days));
  for (int d = 0; d < n; ++d) days[d].fill(qPrintable(QStringLiteral("3/%1/2024").arg(d + 1)));
  // The same days with blood pressure, a week later.
  for (int d = 0; d < n; ++d) {
    const QString day = QStringLiteral("3/%1/2024").arg(d + 11);
    days[d].fill(qPrintable(day));
    for (const char* time : {"07:00", "13:00", "21:00"}) db.pressure(day, time, 135, 85, 70);
  }
  for (const bool rapidShown : {true, false}) {
    report->setShowInsulinRapid(rapidShown);
    for (const bool pressure : {false, true}) {
      const int first = pressure ? 11 : 1;
      const auto day = [](int d) { return QString::number(d).rightJustified(2, '0') + "032024"; };
      ASSERT_TRUE(run("010" + day(first) + day(first + n - 1) + "000023591234567|"))
          << report->status().toStdString();
      ASSERT_EQ(report->vsp().pageCount(), n) << "rapid " << rapidShown << ", pressure " << pressure;
      for (int p = 0; p < n; ++p) {
        const double foot = report->vsp().document().pages[p].height - report->vsp().marginBottom();
        SCOPED_TRACE(QStringLiteral("%1, rapid %2, pressure %3")
                         .arg(QLatin1String(days[p].what))
                         .arg(rapidShown)
                         .arg(pressure)
                         .toStdString());
        const QString date = zevaro::automation::oleFormat(
            PatientDb::date(QStringLiteral("3/%1/2024").arg(first + p)), QStringLiteral("Short Date"));
        const QStringList t = texts(p);
        EXPECT_TRUE(t.join(' ').contains(date)) << "the page of its day";
        EXPECT_TRUE(t.contains("Blutdruckverlauf"));
        if (t.contains("Standardabweichung:") && t.contains("Insulin gesamt:") && t.contains("BE gesamt:")) {
          double pressureTitle = 0;
          for (const PageOp& op : ops(p, PageOp::Kind::Text))
            if (op.text == "Blutdruckverlauf") pressureTitle = op.y1;
          expectStatisticsRowTogether(pressureTitle, p);
        }
        // Horizontal texts, each in its box: none on another, none in the foot.
        QList<QRectF> boxes;
        for (const PageOp& op : ops(p, PageOp::Kind::Text)) {
          if (op.textAngle != 0 || op.text.trimmed().isEmpty()) continue;
          const QFontMetricsF metrics(zevaro::printer::toQFont(op.font));
          const QRectF box(op.x1, op.y1, metrics.horizontalAdvance(op.text), metrics.height());
          if (op.y1 < foot) {
            EXPECT_LE(box.bottom(), foot + 1) << op.text.toStdString() << " runs into the foot";
          }
          for (const QRectF& other : boxes) {
            EXPECT_FALSE(box.adjusted(15, 15, -15, -15).intersects(other.adjusted(15, 15, -15, -15)))
                << op.text.toStdString() << " stands on another text";
          }
          boxes.append(box);
        }
      }
      saveRenders(
          QStringLiteral("day_page_rapid_%1_pressure_%2").arg(rapidShown ? "on" : "off").arg(pressure));
    }
  }
}

TEST_F(ChartPagesTest, BloodPressureHourlyTable) {
  db.pressure("3/1/2024", "07:59", 120, 81, 70).pressure("3/1/2024", "08:00", 120, 80, 60);
  startPage(1);
  pages::print_bp_statistics(*report, entry("3/1/2024", "3/1/2024"));
  const auto page = report->vsp().pageOps(0);
  EXPECT_EQ(hourCell(rowOf(page, "Mitteldruck"), 35, 9, 7), "100.5");
  EXPECT_EQ(hourCell(rowOf(page, "Mitteldruck"), 35, 9, 8), "100");
  EXPECT_EQ(hourCell(rowOf(page, "Messungen pro Tag"), 35, 9, 7), "1.0");
  EXPECT_EQ(hourCell(rowOf(page, "Messungen pro Tag"), 35, 9, 9), "0.0");
  EXPECT_EQ(hourCell(rowOf(page, "Systole max."), 35, 9, 9), "0");
}

// The hourly pressure table of the same hand-counted entries: at 08:00 the
// 0/0 pulses add nothing, 140/0 gives the systolic and 0/90 the diastolic
// figures, two readings; at 20:00 the one reading 120/80. Ten days of the
// period.
TEST_F(ChartPagesTest, BloodPressureHourlyTableCountsMeasuredValuesOnly) {
  db.pressure("3/2/2024", "08:00", 0, 0, 70)
      .pressure("3/2/2024", "20:00", 120, 80, 72)
      .pressure("3/3/2024", "08:00", 0, 0, 65)
      .pressure("3/4/2024", "08:00", 140, 0, 0)
      .pressure("3/5/2024", "08:00", 0, 90, 0);
  startPage(1);
  pages::print_bp_statistics(*report, entry("3/1/2024", "3/10/2024"));
  const auto page = report->vsp().pageOps(0);
  const struct {
    const char* row;
    QString at8, at20;
  } cases[] = {
      {"Anzahl Messungen", "2", "1"},   {"Messungen pro Tag", "0.2", "0.1"}, {"Systole min.", "140", "120"},
      {"Systole Mittel", "140", "120"}, {"Systole max.", "140", "120"},      {"Diastole min.", "90", "80"},
      {"Diastole Mittel", "90", "80"},  {"Diastole max.", "90", "80"},       {"Mitteldruck", "115", "100"},
  };
  for (const auto& c : cases) {
    const auto row = rowOf(page, c.row);
    EXPECT_EQ(hourCell(row, 35, 9, 8), c.at8) << c.row;
    EXPECT_EQ(hourCell(row, 35, 9, 20), c.at20) << c.row;
  }
}

// Each of systolic, diastolic and pulse measured or not (0 stored), one
// reading of each kind, on a day and at an hour of its own: the hourly table,
// the pressure block and the statistics page form each mean of the measured
// values only, and the mean pressure of a measured pair only.
TEST_F(ChartPagesTest, PressureMeansTakeOnlyMeasuredValues) {
  struct Reading {
    int sys, dia, pulse;
  };
  std::vector<Reading> readings;
  for (int k = 0; k < 8; ++k) readings.push_back({k & 1 ? 130 : 0, k & 2 ? 85 : 0, k & 4 ? 70 : 0});
  const auto day = [](int k) { return QStringLiteral("3/%1/2024").arg(k + 1); };
  for (int k = 0; k < 8; ++k)
    db.pressure(day(k), QStringLiteral("%1:00").arg(8 + k, 2, 10, QLatin1Char('0')), readings[k].sys,
                readings[k].dia, readings[k].pulse);
  const auto shown = [](int value) { return QString::number(value); };

  startPage(1);
  pages::print_bp_statistics(*report, entry("3/1/2024", "3/8/2024"));
  const auto page = report->vsp().pageOps(0);
  for (int k = 0; k < 8; ++k) {
    const Reading& r = readings[k];
    SCOPED_TRACE(::testing::Message() << r.sys << "/" << r.dia << " " << r.pulse);
    EXPECT_EQ(hourCell(rowOf(page, "Systole Mittel"), 35, 9, 8 + k), shown(r.sys));
    EXPECT_EQ(hourCell(rowOf(page, "Diastole Mittel"), 35, 9, 8 + k), shown(r.dia));
    EXPECT_EQ(hourCell(rowOf(page, "Mitteldruck"), 35, 9, 8 + k), r.sys && r.dia ? "107.5" : "0");
  }

  for (int k = 0; k < 8; ++k) {
    const Reading& r = readings[k];
    SCOPED_TRACE(::testing::Message() << r.sys << "/" << r.dia << " " << r.pulse);
    const QString date = QStringLiteral("%1").arg(k + 1, 2, 10, QLatin1Char('0')) + QStringLiteral("032024");
    ASSERT_TRUE(run(QStringLiteral("016") + date + date + QStringLiteral("00002359|")));
    const QStringList statistics = texts(0);
    // The block counts the readings with a measured systolic or diastolic
    // pressure: a diastolic alone is a reading with its mean.
    startPage(0);
    zevaro::database::PeriodStats stats;
    qint16 size = 0;
    EXPECT_EQ(pages::print_statistics_block(*report, 30, 40, 1, entry(day(k), day(k)), stats, false, size),
              r.sys || r.dia ? -1 : 0);
    const QStringList block = texts(0);
    const struct {
      const char* row;
      int mean;
      QString value;
    } means[] = {{"Systole (Mittelwert):", r.sys, shown(r.sys) + " mmHg"},
                 {"Diastole (Mittelwert):", r.dia, shown(r.dia) + " mmHg"},
                 {"Puls (Mittelwert):", r.pulse, shown(r.pulse) + " /min"}};
    for (const auto& m : means) {
      for (const QStringList* printed : {&statistics, &block}) {
        const bool blockPrinted = printed == &statistics || r.sys > 0 || r.dia > 0;
        const qsizetype at = printed->indexOf(m.row);
        EXPECT_EQ(at >= 0, blockPrinted && m.mean > 0) << m.row << ": " << printed->join(" / ").toStdString();
        if (at >= 0) {
          EXPECT_EQ(printed->value(at + 1), m.value) << m.row;
        }
      }
    }
  }
}

// An entry with a weekday list: every figure "a day" is one of the days the
// list lets through. 4 and 11 March 2024 are Mondays (weekday 2); the
// Tuesday's entries are not counted. 14 bolus units, two glucose readings and
// two pressure readings on two Mondays: 7 units and one reading a Monday.
TEST_F(ChartPagesTest, FiguresADayOfAWeekdayListAreFiguresADayOfItsDays) {
  for (const char* monday : {"3/4/2024", "3/11/2024"})
    db.insulin(monday, "08:30", 7, 0).glucose(monday, "07:30", 120).pressure(monday, "07:00", 130, 85, 70);
  db.insulin("3/5/2024", "08:30", 0, 7).glucose("3/5/2024", "07:30", 140);
  const QString period = QStringLiteral("040320241703202400002359") + QStringLiteral("2|");
  const auto valueOf = [](const QStringList& printed, const char* label) {
    return printed.value(printed.indexOf(QLatin1String(label)) + 1);
  };

  ASSERT_TRUE(run(QStringLiteral("016") + period));
  EXPECT_EQ(valueOf(numbersAsPoint(texts(0)), "Bolus pro Tag:"), "7.0 IE") << "statistics page";
  ASSERT_TRUE(run(QStringLiteral("012") + period));
  EXPECT_EQ(hourCell(rowOf(report->vsp().pageOps(0), "Bolus"), 32, 8.7, 8), "7.0") << "hourly table";

  ReportParams params = entry("3/4/2024", "3/17/2024");
  params.Days = QStringLiteral("2");
  const struct {
    qint16 kind;
    const char* row;
    QString value;
  } blocks[] = {{2, "Bolus pro Tag:", "7.0 IE"}, {0, "Messungen pro Tag:", "1.0 ( 1.0)"}};
  for (const auto& b : blocks) {
    startPage(0);
    zevaro::database::PeriodStats stats;
    qint16 size = 0;
    ASSERT_EQ(pages::print_statistics_block(*report, 30, 40, b.kind, params, stats, false, size), -1);
    EXPECT_EQ(valueOf(numbersAsPoint(texts(0)), b.row), b.value) << "statistics block " << b.kind;
  }
  startPage(1);
  pages::print_bp_statistics(*report, params);
  EXPECT_EQ(hourCell(rowOf(report->vsp().pageOps(0), "Messungen pro Tag"), 35, 9, 7), "1.0")
      << "pressure table";
}

TEST_F(ChartPagesTest, MonthPageCoversTheMonthOfTheLastDay) {
  db.glucose("2/10/2024", "07:00", 50).glucose("2/29/2024", "07:00", 45).glucose("2/29/2024", "09:00", 55);
  db.glucose("1/15/2024", "07:00", 30);
  ASSERT_TRUE(run("011010120241502202400002359|"));
  const QStringList printed = texts(0);
  EXPECT_TRUE(printed.contains("01.02.2024 -") && printed.contains("29.02.2024")) << "the leap month";
  EXPECT_TRUE(printed.contains("Anzahl: 3")) << printed.join(" / ").toStdString();
  EXPECT_TRUE(printed.contains("Anzahl: 0"));
  EXPECT_TRUE(printed.contains("Hypoglykämie (unter 60 mg/dl)"));
  EXPECT_TRUE(printed.contains("Hypo- und Hyperglykämien je Stunde")) << "the heading of the chart below it";
  EXPECT_FALSE(printed.contains("Insulin und BE im Monat")) << "no chart of the page shows that";
  // The page's legend lines stand under the chart's own legend line.
  double chartLegend = -1, pageLegend = -1;
  for (const PageOp& op : ops(0, PageOp::Kind::Text)) {
    if (op.text == "Werte unter der Hypo-Grenze") chartLegend = op.y1;
    if (op.text == "Hypoglykämie (unter 60 mg/dl)") pageLegend = op.y1;
  }
  ASSERT_GT(chartLegend, 0);
  EXPECT_GE(pageLegend, chartLegend + report->vsp().TextHeight("X"));
}

// A full 24-hour table: every figure stays on one line of its cell, on the
// portrait and the landscape page.
TEST_F(ChartPagesTest, TwentyFourHourCellsKeepTheirFigureOnOneLine) {
  for (int day = 1; day <= 7; ++day)
    for (const char* time : {"07:01", "07:11", "07:21", "07:31", "07:41", "07:51"}) {
      const QString date = QStringLiteral("3/%1/2024").arg(day);
      db.insulin(date, time, 12.5, 0).insulin(date, "21:30", 0, 14.5).meal(date, time, 0.8);
    }
  for (const int orientation : {0, 1}) {
    SCOPED_TRACE(orientation);
    startPage(orientation);
    pages::print_24h_table(*report, entry("3/1/2024", "3/7/2024"));
    int figures = 0;
    for (const PageOp& op : ops(0, PageOp::Kind::Text)) {
      if (!op.text.contains("x)")) continue;
      ++figures;
      static const QRegularExpression whole(R"(^\d+[.,]\d ?\(\d+x\)$)");
      EXPECT_TRUE(whole.match(op.text).hasMatch())
          << op.text.toStdString() << ": figure and count on one line";
    }
    EXPECT_GE(figures, 3) << "bolus, basal and meal figures";
  }
}

// The weekday profile over many weeks: every block keeps all its rows in
// sight, down to the standard deviation, above the next weekday's block.
TEST_F(ChartPagesTest, WeekdayBlocksShowEveryRow) {
  for (int day = 1; day <= 28; ++day)
    for (const char* time : {"07:00", "12:00", "18:00"}) db.glucose(QString("2/%1/2024").arg(day), time, 140);
  ASSERT_TRUE(run("021010220242802202400002359|"));
  QList<double> headings, lastRows;
  for (const PageOp& op : ops(0, PageOp::Kind::Text)) {
    if (op.x1 < 150 * kMm) continue;
    if (op.text == "Blutzucker") headings.append(op.y1);
    if (op.text == "Standardabweichung:") lastRows.append(op.y1);
  }
  ASSERT_EQ(headings.size(), 7);
  ASSERT_EQ(lastRows.size(), 7);
  for (int i = 1; i < 7; ++i)
    EXPECT_GE(headings[i], lastRows[i - 1] + report->vsp().TextHeight("X")) << "weekday " << i;
  const double legend = (report->iPageHeight - 5) * kMm;
  EXPECT_LT(lastRows.last(), legend - report->vsp().TextHeight("X")) << "above the page's legend";
}

// The doctor block's heading stays with its table: near the foot of a page
// both begin the next page.
TEST_F(ChartPagesTest, DoctorHeadingStaysWithItsTable) {
  db.doctor("3/1/2024", "10:00", 2).doctor("3/1/2024", "11:00", 3);
  startPage(0);
  double x = 15, y = 268;
  pages::print_doctor_block(*report, x, y, entry("3/1/2024", "3/1/2024"));
  ASSERT_EQ(report->vsp().pageCount(), 2);
  EXPECT_FALSE(texts(0).contains("Arztbesuche")) << "no heading alone at the foot";
  const QStringList next = texts(1);
  ASSERT_TRUE(next.contains("Arztbesuche"));
  EXPECT_LT(next.indexOf("Arztbesuche"), next.indexOf("10:00"));
}

// Pages whose last statistics block prints nothing (a day without meals, a
// pressure week whose last day has no reading): the footer still runs from
// the left margin of the page, its parts side by side.
TEST_F(ChartPagesTest, FooterStandsAtThePageMarginWhateverTheBlocksLeft) {
  db.glucose("3/1/2024", "07:05", 140).glucose("3/2/2024", "07:05", 150);
  db.pressure("3/1/2024", "08:00", 130, 80, 70);
  for (const char* definition : {"010010320240203202400002359|", "029010320240203202400002359|"}) {
    SCOPED_TRACE(definition);
    ASSERT_TRUE(run(definition));
    ASSERT_GE(report->vsp().pageCount(), 1);
    for (int page = 0; page < report->vsp().pageCount(); ++page) {
      const double foot = report->vsp().document().pages[page].height - report->vsp().marginBottom();
      QList<PageOp> footer;
      for (const PageOp& op : ops(page, PageOp::Kind::Text))
        if (op.y1 > foot && op.textAngle == 0) footer.append(op);
      ASSERT_EQ(footer.size(), 3) << "page " << page;
      EXPECT_NEAR(footer[0].x1, 20 * kMm, 2) << "page " << page << ": " << footer[0].text.toStdString();
      for (int i = 0; i + 1 < footer.size(); ++i) {
        const double width =
            QFontMetricsF(zevaro::printer::toQFont(footer[i].font)).horizontalAdvance(footer[i].text);
        EXPECT_LT(footer[i].x1 + width, footer[i + 1].x1) << "page " << page;
      }
    }
  }
}

TEST_F(ChartPagesTest, WeekPagesKeepTheHostsParameterTextAndPageByWeek) {
  for (int day = 1; day <= 10; ++day) db.glucose(QString("3/%1/2024").arg(day), "08:00", 100 + day);
  report->setParameterBG("ShowDots=0");
  QStringList statuses;
  QObject::connect(report.get(), &Report::StatusChanged, [&](QString& s) { statuses << s; });
  ASSERT_TRUE(run("020010320241003202400002359|"));
  EXPECT_EQ(report->ParameterBG(), "ShowDots=0") << "the week rows take an empty text only for themselves";
  ASSERT_EQ(report->vsp().pageCount(), 2);
  EXPECT_EQ(statuses.size(), 10);
  EXPECT_TRUE(statuses.first().startsWith("Tag: "));
  int labels = 0;
  for (const QString& t : texts(1)) labels += t.startsWith("Blutzucker (") && !t.contains("mg/dl");
  EXPECT_EQ(labels, 3) << "days 8 to 10 on the second page";
}

TEST_F(ChartPagesTest, CancelSeenByAPageEndsTheRunWithoutOutput) {
  for (int day = 1; day <= 10; ++day) db.glucose(QString("3/%1/2024").arg(day), "08:00", 100 + day);
  QObject::connect(report.get(), &Report::StatusChanged, [&](QString&) { report->setCancelPreview(true); });
  QSignalSpy ready(report.get(), &Report::OutputReady);
  QTemporaryDir dir;
  report->setSaveReport(true);
  report->setSaveFileName(dir.path() + "/week.vpd");
  EXPECT_FALSE(run("0200103202410032024|0120103202410032024|"));
  EXPECT_EQ(ready.count(), 0);
  EXPECT_FALSE(QFile::exists(dir.path() + "/week.vpd")) << "nothing is saved";
  EXPECT_FALSE(report->CancelPreview());
  EXPECT_EQ(report->vsp().pageCount(), 0) << "the document is discarded";
}

TEST_F(ChartPagesTest, InvalidWeekdayListPrintsNoValuesAndSaysSo) {
  db.glucose("3/1/2024", "08:00", 120);
  startPage(1);
  ReportParams params = entry("3/1/2024", "3/1/2024");
  params.Days = "1) OR (1=1";
  EXPECT_FALSE(pages::checkSelection(*report, params));
  EXPECT_TRUE(report->status().contains("1) OR (1=1"));
  zevaro::database::PeriodStats stats;
  qint16 size = 0;
  EXPECT_EQ(pages::print_statistics_block(*report, 20, 40, 0, params, stats, false, size), 0);
  EXPECT_EQ(stats.nBG, 0);
  params.Days = "2, 6";
  EXPECT_TRUE(pages::checkSelection(*report, params));
}

}  // namespace
}  // namespace report_test
