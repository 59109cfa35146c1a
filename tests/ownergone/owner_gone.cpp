/*
 * Builds controls over a copy of a patient's file, lets a host destroy them at a chosen moment of
 * their work, and judges each case by how a forked child ends. A case takes its file from copyOf,
 * its control from controlOver and puts both under a Host. The host's go is then called from a
 * signal, a HostUi hook or the timer of inTheDialog, and gone tells whether the deletion has
 * happened yet. Failures inside a child reach the parent only through its exit status, and a count
 * only through a pipe.
 */
#include "owner_gone.h"

#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTime>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "common/language_text.h"
#include "database/entry_file.h"
#include "database/reader_session.h"
#include "dialogs/edit_dispatcher.h"
#include "diary/calendar.h"
#include "fixtures/fork_child.h"
#include "grids/measurement_grid.h"
#include "platform/automation/control.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/ole_conversions.h"
#include "report/report_control.h"

namespace owner_gone {

using namespace zevaro;

const char* wayName(Way way) {
  switch (way) {
    case Way::CloseWindow:
      return "its window closed";
    case Way::DeleteLater:
      return "deleteLater";
    case Way::Delete:
      return "deleted at once";
    case Way::CloseParent:
      return "the window holding it closed";
  }
  return "?";
}

// For CloseWindow the control gets no parent here and has to be a top-level window already, since
// WA_DeleteOnClose acts on the widget that is closed. The other ways put it into a window made
// here. setParent hides a widget, so the control is shown after it.
Host::Host(QWidget* control, Way way) : control_(control), way_(way) {
  if (way == Way::CloseWindow) {
    control->setAttribute(Qt::WA_DeleteOnClose);
  } else {
    window_ = new QWidget;
    window_->resize(1000, 700);
    control->setParent(window_);
    if (way == Way::CloseParent) window_->setAttribute(Qt::WA_DeleteOnClose);
    window_->show();
  }
  control->show();
}

// Both pointers are QPointers, so whatever went earlier reads null and its delete does nothing.
// After DeleteLater and Delete the window is still there and ends here.
Host::~Host() {
  delete control_.data();
  delete window_.data();
}

// Only Delete has the control gone on return. The other ways queue the deletion, so gone() stays
// false until deferred deletes are processed. A second call after the control went does nothing to
// it.
void Host::go() {
  switch (way_) {
    case Way::CloseWindow:
      if (control_) control_->close();
      break;
    case Way::DeleteLater:
      if (control_) control_->deleteLater();
      break;
    case Way::Delete:
      delete control_.data();
      break;
    case Way::CloseParent:
      if (window_) window_->close();
      break;
  }
}

// Counts from the runs already made: with runs_ at 4 and n at 2, due_ is 6 and `act` comes in the
// second run from now. With n at 0 it would not come, as the counter is raised before it is
// compared. A later call replaces an `act` still waiting.
void HostUi::atEventRun(int n, std::function<void()> act) {
  due_ = runs_ + n;
  atRun_ = std::move(act);
}

// The hook is emptied before it runs, so a box opened by the host's own code does not run it
// again, and that code may set a new hook. The scripted answer is given afterwards.
ui::MessageAnswer HostUi::showMessage(const ui::MessageBox& box) {
  if (atBox_) std::exchange(atBox_, {})();
  return ScriptedUiService::showMessage(box);
}

QString HostUi::inputBox(const QString& prompt, const QString& title, const QString& defaultAnswer) {
  if (atBox_) std::exchange(atBox_, {})();
  return ScriptedUiService::inputBox(prompt, title, defaultAnswer);
}

void HostUi::processPendingEvents() {
  // The host's code runs from its own timer among the events, as a timer of
  // an idle logout or a patient switch would.
  if (++runs_ == due_ && atRun_) QTimer::singleShot(0, std::exchange(atRun_, {}));
  // Called after the timer is set, so that the host's code is already waiting when the events run.
  ScriptedUiService::processPendingEvents();
}

::testing::AssertionResult inChild(const std::function<void()>& body, int* code) {
  const pid_t child = zevaro::testing::forkChild();
  if (child < 0) return ::testing::AssertionFailure() << "no child process";
  if (child == 0) {
    // Only what fails in the child counts: the parent's earlier failures are
    // in its copy of the test's result too.
    const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    const int earlier = result->total_part_count();
    // A case that hangs ends by the alarm's signal.
    alarm(120);
    // Looks only at results added since the fork: with 2 parts inherited, the search starts at
    // index 2.
    const auto failedHere = [result, earlier] {
      for (int i = earlier; i < result->total_part_count(); ++i)
        if (result->GetTestPartResult(i).failed()) return true;
      return false;
    };
    body();
    // What the host left to the event loop is carried out too.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // _exit does not flush stdio, so the failure messages would be lost without these two calls.
    std::fflush(stdout);
    std::fflush(stderr);
    // Ends the child here, without exit handlers or static destructors, and keeps it from
    // returning into the test runner and going on with the parent's tests.
    _exit(failedHere() ? 1 : 0);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return ::testing::AssertionFailure() << "child lost";
  // A body that calls _exit(103) gives 103 to a caller that passed `code`. Without `code` the same
  // status falls through and counts as a failure.
  if (WIFEXITED(status) && code != nullptr && WEXITSTATUS(status) >= 100) {
    *code = WEXITSTATUS(status);
    return ::testing::AssertionSuccess();
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return ::testing::AssertionSuccess();
  if (WIFSIGNALED(status)) return ::testing::AssertionFailure() << "ended by signal " << WTERMSIG(status);
  return ::testing::AssertionFailure() << "ended with exit code " << WEXITSTATUS(status);
}

// The parent reads only after inChild has waited for the child. That cannot block the child, since
// a single int fits into the pipe's buffer.
int countInChild(const std::function<int()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  int count = -1;
  const bool sound = inChild([&] {
    close(fds[0]);
    const int found = body();
    if (write(fds[1], &found, sizeof found) != sizeof found) ADD_FAILURE() << "count not handed back";
    close(fds[1]);
  });
  // The parent's own write end has to be closed before the read; otherwise a child that wrote
  // nothing would leave the read waiting for ever instead of seeing the end of the pipe.
  close(fds[1]);
  if (!sound || read(fds[0], &count, sizeof count) != sizeof count) count = -1;
  close(fds[0]);
  return count;
}

QString copyOf(const zevaro::testing::PatientDb& db) {
  // The process id in the name keeps the children's copies apart when this is called inside the
  // child. A second call in one process replaces the first copy, which is removed beforehand
  // because QFile::copy does not overwrite.
  const QString copy = db.folder() + QStringLiteral("/copy-%1.db").arg(getpid());
  QFile::remove(copy);
  EXPECT_TRUE(QFile::copy(db.path(), copy));
  return copy;
}

// An unknown progId is recorded as a failure but does not stop the test: null is returned, and
// callers have to check for it.
QWidget* madeControl(const QString& progId) {
  QWidget* control = automation::ControlFactory::instance().create(progId);
  EXPECT_NE(control, nullptr) << progId.toStdString();
  if (auto* published = qobject_cast<automation::Control*>(control)) published->initProperties();
  return control;
}

namespace {
// Asks the meta-object, so only declared properties count and the case of the name matters. Kinds
// of control differ in what they declare, and controlOver sets just what is there.
bool hasProperty(QObject* control, const char* property) {
  return control->metaObject()->indexOfProperty(property) >= 0;
}
}  // namespace

QWidget* controlOver(const QString& progId, const QString& file, const zevaro::testing::PatientDb& db) {
  QWidget* control = madeControl(progId);
  if (control == nullptr) return nullptr;
  control->resize(900, 500);
  // The password goes in before the file name, so that it is in place when the control is told its
  // file.
  if (hasProperty(control, "DBPW")) automation::setByName(control, QStringLiteral("DBPW"), db.password());
  if (hasProperty(control, "DatabaseName"))
    automation::setByName(control, QStringLiteral("DatabaseName"), file);
  if (hasProperty(control, "datefrom"))
    automation::setByName(control, QStringLiteral("datefrom"),
                          zevaro::testing::PatientDb::date(QStringLiteral("3/1/2004")));
  if (hasProperty(control, "DateUntil"))
    automation::setByName(control, QStringLiteral("DateUntil"),
                          zevaro::testing::PatientDb::date(QStringLiteral("3/7/2004")));
  if (auto* grid = qobject_cast<grids::MeasurementGrid*>(control)) {
    grid->setTimeFrom(0.0);
    // An OLE time is a fraction of a day, so the range runs from 0.0 to 1439/1440, about 0.9993.
    grid->setTimeUntil(automation::toOleTime(QTime(23, 59)));
    grid->setEditMode(0);
    grid->setMenuPopupModal(false);
  }
  if (qobject_cast<diary::Calendar*>(control)) {
    automation::setByName(control, QStringLiteral("Year"), 2004);
    automation::setByName(control, QStringLiteral("Month"), 3);
  }
  if (hasProperty(control, "ConfirmDelete"))
    automation::setByName(control, QStringLiteral("ConfirmDelete"), true);
  if (auto* report = qobject_cast<report::Report*>(control)) {
    report->setPatientID(1);
    report->setShowDateOfPrint(QString());
    report->setReportDef(QStringLiteral("0120103200407032004000023591234567|"));
  }
  return control;
}

void fillWeek2004(zevaro::testing::PatientDb& db, bool other) {
  // Written in the same order in both weeks, so that their entries share record ids.
  db.row("patdat", {{"pat_id", 1},
                    {"name", other ? "Beispiel" : "Muster"},
                    {"firstname", other ? "Max" : "Erika"},
                    {"gender", other ? 0 : 1}});
  for (int day = 1; day <= 7; ++day) {
    const QString date = QStringLiteral("3/%1/2004").arg(day);
    // The two patients' values differ on every day, so a reading tells whose it is: at 07:00 the
    // first rises from 97 to 139 while the other falls from 229 to 163, and at 12:00 it is 155
    // down to 125 against 64 up to 118.
    db.glucose(date, "07:00", other ? 240 - day * 11 : 90 + day * 7)
        .glucose(date, "12:00", other ? 55 + day * 9 : 160 - day * 5, 0, 0, other ? "Abend" : "Mittag");
    db.pressure(date, other ? "10:40" : "08:10", other ? 165 - day : 130, other ? 100 : 85, other ? 88 : 70);
    db.insulin(date, "07:10", other ? 2 + day : 6, other ? 12 : 0);
    db.meal(date, "07:20", other ? 7 : 4, other ? "Abendbrot" : "Frühstück")
        .mealItem(other ? "Nudeln" : "Brot", other ? 7 : 4, other ? 84 : 48, other ? 520 : 240);
    db.sport(date, "17:00", other ? 75 : 30, other ? "Rad" : "Laufen");
    db.medication(date, "08:40", other ? 2 : 1, other ? "Insulinpen" : "Metformin");
    db.dayInfo(date, other ? 92.5 - day * 0.4 : 70 + day * 0.3);
  }
  db.event("3/3/2004", other ? "15:30" : "09:00", 7, other ? "Klinik" : "Arzt");
}

// An unreadable file gives one telling line instead of an empty list, so it cannot pass for a file
// without rows.
QStringList storedRows(const QString& file, const zevaro::testing::PatientDb& db) {
  return zevaro::testing::PatientDb::plainEntries(file, db.password())
      .value_or(QStringList{QStringLiteral("the file cannot be read")});
}

// For "09:15" the grid gets "0" and the editor it opens gets "9:15" and Return; if no editor
// opens, the rest is dropped. `text` must not be empty, and the grid must outlive the first key.
// Where the host may destroy it, typeKeys is the one to use.
void typeIntoCell(grid::UnboundGrid* grid, int row, int column, const QString& text) {
  grid->setFocus();
  grid->setRow(row);
  grid->setCol(column);
  QTest::keyClick(grid, text.at(0).toLatin1());
  if (QLineEdit* editor = grid->cellEditor()) {
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
  }
}

void key(const QPointer<QWidget>& target, QChar typed) {
  const auto send = [](QWidget* to, QEvent&& event) { QApplication::sendEvent(to, &event); };
  // Qt's key codes for digits and Latin capitals equal their character codes, so "a" becomes 65,
  // which is Key_A.
  const int code = typed == u'\r'   ? int(Qt::Key_Return)
                   : typed == u'\n' ? int(Qt::Key_Down)
                                    : int(typed.toUpper().unicode());
  const QString text = typed == u'\r' || typed == u'\n' ? QString() : QString(typed);
  // The window system hands keys only to a widget on screen: not to one of a
  // closed window, nor to a grid's editor the grid left when it went.
  const auto typeable = [&target] { return target && target->isVisible(); };
  if (typeable()) send(target, QKeyEvent(QEvent::KeyPress, code, Qt::NoModifier, text));
  // Checked anew, because handling the press may have destroyed or hidden the widget.
  if (typeable()) send(target, QKeyEvent(QEvent::KeyRelease, code, Qt::NoModifier, text));
}

void typeKeys(grid::UnboundGrid* cells, int row, int column, const QString& text, QChar end,
              const std::function<void()>& afterEachKey) {
  // Setting focus, row or column can already run the host's code, so the grid is checked again
  // before each further step. `text` must not be empty.
  const QPointer<grid::UnboundGrid> grid(cells);
  grid->setFocus();
  if (grid) grid->setRow(row);
  if (grid) grid->setCol(column);
  key(grid.data(), text.at(0));
  if (afterEachKey) afterEachKey();
  // Null when the grid went or the first key started no edit; then nothing more is typed. The
  // editor is watched by itself, as it can go or be hidden before the text ends.
  const QPointer<QWidget> editor(grid ? static_cast<QWidget*>(grid->cellEditor()) : nullptr);
  if (!editor) return;
  for (const QChar typed : text.mid(1) + end) {
    // Between two keys the event loop runs: what the host posted in its
    // answer to the last one (a deleteLater, a window's close) is done.
    QCoreApplication::sendPostedEvents();
    // Asked for by type, since the general call above may leave deferred deletions of this event
    // loop level in the queue.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    key(editor, typed);
    if (afterEachKey) afterEachKey();
  }
}

bool wholeProduct() {
  // Any non-empty value turns this on, even "0".
  return !qEnvironmentVariableIsEmpty("ZEVARO4_OWNER_GONE_ALL");
}

void OwnerGoneTest::SetUp() {
  // Saved before the changes below, so that TearDown can put the process-wide library state back
  // for the next test.
  saved_ = common::library();
  common::library().sDBPassword = db.password();
  common::library().bLockImported = false;
  common::createLanguageComponent(QStringLiteral("de"));
  common::releaseEditDialogs();
}

::testing::AssertionResult OwnerGoneTest::inCase(const std::function<void()>& body) {
  // Counted in the parent, as changes made in the child's copy of the fixture are lost with it.
  ++cases_;
  ::testing::AssertionResult result = inChild(body);
  if (!result) ++failed_;
  return result;
}

void OwnerGoneTest::TearDown() {
  if (wholeProduct()) {
    std::printf("owner-gone: %s: %d cases, %d failed\n",
                ::testing::UnitTest::GetInstance()->current_test_info()->name(), cases_, failed_);
  }
  common::releaseEditDialogs();
  common::library() = saved_;
}

void OwnerGoneTest::standInDialogs() {
  // The makers hold `this`, so they must not be run once the fixture is gone. All the dialogs
  // share one counter; in a forked case only the child's copy of it goes up.
  for (const char* name :
       {"frmBGEdit", "frmBPEdit", "frmIGEdit", "frmBUEdit", "frmSPEdit", "frmMedEdit", "frmDocEdit"}) {
    common::registerEditDialog(QLatin1String(name),
                               [this] { return std::make_unique<StandInDialog>(stores); });
  }
}

// To be called before the command that opens the dialog, because that command blocks in the
// dialog's own event loop. The timer belongs to the host's watcher and not to the control, so it
// survives the control's end. The host must live until the OK has been pressed.
void OwnerGoneTest::inTheDialog(Host& host) {
  // Looked for in every run of events until the dialog is shown (the
  // command may let events run before it shows it).
  auto* look = new QTimer(&host.watcher());
  look->setInterval(0);
  QObject::connect(look, &QTimer::timeout, look, [look, &host] {
    auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (shown == nullptr) return;
    look->deleteLater();
    // deleteLater only queues the deletion; stopping now keeps the timer from calling go again if
    // the host's code lets events run.
    look->stop();
    host.go();
    // The user presses OK once the host's window is gone.
    QTimer::singleShot(0, [&host, dialog = QPointer<QDialog>(shown)] {
      EXPECT_TRUE(host.gone());
      // The dialog may have been destroyed along with the control, and then there is no OK to
      // press.
      if (dialog) dialog->accept();
    });
  });
  look->start();
}

}  // namespace owner_gone
