#pragma once

// The space of the generated host cases: every control the factory makes,
// every operation of it that raises signals (its invokable methods, the
// host's writes of its published properties, the commands of its context
// menu and the user's moves of a small table), every signal of its
// meta-object and how often it is raised. A first pass finds which signals
// each operation raises and how often; each case then runs in a child
// process of its own, so that a crash, a hang or a sanitizer report names
// that case and hides no other. The owner-gone cases (the host destroys what
// the operation holds) and the nested cases (the host calls the same control
// again) are both made of it.
//
// ZEVARO4_GENERATED_JOBS sets how many children run at once (default 2),
// ZEVARO4_GENERATED_ONLY limits the cases to the operations whose name
// contains its text, ZEVARO4_GENERATED_LIST=1 prints the operations and the
// signals they raise, ZEVARO4_GENERATED_KEEP names a folder that keeps the
// whole output of each failing child.
#include <QEvent>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "host_goes_on.h"
#include "owner_gone.h"

class QMenu;

namespace zevaro::printer {
class Printer;
}

namespace owner_gone {

// ---- child processes -----------------------------------------------------------

// How a child ended.
struct ChildEnd {
  enum Kind { Clean, Failed, Crashed, Hung, Sanitizer } kind = Clean;
  QString said;    // what it wrote, cut to what names the fault
  QString output;  // all it wrote
};
const char* kindName(ChildEnd::Kind kind);

struct Job {
  std::function<int()> body;  // runs in the child: 0 sound, 3 a wrong outcome
  std::function<void(const ChildEnd&)> done;
};

// Runs every job in a child of its own, a few at once; what a child writes
// goes to a file of its own in `folder`, read when it ends.
void runAll(const std::vector<Job>& jobs, const QString& folder);

// What a case or the first pass finds wrong, written for the parent.
struct Wrong {
  QStringList lines;
  void operator()(const QString& line) { lines << line; }
  int code() const;
};

// ---- the operations ----------------------------------------------------------------

// What of the user's confirmed entry a store operation leaves in the file.
enum class Store {
  None,
  Corrected,  // the first row of a grid corrected to 09:15: one row at 09:15, no row more or less
  Added,      // two lines typed into the quick entry: the entries of both (kConfirmedLines)
};

// The user's own moves that are no invokable method: one line each.
struct UserMove {
  const char* name;
  std::function<bool(QWidget*)> applies;
  std::function<void(QWidget*)> prepare;  // before the signals are counted
  std::function<void(QWidget*)> run;
  Store store = Store::None;
  // In place of run: a call whose result the oracle reads (a report run).
  std::function<QVariant(QWidget*)> call = {};
  bool reportRun = false;
};
std::vector<UserMove> userMoves();
// A user's move made of several events (a drag) calls this after each of
// them: there a host that waits for the handling of the event that told it
// something makes its call, before the user's next event comes. Empty
// unless a case sets it.
std::function<void()>& betweenEvents();

// One operation of one control.
struct Op {
  QString progId;
  QString name;
  enum Kind { Method, MenuEntry, Move, Property } kind = Method;
  int method = -1;       // the invokable's index
  int property = -1;     // the published property the host writes
  int entry = -1;        // the menu's command, counted over its items and sub-menus
  int move = -1;         // the user's move
  bool surface = false;  // handed a printing surface
  bool started = false;  // with a document started on it
  bool run = false;      // a report run
  Store store = Store::None;
};

// The invokable methods a host calls, from the meta-object, the host's
// writes of the published properties and the user's moves that apply; the
// menu's commands come from the first pass.
std::vector<Op> operationsOf(const QString& progId, const std::vector<UserMove>& moves);

// The answers of the user: a modal dialog shown is cancelled, a menu shown has its
// command chosen (or is closed); counts the menu's commands.
class User : public QObject {
 public:
  User();
  int command = -1;
  int commands = -1;  // of the last menu shown

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void choose(const QPointer<QMenu>& menu);
};

// The user opens the context menu in the middle of the control: a right
// click, or the menu key's event where the click shows none.
void openMenu(QWidget* control, User& user);

// The arguments a host passes: the printing surface for an object, a place
// on the page (20, 30, 170, 80) for the values, a file in the folder for a
// file name, zero, false or the empty text else.
QVariantList argumentsOf(const QMetaMethod& method, QObject* surface, const QString& folder);

// Another value than a property holds, as a host writes it: a switch turned,
// a number one more, a text with a letter more; invalid for the kinds a host
// does not write this way (fonts, pictures, objects).
QVariant otherValue(const QVariant& value);

// What a published property holds; invalid for one the host cannot read.
QVariant held(const QMetaProperty& property, QObject* control);

// Every signal of the control's meta-object, connected to one slot; the
// host's code runs in its answer to the n-th emission of one of them.
class Tap : public QObject {
  Q_OBJECT
 public:
  explicit Tap(QObject* control);
  void at(int signal, int n, std::function<void()> act) {
    signal_ = signal;
    due_ = n;
    act_ = std::move(act);
  }
  // Called at every emission (the first pass's look at the file).
  std::function<void(int signal, int n)> onEach;
  void stop() { stopped_ = true; }
  const std::vector<int>& counts() const { return counts_; }
  bool went() const { return went_; }
  int afterGoing(int signal) const { return signal >= 0 ? after_[size_t(signal)] : 0; }

 public slots:
  void hit();

 private:
  std::vector<int> counts_;
  std::vector<int> after_ = std::vector<int>(counts_.size(), 0);
  int signal_ = -1;
  int due_ = 0;
  std::function<void()> act_;
  bool went_ = false;
  bool stopped_ = false;
};

bool isChart(QWidget* c);
bool isGrid(QWidget* c);
bool isQuickEntry(QWidget* c);
bool isCalendar(QWidget* c);
bool isReport(QWidget* c);
void setIfThere(QWidget* control, const char* name, const QVariant& value);
// A drawn chart, for the moves on its picture.
void drawn(QWidget* c);
// The confirmed entry in the file (the rows of storedRows): 1 when it is
// there once (for the quick entry: the first line's reading).
int confirmedIn(Store store, const QStringList& rows);
// The rows of the file as one text, whatever their order.
QString fingerprint(QStringList rows);
// A column's value in a row of storedRows ("table|column=value|...").
QString field(const QString& row, const QString& column);
// What the confirmed lines of the quick entry store: the kind's table, the
// value and the line's comment.
struct ConfirmedEntry {
  const char* table;
  double value;
  const char* comment;
};
inline constexpr ConfirmedEntry kConfirmedLines[] = {
    {"glucose", 120, "abends"}, {"intakes", 4, "abends"}, {"glucose", 95, "nachts"}};
bool isEntry(const QString& row, const ConfirmedEntry& entry);
// The rows of `after` that `before` lacks; `lost` is set when a row of
// `before` is not in `after` (gone, or changed).
QStringList rowsAdded(const QStringList& before, QStringList after, bool& lost);
// The rows a store added, without the time of the store they carry.
QStringList withoutTheirTime(QStringList rows);

// The report's settings of its surface in every case: a printer, a zoom and
// the grey colour mode.
inline constexpr const char* kDevice = "Etagendrucker";
inline constexpr short kZoom = 75;
inline constexpr int kGrey = 1;

// What the first pass found of one operation.
struct Found {
  std::map<int, int> counts;    // emissions by signal
  std::map<int, int> storedAt;  // first emission with the entry stored, by signal
  QString after;                // the rows the operation leaves with nobody going
  QStringList added;            // the rows its store adds then, without their time
  ChildEnd end;
};

// The controls over patient 1's week of 2004, their operations and the
// first pass over them.
class GeneratedSpaceTest : public OwnerGoneTest {
 protected:
  void SetUp() override;

  // The control on its host over a copy of the file, the printing surface
  // the operation is handed, and what the host has besides: its other window
  // (over a file of its own), the window of the controls it makes in its
  // answer. All of it goes with the stage, and so do the files.
  struct Stage {
    QString file;
    std::unique_ptr<Host> host;
    QPointer<QWidget> control;
    QPointer<zevaro::printer::Printer> surface;
    std::unique_ptr<Elsewhere> elsewhere;
    std::unique_ptr<QWidget> made;
    QString elsewhereFile;
    Stage() = default;
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;
    ~Stage();
  };
  // A report's stage gives the report the surface settings above. `next`
  // says what the host does after the going (the other window it needs).
  void setUpStage(Stage& stage, const Op& op, Way way, Next next = Next::Nothing);
  // Runs the operation; what a method returned.
  QVariant run(const Op& op, Stage& stage);

  // Every operation of every control, with the commands of each context
  // menu; of the host's property writes every sixth unless `allWrites`;
  // only those whose name contains `only` when it is not empty.
  std::vector<Op> operations(bool allWrites, const QString& only);
  // The first pass over every operation (in children).
  std::vector<Found> firstPass(const std::vector<Op>& ops);
  // The signal's name, of the operation's control.
  static QByteArray signalName(const Op& op, int signal);

  QStringList before_;
  std::vector<UserMove> moves_ = userMoves();
  User user_;

 private:
  // The emissions of each signal, and for a store the first emission of each
  // signal at which the entry was in the file; a quick entry's undisturbed
  // store is checked to keep every entry and add each confirmed one once.
  // Lines "count <signal> <n>", "end <rows>", "stored <signal> <n>" and
  // "added <a row the store added, without its time>".
  int discover(const Op& op, const QString& found);
  // The number of commands of the control's context menu.
  int menuCommands(const QString& progId);
};

}  // namespace owner_gone
