// The printed diabetes diary: day tables with glucose bands, therapy rows,
// legends and day information, on small fixture patients with the shipped
// German texts.
#include "report/table_pages/daily_diary.h"

#include <QDate>
#include <QProcess>
#include <QTemporaryDir>

#include "common/library_state.h"
#include "common/registry_access.h"
#include "platform/automation/ole_date.h"
#include "report/page_builders.h"
#include "report_fixture.h"

namespace report_test {
namespace {

using zevaro::database::DiaryRow;
using zevaro::testing::PatientDb;
namespace diary = zevaro::report::daily_diary;

constexpr quint32 kHypoColour = 0x0000FF;   // red
constexpr quint32 kHyperColour = 0xFF0000;  // blue

class DailyDiaryTest : public UserSettingsReportTest {
 protected:
  void SetUp() override {
    UserSettingsReportTest::SetUp();
    db.row("patdat_setup", {{"pat_id", 1}, {"BGHyper", 170}, {"BGHypo", 50}});
    report->setcolorBGHypo(kHypoColour);
    report->setcolorBGHyper(kHyperColour);
  }
  static void setting(const char* name, const char* value) { userSetting("DiaryEntry", name, value); }
  // Runs one diary entry ("ddmmyyyy" days) with the given weekday list.
  bool run(const QString& from, const QString& until, const QString& days = QString()) {
    report->setReportDef("037" + from + until + "00002359" + days + "|");
    return report->CreateReport();
  }
  void saveRender(const QString& name) {
    const QString folder = qEnvironmentVariable("REPORT_DEMO_DIR");
    if (folder.isEmpty()) return;
    ASSERT_TRUE(report->vsp().document().writePdf(folder + "/" + name + ".pdf", "Tagebuch"));
    QProcess::execute("pdftoppm", {"-r", "70", "-png", folder + "/" + name + ".pdf", folder + "/" + name});
  }
  // The text operation of a printed text on a page; none when it is not there.
  std::optional<PageOp> textOp(int page, const QString& text) const {
    for (const PageOp& op : report->vsp().pageOps(page))
      if (op.kind == PageOp::Kind::Text && op.text == text) return op;
    return std::nullopt;
  }
  int count(int page, const QString& text) const { return int(texts(page).count(text)); }
};

std::vector<DiaryRow> filledRows(int n) {
  std::vector<DiaryRow> rows(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    rows[size_t(i)].bUsed = -1;
    rows[size_t(i)].vTime = (6 * 60 + 10 * i) / 1440.0;
  }
  return rows;
}

TEST(DailyDiaryParts, BandsAndBlocks) {
  const std::pair<int, int> bands[] = {{0, 0},   {-5, 0},  {1, 1},   {50, 1},  {51, 2},
                                       {150, 3}, {151, 4}, {350, 7}, {351, 8}, {600, 8}};
  for (const auto& [value, band] : bands) EXPECT_EQ(diary::glucoseBand(value), band) << value;
  const std::pair<int, int> blocks[] = {{0, 1}, {1, 1}, {13, 1}, {14, 2}, {26, 2}, {27, 3}, {40, 4}, {60, 4}};
  for (const auto& [times, count] : blocks) EXPECT_EQ(diary::blockCount(filledRows(times)), count) << times;
  std::vector<DiaryRow> rows = filledRows(14);
  rows[0].bUsed = 0;
  EXPECT_EQ(diary::blockCount(rows), 1) << "an empty first row gives one block";
}

TEST(DailyDiaryParts, LegendComparesWholeNames) {
  diary::NameList names;
  for (const char* name : {"Actrapid HM", "Actrapid", "", "Actrapid HM", "actrapid"}) names.add(name);
  EXPECT_EQ(names.text(), "Actrapid HM\r\nActrapid\r\nactrapid\r\n");
}

TEST_F(DailyDiaryTest, SwitchesFromSettingsAndParameterText) {
  struct Case {
    const char* bolusSetting;  // nullptr: no value stored
    QString parameterBG;
    QString text;
    bool bolusQueried;
  };
  const Case cases[] = {
      {nullptr, "", "11111110111", true},
      {"0", "", "10111110111", false},
      {nullptr, "10000000000", "10000000000", true},
      {nullptr, "ShowDots=0", "11111111111", true},
      // A value that is no Boolean adds no character: every row is shown, the
      // query leaves that kind out.
      {"vielleicht", "", "11111111111", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString() + " " + c.parameterBG.toStdString());
    if (c.bolusSetting) setting("ShowBolusEntry", c.bolusSetting);
    const diary::DiarySwitches switches = diary::readSwitches(c.parameterBG);
    EXPECT_EQ(switches.text, c.text);
    EXPECT_EQ(switches.query.bolus, c.bolusQueried);
    EXPECT_TRUE(switches.query.glucose);
    EXPECT_FALSE(switches.query.med3);
    setting("ShowBolusEntry", "-1");
  }
  diary::DiarySwitches runs{"10000001000", {}};
  EXPECT_TRUE(runs.runOn(2, 8));
  EXPECT_FALSE(runs.runOn(2, 5));
  runs.text = "1x000000000";
  EXPECT_TRUE(runs.runOn(2, 8)) << "a run that is no number counts as on";
  EXPECT_FALSE(runs.on(2));
}

// One day of the fixture with every kind of entry: values in their bands and
// rows, limits marked, legends and day information; checked against the rows
// written.
TEST_F(DailyDiaryTest, DayTableWithBandsRowsLegendsAndDayInformation) {
  db.glucose("3/1/2024", "07:00", 40).glucose("3/1/2024", "12:00", 120).glucose("3/1/2024", "18:00", 260);
  db.glucose("3/1/2024", "20:00", 171, 255);  // sensor readings stay out of the diary
  db.insulin("3/1/2024", "07:00", 4, 0, false, "Actrapid HM")
      .insulin("3/1/2024", "18:00", 6, 0, false, "Actrapid");
  db.insulin("3/1/2024", "22:00", 0, 10, false, "Lan|tus;N")
      .insulin("3/1/2024", "12:00", 2, 0, true, "Humalog");
  db.meal("3/1/2024", "12:00", 2.5).sport("3/1/2024", "16:00", 30);
  db.pressure("3/1/2024", "08:00", 120, 80, 70).pressure("3/1/2024", "09:00", 130, 0, 70);
  db.medication("3/1/2024", "07:00", 500, "Metformin", 1);
  db.dayInfo("3/1/2024", 72.5, true, false);
  db.execute("UPDATE day_info SET memo='Zeile eins\r\nZeile zwei', dBodyFat=21.5");
  ASSERT_TRUE(run("01032024", "01032024"));
  saveRender("diary_day");
  ASSERT_EQ(report->vsp().pageCount(), 1);
  const QStringList printed = texts(0);
  const QString all = printed.join(" / ");
  EXPECT_TRUE(printed.contains("Diabetes-Tagebuch")) << all.toStdString();
  EXPECT_TRUE(printed.contains("Freitag, 01.03.2024")) << all.toStdString();
  for (const char* time : {"07:00", "08:00", "09:00", "12:00", "16:00", "18:00", "22:00"})
    EXPECT_EQ(count(0, time), 1) << time;
  EXPECT_EQ(count(0, "20:00"), 0) << "a time with only a sensor reading is not a diary time";
  // Each value in the row of its band.
  for (const auto& [value, label] : {std::pair{"40", "50"}, {"120", "150"}, {"260", "300"}}) {
    const auto cell = textOp(0, value), band = textOp(0, label);
    ASSERT_TRUE(cell && band) << value;
    EXPECT_NEAR(cell->y1, band->y1, 1) << value;
  }
  EXPECT_TRUE(textOp(0, "40")->font.bold);
  EXPECT_EQ(textOp(0, "40")->textColor, kHypoColour);
  EXPECT_FALSE(textOp(0, "120")->font.bold);
  EXPECT_EQ(textOp(0, "260")->textColor, kHyperColour);
  for (const char* amount : {"4,0", "6,0", "10,0", "2,0", "2,5", "500,0", "30", "120/80"})
    EXPECT_EQ(count(0, amount), 1) << amount;
  EXPECT_FALSE(all.contains("130/")) << "a pressure without its diastolic value is not printed";
  // The legends: whole names, the stored separators made commas.
  for (const char* name : {"Actrapid HM", "Actrapid", "Lan,tus,N", "Humalog", "Metformin"})
    EXPECT_EQ(count(0, name), 1) << name;
  EXPECT_TRUE(printed.contains("Insulin und Mahlzeiten"));
  EXPECT_TRUE(printed.contains("Medikamente"));
  EXPECT_TRUE(all.contains("Gewicht: 72,5 kg          Körperfett: 21,5 %"));
  EXPECT_TRUE(all.contains("Krankheit"));
  EXPECT_FALSE(all.contains("Krankenhaus"));
  EXPECT_TRUE(printed.contains("Zeile eins Zeile zwei")) << "the memo prints on one line";
  // The target bands "150" and "100" are shaded.
  int shaded = 0;
  for (const PageOp& op : ops(0, PageOp::Kind::Rectangle))
    shaded += op.brushStyle == zevaro::printer::kBrushSolid && op.brushColor == 0xC0FFC0u;
  EXPECT_EQ(shaded, 2 * 14);
}

// Amounts show as stored in every insulin column, the meal column and the
// medication columns, though the diary holds them as singles (4,95 is
// 4,9499998...): neither rounded to a tenth nor cut.
TEST_F(DailyDiaryTest, AmountsShowAsStored) {
  db.insulin("3/1/2024", "07:00", 4.95, 0)
      .insulin("3/1/2024", "09:00", 0, 0.35)
      .insulin("3/1/2024", "11:00", 1.15, 0, true)
      .insulin("3/1/2024", "13:00", 2.05, 1.0);
  db.meal("3/1/2024", "07:00", 2.35);
  db.medication("3/1/2024", "15:00", 0.25, "Ramipril ", 1);
  ASSERT_TRUE(run("01032024", "01032024"));
  for (const char* amount : {"4,95", "0,35", "1,15", "3,05", "2,35", "0,25"})
    EXPECT_EQ(count(0, amount), 1) << amount;
  for (const char* amount : {"5,0", "4,9", "0,4", "0,3", "1,2", "3,1", "2,4"})
    EXPECT_EQ(count(0, amount), 0) << amount;
}

// A meal bolus and a correction bolus at one time, and two meals at another:
// the day table prints each time's sum, no entry left out.
TEST_F(DailyDiaryTest, TwoEntriesOfOneKindAtOneTimePrintTheirSum) {
  db.insulin("3/1/2024", "07:30", 4, 0, false, "Actrapid")
      .insulin("3/1/2024", "07:30", 2.5, 0, false, "Actrapid");
  db.meal("3/1/2024", "12:00", 3).meal("3/1/2024", "12:00", 1.5);
  ASSERT_TRUE(run("01032024", "01032024"));
  for (const char* amount : {"6,5", "4,5"}) EXPECT_EQ(count(0, amount), 1) << amount;
  for (const char* amount : {"4", "2,5", "3", "1,5"}) EXPECT_EQ(count(0, amount), 0) << amount;
}

TEST_F(DailyDiaryTest, EmptyDaySwitchedRowsMmolAndWeekdays) {
  // Friday 1 to Thursday 7 March 2024; readings on Monday and Wednesday.
  db.glucose("3/4/2024", "08:00", 49).glucose("3/6/2024", "08:00", 171).glucose("3/6/2024", "09:00", 101);
  report->setbgUnit(1);
  report->setParameterBG("10000000000");
  ASSERT_TRUE(run("01032024", "07032024", "2, 4"));
  QStringList printed;
  for (int page = 0; page < report->vsp().pageCount(); ++page) printed += texts(page);
  const QString all = printed.join(" / ");
  EXPECT_TRUE(printed.contains("Montag, 04.03.2024")) << all.toStdString();
  EXPECT_TRUE(printed.contains("Mittwoch, 06.03.2024"));
  EXPECT_FALSE(all.contains("Freitag, 01.03.2024"));
  EXPECT_FALSE(all.contains("Dienstag, 05.03.2024"));
  EXPECT_EQ(printed.count("mmol/l"), 2);
  EXPECT_FALSE(all.contains("Bolus")) << "only the glucose rows are switched on";
  for (const char* label : {"2,8", "5,6", "8,3", "22,2"}) EXPECT_TRUE(printed.contains(label)) << label;
  // Each printed mmol/l value compares its stored mg/dl with the limits.
  for (int page = 0; page < report->vsp().pageCount(); ++page) {
    for (const PageOp& op : report->vsp().pageOps(page)) {
      if (op.text == "2,7") {
        EXPECT_EQ(op.textColor, kHypoColour);
      }
      if (op.text == "9,5") {
        EXPECT_EQ(op.textColor, kHyperColour);
      }
      if (op.text == "5,6" && op.font.bold) ADD_FAILURE() << "5,6 is within the limits";
    }
  }

  // An empty day still prints its heading and one block; every day without
  // a weekday list, none for a list that does not validate.
  report->setParameterBG("");
  ASSERT_TRUE(run("05032024", "05032024", "0"));
  EXPECT_TRUE(texts(0).contains("Dienstag, 05.03.2024"));
  EXPECT_EQ(count(0, "mmol/l"), 1);
  EXPECT_EQ(count(0, "Bolus"), 1);
  EXPECT_EQ(count(0, "OAD 3:"), 0) << "medication 3 is off by default";
  EXPECT_FALSE(texts(0).contains("Insulin und Mahlzeiten"));
  // A weekday list that does not validate prints no day and says so.
  QStringList statuses;
  QObject::connect(report.get(), &Report::StatusChanged, [&](QString& s) { statuses << s; });
  report->vsp().setAction(zevaro::printer::Printer::kActionAbandon);
  report->vsp().StartDoc();
  zevaro::common::ReportParams params;
  params.datefrom = PatientDb::date("3/4/2024");
  params.DateUntil = PatientDb::date("3/6/2024");
  params.Days = "1) OR (1=1";
  report->setDays(params.Days);
  qint16 mode = 0;
  zevaro::report::pageBuilder("print_diary")(*report, params, mode, false);
  EXPECT_EQ(count(0, "mmol/l"), 0);
  EXPECT_FALSE(statuses.isEmpty());
  ASSERT_TRUE(run("06032024", "04032024"));
  EXPECT_EQ(count(0, "mmol/l"), 0) << "a period that ends before it begins prints its header only";
}

// A value colours by the mg/dl stored, whatever unit it is printed in: with
// the limits 51 and 165, 51 mg/dl prints as 2,8 mmol/l (50 read back) and 165
// as 9,2 (166 read back), and neither is marked.
TEST_F(DailyDiaryTest, LimitsMarkTheStoredValueInEitherUnit) {
  db.execute("UPDATE patdat_setup SET BGHypo=51, BGHyper=165");
  db.glucose("3/1/2024", "07:00", 49).glucose("3/1/2024", "08:00", 51);
  db.glucose("3/1/2024", "09:00", 165).glucose("3/1/2024", "10:00", 167);
  struct Case {
    const char* mgdl;
    const char* mmoll;
    std::optional<quint32> colour;
  } cases[] = {{"49", "2,7", kHypoColour},
               {"51", "2,8", std::nullopt},
               {"165", "9,2", std::nullopt},
               {"167", "9,3", kHyperColour}};
  for (const int unit : {0, 1}) {
    SCOPED_TRACE(unit);
    report->setbgUnit(uchar(unit));
    report->setParameterBG("10000000000");
    ASSERT_TRUE(run("01032024", "01032024"));
    for (const Case& c : cases) {
      // The reading's cell, right of a band label of the same text.
      std::optional<PageOp> op;
      for (const PageOp& printed : report->vsp().pageOps(0))
        if (printed.kind == PageOp::Kind::Text && printed.text == (unit == 0 ? c.mgdl : c.mmoll) &&
            (!op || printed.x1 > op->x1))
          op = printed;
      ASSERT_TRUE(op) << c.mgdl;
      EXPECT_EQ(op->font.bold, c.colour.has_value()) << c.mgdl;
      if (c.colour) {
        EXPECT_EQ(op->textColor, *c.colour) << c.mgdl;
      }
    }
  }
}

// Long days break over pages block by block: a page holds as many blocks as
// fit, and a day's heading stands on the page of its first block.
TEST_F(DailyDiaryTest, LongDaysBreakOverPagesWithTheirHeadings) {
  for (const char* day : {"3/1/2024", "3/2/2024", "3/3/2024"})
    for (int i = 0; i < 60; ++i)
      db.glucose(day, QTime(5, 0).addSecs(i * 15 * 60).toString("hh:mm"), 60 + 5 * i);
  ASSERT_TRUE(run("01032024", "03032024"));
  saveRender("diary_long");
  const int pages = report->vsp().pageCount();
  int blocks = 0;
  for (int page = 0; page < pages; ++page) {
    SCOPED_TRACE(page);
    const int onPage = count(page, "mg/dl");
    blocks += onPage;
    if (page < pages - 1) {
      EXPECT_GE(onPage, 2) << "no page holds a single block while more follow";
    }
    const QStringList printed = texts(page);
    // A page that goes on with a day names the day above its first block.
    const auto isHeading = [](const QString& t) { return t.endsWith(".03.2024") && t.contains(", "); };
    const qsizetype firstBlock = printed.indexOf("mg/dl");
    if (firstBlock >= 0) {
      EXPECT_TRUE(std::any_of(printed.begin(), printed.begin() + firstBlock, isHeading))
          << printed.mid(0, firstBlock + 1).join(" / ").toStdString();
    }
    for (qsizetype i = 0; i < printed.size(); ++i) {
      if (isHeading(printed[i])) {
        EXPECT_GE(printed.indexOf("mg/dl", i), 0) << "a day heading without its first block";
      }
    }
  }
  EXPECT_EQ(blocks, 12);
  QStringList all;
  for (int page = 0; page < pages; ++page) all += texts(page);
  EXPECT_TRUE(all.contains("17:45")) << "the 52nd time";
  EXPECT_FALSE(all.contains("18:00")) << "times after the 52nd are not printed";
}

// A day's legends that go to the next page stand there under the day's
// heading, as its blocks do: every page that goes on with a day names it
// above the first thing it prints of it. Days of two blocks and a long
// legend (26 insulins) leave their legends for the next page.
TEST_F(DailyDiaryTest, LegendsOnTheNextPageStandUnderTheirDaysHeading) {
  for (int d = 1; d <= 2; ++d) {
    const QString day = QStringLiteral("3/%1/2024").arg(d);
    for (int i = 0; i < 26; ++i) {
      const QString time = QTime(5, 0).addSecs(i * 20 * 60).toString("hh:mm");
      db.glucose(day, time, 60 + 5 * i).insulin(day, time, 2, 0, false, QStringLiteral("Insulin %1").arg(i));
    }
  }
  ASSERT_TRUE(run("01032024", "02032024"));
  saveRender("diary_legends");
  const auto isHeading = [](const QString& t) { return t.endsWith(".03.2024") && t.contains(", "); };
  const QStringList content = {"mg/dl", "Insulin und Mahlzeiten", "Medikamente"};
  int legendsCarried = 0;
  for (int page = 1; page < report->vsp().pageCount(); ++page) {
    const QStringList printed = texts(page);
    const auto first = std::find_if(printed.begin(), printed.end(),
                                    [&](const QString& t) { return content.contains(t) || isHeading(t); });
    if (first == printed.end()) continue;
    EXPECT_TRUE(isHeading(*first)) << "page " << page + 1 << " goes on with " << first->toStdString()
                                   << " without naming its day";
    const auto next =
        std::find_if(first, printed.end(), [&](const QString& t) { return content.contains(t); });
    legendsCarried += next != printed.end() && *next != QLatin1String("mg/dl");
  }
  EXPECT_GT(legendsCarried, 0) << "no day's legend went to the next page";
}

// A cancel stops the diary after the current day and stays set, so that the
// run ends and discards the document.
TEST_F(DailyDiaryTest, CancelStopsTheWholeRun) {
  for (int d = 1; d <= 5; ++d) db.glucose(QString("3/%1/2024").arg(d), "08:00", 100 + d);
  report->load_bg_limits();
  report->vsp().StartDoc();
  zevaro::common::ReportParams params;
  params.datefrom = PatientDb::date("3/1/2024");
  params.DateUntil = PatientDb::date("3/5/2024");
  auto cancel = QObject::connect(&report->vsp(), &zevaro::printer::Printer::Working,
                                 [&] { report->setCancelPreview(true); });
  diary::print_diary(*report, params);
  QObject::disconnect(cancel);
  EXPECT_TRUE(report->CancelPreview()) << "left for the run";
  QStringList printed;
  for (int page = 0; page < report->vsp().pageCount(); ++page) printed += texts(page);
  EXPECT_TRUE(printed.contains("Freitag, 01.03.2024"));
  EXPECT_FALSE(printed.contains("Samstag, 02.03.2024"));

  report->setCancelPreview(false);
  QSignalSpy ready(report.get(), &Report::OutputReady);
  cancel = QObject::connect(&report->vsp(), &zevaro::printer::Printer::Working,
                            [&] { report->setCancelPreview(true); });
  report->setReportDef("0370103202405032024|0400103202405032024|");
  EXPECT_FALSE(report->CreateReport());
  QObject::disconnect(cancel);
  EXPECT_EQ(ready.count(), 0);
  EXPECT_EQ(report->vsp().pageCount(), 0) << "the document is discarded";
  EXPECT_FALSE(report->CancelPreview());
}

}  // namespace
}  // namespace report_test
