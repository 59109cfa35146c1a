// The host destroys a control, or the printing surface it lent, in its answer
// to a signal the control raises during one of its operations. The cases are
// generated, not written one by one: every control the factory makes, every
// operation of it that raises signals (its invokable methods, the host's
// writes of its published properties, the commands of its context menu and
// the user's moves of the table below), every signal of its meta-object,
// every way of going, at the first and at a later emission. A first pass
// finds which signals each operation raises and how often; each case then
// runs in a child process of its own, so that a crash, a hang or a sanitizer
// report names that case and hides no other.
//
// The suite runs a fixed part of the space: every (control, operation,
// signal) at its first emission, with one way of going taken in turn by the
// number of the case, and of the host's property writes every sixth.
// ZEVARO4_OWNER_GONE_ALL=1 runs all of it (scripts/owner-gone.sh
// 'GeneratedOwnerGoneTest.*').
// ZEVARO4_GENERATED_JOBS sets how many children run at once (default 2),
// ZEVARO4_GENERATED_ONLY limits the cases to the operations whose name
// contains its text, ZEVARO4_GENERATED_LIST=1 prints the operations and the
// signals they raise, ZEVARO4_GENERATED_KEEP names a folder that keeps the
// whole output of each failing child.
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
#include <QMetaMethod>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QSet>
#include <QTimer>
#include <QWheelEvent>
#include <chrono>
#include <cstdio>
#include <map>

#include "charts/framework/chart_control.h"
#include "child_jobs.h"
#include "diary/calendar.h"
#include "grids/measurement_grid.h"
#include "grids/quickentry/quick_entry.h"
#include "host_goes_on.h"
#include "owner_gone.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/late_binding.h"
#include "platform/grid/unbound_grid.h"
#include "platform/printer/printer.h"
#include "report/chart_pages/chart_pages.h"
#include "report/report_control.h"

namespace owner_gone {
namespace {

using namespace zevaro;
using zevaro::testing::PatientDb;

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

void send(QWidget* target, QEvent&& event) {
  if (target != nullptr) QApplication::sendEvent(target, &event);
}

// The deepest child under the point, with the point in its coordinates.
QWidget* under(QWidget* control, QPointF& at) {
  QWidget* child = control->childAt(at.toPoint());
  if (child == nullptr) return control;
  at = child->mapFrom(control, at);
  return child;
}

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
  const double step = control->width() / 6.0;
  mouse(target, QEvent::MouseButtonPress, at, Qt::LeftButton);
  mouse(target, QEvent::MouseMove, at + QPointF(step, 4), Qt::LeftButton);
  mouse(target, QEvent::MouseMove, at + QPointF(2 * step, 8), Qt::LeftButton);
  mouse(target, QEvent::MouseButtonRelease, at + QPointF(2 * step, 8), Qt::LeftButton);
}

void setIfThere(QWidget* control, const char* name, const QVariant& value) {
  if (control->metaObject()->indexOfProperty(name) >= 0)
    automation::setByName(control, QLatin1String(name), value);
}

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
diary::Calendar* calendar(QWidget* c) {
  return static_cast<diary::Calendar*>(c);
}

// A drawn chart, for the moves on its picture.
void drawn(QWidget* c) {
  setIfThere(c, "Zoom", true);
  setIfThere(c, "ShowMarquee", true);
  automation::callByName(c, QStringLiteral("draw"), {0});
}

// The save of a grid or the quick entry (mode 1), its result.
QVariant saved(QWidget* c) {
  return automation::callByName(c, QStringLiteral("Action"), {1}).value();
}

// The year typed into the calendar's box.
void yearTyped(QWidget* c) {
  calendar(c)->yearBox()->setText(QStringLiteral("2005"));
}

// The lines the user types into the quick entry, cell by cell.
struct TypedCell {
  int row;
  int column;
  const char* text;
};
constexpr TypedCell kTypedLines[] = {
    {0, grids::quickentry::QuickEntry::kGlucose, "120"},
    {0, grids::quickentry::QuickEntry::kBreadUnits, "4"},
    {0, grids::quickentry::QuickEntry::kComment, "abends"},
    {1, grids::quickentry::QuickEntry::kGlucose, "95"},
    {1, grids::quickentry::QuickEntry::kComment, "nachts"},
};

std::vector<UserMove> userMoves() {
  const auto none = [](QWidget*) {};
  std::vector<UserMove> moves = {
      {"zoom drag", isChart, drawn, dragAcross},
      // Typed before, then saved; typed and saved in one go.
      {"typed row saved", isGrid,
       [](QWidget* c) {
         auto* grid = static_cast<grids::MeasurementGrid*>(c);
         grid->RefreshData();
         typeIntoCell(grid->grid(), 0, 1, QStringLiteral("09:15"));
       },
       nullptr, Store::Corrected, saved},
      {"row typed and saved", isGrid,
       [](QWidget* c) { static_cast<grids::MeasurementGrid*>(c)->RefreshData(); }, nullptr, Store::Corrected,
       [](QWidget* c) {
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
         for (size_t i = 0; i < std::size(kTypedLines) && control; ++i) {
           const TypedCell& cell = kTypedLines[i];
           // Down from the last cell of a line opens the next line.
           const bool lineEnds = i + 1 < std::size(kTypedLines) && kTypedLines[i + 1].row != cell.row;
           typeKeys(entry->grid(), cell.row, cell.column, QLatin1String(cell.text), lineEnds ? u'\n' : u'\r');
         }
         return control ? saved(control) : QVariant();
       }},
      {"key on the day sheet", isCalendar, none,
       [](QWidget* c) {
         send(calendar(c)->focusBox(), QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier));
       }},
      {"year typed, left by Tab", isCalendar, yearTyped,
       [](QWidget* c) { send(calendar(c)->yearBox(), QFocusEvent(QEvent::FocusOut, Qt::TabFocusReason)); }},
      {"year typed, month list clicked", isCalendar, yearTyped,
       [](QWidget* c) {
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

// The answers of the user: a modal dialog shown is cancelled, a menu shown has its
// command chosen (or is closed); counts the menu's commands.
class User : public QObject {
 public:
  User() { qApp->installEventFilter(this); }
  int command = -1;
  int commands = -1;  // of the last menu shown

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show) return false;
    if (auto* menu = qobject_cast<QMenu*>(watched)) {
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

 private:
  void choose(const QPointer<QMenu>& menu) {
    if (!menu || !menu->isVisible()) return;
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
    commands = int(leaves.size());
    QPointer<QAction> chosen = command >= 0 && command < leaves.size() ? leaves[command] : nullptr;
    command = -1;
    menu->hide();
    if (chosen) chosen->trigger();
  }
};

// The user opens the context menu in the middle of the control: a right
// click, or the menu key's event where the click shows none.
void openMenu(QWidget* control, User& user) {
  user.commands = -1;
  QPointF at(control->width() / 2.0, control->height() / 2.0);
  const QPointer<QWidget> target(under(control, at));
  const auto wait = [&] {
    for (int i = 0; i < 10 && user.commands < 0; ++i) QCoreApplication::processEvents();
  };
  mouse(target, QEvent::MouseButtonPress, at, Qt::RightButton);
  mouse(target, QEvent::MouseButtonRelease, at, Qt::RightButton);
  wait();
  if (user.commands < 0 && target)
    send(target,
         QContextMenuEvent(QContextMenuEvent::Mouse, at.toPoint(), target->mapToGlobal(at.toPoint())));
  wait();
  // What the command left to the event loop.
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// The arguments a host passes: the printing surface for an object, a place
// on the page (20, 30, 170, 80) for the values, a file in the folder for a
// file name, zero, false or the empty text else.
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

// Another value than a property holds, as a host writes it: a switch turned,
// a number one more, a text with a letter more; invalid for the kinds a host
// does not write this way (fonts, pictures, objects).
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

// What a published property holds; invalid for one the host cannot read.
QVariant held(const QMetaProperty& property, QObject* control) {
  try {
    return property.read(control);
  } catch (...) {
    return {};
  }
}

bool handsASurface(const QMetaMethod& method) {
  for (int p = 0; p < method.parameterCount(); ++p)
    if (method.parameterMetaType(p).flags().testFlag(QMetaType::PointerToQObject)) return true;
  return false;
}

// The invokable methods a host calls, from the meta-object, and the user's
// moves that apply; the menu's commands come from the first pass.
std::vector<Op> operationsOf(const QString& progId, const std::vector<UserMove>& moves) {
  std::vector<Op> ops;
  std::unique_ptr<QWidget> probe(madeControl(progId));
  if (!probe) return ops;
  const QMetaObject* meta = probe->metaObject();
  // A method a class declares again over its base's is one method (the
  // call by name reaches the class's own).
  std::vector<int> methods;
  QSet<QByteArray> seen;
  for (int i = meta->methodCount() - 1; i >= QWidget::staticMetaObject.methodCount(); --i)
    if (!seen.contains(meta->method(i).methodSignature())) {
      seen.insert(meta->method(i).methodSignature());
      methods.insert(methods.begin(), i);
    }
  for (const int i : methods) {
    const QMetaMethod method = meta->method(i);
    if (method.methodType() != QMetaMethod::Method || method.access() != QMetaMethod::Public ||
        (method.attributes() & QMetaMethod::Cloned))
      continue;
    Op op{progId, progId + QLatin1Char(' ') + QString::fromLatin1(method.methodSignature())};
    op.method = i;
    op.surface = handsASurface(method);
    op.run = method.name() == "CreateReport";
    ops.push_back(op);
    if (op.surface) {
      op.name += QStringLiteral(" on a started document");
      op.started = true;
      ops.push_back(op);
    }
  }
  // The host's writes of the published properties, each to another value.
  for (int i = QWidget::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
    const QMetaProperty property = meta->property(i);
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

// ---- one operation on its host -----------------------------------------------------

// What a case or the first pass finds wrong, written for the parent.
struct Wrong {
  QStringList lines;
  void operator()(const QString& line) { lines << line; }
  int code() const {
    for (const QString& line : lines) std::printf("wrong: %s\n", qPrintable(line));
    return lines.isEmpty() ? 0 : 3;
  }
};

// Every signal of the control's meta-object, connected to one slot; the
// host's code runs in its answer to the n-th emission of one of them.
class Tap : public QObject {
  Q_OBJECT
 public:
  explicit Tap(QObject* control) : counts_(size_t(control->metaObject()->methodCount()), 0) {
    const QMetaObject* meta = control->metaObject();
    const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("hit()"));
    for (int i = 0; i < meta->methodCount(); ++i) {
      const QMetaMethod signal = meta->method(i);
      if (signal.methodType() == QMetaMethod::Signal && !(signal.attributes() & QMetaMethod::Cloned))
        connect(control, signal, this, slot);
    }
  }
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
  void hit() {
    const int index = senderSignalIndex();
    if (stopped_ || index < 0 || size_t(index) >= counts_.size()) return;
    const int n = ++counts_[size_t(index)];
    if (went_) ++after_[size_t(index)];
    if (onEach) onEach(index, n);
    if (index == signal_ && n == due_ && act_) {
      went_ = true;
      std::exchange(act_, {})();
    }
  }

 private:
  std::vector<int> counts_;
  std::vector<int> after_ = std::vector<int>(counts_.size(), 0);
  int signal_ = -1;
  int due_ = 0;
  std::function<void()> act_;
  bool went_ = false;
  bool stopped_ = false;
};

// How the host makes something go in its answer.
enum class Going { CloseWindow, DeleteLater, Delete, CloseParent, Surface, ReportSurface };

QString goingName(Going going) {
  switch (going) {
    case Going::Surface:
      return QStringLiteral("the lent surface deleted");
    case Going::ReportSurface:
      return QStringLiteral("the report's surface deleted");
    default:
      return QLatin1String(wayName(Way(int(going))));
  }
}

// The report's settings of its surface in every case: a printer, a zoom and
// the grey colour mode.
constexpr const char* kDevice = "Etagendrucker";
constexpr short kZoom = 75;
constexpr int kGrey = 1;

// Whether the control is still there in the answer after the going (an
// operation of its own may follow there).
bool controlStays(Going going) {
  return going == Going::DeleteLater || going == Going::Surface || going == Going::ReportSurface;
}

// A column's value in a row of storedRows ("table|column=value|...").
QString field(const QString& row, const QString& column) {
  const QString key = u'|' + column + u'=';
  const qsizetype at = row.indexOf(key);
  if (at < 0) return {};
  const qsizetype from = at + key.size();
  const qsizetype end = row.indexOf(u'|', from);
  return row.mid(from, end < 0 ? -1 : end - from);
}

// What the confirmed lines of the quick entry store: the kind's table, the
// value and the line's comment.
const struct ConfirmedEntry {
  const char* table;
  double value;
  const char* comment;
} kConfirmedLines[] = {{"glucose", 120, "abends"}, {"intakes", 4, "abends"}, {"glucose", 95, "nachts"}};

bool isEntry(const QString& row, const ConfirmedEntry& entry) {
  return row.section(u'|', 0, 0) == QLatin1String(entry.table) &&
         field(row, QStringLiteral("value")).toDouble() == entry.value &&
         field(row, QStringLiteral("comment")).trimmed() == QLatin1String(entry.comment);
}

// The rows at 09:15, where the corrected row goes.
int rowsAtQuarterPastNine(const QStringList& rows) {
  const double at = PatientDb::time(QStringLiteral("09:15"));
  int n = 0;
  for (const QString& row : rows) {
    bool number = false;
    const double time = field(row, QStringLiteral("vtime")).toDouble(&number);
    if (number && std::abs(time - at) < 1e-6) ++n;
  }
  return n;
}

// The confirmed entry in the file: 1 when it is there once (for the quick
// entry: the first line's reading).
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

// The rows of `after` that `before` lacks; `lost` is set when a row of
// `before` is not in `after` (gone, or changed).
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

// The rows a store added, without the time of the store they carry.
QStringList withoutTheirTime(QStringList rows) {
  static const QRegularExpression time(QStringLiteral("\\|v(date|time)=[^|]*"));
  for (QString& row : rows) row.remove(time);
  return rows;
}

// The rows of the file as one text, whatever their order.
QString fingerprint(QStringList rows) {
  rows.sort();
  return QString::fromLatin1(
      QCryptographicHash::hash(rows.join(u'\n').toUtf8(), QCryptographicHash::Sha1).toHex());
}

struct Found {
  std::map<int, int> counts;    // emissions by signal
  std::map<int, int> storedAt;  // first emission with the entry stored, by signal
  QString after;                // the rows the operation leaves with nobody going
  QString added;                // the rows its store adds then, without their time
  ChildEnd end;
};

class GeneratedOwnerGoneTest : public OwnerGoneTest {
 protected:
  void SetUp() override {
    OwnerGoneTest::SetUp();
    fillWeek2004(db);
    // The patient's limits, which a report run reads.
    db.row("patdat_setup",
           {{"pat_id", 1}, {"BGHyper", 180}, {"BGHypo", 60}, {"BGTargetMax", 150}, {"BGTargetMin", 80}});
    report::pages::registerChartPages();
    before_ = storedRows(db.path(), db);
  }

  // The control on its host over a copy of the file, the printing surface
  // the operation is handed, and what the host has besides: its other window,
  // the window of the controls it makes in its answer.
  struct Stage {
    QString file;
    std::unique_ptr<Host> host;
    QPointer<QWidget> control;
    QPointer<printer::Printer> surface;
    std::unique_ptr<Elsewhere> elsewhere;
    std::unique_ptr<QWidget> made;
    QString elsewhereFile;
    ~Stage() {
      made.reset();
      elsewhere.reset();
      host.reset();
      delete surface.data();
      QFile::remove(file);
      if (!elsewhereFile.isEmpty()) QFile::remove(elsewhereFile);
    }
  };

  void setUpStage(Stage& stage, const Op& op, Way way, Next next = Next::Nothing) {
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
      report->setDevice(kDevice);
      report->setZoom(kZoom);
      report->setColorMode(kGrey);
    }
    if (op.kind == Op::Move) {
      moves_[size_t(op.move)].prepare(stage.control);
    } else if (op.kind == Op::MenuEntry) {
      // The commands work on loaded rows and a drawn picture.
      if (stage.control->metaObject()->indexOfMethod("RefreshData()") >= 0)
        automation::callByName(stage.control, QStringLiteral("RefreshData"));
      if (stage.control && isChart(stage.control)) drawn(stage.control);
    }
  }

  // Runs the operation; what a method returned.
  QVariant run(const Op& op, Stage& stage) {
    switch (op.kind) {
      case Op::Method: {
        const QMetaMethod method = stage.control->metaObject()->method(op.method);
        return automation::callByName(stage.control, QString::fromLatin1(method.name()),
                                      argumentsOf(method, stage.surface, db.folder()))
            .value();
      }
      case Op::MenuEntry:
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

  // The first pass over one operation: the emissions of each signal, and
  // for a store the first emission of each signal at which the entry was in
  // the file. Lines "count <signal> <n>", "end <rows>", "added <rows the
  // store added, without their time>" and "stored <signal> <n>".
  int discover(const Op& op, const QString& found) {
    Stage stage;
    setUpStage(stage, op, Way::Delete);
    if (!stage.control) return 4;
    Tap tap(stage.control);
    std::map<int, int> storedAt;
    if (op.store != Store::None) {
      tap.onEach = [&](int signal, int n) {
        if (storedAt.count(signal) == 0 && confirmedIn(op.store, storedRows(stage.file, db)) == 1)
          storedAt[signal] = n;
      };
    }
    const QVariant returned = run(op, stage);
    tap.stop();
    const QStringList rows = storedRows(stage.file, db);
    bool lost = false;
    const QStringList added = rowsAdded(before_, rows, lost);
    if (!qEnvironmentVariableIsEmpty("ZEVARO4_GENERATED_LIST"))
      std::printf("generated: %s returned %s, %lld rows (%lld before), the confirmed entry %d times%s\n",
                  qPrintable(op.name), qPrintable(returned.toString()), qlonglong(rows.size()),
                  qlonglong(before_.size()), confirmedIn(op.store, rows),
                  stage.control && isReport(stage.control)
                      ? qPrintable(QStringLiteral(", status ") +
                                   static_cast<report::Report*>(stage.control.data())->status())
                      : "");
    if (!qEnvironmentVariableIsEmpty("ZEVARO4_GENERATED_LIST"))
      for (const QString& row : added) std::printf("generated:   added %s\n", qPrintable(row));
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
    QFile out(found);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 4;
    for (size_t i = 0; i < tap.counts().size(); ++i)
      if (tap.counts()[i] > 0)
        out.write(QStringLiteral("count %1 %2\n").arg(i).arg(tap.counts()[i]).toUtf8());
    out.write(QStringLiteral("end %1\n").arg(fingerprint(rows)).toUtf8());
    out.write(QStringLiteral("added %1\n").arg(fingerprint(withoutTheirTime(added))).toUtf8());
    for (const auto& [signal, n] : storedAt)
      out.write(QStringLiteral("stored %1 %2\n").arg(signal).arg(n).toUtf8());
    out.close();
    return wrong.code();
  }

  // The number of commands of the control's context menu.
  int menuCommands(const QString& progId) {
    Op op{progId, progId, Op::MenuEntry};
    Stage stage;
    setUpStage(stage, op, Way::Delete);
    user_.command = -1;
    openMenu(stage.control, user_);
    return std::max(user_.commands, 0);
  }

  // One case: the host makes the control (or a surface) go in its answer
  // to the n-th emission of the signal, then does `next` in the same answer.
  int oneCase(const Op& op, int signal, int n, Going going, Next next, int storedAt,
              const Found& undisturbed) {
    Wrong wrong;
    Stage stage;
    setUpStage(stage, op, controlStays(going) && going != Going::DeleteLater ? Way::Delete : Way(int(going)),
               next);
    auto* const report = qobject_cast<report::Report*>(stage.control.data());
    const int ready = stage.control->metaObject()->indexOfSignal("OutputReady()");
    Tap tap(stage.control);
    Host* host = stage.host.get();
    // Whether the run had been reported ready when the host went (the host
    // went in its answer to OutputReady, or after it).
    bool readyBefore = false;
    // The report's surface the host deleted.
    QPointer<QObject> reportSurface;
    // The host's last statement in its answer ran.
    bool answered = false;
    const Wrongs wrongs = [&wrong](const QString& line) { wrong(line); };
    tap.at(signal, n, [&, going, next] {
      readyBefore = ready >= 0 && tap.counts()[size_t(ready)] > 0;
      // Nothing the library does may be thrown into the host's code.
      try {
        if (going == Going::Surface) {
          delete stage.surface.data();
        } else if (going == Going::ReportSurface) {
          reportSurface = report->GetPreviewObject();
          delete reportSurface.data();
        } else {
          host->go();
        }
        goOn(next, stage.elsewhere.get(), stage.control, stage.made, stage.file, db, wrongs);
        answered = true;
      } catch (const automation::OperationEnded&) {
        wrong(QStringLiteral("the end of the operation was thrown into the host's answer"));
      } catch (const std::exception& error) {
        wrong(QStringLiteral("thrown into the host's answer: %1").arg(QString::fromLocal8Bit(error.what())));
      } catch (...) {
        wrong(QStringLiteral("something was thrown into the host's answer"));
      }
    });
    QVariant returned;
    try {
      returned = run(op, stage);
    } catch (...) {
      wrong(QStringLiteral("something was thrown out of the host's call"));
    }
    const bool goneAtReturn = stage.control.isNull();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    tap.stop();
    if (!tap.went()) wrong(QStringLiteral("emission %1 of the signal never came").arg(n));
    if (tap.went() && !answered)
      wrong(QStringLiteral("the host's next statement after the going did not run"));
    const bool surfaceGone = going == Going::Surface || going == Going::ReportSurface;
    if (!surfaceGone && tap.went() && !stage.control.isNull()) wrong(QStringLiteral("the control lives on"));
    // A run that stopped (its report or the report's surface gone) is not
    // reported ready, and does not say it ran.
    const bool stopped = goneAtReturn || going == Going::ReportSurface;
    if (report != nullptr && stopped && tap.went() && !readyBefore) {
      if (tap.afterGoing(ready) > 0) wrong(QStringLiteral("a stopped report run was reported ready"));
      if (returned.typeId() == QMetaType::Bool && returned.toBool())
        wrong(QStringLiteral("a stopped report run returned true"));
    }
    if (going == Going::ReportSurface && tap.went() && op.run)
      nextRunOnANewSurface(stage, reportSurface, wrong);
    checkRows(op, n, storedAt, undisturbed, storedRows(stage.file, db), wrong);
    return wrong.code();
  }

  // After the host deleted the report's surface during a run, the report's
  // next run prints on the surface it made anew, which carries the report's
  // settings.
  void nextRunOnANewSurface(Stage& stage, const QPointer<QObject>& deleted, Wrong& wrong) {
    auto* report = qobject_cast<report::Report*>(stage.control.data());
    if (report == nullptr || report->running()) return;
    if (!deleted.isNull()) wrong(QStringLiteral("the report's surface the host deleted is there"));
    const QPointer<QObject> surface = report->GetPreviewObject();
    if (surface.isNull()) {
      wrong(QStringLiteral("the report has no surface after the host deleted its own"));
      return;
    }
    if (surface->property("Device").toString() != QLatin1String(kDevice) ||
        surface->property("Zoom").toDouble() != kZoom || surface->property("ColorMode").toInt() != kGrey)
      wrong(QStringLiteral("the report's new surface prints on %1 at %2 % in colour mode %3")
                .arg(surface->property("Device").toString())
                .arg(surface->property("Zoom").toDouble())
                .arg(surface->property("ColorMode").toInt()));
    const bool done = report->CreateReport();
    if (!done || report->GetPreviewObject() != surface || report->vsp().pageCount() == 0)
      wrong(QStringLiteral("the next run %1 on the report's new surface (%2 pages): %3")
                .arg(done ? QStringLiteral("printed not") : QStringLiteral("failed"))
                .arg(report->vsp().pageCount())
                .arg(report->status()));
  }

  // The file is left as it was or as the operation leaves it with nobody
  // going, nothing lost or doubled; what was stored when the host went stays
  // stored once. Of the quick entry's lines, which carry the time of their
  // store, the entries are compared without it: no entry of the file before
  // is lost or changed, and the store added every confirmed line's entries
  // with their values, or none.
  void checkRows(const Op& op, int n, int storedAt, const Found& undisturbed, const QStringList& rows,
                 Wrong& wrong) {
    const bool storedBeforeGoing = storedAt > 0 && n >= storedAt;
    if (op.store == Store::Added) {
      bool lost = false;
      const QStringList added = rowsAdded(before_, rows, lost);
      if (lost) wrong(QStringLiteral("an entry of the file before the store was lost or changed"));
      if (!added.isEmpty() && fingerprint(withoutTheirTime(added)) != undisturbed.added) {
        QStringList told;
        for (const QString& row : added) told << row.left(160);
        wrong(QStringLiteral("the store added other entries than the lines confirmed: %1")
                  .arg(told.join(QStringLiteral("; "))));
      }
      if (added.isEmpty() && storedBeforeGoing)
        wrong(QStringLiteral("the lines stored before the host went are lost"));
    } else if (fingerprint(rows) != fingerprint(before_) && fingerprint(rows) != undisturbed.after) {
      wrong(
          QStringLiteral("the file holds neither its rows before nor those after the operation (%1 rows, %2 "
                         "before)")
              .arg(rows.size())
              .arg(before_.size()));
    }
    if (op.store != Store::None) {
      const int confirmed = confirmedIn(op.store, rows);
      if (confirmed > 1) wrong(QStringLiteral("the confirmed entry stored %1 times").arg(confirmed));
      if (storedBeforeGoing && confirmed != 1)
        wrong(QStringLiteral("the entry stored before the host went is there %1 times").arg(confirmed));
    }
  }

  QStringList before_;
  std::vector<UserMove> moves_ = userMoves();
  User user_;
};

void readFound(const QString& path, Found& found) {
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly)) return;
  for (const QByteArray& line : in.readAll().split('\n')) {
    const QList<QByteArray> words = line.split(' ');
    if (words.size() == 2 && words[0] == "end") found.after = QString::fromLatin1(words[1]);
    if (words.size() == 2 && words[0] == "added") found.added = QString::fromLatin1(words[1]);
    if (words.size() != 3) continue;
    (words[0] == "count" ? found.counts : found.storedAt)[words[1].toInt()] = words[2].toInt();
  }
  in.remove();
}

// For every control, operation, signal and way of going, the host destroys
// the control or the surface it lent in its answer to the signal: no crash,
// no hang, no sanitizer report, a stopped report run not reported ready, and
// what the user confirmed stored once.
TEST_F(GeneratedOwnerGoneTest, TheHostDestroysInItsAnswerToAnySignal) {
  const bool all = wholeProduct();
  const bool listing = !qEnvironmentVariableIsEmpty("ZEVARO4_GENERATED_LIST");
  const QString only = qEnvironmentVariable("ZEVARO4_GENERATED_ONLY");
  QStringList ids = automation::ControlFactory::instance().progIds();
  ids.sort(Qt::CaseInsensitive);
  ASSERT_FALSE(ids.isEmpty());

  // The menus' commands, then the first pass over every operation.
  std::vector<Op> ops;
  {
    std::vector<int> commands(size_t(ids.size()), 0);
    std::vector<Job> probes;
    for (qsizetype c = 0; c < ids.size(); ++c) {
      const QString path = db.folder() + QStringLiteral("/menu-%1.txt").arg(c);
      probes.push_back({[this, id = ids[c], path] {
                          QFile out(path);
                          if (!out.open(QIODevice::WriteOnly)) return 4;
                          out.write(QByteArray::number(menuCommands(id)));
                          return 0;
                        },
                        [&commands, c, path](const ChildEnd&) {
                          QFile in(path);
                          if (in.open(QIODevice::ReadOnly)) commands[size_t(c)] = in.readAll().toInt();
                        }});
    }
    runAll(probes, db.folder());
    for (qsizetype c = 0; c < ids.size(); ++c) {
      for (Op& op : operationsOf(ids[c], moves_)) ops.push_back(op);
      for (int k = 0; k < commands[size_t(c)]; ++k) {
        Op op{ids[c], ids[c] + QStringLiteral(" menu command %1").arg(k + 1), Op::MenuEntry};
        op.entry = k;
        ops.push_back(op);
      }
    }
  }
  // The suite writes every sixth published property (in the order of the
  // controls and their meta-objects); the whole space writes them all.
  if (!all) {
    int written = 0;
    ops.erase(std::remove_if(ops.begin(), ops.end(),
                             [&](const Op& op) { return op.kind == Op::Property && written++ % 6 != 0; }),
              ops.end());
  }
  if (!only.isEmpty())
    ops.erase(std::remove_if(ops.begin(), ops.end(), [&](const Op& op) { return !op.name.contains(only); }),
              ops.end());
  std::vector<Found> found(ops.size());
  {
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
                        readFound(path, found[o]);
                      }});
    }
    runAll(pass, db.folder());
  }

  // The cases.
  struct Case {
    size_t op;
    int signal;
    int n;
    Going going;
    Next next;
  };
  // ZEVARO4_GENERATED_NEXT limits the whole space to the next actions whose
  // name contains its text.
  const QString onlyNext = qEnvironmentVariable("ZEVARO4_GENERATED_NEXT");
  std::vector<Case> cases;
  int raising = 0, triples = 0, quadruples = 0, quintuples = 0, space = 0;
  for (size_t o = 0; o < ops.size(); ++o) {
    const Op& op = ops[o];
    // An operation that fails with nobody going is a fault of its own.
    EXPECT_EQ(found[o].end.kind, ChildEnd::Clean)
        << op.name.toStdString() << ", nobody going: " << kindName(found[o].end.kind) << "\n"
        << found[o].end.said.toStdString();
    if (found[o].counts.empty()) continue;
    ++raising;
    if (listing) {
      std::unique_ptr<QWidget> probe(madeControl(op.progId));
      std::printf("generated: %s:", qPrintable(op.name));
      for (const auto& [signal, count] : found[o].counts)
        std::printf(" %s x%d", probe->metaObject()->method(signal).name().constData(), count);
      std::printf("\n");
    }
    std::vector<Going> goings = {Going::Delete, Going::DeleteLater, Going::CloseWindow, Going::CloseParent};
    if (op.surface) goings.push_back(Going::Surface);
    if (op.progId.compare(QLatin1String("ZEVARO4OCX.report"), Qt::CaseInsensitive) == 0)
      goings.push_back(Going::ReportSurface);
    // What the host does next after each way of going: an operation of the
    // same control only where the control is still there.
    const auto nextsAfter = [&](Going going) {
      std::vector<Next> nexts;
      for (const Next next : kNexts)
        if ((next != Next::RunSame || controlStays(going)) &&
            (onlyNext.isEmpty() || QLatin1String(nextName(next)).contains(onlyNext)))
          nexts.push_back(next);
      return nexts;
    };
    for (const auto& [signal, count] : found[o].counts) {
      std::vector<int> emissions{1};
      if (count > 1) emissions.push_back(std::min(count, 3));
      quadruples += int(goings.size());
      for (const Going going : goings) {
        const std::vector<Next> nexts = nextsAfter(going);
        quintuples += int(nexts.size());
        space += int(nexts.size() * emissions.size());
        if (all)
          for (const Next next : nexts)
            for (const int n : emissions) cases.push_back({o, signal, n, going, next});
      }
      if (!all) {
        // The suite: the first emission, the way and then the next action
        // taken in turn.
        const Going going = goings[size_t(triples) % goings.size()];
        const std::vector<Next> nexts = nextsAfter(going);
        if (!nexts.empty())
          cases.push_back({o, signal, 1, going, nexts[size_t(triples / int(goings.size())) % nexts.size()]});
      }
      ++triples;
    }
  }
  std::vector<Job> jobs;
  int failed = 0;
  std::map<QString, int> failedByKind;
  for (const Case& c : cases) {
    const Op& op = ops[c.op];
    const auto stored = found[c.op].storedAt.find(c.signal);
    const int storedAt = stored == found[c.op].storedAt.end() ? 0 : stored->second;
    jobs.push_back({[this, &op, c, storedAt, &undisturbed = found[c.op]] {
                      return oneCase(op, c.signal, c.n, c.going, c.next, storedAt, undisturbed);
                    },
                    [&, c](const ChildEnd& end) {
                      if (end.kind == ChildEnd::Clean) return;
                      ++failed;
                      ++failedByKind[QLatin1String(kindName(end.kind))];
                      std::unique_ptr<QWidget> probe(madeControl(op.progId));
                      const QByteArray signal = probe->metaObject()->method(c.signal).methodSignature();
                      ADD_FAILURE() << op.name.toStdString() << ", signal " << signal.constData() << " #"
                                    << c.n << ", " << goingName(c.going).toStdString() << ", "
                                    << nextName(c.next) << ": " << kindName(end.kind) << "\n"
                                    << end.said.toStdString();
                    }});
  }
  const auto started = std::chrono::steady_clock::now();
  runAll(jobs, db.folder());
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
  std::printf(
      "generated: %lld controls, %zu operations, %d raising signals, %d (control, operation, signal), "
      "%d (control, operation, signal, way), %d (control, operation, signal, way, next action), %d cases in "
      "all; %zu run in %llds, %d failed\n",
      qlonglong(ids.size()), ops.size(), raising, triples, quadruples, quintuples, space, cases.size(),
      qlonglong(seconds), failed);
  for (const auto& [kind, n] : failedByKind) std::printf("generated: %d %s\n", n, qPrintable(kind));
  EXPECT_GT(triples, 0);
}

}  // namespace
}  // namespace owner_gone

#include "generated_host_destroys_test.moc"
