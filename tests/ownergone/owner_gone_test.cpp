// Whatever the host closes or destroys while a control's own work lets events
// run, the process lives on, the work stops at its next step, and what the
// user confirmed is stored once. The suite does each operation at one moment
// with each way of going; scripts/owner-gone.sh runs every moment.
#include "owner_gone.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTime>
#include <QTimer>
#include <cmath>

#include "charts/analysis/analysis_chart.h"
#include "charts/framework/picture_view.h"
#include "dialogs/edit_dispatcher.h"
#include "diary/chrono_prot.h"
#include "grids/measurement_grid.h"
#include "platform/automation/control.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/ole_conversions.h"
#include "platform/printer/printer.h"
#include "report/chart_pages/chart_pages.h"
#include "report/report_control.h"

namespace owner_gone {
namespace {

using namespace zevaro;
using zevaro::testing::PatientDb;

QWidget* made(const char* progId) {
  QWidget* control = automation::ControlFactory::instance().create(QLatin1String(progId));
  EXPECT_NE(control, nullptr) << progId;
  if (auto* published = qobject_cast<automation::Control*>(control)) published->initProperties();
  return control;
}

void set(QObject* control, const char* name, const QVariant& value) {
  EXPECT_TRUE(automation::setByName(control, QLatin1String(name), value).ok()) << name;
}

// ---- edit dialogs ----------------------------------------------------------

struct DialogCase {
  const char* name;
  // Makes the control over the file, ready for the command.
  std::function<QWidget*(const PatientDb&)> make;
  // The user's command that shows the dialog.
  std::function<void(QWidget*)> command;
};

QWidget* gridOver(const char* progId, const PatientDb& db) {
  auto* grid = qobject_cast<grids::MeasurementGrid*>(made(progId));
  if (grid == nullptr) return nullptr;
  grid->setDBPW(db.password());
  grid->setDatabaseName(db.path());
  grid->setdatefrom(PatientDb::date(QStringLiteral("3/7/2004")));
  grid->setDateUntil(PatientDb::date(QStringLiteral("3/7/2004")));
  grid->setTimeFrom(0.0);
  grid->setTimeUntil(automation::toOleTime(QTime(23, 59)));
  grid->setEditMode(0);
  grid->setMenuPopupModal(false);
  grid->RefreshData();
  return grid;
}

// The grid's context menu, New (0) or Edit (1) on its first row.
std::function<void(QWidget*)> gridMenu(int command) {
  return [command](QWidget* control) {
    auto* grid = static_cast<grids::MeasurementGrid*>(control);
    grid->grid()->setRow(0);
    grid->ShowContextMenu();
    QAction* entry = grid->menuEntry(command);
    grid->contextMenu()->hide();
    entry->trigger();
  };
}

QWidget* protocolOver(const PatientDb& db) {
  auto* prot = qobject_cast<diary::ChronoProt*>(made("ZEVARO4OCX.ChronoProt"));
  if (prot == nullptr) return nullptr;
  prot->setDatabaseName(db.path());
  prot->setdatefrom(PatientDb::date(QStringLiteral("3/7/2004")));
  prot->setDateUntil(PatientDb::date(QStringLiteral("3/7/2004")));
  prot->RefreshData();
  return prot;
}

QWidget* analysisOver(const PatientDb& db) {
  auto* chart = qobject_cast<charts::AnalyzingChart*>(made("ZEVARO4OCX.bgAnalyzingChart"));
  if (chart == nullptr) return nullptr;
  set(chart, "DatabaseName", db.path());
  set(chart, "datefrom", PatientDb::date(QStringLiteral("3/1/2004")));
  set(chart, "DateUntil", PatientDb::date(QStringLiteral("3/14/2004")));
  set(chart, "bgAutoScale", false);
  set(chart, "bgscalemax", 300);
  set(chart, "Show24hMode", true);
  return chart;
}

// A click on the reading of 7 March, 08:00 (120 mg/dl) drawn by analysis 0.
void clickOnTheReading(QWidget* control) {
  auto* chart = static_cast<charts::AnalyzingChart*>(control);
  chart->resize(960, 480);
  chart->draw(0);
  const QPointF p = chart->graphView()->toPixel(480, std::nearbyint(120 * chart->gridParams().yfactor));
  const QPoint dot(int(std::lround(p.x())), int(std::lround(p.y())));
  QTest::mouseMove(chart->graphView(), dot);
  // Sent as events: the chart and its view may be gone after the press.
  const QPointer<QWidget> view(chart->graphView());
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    if (view.isNull()) break;
    QMouseEvent event(type, QPointF(dot), view->mapToGlobal(QPointF(dot)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {});
    QApplication::sendEvent(view, &event);
  }
}

std::vector<DialogCase> dialogCases() {
  std::vector<DialogCase> cases;
  for (const char* progId : {"ZEVARO4OCX.BGDataEntry", "ZEVARO4OCX.BPDataEntry", "ZEVARO4OCX.IGDataEntry",
                             "ZEVARO4OCX.MZDataEntry", "ZEVARO4OCX.SPDataEntry", "ZEVARO4OCX.MedDataEntry"}) {
    const auto make = [progId](const PatientDb& db) { return gridOver(progId, db); };
    cases.push_back({progId, make, gridMenu(0)});
    cases.push_back({progId, make, gridMenu(1)});
  }
  cases.push_back({"protocol, New", protocolOver,
                   [](QWidget* c) { static_cast<diary::ChronoProt*>(c)->mnu_action_Click(0); }});
  cases.push_back({"protocol, Edit", protocolOver, [](QWidget* c) {
                     auto* prot = static_cast<diary::ChronoProt*>(c);
                     prot->grid()->setRow(1);
                     prot->mnu_Click(3);
                   }});
  cases.push_back({"analysis chart, click", analysisOver, clickOnTheReading});
  return cases;
}

void fillDay(PatientDb& db) {
  db.glucose("3/7/2004", "08:00", 120);
  db.pressure("3/7/2004", "08:10", 130, 85, 70);
  db.insulin("3/7/2004", "08:20", 6, 0);
  db.meal("3/7/2004", "08:30", 4, "Frühstück");
  db.sport("3/7/2004", "17:00", 30, "Laufen");
  db.medication("3/7/2004", "08:40", 1, "Metformin");
}

// A control whose window the host closes while its edit dialog is shown: the
// dialog stores what the user confirmed, once, and nothing of the control is
// touched afterwards (no refresh, no event).
TEST_F(OwnerGoneTest, AnEditDialogOutlivesTheControlThatShowedIt) {
  fillDay(db);
  standInDialogs();
  for (const DialogCase& c : dialogCases()) {
    for (const Way way : kWays) {
      SCOPED_TRACE(std::string(c.name) + ", " + wayName(way));
      EXPECT_TRUE(inCase([&] {
        QWidget* control = c.make(db);
        ASSERT_NE(control, nullptr);
        Host host(control, way);
        inTheDialog(host);
        c.command(control);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(host.gone());
        EXPECT_EQ(*stores, 1);
      }));
    }
  }
}

// ---- the analysis chart's print ----------------------------------------------

// The chart's print of analysis 0 (bars, dots and lines) lets the host's
// events run between its parts; the host closes the chart in one of them.
TEST_F(OwnerGoneTest, TheAnalysisChartsPrintEndsWhenTheChartGoes) {
  for (int day = 1; day <= 7; ++day)
    for (int hour = 6; hour <= 22; hour += 4)
      db.glucose(QStringLiteral("3/%1/2004").arg(day),
                 QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0')), 80 + day * 9 + hour);
  const auto prepare = [&] {
    QWidget* chart = analysisOver(db);
    set(chart, "ShowBars", true);
    set(chart, "ShowDots", true);
    set(chart, "ShowGlucoseAVGLine", true);
    return chart;
  };
  int runs = 1;
  if (wholeProduct()) {
    runs = countInChild([&] {
      printer::Printer page;
      std::unique_ptr<QWidget> alone(prepare());
      const int before = ui.eventRuns();
      automation::callByName(alone.get(), QStringLiteral("PrintGraph"),
                             {QVariant::fromValue<QObject*>(&page), 20, 30, 170, 80});
      return ui.eventRuns() - before;
    });
    ASSERT_GT(runs, 1);
  }
  for (int moment = wholeProduct() ? 1 : 3; moment <= (wholeProduct() ? runs : 3); ++moment) {
    for (const Way way : kWays) {
      SCOPED_TRACE(std::string("event run ") + std::to_string(moment) + ", " + wayName(way));
      EXPECT_TRUE(inCase([&] {
        printer::Printer page;
        QWidget* chart = prepare();
        Host host(chart, way);
        ui.atEventRun(moment, [&host] { host.go(); });
        automation::callByName(chart, QStringLiteral("PrintGraph"),
                               {QVariant::fromValue<QObject*>(&page), 20, 30, 170, 80});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(host.gone());
      }));
    }
  }
}

// ---- the report run ----------------------------------------------------------

void fillWeek(PatientDb& db) {
  db.row("patdat", {{"pat_id", 1}, {"name", "Muster"}, {"firstname", "Erika"}, {"gender", 1}});
  db.row("patdat_setup",
         {{"pat_id", 1}, {"BGHyper", 180}, {"BGHypo", 60}, {"BGTargetMax", 150}, {"BGTargetMin", 80}});
  for (int day = 1; day <= 7; ++day) {
    const QString date = QStringLiteral("3/%1/2024").arg(day);
    for (int reading = 0; reading < 12; ++reading) {
      const QString time = QStringLiteral("%1:20").arg(reading * 2, 2, 10, QLatin1Char('0'));
      db.glucose(date, time, 60 + (day * 31 + reading * 47) % 220, 0, reading % 5 == 1 ? 2 : 0,
                 reading == 3 ? QStringLiteral("Tag %1").arg(day) : QString());
    }
    db.pressure(date, "08:00", 120 + day, 80, 70);
    db.insulin(date, "07:30", 6, 0).insulin(date, "22:00", 0, 12);
    db.meal(date, "12:00", 4, "Mittag");
  }
}

// A report of one entry, run while the host closes it at a run of the
// events the run lets through (table rows and pages): the run stops there,
// says so to its caller and is not reported ready.
TEST_F(OwnerGoneTest, AReportDestroyedDuringItsRunStopsIt) {
  fillWeek(db);
  report::pages::registerChartPages();
  const auto prepare = [&](int type) {
    auto* report = qobject_cast<report::Report*>(made("ZEVARO4OCX.report"));
    report->setDatabaseName(db.path());
    report->setPatientID(1);
    report->setShowDateOfPrint(QString());
    report->setReportDef(QStringLiteral("%1").arg(type, 3, 10, QLatin1Char('0')) +
                         QStringLiteral("0103202407032024000023591234567|"));
    return report;
  };
  for (const int type : {9, 10, 12, 15, 37, 40}) {
    std::vector<int> moments{3};
    if (wholeProduct()) {
      const int runs = countInChild([&] {
        std::unique_ptr<report::Report> alone(prepare(type));
        const int before = ui.eventRuns();
        EXPECT_TRUE(alone->CreateReport()) << alone->status().toStdString();
        return ui.eventRuns() - before;
      });
      ASSERT_GT(runs, 0) << "type " << type;
      moments.clear();
      for (int n = 1; n <= runs; ++n) moments.push_back(n);
    }
    for (const int moment : moments) {
      for (const Way way : kWays) {
        SCOPED_TRACE("type " + std::to_string(type) + ", event run " + std::to_string(moment) + ", " +
                     wayName(way));
        EXPECT_TRUE(inCase([&] {
          report::Report* report = prepare(type);
          Host host(report, way);
          int ready = 0;
          QObject counter;
          QObject::connect(report, &report::Report::OutputReady, &counter, [&] { ++ready; });
          ui.atEventRun(moment, [&host] { host.go(); });
          const bool done = report->CreateReport();
          if (host.gone()) {
            EXPECT_FALSE(done);
            EXPECT_EQ(ready, 0);
          }
          if (way == Way::Delete) {
            EXPECT_TRUE(host.gone());
          }
        }));
      }
    }
  }
}

}  // namespace
}  // namespace owner_gone
