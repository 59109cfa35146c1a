// The host answers a control's signal, or a box the control shows, by making
// the control go away: the control's work ends there, touches nothing of the
// control, and keeps the file whole.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTime>
#include <QWheelEvent>

#include "charts/framework/chart_control.h"
#include "database/entry_file.h"
#include "database/reader_session.h"
#include "diary/calendar.h"
#include "diary/chrono_prot.h"
#include "grids/measurement_grid.h"
#include "grids/quickentry/quick_entry.h"
#include "owner_gone.h"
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

// ---- signals to the host -------------------------------------------------------

struct Operation {
  QString name;
  QString progId;
  // What the user or the host does before the operation (typing).
  std::function<void(QWidget*)> prepare;
  std::function<void(QWidget*)> run;
  // The entries the operation adds to the file when it runs to its end.
  int adds = 0;
};

void call(QWidget* control, const char* method, const QVariantList& args = {}) {
  automation::callByName(control, QLatin1String(method), args);
}

const QStringList& allControls() {
  static const QStringList ids = [] {
    QStringList all = automation::ControlFactory::instance().progIds();
    return all;
  }();
  return ids;
}

bool invokable(QWidget* control, const char* name) {
  const QMetaObject* meta = control->metaObject();
  for (int i = 0; i < meta->methodCount(); ++i)
    if (meta->method(i).name() == name) return true;
  return false;
}

// Every operation of every control that raises signals to the host: the
// loads and drawings, the prints of the charts, the grids' saves, the quick
// entry's store, the calendar's date changes and the report run.
std::vector<Operation> operations() {
  std::vector<Operation> ops;
  const auto none = [](QWidget*) {};
  for (const QString& id : allControls()) {
    std::unique_ptr<QWidget> probe(madeControl(id));
    if (!probe) continue;
    if (invokable(probe.get(), "RefreshData"))
      ops.push_back({id + " RefreshData", id, none, [](QWidget* c) { call(c, "RefreshData"); }});
    if (qobject_cast<charts::ChartControl*>(probe.get()) != nullptr)
      ops.push_back({id + " draw", id, none, [](QWidget* c) { call(c, "draw", {0}); }});
    if (invokable(probe.get(), "PrintGraph")) {
      ops.push_back({id + " PrintGraph", id, none, [](QWidget* c) {
                       printer::Printer page;
                       call(c, "PrintGraph", {QVariant::fromValue<QObject*>(&page), 20, 30, 170, 80});
                     }});
    }
    if (qobject_cast<grids::MeasurementGrid*>(probe.get()) != nullptr) {
      // The first row's time corrected, then saved.
      ops.push_back({id + " save", id,
                     [](QWidget* c) {
                       auto* grid = static_cast<grids::MeasurementGrid*>(c);
                       grid->RefreshData();
                       typeIntoCell(grid->grid(), 0, 1, QStringLiteral("09:15"));
                     },
                     [](QWidget* c) { call(c, "Action", {1}); }});
    }
    if (qobject_cast<grids::quickentry::QuickEntry*>(probe.get()) != nullptr) {
      ops.push_back({id + " store", id,
                     [](QWidget* c) {
                       auto* entry = static_cast<grids::quickentry::QuickEntry*>(c);
                       entry->RefreshData();
                       typeIntoCell(entry->grid(), 0, grids::quickentry::QuickEntry::kGlucose,
                                    QStringLiteral("120"));
                       typeIntoCell(entry->grid(), 0, grids::quickentry::QuickEntry::kComment,
                                    QStringLiteral("abends"));
                     },
                     [](QWidget* c) { call(c, "Action", {1}); }, 1});
    }
    if (qobject_cast<diary::Calendar*>(probe.get()) != nullptr) {
      ops.push_back({id + " next day", id, none, [](QWidget* c) { call(c, "KeyDown", {39, 0}); }});  // right
      ops.push_back({id + " next month", id, none,
                     [](QWidget* c) { automation::setByName(c, QStringLiteral("Month"), 4); }});
      // The user's own events on the day sheet and the year box: one event
      // each, sent as the window system sends it (a press alone, as the box
      // may be gone before its release).
      const auto send = [](QWidget* target, QEvent&& event) { QApplication::sendEvent(target, &event); };
      ops.push_back({id + " key on the day sheet", id, none, [send](QWidget* c) {
                       send(static_cast<diary::Calendar*>(c)->focusBox(),
                            QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier));
                     }});
      ops.push_back({id + " year typed, focus gone", id, none, [send](QWidget* c) {
                       QLineEdit* year = static_cast<diary::Calendar*>(c)->yearBox();
                       year->setText(QStringLiteral("2005"));
                       send(year, QFocusEvent(QEvent::FocusOut));
                     }});
      // From June, so that the month before is there whatever today is.
      const auto june = [](QWidget* c) { automation::setByName(c, QStringLiteral("Month"), 6); };
      ops.push_back({id + " month turned by the wheel", id, june, [send](QWidget* c) {
                       QComboBox* month = static_cast<diary::Calendar*>(c)->monthBox();
                       send(month, QWheelEvent(QPointF(4, 4), month->mapToGlobal(QPointF(4, 4)), QPoint(),
                                               QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                                               Qt::NoScrollPhase, false));
                     }});
      ops.push_back({id + " click on the year", id, none, [send](QWidget* c) {
                       QLineEdit* year = static_cast<diary::Calendar*>(c)->yearBox();
                       send(year, QMouseEvent(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2),
                                              Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
                     }});
    }
    if (qobject_cast<report::Report*>(probe.get()) != nullptr)
      ops.push_back({id + " CreateReport", id, none, [](QWidget* c) { call(c, "CreateReport"); }});
  }
  return ops;
}

// The signals the control raises to its host, counted; the host's code runs
// in its answer to the n-th.
class SignalTap : public QObject {
  Q_OBJECT
 public:
  explicit SignalTap(QObject* control) {
    const QMetaObject* meta = control->metaObject();
    const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("hit()"));
    // The control's own events; the property-change notice of every
    // published control is left out (see below).
    const int first = qobject_cast<automation::Control*>(control) != nullptr
                          ? automation::Control::staticMetaObject.methodCount()
                          : QWidget::staticMetaObject.methodCount();
    for (int i = first; i < meta->methodCount(); ++i) {
      const QMetaMethod signal = meta->method(i);
      if (signal.methodType() == QMetaMethod::Signal) connect(control, signal, this, slot);
    }
  }
  void at(int n, std::function<void()> act) {
    due_ = count_ + n;
    act_ = std::move(act);
  }
  int count() const { return count_; }

 public slots:
  void hit() {
    if (++count_ == due_ && act_) std::exchange(act_, {})();
  }

 private:
  int count_ = 0;
  int due_ = 0;
  std::function<void()> act_;
};

// The host answers the n-th signal of an operation by making the control go
// away, for every operation of every control, in every way: the operation
// stops, nothing of the control is touched, and no entry is stored twice.
TEST_F(OwnerGoneTest, TheHostDestroysAControlInItsAnswerToASignal) {
  fillWeek2004(db);
  report::pages::registerChartPages();
  const QStringList before = storedRows(db.path(), db);
  int cases = 0;
  for (const Operation& op : operations()) {
    // How many signals the operation raises when nobody goes.
    int raised = 0;
    EXPECT_TRUE(inChild(
        [&] {
          std::unique_ptr<QWidget> control(controlOver(op.progId, copyOf(db), db));
          control->show();
          op.prepare(control.get());
          SignalTap tap(control.get());
          op.run(control.get());
          // The count goes back to the parent as the exit code.
          std::fflush(stdout);
          _exit(std::min(tap.count(), 100) + 100);
        },
        &raised))
        << op.name.toStdString();
    raised -= 100;
    if (raised == 0) continue;
    const int last = wholeProduct() ? raised : 1;
    for (int moment = 1; moment <= last; ++moment) {
      for (const Way way : kWays) {
        SCOPED_TRACE(op.name.toStdString() + ", signal " + std::to_string(moment) + ", " + wayName(way));
        ++cases;
        const auto one = [&] {
          const QString file = copyOf(db);
          QWidget* control = controlOver(op.progId, file, db);
          Host host(control, way);
          op.prepare(control);
          SignalTap tap(control);
          tap.at(moment, [&host] { host.go(); });
          op.run(control);
          QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
          EXPECT_TRUE(host.gone());
          // A stopped save keeps the entries as they were or stores them
          // once: never both the old row and the new one.
          const qsizetype after = storedRows(file, db).size();
          EXPECT_TRUE(after == before.size() || after == before.size() + op.adds) << after;
        };
        EXPECT_TRUE(inCase(one));
      }
    }
  }
  EXPECT_GT(cases, 0);
}

// The host answers the first property-change notice an operation raises (a
// report's run writes its glucose limits, a chart its drawn values) by making
// the control go away: the operation stops there and touches nothing of it.
TEST_F(OwnerGoneTest, TheHostDestroysAControlInItsAnswerToAPropertyChange) {
  constexpr int kNoticed = 101;
  fillWeek2004(db);
  report::pages::registerChartPages();
  const QStringList before = storedRows(db.path(), db);
  int cases = 0;
  for (const Operation& op : operations()) {
    for (const Way way : kWays) {
      SCOPED_TRACE(op.name.toStdString() + ", " + wayName(way));
      bool noticed = false;
      const auto one = [&] {
        const QString file = copyOf(db);
        QWidget* control = controlOver(op.progId, file, db);
        auto* published = qobject_cast<automation::Control*>(control);
        if (published == nullptr) return;
        Host host(control, way);
        op.prepare(control);
        QObject answer;
        QObject::connect(published, &automation::Control::propertyChanged, &answer, [&] {
          if (std::exchange(noticed, true)) return;
          host.go();
        });
        op.run(control);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // An operation that raised no notice had no moment to go at.
        if (!noticed) return;
        EXPECT_TRUE(host.gone());
        const qsizetype after = storedRows(file, db).size();
        EXPECT_TRUE(after == before.size() || after == before.size() + op.adds) << after;
        // A sound case that went at a notice says so to the parent.
        if (::testing::Test::HasFailure()) return;
        std::fflush(stdout);
        _exit(kNoticed);
      };
      int code = 0;
      EXPECT_TRUE(inChild(one, &code));
      if (code == kNoticed) ++cases;
    }
  }
  // The report run's writes of its limits raise notices at least.
  EXPECT_GT(cases, 0);
}

// ---- message and input boxes -------------------------------------------------

struct BoxCase {
  const char* name;
  const char* progId;
  std::function<void(QWidget*)> command;
  // Rows of the file the user's Yes removes.
  int removed;
};

std::vector<BoxCase> boxCases() {
  std::vector<BoxCase> cases;
  for (const char* id : {"ZEVARO4OCX.BGDataEntry", "ZEVARO4OCX.BPDataEntry", "ZEVARO4OCX.IGDataEntry",
                         "ZEVARO4OCX.MZDataEntry", "ZEVARO4OCX.SPDataEntry", "ZEVARO4OCX.MedDataEntry"}) {
    // Delete on the first row asks first.
    cases.push_back({id, id,
                     [](QWidget* c) {
                       auto* grid = static_cast<grids::MeasurementGrid*>(c);
                       grid->RefreshData();
                       grid->grid()->setRow(0);
                       grid->ShowContextMenu();
                       QAction* entry = grid->menuEntry(2);
                       grid->contextMenu()->hide();
                       entry->trigger();
                     },
                     1});
  }
  cases.push_back({"protocol, go to date", "ZEVARO4OCX.ChronoProt",
                   [](QWidget* c) {
                     auto* prot = static_cast<diary::ChronoProt*>(c);
                     prot->RefreshData();
                     prot->mnu_Click(0);  // Go to date
                   },
                   0});
  return cases;
}

// The host closes the control while its question is shown; the user then
// answers Yes: nothing of the control is touched, nothing is done twice.
TEST_F(OwnerGoneTest, TheHostDestroysAControlWhileItsQuestionIsShown) {
  fillWeek2004(db);
  const int before = int(storedRows(db.path(), db).size());
  for (const BoxCase& c : boxCases()) {
    for (const Way way : kWays) {
      SCOPED_TRACE(std::string(c.name) + ", " + wayName(way));
      const auto one = [&] {
        const QString file = copyOf(db);
        QWidget* control = controlOver(QLatin1String(c.progId), file, db);
        Host host(control, way);
        bool asked = false;
        ui.answer(ui::MessageAnswer::Yes);
        ui.type(QStringLiteral("05.03.2004"));
        ui.atNextBox([&] {
          asked = true;
          host.go();
          QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        c.command(control);
        EXPECT_TRUE(asked);
        EXPECT_TRUE(host.gone());
        // A confirmed delete is done once at most: a grid or protocol gone
        // while its question was shown deletes nothing.
        const int after = int(storedRows(file, db).size());
        EXPECT_TRUE(after == before || after == before - c.removed) << after;
      };
      EXPECT_TRUE(inCase(one));
    }
  }
}

}  // namespace
}  // namespace owner_gone

#include "host_answers_test.moc"
