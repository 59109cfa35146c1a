// The host monkey: every control of the library on host windows over two
// patient files that share record ids (other passwords), driven for a seeded,
// bounded number of steps by one random thing at a time: a published property
// written with a boundary value, an invokable method called with such
// arguments, a user event (mouse, wheel, keys, context menu at a random point),
// pending events run, a control made or destroyed (delete, deleteLater, close
// of a window that deletes itself on close, its host window closed). Every
// kind of control lives twice, once over each of the two files. In the events
// mode a step may instead wait for a control's event (StatusChanged,
// DataModified, progress, a property-change notice, any other signal of its
// meta-object, a pending-event run, a dialog or box being shown) and be done
// inside the answer to it; half of these steps go to the control that raised
// the event. The destroy mode does the same with steps that destroy a control
// or a printing surface lent to the controls (one with a document started,
// one without).
//
// Modal dialogs, menus and boxes are answered as a user would: OK after typing
// a value, OK, Cancel, Escape or the window closed; a menu item chosen or the
// menu closed; a box's buttons at random.
//
// Oracle: no crash, no sanitizer report, no step that hangs (a watchdog per
// step), a third patient file, named only on controls that never write,
// unchanged byte for byte after every step, and the two files the controls
// write read back with their own passwords after every step that changed
// them: no entry of the first fill there twice, no entry of the other file's
// fill carried over into it.
//
//   zevaro4_monkey --seed N [--steps K] [--events | --destroy] [--save FILE]
//                  [--replay FILE] [--progress FILE] [--step-timeout SECONDS]
//                  [--print]
//
// Exit status: 0 clean, 3 a step hung, 4 the read-only file changed, 5 a
// written file lost its reading or holds an entry twice or the other file's;
// a crash or a sanitizer report ends the process otherwise. A step list saved
// with --save runs again with --replay, one step a line, each line standing
// alone.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>
#include <unistd.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QWheelEvent>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <thread>

#include "common/library_state.h"
#include "dialogs/register_dialogs.h"
#include "fixtures/patient_db.h"
#include "platform/automation/control.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/error_state.h"
#include "platform/automation/late_binding.h"
#include "platform/printer/printer.h"
#include "platform/ui/scripted_ui_service.h"
#include "report/chart_pages/chart_pages.h"

namespace {

using zevaro::automation::callByName;
using zevaro::automation::ControlFactory;
using zevaro::automation::setByName;
using zevaro::testing::PatientDb;

constexpr const char* kPasswordA = "monkey-file-a";
constexpr const char* kPasswordB = "monkey-file-b";
constexpr const char* kPasswordR = "monkey-file-r";
constexpr const char* kPeriod = "0103202407032024000023591234567";

// ---- watchdog ---------------------------------------------------------------

std::atomic<qint64> stepDeadline{std::numeric_limits<qint64>::max()};
char currentStep[512];

qint64 nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void startWatchdog() {
  std::thread([] {
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      if (nowMs() > stepDeadline.load()) {
        char line[600];
        const int n = std::snprintf(line, sizeof line, "monkey: HANG in step: %s\n", currentStep);
        if (n > 0) (void)!write(2, line, size_t(std::min<int>(n, sizeof line - 1)));
        _exit(3);
      }
    }
  }).detach();
}

// ---- the patient files --------------------------------------------------------

// Patient 1 of a week in March 2024, in the same order in every file (so the
// record ids are the same) but with other values.
void fillPatient(PatientDb& db, int variant) {
  db.row("patdat", {{"pat_id", 1}, {"name", variant ? "Beispiel" : "Muster"}, {"firstname", "Erika"}});
  db.row("patdat_setup", {{"pat_id", 1},
                          {"BGHyper", variant ? 150 : 250},
                          {"BGHypo", variant ? 70 : 50},
                          {"BGTargetMax", variant ? 140 : 180},
                          {"BGTargetMin", variant ? 90 : 70},
                          {"TargetWeight", variant ? 95 : 65}});
  for (int n = 0; n < 3; ++n)
    db.row("customevents", {{"evno", n}, {"Event", QStringLiteral("Eigenes %1 (%2)").arg(n).arg(variant)}});
  for (int day = 1; day <= 7; ++day) {
    const QString date = QStringLiteral("3/%1/2024").arg(day);
    for (int reading = 0; reading < 5; ++reading) {
      const QString time = QStringLiteral("%1:15").arg(6 + reading * 3, 2, 10, QLatin1Char('0'));
      db.glucose(date, time, 60 + (day * (variant ? 29 : 37) + reading * 53) % 220, 0, reading == 1 ? 2 : 0,
                 reading == 2 ? QStringLiteral("Kommentar %1").arg(day) : QString());
    }
    db.pressure(date, "08:00", 120 + day + 10 * variant, 80, 70, day % 2 ? 31 : 0);
    db.insulin(date, "07:30", variant ? 9 : 6, 0).insulin(date, "22:00", 0, variant ? 16 : 12);
    db.meal(date, "12:00", variant ? 6 : 4, "Mittag").mealItem("Brot", 2, 24, 120);
    db.sport(date, "17:00", 30 + variant * 15, "Rad");
    db.medication(date, "08:00", 500, "Metformin");
    db.dayInfo(date, 70.0 + day * 0.2 + variant * 20);
    db.doctor(date, "10:00", 1 + day % 5, day % 2 == 0, QStringLiteral("Kontrolle %1").arg(day));
    db.row("memos", {{"vdate", PatientDb::date(date)},
                     {"vtime", PatientDb::time("19:00")},
                     {"mmemo", QStringLiteral("Notiz %1\r\nzweite Zeile").arg(day)}});
  }
}

QByteArray fileHash(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "missing";
  return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// ---- values -----------------------------------------------------------------

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

const QList<QVariant>& numbers() {
  static const QList<QVariant> list = {
      0,       -1,    1,      2,    3,    7,         14,        short(32767), short(-32768), 65535,   INT_MAX,
      INT_MIN, 1e300, -1e300, kNaN, kInf, 2958465.0, 2958466.0, -657434.0,    -1e6,          45352.0, 45358.0,
      45365.5, 0.5,   1e-300, 255,  40,   9};
  return list;
}

const QList<QVariant>& texts() {
  static const QList<QVariant> list = {
      QString(),
      QString(5000, u'x'),
      QStringLiteral("0"),
      QStringLiteral("-1"),
      QStringLiteral("32767"),
      QStringLiteral("-32768"),
      QStringLiteral("1e999"),
      QStringLiteral("NaN"),
      QStringLiteral("01.03.2024"),
      QStringLiteral("1.3.2024 07:30"),
      QStringLiteral("Tag"),
      QStringLiteral("1,2,3,4,5,6,7"),
      QStringLiteral("'; DROP TABLE glucose; --"),
      QStringLiteral("\"%s%n\\\r\nzweite Zeile"),
      QString::fromLatin1(kPeriod),
      QStringLiteral("016") + QString::fromLatin1(kPeriod) + QStringLiteral("|040") +
          QString::fromLatin1(kPeriod) + QStringLiteral("|"),
      QStringLiteral("120"),
      QStringLiteral("7,5"),
  };
  return list;
}

enum class Pool {
  Number,
  Text,
  Variant,
  File,
  ReadFile,
  Password,
  Output,
  Language,
  Root,
  ReportDef,
  Object,
  None
};

Pool poolFor(int typeId, const QByteArray& name, bool reader) {
  const QByteArray lower = name.toLower();
  if (lower.contains("databasename") || lower == "sdatabase" || lower == "dbname")
    return reader ? Pool::ReadFile : Pool::File;
  if (typeId == QMetaType::QString || typeId == QMetaType::QVariant) {
    if (lower == "dbpw" || lower.contains("password")) return Pool::Password;
    if (lower.contains("file") || lower.contains("path") || lower.contains("logo") || lower.contains("pic") ||
        lower.contains("template"))
      return Pool::Output;
    if (lower == "languagedll") return Pool::Language;
    if (lower == "regroot") return Pool::Root;
    if (lower == "reportdef") return Pool::ReportDef;
  }
  switch (typeId) {
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
      return Pool::Number;
    case QMetaType::QString:
      return Pool::Text;
    case QMetaType::QVariant:
      return Pool::Variant;
    default:
      break;
  }
  if (QMetaType(typeId).flags().testFlag(QMetaType::IsEnumeration)) return Pool::Number;
  if (QMetaType(typeId).flags().testFlag(QMetaType::PointerToQObject)) return Pool::Object;
  return Pool::None;
}

// ---- the monkey ---------------------------------------------------------------

struct SlotInfo {
  QString progId;
  const QMetaObject* meta = nullptr;
  bool reader = false;  // the control never writes a patient file
  QList<QByteArray> properties;
  QList<QByteArray> methods;  // normalized signatures
  QPointer<QWidget> widget;
};

class Monkey;
Monkey* theMonkey = nullptr;

// What the steps done inside the answers to events are: any step, or only
// the destruction of a control or of a lent printing surface.
enum class Mode { Plain, Events, Destroy };

// What a round went through, told at its end: how many dialogs, menus and
// boxes were answered and how many waiting steps ran in an event's answer.
struct Counts {
  int dialogs = 0, menus = 0, boxes = 0, answered = 0, reads = 0;
} counts;

// The user at the boxes: a random button of each box, a random text or none
// for an input box; both are moments the events mode acts in.
class MonkeyUi : public zevaro::ui::ScriptedUiService {
 public:
  zevaro::ui::MessageAnswer showMessage(const zevaro::ui::MessageBox& box) override;
  QString inputBox(const QString& prompt, const QString& title, const QString& defaultAnswer) override;
  void processPendingEvents() override;
};

class Monkey : public QObject {
  Q_OBJECT
 public:
  Monkey(quint64 seed, Mode mode, double stepTimeout)
      : seed_(seed),
        mode_(mode),
        eventsMode_(mode != Mode::Plain),
        stepTimeoutMs_(qint64(stepTimeout * 1000)) {
    theMonkey = this;
  }

  bool setUp();
  QStringList generate(int steps);
  int run(const QStringList& steps, const QString& progressFile);

  QRandomGenerator& random() { return random_; }
  // A moment the events mode acts in: the first step waiting for it runs,
  // aimed at `raisedBy` (the slot of the control that raised the event, or
  // -1 for the control of the step under way) where it says "@".
  void moment(const QString& kind, int raisedBy = -1);
  QVariant textValue() { return texts()[random_.bounded(int(texts().size()))]; }

 public slots:
  void fired();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString randomStep(bool nested);
  void execute(const QStringList& tokens, int depth);
  QWidget* ensure(int slot);
  QWidget* window(int index);
  void destroy(int slot, int way);
  QVariant value(Pool pool, int index, bool reader, int slotOfCaller);
  int poolSize(Pool pool) const;
  void answerDialog(QPointer<QDialog> dialog, int attempt);
  void answerMenu(QPointer<QMenu> menu);
  QPointF point(QWidget* widget, int x, int y) const;
  QWidget* targetAt(QWidget* control, QPointF& at) const;
  zevaro::printer::Printer* printer();
  zevaro::printer::Printer* blankPrinter();
  QString inAnswer();
  // The entries of a written file as text lines ("table|column values" but
  // the record id); false when the file cannot be read with its password.
  bool entriesOf(const PatientDb& file, std::map<QString, int>& entries) const;
  // Reads the written files back where they changed; the fault, or empty.
  QString checkWrittenFiles();

  quint64 seed_;
  Mode mode_;
  bool eventsMode_;
  qint64 stepTimeoutMs_;
  QRandomGenerator random_;
  QTemporaryDir dir_;
  std::unique_ptr<PatientDb> a_, b_, r_;
  QString missing_, damaged_, truncated_;
  QByteArray readHash_;
  QList<SlotInfo> slots_;
  QPointer<QWidget> windows_[2];
  QPointer<zevaro::printer::Printer> printer_;
  QPointer<zevaro::printer::Printer> blank_;
  // The first fill of the two written files, and their hashes as last read.
  std::map<QString, int> filled_[2];
  QByteArray writtenHash_[2];
  int stepSlot_ = -1;
  struct Waiting {
    QString kind;
    QStringList step;
  };
  QList<Waiting> waiting_;
  int depth_ = 0;
};

zevaro::ui::MessageAnswer MonkeyUi::showMessage(const zevaro::ui::MessageBox& box) {
  using zevaro::ui::MessageAnswer;
  using zevaro::ui::MessageButtons;
  ++counts.boxes;
  theMonkey->moment(QStringLiteral("dialog"));
  QList<MessageAnswer> choices;
  switch (box.buttons) {
    case MessageButtons::Ok:
      choices = {MessageAnswer::Ok};
      break;
    case MessageButtons::OkCancel:
      choices = {MessageAnswer::Ok, MessageAnswer::Cancel};
      break;
    case MessageButtons::AbortRetryIgnore:
      // Retry only now and then: a retry loop would otherwise go on.
      choices = {MessageAnswer::Abort, MessageAnswer::Ignore, MessageAnswer::Abort, MessageAnswer::Retry};
      break;
    case MessageButtons::YesNoCancel:
      choices = {MessageAnswer::Yes, MessageAnswer::No, MessageAnswer::Cancel};
      break;
    case MessageButtons::YesNo:
      choices = {MessageAnswer::Yes, MessageAnswer::No};
      break;
    case MessageButtons::RetryCancel:
      choices = {MessageAnswer::Cancel, MessageAnswer::Cancel, MessageAnswer::Retry};
      break;
  }
  return choices[theMonkey->random().bounded(int(choices.size()))];
}

QString MonkeyUi::inputBox(const QString&, const QString&, const QString& defaultAnswer) {
  theMonkey->moment(QStringLiteral("dialog"));
  switch (theMonkey->random().bounded(3)) {
    case 0:
      return defaultAnswer;
    case 1:
      return QString();
    default:
      return theMonkey->textValue().toString();
  }
}

void MonkeyUi::processPendingEvents() {
  ScriptedUiService::processPendingEvents();
  theMonkey->moment(QStringLiteral("pending"));
}

bool Monkey::setUp() {
  if (!dir_.isValid()) return false;
  QDir::setCurrent(dir_.path());
  qputenv("ZEVARO4_REGISTRY_DIR", dir_.filePath(QStringLiteral("registry")).toUtf8());
  zevaro::dialogs::registerRecordEditDialogs();
  zevaro::report::pages::registerChartPages();
  a_ = std::make_unique<PatientDb>(QString::fromLatin1(kPasswordA));
  b_ = std::make_unique<PatientDb>(QString::fromLatin1(kPasswordB));
  r_ = std::make_unique<PatientDb>(QString::fromLatin1(kPasswordR));
  fillPatient(*a_, 0);
  fillPatient(*b_, 1);
  fillPatient(*r_, 0);
  missing_ = dir_.filePath(QStringLiteral("missing/none.z4p"));
  damaged_ = dir_.filePath(QStringLiteral("damaged.z4p"));
  truncated_ = dir_.filePath(QStringLiteral("truncated.z4p"));
  {
    QFile file(damaged_);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QByteArray bytes(8192, '\0');
    for (int i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 131 + 7) % 251);
    file.write(bytes);
    QFile source(a_->path());
    if (!source.open(QIODevice::ReadOnly)) return false;
    QFile cut(truncated_);
    if (!cut.open(QIODevice::WriteOnly)) return false;
    cut.write(source.read(6000));
  }
  readHash_ = fileHash(r_->path());
  zevaro::common::library().sDBPassword = QString::fromLatin1(kPasswordA);
  QStringList ids = ControlFactory::instance().progIds();
  ids.sort(Qt::CaseInsensitive);
  for (const QString& id : ids) {
    SlotInfo info;
    info.progId = id;
    const QString name = id.mid(ControlFactory::progIdPrefix().size());
    info.reader = name.compare(QLatin1String("report"), Qt::CaseInsensitive) == 0 ||
                  name == QLatin1String("LabChart") || name == QLatin1String("NutritionAnalysis") ||
                  name == QLatin1String("Calendar");
    // Two of each kind live at once: the even slot on the first host window
    // over the first file, the odd one on the second over the second file.
    slots_.append(info);
    slots_.append(info);
  }
  for (int f = 0; f < 2; ++f) {
    if (!entriesOf(f == 0 ? *a_ : *b_, filled_[f])) return false;
    writtenHash_[f] = fileHash((f == 0 ? a_ : b_)->path());
  }
  qApp->installEventFilter(this);
  for (int slot = 0; slot < slots_.size(); ++slot) {
    QWidget* widget = ensure(slot);
    if (!widget) {
      std::fprintf(stderr, "monkey: cannot create %s\n", qPrintable(slots_[slot].progId));
      return false;
    }
    SlotInfo& info = slots_[slot];
    info.meta = widget->metaObject();
    for (int i = QWidget::staticMetaObject.propertyCount(); i < info.meta->propertyCount(); ++i) {
      const QMetaProperty property = info.meta->property(i);
      if (property.isWritable() &&
          poolFor(property.metaType().id(), property.name(), info.reader) != Pool::None)
        info.properties.append(property.name());
    }
    for (int i = QWidget::staticMetaObject.methodCount(); i < info.meta->methodCount(); ++i) {
      const QMetaMethod method = info.meta->method(i);
      if (method.access() != QMetaMethod::Public || method.methodType() == QMetaMethod::Signal ||
          method.methodType() == QMetaMethod::Constructor)
        continue;
      bool usable = true;
      for (int p = 0; p < method.parameterCount(); ++p) {
        if (poolFor(method.parameterType(p), method.parameterNames().value(p), info.reader) == Pool::None)
          usable = false;
      }
      if (usable && !info.methods.contains(method.methodSignature()))
        info.methods.append(method.methodSignature());
    }
  }
  return true;
}

QWidget* Monkey::window(int index) {
  if (!windows_[index]) {
    auto* host = new QWidget;
    host->setAttribute(Qt::WA_DeleteOnClose);
    host->setWindowTitle(QStringLiteral("host %1").arg(index));
    host->resize(1100, 900);
    host->show();
    windows_[index] = host;
  }
  return windows_[index];
}

QWidget* Monkey::ensure(int slot) {
  SlotInfo& info = slots_[slot];
  if (info.widget) return info.widget;
  QWidget* host = window(slot % 2);
  QWidget* widget = ControlFactory::instance().create(info.progId, host);
  if (!widget) return nullptr;
  info.widget = widget;
  if (auto* control = qobject_cast<zevaro::automation::Control*>(widget)) control->initProperties();
  const int cell = slot / 2;
  widget->setGeometry((cell % 3) * 360, (cell / 3) * 300, 350, 290);
  widget->show();
  // Every signal of its meta-object, its property-change notices and the
  // widget's own included.
  const QMetaMethod answer = metaObject()->method(metaObject()->indexOfSlot("fired()"));
  for (int i = 0; i < widget->metaObject()->methodCount(); ++i) {
    const QMetaMethod signal = widget->metaObject()->method(i);
    if (signal.methodType() == QMetaMethod::Signal && !(signal.attributes() & QMetaMethod::Cloned))
      connect(widget, signal, this, answer);
  }
  // The host names a file, its password, the patient and the week, and has
  // the control read it.
  const bool onB = !info.reader && slot % 2 == 1;
  const PatientDb& file = info.reader ? *r_ : onB ? *b_ : *a_;
  QPointer<QWidget> guard(widget);
  setByName(widget, QStringLiteral("DBPW"), file.password());
  zevaro::common::library().sDBPassword = file.password();
  if (guard) setByName(widget, QStringLiteral("DatabaseName"), file.path());
  for (const char* member : {"PatientID", "patid"})
    if (guard) setByName(widget, QLatin1String(member), 1);
  if (guard) setByName(widget, QStringLiteral("datefrom"), PatientDb::date(QStringLiteral("3/1/2024")));
  if (guard) setByName(widget, QStringLiteral("DateUntil"), PatientDb::date(QStringLiteral("3/7/2024")));
  zevaro::automation::errorState().clear();
  return guard;
}

void Monkey::destroy(int slot, int way) {
  QWidget* widget = slots_[slot].widget;
  if (!widget) return;
  switch (way % 4) {
    case 0:
      delete widget;
      break;
    case 1:
      widget->deleteLater();
      break;
    case 2:
      widget->setAttribute(Qt::WA_DeleteOnClose);
      widget->close();
      break;
    default:
      if (QWidget* host = widget->window()) host->close();
      break;
  }
}

zevaro::printer::Printer* Monkey::printer() {
  if (!printer_) {
    printer_ = new zevaro::printer::Printer(this);
    printer_->StartDoc();
  }
  // Bounded: a long round starts a new document now and then.
  if (printer_->pageCount() > 40) {
    printer_->EndDoc();
    printer_->StartDoc();
  }
  return printer_;
}

// A printing surface without a document started: the control that takes it
// starts one. A fresh one once the last has pages.
zevaro::printer::Printer* Monkey::blankPrinter() {
  if (!blank_ || blank_->pageCount() > 0) blank_ = new zevaro::printer::Printer(this);
  return blank_;
}

int Monkey::poolSize(Pool pool) const {
  switch (pool) {
    case Pool::Number:
      return int(numbers().size());
    case Pool::Text:
      return int(texts().size());
    case Pool::Variant:
      return int(numbers().size() + texts().size()) + 1;
    case Pool::File:
      return 6;
    case Pool::ReadFile:
      return 7;
    case Pool::Password:
      return 6;
    case Pool::Output:
      return 5;
    case Pool::Language:
      return 5;
    case Pool::Root:
      return 4;
    case Pool::ReportDef:
      return 48;
    case Pool::Object:
      return 4;
    case Pool::None:
      break;
  }
  return 1;
}

QVariant Monkey::value(Pool pool, int index, bool reader, int slotOfCaller) {
  index = std::abs(index) % poolSize(pool);
  switch (pool) {
    case Pool::Number:
      return numbers()[index];
    case Pool::Text:
      return texts()[index];
    case Pool::Variant:
      if (index < numbers().size()) return numbers()[index];
      index -= int(numbers().size());
      if (index < texts().size()) return texts()[index];
      return QVariant();
    case Pool::File:
    case Pool::ReadFile: {
      // The read-only file only ever on a control that never writes.
      const QString files[] = {a_->path(),
                               b_->path(),
                               missing_,
                               damaged_,
                               truncated_,
                               QString(),
                               reader ? r_->path() : a_->path()};
      return files[index];
    }
    case Pool::Password: {
      const QString words[] = {QString::fromLatin1(kPasswordA), QString::fromLatin1(kPasswordB),
                               QString::fromLatin1(kPasswordR), QString(),
                               QStringLiteral("falsch"),        QString(3000, u'p')};
      return words[index];
    }
    case Pool::Output: {
      const QString outputs[] = {QString(), dir_.filePath(QStringLiteral("out.html")),
                                 dir_.filePath(QStringLiteral("no/such/folder/out.html")), dir_.path(),
                                 dir_.filePath(QString(300, u'o'))};
      return outputs[index];
    }
    case Pool::Language: {
      const char* names[] = {"de", "en", "xx", "", "../../de"};
      return QString::fromLatin1(names[index]);
    }
    case Pool::Root: {
      const char* roots[] = {"Software\\Zevaro", "Software\\Other", "", "..\\..\\x"};
      return QString::fromLatin1(roots[index]);
    }
    case Pool::ReportDef:
      if (index >= 45) return texts()[index % 3 ? 1 : 0];
      return QStringLiteral("%1").arg(index + 1, 3, 10, QLatin1Char('0')) + QString::fromLatin1(kPeriod) +
             QStringLiteral("|");
    case Pool::Object:
      switch (index) {
        case 0:
          return QVariant::fromValue<QObject*>(nullptr);
        case 1:
          return QVariant::fromValue<QObject*>(printer());
        case 2:
          return QVariant::fromValue<QObject*>(blankPrinter());
        default: {
          QWidget* other = slots_[(slotOfCaller + 1) % slots_.size()].widget;
          return QVariant::fromValue<QObject*>(other);
        }
      }
    case Pool::None:
      break;
  }
  return QVariant();
}

QString Monkey::randomStep(bool nested) {
  QRandomGenerator& g = random_;
  const int slot = g.bounded(int(slots_.size()));
  const SlotInfo& info = slots_[slot];
  const int x = g.bounded(-20, 1021), y = g.bounded(-20, 1021);
  const int pick = g.bounded(100);
  if (pick < 22 && !info.properties.isEmpty()) {
    const QByteArray name = info.properties[g.bounded(int(info.properties.size()))];
    const QMetaProperty property = info.meta->property(info.meta->indexOfProperty(name));
    const int size = poolSize(poolFor(property.metaType().id(), name, info.reader));
    return QStringLiteral("set %1 %2 %3").arg(slot).arg(QString::fromLatin1(name)).arg(g.bounded(size));
  }
  if (pick < 36 && !info.methods.isEmpty()) {
    const QByteArray signature = info.methods[g.bounded(int(info.methods.size()))];
    const QMetaMethod method = info.meta->method(info.meta->indexOfMethod(signature));
    QStringList arguments;
    for (int p = 0; p < method.parameterCount(); ++p) {
      const Pool pool = poolFor(method.parameterType(p), method.parameterNames().value(p), info.reader);
      // Mostly the plain values a host passes (a small mode or index, a day
      // of the fixture's week), else any.
      const int type = method.parameterType(p);
      const bool small = type == QMetaType::Short || type == QMetaType::Int || type == QMetaType::Bool ||
                         type == QMetaType::UShort || type == QMetaType::Long;
      const int plain = pool != Pool::Number ? g.bounded(4) + 20 : small ? g.bounded(5) : g.bounded(4) + 20;
      arguments << QString::number(g.bounded(3) == 0 ? g.bounded(poolSize(pool)) : plain);
    }
    return QStringLiteral("call %1 %2 %3")
        .arg(slot)
        .arg(QString::fromLatin1(signature),
             arguments.isEmpty() ? QStringLiteral("-") : arguments.join(u','));
  }
  if (pick < 62) {
    // Single events, and the sequences a user makes of them: a click, a
    // double click, a drag across the control (a zoom, a marquee).
    const char* kinds[] = {"move", "press", "release", "double", "click", "click", "dclick", "drag"};
    return QStringLiteral("mouse %1 %2 %3 %4 %5")
        .arg(slot)
        .arg(kinds[g.bounded(8)])
        .arg(x)
        .arg(y)
        .arg(g.bounded(3) == 0 ? 2 : 1);
  }
  if (pick < 69) return QStringLiteral("key %1 %2").arg(slot).arg(g.bounded(20));
  if (pick < 73)
    return QStringLiteral("wheel %1 %2 %3 %4").arg(slot).arg(x).arg(y).arg(g.bounded(2) ? 120 : -360);
  if (pick < 79) return QStringLiteral("menu %1 %2 %3").arg(slot).arg(x).arg(y);
  if (pick < 87) return QStringLiteral("events");
  if (pick < 93) return QStringLiteral("create %1").arg(slot);
  if (nested || pick < 99) return QStringLiteral("destroy %1 %2").arg(slot).arg(g.bounded(4));
  return QStringLiteral("refresh %1").arg(slot);
}

QStringList Monkey::generate(int steps) {
  random_.seed(quint32(seed_ * 2654435761u + 17));
  QStringList list;
  const char* moments[] = {"StatusChanged", "DataModified", "progress", "dialog",
                           "pending",       "signal",       "notice"};
  for (int i = 0; i < steps; ++i) {
    QString step = randomStep(false);
    if (eventsMode_ && random_.bounded(mode_ == Mode::Destroy ? 2 : 3) == 0)
      step = QStringLiteral("on %1 %2").arg(moments[random_.bounded(7)], inAnswer());
    list << QStringLiteral("r%1 ").arg(random_.generate()) + step;
  }
  return list;
}

// A step done inside an answer: half of them at the control that raised the
// event ("@"); in the destroy mode the destruction of a control (one of the
// four ways) or of a lent printing surface.
QString Monkey::inAnswer() {
  QStringList step;
  if (mode_ == Mode::Destroy) {
    if (random_.bounded(4) == 0)
      step = {QStringLiteral("unlend"), QString::number(random_.bounded(2))};
    else
      step = {QStringLiteral("destroy"), QString::number(random_.bounded(int(slots_.size()))),
              QString::number(random_.bounded(4))};
  } else {
    step = randomStep(true).split(u' ');
  }
  if (step.size() > 1 && step[0] != QLatin1String("unlend") && random_.bounded(2) == 0)
    step[1] = QStringLiteral("@");
  return step.join(u' ');
}

QPointF Monkey::point(QWidget* widget, int x, int y) const {
  return QPointF(widget->width() * x / 1000.0, widget->height() * y / 1000.0);
}

// The deepest child under the point, with the point in its coordinates.
QWidget* Monkey::targetAt(QWidget* control, QPointF& at) const {
  QWidget* child = control->childAt(at.toPoint());
  if (!child) return control;
  at = child->mapFrom(control, at);
  return child;
}

void Monkey::execute(const QStringList& t, int depth) {
  if (t.isEmpty()) return;
  const QString& op = t[0];
  auto number = [&](int i) { return t.value(i).toInt(); };
  if (op == QLatin1String("on")) {
    if (depth > 0 || t.size() < 3) return;
    waiting_.append({t[1], t.mid(2)});
    return;
  }
  if (op == QLatin1String("events")) {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return;
  }
  if (op == QLatin1String("unlend")) {
    // The printing surface the controls were handed is deleted.
    delete (number(1) == 0 ? printer_ : blank_).data();
    return;
  }
  const int slot = number(1);
  if (depth == 0) stepSlot_ = slot;
  if (slot < 0 || slot >= slots_.size()) return;
  if (op == QLatin1String("destroy")) {
    destroy(slot, number(2));
    return;
  }
  if (op == QLatin1String("create")) {
    delete slots_[slot].widget.data();
    ensure(slot);
    return;
  }
  QWidget* control = ensure(slot);
  if (!control) return;
  const SlotInfo& info = slots_[slot];
  if (op == QLatin1String("set")) {
    const QByteArray name = t.value(2).toLatin1();
    const int index = info.meta->indexOfProperty(name);
    if (index < 0) return;
    const QMetaProperty property = info.meta->property(index);
    const QVariant v =
        value(poolFor(property.metaType().id(), name, info.reader), number(3), info.reader, slot);
    setByName(control, QString::fromLatin1(name), v);
  } else if (op == QLatin1String("call")) {
    const QByteArray signature = t.value(2).toLatin1();
    const int index = info.meta->indexOfMethod(signature);
    if (index < 0) return;
    const QMetaMethod method = info.meta->method(index);
    const QStringList picks = t.value(3) == QLatin1String("-") ? QStringList() : t.value(3).split(u',');
    QVariantList arguments;
    for (int p = 0; p < method.parameterCount(); ++p)
      arguments << value(poolFor(method.parameterType(p), method.parameterNames().value(p), info.reader),
                         picks.value(p).toInt(), info.reader, slot);
    callByName(control, QString::fromLatin1(method.name()), arguments);
  } else if (op == QLatin1String("refresh")) {
    callByName(control, QStringLiteral("RefreshData"));
  } else if (op == QLatin1String("mouse")) {
    const Qt::MouseButton button = number(5) == 2 ? Qt::RightButton : Qt::LeftButton;
    const QString kind = t.value(2);
    QList<QEvent::Type> types{QEvent::MouseMove};
    if (kind == QLatin1String("press")) types = {QEvent::MouseButtonPress};
    if (kind == QLatin1String("release")) types = {QEvent::MouseButtonRelease};
    if (kind == QLatin1String("double")) types = {QEvent::MouseButtonDblClick};
    if (kind == QLatin1String("click")) types = {QEvent::MouseButtonPress, QEvent::MouseButtonRelease};
    if (kind == QLatin1String("dclick"))
      types = {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
               QEvent::MouseButtonRelease};
    if (kind == QLatin1String("drag"))
      types = {QEvent::MouseButtonPress, QEvent::MouseMove, QEvent::MouseMove, QEvent::MouseButtonRelease};
    // A drag ends elsewhere on the control.
    const int endX = (number(3) * 7 + 300) % 1000;
    QPointer<QWidget> alive(control);
    for (qsizetype i = 0; i < types.size() && alive; ++i) {
      const QEvent::Type type = types[i];
      const bool moved = kind == QLatin1String("drag") && i > 0;
      QPointF at = point(control, moved ? (i == 1 ? (number(3) + endX) / 2 : endX) : number(3), number(4));
      QPointer<QWidget> target = targetAt(control, at);
      const bool pressing = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
                            (type == QEvent::MouseMove && moved);
      QMouseEvent event(type, at, target->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button,
                        pressing ? Qt::MouseButtons(button) : Qt::MouseButtons(Qt::NoButton), Qt::NoModifier);
      QApplication::sendEvent(target, &event);
    }
  } else if (op == QLatin1String("wheel")) {
    QPointF at = point(control, number(2), number(3));
    QWidget* target = targetAt(control, at);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, number(4)), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
  } else if (op == QLatin1String("key")) {
    static const int keys[] = {Qt::Key_Return,    Qt::Key_Escape, Qt::Key_Delete, Qt::Key_Insert,
                               Qt::Key_Up,        Qt::Key_Down,   Qt::Key_Left,   Qt::Key_Right,
                               Qt::Key_PageDown,  Qt::Key_PageUp, Qt::Key_Tab,    Qt::Key_F2,
                               Qt::Key_1,         Qt::Key_A,      Qt::Key_Comma,  Qt::Key_Space,
                               Qt::Key_Backspace, Qt::Key_Home,   Qt::Key_End,    Qt::Key_9};
    const int key = keys[std::abs(number(2)) % 20];
    QWidget* target = control->focusWidget() && control->isAncestorOf(control->focusWidget())
                          ? control->focusWidget()
                          : control;
    const QString text = key == Qt::Key_1       ? QStringLiteral("1")
                         : key == Qt::Key_A     ? QStringLiteral("a")
                         : key == Qt::Key_Comma ? QStringLiteral(",")
                         : key == Qt::Key_9     ? QStringLiteral("9")
                                                : QString();
    QPointer<QWidget> guard(target);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    if (guard) {
      QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
      QApplication::sendEvent(target, &release);
    }
  } else if (op == QLatin1String("menu")) {
    QPointF at = point(control, number(2), number(3));
    QWidget* target = targetAt(control, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at.toPoint(), target->mapToGlobal(at.toPoint()));
    QApplication::sendEvent(target, &event);
  }
  zevaro::automation::errorState().clear();
}

void Monkey::moment(const QString& kind, int raisedBy) {
  if (!eventsMode_ || depth_ > 0) return;
  for (qsizetype i = 0; i < waiting_.size(); ++i) {
    if (waiting_[i].kind != kind) continue;
    QStringList step = waiting_.takeAt(i).step;
    const int self = raisedBy >= 0 ? raisedBy : std::max(stepSlot_, 0);
    for (QString& token : step)
      if (token == QLatin1String("@")) token = QString::number(self);
    ++counts.answered;
    ++depth_;
    execute(step, 1);
    --depth_;
    return;
  }
}

void Monkey::fired() {
  const int index = senderSignalIndex();
  if (!sender() || index < 0) return;
  const QByteArray name = sender()->metaObject()->method(index).name();
  // The widget's own notice that it is being destroyed comes when the
  // control's part of it is gone already: a host does nothing with it there.
  if (name == "destroyed") return;
  int raisedBy = -1;
  for (int slot = 0; slot < slots_.size() && raisedBy < 0; ++slot)
    if (slots_[slot].widget == sender()) raisedBy = slot;
  if (name == "StatusChanged" || name == "DataModified" || name == "progress")
    moment(QString::fromLatin1(name), raisedBy);
  else if (name == "propertyChanged")
    moment(QStringLiteral("notice"), raisedBy);
  else
    moment(QStringLiteral("signal"), raisedBy);
}

bool Monkey::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show) {
    if (auto* menu = qobject_cast<QMenu*>(watched)) {
      QTimer::singleShot(0, this, [this, menu = QPointer<QMenu>(menu)] { answerMenu(menu); });
    } else if (auto* dialog = qobject_cast<QDialog*>(watched)) {
      QTimer::singleShot(0, this, [this, dialog = QPointer<QDialog>(dialog)] { answerDialog(dialog, 0); });
    }
  }
  return QObject::eventFilter(watched, event);
}

void Monkey::answerMenu(QPointer<QMenu> menu) {
  if (!menu || !menu->isVisible()) return;
  ++counts.menus;
  QList<QAction*> leaves;
  QList<QMenu*> open{menu};
  while (!open.isEmpty()) {
    QMenu* m = open.takeFirst();
    for (QAction* action : m->actions()) {
      if (action->menu())
        open.append(action->menu());
      else if (!action->isSeparator() && action->isEnabled() && action->isVisible())
        leaves.append(action);
    }
  }
  const int pick = random_.bounded(int(leaves.size()) + 2);
  QPointer<QAction> chosen = pick < leaves.size() ? leaves[pick] : nullptr;
  menu->hide();
  if (chosen) chosen->trigger();
}

void Monkey::answerDialog(QPointer<QDialog> dialog, int attempt) {
  if (!dialog || !dialog->isVisible()) return;
  if (attempt == 0) {
    ++counts.dialogs;
    moment(QStringLiteral("dialog"));
  }
  if (!dialog || !dialog->isVisible()) return;
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
  for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
    if (!button->isVisible() || !button->isEnabled()) continue;
    if (button->text().remove(u'&').compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0)
      ok = button;
    else if (!cancel)
      cancel = button;
  }
  const int pick = attempt >= 2 ? 3 : random_.bounded(6);
  if (pick == 0) {
    // The user corrects a value before confirming.
    const QList<QLineEdit*> boxes = dialog->findChildren<QLineEdit*>();
    if (!boxes.isEmpty()) {
      QLineEdit* box = boxes[random_.bounded(int(boxes.size()))];
      if (box->isEnabled() && !box->isReadOnly()) box->setText(textValue().toString().left(40));
    }
  }
  if (!dialog) return;
  if ((pick <= 2) && ok)
    ok->click();
  else if (pick == 3 || (!cancel && pick <= 4))
    dialog->reject();
  else if (pick == 4 && cancel)
    cancel->click();
  else
    dialog->close();
  // A dialog that refused the answer (a value it does not take) is answered again.
  if (dialog && dialog->isVisible() && attempt < 4)
    QTimer::singleShot(0, this, [this, dialog, attempt] { answerDialog(dialog, attempt + 1); });
  else if (dialog && dialog->isVisible())
    dialog->done(QDialog::Rejected);
}

int Monkey::run(const QStringList& steps, const QString& progressFile) {
  int number = 0;
  for (const QString& line : steps) {
    ++number;
    QStringList tokens = line.split(u' ', Qt::SkipEmptyParts);
    if (tokens.isEmpty() || line.startsWith(u'#')) continue;
    if (tokens[0].startsWith(u'r')) random_.seed(tokens.takeFirst().mid(1).toUInt());
    std::snprintf(currentStep, sizeof currentStep, "%d: %s", number, qPrintable(line.left(400)));
    if (!progressFile.isEmpty()) {
      QFile progress(progressFile);
      if (progress.open(QIODevice::WriteOnly | QIODevice::Truncate))
        progress.write(QByteArray::number(number));
    }
    stepDeadline = nowMs() + stepTimeoutMs_;
    execute(tokens, 0);
    if (fileHash(r_->path()) != readHash_) {
      std::fprintf(stderr, "monkey: the read-only file changed in step %s\n", currentStep);
      return 4;
    }
    const QString fault = checkWrittenFiles();
    if (!fault.isEmpty()) {
      std::fprintf(stderr, "monkey: %s in step %s\n", qPrintable(fault), currentStep);
      return 5;
    }
  }
  // Whatever is still waiting runs, then everything goes, and the file is read once more.
  stepDeadline = nowMs() + stepTimeoutMs_;
  std::snprintf(currentStep, sizeof currentStep, "end of round");
  QApplication::processEvents();
  waiting_.clear();
  for (QPointer<QWidget>& host : windows_) delete host.data();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
  if (fileHash(r_->path()) != readHash_) {
    std::fprintf(stderr, "monkey: the read-only file changed at the end of the round\n");
    return 4;
  }
  const QString fault = checkWrittenFiles();
  if (!fault.isEmpty()) {
    std::fprintf(stderr, "monkey: %s at the end of the round\n", qPrintable(fault));
    return 5;
  }
  stepDeadline = std::numeric_limits<qint64>::max();
  return 0;
}

bool Monkey::entriesOf(const PatientDb& file, std::map<QString, int>& entries) const {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(file.path()).constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
      SQLITE_OK) {
    sqlite3_close(db);
    return false;
  }
  const QByteArray secret = file.password().toUtf8();
  sqlite3_key(db, secret.constData(), int(secret.size()));
  QStringList tables;
  bool read = true;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &statement,
                         nullptr) != SQLITE_OK)
    read = false;
  while (read && sqlite3_step(statement) == SQLITE_ROW)
    tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
  sqlite3_finalize(statement);
  for (const QString& table : tables) {
    if (!read) break;
    const QByteArray sql = QStringLiteral("SELECT * FROM \"%1\"").arg(table).toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK) {
      read = false;
      break;
    }
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
      QString line = table;
      for (int c = 0; c < sqlite3_column_count(statement); ++c) {
        if (QByteArray(sqlite3_column_name(statement, c)).compare("ID", Qt::CaseInsensitive) == 0) continue;
        line += u'|';
        if (const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c)))
          line += QString::fromUtf8(text);
      }
      ++entries[line];
    }
    if (step != SQLITE_DONE) read = false;
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return read;
}

QString Monkey::checkWrittenFiles() {
  for (int f = 0; f < 2; ++f) {
    const PatientDb& file = f == 0 ? *a_ : *b_;
    const QByteArray hash = fileHash(file.path());
    if (hash == writtenHash_[f]) continue;
    std::map<QString, int> entries;
    const QString name = f == 0 ? QStringLiteral("the first file") : QStringLiteral("the second file");
    // A file a control is writing just now (its journal there) is read at
    // the next step.
    if (QFile::exists(file.path() + QStringLiteral("-journal")) ||
        QFile::exists(file.path() + QStringLiteral("-wal")))
      continue;
    if (!entriesOf(file, entries)) return name + QStringLiteral(" cannot be read with its password");
    writtenHash_[f] = hash;
    ++counts.reads;
    for (const auto& [entry, count] : entries) {
      const auto own = filled_[f].find(entry);
      const int filled = own == filled_[f].end() ? 0 : own->second;
      if (filled > 0 && count > filled)
        return name +
               QStringLiteral(" holds an entry of its fill %1 times: %2").arg(count).arg(entry.left(200));
      if (filled == 0 && filled_[1 - f].count(entry) > 0)
        return name + QStringLiteral(" holds an entry of the other file: %1").arg(entry.left(200));
    }
  }
  return QString();
}

void setDefault(const char* name, const QByteArray& value) {
  if (qEnvironmentVariableIsEmpty(name)) qputenv(name, value);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  setDefault("TZ", "Europe/Berlin");
  setDefault("ZEVARO4_LANG_PATH", ZEVARO4_SOURCE_DIR "/lang");
  setDefault("ZEVARO4_CONFIG", ZEVARO4_SOURCE_DIR "/config/zevaro4.conf");
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  quint64 seed = 1;
  int steps = 200;
  Mode mode = Mode::Plain;
  bool print = false;
  double timeout = 60;
  QString save, replay, progress;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    const QString& arg = args[i];
    const QString next = args.value(i + 1);
    if (arg == QLatin1String("--seed")) {
      seed = next.toULongLong();
      ++i;
    } else if (arg == QLatin1String("--steps")) {
      steps = next.toInt();
      ++i;
    } else if (arg == QLatin1String("--events")) {
      mode = Mode::Events;
    } else if (arg == QLatin1String("--destroy")) {
      mode = Mode::Destroy;
    } else if (arg == QLatin1String("--save")) {
      save = next;
      ++i;
    } else if (arg == QLatin1String("--replay")) {
      replay = next;
      ++i;
    } else if (arg == QLatin1String("--progress")) {
      progress = next;
      ++i;
    } else if (arg == QLatin1String("--step-timeout")) {
      timeout = next.toDouble();
      ++i;
    } else if (arg == QLatin1String("--print")) {
      print = true;
    } else {
      std::fprintf(stderr,
                   "usage: %s --seed N [--steps K] [--events | --destroy] [--save FILE] [--replay FILE] "
                   "[--progress FILE] [--step-timeout SECONDS] [--print]\n",
                   argv[0]);
      return 2;
    }
  }
  QStringList list;
  if (!replay.isEmpty()) {
    QFile file(replay);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return 2;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
      // A list made in the events or destroy mode says so in its first line.
      if (line == QLatin1String("#events"))
        mode = Mode::Events;
      else if (line == QLatin1String("#destroy"))
        mode = Mode::Destroy;
      else
        list << line;
    }
  }
  MonkeyUi ui;
  Monkey monkey(seed, mode, timeout);
  startWatchdog();
  stepDeadline = nowMs() + qint64(timeout * 1000);
  std::snprintf(currentStep, sizeof currentStep, "set-up");
  if (!monkey.setUp()) return 2;
  if (replay.isEmpty()) list = monkey.generate(steps);
  if (!save.isEmpty()) {
    QFile file(save);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
      QTextStream out(&file);
      if (mode == Mode::Events) out << "#events\n";
      if (mode == Mode::Destroy) out << "#destroy\n";
      for (const QString& line : list) out << line << '\n';
    }
  }
  if (print)
    for (const QString& line : list) std::printf("%s\n", qPrintable(line));
  const int result = monkey.run(list, progress);
  if (result == 0)
    std::fprintf(
        stderr,
        "monkey: seed %llu, %lld steps clean (%d dialogs, %d menus, %d boxes, %d in events, %d reads of "
        "the written files)\n",
        seed, qlonglong(list.size()), counts.dialogs, counts.menus, counts.boxes, counts.answered,
        counts.reads);
  return result;
}

#include "monkey.moc"
