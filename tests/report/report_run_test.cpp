// The report run: elements, pages, footer, tags, progress, the dispatch point
// of the page builders, the page header and the page frame.
#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <functional>

#include "database/patient_settings.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/ole_date.h"
#include "report/chart_pages/chart_pages.h"
#include "report/page_builders.h"
#include "report_fixture.h"

namespace report_test {
namespace {

using zevaro::automation::toOleDate;
using zevaro::report::registerPageBuilder;
using zevaro::testing::PatientDb;

// Twips in a millimetre: 1440 to the inch over 25.4 mm, about 56.69. The page operations are
// measured in twips, so 20 mm is about 1133.9 and an A4 width of 210 mm is 11905.5, which the
// frame test sees rounded as 11906.
constexpr double kMm = 1440 / 25.4;

// Puts a patient with readings on two days behind the report and swaps two page builders for ones
// that record their calls, so a test can tell from builderCalls which days the run dispatched and
// from progressCalls what it told its host.
class RunTest : public ReportTest {
 protected:
  // The base SetUp runs first because it saves the shared password and language before they are
  // overwritten here; its TearDown puts those saved values back.
  void SetUp() override {
    ReportTest::SetUp();
    zevaro::common::library().sDBPassword = PatientDb::kPassword;
    db.glucose("3/1/2024", "07:30", 120).glucose("3/1/2024", "12:00", 95).glucose("3/2/2024", "08:00", 210);
    // The birthday is an OLE date, a count of days from 30.12.1899: day 24000 is 15.09.1965, the
    // text the page header test looks for.
    db.row("patdat", {{"pat_id", 1}, {"name", "Muster"}, {"firstname", "Erika"}, {"birthday", 24000.0}});
    // These limits differ from the database layer's defaults (160 for hyper, 50 for hypo), so a
    // test can tell a row that was read from one that was not.
    db.row("patdat_setup",
           {{"pat_id", 1}, {"BGHyper", 180}, {"BGHypo", 60}, {"BGTargetMax", 150}, {"BGTargetMin", 80}});
    report->setDatabaseName(db.path());
    report->setPatientID(1);
    // The signal passes its two counts as references to short; the slot copies them into a pair at
    // once, since the references are good only during the call.
    QObject::connect(report.get(), &Report::progress,
                     [this](short& done, short& total) { progressCalls << QPair<int, int>(done, total); });
    // A builder that prints its header and lets the hidden glucose chart draw.
    registerPageBuilder("print_statistics",
                        [this](Report& r, zevaro::common::ReportParams& params, qint16&, bool) {
                          builderCalls << params.datefrom;
                          r.print_page_header("Statistik", params);
                        });
    // Prints nothing itself, so pages counted in the day chart tests come from the run. With the
    // flag set it cancels from inside the first day, the moment at which the loop must notice it.
    registerPageBuilder("print_day_charts",
                        [this](Report&, zevaro::common::ReportParams& params, qint16&, bool) {
                          builderCalls << params.datefrom;
                          if (cancelAfterFirstDay) report->setCancelPreview(true);
                        });
  }
  // The builder registry outlives the fixture, and the registered lambdas hold this or locals of a
  // test. Empty functions take their place before those objects go, so that no later run calls
  // into them. A test that replaces another builder has to restore that one itself.
  void TearDown() override {
    registerPageBuilder("print_statistics", {});
    registerPageBuilder("print_day_charts", {});
    ReportTest::TearDown();
  }

  // The fixture's database file; its path is what the report and the hidden chart are given as
  // database name.
  PatientDb db;
  // The (done, total) pairs in the order they were signalled.
  QList<QPair<int, int>> progressCalls;
  // The first day handed to each builder call as an OLE date; the test that destroys the control
  // appends 0 instead and uses just the count.
  QList<double> builderCalls;
  bool cancelAfterFirstDay = false;
};

// An entry is read by position: three digits of type, first and last day as ddMMyyyy, then
// optional times as HHmm and weekday digits. The first one here is 016, 01.03.2024, 31.03.2024,
// 00:00, 23:59, days 1 to 7. Type 000 has no recording builder, hence two pages but one builder
// call.
TEST_F(RunTest, ElementsPagesProgressAndTheEnd) {
  QSignalSpy ready(report.get(), &Report::OutputReady);
  report->setReportDef("0160103202431032024000023591234567|0000103202402032024|");
  report->CreateReport();
  // Two entries give three calls: one for each entry and a closing one, whose done count of 3 goes
  // past the total of 2.
  EXPECT_EQ(progressCalls, (QList<QPair<int, int>>{{1, 2}, {2, 2}, {3, 2}}));
  EXPECT_EQ(ready.size(), 1);
  EXPECT_FALSE(report->vsp().inDocument()) << "the document is ended";
  ASSERT_EQ(report->vsp().pageCount(), 2) << "the first entry starts the document, the second a new page";
  EXPECT_EQ(builderCalls, (QList<double>{toOleDate(QDate(2024, 3, 1))}));
  ASSERT_EQ(report->vsp().document().tags.size(), 1);
  EXPECT_EQ(report->vsp().document().tags[0].text, "%PDFHeader|1|Statistik");
  // The patient's limits replace what the host set.
  EXPECT_EQ(report->bgHyper(), 180);
  EXPECT_EQ(report->bgTargetmin().toInt(), 80);
  // The hidden chart must have received the same limits and database as the report, because it
  // draws from its own properties.
  QObject* chart = report->hiddenControl("bgChart");
  EXPECT_EQ(chart->property("bgHyper").toInt(), 180);
  EXPECT_EQ(chart->property("DatabaseName").toString(), db.path());
  EXPECT_EQ(report->vsp().AbortCaption(), "Quick-Report drucken...");
  // After the run the control keeps the values of the last entry: type 0 and 02.03.2024, not the
  // first entry's 31.03.2024.
  EXPECT_EQ(report->ReportType(), 0);
  EXPECT_EQ(report->DateUntil(), toOleDate(QDate(2024, 3, 2)));
}

// The leading "|" puts an empty entry before the real one, so the statistics land on the second
// page and the numbering shows "Seite 2" there.
TEST_F(RunTest, FooterCarriesFileTitleAndPageCount) {
  report->setShowDateOfPrint("");
  report->setReportDef("|0160103202431032024|");
  report->CreateReport();
  ASSERT_EQ(report->vsp().pageCount(), 2) << "element 1 begins with a new page";
  const QString file = QFileInfo(db.path()).fileName();
  EXPECT_TRUE(texts(1).contains(file));
  EXPECT_TRUE(texts(1).contains("Seite 2")) << texts(1).join(" / ").toStdString();
  EXPECT_FALSE(texts(0).contains(file)) << "the empty first page has no footer";
}

// Behind the two days the entry holds 0700, 2000 and 135: the hours 07:00 to 20:00 and the
// weekdays 1, 3 and 5, counted from Sunday as 1, which gives Sonntag, Dienstag, Donnerstag.
TEST_F(RunTest, PageHeaderPrintsPatientPeriodAndWeekdays) {
  report->setReportDef("016010320243103202407002000135|");
  report->CreateReport();
  const QStringList page = texts(0);
  EXPECT_TRUE(page.contains("Gedruckt mit zevaro4"));
  EXPECT_TRUE(page.contains("Patient"));
  EXPECT_TRUE(page.contains("Erika Muster"));
  EXPECT_TRUE(page.contains("15.09.1965"));
  EXPECT_TRUE(page.contains("Statistik"));
  EXPECT_TRUE(page.contains("Nur Sonntag, Dienstag, Donnerstag"));
  // The period may break into lines within its cell.
  EXPECT_TRUE(page.join(" ").contains("01.03.2024 - 31.03.2024")) << page.join(" / ").toStdString();
  EXPECT_TRUE(page.contains("07:00 - 20:00"));
  EXPECT_EQ(report->iPageWidth, 190);
  EXPECT_EQ(report->iPageHeight, 269);
  EXPECT_NEAR(report->vsp().marginLeft(), 20 * kMm, 1e-6);
  // Relies on print order: the text at the left edge is the first text operation of the page,
  // ahead of the header table.
  const auto imprint = ops(0, PageOp::Kind::Text).first();
  EXPECT_EQ(imprint.textAngle, 900);
  EXPECT_NEAR(imprint.x1, 10 * kMm, 1e-6);
  EXPECT_NEAR(imprint.y1, 270 * kMm, 1e-6);
}

// With a logo the foot of the page is shared out from left to right: the rule ends at 150 mm, the
// footer text starts before 153 mm and the picture begins at 157 mm, so none runs into another.
TEST_F(RunTest, PageFrameRulesAndTheLogo) {
  QTemporaryDir dir;
  QImage logo(60, 30, QImage::Format_RGB32);
  logo.fill(Qt::darkGreen);
  ASSERT_TRUE(logo.save(dir.filePath("logo.png")));
  report->setsWerbeLogo(dir.filePath("logo.png"));
  report->setReportDef("0160103202431032024|0350103202431032024|");
  report->CreateReport();
  ASSERT_EQ(report->vsp().pageCount(), 2);
  // Operations come back in the order they were drawn, so index 0 is the bottom rule and index 1
  // the page rule; the later frame tests depend on the same order.
  const auto lines = ops(0, PageOp::Kind::Line);
  ASSERT_EQ(lines.size(), 2) << "bottom rule and page rule";
  const double bottom = report->vsp().PageHeight() - 20 * kMm;  // the report's margin, on every page
  EXPECT_NEAR(lines[0].y1, bottom, 1e-6);
  EXPECT_NEAR(lines[0].x2, 150 * kMm, 1e-6);
  // The footer is the last text written on a page, which is why the last entry of both lists must
  // agree before its position is checked.
  const auto footer = texts(0).last();
  const auto footerOps = ops(0, PageOp::Kind::Text);
  EXPECT_EQ(footerOps.last().text, footer);
  EXPECT_LT(footerOps.last().x1, 153 * kMm) << "the footer ends left of the logo";
  const auto pictures = ops(0, PageOp::Kind::Picture);
  ASSERT_EQ(pictures.size(), 1);
  EXPECT_NEAR(pictures[0].x1, 157 * kMm, 1e-6);
  EXPECT_NEAR(pictures[0].y2 - pictures[0].y1, 15 * kMm, 1e-6);
  EXPECT_FALSE(report->LogoPicture().isNull());
  // The second page may draw lines of its own, so their number proves nothing; instead none may
  // lie within one twip of where the bottom rule would be.
  for (const PageOp& line : ops(1, PageOp::Kind::Line))
    EXPECT_GT(std::abs(line.y1 - bottom), 1) << "the diabetes pass has no page frame, only its own lines";
  EXPECT_TRUE(ops(1, PageOp::Kind::Picture).isEmpty());
  EXPECT_NEAR(report->vsp().marginRight(), 20 * kMm, 1e-6) << "set back after the footer";
}

// Both ends of the period count: 1 to 3 March is three days, so three pages and three builder
// calls, the last for 3 March.
TEST_F(RunTest, DayChartsOnePagePerDayAndCancel) {
  report->setReportDef("0100103202403032024|");
  report->CreateReport();
  EXPECT_EQ(report->vsp().pageCount(), 3);
  EXPECT_EQ(builderCalls.size(), 3);
  EXPECT_EQ(builderCalls[2], toOleDate(QDate(2024, 3, 3)));

  builderCalls.clear();
  progressCalls.clear();
  // The second run is cancelled in its first day. No progress has been signalled by then, as an
  // entry is not reported before its builders have run, and the run takes the cancel flag back so
  // that the next one can start.
  cancelAfterFirstDay = true;
  QSignalSpy ready(report.get(), &Report::OutputReady);
  report->CreateReport();
  EXPECT_EQ(builderCalls.size(), 1);
  EXPECT_TRUE(progressCalls.isEmpty());
  EXPECT_EQ(ready.size(), 0);
  EXPECT_EQ(report->vsp().pageCount(), 0) << "the document is abandoned";
  EXPECT_FALSE(report->CancelPreview());
}

// The parameter text is a list of key=value pairs parted by "|", from which the run takes the
// interval of 30. The saved file is loaded into a separate document, so the checks see what was
// written and not what the control still holds.
TEST_F(RunTest, StatisticsIntervalAndTheSavedDocument) {
  QTemporaryDir dir;
  report->setParameterBG("ShowBars=1|statinterval=30");
  report->setSaveReport(true);
  report->setSaveFileName(dir.filePath("bericht.z4p"));
  report->setReportDef("0420103202431032024|");
  report->CreateReport();
  EXPECT_EQ(report->StatInterval(), 30);
  zevaro::printer::PageDocument saved;
  ASSERT_TRUE(saved.load(dir.filePath("bericht.z4p")));
  EXPECT_EQ(saved.pages.size(), 1);
  // The title is put together from two language texts: "Listenauswertung %1" (3113) with "BZ"
  // (6018) in its place.
  EXPECT_EQ(saved.tags.first().text, "%PDFHeader|1|Listenauswertung BZ");
}

// The glucose chart page of a fixture patient as a PDF; the pages are also
// rendered with pdftoppm when REPORT_DEMO_DIR names a folder to keep them in.
TEST_F(RunTest, GlucoseChartPageToPdf) {
  registerPageBuilder("print_month_charts",
                      [](Report& r, zevaro::common::ReportParams& params, qint16&, bool) {
                        r.print_page_header("Blutzuckerverlauf", params);
                        QObject* chart = r.hiddenControl("bgChart");
                        // The chart must get the entry's parameters before it prints, since
                        // PrintGraph is passed the printer and a position but no period or
                        // patient.
                        zevaro::common::setup_control(chart, params);
                        // The printer travels as a QObject pointer in a QVariant, since a call by
                        // name takes its arguments as variants.
                        zevaro::automation::callByName(
                            chart, "PrintGraph", {QVariant::fromValue<QObject*>(&r.vsp()), 20, 50, 170, 90});
                      });
  report->setReportDef("011010320240303202400002359|");
  report->CreateReport();
  // TearDown does not clear this builder. It is removed before the first ASSERT, because a failing
  // ASSERT leaves the test at once and would skip the removal.
  registerPageBuilder("print_month_charts", {});
  ASSERT_EQ(report->vsp().pageCount(), 1);
  // The page frame accounts for just two lines, so more than ten circles and lines together show
  // that the chart itself has drawn.
  EXPECT_GT(ops(0, PageOp::Kind::Circle).size() + ops(0, PageOp::Kind::Line).size(), 10u);
  const QString folder = qEnvironmentVariable("REPORT_DEMO_DIR");
  QTemporaryDir dir;
  // Without REPORT_DEMO_DIR the PDF goes to the temporary folder and disappears with it at the end
  // of the test.
  const QString pdf = (folder.isEmpty() ? dir.path() : folder) + "/glucose_report.pdf";
  ASSERT_TRUE(report->vsp().document().writePdf(pdf, "Blutzuckerverlauf"));
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().startsWith("%PDF-"));
  if (!folder.isEmpty() && !QStandardPaths::findExecutable("pdftoppm").isEmpty())
    QProcess::execute("pdftoppm", {"-r", "60", "-png", pdf, folder + "/glucose_report"});
}

// The faults a new user met in the run, with the shipped language pack.
class RunFaultTest : public RunTest {
 protected:
  // Runs after the base SetUp so that the "de" pack replaces the fixture's short list of texts;
  // the pack saved by the base class still comes back in TearDown.
  void SetUp() override {
    RunTest::SetUp();
    zevaro::common::library().objLanguage = zevaro::language::LanguageDLL::create("de");
    ASSERT_TRUE(zevaro::common::library().objLanguage);
  }
};

TEST_F(RunFaultTest, DayChartPeriodIsCountedIn32Bits) {
  // A last day of 0 is a period that ends before it begins: no day page.
  report->setReportDef("010|");
  // An entry of "010" alone carries no days, so the run falls back on the period set on the
  // control. The last day 0.0 is 30.12.1899, far before the first.
  report->setdatefrom(toOleDate(QDate(2024, 3, 1)));
  report->setDateUntil(0.0);
  EXPECT_TRUE(report->CreateReport());
  EXPECT_TRUE(builderCalls.isEmpty());
  EXPECT_EQ(report->vsp().pageCount(), 1) << "the entry's own page only";

  // 32,767 days: every day once, and the run ends.
  builderCalls.clear();
  // With both ends counted, a distance of 32,767 days makes 32,768 pages, one more than a signed
  // 16-bit counter can hold; such a counter would wrap to a negative value and the loop would miss
  // its end.
  report->setdatefrom(toOleDate(QDate(1950, 1, 1)));
  report->setDateUntil(toOleDate(QDate(1950, 1, 1)) + 32767);
  EXPECT_TRUE(report->CreateReport());
  ASSERT_EQ(builderCalls.size(), 32768);
  EXPECT_EQ(builderCalls.last(), toOleDate(QDate(1950, 1, 1)) + 32767);
  EXPECT_EQ(report->vsp().pageCount(), 32768);
}

TEST_F(RunFaultTest, DefinitionWithMoreEntriesThan16BitsAndDoubledSeparators) {
  QStringList entries(40000, QStringLiteral("033"));  // a type without a page
  report->setReportDef(entries.join('|') + "|");
  EXPECT_TRUE(report->CreateReport());
  // One call for each of the 40,000 entries and the closing one. The signal carries shorts, so
  // both counts are held at 32,767 instead of wrapping to negative numbers.
  ASSERT_EQ(progressCalls.size(), 40001);
  EXPECT_EQ(progressCalls.last(), (QPair<int, int>(32767, 32767)))
      << "the 16-bit event counts stay at the top";

  // An empty entry between two "|" is skipped; the entries after it are read whole.
  progressCalls.clear();
  builderCalls.clear();
  // Each entry starts on a different day, so the recorded days show that the entries behind the
  // gap were read from their first character on.
  report->setReportDef("0160103202431032024||0160203202428032024|0160303202431032024|");
  EXPECT_TRUE(report->CreateReport());
  ASSERT_EQ(builderCalls.size(), 3);
  EXPECT_EQ(builderCalls[1], toOleDate(QDate(2024, 3, 2)));
  EXPECT_EQ(builderCalls[2], toOleDate(QDate(2024, 3, 3)));
  EXPECT_EQ(report->vsp().pageCount(), 3);
}

// An entry whose day names none of the calendar, as when a month is written
// with one digit and every later field moves a place, is refused, named by
// its number and text: no page of it or of any other entry prints (carried
// over, such a day spanned centuries). The days the calendar has still run.
TEST_F(RunFaultTest, AnEntryWhoseDayIsNoneOfTheCalendarIsRefusedNamed) {
  // Read by position, the first case gives 01320243, month 32 of the year 0243. The next ones are
  // day 0, 31 February, 29 February of a year that is no leap year, and month 13 in the last day.
  // In the third case the number is 2 although "||" stands between: empty entries are not counted.
  const struct {
    const char* definition;
    int number;         // the refused entry, 0: none
    const char* entry;  // its text
  } cases[] = {
      {"0160132024310320240000235912345|", 1, "0160132024310320240000235912345"},
      {"0160103202431032024|0160003202431032024|", 2, "0160003202431032024"},
      {"0160103202431032024||0163102202431032024|", 2, "0163102202431032024"},
      {"0162902202301032023|", 1, "0162902202301032023"},
      {"0163103202431132024|", 1, "0163103202431132024"},
      {"0162902202401032024|", 0, nullptr},
      {"0163012189931032024|016|", 0, nullptr},
  };
  QSignalSpy ready(report.get(), &Report::OutputReady);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.definition);
    ready.clear();
    builderCalls.clear();
    report->setReportDef(c.definition);
    // The last two cases run: 29.02.2024 exists, and 30.12.1899 is a real day even though its OLE
    // value is 0. An entry of just "016" names no day and so has none to refuse.
    if (!c.entry) {
      EXPECT_TRUE(report->CreateReport()) << report->status().toStdString();
      EXPECT_EQ(ready.size(), 1);
      continue;
    }
    EXPECT_FALSE(report->CreateReport());
    EXPECT_EQ(report->status(), zevaro::report::entryDayNotOfCalendarText(c.number, c.entry));
    EXPECT_TRUE(report->status().contains(c.entry));
    EXPECT_EQ(ready.size(), 0);
    // In the second and third cases the first entry is good, yet its builder is not called either:
    // the whole definition is checked before the first page is begun.
    EXPECT_TRUE(builderCalls.isEmpty());
    EXPECT_EQ(report->vsp().pageCount(), 0);
  }
}

// Covers two ways in which a builder's surroundings can upset a run: starting the same control
// again from within it, and deleting the control while it is still working.
TEST_F(RunFaultTest, SecondRunIsRefusedAndADestroyedControlStopsTheRun) {
  bool inner = true;
  QString innerStatus;
  registerPageBuilder("print_statistics", [&](Report& r, zevaro::common::ReportParams&, qint16&, bool) {
    // The status is read at once, inside the builder, because the outer run goes on afterwards and
    // may set it anew.
    inner = r.CreateReport();
    innerStatus = r.status();
  });
  report->setReportDef("0160103202431032024|");
  EXPECT_TRUE(report->CreateReport());
  EXPECT_FALSE(inner);
  EXPECT_EQ(innerStatus, "Es wird bereits ein Bericht erstellt.");
  EXPECT_EQ(report->vsp().pageCount(), 1) << "the first run's document is whole";
  EXPECT_TRUE(report->CreateReport()) << "and the control runs again afterwards";

  // The host destroys the control while the day loop lets messages run.
  registerPageBuilder("print_day_charts", [&](Report&, zevaro::common::ReportParams&, qint16&, bool) {
    builderCalls << 0;
    // The timer does not fire in the builder but when the day loop next processes events, so the
    // control is deleted between two days with CreateReport still on the stack. From there the run
    // may no longer touch its own members and can just return false.
    if (builderCalls.size() == 2) QTimer::singleShot(0, [&] { report.reset(); });
  });
  report->setReportDef("0100103202431032024|0160103202431032024|");
  // A QPointer turns null when its object is destroyed, so the deletion can be checked without
  // touching the dead control.
  QPointer<Report> watched(report.get());
  EXPECT_FALSE(report->CreateReport());
  EXPECT_TRUE(watched.isNull());
  EXPECT_EQ(builderCalls.size(), 2) << "no day after the control was destroyed";
  // Deferred deletions otherwise wait for an event loop, which a test does not run; this carries
  // out those still pending before the fixture is taken down.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(RunFaultTest, FailedSaveRaisesNoOutputReady) {
  QTemporaryDir dir;
  QSignalSpy ready(report.get(), &Report::OutputReady);
  report->setReportDef("0160103202431032024|");
  report->setSaveReport(true);
  // The folder is never created, so the document is built but cannot be written. The host must
  // then get false and a status text, and no signal that output is ready.
  report->setSaveFileName(dir.filePath("missing-folder/r.z4p"));
  EXPECT_FALSE(report->CreateReport());
  EXPECT_EQ(ready.size(), 0);
  EXPECT_TRUE(report->status().startsWith("Der Bericht konnte nicht gespeichert werden"))
      << report->status().toStdString();

  // The same control with a path that can be written: the failure before must not carry over into
  // this run.
  report->setSaveFileName(dir.filePath("r.z4p"));
  EXPECT_TRUE(report->CreateReport());
  EXPECT_EQ(ready.size(), 1);
  zevaro::printer::PageDocument saved;
  ASSERT_TRUE(saved.load(dir.filePath("r.z4p")));
  EXPECT_EQ(saved.pages.size(), 1);
  const QString pdf = dir.filePath("r.pdf");
  // Converts from the file and not from the control, so the text found below has passed through
  // saving, loading and PDF output. pdftotext must be installed, or waitForFinished returns false
  // and the test fails.
  ASSERT_TRUE(zevaro::printer::convertToPdf(dir.filePath("r.z4p"), pdf));
  QProcess text;
  text.start("pdftotext", {"-layout", pdf, "-"});
  ASSERT_TRUE(text.waitForFinished(20000));
  const QString content = QString::fromUtf8(text.readAllStandardOutput());
  EXPECT_TRUE(content.contains("Erika Muster")) << content.toStdString();
  EXPECT_TRUE(content.contains("Seite 1")) << "the footer of the shipped pack";
}

// A language pack that is not installed, named by the report or by another
// control after it, gives no report: without its texts every heading and
// caption would print empty. Nothing of the document before stays, and a
// pack named again runs the report.
TEST_F(RunFaultTest, ALanguagePackThatIsNotInstalledGivesNoReport) {
  const struct {
    const char* what;
    std::function<void()> name;
  } cases[] = {
      {"named by the report", [&] { report->setLanguageDLL("nicht_installiert"); }},
      {"named by another control afterwards",
       [&] {
         // The report itself names a pack that exists; the second control then names a missing one
         // and is gone again. The report is refused all the same, because the language pack
         // belongs to the shared library state and not to one control.
         report->setLanguageDLL("de");
         Report other;
         other.setLanguageDLL("nicht_installiert");
       }},
  };
  QSignalSpy ready(report.get(), &Report::OutputReady);
  report->setReportDef("0160103202431032024|");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A good run first leaves one page behind, so that the page count of 0 further down proves the
    // old document was dropped and not merely that nothing was printed.
    report->setLanguageDLL("de");
    ASSERT_TRUE(report->CreateReport());
    ASSERT_EQ(report->vsp().pageCount(), 1);
    ready.clear();
    builderCalls.clear();
    c.name();
    EXPECT_FALSE(report->CreateReport());
    EXPECT_EQ(report->status(), "Sprachdatei nicht gefunden");
    EXPECT_EQ(ready.size(), 0);
    EXPECT_TRUE(builderCalls.isEmpty());
    EXPECT_EQ(report->vsp().pageCount(), 0) << "the document before is abandoned";
  }
  report->setLanguageDLL("de");
  EXPECT_TRUE(report->CreateReport());
  EXPECT_EQ(ready.size(), 1);
  EXPECT_EQ(report->status(), "");
}

TEST_F(RunFaultTest, EveryPageFramedAlikeAndTheRuleBelowTheHeader) {
  // A missing page builder still gives the page its header; three entries.
  registerPageBuilder("print_statistics", {});
  registerPageBuilder("print_std_day", {});
  report->setReportDef("0160103202431032024|0120103202431032024|0160103202431032024|");
  EXPECT_TRUE(report->CreateReport());
  // Registers the chart pages again, since TearDown does not restore print_std_day. It comes
  // before the first ASSERT, which could leave the test early.
  zevaro::report::pages::registerChartPages();
  ASSERT_EQ(report->vsp().pageCount(), 3);
  // A4 in twips: 210 mm is 11,906 wide upright and 297 mm is 16,838 wide in landscape. The third
  // page shows that the orientation is set back after the landscape one.
  EXPECT_EQ(report->vsp().document().pages[0].width, 11906);
  EXPECT_EQ(report->vsp().document().pages[1].width, 16838) << "landscape standard day";
  EXPECT_EQ(report->vsp().document().pages[2].width, 11906);
  const auto first = ops(0, PageOp::Kind::Line), third = ops(2, PageOp::Kind::Line);
  ASSERT_EQ(first.size(), 2);
  ASSERT_EQ(third.size(), 2);
  // Exact comparison is meant here: both pages must be framed from the same values, and a first
  // page laid out before the margins are set would differ.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(first[i].x1, third[i].x1);
    EXPECT_EQ(first[i].x2, third[i].x2);
    EXPECT_EQ(first[i].y1, third[i].y1) << "the first page framed like the later ones";
  }
  // The page rule lies below the header table, not through it.
  for (int page = 0; page < 3; ++page) {
    const auto lines = ops(page, PageOp::Kind::Line);
    // The lowest edge of the unfilled boxes is taken as the bottom of the header table. Starting
    // from 0 lets the ASSERT catch a page without such a box, and the one twip below allows for
    // rounding.
    double tableBottom = 0;
    for (const PageOp& box : ops(page, PageOp::Kind::Rectangle))
      if (box.brushStyle == zevaro::printer::kBrushTransparent) tableBottom = std::max(tableBottom, box.y2);
    ASSERT_GT(tableBottom, 0) << "the header table on page " << page;
    EXPECT_GE(lines[1].y1, tableBottom - 1) << "page " << page;
  }
  EXPECT_TRUE(texts(1).contains("Blutzucker Standardtag")) << "the title of the missing page";
}

// Runs one control over three more patients of the same file: one with a full row of limits, one
// whose row has just the hypo limit, and one with no row. Since the settings are shared state,
// each run has to fill them anew instead of laying its values over those of the patient before.
TEST_F(RunFaultTest, PatientsOfOneFileKeepTheirOwnLimitsAndNumbersAbove16Bits) {
  db.row("patdat_setup",
         {{"pat_id", 2}, {"BGHyper", 250}, {"BGHypo", 40}, {"BGTargetMax", 200}, {"BGTargetMin", 90}});
  db.row("patdat_setup", {{"pat_id", 3}, {"BGHypo", 45}});
  QList<qint32> patients;
  registerPageBuilder("print_statistics",
                      [&](Report& r, zevaro::common::ReportParams& params, qint16&, bool) {
                        patients << params.PatientID;
                        r.print_page_header("Statistik", params);
                      });
  report->setReportDef("0160103202431032024|");
  report->setPatientID(2);
  EXPECT_TRUE(report->CreateReport());
  EXPECT_EQ(report->bgHyper(), 250);
  EXPECT_EQ(zevaro::database::udtPatientSettings().BGHyper, 250);

  // Another patient of the same file whose row leaves the hyper limit empty.
  report->setPatientID(3);
  EXPECT_TRUE(report->CreateReport());
  EXPECT_NE(zevaro::database::udtPatientSettings().BGHyper, 250) << "nothing of patient 2 stays";
  EXPECT_NE(report->bgHyper(), 250);

  // A number of the patient index above 16 bits reaches the pages whole, and
  // the limits come from the database, not from a failed conversion.
  report->setPatientID(70000);
  EXPECT_TRUE(report->CreateReport());
  EXPECT_EQ(patients.last(), 70000);
  EXPECT_EQ(report->ReportPatient.lPatientID, 70000);
  EXPECT_EQ(report->bgHyper(), 160) << "the database layer's default, not 0";
  EXPECT_EQ(report->bgHypo().toInt(), 50);
}

TEST_F(RunFaultTest, PublishedGridMethodsAnswerEmptyAndSayWhenTheirWorkIsMissing) {
  using namespace zevaro::automation;
  // The glucose diary grids reached by their ids answer with the empty text;
  // without their work registered they say that they are not available.
  const zevaro::report::DiaryGridPrinter grids = zevaro::report::diaryGridPrinter();
  ASSERT_TRUE(grids);
  for (const bool registered : {true, false}) {
    zevaro::report::registerDiaryGridPrinter(registered ? grids : zevaro::report::DiaryGridPrinter());
    for (const qint32 id : {0x6003009F, 0x600300A0}) {
      // Cleared before each call, or the message left by the first id would let the second one
      // pass without setting its own.
      report->setstatus("");
      const QVariantList args{QVariant(), 45000, 45001, 0, 0.5, "", "Kopf", "Fuss"};
      const auto result = callById(report.get(), id, args);
      // The call itself succeeds in both passes; that the work is missing shows in the status text
      // alone, so a host calling by id gets no dispatch error.
      EXPECT_TRUE(result.ok()) << std::hex << id;
      EXPECT_EQ(result.value().toString(), "");
      EXPECT_EQ(report->status(), registered ? "" : "Diese Ausgabe ist nicht verfügbar.");
    }
  }
  zevaro::report::registerDiaryGridPrinter(grids);
  EXPECT_FALSE(report->prnPicMedical().isNull());
  EXPECT_FALSE(report->prnPicSport().isNull());
  EXPECT_FALSE(report->msgIcon().isNull());
}

TEST_F(RunFaultTest, LongTableOfAPageBuilderRunsOverFramedPages) {
  // A builder as the table pages write them: header, then one row per call by
  // dispatch id, noticing new pages through PageStarted.
  QList<int> repeatedAt;
  registerPageBuilder(
      "print_statistics", [&](Report& r, zevaro::common::ReportParams& params, qint16&, bool) {
        using namespace zevaro::automation;
        r.print_page_header("Statistik", params);
        // Printing the header may already have set the flag, so it is cleared here; otherwise the
        // first page would count as a new one and repeatedAt would have one entry too many.
        r.PageStarted = false;
        auto* vsp = &r.vsp();
        const auto& ids = zevaro::printer::Printer::dispatchTable();
        for (int i = 1; i <= 300; ++i) {
          if (r.PageStarted) {
            repeatedAt << i;
            r.PageStarted = false;
          }
          // The "|" parts the columns, so each row prints two texts, such as "Zeile 7" and "7".
          // Just the first begins with "Zeile", which lets the check below count a row once.
          callByName(vsp, "AddTable",
                     {"<40mm|>30mm", "", QStringLiteral("Zeile %1|%1").arg(i), QVariant(), QVariant(), true});
          setById(vsp, ids, 132, 7);
        }
      });
  report->setReportDef("0160103202431032024|");
  ASSERT_TRUE(report->CreateReport());
  const int pages = report->vsp().pageCount();
  // At least three pages are needed so that one lies in the middle, with a page break both before
  // and after it.
  ASSERT_GE(pages, 3);
  EXPECT_EQ(repeatedAt.size(), pages - 1) << "the builder noticed every new page";
  int rows = 0;
  for (int page = 0; page < pages; ++page) {
    const auto lines = ops(page, PageOp::Kind::Line);
    ASSERT_EQ(lines.size(), 2) << "bottom rule and page rule on page " << page;
    const double bottomRule = lines[0].y1;
    // Rows must stay between the two rules of their page: a row at or past the bottom rule would
    // run into the footer, one above the page rule into the header area.
    for (const PageOp& text : ops(page, PageOp::Kind::Text)) {
      if (!text.text.startsWith("Zeile")) continue;
      ++rows;
      EXPECT_LT(text.y1, bottomRule) << text.text.toStdString() << " above the bottom rule";
      EXPECT_GT(text.y1, lines[1].y1) << text.text.toStdString() << " below the page rule";
    }
    EXPECT_TRUE(texts(page).contains(QStringLiteral("Seite %1").arg(page + 1))) << "footer of page " << page;
  }
  // Adds up the rows of all pages, so a row lost or printed twice at a page break changes the
  // total.
  EXPECT_EQ(rows, 300);
}

}  // namespace
}  // namespace report_test
