#pragma once

#include <gtest/gtest.h>

#include <QHash>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>

#include "common/library_state.h"
#include "common/registry_access.h"
#include "fixtures/patient_db.h"
#include "platform/automation/memory_property_bag.h"
#include "platform/language/language_dll.h"
#include "platform/printer/printer.h"
#include "report/chart_pages/chart_pages.h"
#include "report/report_control.h"

namespace report_test {

using zevaro::printer::PageOp;
using zevaro::report::Report;

// A report control with a language component of known texts.
class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedLanguage_ = zevaro::common::library().objLanguage;
    savedPassword_ = zevaro::common::library().sDBPassword;
    QHash<int, QString> texts = {
        {1050, "%1|%2|Seite %3"},
        {1110, "Patient"},
        {1111, "Zeitraum"},
        {5890, "Gedruckt mit zevaro4"},
        {5891, "Nur %1"},
        {5892, " vom %1"},
        {3100, "Statistik"},
        {4243, "Blutzucker"},
        {901, "Abbrechen"},
        {1051, "Druckt..."},
        {1052, "auf"},
        {1053, "%1 drucken"},
        {124, "Protokoll"},
        {6018, "BZ"},
        {3113, "Listenauswertung %1"},
    };
    zevaro::common::library().objLanguage = std::make_shared<zevaro::language::LanguageDLL>(texts);
    report = std::make_unique<Report>();
  }
  void TearDown() override {
    report.reset();
    zevaro::common::library().objLanguage = savedLanguage_;
    zevaro::common::library().sDBPassword = savedPassword_;
  }

  QStringList texts(int page) const {
    QStringList out;
    for (const PageOp& op : report->vsp().pageOps(page))
      if (op.kind == PageOp::Kind::Text) out.append(op.text);
    return out;
  }
  QList<PageOp> ops(int page, PageOp::Kind kind) const {
    QList<PageOp> out;
    for (const PageOp& op : report->vsp().pageOps(page))
      if (op.kind == kind) out.append(op);
    return out;
  }

  std::unique_ptr<Report> report;

 private:
  std::shared_ptr<zevaro::language::LanguageDLL> savedLanguage_;
  QString savedPassword_;
};

// A report over a fixture patient (Erika Muster, gender 1) with the shipped
// language pack.
class ShippedPackReportTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    zevaro::common::library().objLanguage = zevaro::language::LanguageDLL::create("de");
    ASSERT_TRUE(zevaro::common::library().objLanguage);
    zevaro::common::library().sDBPassword = zevaro::testing::PatientDb::kPassword;
    db.row("patdat", {{"pat_id", 1}, {"name", "Muster"}, {"firstname", "Erika"}, {"gender", 1}});
    report->setDatabaseName(db.path());
    report->setPatientID(1);
  }

  // The patient's settings row, by default glucose limits 60/180 and targets 80-150.
  void writeLimits(
      zevaro::testing::PatientDb::Columns setup = {
          {"pat_id", 1}, {"BGHyper", 180}, {"BGHypo", 60}, {"BGTargetMax", 150}, {"BGTargetMin", 80}}) {
    db.row("patdat_setup", setup);
  }

  // Every text printed on all pages, in order.
  QStringList allTexts() const {
    QStringList out;
    for (int page = 0; page < report->vsp().pageCount(); ++page) out += texts(page);
    return out;
  }

  // The document as the text pdftotext reads from its PDF.
  QString pdfText() {
    const QString pdf = pdfDir_.filePath("report.pdf");
    if (!report->vsp().document().writePdf(pdf, "Bericht")) return {};
    QProcess process;
    process.start("pdftotext", {"-layout", pdf, "-"});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
  }

  zevaro::testing::PatientDb db;

 private:
  QTemporaryDir pdfDir_;
};

// The same over 1 and 2 March 2024 with every kind of entry, the chart
// pages registered, and days that lack what some pages print.
class VariedDaysReportTest : public ShippedPackReportTest {
 protected:
  void SetUp() override {
    ShippedPackReportTest::SetUp();
    zevaro::report::pages::registerChartPages();
    db.row("patdat_setup", {{"pat_id", 1},
                            {"BGHyper", 180},
                            {"BGHypo", 60},
                            {"BGTargetMax", 150},
                            {"BGTargetMin", 80},
                            {"BPTargetSysMin", 100},
                            {"BPTargetSysMax", 135},
                            {"BPTargetDiaMin", 60},
                            {"BPTargetDiaMax", 85}});
    // Two days that each lack something a page prints a block of (its
    // statistics block, its chart or its column is left out): the first day
    // has no meals, the second no pressure. Both have sensor readings (method
    // 255) and the second a pump change.
    for (const char* day : {"3/1/2024", "3/2/2024"}) {
      const bool first = QString::fromLatin1(day) == QLatin1String("3/1/2024");
      db.glucose(day, "07:30", 120).glucose(day, "12:00", 210).glucose(day, "22:00", 55);
      db.glucose(day, "03:00", 45, 255).glucose(day, "15:00", 290, 255);
      if (first) db.pressure(day, "08:00", 130, 85, 70).pressure(day, "20:00", 150, 95, 0);
      db.insulin(day, "07:30", 6, 0).insulin(day, "22:00", 0, 12).insulin(day, "12:00", 4, 0, true);
      if (!first) db.meal(day, "07:30", 4, "Frühstück").meal(day, "12:00", 5, "Mittag");
      db.medication(day, "08:00", 1, "Metformin").sport(day, "17:00", 30, "Laufen");
    }
    db.dayInfo("3/1/2024", 72.5);
    db.row("day_info", {{"vdate", zevaro::testing::PatientDb::date("3/2/2024")},
                        {"iWeight", 72.0},
                        {"bIllness", false},
                        {"bHospital", false},
                        {"bMenstruation", false},
                        {"bPumpInsulinChanged", true},
                        {"bPumpBatteryChanged", false},
                        {"bPumpNeedleChanged", true}});
    db.doctor("3/2/2024", "10:00", 1);
    hostSettings(*report);
  }

  // The host hands over the patient and the patient's pressure targets, as
  // the quick print program does, and leaves the rapid insulin out of the
  // figures.
  void hostSettings(Report& control) const {
    control.setDatabaseName(db.path());
    control.setPatientID(1);
    control.setbpSysTargetFrom(100);
    control.setbpSysTargetUntil(135);
    control.setbpDiaTargetFrom(60);
    control.setbpDiaTargetUntil(85);
    control.setShowInsulinRapid(false);
    control.setShowDateOfPrint("");
  }
};

// The same with the user's settings in a registry of the test's own, below
// the root "Software\\Zevaro".
class UserSettingsReportTest : public ShippedPackReportTest {
 protected:
  void SetUp() override {
    ShippedPackReportTest::SetUp();
    savedRegistryDir_ = qgetenv("ZEVARO4_REGISTRY_DIR");
    qputenv("ZEVARO4_REGISTRY_DIR", registryDir_.filePath("registry").toUtf8());
    zevaro::common::library().sRegRoot = "Software\\Zevaro";
  }
  void TearDown() override {
    zevaro::common::library().sRegRoot.clear();
    qputenv("ZEVARO4_REGISTRY_DIR", savedRegistryDir_);
    ShippedPackReportTest::TearDown();
  }
  // A value of the user configuration key (e.g. "DiaryEntry", "BGDiary").
  static void userSetting(const char* key, const char* name, const char* value) {
    zevaro::common::RegWriteString(
        zevaro::common::HKEY_CURRENT_USER,
        QStringLiteral("Software\\Zevaro\\Profiles\\Default\\User Configuration\\") +
            QString::fromLatin1(key),
        QString::fromLatin1(name), value);
  }

 private:
  QTemporaryDir registryDir_;
  QByteArray savedRegistryDir_;
};

}  // namespace report_test
