// The host makes a control go in one of its answers and goes on in the same
// answer: it makes a new control, writes or runs one of another window. Each
// call returns to the host's code with what it does anywhere else, and the
// operation of the control that went ends when the answer returns to it.
#include <QApplication>
#include <QPointer>
#include <QTimer>

#include "charts/framework/chart_control.h"
#include "grids/measurement_grid.h"
#include "owner_gone.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/operation.h"
#include "platform/grid/unbound_grid.h"
#include "report/chart_pages/chart_pages.h"
#include "report/report_control.h"

namespace owner_gone {
namespace {

using namespace zevaro;
using zevaro::testing::PatientDb;

// The host deletes a grid (or its window) in its answer to DataModified
// while the user types a cell, then draws a chart of its other window, or
// runs a report there, which lets events run (where a deletion the host left
// to the event loop may happen): the drawing runs to its end as an
// undisturbed one does, the report is ready, and the typing ends with the
// grid.
TEST_F(OwnerGoneTest, AGridGoneInDataModifiedThenTheHostsOtherWindowDrawsAndPrints) {
  fillWeek2004(db);
  report::pages::registerChartPages();
  const char* grids[] = {"BGDataEntry", "BPDataEntry", "IGDataEntry",
                         "MZDataEntry", "SPDataEntry", "MedDataEntry"};
  qsizetype undisturbed = -1;
  {
    std::unique_ptr<QWidget> chart(controlOver(QStringLiteral("ZEVARO4OCX.bgChart"), db.path(), db));
    automation::callByName(chart.get(), QStringLiteral("draw"), {0});
    undisturbed = qsizetype(static_cast<charts::ChartControl*>(chart.get())->drawnMarks().marks().size());
  }
  ASSERT_GT(undisturbed, 0);
  for (const char* grid : grids) {
    for (const Way way : kWays) {
      for (const bool print : {true}) {
        SCOPED_TRACE(std::string(grid) + ", " + wayName(way) +
                     (print ? ", then a report run" : ", then a drawing"));
        const auto one = [&] {
          const QString file = copyOf(db);
          QWidget* control =
              controlOver(automation::ControlFactory::progIdPrefix() + QLatin1String(grid), file, db);
          Host host(control, way);
          QWidget other;
          QWidget* chart = controlOver(QStringLiteral("ZEVARO4OCX.bgChart"), file, db);
          chart->setParent(&other);
          auto* report =
              static_cast<report::Report*>(controlOver(QStringLiteral("ZEVARO4OCX.report"), file, db));
          report->setParent(&other);
          other.show();
          auto* measurement = static_cast<grids::MeasurementGrid*>(control);
          measurement->RefreshData();
          bool answered = false;
          bool ready = false, printed = false;
          qsizetype marks = -1;
          QObject::connect(measurement, &grids::MeasurementGrid::DataModified, &other, [&] {
            if (std::exchange(answered, true)) return;
            try {
              host.go();
              automation::callByName(chart, QStringLiteral("draw"), {0});
              ready = static_cast<charts::ChartControl*>(chart)->chartReady();
              marks = qsizetype(static_cast<charts::ChartControl*>(chart)->drawnMarks().marks().size());
              if (print)
                printed = automation::callByName(report, QStringLiteral("CreateReport")).value().toBool();
            } catch (...) {
              ADD_FAILURE() << "thrown into the host's answer";
            }
          });
          typeKeys(measurement->grid(), 0, 1, QStringLiteral("09:15"));
          QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
          EXPECT_TRUE(answered);
          EXPECT_TRUE(host.gone());
          EXPECT_TRUE(ready);
          EXPECT_EQ(marks, undisturbed);
          EXPECT_EQ(printed, print) << report->status().toStdString();
          EXPECT_EQ(automation::Operation::current(), nullptr);
        };
        EXPECT_TRUE(inCase(one));
      }
    }
  }
}

}  // namespace
}  // namespace owner_gone
