// The host calls a control again in its answer to a signal the control raises
// during one of its operations: it names another patient's file B (whose
// entries share the record ids of A's but hold other values) or another
// period, and then draws, loads, prints or asks for the statistics of the
// same control. The cases are generated (generated_space.h): every control,
// every operation of it that raises signals, every signal, at the first and
// at the third (or last) emission, every such call the control has, both
// namings.
//
// Each case runs twice in its child process: once so, and once as the host
// that waits, with the naming made in the same answer and the call made after
// the operation returned. What the user sees must be the same: the screen
// pixel for pixel, the rows of every grid of the control, the marks of a
// chart and the file they are bound to, what a click on a mark opens, the
// published values (the statistics among them), the pages of the operation's
// print and of the host's, and what a save typed afterwards writes into both
// files (read back with plain SQLCipher; a file the save does not write in
// the second run keeps every byte in the first). A report refuses a second
// run during a run, as before, and the quick entry asks the user before a
// load drops the line being typed: such a call (refused, or declined by the
// user) is left out of the run it is compared with. Where the host's load
// drops the row a grid's user was typing or handing over, or a property
// write's work after its notice goes over a grid that the notice's load set
// up, the run compared with is the host that loads before the user's move or
// the write (oneCase says when). And nothing is thrown into the host's code,
// whose next statement runs.
//
// The suite runs a fixed small part: each call of each control made inside
// the same call, and a load inside each save, each at the first or the third
// emission of one signal.
// ZEVARO4_NESTED_ALL=1 runs all of it (scripts/nested-calls.sh).
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QSet>
#include <QTest>
#include <QTime>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>

#include "charts/framework/chart_control.h"
#include "charts/framework/picture_view.h"
#include "common/library_state.h"
#include "dialogs/edit_dispatcher.h"
#include "generated_space.h"
#include "grids/measurement_grid.h"
#include "grids/quickentry/quick_entry.h"
#include "platform/automation/late_binding.h"
#include "platform/grid/unbound_grid.h"
#include "platform/printer/printer.h"
#include "report/report_control.h"

namespace owner_gone {

// An edit dialog that notes what it was opened on: the file of its binding,
// the password, the record and whether it adds one; it stores nothing.
class NotingDialog : public QObject {
  Q_OBJECT
  Q_PROPERTY(int id MEMBER id)
  Q_PROPERTY(bool bAddnew MEMBER bAddnew)

 public:
  explicit NotingDialog(QString name) : name_(std::move(name)) {
    auto* binding = new QObject(this);
    binding->setObjectName(QStringLiteral("Data1"));
    binding->setProperty("DatabaseName", QString());
    binding->setProperty("Connect", QString());
    binding->setProperty("RecordSource", QString());
  }
  Q_INVOKABLE void Edit() {
    const QObject* binding = findChild<QObject*>(QStringLiteral("Data1"));
    opened() << QStringLiteral("%1 %2 %3 id %4%5 %6")
                    .arg(name_, binding->property("DatabaseName").toString(),
                         binding->property("Connect").toString())
                    .arg(id)
                    .arg(bAddnew ? QStringLiteral(" new") : QString(),
                         binding->property("RecordSource").toString());
    zevaro::common::library().bEditCancelled = true;
  }
  static QStringList& opened() {
    static QStringList all;
    return all;
  }

  int id = 0;
  bool bAddnew = false;

 private:
  QString name_;
};

namespace {

using namespace zevaro;
using zevaro::testing::PatientDb;

// What the host names in its answer before its call.
enum class Naming { FileB, Period };

const char* namingName(Naming naming) {
  return naming == Naming::FileB ? "patient B named" : "another period named";
}

// A call the host makes on the same control.
struct Call {
  const char* method;
  enum Kind { Drawing, Print, Figures, Run } kind;
};
const Call kCalls[] = {
    {"draw", Call::Drawing},     {"RefreshData", Call::Drawing}, {"UpdateDayMarkers", Call::Drawing},
    {"PrintGraph", Call::Print}, {"GetStats", Call::Figures},    {"CreateReport", Call::Run},
};

// The public invokable of that name the control declares last (as a call by
// name reaches it); -1 when it has none.
int methodNamed(const QObject* control, const char* name) {
  const QMetaObject* meta = control->metaObject();
  for (int i = meta->methodCount() - 1; i >= 0; --i) {
    const QMetaMethod method = meta->method(i);
    if (method.methodType() == QMetaMethod::Method && method.access() == QMetaMethod::Public &&
        !(method.attributes() & QMetaMethod::Cloned) && method.name() == name)
      return i;
  }
  return -1;
}

void settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}

QString textOf(const QVariant& value) {
  if (value.typeId() == QMetaType::QFont) return value.value<QFont>().toString();
  if (value.typeId() == QMetaType::QImage || value.typeId() == QMetaType::QPixmap)
    return QStringLiteral("picture");
  if (value.canConvert<QString>()) return value.toString();
  return QString::fromLatin1(value.typeName());
}

QStringList pagesOf(const printer::Printer* page) {
  QStringList out;
  if (page == nullptr) return out;
  for (int index = 0; index < page->pageCount(); ++index) {
    out << QStringLiteral("page %1").arg(index + 1);
    for (const printer::PageOp& op : page->pageOps(index)) {
      out << QStringLiteral("%1 %2,%3 %4,%5 p%6 b%7 %8")
                 .arg(int(op.kind))
                 .arg(op.x1)
                 .arg(op.y1)
                 .arg(op.x2)
                 .arg(op.y2)
                 .arg(op.penColor)
                 .arg(op.brushColor)
                 .arg(op.text);
    }
  }
  return out;
}

QByteArray bytesOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the user sees of the control at the end, and what it publishes.
struct Seen {
  bool there = false;
  QImage screen;
  QStringList rows;        // every grid of the control, cell by cell
  QStringList marks;       // a chart's marks and the file they are bound to
  QStringList published;   // every published value the host reads
  QStringList pages;       // the operation's surface
  QStringList hostsPages;  // the surface of the host's own print
  QString returned;        // what the host's call returned
  QStringList opened;      // what a click on the first mark of an entry opened
  int clicked = 0;         // the entry of that mark
  bool ready = false;      // a chart acts on presses (its drawn flag)
  QStringList fileA;       // A's file after a save typed at the end, and whether it wrote there
  QStringList fileB;       // the same of B's
  QString operationReturned;
};

class GeneratedNestedCallsTest : public GeneratedSpaceTest {
 protected:
  void SetUp() override {
    GeneratedSpaceTest::SetUp();
    fillWeek2004(b, true);
    b.row("patdat_setup",
          {{"pat_id", 1}, {"BGHyper", 200}, {"BGHypo", 70}, {"BGTargetMax", 160}, {"BGTargetMin", 90}});
  }

  // The control over copies of A's and B's files, and the surface of the
  // host's own print.
  struct Scene {
    Stage stage;
    QString fileB;
    QPointer<printer::Printer> hostsPage;
    ~Scene() {
      stage.host.reset();
      delete stage.surface.data();
      delete hostsPage.data();
      QFile::remove(stage.file);
      QFile::remove(fileB);
    }
  };

  void setUpScene(Scene& scene, const Op& op) {
    common::releaseEditDialogs();
    NotingDialog::opened().clear();
    common::library().sDBPassword = db.password();
    setUpStage(scene.stage, op, Way::Delete);
    scene.fileB = copyOf(b);
    // The host's window is shown and takes the focus before the operation,
    // in every run alike. Else the focus comes, in the run compared with,
    // between the operation and the host's call (the events let run there)
    // and, in the nested run, after the call: a grid that takes the focus
    // with rows makes its first row current (and highlights it), one that
    // takes it before its first load has none.
    settle();
  }

  void name(Scene& scene, Naming naming) const {
    QWidget* control = scene.stage.control;
    if (!control) return;
    if (naming == Naming::FileB) {
      setIfThere(control, "DBPW", b.password());
      setIfThere(control, "DatabaseName", scene.fileB);
      return;
    }
    setIfThere(control, "datefrom", PatientDb::date(QStringLiteral("3/4/2004")));
    setIfThere(control, "DateUntil", PatientDb::date(QStringLiteral("3/10/2004")));
    if (isCalendar(control)) setIfThere(control, "Month", 2);
  }

  // The host's call; what it returned.
  QString callOn(Scene& scene, const Call& call) {
    QWidget* control = scene.stage.control;
    const int index = methodNamed(control, call.method);
    if (call.kind == Call::Print) {
      scene.hostsPage = new printer::Printer;
      scene.hostsPage->StartDoc();
    }
    const QVariant returned = automation::callByName(control, QLatin1String(call.method),
                                                     argumentsOf(control->metaObject()->method(index),
                                                                 scene.hostsPage, db.folder()))
                                  .value();
    if (scene.hostsPage) scene.hostsPage->EndDoc();
    return textOf(returned);
  }

  Seen seenOf(Scene& scene) const {
    settle();
    Seen seen;
    QWidget* control = scene.stage.control;
    seen.there = control != nullptr;
    if (!control) return seen;
    seen.screen = control->grab().toImage();
    for (const grid::UnboundGrid* grid : control->findChildren<grid::UnboundGrid*>()) {
      const QAbstractItemModel* model = grid->model();
      for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
          cells << model->index(row, column).data(Qt::DisplayRole).toString();
        seen.rows << grid->objectName() + u':' + cells.join(u'|');
      }
    }
    if (const auto* chart = qobject_cast<const charts::ChartControl*>(control)) {
      seen.ready = chart->chartReady();
      const database::EntryFile& file = chart->drawnMarks().file();
      seen.marks << QStringLiteral("bound to %1 with %2").arg(file.path, file.password);
      for (const charts::DrawnMark& mark : chart->drawnMarks().marks())
        seen.marks << QStringLiteral("%1 #%2 day %3 at %4,%5")
                          .arg(mark.series)
                          .arg(mark.id)
                          .arg(mark.day)
                          .arg(qRound(mark.area.center().x()))
                          .arg(qRound(mark.area.center().y()));
    }
    const QMetaObject* meta = control->metaObject();
    for (int i = QWidget::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
      const QMetaProperty property = meta->property(i);
      const QVariant value = held(property, control);
      if (value.isValid()) seen.published << QLatin1String(property.name()) + u'=' + textOf(value);
    }
    if (isReport(control))
      seen.pages =
          pagesOf(qobject_cast<printer::Printer*>(static_cast<report::Report*>(control)->GetPreviewObject()));
    else
      seen.pages = pagesOf(scene.stage.surface);
    seen.hostsPages = pagesOf(scene.hostsPage);
    return seen;
  }

  // The user clicks (and double-clicks) the first mark of an entry, the
  // host having switched on editing by a click.
  void clickFirstMark(Scene& scene, Seen& seen) const {
    auto* chart = qobject_cast<charts::ChartControl*>(scene.stage.control.data());
    if (!chart) return;
    for (const char* name :
         {"frmBGEdit", "frmBPEdit", "frmIGEdit", "frmBUEdit", "frmSPEdit", "frmMedEdit", "frmDocEdit"})
      common::registerEditDialog(QLatin1String(name),
                                 [name] { return std::make_unique<NotingDialog>(QLatin1String(name)); });
    setIfThere(chart, "EditOnClick", true);
    for (const charts::DrawnMark& mark : chart->drawnMarks().marks()) {
      if (mark.id == 0) continue;
      seen.clicked = mark.id;
      const QPoint at = mark.area.center().toPoint();
      const QPointer<QWidget> view(chart->graphView());
      QTest::mouseClick(view, Qt::LeftButton, {}, at);
      if (view) QTest::mouseDClick(view, Qt::LeftButton, {}, at);
      settle();
      break;
    }
    seen.opened = NotingDialog::opened();
  }

  // The user corrects the first row of a grid to 09:15, or types a line into
  // the quick entry, and saves: both files afterwards, and which of them
  // changed at all.
  void saveTyped(Scene& scene, Seen& seen) const {
    QWidget* control = scene.stage.control;
    if (!control || !(isGrid(control) || isQuickEntry(control))) return;
    const QByteArray a = bytesOf(scene.stage.file);
    const QByteArray other = bytesOf(scene.fileB);
    if (auto* grid = qobject_cast<grids::MeasurementGrid*>(control)) {
      typeIntoCell(grid->grid(), 0, 1, QStringLiteral("09:15"));
    } else {
      auto* entry = static_cast<grids::quickentry::QuickEntry*>(control);
      typeIntoCell(entry->grid(), 0, grids::quickentry::QuickEntry::kGlucose, QStringLiteral("120"));
      typeIntoCell(entry->grid(), 0, grids::quickentry::QuickEntry::kTime, QStringLiteral("09:15"));
      typeIntoCell(entry->grid(), 0, grids::quickentry::QuickEntry::kComment, QStringLiteral("abends"));
    }
    const QPointer<QWidget> there(control);
    automation::callByName(control, QStringLiteral("Action"), {1});
    settle();
    seen.fileA << QStringLiteral("A %1").arg(bytesOf(scene.stage.file) == a ? "unchanged" : "written");
    seen.fileB << QStringLiteral("B %1").arg(bytesOf(scene.fileB) == other ? "unchanged" : "written");
    seen.fileA << PatientDb::plainTables(scene.stage.file, db.password());
    seen.fileB << PatientDb::plainTables(scene.fileB, b.password());
  }

  void atEnd(Scene& scene, Seen& seen) const {
    clickFirstMark(scene, seen);
    saveTyped(scene, seen);
  }

  // The case as the host makes it: the call inside its answer.
  // `leftOut`: the host's call was refused (a second report run) or asked
  // the user a question that the user declined (whether to drop the lines
  // typed), so that it is left out of the run it is compared with.
  Seen nested(const Op& op, int signal, int n, const Call& call, Naming naming, Wrong& wrong, bool& leftOut) {
    Scene scene;
    setUpScene(scene, op);
    if (!scene.stage.control) {
      wrong(QStringLiteral("no control"));
      return {};
    }
    Tap tap(scene.stage.control);
    bool nextRan = false;
    bool thrown = false;
    bool refused = false;
    bool declined = false;
    QString returned;
    tap.at(signal, n, [&] {
      try {
        const auto* report = qobject_cast<report::Report*>(scene.stage.control.data());
        refused = call.kind == Call::Run && report && report->running();
        name(scene, naming);
        const qsizetype asked = ui.messages().size();
        returned = callOn(scene, call);
        declined = ui.messages().size() != asked;
        nextRan = true;
      } catch (...) {
        thrown = true;
      }
    });
    const QVariant operationReturned = run(op, scene.stage);
    tap.stop();
    if (!tap.went()) wrong(QStringLiteral("emission %1 of the signal never came").arg(n));
    if (thrown) wrong(QStringLiteral("an exception reached the host's code"));
    if (tap.went() && !thrown && !nextRan) wrong(QStringLiteral("the host's next statement did not run"));
    if (refused && returned != QLatin1String("false"))
      wrong(QStringLiteral("a second report run during a run was not refused: %1").arg(returned));
    leftOut = refused || declined;
    Seen seen = seenOf(scene);
    seen.operationReturned = textOf(operationReturned);
    seen.returned = leftOut ? QString() : returned;
    atEnd(scene, seen);
    return seen;
  }

  // The same as the host that waits for the operation's end before its call.
  Seen afterwards(const Op& op, int signal, int n, const Call& call, Naming naming, bool leftOut) {
    Scene scene;
    setUpScene(scene, op);
    if (!scene.stage.control) return {};
    Tap tap(scene.stage.control);
    tap.at(signal, n, [&] { name(scene, naming); });
    // A user's move of several events is several operations, one for each
    // event: the host that waits makes its call when the handling of the
    // event that told it ends, and the user's next events come to what the
    // call shows, as they do to what the host's call in its answer shows.
    QString returned;
    bool called = false;
    const auto callNow = [&] {
      called = true;
      if (scene.stage.control && !leftOut) returned = callOn(scene, call);
    };
    int events = 0;
    afterwardsEvent_ = 0;
    betweenEvents() = [&] {
      ++events;
      if (tap.went() && !called) {
        afterwardsEvent_ = events;
        callNow();
      }
    };
    run(op, scene.stage);
    betweenEvents() = nullptr;
    tap.stop();
    settle();
    if (!called) callNow();
    Seen seen = seenOf(scene);
    seen.returned = returned;
    atEnd(scene, seen);
    return seen;
  }
  // The event of the user's move (counted from 1) whose handling told the
  // host that waits, which called when that handling ended; 0 where the move
  // is not made of several events.
  int afterwardsEvent_ = 0;

  // The host that names and calls just before the user's event `event` of
  // the move (counted from 1), between the events before it.
  Seen beforeTheEvent(const Op& op, const Call& call, Naming naming, int event) {
    Scene scene;
    setUpScene(scene, op);
    if (!scene.stage.control) return {};
    QString returned;
    bool called = false;
    const auto callNow = [&] {
      called = true;
      name(scene, naming);
      if (scene.stage.control) returned = callOn(scene, call);
    };
    if (event == 1) callNow();
    int events = 0;
    betweenEvents() = [&] {
      if (++events == event - 1 && !called) callNow();
    };
    run(op, scene.stage);
    betweenEvents() = nullptr;
    settle();
    Seen seen = seenOf(scene);
    seen.returned = returned;
    atEnd(scene, seen);
    return seen;
  }

  // The first of `got` that differs from `expected`, told.
  static void compare(Wrong& wrong, const char* what, const QStringList& got, const QStringList& expected) {
    if (got == expected) return;
    qsizetype at = 0;
    while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
    wrong(QStringLiteral("%1 differ at line %2 of %3 (%4 expected): \"%5\" where \"%6\" is expected")
              .arg(QLatin1String(what))
              .arg(at + 1)
              .arg(got.size())
              .arg(expected.size())
              .arg(got.value(at).left(160), expected.value(at).left(160)));
  }

  // The host that calls before the operation: the user's move then types
  // into what the call shows. With `onlyTheSave` the user types nothing and
  // only saves: the host whose load drops what the user typed and had not
  // stored.
  Seen before(const Op& op, const Call& call, Naming naming, bool onlyTheSave = false) {
    Scene scene;
    setUpScene(scene, op);
    if (!scene.stage.control) return {};
    name(scene, naming);
    const QString returned = callOn(scene, call);
    if (scene.stage.control && onlyTheSave)
      automation::callByName(scene.stage.control, QStringLiteral("Action"), {1});
    else if (scene.stage.control)
      run(op, scene.stage);
    Seen seen = seenOf(scene);
    seen.returned = returned;
    atEnd(scene, seen);
    return seen;
  }

  // What differs between two ends of a case.
  static void compareSeen(Wrong& wrong, const Seen& got, const Seen& expected, const Call& call) {
    if (got.there != expected.there) wrong(QStringLiteral("the control is there: %1").arg(got.there));
    if (got.screen != expected.screen) {
      int differ = 0;
      if (got.screen.size() == expected.screen.size()) {
        for (int y = 0; y < got.screen.height(); ++y)
          for (int x = 0; x < got.screen.width(); ++x)
            if (got.screen.pixel(x, y) != expected.screen.pixel(x, y)) ++differ;
      }
      wrong(QStringLiteral("the screen differs in %1 pixels").arg(differ));
      const QString keep = qEnvironmentVariable("ZEVARO4_GENERATED_KEEP");
      if (!keep.isEmpty()) {
        got.screen.save(keep + QStringLiteral("/screen-%1-nested.png").arg(getpid()));
        expected.screen.save(keep + QStringLiteral("/screen-%1-expected.png").arg(getpid()));
      }
    }
    compare(wrong, "the rows shown", got.rows, expected.rows);
    compare(wrong, "the marks", got.marks, expected.marks);
    compare(wrong, "the published values", got.published, expected.published);
    compare(wrong, "the operation's pages", call.kind == Call::Print ? QStringList() : got.pages,
            call.kind == Call::Print ? QStringList() : expected.pages);
    compare(wrong, "the host's pages", got.hostsPages, expected.hostsPages);
    if (got.returned != expected.returned)
      wrong(QStringLiteral("the host's call returned %1, %2 expected").arg(got.returned, expected.returned));
    // A chart's print leaves the chart acting on no press until its next
    // drawing (the drawn flag stays off, as designed). The host's print made
    // inside a drawing is followed by that drawing's end, which lets the
    // chart act again, while the print of the host that waits comes last:
    // there the click of the first is held against the picture it pressed,
    // whose marks are compared above. It opens that mark's entry, and only it.
    if (call.kind == Call::Print && got.ready && !expected.ready && expected.opened.isEmpty() &&
        got.clicked != 0) {
      const QString entry = QStringLiteral(" id %1").arg(got.clicked);
      if (got.opened.isEmpty() ||
          !std::all_of(got.opened.begin(), got.opened.end(),
                       [&](const QString& line) { return line.contains(entry + u' '); }))
        wrong(QStringLiteral("a click on the mark of entry %1 opened: %2")
                  .arg(got.clicked)
                  .arg(got.opened.join(u';')));
    } else {
      compare(wrong, "what a click opened", got.opened, expected.opened);
    }
    compare(wrong, "A's file after a save", got.fileA, expected.fileA);
    compare(wrong, "B's file after a save", got.fileB, expected.fileB);
  }

  // A line the user adds without a time takes the present one, and a page
  // prints the time it was printed: a case whose runs went over the turn of
  // a minute differs in it alone, and is run once more.
  int oneCase(const Op& op, int signal, int n, const Call& call, Naming naming) {
    const int minute = QTime::currentTime().minute();
    const int code = oneRun(op, signal, n, call, naming);
    if (code == 0 || QTime::currentTime().minute() == minute) return code;
    std::printf("the clock's minute turned during the case: run once more\n");
    return oneRun(op, signal, n, call, naming);
  }

  int oneRun(const Op& op, int signal, int n, const Call& call, Naming naming) {
    Wrong wrong;
    bool leftOut = false;
    const Seen got = nested(op, signal, n, call, naming, wrong, leftOut);
    // The run it is compared with starts afresh: the library's state, the
    // patient files and the edit dialogs as at the start.
    common::library().sDBPassword = db.password();
    Wrong differs;
    afterwardsSeen_ = afterwards(op, signal, n, call, naming, leftOut);
    compareSeen(differs, got, afterwardsSeen_, call);
    // Where the user types during the move, the host's call may come before
    // the line or the row is there: what the user types afterwards goes into
    // what the call shows, as when the host calls before the move.
    if (!differs.lines.isEmpty() && typesDuringTheMove(op)) {
      Wrong fromBefore;
      common::library().sDBPassword = db.password();
      compareSeen(fromBefore, got, before(op, call, naming), call);
      if (fromBefore.lines.isEmpty()) differs.lines.clear();
    }
    // A load the host makes while a save hands the row over drops the row:
    // the save stores nothing and says so, and A's file keeps what it held.
    if (!differs.lines.isEmpty() && op.store != Store::None && got.operationReturned == u"false") {
      Seen stored = got;
      stored.fileA.clear();
      Seen expectedStore = afterwardsSeen_;
      expectedStore.fileA.clear();
      Wrong rest;
      compareSeen(rest, stored, expectedStore, call);
      QStringList untouched{QStringLiteral("A unchanged")};
      untouched << PatientDb::plainTables(db.path(), db.password());
      compare(rest, "A's file after a save that stored nothing", got.fileA, untouched);
      if (rest.lines.isEmpty()) differs.lines.clear();
    }
    // A grid's load drops the row the user was typing or handing over when
    // it came: the typing that went before it is given up with the rows it
    // was typed into, and a save that was handing the row over stores
    // nothing and says so. What the user sees then is what the host that
    // loads before the user's move shows when the user types nothing and
    // saves: A's file keeps what it held, and a later save writes into what
    // the load shows (A's other period, or B).
    if (!differs.lines.isEmpty() && op.store == Store::Corrected &&
        QLatin1String(call.method) == u"RefreshData" &&
        (typesDuringTheMove(op) || got.operationReturned == u"false")) {
      Wrong fromDropped;
      common::library().sDBPassword = db.password();
      compareSeen(fromDropped, got, before(op, call, naming, true), call);
      if (fromDropped.lines.isEmpty()) differs.lines.clear();
    }
    // A property write of a grid or the quick entry does its own work on the
    // grid after it told the host of the new value (the glucose column's
    // heading with its unit, the columns a switch shows, which the grid's
    // first set-up titles and shows by rules of its own): a load the host
    // makes in that notice sets the grid up first, so that the write's work
    // then goes over the loaded grid, as when the host loads before the
    // write. The host that waits loads after the write, whose work found no
    // grid set up yet.
    if (!differs.lines.isEmpty() && op.kind == Op::Property && QLatin1String(call.method) == u"RefreshData") {
      const std::unique_ptr<QWidget> probe(madeControl(op.progId));
      if (isGrid(probe.get()) || isQuickEntry(probe.get())) {
        Wrong fromBefore;
        common::library().sDBPassword = db.password();
        compareSeen(fromBefore, got, before(op, call, naming), call);
        if (fromBefore.lines.isEmpty()) differs.lines.clear();
      }
    }
    // A user's move of several events (a drag, a menu's opening and pick,
    // keys typed): the host's call in its answer to one event's notice comes
    // either before that event takes effect or after. A notice raised as the
    // handling begins (a new line begun by its first key) lets the call show
    // first, and the key then goes into what it shows; a call that replaces
    // the event's work (a chart's print in the answer to a pointer move, after
    // which the move shows and looks up nothing more, and the chart acts on no
    // move or press until its next drawing) leaves the chart as the host that
    // printed before the event does. What the user sees is then what the host
    // that calls just before that event shows; the host that waits called when
    // the event's handling had ended. Half of an event's work over the call's
    // result is neither.
    if (!differs.lines.isEmpty() && op.kind == Op::Move && afterwardsEvent_ > 0) {
      Wrong fromBeforeTheEvent;
      common::library().sDBPassword = db.password();
      compareSeen(fromBeforeTheEvent, got, beforeTheEvent(op, call, naming, afterwardsEvent_), call);
      if (fromBeforeTheEvent.lines.isEmpty()) differs.lines.clear();
    }
    wrong.lines << differs.lines;
    return wrong.code();
  }
  Seen afterwardsSeen_;

  // The user's moves that type the row or the line themselves (the others
  // save what was typed before).
  bool typesDuringTheMove(const Op& op) const {
    if (op.kind != Op::Move) return false;
    const QLatin1String name(moves_[size_t(op.move)].name);
    return name == QLatin1String("row typed and saved") || name == QLatin1String("line typed and stored");
  }

  PatientDb b{QStringLiteral("kennwort-b")};
};

bool nestedAll() {
  return !qEnvironmentVariableIsEmpty("ZEVARO4_NESTED_ALL");
}

// For every control, operation, signal and emission, and every call of the
// same control after each naming: what the user sees equals what the host
// that waits for the operation's end sees.
TEST_F(GeneratedNestedCallsTest, TheHostCallsTheSameControlInItsAnswerToAnySignal) {
  const bool all = nestedAll();
  std::vector<Op> ops = operations(all, qEnvironmentVariable("ZEVARO4_GENERATED_ONLY"));
  ASSERT_FALSE(ops.empty());
  // The calls each control has.
  std::map<QString, std::vector<const Call*>> callsOf;
  for (const Op& op : ops) {
    if (callsOf.count(op.progId) > 0) continue;
    std::unique_ptr<QWidget> probe(madeControl(op.progId));
    std::vector<const Call*>& calls = callsOf[op.progId];
    for (const Call& call : kCalls)
      if (methodNamed(probe.get(), call.method) >= 0) calls.push_back(&call);
  }
  const auto methodName = [](const Op& op) {
    return op.kind == Op::Method ? op.name.section(u' ', 1).section(u'(', 0, 0) : QString();
  };
  std::vector<Found> found;
  // The suite's part: each call of each control made inside the same call
  // (inside the control's first user move that raises signals where the
  // call raises none), and a load inside each of the user's saves; at the
  // first emission of StatusChanged (else of the first signal raised) or,
  // every other case, at the third.
  if (!all) {
    // The calls and the saves, then the moves of the controls with a call
    // that raises no signal.
    const auto isCall = [&](const Op& op) {
      return op.kind == Op::Method && !op.started &&
             std::any_of(callsOf[op.progId].begin(), callsOf[op.progId].end(),
                         [&](const Call* call) { return methodName(op) == call->method; });
    };
    std::vector<Op> part;
    std::copy_if(ops.begin(), ops.end(), std::back_inserter(part),
                 [&](const Op& op) { return isCall(op) || op.store != Store::None; });
    found = firstPass(part);
    std::set<std::pair<QString, QString>> raising;
    for (size_t o = 0; o < part.size(); ++o)
      if (!found[o].counts.empty()) raising.insert({part[o].progId, methodName(part[o])});
    const auto silentCall = [&](const QString& progId) {
      return std::any_of(callsOf[progId].begin(), callsOf[progId].end(), [&](const Call* call) {
        return raising.count({progId, QLatin1String(call->method)}) == 0;
      });
    };
    std::vector<Op> moves;
    std::copy_if(ops.begin(), ops.end(), std::back_inserter(moves), [&](const Op& op) {
      return op.kind == Op::Move && op.store == Store::None && silentCall(op.progId);
    });
    for (Found& f : firstPass(moves)) found.push_back(std::move(f));
    part.insert(part.end(), moves.begin(), moves.end());
    ops = std::move(part);
  } else {
    found = firstPass(ops);
  }

  struct Case {
    size_t op;
    int signal;
    int n;
    const Call* call;
    Naming naming;
  };
  std::vector<Case> cases;
  int space = 0;
  std::set<std::pair<QString, const Call*>> taken;
  const auto take = [&](size_t o, const Call& call) {
    std::unique_ptr<QWidget> probe(madeControl(ops[o].progId));
    const int status = probe->metaObject()->indexOfSignal("StatusChanged(QString)");
    const int signal = found[o].counts.count(status) ? status : found[o].counts.begin()->first;
    const bool third = cases.size() % 2 == 1 && found[o].counts.at(signal) > 1;
    cases.push_back({o, signal, third ? std::min(found[o].counts.at(signal), 3) : 1, &call,
                     cases.size() % 2 == 0 ? Naming::FileB : Naming::Period});
    taken.insert({ops[o].progId, &call});
  };
  for (size_t o = 0; o < ops.size(); ++o) {
    const Op& op = ops[o];
    if (found[o].counts.empty()) continue;
    for (const Call* call : callsOf[op.progId]) {
      for (const auto& [signal, count] : found[o].counts) {
        std::vector<int> emissions{1};
        if (count > 1) emissions.push_back(std::min(count, 3));
        for (const int n : emissions) {
          for (const Naming naming : {Naming::FileB, Naming::Period}) {
            ++space;
            if (all) cases.push_back({o, signal, n, call, naming});
          }
        }
      }
      if (all) continue;
      const bool same = op.kind == Op::Method && methodName(op) == call->method;
      const bool loadInSave = op.store != Store::None && QLatin1String(call->method) == u"RefreshData";
      if (same || loadInSave) take(o, *call);
    }
  }
  if (!all) {
    for (const auto& [progId, calls] : callsOf) {
      for (const Call* call : calls) {
        if (taken.count({progId, call}) > 0) continue;
        for (size_t o = 0; o < ops.size(); ++o) {
          if (ops[o].progId != progId || ops[o].kind != Op::Move || found[o].counts.empty()) continue;
          take(o, *call);
          break;
        }
      }
    }
  }
  std::vector<Job> jobs;
  int failed = 0;
  std::map<QString, int> failedByKind;
  for (const Case& c : cases) {
    const Op& op = ops[c.op];
    jobs.push_back({[this, &op, c] { return oneCase(op, c.signal, c.n, *c.call, c.naming); },
                    [&, c](const ChildEnd& end) {
                      if (end.kind == ChildEnd::Clean) return;
                      ++failed;
                      ++failedByKind[QLatin1String(kindName(end.kind))];
                      ADD_FAILURE() << op.name.toStdString() << ", signal "
                                    << signalName(op, c.signal).constData() << " #" << c.n << ", "
                                    << namingName(c.naming) << ", then " << c.call->method << ": "
                                    << kindName(end.kind) << "\n"
                                    << end.said.toStdString();
                    }});
  }
  const auto started = std::chrono::steady_clock::now();
  runAll(jobs, db.folder());
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
  std::printf(
      "nested: %lld controls, %zu operations, %d cases over them (control, operation, signal, emission, "
      "call, naming); %zu run in %llds, %d failed\n",
      qlonglong(callsOf.size()), ops.size(), space, cases.size(), qlonglong(seconds), failed);
  for (const auto& [kind, count] : failedByKind) std::printf("nested: %d %s\n", count, qPrintable(kind));
  EXPECT_GT(cases.size(), 0u);
}

}  // namespace
}  // namespace owner_gone

#include "generated_nested_calls_test.moc"
