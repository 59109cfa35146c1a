#pragma once

// A control or report destroyed by its host while the control's own work lets
// events run: the edit dialogs of the grids, the protocol and the analysis
// chart, the analysis chart's print, the report run, the grid saves and the
// quick entry's store. Each case runs in a child process, so that a crash
// ends that case alone and names it.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/library_state.h"
#include "fixtures/patient_db.h"
#include "platform/ui/scripted_ui_service.h"

namespace zevaro::grid {
class UnboundGrid;
}

namespace owner_gone {

// How the host makes an owner go away.
enum class Way {
  CloseWindow,  // the control is a window of its own with WA_DeleteOnClose: closed
  DeleteLater,  // deleteLater on the control
  Delete,       // delete at once
  CloseParent,  // the window holding the control, with WA_DeleteOnClose: closed
};
inline constexpr Way kWays[] = {Way::CloseWindow, Way::DeleteLater, Way::Delete, Way::CloseParent};
const char* wayName(Way way);

// The host's window and the control in it, held as the way needs them.
class Host {
 public:
  Host(QWidget* control, Way way);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // The host makes the control go away (carried out at once or by the
  // event loop, as the way does it).
  void go();
  bool gone() const { return control_.isNull(); }
  QWidget* control() const { return control_; }
  // An object that lives as long as the host does (for the test's timers).
  QObject& watcher() { return watcher_; }

 private:
  QPointer<QWidget> control_;
  QPointer<QWidget> window_;
  Way way_;
  QObject watcher_;
};

// The scripted user, with the host's code run at a moment of the control's
// work: at the n-th time the control lets pending events run, or while a
// message or input box is shown.
class HostUi : public zevaro::ui::ScriptedUiService {
 public:
  // Runs `act` from a timer inside the n-th run of pending events (1 the first).
  void atEventRun(int n, std::function<void()> act);
  // Runs `act` while the next message or input box is shown.
  void atNextBox(std::function<void()> act) { atBox_ = std::move(act); }
  int eventRuns() const { return runs_; }

  zevaro::ui::MessageAnswer showMessage(const zevaro::ui::MessageBox& box) override;
  QString inputBox(const QString& prompt, const QString& title, const QString& defaultAnswer) override;
  void processPendingEvents() override;

 private:
  int runs_ = 0;
  int due_ = 0;
  std::function<void()> atRun_;
  std::function<void()> atBox_;
};

// An edit dialog as the dispatcher reaches it: shown modally by Edit; OK
// stores the entry (counted) and accepts.
class StandInDialog : public QDialog {
  Q_OBJECT
 public:
  explicit StandInDialog(std::shared_ptr<int> stores) : stores_(std::move(stores)) {}
  Q_INVOKABLE void Edit() { exec(); }
  void accept() override {
    ++*stores_;
    QDialog::accept();
  }

 private:
  std::shared_ptr<int> stores_;
};

// Runs `body` in a child process; success when the child ended normally and
// found nothing wrong. A crash, an abort or a sanitizer report fails the case.
// With `code`, a child that ends itself with an exit code of 100 or more
// hands that code back (a count it found) and counts as sound.
::testing::AssertionResult inChild(const std::function<void()>& body, int* code = nullptr);

// Runs `body` in a child process and hands back the number it returns (-1
// when the child failed): the counting runs of the whole product draw in a
// child too, so that the parent starts no drawing threads a forked case
// would lack.
int countInChild(const std::function<int()>& body);

// A copy of the patient's file for one child, so that what one case stores
// or deletes is not seen by the next (same password).
QString copyOf(const zevaro::testing::PatientDb& db);

// The whole product (every moment) instead of the suite's one moment per
// operation and way: set by scripts/owner-gone.sh.
bool wholeProduct();

// ---- the host's week -----------------------------------------------------------

// A control the factory made, its published properties set to their start.
QWidget* madeControl(const QString& progId);
// The control over the file and the week of 1 to 7 March 2004 (a grid for the
// whole day in the plain edit mode, a report of type 12 for patient 1).
QWidget* controlOver(const QString& progId, const QString& file, const zevaro::testing::PatientDb& db);
// Patient 1's week of 1 to 7 March 2004: readings, pressures, insulin, meals
// with their food, sport, medication and the weight every day, one event.
// `other` gives another patient's week whose entries share the record ids of
// the first one's but hold other values.
void fillWeek2004(zevaro::testing::PatientDb& db, bool other = false);
// The rows of every table of the file, read past the library with the
// file's password ("table|column=value|...", PatientDb::plainEntries), to
// tell what a stopped save left behind.
QStringList storedRows(const QString& file, const zevaro::testing::PatientDb& db);
// Types into a cell of a grid: the first key starts the edit, Enter ends it.
void typeIntoCell(zevaro::grid::UnboundGrid* grid, int row, int column, const QString& text);
// A key pressed and let go (Enter for "\r", Down for "\n"), as long as the
// widget is there and on screen.
void key(const QPointer<QWidget>& target, QChar typed);
// Types into a cell key by key as the user does, the events sent as the
// window system sends them (the first key starts the edit, `end` ends it:
// Enter, or Down to the next line), the posted events run between two keys
// as the event loop runs them; stops where the host destroyed the grid.
// `afterEachKey` runs when the handling of each key has ended.
void typeKeys(zevaro::grid::UnboundGrid* grid, int row, int column, const QString& text, QChar end = u'\r',
              const std::function<void()>& afterEachKey = {});

class OwnerGoneTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // One case in a child process (inChild), counted: the whole product's run
  // prints how many cases ran and failed.
  ::testing::AssertionResult inCase(const std::function<void()>& body);

  // Registers the stand-in dialog under every edit dialog's name.
  void standInDialogs();
  // Shows the edit dialog's event loop to the host: in it the host makes the
  // control go away, then the user presses OK.
  void inTheDialog(Host& host);

  HostUi ui;
  zevaro::testing::PatientDb db{QStringLiteral("passwort-a")};
  std::shared_ptr<int> stores = std::make_shared<int>(0);

 private:
  zevaro::common::LibraryState saved_;
  int cases_ = 0;
  int failed_ = 0;
};

}  // namespace owner_gone
