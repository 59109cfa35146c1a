/*
 * Works out which operations a host or user can perform on the registered controls, and tries them
 * out in forked children so that a crash or hang costs only one child. `operations` counts menu
 * commands in children, then adds the invokable methods, property writes and fitting user moves
 * read from a probe control's meta-object. `firstPass` gives every operation a child, where
 * `discover` sets up a stage over a copy of the database, counts signals through a `Tap` and
 * writes a small text file that the parent reads back. The `betweenEvents` hook and the `User`
 * event filter are shared state: synthetic input calls the hook between events, and the filter
 * answers menus and modal dialogs.
 */
#include "generated_space.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCryptographicHash>
#include <QDialog>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <QWheelEvent>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "charts/framework/chart_control.h"
#include "diary/calendar.h"
#include "fixtures/fork_child.h"
#include "grids/measurement_grid.h"
#include "grids/quickentry/quick_entry.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/late_binding.h"
#include "platform/grid/unbound_grid.h"
#include "platform/printer/printer.h"
#include "report/chart_pages/chart_pages.h"
#include "report/report_control.h"

namespace owner_gone {

using namespace zevaro;
using zevaro::testing::PatientDb;

namespace {

// The parent's limit for one child, in seconds. The child's own alarm is derived from it and lies
// 30 seconds later.
constexpr int kChildSeconds = 90;

// The lines of a sanitizer's report that name the fault: its first line, its
// summary and the first frames in the library's code.
QString faultLines(const QString& output) {
  QStringList kept;
  int frames = 0;
  for (const QString& line : output.split(u'\n')) {
    const bool head = line.contains(QLatin1String("ERROR: AddressSanitizer")) ||
                      line.contains(QLatin1String("runtime error:")) ||
                      line.startsWith(QLatin1String("SUMMARY:"));
    const bool frame = line.trimmed().startsWith(u'#') && line.contains(QLatin1String(" in zevaro::"));
    // The limit of four frames counts over the whole output, not per report, so with several
    // reports the later ones show mainly their head and summary lines.
    if (head || (frame && frames < 4)) {
      kept << line.trimmed().left(300);
      if (frame) ++frames;
    }
  }
  return kept.join(u'\n');
}

// The order of the tests matters. A hung child was killed by the parent and would otherwise read
// as a crash by signal 9, and a sanitizer ends the process with a signal or a non-zero code, so
// its report has to be looked for before the status is.
ChildEnd endOf(int status, bool hung, const QString& output) {
  ChildEnd end;
  end.output = output;
  const bool reported = output.contains(QLatin1String("ERROR: AddressSanitizer")) ||
                        output.contains(QLatin1String("runtime error:")) ||
                        output.contains(QLatin1String("ERROR: LeakSanitizer"));
  if (hung) {
    end.kind = ChildEnd::Hung;
  } else if (reported) {
    end.kind = ChildEnd::Sanitizer;
    end.said = faultLines(output);
  } else if (WIFSIGNALED(status)) {
    end.kind = ChildEnd::Crashed;
    end.said = QStringLiteral("signal %1").arg(WTERMSIG(status));
  } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    end.kind = ChildEnd::Failed;
    // `Wrong::code` prints its findings with the prefix "wrong: ", seven characters, which
    // `mid(7)` cuts off again. A child that fails without such a line, as when `discover` returns
    // 4, is described as "exit code 4".
    QStringList wrong;
    for (const QString& line : output.split(u'\n'))
      if (line.startsWith(QLatin1String("wrong: "))) wrong << line.mid(7);
    end.said = wrong.isEmpty() ? QStringLiteral("exit code %1").arg(WEXITSTATUS(status)) : wrong.join(u'\n');
  }
  return end;
}

int parallelChildren() {
  // An unset variable or one that is not a number reads as 0, so it falls back to two children at
  // a time, as does a negative number.
  const int jobs = qEnvironmentVariableIntValue("ZEVARO4_GENERATED_JOBS");
  return jobs > 0 ? jobs : 2;
}

}  // namespace

const char* kindName(ChildEnd::Kind kind) {
  switch (kind) {
    case ChildEnd::Clean:
      return "clean";
    case ChildEnd::Failed:
      return "wrong outcome";
    case ChildEnd::Crashed:
      return "crash";
    case ChildEnd::Hung:
      return "hang";
    case ChildEnd::Sanitizer:
      return "sanitizer report";
  }
  return "?";
}

// Runs every job in a child of its own, a few at once; what a child writes
// goes to a file of its own, read when it ends.
void runAll(const std::vector<Job>& jobs, const QString& folder) {
  // One child under way. `job` is the index into `jobs`, needed because children end in any order,
  // and `started` uses the steady clock so that a change of the system time cannot make a child
  // look late.
  struct Running {
    pid_t pid;
    size_t job;
    QString output;
    std::chrono::steady_clock::time_point started;
  };
  std::vector<Running> running;
  size_t next = 0;
  const int parallel = parallelChildren();
  // Goes on until no job waits and no child runs. A pass first fills the free places, then
  // collects at most one ended child.
  while (next < jobs.size() || !running.empty()) {
    while (next < jobs.size() && int(running.size()) < parallel) {
      const QString output = folder + QStringLiteral("/child-%1.txt").arg(next);
      const pid_t pid = zevaro::testing::forkChild();
      // The child works on a copy of the parent's memory, so nothing `body` changes there reaches
      // the parent. Results travel through the exit code, the output file or files the job writes
      // itself; `done` runs in the parent.
      if (pid == 0) {
        const int fd = open(QFile::encodeName(output).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Standard output and standard error go to the same file, so the "wrong:" lines and a
        // sanitizer's report are both found in the text that `endOf` gets.
        dup2(fd, 1);
        dup2(fd, 2);
        close(fd);
        // A backstop at 120 seconds for a child whose parent is no longer there to kill it. It is
        // later than the parent's 90 seconds so that a hang is normally ended, and named a hang,
        // by the parent.
        alarm(kChildSeconds + 30);
        const int code = jobs[next].body();
        // `_exit` skips the exit handlers and static destructors the child inherited from the
        // parent, but it also skips flushing stdio, so without these two calls buffered lines
        // would be lost.
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(code);
      }
      // Without a child there is nothing to wait for, so the job is reported at once and not tried
      // again.
      if (pid < 0) {
        jobs[next].done({ChildEnd::Crashed, QStringLiteral("no child process"), {}});
      } else {
        running.push_back({pid, next, output, std::chrono::steady_clock::now()});
      }
      ++next;
    }
    bool ended = false;
    for (size_t i = 0; i < running.size(); ++i) {
      int status = 0;
      const bool late =
          std::chrono::steady_clock::now() - running[i].started > std::chrono::seconds(kChildSeconds);
      // After SIGKILL the wait may block, since the child is bound to end. For a child still in
      // time WNOHANG returns 0 at once and the loop looks at the next one.
      if (late) kill(running[i].pid, SIGKILL);
      if (waitpid(running[i].pid, &status, late ? 0 : WNOHANG) != running[i].pid) continue;
      QFile file(running[i].output);
      QString output;
      if (file.open(QIODevice::ReadOnly)) output = QString::fromUtf8(file.readAll());
      file.close();
      const ChildEnd end = endOf(status, late, output);
      // ZEVARO4_GENERATED_KEEP names a folder for what the failing children wrote.
      const QString keep = qEnvironmentVariable("ZEVARO4_GENERATED_KEEP");
      // The process id of the parent and the job's index make the name, so several test processes
      // can keep their files in one folder. The copy has to come before the child's file is
      // removed.
      if (end.kind != ChildEnd::Clean && !keep.isEmpty())
        file.copy(keep + QStringLiteral("/child-%1-%2.txt").arg(getpid()).arg(running[i].job));
      file.remove();
      jobs[running[i].job].done(end);
      // Erasing shifts the later elements, so the scan is left here and starts again, after the
      // freed place has been filled.
      running.erase(running.begin() + qsizetype(i));
      ended = true;
      break;
    }
    // Sleeps only when a whole scan found nothing, so a freed place is filled without delay while
    // waiting costs little processor time.
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
}

// Meant as the exit code of a child: 3 with anything noted, 0 otherwise. The lines go to standard
// output, from where `endOf` picks them up by their prefix.
int Wrong::code() const {
  for (const QString& line : lines) std::printf("wrong: %s\n", qPrintable(line));
  return lines.isEmpty() ? 0 : 3;
}

namespace {

// Delivers synchronously, so the event can live in the caller's expression and its effects,
// including a deleted control, are there when the call returns. A null target is passed over.
void send(QWidget* target, QEvent&& event) {
  if (target != nullptr) QApplication::sendEvent(target, &event);
}

// The deepest child under the point, with the point in its coordinates.
QWidget* under(QWidget* control, QPointF& at) {
  // With no child at the point the control itself is the target and `at` stays as it was;
  // otherwise `at` is rewritten, so callers must use it only with the widget returned.
  QWidget* child = control->childAt(at.toPoint());
  if (child == nullptr) return control;
  at = child->mapFrom(control, at);
  return child;
}

// The target is a guarded pointer because an earlier event of the same gesture may have deleted
// it. For a left button, a press carries button and held buttons Left, a move carries no button
// but Left held, and a release carries Left with none held, as Qt's own events do.
void mouse(const QPointer<QWidget>& target, QEvent::Type type, QPointF at, Qt::MouseButton button) {
  if (!target) return;
  const bool down = type == QEvent::MouseButtonPress || (type == QEvent::MouseMove && button != Qt::NoButton);
  send(target,
       QMouseEvent(type, at, target->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button,
                   down ? Qt::MouseButtons(button) : Qt::MouseButtons(Qt::NoButton), Qt::NoModifier));
}

// A left-button drag across the middle of the control, from a third of its
// width to two thirds (a zoom, a marquee).
void dragAcross(QWidget* control) {
  QPointF at(control->width() / 3.0, control->height() / 2.0);
  const QPointer<QWidget> target(under(control, at));
  // The width is read before the first event, after which the control may be gone. In a control
  // 600 by 400 the step is 100: the press falls at (200, 200), the moves at (300, 204) and (400,
  // 208), and the release at the last point.
  const double step = control->width() / 6.0;
  // The hook runs after every event of the drag and may delete the control; `mouse` then finds its
  // target null and the rest of the drag does nothing.
  const auto event = [&](QEvent::Type type, QPointF to) {
    mouse(target, type, to, Qt::LeftButton);
    if (betweenEvents()) betweenEvents()();
  };
  event(QEvent::MouseButtonPress, at);
  event(QEvent::MouseMove, at + QPointF(step, 4));
  event(QEvent::MouseMove, at + QPointF(2 * step, 8));
  event(QEvent::MouseButtonRelease, at + QPointF(2 * step, 8));
}

}  // namespace

// One hook for the process, handed out by reference so that callers can set or clear it. It starts
// empty, and an empty `std::function` throws when called, hence the test before each direct call
// here.
std::function<void()>& betweenEvents() {
  static std::function<void()> hook;
  return hook;
}

// Asks the meta-object first, so one preparation can serve controls that do not publish the
// property.
void setIfThere(QWidget* control, const char* name, const QVariant& value) {
  if (control->metaObject()->indexOfProperty(name) >= 0)
    automation::setByName(control, QLatin1String(name), value);
}

// This and the four tests below also accept derived classes. They serve as the `applies` of the
// user moves, and the unchecked casts inside those moves rely on them.
bool isChart(QWidget* c) {
  return qobject_cast<charts::ChartControl*>(c) != nullptr;
}
bool isGrid(QWidget* c) {
  return qobject_cast<grids::MeasurementGrid*>(c) != nullptr;
}
bool isQuickEntry(QWidget* c) {
  return qobject_cast<grids::quickentry::QuickEntry*>(c) != nullptr;
}
bool isCalendar(QWidget* c) {
  return qobject_cast<diary::Calendar*>(c) != nullptr;
}
bool isReport(QWidget* c) {
  return qobject_cast<report::Report*>(c) != nullptr;
}
namespace {

// Unchecked: only for the moves whose `applies` is `isCalendar`.
diary::Calendar* calendar(QWidget* c) {
  return static_cast<diary::Calendar*>(c);
}

}  // namespace

// Both switches are written before the picture is drawn. It prepares the zoom drag and also the
// menu commands of a chart, in `setUpStage`.
void drawn(QWidget* c) {
  setIfThere(c, "Zoom", true);
  setIfThere(c, "ShowMarquee", true);
  automation::callByName(c, QStringLiteral("draw"), {0});
}

namespace {

// The save of a grid or the quick entry (mode 1), its result.
QVariant saved(QWidget* c) {
  return automation::callByName(c, QStringLiteral("Action"), {1}).value();
}

// The year typed into the calendar's box.
void yearTyped(QWidget* c) {
  // Only puts the text there. The moves that use this send the box its FocusOut themselves, and
  // that is the part being observed.
  calendar(c)->yearBox()->setText(QStringLiteral("2005"));
}

// The lines the user types into the quick entry, cell by cell; they store
// kConfirmedLines.
struct TypedCell {
  int row;
  int column;
  const char* text;
};
// Cells of one row must stay together and the rows in order, because both moves find the end of a
// line by comparing the rows of neighbouring cells. A change here needs the same change in
// `kConfirmedLines`, which `discover` checks one by one.
constexpr TypedCell kTypedLines[] = {
    {0, grids::quickentry::QuickEntry::kGlucose, "120"},
    {0, grids::quickentry::QuickEntry::kBreadUnits, "4"},
    {0, grids::quickentry::QuickEntry::kComment, "abends"},
    {1, grids::quickentry::QuickEntry::kGlucose, "95"},
    {1, grids::quickentry::QuickEntry::kComment, "nachts"},
};

}  // namespace

// An entry's preparation runs before `discover` connects its `Tap`, so its signals are not
// counted; the action after it is what gets observed. An entry with a `call` is run through that,
// for its return value, and needs no `run`. The position in the vector is what `Op::move` stores.
std::vector<UserMove> userMoves() {
  const auto none = [](QWidget*) {};
  std::vector<UserMove> moves = {
      {"zoom drag", isChart, drawn, dragAcross},
      // Typed before, then saved; typed and saved in one go.
      {"typed row saved", isGrid,
       [](QWidget* c) {
         // Here the typing belongs to the preparation and only the save is observed; in the next
         // move the same text is typed as part of the observed action.
         auto* grid = static_cast<grids::MeasurementGrid*>(c);
         grid->RefreshData();
         typeIntoCell(grid->grid(), 0, 1, QStringLiteral("09:15"));
       },
       nullptr, Store::Corrected, saved},
      {"row typed and saved", isGrid,
       [](QWidget* c) { static_cast<grids::MeasurementGrid*>(c)->RefreshData(); }, nullptr, Store::Corrected,
       [](QWidget* c) {
         // A host may delete the control while the keys are handled. The save is then left out and
         // an invalid value is returned.
         const QPointer<QWidget> control(c);
         typeKeys(static_cast<grids::MeasurementGrid*>(c)->grid(), 0, 1, QStringLiteral("09:15"));
         return control ? saved(control) : QVariant();
       }},
      {"typed lines stored", isQuickEntry,
       [](QWidget* c) {
         auto* entry = static_cast<grids::quickentry::QuickEntry*>(c);
         entry->RefreshData();
         int row = 0;
         for (const TypedCell& cell : kTypedLines) {
           // Called once with the present table, between "abends" and "95", where the row goes
           // from 0 to 1.
           if (cell.row != row) entry->grid()->updateRow();
           row = cell.row;
           typeIntoCell(entry->grid(), cell.row, cell.column, QLatin1String(cell.text));
         }
       },
       nullptr, Store::Added, saved},
      {"lines typed and stored", isQuickEntry,
       [](QWidget* c) { static_cast<grids::quickentry::QuickEntry*>(c)->RefreshData(); }, nullptr,
       Store::Added,
       [](QWidget* c) {
         const QPointer<QWidget> control(c);
         auto* entry = static_cast<grids::quickentry::QuickEntry*>(c);
         // `entry` is a plain pointer, so `control` is tested before every cell; once the control
         // is gone the loop must not touch the grid again.
         for (size_t i = 0; i < std::size(kTypedLines) && control; ++i) {
           const TypedCell& cell = kTypedLines[i];
           // Down from the last cell of a line opens the next line.
           const bool lineEnds = i + 1 < std::size(kTypedLines) && kTypedLines[i + 1].row != cell.row;
           // Each key is an event of its own: the host that waits makes its
           // call when the handling of the key that told it ends, and the
           // keys after it go into what the call shows.
           typeKeys(entry->grid(), cell.row, cell.column, QLatin1String(cell.text), lineEnds ? u'\n' : u'\r',
                    betweenEvents());
         }
         return control ? saved(control) : QVariant();
       }},
      {"key on the day sheet", isCalendar, none,
       [](QWidget* c) {
         // Sent straight to the box, so the move does not depend on which widget has the keyboard
         // focus.
         send(calendar(c)->focusBox(), QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier));
       }},
      {"year typed, left by Tab", isCalendar, yearTyped,
       [](QWidget* c) { send(calendar(c)->yearBox(), QFocusEvent(QEvent::FocusOut, Qt::TabFocusReason)); }},
      {"year typed, month list clicked", isCalendar, yearTyped,
       [](QWidget* c) {
         // Fetched before the focus event, which may delete the calendar; the guarded pointer then
         // turns null and the click is dropped.
         const QPointer<QWidget> month(calendar(c)->monthBox());
         send(calendar(c)->yearBox(), QFocusEvent(QEvent::FocusOut, Qt::MouseFocusReason));
         mouse(month, QEvent::MouseButtonPress, QPointF(4, 4), Qt::LeftButton);
       }},
      {"month turned by the wheel", isCalendar,
       [](QWidget* c) { automation::setByName(c, QStringLiteral("Month"), 6); },
       [](QWidget* c) {
         QComboBox* month = calendar(c)->monthBox();
         send(month, QWheelEvent(QPointF(4, 4), month->mapToGlobal(QPointF(4, 4)), QPoint(), QPoint(0, 120),
                                 Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
       }},
  };
  // Report runs of other types than the one the control starts with: the
  // week and weekday pages and the pages with charts.
  const struct {
    int type;
    const char* name;
  } runs[] = {{16, "report of type 16 run"},
              {20, "report of type 20 run"},
              {29, "report of type 29 run"},
              {40, "report of type 40 run"}};
  for (const auto& report : runs) {
    moves.push_back(
        {report.name, isReport,
         [type = report.type](QWidget* c) {
           static_cast<report::Report*>(c)->setReportDef(
               QStringLiteral("%1").arg(type, 3, 10, QLatin1Char('0')) +
               QStringLiteral("0103200407032004000023591234567|"));
         },
         nullptr, Store::None,
         [](QWidget* c) { return automation::callByName(c, QStringLiteral("CreateReport")).value(); }, true});
  }
  return moves;
}

// Installed on the application object, the filter sees the events of the objects in its thread, so
// menus and dialogs are noticed without knowing which control opens them.
User::User() {
  qApp->installEventFilter(this);
}

// Returns false throughout: it watches and never swallows an event. The answers are put off by a
// timer of zero, since during Show the opening code has not yet entered the menu's or dialog's own
// event loop. The guarded pointers cover a window that is gone by then.
bool User::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Show) return false;
  if (auto* menu = qobject_cast<QMenu*>(watched)) {
    // A submenu gets no answer of its own, because `choose` collects its entries from the top
    // menu.
    if (qobject_cast<QMenu*>(menu->parentWidget()) == nullptr)
      QTimer::singleShot(0, this, [this, menu = QPointer<QMenu>(menu)] { choose(menu); });
  } else if (auto* dialog = qobject_cast<QDialog*>(watched); dialog != nullptr && dialog->isModal()) {
    // A modal dialog (an edit dialog, a question); the printing surface's
    // window of progress, not modal, is left alone: its cancel would
    // abandon the document.
    QTimer::singleShot(0, this, [dialog = QPointer<QDialog>(dialog)] {
      if (dialog && dialog->isVisible()) dialog->reject();
    });
  }
  return false;
}

void User::choose(const QPointer<QMenu>& menu) {
  if (!menu || !menu->isVisible()) return;
  // Goes through the menus breadth first, so the entries of the top menu come before those of its
  // submenus. A menu with A, a submenu of B and C, and then D gives A, D, B, C, and command 1 is
  // D. `menuCommands` counts by this order and `Op::entry` refers to it.
  QList<QAction*> leaves;
  QList<QMenu*> open{menu};
  while (!open.isEmpty()) {
    for (QAction* action : open.takeFirst()->actions()) {
      if (action->menu() != nullptr)
        open.append(action->menu());
      else if (!action->isSeparator() && action->isEnabled() && action->isVisible())
        leaves.append(action);
    }
  }
  // Setting the count also tells `openMenu` that the menu was seen. A `command` of -1 or beyond
  // the last entry picks nothing, which is how the entries are merely counted.
  commands = int(leaves.size());
  QPointer<QAction> chosen = command >= 0 && command < leaves.size() ? leaves[command] : nullptr;
  // The pick holds for one menu only; a later one is closed without a choice unless `command` is
  // set again.
  command = -1;
  menu->hide();
  // The menu's opening and the user's pick are two events: a host told of
  // something at the opening (the menu fixing its switches) that waits for
  // that event's end makes its call before the pick.
  if (betweenEvents()) betweenEvents()();
  // The hook may have deleted the control and its actions with it, so the guarded pointer is
  // tested once more.
  if (chosen) chosen->trigger();
}

void openMenu(QWidget* control, User& user) {
  // -1 stands for "no menu seen yet" and ends the waiting once `choose` replaces it. Each wait is
  // limited to ten rounds, so a control without a menu does not hold up the caller.
  user.commands = -1;
  QPointF at(control->width() / 2.0, control->height() / 2.0);
  const QPointer<QWidget> target(under(control, at));
  const auto wait = [&] {
    for (int i = 0; i < 10 && user.commands < 0; ++i) QCoreApplication::processEvents();
  };
  mouse(target, QEvent::MouseButtonPress, at, Qt::RightButton);
  mouse(target, QEvent::MouseButtonRelease, at, Qt::RightButton);
  wait();
  // Qt makes no context menu event out of mouse events sent directly to a widget, so it is sent by
  // hand, but only if the clicks opened nothing; otherwise the menu would come up twice.
  if (user.commands < 0 && target)
    send(target,
         QContextMenuEvent(QContextMenuEvent::Mouse, at.toPoint(), target->mapToGlobal(at.toPoint())));
  wait();
  // What the command left to the event loop.
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// The tests go from the particular to the general: object pointers get the surface, then a name
// containing "file" in any case gets a path, whatever its type. QVariant parameters take the spots
// in turn, so four of them get 20, 30, 170, 80 and a fifth 20 again. Other known types get their
// default value, unknown ones 0.
QVariantList argumentsOf(const QMetaMethod& method, QObject* surface, const QString& folder) {
  static const int spots[] = {20, 30, 170, 80};
  int spot = 0;
  QVariantList arguments;
  for (int p = 0; p < method.parameterCount(); ++p) {
    const QMetaType type = method.parameterMetaType(p);
    const QByteArray name = method.parameterNames().value(p).toLower();
    if (type.flags().testFlag(QMetaType::PointerToQObject))
      arguments << QVariant::fromValue<QObject*>(surface);
    else if (name.contains("file"))
      arguments << folder + QStringLiteral("/out-%1.png").arg(getpid());
    else if (type.id() == QMetaType::QVariant)
      arguments << spots[spot++ % 4];
    else if (type.isValid())
      arguments << QVariant(type);
    else
      arguments << 0;
  }
  return arguments;
}

// Gives a value different from the one held: true becomes false, 7 becomes 8, 1.5 becomes 2.5 and
// "ab" becomes "abx". An invalid result means no other value is known for the type, and
// `operationsOf` then leaves the property out.
QVariant otherValue(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Bool:
      return !value.toBool();
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::UChar:
      // Widened to 64 bits before the addition, so the largest int does not overflow here.
      return value.toLongLong() + 1;
    case QMetaType::Float:
    case QMetaType::Double:
      return value.toDouble() + 1;
    case QMetaType::QString:
      return value.toString() + u'x';
    default:
      break;
  }
  if (value.metaType().flags().testFlag(QMetaType::IsEnumeration)) return value.toInt() + 1;
  return {};
}

// A getter that throws counts as holding nothing, which leads to an invalid value in `otherValue`
// too.
QVariant held(const QMetaProperty& property, QObject* control) {
  try {
    return property.read(control);
  } catch (...) {
    return {};
  }
}

namespace {

// The same test by which `argumentsOf` hands out the surface, so a method marked here is one for
// which `setUpStage` makes a printer.
bool handsASurface(const QMetaMethod& method) {
  for (int p = 0; p < method.parameterCount(); ++p)
    if (method.parameterMetaType(p).flags().testFlag(QMetaType::PointerToQObject)) return true;
  return false;
}

}  // namespace

// The operations hold indexes into the meta-object and into `moves`, not pointers, so they stay
// usable for another control of the same kind made in a child. Later lookups need the same,
// unchanged list of moves. A control that cannot be made yields no operations.
std::vector<Op> operationsOf(const QString& progId, const std::vector<UserMove>& moves) {
  std::vector<Op> ops;
  std::unique_ptr<QWidget> probe(madeControl(progId));
  if (!probe) return ops;
  const QMetaObject* meta = probe->metaObject();
  // A method a class declares again over its base's is one method (the
  // call by name reaches the class's own).
  std::vector<int> methods;
  QSet<QByteArray> seen;
  // Runs from the most derived class down, so the first method met with a signature is the class's
  // own: declared at 80 in the base and again at 95, only 95 is kept. Inserting at the front
  // restores the ascending order, and the lower bound leaves out what QWidget itself declares.
  for (int i = meta->methodCount() - 1; i >= QWidget::staticMetaObject.methodCount(); --i)
    if (!seen.contains(meta->method(i).methodSignature())) {
      seen.insert(meta->method(i).methodSignature());
      methods.insert(methods.begin(), i);
    }
  for (const int i : methods) {
    const QMetaMethod method = meta->method(i);
    // Leaves invokable methods only: signals, slots and constructors have other types, and clones
    // are the shorter forms the meta-object compiler adds for default arguments.
    if (method.methodType() != QMetaMethod::Method || method.access() != QMetaMethod::Public ||
        (method.attributes() & QMetaMethod::Cloned))
      continue;
    Op op{progId, progId + QLatin1Char(' ') + QString::fromLatin1(method.methodSignature())};
    op.method = i;
    op.surface = handsASurface(method);
    op.run = method.name() == "CreateReport";
    ops.push_back(op);
    // A method that takes a surface is listed twice, with the surface as made and with a document
    // started on it. The vector holds copies, so changing `op` afterwards does not touch the first
    // entry.
    if (op.surface) {
      op.name += QStringLiteral(" on a started document");
      op.started = true;
      ops.push_back(op);
    }
  }
  // The host's writes of the published properties, each to another value.
  for (int i = QWidget::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
    const QMetaProperty property = meta->property(i);
    // The probe's present value only decides whether another value can be made; `run` derives the
    // value to write from the control it works on.
    if (!property.isWritable() || !otherValue(held(property, probe.get())).isValid()) continue;
    Op op{progId, progId + QStringLiteral(" %1 written").arg(QLatin1String(property.name())), Op::Property};
    op.property = i;
    ops.push_back(op);
  }
  for (size_t m = 0; m < moves.size(); ++m) {
    if (!moves[m].applies(probe.get())) continue;
    Op op{progId, progId + QLatin1Char(' ') + QLatin1String(moves[m].name), Op::Move};
    op.move = int(m);
    op.store = moves[m].store;
    op.run = moves[m].reportRun;
    ops.push_back(op);
  }
  return ops;
}

// Listens to every signal of the control, those inherited from Qt included, through one slot
// without parameters. `counts_` is as long as the method table, so a signal's meta-method index is
// its place there. Clones are left out, or a signal with default arguments would be counted more
// than once.
Tap::Tap(QObject* control) : counts_(size_t(control->metaObject()->methodCount()), 0) {
  const QMetaObject* meta = control->metaObject();
  const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("hit()"));
  for (int i = 0; i < meta->methodCount(); ++i) {
    const QMetaMethod signal = meta->method(i);
    if (signal.methodType() == QMetaMethod::Signal && !(signal.attributes() & QMetaMethod::Cloned))
      connect(control, signal, this, slot);
  }
}

void Tap::hit() {
  const int index = senderSignalIndex();
  if (stopped_ || index < 0 || size_t(index) >= counts_.size()) return;
  const int n = ++counts_[size_t(index)];
  // Tested before the action below is started, so the emission that sets it off is not among those
  // counted as coming after it.
  if (went_) ++after_[size_t(index)];
  if (onEach) onEach(index, n);
  // With `due_` at 2 the first emission passes and the second acts. `std::exchange` empties `act_`
  // before the call, so signals raised by the action cannot start it again, and no member is
  // touched after it returns.
  if (index == signal_ && n == due_ && act_) {
    went_ = true;
    std::exchange(act_, {})();
  }
}

// Rows read as a table name followed by "|column=value" parts. The bar and the equals sign belong
// to the key, so looking for "time" does not hit "|vtime=". From "t|vtime=0.5|value=120" the
// column "value" gives "120", the last part running to the end of the row. A missing column gives
// a null string.
QString field(const QString& row, const QString& column) {
  const QString key = u'|' + column + u'=';
  const qsizetype at = row.indexOf(key);
  if (at < 0) return {};
  const qsizetype from = at + key.size();
  const qsizetype end = row.indexOf(u'|', from);
  return row.mid(from, end < 0 ? -1 : end - from);
}

// The value is compared as a number, so "120" and "120.0" are the same entry; blanks around the
// stored comment do not count.
bool isEntry(const QString& row, const ConfirmedEntry& entry) {
  return row.section(u'|', 0, 0) == QLatin1String(entry.table) &&
         field(row, QStringLiteral("value")).toDouble() == entry.value &&
         field(row, QStringLiteral("comment")).trimmed() == QLatin1String(entry.comment);
}

namespace {

// The rows at 09:15, where the corrected row goes.
int rowsAtQuarterPastNine(const QStringList& rows) {
  const double at = PatientDb::time(QStringLiteral("09:15"));
  int n = 0;
  for (const QString& row : rows) {
    // A row without a readable time would convert to 0, so the flag keeps it from being compared
    // at all.
    bool number = false;
    const double time = field(row, QStringLiteral("vtime")).toDouble(&number);
    if (number && std::abs(time - at) < 1e-6) ++n;
  }
  return n;
}

}  // namespace

// Tells how often the entry a store is known by is in the file. For added lines only the first of
// `kConfirmedLines` is counted; `discover` checks the others separately.
int confirmedIn(Store store, const QStringList& rows) {
  switch (store) {
    case Store::Corrected:
      return rowsAtQuarterPastNine(rows);
    case Store::Added:
      return int(std::count_if(rows.begin(), rows.end(),
                               [](const QString& row) { return isEntry(row, kConfirmedLines[0]); }));
    case Store::None:
      break;
  }
  return 0;
}

// Takes away one matching row for each earlier one, so duplicates count. From A, A, B to A, B, C
// the second A finds no partner: `lost` becomes true and C is returned. A changed row therefore
// shows up both as lost and as added.
QStringList rowsAdded(const QStringList& before, QStringList after, bool& lost) {
  lost = false;
  for (const QString& row : before) {
    const qsizetype at = after.indexOf(row);
    if (at < 0)
      lost = true;
    else
      after.removeAt(at);
  }
  return after;
}

// Turns "t|vdate=1|vtime=2|value=120" into "t|value=120", so entries that differ only in when they
// were stored compare equal.
QStringList withoutTheirTime(QStringList rows) {
  static const QRegularExpression time(QStringLiteral("\\|v(date|time)=[^|]*"));
  for (QString& row : rows) row.remove(time);
  return rows;
}

QString fingerprint(QStringList rows) {
  // Sorted first, so the order in which the rows were read does not change the result.
  rows.sort();
  return QString::fromLatin1(
      QCryptographicHash::hash(rows.join(u'\n').toUtf8(), QCryptographicHash::Sha1).toHex());
}

// The base class comes first because `db` is used right after it. The rows are read last, when the
// file is completely filled: `before_` is what `discover` compares with, and anything written
// later would pass for a row an operation added. The children inherit all of this through the
// fork.
void GeneratedSpaceTest::SetUp() {
  OwnerGoneTest::SetUp();
  fillWeek2004(db);
  // The patient's limits, which a report run reads.
  db.row("patdat_setup",
         {{"pat_id", 1}, {"BGHyper", 180}, {"BGHypo", 60}, {"BGTargetMax", 150}, {"BGTargetMin", 80}});
  report::pages::registerChartPages();
  before_ = storedRows(db.path(), db);
}

GeneratedSpaceTest::Stage::~Stage() {
  // The objects go first and the files last. The surface is held by a guarded pointer, so one that
  // was already deleted elsewhere is null here and the delete does nothing.
  made.reset();
  elsewhere.reset();
  host.reset();
  delete surface.data();
  QFile::remove(file);
  if (!elsewhereFile.isEmpty()) QFile::remove(elsewhereFile);
}

void GeneratedSpaceTest::setUpStage(Stage& stage, const Op& op, Way way, Next next) {
  // Every stage works on a copy of its own, so operations in parallel children do not see each
  // other's rows. The second copy is taken before the control is opened over the first, so both
  // start out equal.
  stage.file = copyOf(db);
  if (needsElsewhere(next)) {
    stage.elsewhereFile = stage.file + QStringLiteral(".elsewhere");
    QFile::copy(stage.file, stage.elsewhereFile);
    stage.elsewhere = std::make_unique<Elsewhere>(stage.elsewhereFile, db);
  }
  stage.control = controlOver(op.progId, stage.file, db);
  stage.host = std::make_unique<Host>(stage.control, way);
  if (op.surface) {
    stage.surface = new printer::Printer;
    if (op.started) stage.surface->StartDoc();
  }
  if (auto* report = qobject_cast<report::Report*>(stage.control.data())) {
    // The report's own settings of its surface, which a surface it makes
    // anew takes over.
    report->setDevice(QLatin1String(kDevice));
    report->setZoom(kZoom);
    report->setColorMode(kGrey);
  }
  if (op.kind == Op::Move) {
    // Comes last, when the host is already attached, so the host may react to the preparation and
    // even delete the control; callers have to test `stage.control` afterwards.
    moves_[size_t(op.move)].prepare(stage.control);
  } else if (op.kind == Op::MenuEntry) {
    // The commands work on loaded rows and a drawn picture.
    if (stage.control->metaObject()->indexOfMethod("RefreshData()") >= 0)
      automation::callByName(stage.control, QStringLiteral("RefreshData"));
    // The refresh runs code of the host, so the control is tested again before it is drawn.
    if (stage.control && isChart(stage.control)) drawn(stage.control);
  }
}

// The control must exist on entry. Methods and moves with a `call` give their result; menu
// commands, other moves and property writes give an invalid value.
QVariant GeneratedSpaceTest::run(const Op& op, Stage& stage) {
  switch (op.kind) {
    case Op::Method: {
      const QMetaMethod method = stage.control->metaObject()->method(op.method);
      return automation::callByName(stage.control, QString::fromLatin1(method.name()),
                                    argumentsOf(method, stage.surface, db.folder()))
          .value();
    }
    case Op::MenuEntry:
      // Set before the menu opens, because `choose` reads and clears it while the menu is shown.
      user_.command = op.entry;
      openMenu(stage.control, user_);
      break;
    case Op::Move:
      if (moves_[size_t(op.move)].call) return moves_[size_t(op.move)].call(stage.control);
      moves_[size_t(op.move)].run(stage.control);
      break;
    case Op::Property: {
      const QMetaProperty property = stage.control->metaObject()->property(op.property);
      automation::setByName(stage.control, QLatin1String(property.name()),
                            otherValue(held(property, stage.control)));
      break;
    }
  }
  return {};
}

// Runs in a child and returns its exit code: 0, 3 for a wrong outcome, 4 if the control is not
// there or the file cannot be written. The `Tap` gets no action, so the operation goes through
// undisturbed.
int GeneratedSpaceTest::discover(const Op& op, const QString& found) {
  Stage stage;
  setUpStage(stage, op, Way::Delete);
  if (!stage.control) return 4;
  Tap tap(stage.control);
  std::map<int, int> storedAt;
  if (op.store != Store::None) {
    tap.onEach = [&](int signal, int n) {
      // Notes for each signal the first emission at which the file holds the confirmed entry
      // exactly once. If a signal comes three times and the row appears between the first and the
      // second, 2 is noted. The file is read again at each emission until then, which is why only
      // storing operations do this.
      if (storedAt.count(signal) == 0 && confirmedIn(op.store, storedRows(stage.file, db)) == 1)
        storedAt[signal] = n;
    };
  }
  const QVariant returned = run(op, stage);
  // Counting ends with the operation, so that reading the file and taking the stage down add
  // nothing.
  tap.stop();
  const QStringList rows = storedRows(stage.file, db);
  bool lost = false;
  const QStringList added = rowsAdded(before_, rows, lost);
  if (!qEnvironmentVariableIsEmpty("ZEVARO4_GENERATED_LIST")) {
    // The prefix "generated:" is what `firstPass` looks for when it repeats these lines from the
    // child's output.
    std::printf("generated: %s returned %s, %lld rows (%lld before), the confirmed entry %d times%s\n",
                qPrintable(op.name), qPrintable(returned.toString()), qlonglong(rows.size()),
                qlonglong(before_.size()), confirmedIn(op.store, rows),
                stage.control && isReport(stage.control)
                    ? qPrintable(QStringLiteral(", status ") +
                                 static_cast<report::Report*>(stage.control.data())->status())
                    : "");
    for (const QString& row : added) std::printf("generated:   added %s\n", qPrintable(row));
  }
  // Undisturbed, the quick entry stores every confirmed line as typed and
  // keeps every entry it had.
  Wrong wrong;
  if (op.store == Store::Added) {
    if (lost) wrong(QStringLiteral("an undisturbed store lost or changed an entry of the file"));
    for (const ConfirmedEntry& entry : kConfirmedLines)
      if (std::count_if(added.begin(), added.end(),
                        [&](const QString& row) { return isEntry(row, entry); }) != 1)
        wrong(QStringLiteral("an undisturbed store did not store the %1 entry %2 of its line once")
                  .arg(QLatin1String(entry.table))
                  .arg(entry.value));
  }
  // Written only after the operation, so a child that crashes on the way leaves no file and the
  // parent's `Found` stays without counts. A wrong outcome is still written out before the code is
  // returned.
  QFile out(found);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 4;
  for (size_t i = 0; i < tap.counts().size(); ++i)
    if (tap.counts()[i] > 0) out.write(QStringLiteral("count %1 %2\n").arg(i).arg(tap.counts()[i]).toUtf8());
  out.write(QStringLiteral("end %1\n").arg(fingerprint(rows)).toUtf8());
  for (const auto& [signal, n] : storedAt)
    out.write(QStringLiteral("stored %1 %2\n").arg(signal).arg(n).toUtf8());
  // A line break inside a row would split it into two lines for `readFound`, so it becomes a
  // blank.
  for (QString row : withoutTheirTime(added))
    out.write(QStringLiteral("added %1\n").arg(row.replace(u'\n', u' ')).toUtf8());
  out.close();
  return wrong.code();
}

int GeneratedSpaceTest::menuCommands(const QString& progId) {
  Op op{progId, progId, Op::MenuEntry};
  Stage stage;
  setUpStage(stage, op, Way::Delete);
  // With no entry picked the menu is only counted and closed. A control that opens no menu leaves
  // -1, which becomes 0.
  user_.command = -1;
  openMenu(stage.control, user_);
  return std::max(user_.commands, 0);
}

namespace {

void readFound(const QString& path, Found& found) {
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly)) return;
  for (const QByteArray& line : in.readAll().split('\n')) {
    // Taken whole before the splitting below, because a row may contain blanks. The other lines
    // are told apart by their number of words: two for "end", three for "count" and "stored".
    if (line.startsWith("added ")) {
      found.added << QString::fromUtf8(line.mid(6));
      continue;
    }
    const QList<QByteArray> words = line.split(' ');
    if (words.size() == 2 && words[0] == "end") found.after = QString::fromLatin1(words[1]);
    if (words.size() != 3) continue;
    (words[0] == "count" ? found.counts : found.storedAt)[words[1].toInt()] = words[2].toInt();
  }
  // Removed once its contents are in `found`.
  in.remove();
}

}  // namespace

std::vector<Op> GeneratedSpaceTest::operations(bool allWrites, const QString& only) {
  QStringList ids = automation::ControlFactory::instance().progIds();
  // A fixed order makes the operations, and with them the choice of every sixth property, the same
  // from run to run.
  ids.sort(Qt::CaseInsensitive);
  EXPECT_FALSE(ids.isEmpty());
  // Stays 0 for a control whose child fails: its file is opened before the menu is tried, so a
  // crash leaves it empty and it reads as 0.
  std::vector<int> commands(size_t(ids.size()), 0);
  std::vector<Job> probes;
  for (qsizetype c = 0; c < ids.size(); ++c) {
    const QString path = db.folder() + QStringLiteral("/menu-%1.txt").arg(c);
    probes.push_back({[this, id = ids[c], path] {
                        QFile out(path);
                        if (!out.open(QIODevice::WriteOnly)) return 4;
                        // The file object closes when the lambda returns, before the child leaves
                        // through `_exit`, which would not flush it.
                        out.write(QByteArray::number(menuCommands(id)));
                        return 0;
                      },
                      [&commands, c, path](const ChildEnd&) {
                        QFile in(path);
                        if (in.open(QIODevice::ReadOnly)) commands[size_t(c)] = in.readAll().toInt();
                      }});
  }
  runAll(probes, db.folder());
  std::vector<Op> ops;
  for (qsizetype c = 0; c < ids.size(); ++c) {
    for (Op& op : operationsOf(ids[c], moves_)) ops.push_back(op);
    for (int k = 0; k < commands[size_t(c)]; ++k) {
      // The name counts from 1, `entry` from 0 as `choose` does.
      Op op{ids[c], ids[c] + QStringLiteral(" menu command %1").arg(k + 1), Op::MenuEntry};
      op.entry = k;
      ops.push_back(op);
    }
  }
  // Every sixth published property (in the order of the controls and their
  // meta-objects), or all of them.
  if (!allWrites) {
    int written = 0;
    ops.erase(std::remove_if(ops.begin(), ops.end(),
                             [&](const Op& op) { return op.kind == Op::Property && written++ % 6 != 0; }),
              ops.end());
  }
  // Applied after the thinning, so the filter does not change which properties are sampled; one
  // that was dropped cannot be reached by its name unless `allWrites` is set.
  if (!only.isEmpty())
    ops.erase(std::remove_if(ops.begin(), ops.end(), [&](const Op& op) { return !op.name.contains(only); }),
              ops.end());
  return ops;
}

// The result runs parallel to `ops`. The jobs refer to both vectors, which is sound because
// `runAll` returns only when the last child has ended and neither vector is resized meanwhile.
std::vector<Found> GeneratedSpaceTest::firstPass(const std::vector<Op>& ops) {
  const bool listing = !qEnvironmentVariableIsEmpty("ZEVARO4_GENERATED_LIST");
  std::vector<Found> found(ops.size());
  std::vector<Job> pass;
  for (size_t o = 0; o < ops.size(); ++o) {
    const QString path = db.folder() + QStringLiteral("/found-%1.txt").arg(o);
    pass.push_back({[this, &ops, o, path] { return discover(ops[o], path); },
                    [&found, o, path, listing](const ChildEnd& end) {
                      found[o].end = end;
                      if (listing)
                        for (const QString& line : end.output.split(u'\n'))
                          if (line.startsWith(QLatin1String("generated:")))
                            std::printf("%s\n", qPrintable(line));
                      // Read whatever the end was: a child with a wrong outcome has still written
                      // what it found.
                      readFound(path, found[o]);
                    }});
  }
  runAll(pass, db.folder());
  for (size_t o = 0; o < ops.size(); ++o) {
    // An operation that fails with nobody answering is a fault of its own.
    EXPECT_EQ(found[o].end.kind, ChildEnd::Clean)
        << ops[o].name.toStdString() << ", nobody answering: " << kindName(found[o].end.kind) << "\n"
        << found[o].end.said.toStdString();
    if (!listing || found[o].counts.empty()) continue;
    std::printf("generated: %s:", qPrintable(ops[o].name));
    for (const auto& [signal, count] : found[o].counts)
      std::printf(" %s x%d", signalName(ops[o], signal).constData(), count);
    std::printf("\n");
  }
  return found;
}

// Makes a control just to read its meta-object, since an operation carries only the index. The
// name is empty if the control cannot be made.
QByteArray GeneratedSpaceTest::signalName(const Op& op, int signal) {
  std::unique_ptr<QWidget> probe(madeControl(op.progId));
  return probe ? probe->metaObject()->method(signal).methodSignature() : QByteArray();
}

}  // namespace owner_gone
