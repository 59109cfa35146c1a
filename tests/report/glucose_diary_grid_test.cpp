// The glucose diary grid: readings by day and time slot, on the printing
// object a host passes and on the report pages of types 8 and 9.
#include "report/table_pages/glucose_diary_grid.h"

#include <QRegularExpression>
#include <QTimer>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "common/language_text.h"
#include "common/registry_access.h"
#include "fixtures/render_output.h"
#include "platform/automation/ole_date.h"
#include "report_fixture.h"

namespace report_test {
namespace {

using zevaro::printer::PageTable;
using zevaro::printer::Printer;
using zevaro::testing::PatientDb;
namespace grid = zevaro::report::diary_grid;

constexpr const char* kRoot = "Software\\Zevaro";
constexpr quint32 kHypoColour = 0x00FF8000;
constexpr quint32 kHyperColour = 0x000000C0;

int seconds(const char* time) {
  return int(std::lround(PatientDb::time(QString::fromLatin1(time)) * 86400));
}

// The patient's windows: the usual meal windows, bedtime over midnight, and
// the four user windows of a new installation (06:00-10:59, 11:00-16:59,
// 17:00-21:59, 22:00-05:59).
grid::TimeSlots usualSlots() {
  const char* times[][2] = {{"06:00", "08:59:59"}, {"09:00", "11:29:59"}, {"11:30", "11:59:59"},
                            {"12:00", "13:59:59"}, {"14:00", "14:59:59"}, {"15:00", "16:59:59"},
                            {"17:00", "18:29:59"}, {"18:30", "21:59:59"}, {"22:00", "05:59:59"},
                            {"06:00", "10:59:59"}, {"11:00", "16:59:59"}, {"17:00", "21:59:59"},
                            {"22:00", "05:59:59"}};
  grid::TimeSlots windows;
  for (int k = 0; k < grid::kSlots; ++k) {
    windows[size_t(k)].From = PatientDb::time(times[k][0]);
    windows[size_t(k)].Until = PatientDb::time(times[k][1]);
  }
  return windows;
}

// The windows that list the reading, with its stored value in each.
std::map<int, int> placed(bool useEvents, const char* time, int value, int event,
                          grid::TimeSlots windows = usualSlots()) {
  grid::GridDay day;
  grid::PeriodFigures period;
  grid::placeReading(windows, useEvents, seconds(time), qint16(value), qint16(event), day, period);
  std::map<int, int> out;
  for (int k = 0; k < grid::kSlotPositions; ++k)
    if (!day.readings[size_t(k)].empty()) out[k] = day.readings[size_t(k)].front();
  return out;
}

TEST(GlucoseDiaryGridPlacement, SlotsOfAReadingByTimeAndByEvent) {
  struct Case {
    const char* what;
    bool useEvents;
    const char* time;
    int event;
    std::map<int, int> windows;
  };
  const Case cases[] = {
      {"by time: the fixed and the user window", false, "07:30", 0, {{0, 120}, {9, 120}}},
      {"by time over midnight", false, "03:00", 0, {{8, 120}, {12, 120}}},
      {"by time at the window's last second", false, "08:59:59", 0, {{0, 120}, {9, 120}}},
      {"event 7 outside the bedtime window", true, "20:00", 7, {{8, -120}, {11, 120}}},
      {"event 7 inside the bedtime window", true, "23:00", 7, {{8, 120}, {12, 120}}},
      {"event 7 in the window's morning part", true, "04:00", 7, {{8, 120}, {12, 120}}},
      {"no meal event: the window of its time", true, "12:30", 0, {{3, 120}, {10, 120}}},
      {"meal event outside its window", true, "10:00", 2, {{0, -120}, {9, 120}}},
      {"meal event at night: its own slot, marked", true, "03:00", 5, {{3, -120}, {12, 120}}},
      {"no meal event at night: the bedtime window", true, "03:00", 0, {{8, 120}, {12, 120}}},
  };
  for (const Case& c : cases) EXPECT_EQ(placed(c.useEvents, c.time, 120, c.event), c.windows) << c.what;

  // Overlapping fixed windows list a reading by time in each of them.
  grid::TimeSlots overlapping = usualSlots();
  overlapping[1].From = PatientDb::time("08:00");
  EXPECT_EQ(placed(false, "08:30", 95, 0, overlapping), (std::map<int, int>{{0, 95}, {1, 95}, {9, 95}}));
  // With events the first fixed window that takes it wins.
  EXPECT_EQ(placed(true, "08:30", 95, 0, overlapping), (std::map<int, int>{{0, 95}, {9, 95}}));
}

TEST(GlucoseDiaryGridPlacement, ThirtyTwoReadingsOfASlotListThirtyOneAndCountAll) {
  grid::GridDay day;
  grid::PeriodFigures period;
  for (int i = 0; i < 32; ++i)
    grid::placeReading(usualSlots(), false, seconds("07:00") + i, 100 + i, 0, day, period);
  EXPECT_EQ(day.readings[0].size(), 31u);
  EXPECT_EQ(period.slotCount[0], 32);
  EXPECT_EQ(period.slotSum[0], 32 * 100 + 31 * 32 / 2);
}

class GlucoseDiaryGridTest : public UserSettingsReportTest {
 protected:
  void SetUp() override {
    UserSettingsReportTest::SetUp();
    const char* prefixes[] = {"BB", "AB", "BL", "AL", "BS", "AS", "BD", "AD", "Bedtime"};
    const grid::TimeSlots windows = usualSlots();
    std::vector<std::pair<QString, QVariant>> setup = {{"pat_id", 1}, {"BGHyper", 180}, {"BGHypo", 70}};
    for (int k = 0; k < 9; ++k) {
      setup.emplace_back(QString(prefixes[k]) + "_From", windows[size_t(k)].From);
      setup.emplace_back(QString(prefixes[k]) + "_Until", windows[size_t(k)].Until);
    }
    db.row("patdat_setup", {{"pat_id", 1}});
    QString assignments;
    for (const auto& [column, value] : setup)
      assignments +=
          (assignments.isEmpty() ? "" : ", ") + column + " = " + QString::number(value.toDouble(), 'g', 17);
    db.execute("UPDATE patdat_setup SET " + assignments);
    report->setcolorBGHypo(kHypoColour);
    report->setcolorBGHyper(kHyperColour);
  }
  static void option(const char* name, const char* value) { userSetting("BGDiary", name, value); }

  // The grid of the period on the host's own printing object.
  QString print(bool compact, const char* from, const char* until, const QString& days = QString()) {
    const QVariant h = QVariant::fromValue<QObject*>(&host);
    const QVariant first = PatientDb::date(from), last = PatientDb::date(until);
    return compact ? report->CreateRTFReport_Compact(h, first, last, 0.0, 0.0, days, "", "")
                   : report->CreateRTFReport(h, first, last, 0.0, 0.0, days, "", "");
  }
  const PageTable& table() const { return host.table(); }
  QStringList row(int r) const { return table().rows.value(r); }
  QString cell(int r, int c) const { return table().cellText(r, c); }
  int bodyRows() const { return table().bodyRowCount(); }
  QStringList hostTexts() const {
    QStringList out;
    for (int page = 0; page < host.pageCount(); ++page)
      for (const PageOp& op : host.pageOps(page))
        if (op.kind == PageOp::Kind::Text) out.append(op.text);
    return out;
  }

  // Runs a report definition of one entry over the period.
  bool run(const char* type, const char* from, const char* until) {
    const QDate f = QDate::fromString(from, "M/d/yyyy"), u = QDate::fromString(until, "M/d/yyyy");
    report->setReportDef(QString(type) + f.toString("ddMMyyyy") + u.toString("ddMMyyyy") + "00002359|");
    return report->CreateReport();
  }
  void render(const QString& name) {
    for (int page = 0; page < report->vsp().pageCount(); ++page)
      zevaro::test::saveRender(report->vsp().document().renderPage(page, 100),
                               name + "-" + QString::number(page + 1));
  }

  Printer host;
};

TEST_F(GlucoseDiaryGridTest, FullGridListsEachDaysReadingsUnderTheirSlots) {
  db.glucose("3/4/2030", "07:30", 120).glucose("3/4/2030", "07:45", 140).glucose("3/4/2030", "08:10", 65);
  db.glucose("3/4/2030", "12:30", 190).glucose("3/4/2030", "12:40", 5, 4);  // bloodtype 4: not a reading
  db.glucose("3/6/2030", "23:30", 110);
  EXPECT_EQ(print(false, "3/1/2030", "3/31/2030"), "");

  // Date column and the thirteen windows; the times shown under each name.
  ASSERT_EQ(table().columns.size(), 14);
  EXPECT_EQ(cell(0, 1), "Datum");
  EXPECT_EQ(cell(0, 2), "vor dem Frühstück\r\n(06:00-08:59)");
  EXPECT_EQ(cell(0, 10), "vor dem Schlafengehen\r\n(22:00-05:59)");
  EXPECT_EQ(cell(0, 11), "Morgens\r\n(06:00-10:59)");
  EXPECT_NEAR(table().columns[1].width, 18.5 * 1440 / 25.4, 1) << "240 mm over 13 windows";

  // 4 March: three readings before breakfast give the first row and two more.
  EXPECT_EQ(cell(1, 1), "04.03.2030\r\nMontag");
  EXPECT_EQ(cell(1, 2), "120");
  EXPECT_EQ(cell(1, 5), "190");
  EXPECT_EQ(cell(2, 1), "");
  EXPECT_EQ(cell(2, 2), "140");
  EXPECT_EQ(cell(3, 2), "65");
  EXPECT_EQ(cell(3, 11), "65");
  EXPECT_EQ(row(4).join(""), "") << "the separator row";
  // 6 March, then the closing row.
  EXPECT_EQ(cell(5, 1), "06.03.2030\r\nMittwoch");
  EXPECT_EQ(cell(5, 10), "110");
  EXPECT_EQ(cell(5, 14), "110");
  ASSERT_EQ(bodyRows(), 7);
  EXPECT_EQ(cell(7, 1), "Gesamt");
  EXPECT_EQ(cell(7, 2), "108 mg/dl") << "(120 + 140 + 65) / 3";
  EXPECT_EQ(cell(7, 3), "") << "no reading after breakfast";

  // Every cell at 8 points, the closing row bold, the limits coloured.
  EXPECT_EQ(table().resolved(1, 2).fontSize, 8.0);
  EXPECT_EQ(table().resolved(7, 1).bold, true);
  EXPECT_EQ(table().resolved(1, 2).bold, false);
  EXPECT_EQ(table().resolved(3, 2).textColor, kHypoColour) << "65 is below the hypo limit of 70";
  EXPECT_EQ(table().resolved(1, 5).textColor, kHyperColour) << "190 is above the hyper limit of 180";
  EXPECT_FALSE(table().resolved(1, 2).textColor.has_value());
  EXPECT_EQ(report->bgHyper(), 180) << "the patient's limits stay in the report";
  EXPECT_EQ(report->bgHypo().toInt(), 70);
  EXPECT_EQ(host.pageCount(), 1);
  EXPECT_EQ(report->vsp().pageCount(), 0) << "the grid goes onto the host's object only";
}

TEST_F(GlucoseDiaryGridTest, StatisticsColumnsAndClosingFigures) {
  for (const char* name : {"cShowNo", "cShowAvg", "cShowMin", "cShowMax", "cShowSD"}) option(name, "-1");
  db.glucose("3/4/2030", "07:30", 100).glucose("3/4/2030", "12:30", 181).glucose("3/4/2030", "19:00", 150);
  db.glucose("3/5/2030", "07:30", 70);
  print(true, "3/4/2030", "3/5/2030");
  ASSERT_EQ(row(0).size(), 10);
  EXPECT_EQ(row(0).mid(0, 6), (QStringList{"Datum", "Anzahl", "SD", "Mittelwert", "Minimum", "Maximum"}));
  EXPECT_EQ(cell(0, 7), "Morgens\r\n(06:00-10:59)");
  EXPECT_NEAR(table().columns[6].width, 15.0 * 1440 / 25.4, 1) << "(135 - 5 x 15) / 4";
  // Day 1: 3 readings, mean 143.67, SD 40.5; day 2 a single reading.
  EXPECT_EQ(row(1).mid(1, 5), (QStringList{"3", "41", "144", "100", "181"}));
  EXPECT_EQ(row(1).mid(6), (QStringList{"100", "181", "150", ""}));
  const int day2 = 3;  // after the separator
  EXPECT_EQ(row(day2).mid(1, 5), (QStringList{"1", "0", "70", "70", "70"}));
  // The average of the day averages (round(143.67 + 70) = 214, / 2), not of
  // all readings; the closing row has no deviation.
  const int closing = bodyRows();
  EXPECT_EQ(row(closing).mid(0, 6), (QStringList{"Gesamt", "4", "", "107 mg/dl", "70 mg/dl", "181 mg/dl"}));
  EXPECT_EQ(cell(closing, 7), "85 mg/dl");
  // The count and deviation columns are not coloured, the others are.
  EXPECT_FALSE(table().resolved(day2, 2).textColor.has_value());
  EXPECT_EQ(table().resolved(day2, 4).textColor, kHypoColour) << "equal to the hypo limit";
  EXPECT_EQ(table().resolved(1, 6).textColor, kHyperColour);
}

// A value colours by the mg/dl stored, whatever unit it is printed in: 71
// mg/dl prints as 3,9 mmol/l, which would read back as 70, the hypo limit.
TEST_F(GlucoseDiaryGridTest, LimitsColourTheStoredValueInEitherUnit) {
  db.glucose("3/4/2030", "07:30", 70).glucose("3/4/2030", "08:00", 71).glucose("3/4/2030", "08:30", 180);
  for (const int unit : {0, 1}) {
    SCOPED_TRACE(unit);
    report->setbgUnit(uchar(unit));
    print(true, "3/4/2030", "3/4/2030");
    EXPECT_EQ(cell(2, 2), unit == 0 ? "71" : "3,9");
    EXPECT_EQ(table().resolved(1, 2).textColor, kHypoColour) << "70 is the hypo limit";
    EXPECT_FALSE(table().resolved(2, 2).textColor.has_value()) << "71 is above the hypo limit";
    EXPECT_EQ(table().resolved(3, 2).textColor, kHyperColour) << "180 is the hyper limit";
  }
}

// The grid takes the patient's limits into the report, and the host answers
// the notice of the first with limits of its own: the host's last write
// stands after the grid, and the grid colours by the limits it took.
TEST_F(GlucoseDiaryGridTest, LimitsTheHostWritesInTheGridsNoticeStandAndTheGridColoursByThePatients) {
  db.glucose("3/4/2030", "07:30", 70).glucose("3/4/2030", "08:00", 71).glucose("3/4/2030", "08:30", 180);
  struct Case {
    const char* name;
    const char* notice;
    std::function<void()> answer;
    int hypo;
    int hyper;
  };
  const Case cases[] = {
      {"a hypo limit", "BGHyper", [this] { report->setbgHypo(100); }, 100, 180},
      {"a hyper limit", "BGHyper", [this] { report->setbgHyper(60); }, 70, 60},
      {"a hypo limit at the hypo notice", "BGHypo", [this] { report->setbgHypo(100); }, 100, 180},
      {"a hyper limit at the hypo notice", "BGHypo", [this] { report->setbgHyper(60); }, 70, 60},
      {"both limits at the hypo notice", "BGHypo",
       [this] {
         report->setbgHyper(150);
         report->setbgHypo(90);
       },
       90, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    report->setbgHypo(50);
    report->setbgHyper(250);
    bool answered = false;
    QObject context;
    QObject::connect(report.get(), &Report::propertyChanged, &context, [&](const QString& name) {
      if (name != QLatin1String(c.notice) || std::exchange(answered, true)) return;
      c.answer();
    });
    print(true, "3/4/2030", "3/4/2030");
    EXPECT_TRUE(answered);
    EXPECT_EQ(report->bgHypo().toInt(), c.hypo);
    EXPECT_EQ(report->bgHyper(), c.hyper);
    EXPECT_EQ(table().resolved(1, 2).textColor, kHypoColour) << "70 is the patient's hypo limit";
    EXPECT_FALSE(table().resolved(2, 2).textColor.has_value()) << "71 is inside the patient's limits";
    EXPECT_EQ(table().resolved(3, 2).textColor, kHyperColour) << "180 is the patient's hyper limit";
  }
}

// The host destroys the report in its answer to the notice of either limit
// the grid takes and goes on with a report of its own: the grid ends there,
// nothing reaches the host's code, and the host's next statements run.
TEST_F(GlucoseDiaryGridTest, AReportTheHostDestroysInTheGridsNoticeEndsTheGridOnly) {
  db.glucose("3/4/2030", "07:30", 70);
  for (const char* notice : {"BGHyper", "BGHypo"}) {
    SCOPED_TRACE(notice);
    if (!report) {
      report = std::make_unique<Report>();
      report->setDatabaseName(db.path());
      report->setPatientID(1);
    }
    report->setbgHypo(50);
    report->setbgHyper(250);
    bool next = false;
    bool thrown = false;
    std::unique_ptr<Report> after;
    QObject::connect(report.get(), &Report::propertyChanged, report.get(), [&](const QString& name) {
      if (name != QLatin1String(notice) || !report) return;
      try {
        report.reset();
        after = std::make_unique<Report>();
        after->setbgHypo(60);
        next = true;
      } catch (...) {
        thrown = true;
      }
    });
    const QVariant h = QVariant::fromValue<QObject*>(&host);
    Report* printing = report.get();
    printing->CreateRTFReport(h, PatientDb::date("3/4/2030"), PatientDb::date("3/4/2030"), 0.0, 0.0, "", "",
                              "");
    EXPECT_FALSE(report);
    EXPECT_TRUE(next);
    EXPECT_FALSE(thrown);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->bgHypo().toInt(), 60);
  }
}

// The host answers the notice of a limit the grid takes by asking the same
// report for the grid again, full or compact, onto its object or onto another
// one, or by deleting the object the grid is printed on. The host's run
// replaces the running one: each object holds what a run left alone prints
// onto it (the host's call's grid once, nothing of the outer run), and the
// host's next statements run.
TEST_F(GlucoseDiaryGridTest, AGridTheHostAsksForAgainInTheGridsNoticeReplacesTheRunningOne) {
  db.glucose("3/4/2030", "07:30", 70).glucose("3/4/2030", "12:30", 190).glucose("3/5/2030", "08:00", 120);
  const auto texts = [](const Printer& printer) {
    QStringList out;
    for (int page = 0; page < printer.pageCount(); ++page)
      for (const PageOp& op : printer.pageOps(page))
        if (op.kind == PageOp::Kind::Text) out.append(op.text);
    return out;
  };
  const auto grid = [&](Printer& onto, bool compact, const char* until) {
    const QVariant h = QVariant::fromValue<QObject*>(&onto);
    const QVariant first = PatientDb::date("3/4/2030"), last = PatientDb::date(until);
    return compact ? report->CreateRTFReport_Compact(h, first, last, 0.0, 0.0, "", "", "")
                   : report->CreateRTFReport(h, first, last, 0.0, 0.0, "", "", "");
  };
  // What a run left alone prints onto a new object.
  const auto alone = [&](bool compact, const char* until) {
    Printer onto;
    grid(onto, compact, until);
    return texts(onto);
  };
  const struct {
    const char* name;
    bool outerCompact;
    bool innerCompact;
    bool sameObject;
    bool deleteObject;
  } cases[] = {{"the full grid again on the same object", false, false, true, false},
               {"the compact grid on the same object", false, true, true, false},
               {"the full grid on another object", true, false, false, false},
               {"the object deleted", false, false, false, true}};
  for (const char* notice : {"BGHyper", "BGHypo"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(notice) + ", " + c.name);
      const QStringList outerAlone = alone(c.outerCompact, "3/5/2030");
      const QStringList innerAlone = alone(c.innerCompact, "3/4/2030");
      auto outer = std::make_unique<Printer>();
      Printer other;
      bool answered = false;
      bool next = false;
      bool thrown = false;
      QObject context;
      QObject::connect(report.get(), &Report::propertyChanged, &context, [&](const QString& name) {
        if (name != QLatin1String(notice) || std::exchange(answered, true)) return;
        try {
          if (c.deleteObject) {
            outer.reset();
          } else {
            grid(c.sameObject ? *outer : other, c.innerCompact, "3/4/2030");
          }
          next = true;
        } catch (...) {
          thrown = true;
        }
      });
      grid(*outer, c.outerCompact, "3/5/2030");
      QObject::disconnect(report.get(), &Report::propertyChanged, &context, nullptr);
      ASSERT_TRUE(answered);
      EXPECT_TRUE(next);
      EXPECT_FALSE(thrown);
      if (c.deleteObject) {
        EXPECT_FALSE(outer);
      } else if (c.sameObject) {
        EXPECT_EQ(texts(*outer).join(u'|').toStdString(), innerAlone.join(u'|').toStdString());
      } else {
        EXPECT_EQ(texts(other).join(u'|').toStdString(), innerAlone.join(u'|').toStdString());
        EXPECT_EQ(texts(*outer).join(u'|').toStdString(), "");
      }
      if (!c.deleteObject) {
        EXPECT_EQ(report->bgHypo().toInt(), 70) << "the patient's limits, as the host's run took them";
        EXPECT_EQ(report->bgHyper(), 180);
      }
      // The report works on afterwards.
      EXPECT_EQ(alone(c.outerCompact, "3/5/2030").join(u'|').toStdString(),
                outerAlone.join(u'|').toStdString());
    }
  }
}

TEST_F(GlucoseDiaryGridTest, MmolGridColoursTheStoredValuesAndKeepsDeviationInMgdl) {
  option("cShowSD", "1");
  report->setbgUnit(1);
  db.glucose("3/4/2030", "07:30", 70).glucose("3/4/2030", "08:00", 180).glucose("3/4/2030", "08:30", 125);
  print(true, "3/4/2030", "3/4/2030");
  EXPECT_EQ(cell(1, 2), "55");
  EXPECT_EQ(cell(1, 3), "3,9");
  EXPECT_EQ(table().resolved(1, 3).textColor, kHypoColour) << "70 stored";
  EXPECT_EQ(cell(2, 3), "10,0");
  EXPECT_EQ(table().resolved(2, 3).textColor, kHyperColour) << "180 stored";
  EXPECT_FALSE(table().resolved(3, 3).textColor.has_value());
  EXPECT_EQ(cell(bodyRows(), 3), "6,9 mmol/l");
}

TEST_F(GlucoseDiaryGridTest, EventPlacementMarksAndNoteGoToTheHostsObject) {
  option("UseEvents", "-1");
  db.glucose("3/4/2030", "20:00", 130, 0, 7).glucose("3/4/2030", "23:00", 140, 0, 7);
  print(false, "3/4/2030", "3/4/2030");
  EXPECT_EQ(cell(0, 10), "vor dem Schlafengehen") << "fixed windows without their times";
  EXPECT_EQ(cell(0, 11), "Morgens\r\n(06:00-10:59)");
  EXPECT_EQ(cell(1, 10), "130*");
  EXPECT_EQ(cell(2, 10), "140");
  EXPECT_FALSE(hostTexts().filter("(" + zevaro::common::loadres(3900).value() + ")").isEmpty())
      << hostTexts().join(" / ").toStdString();
  EXPECT_EQ(report->vsp().pageCount(), 0) << "nothing on the report's own surface";
}

TEST_F(GlucoseDiaryGridTest, WeekdaysOfThePeriodAndAPeriodWithoutReadings) {
  option("cShowNo", "-1");
  db.glucose("3/4/2030", "07:30", 100).glucose("3/5/2030", "07:30", 110).glucose("3/6/2030", "07:30", 120);
  struct Case {
    QString days;
    QStringList dates;
  };
  const Case cases[] = {{"", {"04.03.2030", "05.03.2030", "06.03.2030"}},
                        {"0", {"04.03.2030", "05.03.2030", "06.03.2030"}},
                        {"2, 4", {"04.03.2030", "06.03.2030"}},
                        {"1) OR (1=1", {}}};
  for (const Case& c : cases) {
    report->setstatus(QString());
    print(false, "3/1/2030", "3/31/2030", c.days);
    QStringList dates;
    for (int r = 1; r < bodyRows(); ++r)
      if (!cell(r, 1).isEmpty()) dates << cell(r, 1).section("\r\n", 0, 0);
    EXPECT_EQ(dates, c.dates) << c.days.toStdString();
    EXPECT_EQ(!report->status().isEmpty(), c.dates.isEmpty()) << "an invalid list is said";
  }
  // The invalid list printed the header row and the closing row only.
  ASSERT_EQ(bodyRows(), 1);
  EXPECT_EQ(row(1).mid(0, 2), (QStringList{"Gesamt", "0"}));
  EXPECT_EQ(cell(1, 3), "");
}

TEST_F(GlucoseDiaryGridTest, StoredSlotNamesStayInTheirOwnHeaderCell) {
  zevaro::common::RegWriteString(zevaro::common::HKEY_CURRENT_USER, kRoot, "TimeSlotDesc1",
                                 "Früh|stück;Snack");
  option("cShowTZ0", "0");
  db.glucose("3/4/2030", "07:30", 100);
  print(false, "3/4/2030", "3/4/2030");
  ASSERT_EQ(table().columns.size(), 13) << "one slot column switched off";
  ASSERT_EQ(row(0).size(), 13);
  EXPECT_EQ(cell(0, 10), "Früh,stück,Snack\r\n(06:00-10:59)");
  EXPECT_EQ(cell(1, 10), "100");
  EXPECT_EQ(cell(1, 2), "") << "after breakfast: the first shown slot";
}

TEST_F(GlucoseDiaryGridTest, ACancelStopsTheGridAndTheWholeRun) {
  for (int day = 1; day <= 20; ++day) db.glucose(QString("3/%1/2030").arg(day), "07:30", 100 + day);
  // A grid of its own: stopped while it reads, nothing printed, the cancel
  // used up.
  QTimer::singleShot(0, [&] { report->setCancelPreview(true); });
  print(false, "3/1/2030", "3/31/2030");
  EXPECT_EQ(host.pageCount(), 0);
  EXPECT_FALSE(report->CancelPreview());

  // In a run: the run ends without a document.
  QSignalSpy ready(report.get(), &Report::OutputReady);
  int pumped = 0;
  QObject::connect(&report->vsp(), &Printer::Working, [&] {
    if (++pumped == 1) QTimer::singleShot(0, [&] { report->setCancelPreview(true); });
  });
  report->setReportDef("009010320303103203000002359|016010320303103203000002359|");
  EXPECT_FALSE(report->CreateReport());
  EXPECT_EQ(ready.count(), 0);
  EXPECT_EQ(report->vsp().pageCount(), 0) << "the document is discarded";
  EXPECT_FALSE(report->CancelPreview());
}

TEST_F(GlucoseDiaryGridTest, ReportPagesOfTheFullAndTheCompactGrid) {
  for (const char* name : {"cShowNo", "cShowAvg", "cShowMin", "cShowMax"}) option(name, "-1");
  const char* times[] = {"07:10", "09:40", "12:15", "15:30", "18:00", "22:30", "02:10"};
  QDate day(2030, 3, 1);
  for (int d = 0; d < 45; ++d, day = day.addDays(1))
    for (int t = 0; t < 7; ++t)
      if ((d + t) % 3 != 0) db.glucose(day.toString("M/d/yyyy"), times[t], 60 + (d * 37 + t * 23) % 180);
  ASSERT_TRUE(run("009", "3/1/2030", "4/14/2030"));
  EXPECT_EQ(report->vsp().Orientation(), zevaro::printer::kLandscape);
  const int pages = report->vsp().pageCount();
  EXPECT_GE(pages, 3) << "45 days break over pages";
  EXPECT_LE(pages, 8) << "a page holds many days, not one block";
  // A continued page takes the table up again at its top margin.
  double top = 1e9;
  for (const PageOp& op : ops(1, PageOp::Kind::Text)) top = std::min(top, op.y1);
  EXPECT_LT(top, 25 * 1440 / 25.4);
  static const QRegularExpression twoDigitYear(R"(\b\d\d\.\d\d\.\d\d(?!\d))");
  for (int page = 0; page < pages; ++page) {
    const QStringList t = texts(page);
    EXPECT_TRUE(t.contains("Datum")) << "the heading row on page " << page + 1;
    EXPECT_TRUE(t.filter(twoDigitYear).isEmpty()) << "four-digit years on page " << page + 1;
  }
  EXPECT_TRUE(texts(0).contains("Blutzucker-Tagebuch"));
  EXPECT_TRUE(texts(0).contains("01.03.2030"));
  EXPECT_TRUE(texts(pages - 1).contains("Gesamt"));
  render("glucose-diary-grid");

  ASSERT_TRUE(run("008", "3/1/2030", "3/10/2030"));
  EXPECT_EQ(report->vsp().Orientation(), zevaro::printer::kPortrait);
  EXPECT_EQ(report->vsp().table().columns.size(), 9);
  EXPECT_TRUE(texts(0).contains("Nachts"));
  render("glucose-diary-grid-compact");
}

// Days of several rows each over many pages: no day is split, every page
// takes the table up with a row that names its day.
TEST_F(GlucoseDiaryGridTest, EveryPageOfTheFullGridBeginsWithADate) {
  QDate day(2030, 3, 1);
  for (int d = 0; d < 40; ++d, day = day.addDays(1))
    for (const char* time : {"07:10", "07:40", "08:10", "08:40", "12:15", "12:45", "18:00", "18:20"})
      db.glucose(day.toString("M/d/yyyy"), time, 90 + d);
  ASSERT_TRUE(run("009", "3/1/2030", "4/9/2030"));
  const int pages = report->vsp().pageCount();
  ASSERT_GE(pages, 3);
  static const QRegularExpression date(R"(^\d\d\.\d\d\.\d{4}$)");
  int dates = 0;
  for (int page = 0; page < pages; ++page) {
    SCOPED_TRACE(page);
    const QList<PageOp> onPage = ops(page, PageOp::Kind::Text);
    double heading = -1;
    for (const PageOp& op : onPage)
      if (op.text == "Datum") heading = op.y1;
    ASSERT_GE(heading, 0);
    // No reading stands above the first date under the heading row.
    static const QRegularExpression reading(R"(^\d{2,3}$)");
    double firstDate = 1e12, firstReading = 1e12;
    for (const PageOp& op : onPage) {
      if (op.y1 <= heading) continue;
      if (date.match(op.text).hasMatch()) {
        firstDate = std::min(firstDate, op.y1);
        ++dates;
      }
      if (reading.match(op.text).hasMatch()) firstReading = std::min(firstReading, op.y1);
    }
    ASSERT_LT(firstDate, 1e12) << "a date on the page";
    EXPECT_GE(firstReading, firstDate - 5) << "the first row under the heading names its day";
  }
  EXPECT_EQ(dates, 40) << "each day's date once";
}

}  // namespace
}  // namespace report_test
