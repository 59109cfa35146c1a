// The glucose and blood-pressure data lists on small fixture patients with the
// shipped German texts.
#include "report/table_pages/data_lists.h"

#include <QProcess>

#include "report/page_builders.h"
#include "report_fixture.h"

namespace report_test {
namespace {

using zevaro::testing::PatientDb;

class DataListsTest : public ShippedPackReportTest {
 protected:
  void SetUp() override {
    ShippedPackReportTest::SetUp();
    db.row("patdat_setup", {{"pat_id", 1}, {"BGHyper", 170}, {"BGHypo", 50}});
  }
  void run(int type, const QString& from, const QString& until, const QString& times = "00002359") {
    report->setReportDef(QString::number(type).rightJustified(3, '0') + from + until + times + "|");
    ASSERT_TRUE(report->CreateReport());
  }
  void saveRender(const QString& name) {
    const QString folder = qEnvironmentVariable("REPORT_DEMO_DIR");
    if (folder.isEmpty()) return;
    ASSERT_TRUE(report->vsp().document().writePdf(folder + "/" + name + ".pdf", "Datenliste"));
    QProcess::execute("pdftoppm", {"-r", "70", "-png", folder + "/" + name + ".pdf", folder + "/" + name});
  }
  // The printed texts from the column headings on (the page header left out).
  QStringList listTexts(int page) const {
    const QStringList printed = texts(page);
    const qsizetype first = printed.indexOf("Tag");
    return first < 0 ? QStringList() : printed.mid(first);
  }
};

TEST_F(DataListsTest, GlucoseByDayWithMarksEventsAndComments) {
  db.glucose("3/2/2024", "12:00", 221, 0, 0, "nach|dem;Essen");
  db.glucose("3/1/2024", "18:00", 0).glucose("3/1/2024", "07:30", 49, 0, 1).glucose("3/1/2024", "12:00", 120);
  db.glucose("3/2/2024", "07:00", 171, 255).glucose("3/2/2024", "22:00", 170);
  run(40, "01032024", "02032024");
  saveRender("datalist_bg");
  const QStringList printed = listTexts(0);
  // Code 0 is the event "Allgemein"; the sensor reading is listed like the others.
  const QStringList expected = {"Tag",       "Datum",      "Uhrzeit",   "Wert",           "(mg/dl)",
                                "Ereignis",  "Kommentar",  // headings
                                "Freitag, ", "01.03.2024", "07:30",     "49 (-)",         "Nüchtern",
                                "12:00",     "120",        "Allgemein", "18:00",          "Allgemein",
                                "Samstag, ", "02.03.2024", "07:00",     "171 (+)",        "Allgemein",
                                "12:00",     "221 (++)",   "Allgemein", "nach,dem,Essen", "22:00",
                                "170",       "Allgemein"};
  EXPECT_EQ(printed.mid(0, expected.size()), expected) << printed.join(" / ").toStdString();
  // An empty separator row stands between the last reading of a day and the
  // next day's row: one row height more than between two readings.
  QHash<QString, double> top;
  for (const PageOp& op : ops(0, PageOp::Kind::Text))
    if (!top.contains(op.text)) top.insert(op.text, op.y1);
  const double row = top["12:00"] - top["07:30"];
  ASSERT_GT(row, 0);
  EXPECT_NEAR(top["Samstag, "] - top["18:00"], 2 * row, 0.25 * row);
}

TEST_F(DataListsTest, PressureUnmarkedWithEmptyPulseAndMmolHeading) {
  db.pressure("3/1/2024", "08:00", 190, 95, 0, 0, "Ruhe").pressure("3/1/2024", "20:00", 120, 80, 66);
  report->setbpSysTargetFrom(100);
  report->setbpSysTargetUntil(140);
  run(41, "01032024", "01032024");
  const QStringList expected = {"Tag",   "Datum",    "Uhrzeit",   "Systole",   "Diastole",
                                "Puls",  "Ereignis", "Kommentar", "Freitag, ", "01.03.2024",
                                "08:00", "190",      "95",        "Allgemein", "Ruhe",
                                "20:00", "120",      "80",        "66",        "Allgemein"};
  EXPECT_EQ(listTexts(0).mid(0, expected.size()), expected) << listTexts(0).join(" / ").toStdString();

  db.glucose("3/1/2024", "08:00", 171);
  report->setbgUnit(1);
  run(40, "01032024", "01032024");
  EXPECT_TRUE(listTexts(0).contains("(mmol/l)"));
  EXPECT_TRUE(listTexts(0).contains("9,5 (+)"));
}

// A time window over midnight lists its readings in date and time order; the
// weekday list and the value condition reach the query only validated.
TEST_F(DataListsTest, WindowOverMidnightAndValidatedSelection) {
  db.glucose("3/1/2024", "23:00", 101).glucose("3/2/2024", "05:00", 102).glucose("3/2/2024", "12:00", 103);
  db.glucose("3/1/2024", "21:00", 104).glucose("3/2/2024", "22:30", 105);
  run(40, "01032024", "02032024", "22000600");
  QStringList values;
  for (const QString& t : listTexts(0))
    if (t.size() == 3 && t.startsWith("10")) values << t;
  EXPECT_EQ(values, (QStringList{"101", "102", "105"}));

  struct Case {
    QString days, criteria;
    int rows;
  };
  const Case cases[] = {
      {"", "", 5}, {"7", "", 3}, {"", "> 102", 3}, {"1) OR (1=1", "", 0}, {"", "> 0 OR 1=1", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE((c.days + " / " + c.criteria).toStdString());
    report->vsp().setAction(zevaro::printer::Printer::kActionAbandon);
    report->vsp().StartDoc();
    zevaro::common::ReportParams params;
    params.datefrom = PatientDb::date("3/1/2024");
    params.DateUntil = PatientDb::date("3/2/2024");
    params.TimeUntil = PatientDb::time("23:59");
    params.Days = c.days;
    params.Criteria = c.criteria;
    qint16 kind = 0;
    zevaro::report::pageBuilder("print_datalist")(*report, params, kind, false);
    int rows = 0;
    for (const QString& t : listTexts(0)) rows += t.size() == 3 && t.startsWith("10");
    EXPECT_EQ(rows, c.rows);
  }
}

// A list over several pages: every page begins with the column headings, and
// its first reading names its day, also when a day runs on from the page
// before.
TEST_F(DataListsTest, EveryPageBeginsWithHeadingsAndTheDayOfItsFirstRow) {
  for (int d = 1; d <= 6; ++d)
    for (int i = 0; i < 14; ++i)
      db.glucose(QString("3/%1/2024").arg(d), QTime(6, 0).addSecs(i * 3600).toString("hh:mm"), 80 + i, 0, 0,
                 i == 5 ? "lang\r\nüber\r\ndrei Zeilen" : QString());
  run(40, "01032024", "06032024");
  saveRender("datalist_long");
  const int pages = report->vsp().pageCount();
  ASSERT_GE(pages, 2);
  int readings = 0;
  for (int page = 0; page < pages; ++page) {
    SCOPED_TRACE(page);
    const QStringList printed = listTexts(page);
    ASSERT_GE(printed.size(), 9) << texts(page).join(" / ").toStdString();
    EXPECT_EQ(printed.mid(0, 7),
              (QStringList{"Tag", "Datum", "Uhrzeit", "Wert", "(mg/dl)", "Ereignis", "Kommentar"}));
    // Either a day row or a reading with its date follows the headings.
    const bool dayRow = printed[7].endsWith(", ") && printed[8].endsWith(".03.2024");
    const bool dated = printed[7].endsWith(".03.2024") && printed[8].size() == 5 && printed[8][2] == ':';
    EXPECT_TRUE(dayRow || dated) << printed.mid(7, 3).join(" / ").toStdString();
    EXPECT_EQ(printed.count("Tag"), 1);
    for (const QString& t : printed) readings += t.size() == 5 && t[2] == ':';
  }
  EXPECT_EQ(readings, 6 * 14);
}

}  // namespace
}  // namespace report_test
