// The report driven as a host drives it: a definition of several sections,
// two patients of one file, a missing file, a printer that refuses, a cancel
// from the abort window; the result read from its PDF.
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "database/patient_settings.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/memory_property_bag.h"
#include "report/page_builders.h"
#include "report_fixture.h"

namespace report_test {
namespace {

using zevaro::automation::AutomationError;
using zevaro::report::registerPageBuilder;

// One week, every day, the whole day: "<type>0103202407032024000023591234567".
QString entry(int type) {
  return QStringLiteral("%1").arg(type, 3, 10, QLatin1Char('0')) + "0103202407032024000023591234567";
}

class HostRunTest : public ShippedPackReportTest {
 protected:
  void SetUp() override {
    ShippedPackReportTest::SetUp();
    // Two patients of one file: patient 1's row comes first.
    db.row("patdat_setup", {{"pat_id", 1},
                            {"BGHyper", 250},
                            {"BGHypo", 50},
                            {"BGTargetMax", 250},
                            {"BGTargetMin", 70},
                            {"BUPerDayMax", 25.0}});
    db.row("patdat_setup", {{"pat_id", 2},
                            {"BGHyper", 180},
                            {"BGHypo", 50},
                            {"BGTargetMax", 180},
                            {"BGTargetMin", 70},
                            {"BUPerDayMax", 10.0}});
    // 21 readings: 15 of 120, 5 of 200, one of 300.
    for (int i = 0; i < 21; ++i) {
      const QString day = QStringLiteral("3/%1/2024").arg(1 + i % 7);
      const QString time = QStringLiteral("%1:00").arg(7 + i / 7 * 5, 2, 10, QLatin1Char('0'));
      db.glucose(day, time, i < 15 ? 120 : i < 20 ? 200 : 300);
    }
    db.meal("3/2/2024", "12:00", 4);
    db.dayInfo("3/3/2024", 71.5);
  }

  QTemporaryDir dir;
};

TEST_F(HostRunTest, TwoPatientsOfOneFileEachPrintWithTheirOwnSettings) {
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is missing";
  QSignalSpy ready(report.get(), &Report::OutputReady);
  // The weight page refreshes the hidden nutrition analysis before the
  // statistics page counts the readings against the limits.
  report->setReportDef(entry(25) + "|" + entry(16) + "|");
  const struct {
    int patient;
    const char* maximumBreadUnits;
    const char* aboveTheLimit;
    short hyper;
  } cases[] = {
      {1, "175,0", "1 (5 %)", 250},
      {2, "70,0", "6 (29 %)", 180},
      {1, "175,0", "1 (5 %)", 250},
  };
  for (const auto& c : cases) {
    report->setPatientID(c.patient);
    ASSERT_TRUE(report->CreateReport()) << report->status().toStdString();
    const QString text = pdfText();
    const QString breadUnits = text.section("Broteinheiten (BE)", 1, 1).section('\n', 0, 0).simplified();
    EXPECT_TRUE(breadUnits.endsWith(QLatin1String(c.maximumBreadUnits)))
        << "patient " << c.patient << ": " << breadUnits.toStdString();
    EXPECT_TRUE(text.simplified().contains(QStringLiteral("Über Hyper-Grenze: ") + c.aboveTheLimit))
        << "patient " << c.patient << ":\n"
        << text.toStdString();
    EXPECT_EQ(report->bgHyper(), c.hyper);
    EXPECT_EQ(zevaro::database::udtPatientSettings().BGHyper, c.hyper) << "the shared settings";
  }
  EXPECT_EQ(ready.size(), 3);
}

TEST_F(HostRunTest, DatabaseThatCannotBeOpenedFailsTheRun) {
  QFile garbage(dir.filePath("garbage.mdb"));
  ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
  garbage.write(QByteArray(4096, 'x'));
  garbage.close();
  QSignalSpy ready(report.get(), &Report::OutputReady);
  report->setReportDef(entry(16) + "|");
  ASSERT_TRUE(report->CreateReport());
  ASSERT_EQ(report->vsp().pageCount(), 1);
  const struct {
    QString path;
    QString password;
  } cases[] = {
      {dir.filePath("missing.mdb"), zevaro::testing::PatientDb::kPassword},
      {garbage.fileName(), zevaro::testing::PatientDb::kPassword},
      {db.path(), "wrong-password"},
  };
  for (const auto& c : cases) {
    zevaro::common::library().sDBPassword = c.password;
    report->setDatabaseName(c.path);
    report->setstatus("");
    EXPECT_FALSE(report->CreateReport()) << c.path.toStdString();
    EXPECT_TRUE(report->status().startsWith("Die Datenbank kann nicht geöffnet werden: " + c.path))
        << report->status().toStdString();
    EXPECT_EQ(report->vsp().pageCount(), 0) << "no empty page passes for the report";
  }
  EXPECT_EQ(ready.size(), 1) << "only the run that read the file";
}

TEST_F(HostRunTest, PatientThatIsNoNumberIsRefused) {
  QSignalSpy ready(report.get(), &Report::OutputReady);
  report->setReportDef(entry(16) + "|");
  report->setPatientID(2);
  ASSERT_TRUE(report->CreateReport());
  EXPECT_EQ(report->bgHyper(), 180) << "patient 2's limits, not 0 and not the first row's";
  report->setPatientID("A-17");
  EXPECT_EQ(report->status(), "Ungültige Patientennummer: A-17");
  // No report runs for the patient before it, nor for any other.
  EXPECT_FALSE(report->CreateReport());
  EXPECT_EQ(report->status(), "Ungültige Patientennummer: A-17");
  EXPECT_EQ(report->vsp().pageCount(), 0);
  EXPECT_EQ(report->bgHyper(), 180);
  EXPECT_EQ(ready.size(), 1);
  // A patient number runs again, and the refusal's status goes.
  report->setPatientID(2);
  ASSERT_TRUE(report->CreateReport());
  EXPECT_EQ(report->status(), "");

  // A saved form that holds such a patient refuses the run, limits untouched.
  zevaro::automation::MemoryPropertyBag bag;
  report->writeProperties(bag);
  bag.write("PatientID", "A-17", 0);
  report->readProperties(bag);
  EXPECT_FALSE(report->CreateReport());
  EXPECT_EQ(report->status(), "Ungültige Patientennummer: A-17");
  EXPECT_EQ(report->bgHyper(), 180);
  EXPECT_EQ(report->vsp().pageCount(), 0);
  EXPECT_EQ(ready.size(), 2);
}

TEST_F(HostRunTest, PrinterThatRefusesFailsThePrintForTheCaller) {
  report->setReportDef(entry(16) + "|");
  ASSERT_TRUE(report->CreateReport());
  report->setDevice("Kein solcher Drucker");
  // By name and by id, as the quick print program binds it.
  const auto byName = zevaro::automation::setByName(report.get(), "Action", 11);
  EXPECT_FALSE(byName.ok());
  EXPECT_EQ(byName.errorNumber(), 482);
  const auto byId = zevaro::automation::setById(report.get(), 0x68030037, 11);
  EXPECT_FALSE(byId.ok());
  EXPECT_THROW(report->setAction(11), AutomationError);
  // Ending a document is no print: it succeeds as before.
  EXPECT_TRUE(zevaro::automation::setByName(report.get(), "Action", 6).ok());
}

// OutputReady says the document is ended: a host that prints or abandons it
// there (through the report or its surface) is obeyed, as after the run,
// not refused as an order to a document half built.
TEST_F(HostRunTest, OrdersInOutputReadyReachTheEndedDocument) {
  report->setReportDef(entry(16) + "|" + entry(16) + "|");
  ASSERT_TRUE(report->CreateReport()) << report->status().toStdString();
  const int pages = report->vsp().pageCount();
  ASSERT_GE(pages, 2);
  const QString status = report->status();
  const struct {
    const char* name;
    short code;
    bool onSurface;
    int pagesAfter;
  } cases[] = {
      {"abandon through the report", 7, false, 0},
      {"abandon on the surface", 7, true, 0},
      {"end through the report", 6, false, pages},
      {"end on the surface", 6, true, pages},
  };
  for (const auto& c : cases) {
    const QMetaObject::Connection ready = QObject::connect(report.get(), &Report::OutputReady, [&] {
      if (c.onSurface)
        report->vsp().setAction(c.code);
      else
        report->setAction(c.code);
    });
    EXPECT_TRUE(report->CreateReport()) << c.name;
    QObject::disconnect(ready);
    EXPECT_EQ(report->vsp().pageCount(), c.pagesAfter) << c.name;
    EXPECT_EQ(report->status(), status) << c.name;
  }
}

TEST_F(HostRunTest, CancelInTheAbortWindowStopsTheRun) {
  QSignalSpy ready(report.get(), &Report::OutputReady);
  QList<int> progress;
  QObject::connect(report.get(), &Report::progress, [&](short& done, short&) { progress << done; });
  QString caption;
  bool shown = false;
  int pages = 0;
  registerPageBuilder("print_statistics",
                      [&](Report& r, zevaro::common::ReportParams& params, qint16&, bool) {
                        r.print_page_header("Statistik", params);
                        if (++pages != 2) return;
                        QWidget* window = r.vsp().abortWindow();
                        ASSERT_NE(window, nullptr);
                        shown = window->isVisible();
                        caption = window->windowTitle();
                        window->findChild<QPushButton*>("AbortTextButton")->click();
                      });
  report->setReportType(16);
  report->setReportDef(entry(16) + "|" + entry(16) + "|" + entry(16) + "|");
  EXPECT_FALSE(report->CreateReport());
  registerPageBuilder("print_statistics", {});
  EXPECT_TRUE(shown);
  EXPECT_EQ(caption, "Protokoll wird gedruckt...");
  EXPECT_EQ(pages, 2) << "the third section is not printed";
  EXPECT_EQ(progress, QList<int>{1});
  EXPECT_EQ(ready.size(), 0);
  EXPECT_EQ(report->vsp().pageCount(), 0) << "the document is abandoned";
  EXPECT_FALSE(report->vsp().abortWindow()->isVisible());
  EXPECT_FALSE(report->CancelPreview());

  // The next run goes through and hides the window at its end.
  report->setReportDef(entry(16) + "|");
  EXPECT_TRUE(report->CreateReport());
  EXPECT_EQ(ready.size(), 1);
  EXPECT_FALSE(report->vsp().abortWindow()->isVisible());
}

TEST_F(HostRunTest, FirstSectionWhoseTagPrecedesItsPageKeepsItsBookmark) {
  const struct {
    int type;
    const char* title;
  } cases[] = {
      {24, "Blutzucker und Insulin Standardtag"},
      {44, "Blutzucker Histogramm und Verteilung"},
      {45, "Blutzucker Histogramm"},
      {46, "Blutzucker Verteilung"},
  };
  for (const auto& c : cases) {
    report->setReportDef(entry(c.type) + "|" + entry(16) + "|");
    ASSERT_TRUE(report->CreateReport());
    const auto& tags = report->vsp().document().tags;
    ASSERT_EQ(tags.size(), 2) << c.type;
    EXPECT_EQ(tags[0].text, QStringLiteral("%PDFHeader|1|") + c.title);
    EXPECT_EQ(tags[0].page, 0);
    EXPECT_EQ(tags[1].text, "%PDFHeader|1|Statistik");
  }
}

TEST_F(HostRunTest, HeaderDocumentCarriesItsFooterAndTheLanguageNamesThePages) {
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is missing";
  report->DrawHeader("Kopfzeile", 1);
  ASSERT_EQ(report->vsp().pageCount(), 1);
  const QString text = pdfText();
  EXPECT_TRUE(text.contains("Seite 1")) << text.toStdString();
  EXPECT_TRUE(text.contains(QFileInfo(db.path()).fileName())) << text.toStdString();

  report->setLanguageDLL("de");
  EXPECT_EQ(report->vsp().PageCaption(), "Seite");
  EXPECT_EQ(report->vsp().previewPageText(), "Seite 1");
}

// The host closes the report's window (one that deletes itself on close:
// the report's own or the window holding it), then asks for a header
// document: the report goes while the new document lets window messages run,
// and the header ends there, touching nothing of it.
TEST_F(HostRunTest, AHeaderOfAReportGoingAwayEndsWhereItGoes) {
  for (const bool ownWindow : {true, false}) {
    SCOPED_TRACE(ownWindow ? "the report's window" : "the window holding it");
    QPointer<QWidget> window = ownWindow ? nullptr : new QWidget;
    auto* doomed = new Report(window);
    QWidget* closed = ownWindow ? static_cast<QWidget*>(doomed) : window.data();
    closed->setAttribute(Qt::WA_DeleteOnClose);
    closed->show();
    doomed->setDatabaseName(db.path());
    doomed->setPatientID(1);
    QPointer<Report> alive(doomed);
    closed->close();
    doomed->DrawHeader("Kopfzeile", 1);
    EXPECT_FALSE(alive);
    delete alive.data();
    delete window.data();
  }
  // The host's other report still draws its header.
  report->DrawHeader("Kopfzeile", 1);
  EXPECT_EQ(report->vsp().pageCount(), 1);
}

}  // namespace
}  // namespace report_test
