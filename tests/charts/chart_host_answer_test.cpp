// A host may destroy a chart in its answer to any event the chart raises
// while it works: each status text of a drawing's steps (StatusChanged), the
// period told by a zoom back (BoundingBoxChanged). The work ends at that
// step and touches nothing of the chart that is gone: no status, no redraw,
// no ParametersChanged after a display switch (the sanitizer build sees any
// such touch).
#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <functional>
#include <utility>

#include "analysis_fixture.h"
#include "bpchart_fixture.h"
#include "chart_fixture.h"
#include "charts/bgchart/bg_context_menu.h"
#include "charts/bgchart/bg_mouse.h"
#include "charts/bpchart/pressure_menu.h"
#include "charts/framework/chart_control.h"
#include "charts/framework/picture_view.h"
#include "iggraph_fixture.h"

namespace chart_host_answer_test {
namespace {

using chart_test::newControl;
using chart_test::set;
using zevaro::charts::AnalyzingChart;
using zevaro::charts::ChartControl;
using zevaro::charts::GlucoseChart;
using zevaro::charts::InsulinGraph;
using zevaro::charts::PressureChart;
using zevaro::testing::PatientDb;

// A week with every series the charts draw, so that each drawing says every
// one of its steps.
void fillWeek(PatientDb& db) {
  for (int day = 1; day <= 7; ++day) {
    const QString date = QStringLiteral("3/%1/2004").arg(day);
    db.glucose(date, "07:00", 90 + day * 11).glucose(date, "13:00", 160).glucose(date, "19:00", 60);
    db.pressure(date, "08:00", 125 + day, 80, 70);
    db.insulin(date, "07:30", 6, 0).insulin(date, "22:00", 0, 12);
    db.meal(date, "12:00", 4, "Mittag");
    db.sport(date, "17:00", 30, "Rad");
    db.medication(date, "08:00", 500, "Metformin");
    db.event(date, "09:00", 31);
  }
}

using Work = std::function<void(ChartControl*)>;

// Answers a signal named by its signature (the charts declare their own).
class Relay : public QObject {
  Q_OBJECT
 public:
  std::function<void()> then;
 public slots:
  void fire() {
    if (then) then();
  }
};

template <class Chart>
Work printing() {
  return [](ChartControl* chart) {
    zevaro::printer::Printer vsp;
    vsp.StartDoc();
    qobject_cast<Chart*>(chart)->PrintGraph(&vsp, 20, 50, 180, 80);
  };
}

// The menu item a user picks, found anew on each chart.
Work picking(std::function<QAction*(ChartControl*)> item) {
  return [item = std::move(item)](ChartControl* chart) { item(chart)->trigger(); };
}

QAction* glucoseMenu(ChartControl* chart, bool zoomBack) {
  auto* menu = qobject_cast<GlucoseChart*>(chart)->interaction()->contextMenu();
  return zoomBack ? menu->mnu(4) : menu->mnuDetails(0);  // "Blutzucker"
}

QAction* pressureMenu(ChartControl* chart, bool zoomBack) {
  auto* menu = qobject_cast<PressureChart*>(chart)->contextMenu();
  return zoomBack ? menu->mnu(4) : menu->mnuDetails(0);  // "Blutzucker"
}

QAction* insulinMenu(ChartControl* chart, bool zoomBack) {
  auto* graph = qobject_cast<InsulinGraph*>(chart);
  return zoomBack ? graph->mnu(4) : graph->mnuDetails(1);  // "Insulin 1"
}

struct Kind {
  const char* progId;
  std::function<void(ChartControl*)> show;
  Work print;
  std::function<QAction*(ChartControl*, bool zoomBack)> menu;  // none for the analysis
};

const Kind kKinds[] = {
    {"ZEVARO4OCX.bgChart",
     [](ChartControl* chart) {
       for (const char* name : {"ShowGlucose", "ShowInsulin1", "ShowInsulin2", "ShowIntakes",
                                "ShowActivities", "ShowMedicalData"})
         set(chart, name, true);
     },
     printing<GlucoseChart>(), glucoseMenu},
    {"ZEVARO4OCX.bpChart",
     [](ChartControl* chart) {
       for (const char* name : {"ShowPressure", "ShowGlucose", "ShowInsulin1", "ShowIntakes",
                                "ShowActivities", "ShowMedicalData"})
         set(chart, name, true);
     },
     printing<PressureChart>(), pressureMenu},
    {"ZEVARO4OCX.IGGraph",
     [](ChartControl* chart) {
       set(chart, "ChartTypeIG", 0);
       for (const char* name : {"ShowInsulin1", "ShowInsulin2", "ShowIntakes", "ShowActivities",
                                "ShowMedicalData", "ShowBattery", "ShowTube", "ShowCartridge"})
         set(chart, name, true);
     },
     printing<InsulinGraph>(), insulinMenu},
    {"ZEVARO4OCX.bgAnalyzingChart", [](ChartControl* chart) { set(chart, "graphtype", 0); },
     printing<AnalyzingChart>(),
     [](ChartControl* chart, bool zoomBack) -> QAction* {
       return zoomBack ? nullptr : qobject_cast<AnalyzingChart*>(chart)->mnuDetails(0);  // the dots
     }},
};

class ChartHostAnswer : public ::testing::Test {
 protected:
  void SetUp() override {
    zevaro::common::createLanguageComponent(QStringLiteral("de"));
    fillWeek(db);
    zevaro::common::library().sDBPassword = db.password();
  }
  void TearDown() override { zevaro::common::library().sDBPassword.clear(); }

  // A chart of the week, drawn once, as a host holds it.
  ChartControl* shownChart(const Kind& kind) {
    ChartControl* chart = newControl<ChartControl>(QLatin1String(kind.progId)).release();
    if (!chart) return nullptr;
    chart->resize(700, 400);
    set(chart, "DatabaseName", db.path());
    set(chart, "datefrom", PatientDb::date("3/1/2004"));
    set(chart, "DateUntil", PatientDb::date("3/7/2004"));
    kind.show(chart);
    chart->draw(0);
    return chart;
  }

  // Runs the work once undisturbed to count the events it raises, then once
  // for each of them with the host destroying the chart in its answer to it.
  // `silent`: the work may raise none (a print says no step of its own when
  // the status text stays as the screen drawing left it).
  void destroyAtEach(const Kind& kind, const char* what, const char* signal, const Work& work,
                     bool silent = false) {
    SCOPED_TRACE(std::string(kind.progId) + ", " + what);
    int raised = 0;
    {
      ChartControl* chart = shownChart(kind);
      ASSERT_TRUE(chart);
      Relay counter;
      counter.then = [&] { ++raised; };
      ASSERT_TRUE(QObject::connect(chart, signal, &counter, SLOT(fire())));
      work(chart);
      delete chart;
    }
    if (!silent) {
      ASSERT_GT(raised, 0);
    }
    for (int moment = 1; moment <= raised; ++moment) {
      SCOPED_TRACE(moment);
      ChartControl* chart = shownChart(kind);
      ASSERT_TRUE(chart);
      QPointer<ChartControl> alive(chart);
      int seen = 0;
      Relay host;
      host.then = [&] {
        if (++seen == moment) delete chart;
      };
      QObject::connect(chart, signal, &host, SLOT(fire()));
      work(chart);
      EXPECT_FALSE(alive);
      EXPECT_EQ(seen, moment);
      delete alive.data();
    }
  }

  PatientDb db;
  zevaro::ui::ScriptedUiService ui;
};

TEST_F(ChartHostAnswer, DestroyedInItsAnswerToAStatusTheDrawingEndsThere) {
  for (const Kind& kind : kKinds) {
    destroyAtEach(kind, "on the screen", SIGNAL(StatusChanged(QString)), [](ChartControl* c) { c->draw(0); });
    destroyAtEach(kind, "off the screen", SIGNAL(StatusChanged(QString)),
                  [](ChartControl* c) { c->draw(1); });
    destroyAtEach(kind, "on paper", SIGNAL(StatusChanged(QString)), kind.print,
                  QLatin1String(kind.progId).endsWith(QLatin1String("AnalyzingChart")));
    // A display switch of the menu redraws, then tells ParametersChanged.
    destroyAtEach(kind, "a display switch", SIGNAL(StatusChanged(QString)),
                  picking([&kind](ChartControl* c) { return kind.menu(c, false); }));
  }
}

TEST_F(ChartHostAnswer, DestroyedInItsAnswerToTheZoomBackPeriodTheRedrawDoesNotRun) {
  for (const Kind& kind : kKinds) {
    // The analysis has no zoom.
    if (QLatin1String(kind.progId).endsWith(QLatin1String("AnalyzingChart"))) continue;
    destroyAtEach(kind, "zoom back", SIGNAL(BoundingBoxChanged(double, double)),
                  picking([&kind](ChartControl* c) { return kind.menu(c, true); }));
  }
}

// The pointer moved over the picture: the chart tells the host the moment
// (MouseMove) and the entry under the pointer (MouseMoveDataPoint), and the
// host destroys it in its answer to the first of either. The move ends there
// (no tool tip, no state of the chart that is gone).
TEST_F(ChartHostAnswer, DestroyedInItsAnswerToAMoveThePointerEndsThere) {
  const char* moment = SIGNAL(MouseMove(short, short, float, float));
  const char* entry = SIGNAL(MouseMoveDataPoint(short, int, double, double, double, QString));
  // What each chart tells over the week's picture (the insulin graph's bars
  // name no entry, the analysis tells no moment).
  const std::pair<const Kind*, const char*> moves[] = {{&kKinds[0], moment}, {&kKinds[0], entry},
                                                       {&kKinds[1], moment}, {&kKinds[1], entry},
                                                       {&kKinds[2], moment}, {&kKinds[3], entry}};
  for (const auto& [kind, signal] : moves) {
    SCOPED_TRACE(std::string(kind->progId) + ", " + signal);
    ChartControl* chart = shownChart(*kind);
    ASSERT_TRUE(chart);
    set(chart, "ShowDataToolTip", true);
    QPointer<ChartControl> alive(chart);
    Relay host;
    host.then = [&] { delete chart; };
    ASSERT_TRUE(QObject::connect(chart, signal, &host, SLOT(fire())));
    // A sweep over the picture, row by row, until the chart is gone.
    QPointer<QWidget> view(chart->graphView());
    for (int y = 2; alive && y < view->height(); y += 6) {
      for (int x = 2; alive && x < view->width(); x += 6) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), view->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
      }
    }
    EXPECT_FALSE(alive);
    delete alive.data();
  }
}

}  // namespace
}  // namespace chart_host_answer_test

#include "chart_host_answer_test.moc"
