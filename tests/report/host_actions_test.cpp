// A report run prints what it prints alone, whatever the host does in the
// events the run lets through (after every table row and page): the host
// redraws its charts, loads its grids, calendar, protocol, nutrition analysis
// or a meal dialog on another patient file, prints that file with a second
// report control, names another file, password, period or unit, resizes its
// window, names another language or registry root (on the report or on another
// control), changes the user's registry switches, or writes every published
// property of the report. The other file stays as it was, byte for byte.
//
// The suite does each action at one row and at one page boundary of every
// section of a report of every kind of section. The whole product (every
// action at every event of every report type) runs from
// scripts/host-actions.sh, which sets ZEVARO4_HOST_ACTIONS.
#include <QApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QFile>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <set>

#include "common/library_state.h"
#include "common/registry_access.h"
#include "dialogs/edit_dispatcher.h"
#include "dialogs/register_dialogs.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/error_state.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/ole_conversions.h"
#include "platform/jet/db_engine.h"
#include "platform/jet/sqlite_connection.h"
#include "platform/ui/scripted_ui_service.h"
#include "report_fixture.h"

namespace report_test {
namespace {

using zevaro::testing::PatientDb;
namespace automation = zevaro::automation;

constexpr const char* kPasswordA = "password-of-file-a";
constexpr const char* kPasswordB = "password-of-file-b";
constexpr const char* kPeriod = "0103202414032024000023591234567";
constexpr const char* kRegistryRoot = "Software\\Zevaro";

// Switches of the user's configuration that the pages read, with the value
// the host starts with (not the default, which another root gives) and the
// one it writes during a run.
struct UserSwitch {
  const char* section;
  const char* name;
  const char* before;
  const char* during;
};
constexpr UserSwitch kUserSwitches[] = {
    {"StdDay", "ShowDots", "0", "-1"},           {"StdDay", "ShowBGHypoLine", "0", "-1"},
    {"StdDay", "ShowGlucoseMaxLine", "-1", "0"}, {"Analysis", "BG_ShowTargetarea", "0", "-1"},
    {"Analysis", "Prot_ShowGlucose", "0", "-1"}, {"BGDiary", "cShowAvg", "-1", "0"},
    {"BGDiary", "cShowTZ1", "0", "-1"},          {"DiaryEntry", "ShowBGEntry", "0", "-1"},
    {"DiaryEntry", "ShowBolusEntry", "0", "-1"},
};

// Published properties of the report that the host writes in the action that
// writes them all, in the action of their own or not at all: those that name
// the file, patient, period, unit and limits (actions of their own), the
// library-wide ones (idem), and those that act rather than set (the printing
// surface's action, the status, cancelling the run).
bool writtenWithTheOthers(const char* name) {
  for (const char* own : {"Action", "status", "CancelPreview", "REGROOT", "DBPW", "LanguageDLL",
                          "DatabaseName", "PatientID", "datefrom", "DateUntil", "TimeFrom", "TimeUntil",
                          "bgUnit", "bgHyper", "bgHypo", "bgTargetmin", "bgTargetmax"})
    if (qstrcmp(name, own) == 0) return false;
  return true;
}

// Another value of the property's type.
QVariant otherValue(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Bool:
      return !value.toBool();
    case QMetaType::Short:
      return QVariant::fromValue<short>(short(value.toInt() + 1));
    case QMetaType::UChar:
      return QVariant::fromValue<uchar>(uchar(value.toUInt() ^ 1));
    case QMetaType::Int:
      return value.toInt() + 1;
    case QMetaType::UInt:
      return QVariant::fromValue<quint32>(value.toUInt() ^ 0x00A5A5A5u);
    case QMetaType::QString:
      return value.toString() + QStringLiteral("1");
    case QMetaType::QFont: {
      QFont font = value.value<QFont>();
      font.setPointSize(font.pointSize() + 5);
      return font;
    }
    case QMetaType::QImage: {
      QImage image(8, 8, QImage::Format_RGB32);
      image.fill(Qt::red);
      return image;
    }
    default:
      return !value.toBool();  // the variants of a switch (bgAutoScale)
  }
}

// A stand-in for the user whose pending-event runs are the host's turns: the
// host's hook runs in each (not again in the turns its own action opens).
class HostUi : public zevaro::ui::ScriptedUiService {
 public:
  std::function<void()> hook;
  void processPendingEvents() override {
    ScriptedUiService::processPendingEvents();
    if (!hook || inside_) return;
    inside_ = true;
    hook();
    inside_ = false;
  }

 private:
  bool inside_ = false;
};

// Patient 1 of a file, with the same record ids in A and B but other values,
// limits, targets, weight target and names of the patient's own events.
void fillPatient(PatientDb& db, bool a) {
  db.row("patdat", {{"pat_id", 1},
                    {"name", a ? "Muster" : "Beispiel"},
                    {"firstname", a ? "Erika" : "Max"},
                    {"gender", a ? 1 : 0}});
  db.row("patdat_setup", {{"pat_id", 1},
                          {"BGHyper", a ? 250 : 150},
                          {"BGHypo", a ? 50 : 70},
                          {"BGTargetMax", a ? 180 : 140},
                          {"BGTargetMin", a ? 70 : 90},
                          {"BPTargetSysMin", a ? 100 : 90},
                          {"BPTargetSysMax", a ? 140 : 120},
                          {"BPTargetDiaMin", a ? 60 : 50},
                          {"BPTargetDiaMax", a ? 90 : 75},
                          {"TargetWeight", a ? 65 : 95},
                          {"BUPerDayMax", a ? 25.0 : 12.0}});
  const char* own[] = {"Radtour", "Sauna", "Dienstreise"};
  for (int n = 0; n < 3; ++n)
    db.row("customevents", {{"evno", n}, {"Event", QString::fromLatin1(own[n]) + (a ? " (A)" : " (B)")}});
  db.row("labdefs", {{"field", "dhba"},
                     {"LongDesc", "HbA1c"},
                     {"unit", 2},
                     {"displayunit", 2},
                     {"rangefrom", a ? 4.0 : 5.0},
                     {"rangeuntil", a ? 6.0 : 7.5}});
  for (int day = 1; day <= 14; ++day) {
    const QString date = QStringLiteral("3/%1/2024").arg(day);
    for (int reading = 0; reading < 6; ++reading) {
      const QString time = QStringLiteral("%1:15").arg(6 + reading * 3, 2, 10, QLatin1Char('0'));
      const int value = a ? 55 + (day * 37 + reading * 53) % 240 : 75 + (day * 29 + reading * 41) % 160;
      db.glucose(date, time, value, 0,
                 reading % 4 == 1   ? 30 + day % 3
                 : reading % 4 == 3 ? 2
                                    : 0,
                 reading == 2 ? QStringLiteral("nach dem Sport, Tag %1").arg(day) : QString());
    }
    db.pressure(date, "08:00", a ? 120 + day : 150 - day, a ? 80 : 95, 70, day % 2 ? 31 : 0);
    db.pressure(date, "20:00", a ? 135 + day % 9 : 118, a ? 88 : 70, 64);
    db.insulin(date, "07:30", a ? 6 : 9, 0).insulin(date, "22:00", 0, a ? 12 : 16);
    db.meal(date, "12:00", a ? 4 : 6, a ? "Mittag" : "Mittagessen", a ? 0 : 3);
    db.dayInfo(date, a ? 70.0 + day * 0.2 : 98.0 - day * 0.3);
    db.doctor(date, "10:00", 1 + day % 5, day % 2 == 0, QStringLiteral("Kontrolle %1").arg(day));
    db.row("memos", {{"vdate", PatientDb::date(date)},
                     {"vtime", PatientDb::time("19:00")},
                     {"mmemo", QStringLiteral("Notiz %1\r\nzweite Zeile\r\ndritte Zeile").arg(day)}});
    db.row("patdat_labs", {{"vdate", PatientDb::date(date)},
                           {"labor_desc", a ? "Praxis" : "Klinik"},
                           {"method", 0},
                           {"dhba", a ? 5.0 + day * 0.1 : 8.0 - day * 0.1}});
  }
}

QByteArray fileHash(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Every page of the document as text: each operation with its place, pen,
// brush, font, text and the bytes of its picture.
QStringList pagesOf(const zevaro::printer::Printer& vsp) {
  QStringList pages;
  for (int page = 0; page < vsp.pageCount(); ++page) {
    QString text;
    for (const PageOp& op : vsp.pageOps(page)) {
      text += QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9|")
                  .arg(int(op.kind))
                  .arg(op.x1, 0, 'f', 1)
                  .arg(op.y1, 0, 'f', 1)
                  .arg(op.x2, 0, 'f', 1)
                  .arg(op.y2, 0, 'f', 1)
                  .arg(op.penColor)
                  .arg(op.brushColor)
                  .arg(op.text)
                  .arg(op.font.name + QString::number(op.font.size));
      if (!op.picture.isNull()) {
        const QImage image = op.picture.convertToFormat(QImage::Format_ARGB32);
        text += QString::fromLatin1(
            QCryptographicHash::hash(QByteArrayView(image.constBits(), image.sizeInBytes()),
                                     QCryptographicHash::Md5)
                .toHex());
      }
      text += u'\n';
    }
    pages.append(text);
  }
  return pages;
}

// The first operation in which two pages differ: empty when they do not.
std::string difference(const QString& page, const QString& alone) {
  if (page == alone) return {};
  const QStringList ops = page.split(u'\n'), aloneOps = alone.split(u'\n');
  for (qsizetype i = 0; i < std::max(ops.size(), aloneOps.size()); ++i) {
    const QString op = ops.value(i), aloneOp = aloneOps.value(i);
    if (op != aloneOp)
      return QStringLiteral("operation %1: \"%2\", alone \"%3\"")
          .arg(i)
          .arg(op.left(200), aloneOp.left(200))
          .toStdString();
  }
  return "?";
}

// A report entry of the type over the two weeks of the fixture.
QString entry(int type) {
  return QStringLiteral("%1").arg(type, 3, 10, QLatin1Char('0')) + kPeriod;
}

// A report of every kind of section: data lists and list analyses, doctor
// visits, laboratory values and memos, the protocol, statistics, the weight
// page and day pages.
QString everyKindOfSection() {
  QString definition;
  for (const int type : {40, 41, 42, 43, 30, 31, 32, 15, 16, 25}) definition += entry(type) + "|";
  return definition + "010" + QStringLiteral("0103202402032024000023591234567") + "|";
}

// The events a run let through in each section (table rows and pages), and
// how often the host acted in them.
struct Events {
  std::map<int, int> rows, pages, surface;
  int actions = 0;
};

class HostActionsTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    zevaro::common::library().objLanguage = zevaro::language::LanguageDLL::create("de");
    ASSERT_TRUE(zevaro::common::library().objLanguage);
    zevaro::report::pages::registerChartPages();
    zevaro::dialogs::registerRecordEditDialogs();
    savedRegistryDir_ = qgetenv("ZEVARO4_REGISTRY_DIR");
    qputenv("ZEVARO4_REGISTRY_DIR", registryDir_.filePath("registry").toUtf8());
    fillPatient(a, true);
    fillPatient(b, false);
    host.resize(900, 700);
    report->setParent(&host);
    report->setShowDateOfPrint("");
    report->setShowInsulinRapid(false);
    const QMetaObject* meta = report->metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
      const QMetaProperty property = meta->property(i);
      if (property.isWritable() && writtenWithTheOthers(property.name()))
        published_.emplace_back(property.name(), property.read(report.get()));
    }
    prepare();
  }
  void TearDown() override {
    ui.hook = {};
    for (auto& [name, control] : controls) delete control;
    controls.clear();
    report->setParent(nullptr);
    zevaro::common::library().sRegRoot.clear();
    qputenv("ZEVARO4_REGISTRY_DIR", savedRegistryDir_);
    zevaro::jet::dropUnusedConnections();
    ReportTest::TearDown();
  }

  // The report as the host sets it up before each run: file A, its
  // password, patient 1, the fixture's period, mg/dl, the German language,
  // the test's registry root with its switches, every other published
  // property as the fixture set it.
  void prepare() {
    zevaro::common::library().objLanguage = zevaro::language::LanguageDLL::create("de");
    zevaro::common::library().sRegRoot = kRegistryRoot;
    for (const UserSwitch& entry : kUserSwitches) userSwitch(entry, entry.before);
    for (const auto& [name, value] : published_) report->setProperty(name.c_str(), value);
    zevaro::common::library().sDBPassword = kPasswordA;
    report->setDatabaseName(a.path());
    report->setPatientID(1);
    report->setdatefrom(PatientDb::date("3/1/2024"));
    report->setDateUntil(PatientDb::date("3/14/2024"));
    report->setbgUnit(0);
    report->resize(640, 480);
    report->setstatus("");
  }

  void userSwitch(const UserSwitch& entry, const char* value) {
    zevaro::common::RegWriteString(zevaro::common::HKEY_CURRENT_USER,
                                   QStringLiteral("%1\\Profiles\\Default\\User Configuration\\%2")
                                       .arg(kRegistryRoot, QString::fromLatin1(entry.section)),
                                   QString::fromLatin1(entry.name), value);
  }

  // The host writes every published property of the report (but those of
  // actions of their own) with another value.
  void writeEveryProperty() {
    for (const auto& [name, value] : published_)
      report->setProperty(name.c_str(), otherValue(report->property(name.c_str())));
  }

  // A control of the host, made once by its name and kept on the host's window.
  QWidget* control(const QString& name) {
    QWidget*& widget = controls[name];
    if (!widget) {
      widget = automation::ControlFactory::instance().create(automation::ControlFactory::progId(name), &host);
      if (auto* made = qobject_cast<automation::Control*>(widget)) made->initProperties();
      if (widget) widget->resize(400, 300);
    }
    return widget;
  }

  // The host shows one of its controls on a file: it names the file, its
  // password, the patient and the period, and has the control read and paint.
  void show(const QString& name, bool onB, const char* refresh = "RefreshData") {
    QWidget* widget = control(name);
    ASSERT_NE(widget, nullptr) << name.toStdString();
    const PatientDb& file = onB ? b : a;
    zevaro::common::library().sDBPassword = file.password();
    automation::setByName(widget, "DatabaseName", file.path());
    for (const char* member : {"PatientID", "patid"}) automation::setByName(widget, member, 1);
    for (const char* member : {"datefrom", "DateFrom"})
      automation::setByName(widget, member, PatientDb::date("3/1/2024"));
    automation::setByName(widget, "DateUntil", PatientDb::date("3/14/2024"));
    automation::callByName(widget, QString::fromLatin1(refresh));
    widget->grab();
  }

  // The meal dialog on B's first meal, closed by the user.
  void mealDialogOnB() {
    QWidget* caller = control("bgChart");
    zevaro::common::library().sDBPassword = kPasswordB;
    automation::setByName(caller, "DatabaseName", b.path());
    QTimer::singleShot(0, [] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
    });
    const double day = PatientDb::date("3/1/2024");
    zevaro::common::EditEntry(caller, zevaro::common::kEntryMeal, 0, 1, day, day, 0,
                              automation::toOleTime(QTime(23, 59)), 0, 0, false, false);
  }

  // A second report control of the host printing B.
  void secondReportOnB() {
    Report second;
    zevaro::common::library().sDBPassword = kPasswordB;
    second.setDatabaseName(b.path());
    second.setPatientID(1);
    second.setShowDateOfPrint("");
    second.setReportDef(entry(16) + "|" + entry(40) + "|");
    EXPECT_TRUE(second.CreateReport()) << second.status().toStdString();
  }

  // The diary grid on the host's own printing object, asked of the running
  // report: refused, and nothing printed onto the host's object.
  void diaryGridDuringTheRun() {
    zevaro::printer::Printer target;
    const QString text =
        report->CreateRTFReport(QVariant::fromValue<QObject*>(&target), PatientDb::date("3/1/2024"),
                                PatientDb::date("3/7/2024"), 0.0, 0.0, "", "", "", true);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_LE(target.table().bodyRowCount(), 0) << "nothing of the run's file on the host's object";
    EXPECT_EQ(report->status(), "Es wird bereits ein Bericht erstellt.");
  }

  // An order to the running report's surface: refused, and said so.
  void orderDuringTheRun(short code) {
    try {
      report->setAction(code);
    } catch (const zevaro::automation::AutomationError& error) {
      ADD_FAILURE() << "Action " << code << " reached the surface: " << error.description().toStdString();
    }
    EXPECT_EQ(report->status(), "Es wird bereits ein Bericht erstellt.") << "Action " << code;
  }

  struct Action {
    std::string name;
    std::function<void()> act;
  };
  std::vector<Action> actions() {
    std::vector<Action> list;
    for (const char* chart : {"bgChart", "bpChart", "IGGraph", "bgAnalyzingChart", "LabChart"}) {
      for (const bool onB : {false, true}) {
        list.push_back(
            {std::string(chart) + (onB ? " on B" : " on A"), [this, chart, onB] { show(chart, onB); }});
      }
    }
    // Every grid and the quick entry reloads on the other file, and all of
    // them at once on the run's file.
    constexpr const char* kGrids[] = {"BGDataEntry", "BPDataEntry",  "IGDataEntry", "MZDataEntry",
                                      "SPDataEntry", "MedDataEntry", "QuickEntry"};
    for (const char* grid : kGrids)
      list.push_back({std::string(grid) + " on B", [this, grid] { show(grid, true); }});
    list.push_back({"every grid on A", [this, kGrids] {
                      for (const char* grid : kGrids) show(grid, false);
                    }});
    list.push_back({"Calendar on B", [this] { show("Calendar", true, "Refresh"); }});
    list.push_back({"ChronoProt on B", [this] { show("ChronoProt", true); }});
    list.push_back({"NutritionAnalysis on B", [this] { show("NutritionAnalysis", true); }});
    list.push_back({"meal dialog on B", [this] { mealDialogOnB(); }});
    list.push_back({"second report on B", [this] { secondReportOnB(); }});
    list.push_back({"diary grid of the running report", [this] { diaryGridDuringTheRun(); }});
    // The host's orders to the report's surface: end, abandon, print, and
    // one that is no order.
    list.push_back({"Action of each value", [this] {
                      for (const short code : {6, 7, 11, 3}) orderDuringTheRun(code);
                    }});
    // The same orders given to the report's surface itself, and its own
    // document calls: the run builds its document there alone.
    list.push_back({"orders to the surface", [this] {
                      zevaro::printer::Printer& surface = report->vsp();
                      for (const int code : {6, 7, 11}) surface.setAction(code);
                      surface.NewPage();
                      surface.EndDoc();
                      surface.StartDoc();
                    }});
    // What a host writes in a page event of the surface, all at once.
    list.push_back({"writes of a page event", [this, kGrids] {
                      report->setLanguageDLL("xx");
                      writeEveryProperty();
                      report->setREGROOT("Software\\Other");
                      report->setDatabaseName(b.path());
                      report->setdatefrom(PatientDb::date("3/10/2024"));
                      for (const char* grid : kGrids) show(grid, false);
                      orderDuringTheRun(7);
                    }});
    list.push_back({"file B", [this] { report->setDatabaseName(b.path()); }});
    list.push_back({"password B", [this] {
                      zevaro::common::library().sDBPassword = kPasswordB;
                      automation::setByName(report.get(), "DBPW", kPasswordB);
                    }});
    list.push_back({"period", [this] {
                      report->setdatefrom(PatientDb::date("3/10/2024"));
                      report->setDateUntil(PatientDb::date("3/11/2024"));
                    }});
    list.push_back({"unit", [this] { report->setbgUnit(1); }});
    list.push_back({"patient", [this] { report->setPatientID(2); }});
    list.push_back({"limits", [this] {
                      report->setbgHyper(120);
                      report->setbgHypo(QVariant::fromValue<qint16>(90));
                    }});
    list.push_back({"language on the report", [this] { report->setLanguageDLL("xx"); }});
    list.push_back({"language through a chart",
                    [this] { automation::setByName(control("bgChart"), "LanguageDLL", "xx"); }});
    list.push_back({"registry root on the report", [this] { report->setREGROOT("Software\\Other"); }});
    list.push_back({"registry root through a chart",
                    [this] { automation::setByName(control("bgChart"), "REGROOT", "Software\\Other"); }});
    list.push_back({"registry switches", [this] {
                      for (const UserSwitch& entry : kUserSwitches) userSwitch(entry, entry.during);
                    }});
    list.push_back({"every published property of the report", [this] { writeEveryProperty(); }});
    list.push_back({"methods of the report", [this] {
                      report->CleanUp();
                      report->ProcessReport(QStringLiteral("0410103202402032024000023591234567"));
                      report->SetCustomerData("Praxis B", "Weg 2", "Stadt B", "0123", "");
                      report->SetQualityMode(3);
                      report->GetDefaultQualityMode();
                      report->Refresh();
                    }});
    list.push_back({"resize", [this] {
                      host.resize(host.width() + 31, host.height() + 17);
                      report->resize(report->width() + 23, report->height() + 11);
                    }});
    return list;
  }

  // When the host acts in a run: at which events of which sections.
  enum class When { RowAndPageOfEachSection, EveryEvent };
  // Where: in the events the run lets through (after table rows and pages),
  // or in one of the page events of the report's printing surface.
  using SurfaceEvent = void (zevaro::printer::Printer::*)();

  // Runs the definition with the action done at the events `when` names (a
  // row and a page of each section: the middle row and the last page that
  // the run alone, `alone`, let through there; in a surface event, its first
  // and last in each section); the pages printed, or none when the run
  // failed. `seen` counts the events of the run.
  std::optional<QStringList> runWith(const QString& definition, const std::function<void()>& act, When when,
                                     const Events& alone = {}, Events* seen = nullptr,
                                     SurfaceEvent in = nullptr) {
    prepare();
    report->setReportDef(definition);
    int section = 0;
    bool pageDue = false;
    Events events;
    const QMetaObject::Connection progress =
        QObject::connect(report.get(), &Report::progress, [&](short&, short&) { ++section; });
    const QMetaObject::Connection page =
        QObject::connect(&report->vsp(), &zevaro::printer::Printer::NewPageEvent, [&] { pageDue = true; });
    const auto actNow = [&] {
      if (!act) return;
      act();
      ++events.actions;
    };
    ui.hook = [&] {
      if (!report->running()) return;
      const bool atPage = std::exchange(pageDue, false);
      const int count = ++(atPage ? events.pages : events.rows)[section];
      if (in) return;
      bool due = when == When::EveryEvent;
      if (atPage && alone.pages.count(section)) due = due || count == alone.pages.at(section);
      if (!atPage && alone.rows.count(section)) due = due || count == std::max(1, alone.rows.at(section) / 2);
      if (due) actNow();
    };
    QMetaObject::Connection surface;
    if (in) {
      surface = QObject::connect(&report->vsp(), in, [&] {
        if (!report->running()) return;
        const int count = ++events.surface[section];
        const bool due = when == When::EveryEvent || count == 1 ||
                         (alone.surface.count(section) && count == alone.surface.at(section));
        if (due) actNow();
      });
    }
    const bool done = report->CreateReport();
    ui.hook = {};
    QObject::disconnect(progress);
    QObject::disconnect(page);
    if (in) QObject::disconnect(surface);
    if (seen) *seen = events;
    if (!done) return std::nullopt;
    return pagesOf(report->vsp());
  }

  // Each action, in runs of the definition, prints the pages of the run
  // alone and leaves B as it was.
  void expectEveryActionLeavesThePages(const QString& definition, When when, SurfaceEvent in = nullptr,
                                       const char* inName = "", const std::set<std::string>& only = {}) {
    Events events;
    const auto alone = runWith(definition, {}, when, {}, &events, in);
    ASSERT_TRUE(alone) << definition.toStdString() << ": " << report->status().toStdString();
    const QString statusAlone = report->status();
    const QByteArray bBefore = fileHash(b.path());
    for (const Action& action : actions()) {
      if (!only.empty() && !only.count(action.name)) continue;
      const std::string what = action.name + inName + " in " + definition.toStdString();
      Events acted;
      const auto pages = runWith(definition, action.act, when, events, &acted, in);
      // Once at a row and once at a page of each section, or at every event;
      // in a surface event, at least once in each section that raises it.
      if (in)
        EXPECT_GE(acted.actions, int(events.surface.size())) << what;
      else
        EXPECT_GE(acted.actions, when == When::EveryEvent ? 2 : 2 * int(events.pages.size())) << what;
      EXPECT_TRUE(pages) << what << ": " << report->status().toStdString();
      if (!pages) continue;
      EXPECT_EQ(report->status().toStdString(), statusAlone.toStdString())
          << what << ": no notice of the host's action outlives the run";
      EXPECT_EQ(pages->size(), alone->size()) << what;
      for (qsizetype i = 0; i < std::min(alone->size(), pages->size()); ++i) {
        const std::string different = difference((*pages)[i], (*alone)[i]);
        EXPECT_EQ(different, "") << what << ", page " << i + 1;
        if (!different.empty()) break;
      }
      EXPECT_EQ(fileHash(b.path()), bBefore) << action.name << " changed B";
    }
  }

  // The page events of the surface, by name.
  struct NamedEvent {
    const char* name;
    SurfaceEvent event;
  };
  static std::vector<NamedEvent> surfaceEvents() {
    using zevaro::printer::Printer;
    return {{" in StartDoc", &Printer::StartDocEvent},    {" in NewPage", &Printer::NewPageEvent},
            {" in BeforeFooter", &Printer::BeforeFooter}, {" in AfterFooter", &Printer::AfterFooter},
            {" in AfterHeader", &Printer::AfterHeader},   {" in Working", &Printer::Working}};
  }

  HostUi ui;
  QWidget host;
  PatientDb a{kPasswordA};
  PatientDb b{kPasswordB};
  std::map<QString, QWidget*> controls;
  QTemporaryDir registryDir_;
  QByteArray savedRegistryDir_;
  // The published properties the host writes all at once, as the fixture set them.
  std::vector<std::pair<std::string, QVariant>> published_;
};

// Each action at a row and a page of every kind of section, in one report.
TEST_F(HostActionsTest, EachActionAtARowAndAPageOfEverySectionLeavesThePages) {
  const QString definition = everyKindOfSection();
  expectEveryActionLeavesThePages(definition, When::RowAndPageOfEachSection);
}

// The host's code in the page events of the report's surface is the host's
// turn as in every other event the run lets through: what it writes on the
// report (its language, date of print, every published property), on the
// library or the surface counts from the run's end, and a grid it reloads
// there ends no list. The whole product (every action) runs from
// scripts/host-actions.sh.
TEST_F(HostActionsTest, WritesInEachSurfaceEventLeaveThePages) {
  const QString definition = everyKindOfSection();
  for (const NamedEvent& event : surfaceEvents())
    expectEveryActionLeavesThePages(definition, When::RowAndPageOfEachSection, event.event, event.name,
                                    {"writes of a page event", "orders to the surface"});
}

// The run's own change notices (the status it says, the period and limits
// it takes from its entries and its patient) reach the host as well: each
// action of the host in its answer to them (the report's language, date of
// print, period, limits and every published property, the library's root,
// the file, its methods) leaves the pages as the run alone prints them, as
// in the run's events.
TEST_F(HostActionsTest, WritesInTheRunsOwnChangeNoticesLeaveThePages) {
  const QString definition = everyKindOfSection();
  const auto alone = runWith(definition, {}, When::RowAndPageOfEachSection);
  ASSERT_TRUE(alone) << report->status().toStdString();
  for (const Action& action : actions()) {
    SCOPED_TRACE(action.name);
    int notices = 0;
    bool answering = false;
    const QMetaObject::Connection notice =
        QObject::connect(report.get(), &Report::propertyChanged, [&](const QString&) {
          if (!report->running() || answering) return;
          answering = true;
          ++notices;
          action.act();
          answering = false;
        });
    const auto pages = runWith(definition, {}, When::RowAndPageOfEachSection);
    QObject::disconnect(notice);
    EXPECT_GE(notices, 1);
    ASSERT_TRUE(pages) << report->status().toStdString();
    EXPECT_EQ(pages->join('\n'), alone->join('\n'));
  }
}

// A run that says its progress in the status (the day charts name each day)
// ends with its own last word, however often the host's orders were refused
// meanwhile and whatever the run said between two refusals.
TEST_F(HostActionsTest, RefusedOrdersLeaveTheRunsOwnLastStatus) {
  const QString definition = entry(20) + "|";
  const auto alone = runWith(definition, {}, When::EveryEvent);
  ASSERT_TRUE(alone) << report->status().toStdString();
  const QString said = report->status();
  ASSERT_FALSE(said.isEmpty());
  Events events;
  const auto pages = runWith(
      definition, [this] { orderDuringTheRun(7); }, When::EveryEvent, {}, &events);
  ASSERT_TRUE(pages) << report->status().toStdString();
  EXPECT_GE(events.actions, 2);
  EXPECT_EQ(pages->join('\n'), alone->join('\n'));
  EXPECT_EQ(report->status(), said);
}

// The host may destroy the report in any page event of its surface during a
// run (the report's own answer to the event lets the host's events run
// too): the run ends at its next step, fails, and nothing touches the
// report or the surface after they went.
TEST_F(HostActionsTest, TheHostMayDestroyTheReportInEachSurfaceEvent) {
  for (const NamedEvent& event : surfaceEvents()) {
    SCOPED_TRACE(event.name);
    prepare();
    auto doomed = std::make_unique<Report>();
    doomed->setDatabaseName(a.path());
    doomed->setPatientID(1);
    doomed->setShowDateOfPrint("");
    doomed->setReportDef(entry(40) + "|" + entry(16) + "|");
    int raised = 0;
    QObject::connect(&doomed->vsp(), event.event, [&] {
      ++raised;
      if (doomed && doomed->running()) doomed.reset();
    });
    Report* running = doomed.get();
    EXPECT_FALSE(running->CreateReport());
    EXPECT_FALSE(doomed);
    EXPECT_GE(raised, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// What the run counts and draws comes from its own patient, file and names.
TEST_F(HostActionsTest, RunPrintsItsOwnLimitsTargetsAndEventNames) {
  const auto alone = runWith(entry(40) + "|" + entry(16) + "|", {}, When::RowAndPageOfEachSection);
  ASSERT_TRUE(alone);
  const QString all = alone->join('\n');
  EXPECT_TRUE(all.contains("Radtour (A)")) << "A's own events by A's names";
  EXPECT_FALSE(all.contains("(B)"));
}

// The host writes the run's own file in the run's events (at a row and a
// page of every kind of section), as its grids do, through the library: the
// write is stored at once, the run keeps no lock that holds it back, and the
// run prints what it read: a row outside the run's period leaves the pages
// as the run alone; rows deleted under the run crash nothing, and the run
// prints or fails, says so and gives no output.
TEST_F(HostActionsTest, WritesOfTheRunsOwnFileAreStoredAtOnce) {
  const QString definition = everyKindOfSection();
  Events events;
  const auto alone = runWith(definition, {}, When::RowAndPageOfEachSection, {}, &events);
  ASSERT_TRUE(alone) << report->status().toStdString();
  zevaro::jet::dropUnusedConnections();
  QFile original(a.path());
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  const QByteArray bytes = original.readAll();
  original.close();
  // The rows of a table of A as a reader of its own finds them, past the run.
  const auto rowsOf = [this](const char* table) {
    auto engine = zevaro::jet::DBEngine::create(QStringLiteral("DAO.DBEngine.36"));
    auto db =
        engine ? engine->OpenDatabase(a.path(), false, true, QStringLiteral("MS Access;pwd=") + a.password())
               : nullptr;
    auto rows =
        db ? db->OpenRecordset(QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(QLatin1String(table)),
                               zevaro::jet::dbOpenSnapshot)
           : nullptr;
    return rows ? automation::cLng(rows->Fields(QStringLiteral("n"))).valueOr(-1) : -1;
  };
  // The host's write through the library, as its grids and dialogs store.
  const auto writeA = [this](const char* sql) {
    auto engine = zevaro::jet::DBEngine::create(QStringLiteral("DAO.DBEngine.36"));
    auto db =
        engine ? engine->OpenDatabase(a.path(), false, false, QStringLiteral("MS Access;pwd=") + a.password())
               : nullptr;
    EXPECT_TRUE(db && db->Execute(QString::fromLatin1(sql)))
        << sql << ": " << automation::errorState().description().toStdString();
  };
  enum class Outcome { SamePages, Either };
  int written = 0;
  const struct {
    const char* name;
    std::function<void()> write;
    std::function<bool()> stored;
    Outcome outcome;
  } cases[] = {
      {"a reading after the period",
       [&] {
         a.glucose("4/2/2024",
                   QStringLiteral("%1:%2")
                       .arg(written / 60, 2, 10, QLatin1Char('0'))
                       .arg(written % 60, 2, 10, QLatin1Char('0')),
                   140);
       },
       [&] { return rowsOf("glucose") == 14 * 6 + written; }, Outcome::SamePages},
      {"memos and laboratory values deleted",
       [&] {
         writeA("DELETE FROM memos");
         writeA("DELETE FROM patdat_labs");
       },
       [&] { return rowsOf("memos") == 0 && rowsOf("patdat_labs") == 0; }, Outcome::Either},
  };
  for (const auto& change : cases) {
    SCOPED_TRACE(change.name);
    written = 0;
    int storedAtOnce = 0;
    QSignalSpy ready(report.get(), &Report::OutputReady);
    const auto pages = runWith(
        definition,
        [&] {
          ++written;
          change.write();
          if (change.stored()) ++storedAtOnce;
        },
        When::RowAndPageOfEachSection, events);
    EXPECT_GT(written, 0);
    EXPECT_EQ(storedAtOnce, written) << "each write is in the file when the host's code goes on";
    if (change.outcome == Outcome::SamePages) {
      EXPECT_TRUE(pages) << report->status().toStdString();
    }
    if (pages) {
      EXPECT_EQ(ready.count(), 1);
      if (change.outcome == Outcome::SamePages) {
        EXPECT_EQ(pages->join('\n'), alone->join('\n'));
      }
    } else {
      EXPECT_FALSE(report->status().isEmpty()) << "a failed run says so";
      EXPECT_EQ(ready.count(), 0) << "a failed run gives no output";
    }
    zevaro::jet::dropUnusedConnections();
    QFile restored(a.path());
    ASSERT_TRUE(restored.open(QIODevice::WriteOnly | QIODevice::Truncate));
    restored.write(bytes);
  }
}

// The whole product: every action at every event of every report type. Set
// ZEVARO4_HOST_ACTIONS to "all" (or to a list of types, "40,16").
TEST_F(HostActionsTest, WholeProduct) {
  const QString types = qEnvironmentVariable("ZEVARO4_HOST_ACTIONS");
  if (types.isEmpty()) GTEST_SKIP() << "runs from scripts/host-actions.sh";
  QList<int> list;
  if (types == "all") {
    for (const int type : {5,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
                           26, 27, 28, 29, 30, 31, 32, 35, 37, 40, 41, 42, 43, 44, 45, 46, 50, 51})
      list.append(type);
  } else {
    for (const QString& type : types.split(',')) list.append(type.toInt());
  }
  for (const int type : list) {
    SCOPED_TRACE(type);
    const QString definition =
        type == 10 ? "010" + QStringLiteral("0103202403032024000023591234567") + "|" : entry(type) + "|";
    expectEveryActionLeavesThePages(definition, When::EveryEvent);
    for (const NamedEvent& event : surfaceEvents())
      expectEveryActionLeavesThePages(definition, When::EveryEvent, event.event, event.name);
  }
}

}  // namespace
}  // namespace report_test
