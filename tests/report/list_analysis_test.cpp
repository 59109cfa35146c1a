// The list analysis of glucose and blood pressure by interval.
#include "report/table_pages/list_analysis.h"

#include <QProcess>

#include "platform/automation/ole_date.h"
#include "report_fixture.h"

namespace report_test {
namespace {

using zevaro::testing::PatientDb;
namespace la = zevaro::report::list_analysis;

class ListAnalysisTest : public ShippedPackReportTest {
 protected:
  void SetUp() override {
    ShippedPackReportTest::SetUp();
    db.row("patdat_setup", {{"pat_id", 1}, {"BGHyper", 170}, {"BGHypo", 50}});
  }
  void run(int type, const QString& from, const QString& until) {
    report->setReportDef(QString::number(type).rightJustified(3, '0') + from + until + "00002359|");
    ASSERT_TRUE(report->CreateReport());
  }
};

QStringList labels(const QList<la::Interval>& list) {
  QStringList out;
  for (const la::Interval& i : list)
    out << zevaro::automation::oleToDate(i.first).toString("yyyy-MM-dd") + "/" +
               zevaro::automation::oleToDate(i.last).toString("yyyy-MM-dd");
  return out;
}

double day(int y, int m, int d) {
  return zevaro::automation::toOleDate(QDate(y, m, d));
}

TEST_F(ListAnalysisTest, IntervalsRunOverWholeCalendarUnitsInOrder) {
  struct Case {
    qint16 interval;
    double first, last;
    QStringList spans;
  };
  const Case cases[] = {
      {2,
       day(2024, 1, 15),
       day(2024, 3, 10),
       {"2024-01-01/2024-01-31", "2024-02-01/2024-02-29", "2024-03-01/2024-03-31"}},
      {1,
       day(2024, 3, 1),
       day(2024, 3, 20),
       {"2024-03-01/2024-03-07", "2024-03-08/2024-03-14", "2024-03-15/2024-03-21"}},
      {3,
       day(2024, 6, 3),
       day(2024, 10, 2),
       {"2024-04-01/2024-06-30", "2024-07-01/2024-09-30", "2024-10-01/2024-12-31"}},
      {5, day(2005, 3, 1), day(2006, 2, 28), {"2005-01-01/2005-12-31", "2006-01-01/2006-12-31"}},
      // Half-years from the one that holds the first day to the one that holds the last.
      {4, day(2024, 8, 1), day(2025, 2, 1), {"2024-07-01/2024-12-31", "2025-01-01/2025-06-30"}},
      {4, day(2024, 2, 1), day(2024, 3, 1), {"2024-01-01/2024-06-30"}},
      {2, day(2024, 3, 1), day(2024, 2, 1), {}},
      {7, day(2024, 3, 1), day(2024, 3, 5), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.interval);
    EXPECT_EQ(labels(la::intervals(c.interval, c.first, c.last, false)), c.spans);
  }
}

TEST_F(ListAnalysisTest, GlucoseByMonthWithMarks) {
  db.glucose("1/3/2024", "08:00", 40).glucose("1/20/2024", "08:00", 100);
  db.glucose("3/25/2024", "08:00", 230).glucose("3/26/2024", "23:30", 100);
  report->setParameterBG("StatInterval=2");
  run(42, "15012024", "10032024");
  const QStringList printed = allTexts();
  const QString all = printed.join('\n');
  const auto at = [&](const QString& label) {
    for (qsizetype i = 0; i < printed.size(); ++i)
      if (printed[i].trimmed() == label) return i;
    return qsizetype(-1);
  };
  const qsizetype jan = at("Jan 2024"), feb = at("Feb 2024"), mar = at("Mär 2024");
  ASSERT_GE(jan, 0) << all.toStdString();
  EXPECT_LT(jan, feb);
  EXPECT_LT(feb, mar);
  // January counts the reading of the 3rd, before the period.
  EXPECT_EQ(printed.value(jan + 1), "2");
  EXPECT_EQ(printed.value(jan + 2), "40 (-)");
  EXPECT_EQ(printed.value(jan + 3), "70");
  EXPECT_EQ(printed.value(feb + 1), "0");
  EXPECT_EQ(printed.value(mar + 1), "2");
  EXPECT_EQ(printed.value(mar + 3), "165");
  EXPECT_GE(printed.indexOf("230 (++)"), 0);
}

TEST_F(ListAnalysisTest, DaysInDateOrderAndGroupHeadingAboveFirstRowOfEachPage) {
  for (int d = 1; d <= 28; ++d) {
    for (int m = 1; m <= 3; ++m) {
      db.pressure(QString("%1/%2/2024").arg(m).arg(d), "08:00", 120 + d, 80, 70);
    }
  }
  report->setParameterBP("StatInterval=0");
  report->setbpSysTargetFrom(100);
  report->setbpSysTargetUntil(140);
  run(43, "01012024", "31032024");
  ASSERT_GE(report->vsp().pageCount(), 2);
  if (const QString folder = qEnvironmentVariable("REPORT_DEMO_DIR"); !folder.isEmpty()) {
    ASSERT_TRUE(report->vsp().document().writePdf(folder + "/list_analysis_bp.pdf", "Listenauswertung"));
    QProcess::execute("pdftoppm",
                      {"-r", "60", "-png", folder + "/list_analysis_bp.pdf", folder + "/list_analysis_bp"});
  }
  for (int page = 0; page < report->vsp().pageCount(); ++page) {
    const QStringList onPage = texts(page);
    const qsizetype heading = onPage.indexOf("Systole");
    ASSERT_GE(heading, 0) << page;
    // No day row stands above the group heading on its page.
    for (qsizetype i = 0; i < heading; ++i)
      EXPECT_FALSE(onPage[i].contains(".2024 ") && onPage[i].size() == 10);
    const qsizetype firstDay = [&] {
      for (qsizetype i = 0; i < onPage.size(); ++i)
        if (onPage[i].size() == 10 && onPage[i].endsWith(".2024") && i > 8) return i;
      return qsizetype(-1);
    }();
    if (firstDay >= 0) {
      EXPECT_LT(heading, firstDay) << page;
    }
  }
  const QStringList printed = allTexts();
  EXPECT_LT(printed.indexOf("28.01.2024"), printed.indexOf("01.02.2024"));
  EXPECT_LT(printed.indexOf("01.02.2024"), printed.indexOf("02.02.2024"));
  EXPECT_GE(printed.indexOf("148 (+)"), 0);
}

// The count of a pressure row is that of the readings whose means stand
// beside it: a diastolic without a systolic (0/80) is one, a line with only a
// pulse (0/0) none. Each day's row against its readings, counted by hand.
TEST_F(ListAnalysisTest, PressureCountAgreesWithTheMeansBesideIt) {
  db.pressure("3/4/2024", "08:00", 120, 80, 70).pressure("3/4/2024", "09:00", 0, 90, 0);  // 2 readings
  db.pressure("3/5/2024", "08:00", 0, 80, 0);                                             // a diastolic alone
  db.pressure("3/6/2024", "08:00", 0, 0, 64);                                             // a pulse alone
  db.pressure("3/7/2024", "08:00", 140, 0, 0);                                            // a systolic alone
  report->setStatInterval(0);
  zevaro::common::ReportParams params;
  params.PatientID = 1;
  params.datefrom = day(2024, 3, 4);
  params.DateUntil = day(2024, 3, 7);
  params.TimeFrom = 0;
  params.TimeUntil = 0.99;
  report->vsp().StartDoc();
  la::print_list_analysis(*report, params, 1);
  report->vsp().EndDoc();
  const QStringList printed = texts(0);
  const struct {
    const char* day;
    const char* count;
    const char* diastolicMean;  // the second figure after the count's systolic ones
  } cases[] = {{"04.03.2024", "2", "85"},
               {"05.03.2024", "1", "80"},
               {"06.03.2024", "0", nullptr},
               {"07.03.2024", "1", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.day);
    const qsizetype row = printed.lastIndexOf(QString::fromLatin1(c.day));  // past the page header
    ASSERT_GE(row, 0) << printed.join('|').toStdString();
    EXPECT_EQ(printed.value(row + 1), c.count);
    const QStringList rest = printed.mid(row + 2, 9);
    if (c.diastolicMean != nullptr) {
      EXPECT_TRUE(rest.contains(QString::fromLatin1(c.diastolicMean))) << rest.join('|').toStdString();
    }
  }
}

// A list that runs over several pages: every page shows the column headings
// (under the group heading for blood pressure) above its first row.
TEST_F(ListAnalysisTest, EveryPageShowsTheColumnHeadingsAboveItsRows) {
  for (int d = 1; d <= 28; ++d)
    for (int m = 1; m <= 3; ++m) {
      const QString day = QString("%1/%2/2024").arg(m).arg(d);
      db.glucose(day, "08:00", 100 + d).pressure(day, "08:00", 120 + d, 80, 70);
    }
  struct Case {
    int type;
    QString columnHeading;  // one cell of the column heading row, once per page
  };
  for (const Case& c : {Case{42, "Abweichung"}, Case{43, "Abw."}}) {
    SCOPED_TRACE(c.type);
    report->setParameterBG("StatInterval=0");
    report->setParameterBP("StatInterval=0");
    run(c.type, "01012024", "31032024");
    ASSERT_GE(report->vsp().pageCount(), 2);
    int rows = 0;
    const auto isDay = [](const QString& t) { return t.size() == 10 && t.endsWith(".2024") && t[2] == '.'; };
    for (int page = 0; page < report->vsp().pageCount(); ++page) {
      const QStringList onPage = texts(page);
      const qsizetype heading = onPage.indexOf(c.columnHeading);
      ASSERT_GE(heading, 0) << "page " << page << ": " << onPage.join(" / ").toStdString();
      EXPECT_EQ(onPage.count(c.columnHeading), c.type == 43 ? 2 : 1) << "page " << page;
      if (c.type == 43) {
        EXPECT_LT(onPage.indexOf("Systole"), heading) << "page " << page << ": group heading above";
      }
      // Above the headings only the page header with the entry's period,
      // repeated on every page.
      EXPECT_TRUE(onPage.mid(0, heading).contains("Erika Muster")) << "page " << page;
      for (qsizetype i = 0; i < heading; ++i) {
        if (isDay(onPage[i])) {
          EXPECT_TRUE(onPage[i] == "01.01.2024" || onPage[i] == "31.03.2024") << onPage[i].toStdString();
        }
      }
      for (qsizetype i = heading; i < onPage.size(); ++i) rows += isDay(onPage[i]);
    }
    EXPECT_EQ(rows, 3 * 28) << "every day with readings once";
  }
}

// The weekday list and the value condition reach the query only in their
// parsed forms: a text that does not parse counts no reading at all.
TEST_F(ListAnalysisTest, WeekdaysAndValueConditionOnlyAsParsed) {
  db.glucose("3/4/2024", "08:00", 100).glucose("3/5/2024", "08:00", 200).glucose("3/6/2024", "08:00", 300);
  report->setStatInterval(5);
  struct Case {
    QString days, criteria, count;
  };
  const Case cases[] = {
      {"", "", "3"},           {"2, 3", "", "2"},  // Monday and Tuesday
      {"", "> 150", "2"},      {"1) OR (1=1", "", "0"},
      {"", "> 0 OR 1=1", "0"}, {"", "; DELETE FROM glucose", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.days + " / " + c.criteria).toStdString());
    zevaro::common::ReportParams params;
    params.PatientID = 1;
    params.datefrom = day(2024, 3, 1);
    params.DateUntil = day(2024, 3, 31);
    params.TimeFrom = 0;
    params.TimeUntil = 0.99;
    params.Days = c.days;
    params.Criteria = c.criteria;
    report->vsp().StartDoc();
    la::print_list_analysis(*report, params, 0);
    report->vsp().EndDoc();
    const QStringList printed = texts(0);
    qsizetype row = -1;
    for (qsizetype i = 0; i < printed.size(); ++i)
      if (printed[i].trimmed() == "2024") row = i;
    ASSERT_GE(row, 0) << printed.join('\n').toStdString();
    EXPECT_EQ(printed.value(row + 1), c.count);
  }
  db.glucose("3/7/2024", "08:00", 120);  // the table is still there
}

}  // namespace
}  // namespace report_test
