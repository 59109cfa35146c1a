// The host destroys a control in its answer to one of the control's signals
// (a property-change notice, StatusChanged, BoundingBoxChanged, the
// calendar's WillChangeDate and DateChange), in each way a host has, or
// deletes the printing surface it lent a chart's print. The operation ends
// there and touches nothing that is gone. Each case runs in a child process,
// so that a crash or a sanitizer report (the asan build) fails that case.
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>
#include <string>

#include "bpchart_fixture.h"
#include "chart_fixture.h"
#include "charts/bpchart/pressure_menu.h"
#include "charts/framework/chart_control.h"
#include "charts/framework/picture_view.h"
#include "diary/calendar.h"
#include "fixtures/fork_child.h"
#include "fixtures/leaving_host.h"
#include "grids/quickentry/quick_entry.h"
#include "iggraph_fixture.h"
#include "platform/grid/unbound_grid.h"
#include "platform/printer/printer.h"

namespace host_destroys_test {
namespace {

using chart_test::newControl;
using chart_test::set;
using zevaro::charts::ChartControl;
using zevaro::charts::InsulinGraph;
using zevaro::charts::PressureChart;
using zevaro::testing::PatientDb;

// How the host makes the control go. The deferred ways are carried out by
// events the host lets run in its answer (as its own box would).
enum class Way { Delete, DeleteLater, CloseWindow, CloseParent };
constexpr Way kWays[] = {Way::Delete, Way::DeleteLater, Way::CloseWindow, Way::CloseParent};
const char* wayName(Way way) {
  switch (way) {
    case Way::Delete:
      return "delete";
    case Way::DeleteLater:
      return "deleteLater";
    case Way::CloseWindow:
      return "its window closed";
    case Way::CloseParent:
      return "the window holding it closed";
  }
  return "?";
}

// The control as the host holds it for one way of going.
class Host {
 public:
  Host(QWidget* control, Way way) : control_(control), way_(way) {
    if (way == Way::CloseWindow) {
      control->setAttribute(Qt::WA_DeleteOnClose);
      control->show();
    } else {
      window_ = new QWidget;
      window_->resize(1000, 700);
      control->setParent(window_);
      if (way == Way::CloseParent) window_->setAttribute(Qt::WA_DeleteOnClose);
      window_->show();
      control->show();
    }
  }
  ~Host() {
    delete control_.data();
    delete window_.data();
  }
  void go() {
    switch (way_) {
      case Way::Delete:
        delete control_.data();
        break;
      case Way::DeleteLater:
        control_->deleteLater();
        break;
      case Way::CloseWindow:
        control_->close();
        break;
      case Way::CloseParent:
        window_->close();
        break;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  bool gone() const { return control_.isNull(); }
  QWidget* window() const { return window_ ? window_.data() : control_.data(); }

 private:
  QPointer<QWidget> control_;
  QPointer<QWidget> window_;
  Way way_;
};

// Answers every signal of one name (whatever its parameters).
class Relay : public QObject {
  Q_OBJECT
 public:
  std::function<void()> then;
  int seen = 0;
  bool listen(QObject* sender, const char* name) {
    const QMetaObject* meta = sender->metaObject();
    bool found = false;
    for (int i = 0; i < meta->methodCount(); ++i) {
      const QMetaMethod method = meta->method(i);
      if (method.methodType() != QMetaMethod::Signal || method.name() != name) continue;
      found =
          QObject::connect(sender, method, this, metaObject()->method(metaObject()->indexOfSlot("fire()"))) ||
          found;
    }
    return found;
  }
 public slots:
  void fire() {
    ++seen;
    if (then) then();
  }
};

// Runs `body` in a child process: sound when it ended normally with no
// failure of its own.
::testing::AssertionResult inChild(const std::function<void()>& body) {
  const pid_t child = zevaro::testing::forkChild();
  if (child < 0) return ::testing::AssertionFailure() << "no child process";
  if (child == 0) {
    alarm(120);
    const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    const int earlier = result->total_part_count();
    body();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    bool failed = false;
    for (int i = earlier; i < result->total_part_count(); ++i)
      failed |= result->GetTestPartResult(i).failed();
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(failed ? 1 : 0);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return ::testing::AssertionFailure() << "child lost";
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return ::testing::AssertionSuccess();
  if (WIFSIGNALED(status)) return ::testing::AssertionFailure() << "ended by signal " << WTERMSIG(status);
  return ::testing::AssertionFailure() << "ended with exit code " << WEXITSTATUS(status);
}

void fillWeek(PatientDb& db) {
  db.row("patdat_setup", {{"pat_id", 1}, {"BGHypo", 70}, {"BGHyper", 180}});
  for (int day = 1; day <= 7; ++day) {
    const QString date = QStringLiteral("3/%1/2004").arg(day);
    db.glucose(date, "07:00", 60 + day * 11).glucose(date, "13:00", 160).glucose(date, "19:00", 200);
    db.pressure(date, "08:00", 125 + day, 80, 70);
    db.insulin(date, "07:30", 6, 0).insulin(date, "22:00", 0, 12);
    db.meal(date, "12:00", 4, "Mittag");
    db.sport(date, "17:00", 30, "Rad");
    db.medication(date, "08:00", 500, "Metformin");
  }
}

class HostDestroys : public ::testing::Test {
 protected:
  void SetUp() override {
    zevaro::common::createLanguageComponent(QStringLiteral("de"));
    fillWeek(db);
    zevaro::common::library().sDBPassword = db.password();
  }
  void TearDown() override { zevaro::common::library().sDBPassword.clear(); }

  // A chart of the week, drawn once (the lab chart is a control of its own).
  zevaro::automation::Control* control(const char* progId) {
    zevaro::automation::Control* made =
        newControl<zevaro::automation::Control>(QLatin1String(progId)).release();
    if (made == nullptr) return nullptr;
    made->resize(960, 480);
    set(made, "DatabaseName", db.path());
    set(made, "datefrom", PatientDb::date("3/1/2004"));
    set(made, "DateUntil", PatientDb::date("3/7/2004"));
    if (made->metaObject()->indexOfProperty("PatientID") >= 0) set(made, "PatientID", 1);
    for (const char* name : {"ShowPressure", "ShowInsulin1", "ShowIntakes", "ShowActivities",
                             "ShowMedicalData", "Zoom", "ShowMarquee"})
      if (made->metaObject()->indexOfProperty(name) >= 0) set(made, name, true);
    // A press on an entry opens no edit dialog.
    if (made->metaObject()->indexOfProperty("EditOnClick") >= 0) set(made, "EditOnClick", false);
    QMetaObject::invokeMethod(made, "RefreshData");
    return made;
  }
  ChartControl* chart(const char* progId) { return qobject_cast<ChartControl*>(control(progId)); }

  PatientDb db;
  zevaro::ui::ScriptedUiService ui;
};

// ---- the pressure chart and the insulin graph ---------------------------------

using Work = std::function<void(ChartControl*)>;

QPoint pixel(ChartControl* chart, double x, double y) {
  const QPointF p = chart->graphView()->toPixel(x, y);
  return {int(std::lround(p.x())), int(std::lround(p.y()))};
}

// A zoom drawn with the mouse over the middle of the week.
void zoomDrag(ChartControl* chart) {
  zevaro::charts::PictureView* view = chart->graphView();
  QPointer<ChartControl> alive(chart);
  QTest::mousePress(view, Qt::LeftButton, Qt::ShiftModifier, pixel(chart, 3000, 50));
  if (!alive) return;
  QTest::mouseMove(view, pixel(chart, 6000, 50));
  if (!alive) return;
  QTest::mouseRelease(view, Qt::LeftButton, {}, pixel(chart, 8000, 50));
}

QAction* menuItem(ChartControl* chart, bool zoomBack) {
  if (auto* pressure = qobject_cast<PressureChart*>(chart))
    return zoomBack ? pressure->contextMenu()->mnu(4) : pressure->contextMenu()->mnuDetails(0);
  auto* graph = qobject_cast<InsulinGraph*>(chart);
  return zoomBack ? graph->mnu(4) : graph->mnuDetails(1);
}

struct ChartCase {
  const char* what;
  Work before;  // undisturbed, before the host listens
  Work work;
  const char* signal;
  bool early = false;  // also the second and third time (GetStats' figures)
};

const ChartCase kChartCases[] = {
    {"GetStats", nullptr, [](ChartControl* c) { QMetaObject::invokeMethod(c, "GetStats"); },
     "propertyChanged", true},
    {"a display switch of the options menu", nullptr, [](ChartControl* c) { menuItem(c, false)->trigger(); },
     "propertyChanged"},
    {"a display switch of the options menu", nullptr, [](ChartControl* c) { menuItem(c, false)->trigger(); },
     "StatusChanged"},
    {"a zoom drag", nullptr, zoomDrag, "propertyChanged"},
    {"a zoom drag", nullptr, zoomDrag, "BoundingBoxChanged"},
    {"a zoom drag", nullptr, zoomDrag, "StatusChanged"},
    {"zoom back", zoomDrag, [](ChartControl* c) { menuItem(c, true)->trigger(); }, "propertyChanged"},
    {"zoom back", zoomDrag, [](ChartControl* c) { menuItem(c, true)->trigger(); }, "BoundingBoxChanged"},
};

TEST_F(HostDestroys, APressureChartOrInsulinGraphInItsAnswerDuringAnOperation) {
  for (const char* progId : {"ZEVARO4OCX.bpChart", "ZEVARO4OCX.IGGraph"}) {
    for (const ChartCase& c : kChartCases) {
      SCOPED_TRACE(std::string(progId) + ", " + c.what + ", " + c.signal);
      // How often the operation raises the signal when the host only listens.
      int raised = 0;
      {
        ChartControl* shown = chart(progId);
        ASSERT_TRUE(shown);
        Host host(shown, Way::Delete);
        if (c.before) c.before(shown);
        Relay relay;
        ASSERT_TRUE(relay.listen(shown, c.signal));
        c.work(shown);
        raised = relay.seen;
      }
      ASSERT_GT(raised, 0);
      // The first and the last time (and the second and third).
      for (const int moment : {1, 2, 3, raised}) {
        if (moment > raised || ((moment == 2 || moment == 3) && !c.early && moment != raised)) continue;
        for (const Way way : kWays) {
          SCOPED_TRACE(std::to_string(moment) + ", " + wayName(way));
          EXPECT_TRUE(inChild([&] {
            ChartControl* shown = chart(progId);
            Host host(shown, way);
            if (c.before) c.before(shown);
            Relay relay;
            relay.listen(shown, c.signal);
            relay.then = [&] {
              if (relay.seen == moment) host.go();
            };
            c.work(shown);
            EXPECT_TRUE(host.gone());
            EXPECT_EQ(relay.seen, moment);
          }));
        }
      }
    }
  }
}

// ---- the printing surface a print was handed ----------------------------------

TEST_F(HostDestroys, TheSurfaceLentToAPrintDeletedInTheFirstStatusAnswer) {
  for (const char* progId : {"ZEVARO4OCX.bgChart", "ZEVARO4OCX.bpChart", "ZEVARO4OCX.IGGraph",
                             "ZEVARO4OCX.bgAnalyzingChart", "ZEVARO4OCX.LabChart"}) {
    SCOPED_TRACE(progId);
    EXPECT_TRUE(inChild([&] {
      zevaro::automation::Control* shown = control(progId);
      ASSERT_TRUE(shown);
      Host host(shown, Way::Delete);
      QPointer<zevaro::printer::Printer> vsp = new zevaro::printer::Printer;
      vsp->StartDoc();
      Relay relay;
      relay.listen(shown, "StatusChanged");
      relay.then = [&] {
        if (relay.seen == 1) delete vsp.data();
      };
      const bool called = QMetaObject::invokeMethod(
          shown, "PrintGraph", Q_ARG(QObject*, vsp.data()), Q_ARG(QVariant, 20), Q_ARG(QVariant, 50),
          Q_ARG(QVariant, 180), Q_ARG(QVariant, 80), Q_ARG(bool, false));
      EXPECT_TRUE(called);
      // The charts whose print says its steps; the others say none here.
      if (!QLatin1String(progId).endsWith(QLatin1String("AnalyzingChart")) &&
          !QLatin1String(progId).endsWith(QLatin1String("LabChart"))) {
        EXPECT_GT(relay.seen, 0);
      }
      EXPECT_EQ(vsp.isNull(), relay.seen > 0);
      // The chart itself goes on: its next drawing runs to its end.
      QMetaObject::invokeMethod(shown, "RefreshData");
      if (auto* drawn = qobject_cast<ChartControl*>(shown)) {
        EXPECT_TRUE(drawn->chartReady());
      }
    }));
  }
}

// ---- the calendar --------------------------------------------------------------

// The user types a year and leaves the box: with Tab, or for one of the
// calendar's own widgets; or the host hides the box.
using Leave = std::function<void(zevaro::diary::Calendar*)>;
// A click whose release comes only while the widget is there, as the window
// system sends it.
void clickWhileThere(QWidget* widget, QPoint at = QPoint()) {
  const QPointer<QWidget> target(widget);
  QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, at);
  if (target) QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, at);
}
const std::pair<const char*, Leave> kLeaves[] = {
    {"Tab", [](zevaro::diary::Calendar* c) { QTest::keyClick(c->findChild<QLineEdit*>(), Qt::Key_Tab); }},
    {"a click on the month list", [](zevaro::diary::Calendar* c) { clickWhileThere(c->monthBox()); }},
    {"the month list's wheel",
     [](zevaro::diary::Calendar* c) {
       QComboBox* month = c->monthBox();
       QWheelEvent wheel(QPointF(4, 4), month->mapToGlobal(QPointF(4, 4)), QPoint(), QPoint(0, -120),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
       QApplication::sendEvent(month, &wheel);
     }},
    {"a click on the next month's button",
     [](zevaro::diary::Calendar* c) { clickWhileThere(c->nextButton()); }},
    {"a click on a day of the sheet",
     [](zevaro::diary::Calendar* c) {
       clickWhileThere(
           c, QPoint(c->DayCellLeft(20) + c->cellWidth() / 2, c->DayCellTop(20) + c->cellHeight() / 2));
     }},
    {"the calendar hidden by the host", [](zevaro::diary::Calendar* c) { c->hide(); }},
    {"YearReadOnly written", [](zevaro::diary::Calendar* c) { c->setYearReadOnly(true); }},
    {"the header made too narrow", [](zevaro::diary::Calendar* c) { c->resize(60, c->height()); }},
};

TEST_F(HostDestroys, ACalendarInItsAnswerToTheDateTheUserTyped) {
  for (const auto& [leaving, leave] : kLeaves) {
    for (const char* signal : {"WillChangeDate", "propertyChanged", "DateChange"}) {
      for (const Way way : kWays) {
        SCOPED_TRACE(std::string(leaving) + ", " + signal + ", " + wayName(way));
        EXPECT_TRUE(inChild([&] {
          auto* calendar =
              newControl<zevaro::diary::Calendar>(QStringLiteral("ZEVARO4OCX.Calendar")).release();
          ASSERT_TRUE(calendar);
          Host host(calendar, way);
          QApplication::setActiveWindow(host.window());
          QLineEdit* year = calendar->findChild<QLineEdit*>();
          ASSERT_TRUE(year);
          year->setFocus(Qt::OtherFocusReason);
          year->setText(QStringLiteral("2010"));
          Relay relay;
          ASSERT_TRUE(relay.listen(calendar, signal));
          relay.then = [&] {
            if (relay.seen == 1) host.go();
          };
          leave(calendar);
          // The host's event loop goes on.
          QCoreApplication::processEvents();
          EXPECT_EQ(relay.seen, 1);
          EXPECT_TRUE(host.gone());
        }));
      }
    }
  }
}

// The user types a year and leaves the box for the host's widgets around the
// calendar, in every way of leaving it; the host destroys the calendar in its
// answer to the year's first or last notice, or closes the window holding it
// where the way leaves that window (a widget that the way moves the focus
// onto, destroyed with it, is the host's own concern, as for any widget).
TEST_F(HostDestroys, ACalendarInItsAnswerToTheYearCountedWhereverTheUserWent) {
  using zevaro::testing::Leave;
  const auto leavesTheWindow = [](Leave way) {
    return way == Leave::OtherWindow || way == Leave::NoWindow || way == Leave::HostMenu ||
           way == Leave::WindowClosed;
  };
  enum class Going { Delete, DeleteLater, WindowClosed };
  for (const auto& [way, leaving] : zevaro::testing::allWaysOfLeaving()) {
    for (const char* signal : {"WillChangeDate", "DateChange"}) {
      for (const Going going : {Going::Delete, Going::DeleteLater, Going::WindowClosed}) {
        if (going == Going::WindowClosed && !leavesTheWindow(way)) continue;
        SCOPED_TRACE(std::string(leaving) + ", " + signal + ", " +
                     (going == Going::Delete        ? "delete"
                      : going == Going::DeleteLater ? "deleteLater"
                                                    : "the window holding it closed"));
        EXPECT_TRUE(inChild([&, way = way] {
          auto* calendar =
              newControl<zevaro::diary::Calendar>(QStringLiteral("ZEVARO4OCX.Calendar")).release();
          ASSERT_TRUE(calendar);
          calendar->setMinimumSize(282, 230);
          const QPointer<zevaro::diary::Calendar> held(calendar);
          zevaro::testing::LeavingHost host(calendar);
          calendar->yearBox()->setFocus(Qt::OtherFocusReason);
          QTest::keyClicks(calendar->yearBox(), QStringLiteral("2010"));
          Relay relay;
          ASSERT_TRUE(relay.listen(calendar, signal));
          relay.then = [&] {
            if (relay.seen != 1) return;
            switch (going) {
              case Going::Delete:
                delete held.data();
                break;
              case Going::DeleteLater:
                held->deleteLater();
                break;
              case Going::WindowClosed:
                host.window()->setAttribute(Qt::WA_DeleteOnClose);
                host.window()->close();
                break;
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
          };
          host.leave(way);
          QCoreApplication::processEvents();
          EXPECT_EQ(relay.seen, 1);
          QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
          EXPECT_TRUE(held.isNull());
        }));
      }
    }
  }
}

// ---- the quick entry -----------------------------------------------------------

// The box about a refused value is shown while the host's timer closes the
// diary window (its code runs in the box's event loop).
class BoxWithHostTimer : public zevaro::ui::ScriptedUiService {
 public:
  std::function<void()> inTheBox;
  zevaro::ui::MessageAnswer showMessage(const zevaro::ui::MessageBox& box) override {
    if (inTheBox) std::exchange(inTheBox, {})();
    return ScriptedUiService::showMessage(box);
  }
};

TEST_F(HostDestroys, TheQuickEntryWhileItsBoxAboutARefusedValueIsShown) {
  for (const Way way : kWays) {
    SCOPED_TRACE(wayName(way));
    EXPECT_TRUE(inChild([&] {
      BoxWithHostTimer boxes;
      auto* entry = newControl<zevaro::grids::quickentry::QuickEntry>(QStringLiteral("ZEVARO4OCX.QuickEntry"))
                        .release();
      ASSERT_TRUE(entry);
      entry->setDatabaseName(db.path());
      entry->RefreshData();
      entry->resize(1200, 260);
      Host host(entry, way);
      QApplication::setActiveWindow(host.window());
      bool shown = false;
      boxes.inTheBox = [&] {
        shown = true;
        host.go();
      };
      zevaro::grid::UnboundGrid* grid = entry->grid();
      grid->setFocus();
      grid->setRow(0);
      grid->setCol(zevaro::grids::quickentry::QuickEntry::kGlucose);
      QTest::keyClick(grid, 'a');
      if (QLineEdit* editor = grid->cellEditor()) {
        QTest::keyClicks(editor, QStringLiteral("bc"));
        QTest::keyClick(editor, Qt::Key_Return);
      }
      EXPECT_TRUE(shown);
      EXPECT_TRUE(host.gone());
    }));
  }
}

// ---- the four therapy grids -----------------------------------------------------

// The host deletes the four therapy grids of its window at once while one of
// them shows its box about a number it refused.
TEST_F(HostDestroys, TheFourTherapyGridsGoAtOnceWhileTheBoxOfOneIsShown) {
  // Each grid and the column of its number (the insulin's total, the meal's,
  // sport's and medication's amount).
  const std::pair<const char*, int> kGrids[] = {{"ZEVARO4OCX.IGDataEntry", 5},
                                                {"ZEVARO4OCX.MZDataEntry", 2},
                                                {"ZEVARO4OCX.SPDataEntry", 2},
                                                {"ZEVARO4OCX.MedDataEntry", 2}};
  for (const Way way : {Way::Delete, Way::DeleteLater, Way::CloseParent}) {
    for (const auto& [typedInto, column] : kGrids) {
      SCOPED_TRACE(std::string(typedInto) + ", " + wayName(way));
      EXPECT_TRUE(inChild([&, typedInto = typedInto, column = column] {
        BoxWithHostTimer boxes;
        auto* window = new QWidget;
        window->resize(1200, 900);
        if (way == Way::CloseParent) window->setAttribute(Qt::WA_DeleteOnClose);
        QList<QPointer<QWidget>> grids;
        zevaro::grid::UnboundGrid* typing = nullptr;
        int y = 0;
        for (const auto& kind : kGrids) {
          const char* progId = kind.first;
          QWidget* grid = newControl<zevaro::automation::Control>(QLatin1String(progId)).release();
          ASSERT_TRUE(grid);
          grid->setParent(window);
          grid->setGeometry(0, y, 1200, 200);
          y += 220;
          set(grid, "DatabaseName", db.path());
          set(grid, "EditMode", 0);
          QMetaObject::invokeMethod(grid, "RefreshData");
          grids << grid;
          if (QLatin1String(progId) == QLatin1String(typedInto))
            typing = grid->findChild<zevaro::grid::UnboundGrid*>();
        }
        ASSERT_TRUE(typing);
        window->show();
        QApplication::setActiveWindow(window);
        bool shown = false;
        boxes.inTheBox = [&] {
          shown = true;
          for (const QPointer<QWidget>& grid : grids) {
            if (way == Way::Delete) delete grid.data();
            if (way == Way::DeleteLater && grid) grid->deleteLater();
          }
          if (way == Way::CloseParent) window->close();
          QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        typing->setFocus();
        typing->setRow(0);
        typing->setCol(column);
        QTest::keyClick(typing, 'a');
        if (QLineEdit* editor = typing->cellEditor()) {
          QTest::keyClicks(editor, QStringLiteral("bc"));
          QTest::keyClick(editor, Qt::Key_Return);
        }
        EXPECT_TRUE(shown);
        for (const QPointer<QWidget>& grid : grids) EXPECT_TRUE(grid.isNull());
        if (way != Way::CloseParent) delete window;
      }));
    }
  }
}

}  // namespace
}  // namespace host_destroys_test

#include "host_destroys_test.moc"
