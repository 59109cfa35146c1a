#include "report/report_control.h"

#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>

#include "charts/framework/chart_icons.h"
#include "common/language_text.h"
#include "common/library_state.h"
#include "common/units.h"
#include "database/connection.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/dispatch_table.h"
#include "platform/automation/error_state.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/property_bag.h"
#include "platform/canvas/canvas.h"
#include "platform/files/regular_file.h"
#include "platform/printer/printer.h"
#include "report/page_builders.h"
#include "report/report_run.h"

namespace zevaro::report {

ZEVARO_REGISTER_CONTROL(Report, "report");

namespace {

using automation::AutomationError;
using printer::Printer;

// The hidden controls of the form, by name, with the ProgID each is made from.
struct HiddenControl {
  const char* name;
  const char* control;
};
constexpr HiddenControl kHiddenControls[] = {
    {"bgChart", "bgChart"}, {"bgDayChart", "bgAnalyzingChart"}, {"bpChart", "bpChart"},
    {"IGGraph", "IGGraph"}, {"LabChart1", "LabChart"},          {"NutritionAnalysis1", "NutritionAnalysis"},
};

// Printing-control members used here, by dispatch id.
constexpr qint32 kVspFont = 96;
constexpr qint32 kVspPrintQuality = 14;
constexpr qint32 kVspColorMode = 15;
constexpr qint32 kVspOutputSetting = 17;
constexpr qint32 kVspDevice = 27;
constexpr qint32 kVspZoom = 33;
constexpr qint32 kVspPreviewPage = 88;
constexpr qint32 kVspPageCount = 90;
constexpr qint32 kVspPreview = 126;
constexpr qint32 kVspAction = 72;
constexpr qint32 kVspPageCaption = 192;

automation::CallResult vspSet(Printer* vsp, qint32 id, const QVariant& value, const QVariantList& args = {}) {
  return automation::setById(vsp, Printer::dispatchTable(), id, value, args);
}

automation::CallResult vspGet(Printer* vsp, qint32 id) {
  return automation::getById(vsp, Printer::dispatchTable(), id);
}

// A variant as a 16-bit whole number, or the automation error it raises.
qint16 toInt16(const QVariant& value) {
  return automation::cInt(value).orThrow();
}

}  // namespace

const QStringList& Report::propertySlotOrder() {
  static const QStringList names = {
      "bgAutoScale",
      "Enabled",
      "BackStyle",
      "SaveReport",
      "SaveFileName",
      "StatInterval",
      "BorderStyle",
      "datefrom",
      "DateUntil",
      "TimeFrom",
      "TimeUntil",
      "ReportDef",
      "ReportType",
      "Days",
      "BGSelCriteria",
      "DefEvents",
      "PatientID",
      "DatabaseName",
      "CommonDatabaseName",
      "Zoom",
      "PreviewPages",
      "PageCount",
      "Preview",
      "HTMLFilename",
      "HTMLOutputPath",
      "bgUnit",
      "LogoPicture",
      "bgHyper",
      "CancelPreview",
      "bgHypo",
      "bgTargetmin",
      "bgTargetmax",
      "REGROOT",
      "sCustomerName",
      "sCustomerStreet",
      "sCustomerCity",
      "sCustomerPhone",
      "sCustomerLogo",
      "sWerbeLogo",
      "sWerbePic",
      "sTemplateFile",
      "BackColor",
      "LanguageDLL",
      "Criteria",
      "Action",
      "ForeColor",
      "colorInsulin1",
      "colorInsulin2",
      "colorInsulinRapid",
      "colorIntakes",
      "colorBGHypo",
      "colorBGHyper",
      "colorBGTarget",
      "sReportTitle",
      "DBPW",
      "colorBPSys",
      "colorBPDia",
      "colorPulse",
      "colorMAP",
      "colorCarbs",
      "colorFat",
      "colorChol",
      "colorProtein",
      "bpShowTargetArea",
      "bpDiaTargetFrom",
      "bpDiaTargetUntil",
      "bpSysTargetFrom",
      "bpSysTargetUntil",
      "bgShowTargetArea",
      "bgscalemax",
      "bpScaleMax",
      "status",
      "colorLine",
      "ParameterIG",
      "ParameterBP",
      "ParameterBG",
      "ParameterMZ",
      "ParameterProt",
      "ParameterLab",
      "ShowInsulinRapid",
      "Device",
      "ColorMode",
      "Print24hTable",
      "PreviewPage",
      "QualityMode",
      "PrintOnlyDaysWithData",
      "ShowDateOfPrint",
      "SortOrder",
      "IndexDataBase",
      "FlipInsulin",
      "sReportTemplate",
      "ShowGlucose",
      "ShowGlucoseCont",
      "ShowInsulin1",
      "ShowInsulin2",
      "ShowIntakes",
      "ShowActivities",
      "ShowMedicalData",
      "ShowPressure",
      "ShowDoctor",
  };
  return names;
}

const automation::DispatchTable* Report::dispatchTable() const {
  static const automation::DispatchTable table = [] {
    automation::DispatchTable built{
        {qint32(0xFFFFFE00), "Font"},
        {0x60030064, "CleanUp"},
        {0x60030065, "cUnit"},
        {0x60030066, "GenerateTemplate"},
        {0x6003006C, "obj_print_pie"},
        {0x60030080, "DrawHeader"},
        {0x60030084, "GetVal"},
        {0x60030087, "GetPreviewObject"},
        {0x6003008B, "Refresh"},
        {0x60030090, "CreateReport"},
        {0x6003009F, "CreateRTFReport"},
        {0x600300A0, "CreateRTFReport_Compact"},
        {0x600300B1, "SetCustomerData"},
        {0x600300BA, "SetQualityMode"},
        {0x600300BB, "GetDefaultQualityMode"},
        {0x600300BD, "ProcessReport"},
    };
    const QStringList& names = propertySlotOrder();
    for (qsizetype i = 0; i < names.size(); ++i) built.add(qint32(0x68030063 - i), names[i]);
    return built;
  }();
  return &table;
}

namespace {

// The icon of the notes the report pages put into table cells.
QImage messagePicture() {
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor(0, 90, 200));
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(QRectF(0.5, 0.5, 15, 15));
  painter.fillRect(7, 6, 2, 7, Qt::white);
  painter.fillRect(7, 3, 2, 2, Qt::white);
  return image;
}

}  // namespace

Report::Report(QWidget* parent) : automation::Control(parent) {
  makeSurface();
  // The hidden pictures: a 100 by 100 twips surface and the cell icons.
  tmpPic_ = new canvas::Canvas(7, 7, this);
  // The legends show the medication and sport icons that the charts print.
  prnPicMedical_ = charts::medicationIconPicture();
  prnPicSport_ = charts::sportIconPicture();
  msgIcon_ = messagePicture();
  cmdPrinterSetup_ = new QToolButton(this);
  cmdPrinterSetup_->setProperty("tag", QStringLiteral("L937"));
  cmdPrinterSetup_->setText(QStringLiteral("..."));
  cmdPrinterSetup_->resize(41, 15);
  // The host's answer to the click is the click's last step: an operation
  // that let the click's event run ends when that call returns (hostCode),
  // and nothing is thrown through the window system's event handling.
  connect(cmdPrinterSetup_, &QToolButton::clicked, this, [this] { emit SetupPrinter(); });
  setFocusPolicy(Qt::StrongFocus);
  createHiddenControls();

  // Creation: new-instance values, the default period.
  initProperties();
  if (datefrom_ == 0) setdatefrom(automation::toOleDate(QDate::currentDate()));
  if (DateUntil_ == 0) setDateUntil(automation::toOleDate(automation::oleToDate(datefrom_).addMonths(2)));
  automation::errorState().clear();
}

void Report::makeSurface() {
  vsp_ = new Printer(this);
  connectPageEvents();
  // The abort window's cancel stops the run as Esc does.
  connect(vsp_, &Printer::AbortRequested, this, [this] { setCancelPreview(true); });
  // The surface's font.
  if (QObject* font =
          automation::getById(vsp_, Printer::dispatchTable(), kVspFont).value().value<QObject*>()) {
    automation::setByName(font, QStringLiteral("Name"), QStringLiteral("arial"));
    automation::setByName(font, QStringLiteral("Size"), 6.0F);
  }
  automation::errorState().clear();
  // The host reaches the surface (GetPreviewObject) and may destroy it: an
  // operation that holds it ends, and the report takes a new one with the
  // report's settings, so that nothing of it stands on the freed one.
  connect(vsp_, &QObject::destroyed, &surfaceWatch_, [this] {
    makeSurface();
    applySurfaceSettings();
  });
}

void Report::applySurfaceSettings() {
  if (!Device_.isEmpty()) vspSet(vsp_, kVspDevice, Device_);
  vspSet(vsp_, kVspZoom, double(Zoom_));
  if (surfaceSettings_.quality) vspSet(vsp_, kVspPrintQuality, *surfaceSettings_.quality);
  if (surfaceSettings_.output) vspSet(vsp_, kVspOutputSetting, *surfaceSettings_.output);
  if (surfaceSettings_.colorMode) vspSet(vsp_, kVspColorMode, *surfaceSettings_.colorMode);
  if (surfaceSettings_.preview) vspSet(vsp_, kVspPreview, *surfaceSettings_.preview);
  automation::errorState().clear();
}

Report::~Report() {
  // Destroyed in the host's code during an operation (a run, a header, a
  // print onto the surface): the operation holds weak references to the
  // report and its surface and ends at the host code's return, touching
  // neither; the surface goes with the report, and no new one follows it
  // (surfaceWatch_).
  disconnect(vsp_, &QObject::destroyed, &surfaceWatch_, nullptr);
  CleanUp();
}

void Report::obj_print_pie(QObject* vsp, float& x, float& y, float W, float h, short Ndata,
                           const QVariant& values, const QVariant& desc, const QVariant& colord,
                           const QVariant& bLegend, const QVariant& scaption) {
  // One operation handed the surface it prints on.
  automation::runOperation(this, {vsp}, [&] {
    const PiePrinter printer = piePrinter();
    if (!printer) {
      setstatus(common::loadres(5895).value_or(QString()));
      return;
    }
    PieArguments arguments{vsp, x, y, W, h, Ndata, values, desc, colord, bLegend, scaption};
    printer(*this, arguments);
    x = arguments.x;
    y = arguments.y;
  });
}

QString Report::CreateRTFReport(const QVariant& h, const QVariant& datefrom, const QVariant& DateUntil,
                                const QVariant& TimeFrom, const QVariant& TimeUntil, const QString& Days,
                                const QString& lblHeader, const QString& lblfooter, bool bIncludeheader) {
  return printDiaryGrid(
      false, {h, datefrom, DateUntil, TimeFrom, TimeUntil, Days, lblHeader, lblfooter, bIncludeheader});
}

QString Report::CreateRTFReport_Compact(const QVariant& h, const QVariant& datefrom,
                                        const QVariant& DateUntil, const QVariant& TimeFrom,
                                        const QVariant& TimeUntil, const QString& Days,
                                        const QString& lblHeader, const QString& lblfooter,
                                        bool bIncludeheader) {
  return printDiaryGrid(
      true, {h, datefrom, DateUntil, TimeFrom, TimeUntil, Days, lblHeader, lblfooter, bIncludeheader});
}

QString Report::printDiaryGrid(bool compact, const DiaryGridArguments& arguments) {
  QString result;
  // One operation handed the object the grid is printed into, if any: a grid
  // the host asks for in its answer to this one's notices takes its place.
  automation::runOperation(this, {arguments.target.value<QObject*>()}, automation::Work::paper, [&] {
    // The grid prints onto the run's surface and reads the file the host
    // names now: refused during a run, as a header or a second run is.
    if (refusedDuringRun()) return;
    const DiaryGridPrinter printer = diaryGridPrinter();
    if (!printer) {
      setstatus(common::loadres(5895).value_or(QString()));
      return;
    }
    result = printer(*this, compact, arguments);
  });
  return result;
}

void Report::createHiddenControls() {
  for (const QPointer<QWidget>& control : std::as_const(hidden_)) delete control.data();
  hidden_.clear();
}

QObject* Report::createHiddenControl(const QString& name) {
  for (const HiddenControl& hidden : kHiddenControls) {
    if (name != QLatin1String(hidden.name)) continue;
    QWidget* control = automation::ControlFactory::instance().create(
        automation::ControlFactory::progId(QString::fromLatin1(hidden.control)), this);
    hidden_.insert(name, control);
    if (!control) break;
    control->setObjectName(name);
    control->hide();
    if (auto* asControl = qobject_cast<automation::Control*>(control)) asControl->initProperties();
    setup_chart(control);
    automation::errorState().clear();
    return control;
  }
  return nullptr;
}

QObject* Report::hiddenControl(const QString& name) const {
  if (const auto made = hidden_.constFind(name); made != hidden_.constEnd()) return made->data();
  return const_cast<Report*>(this)->createHiddenControl(name);
}

void Report::initProperties() {
  Enabled_ = false;
  Font_ = QFont();
  BackStyle_ = 0;
  BorderStyle_ = 0;
  datefrom_ = DateUntil_ = TimeFrom_ = TimeUntil_ = 0;
  ReportType_ = 0;
  Days_.clear();
  BGSelCriteria_.clear();
  PatientID_ = QVariant::fromValue<qint16>(0);
  DatabaseName_.clear();
  Zoom_ = 100;
  PreviewPages_ = 0;
  HTMLFilename_ = QStringLiteral("report.html");
  HTMLOutputPath_.clear();
  bgUnit_ = 0;
  LogoPicture_ = QImage();
  bgHyper_ = 170;
  bgHypo_ = QVariant::fromValue<qint16>(50);
  bgTargetmin_ = QVariant::fromValue<qint16>(70);
  bgTargetmax_ = QVariant::fromValue<qint16>(140);
  sCustomerName_.clear();
  sCustomerStreet_.clear();
  sCustomerCity_.clear();
  sCustomerPhone_.clear();
  sCustomerLogo_.clear();
  sWerbeLogo_.clear();
  sWerbePic_.clear();
  sTemplateFile_ = QStringLiteral("0");
  BackColor_ = 0;
  Criteria_.clear();
  ForeColor_ = 0;
  colorInsulin1_ = 0x00FF00;
  colorInsulin2_ = 0xFFFFFF;
  colorInsulinRapid_ = 0xFF00FF;
  colorIntakes_ = 0xFF0000;
  colorBGHypo_ = 0xFFFF00;
  colorBGHyper_ = 0x0000FF;
  colorBGTarget_ = 0x00FFFF;
  sReportTitle_.clear();
  colorBPSys_ = colorBPDia_ = colorPulse_ = colorMAP_ = 0;
  // The nutrients take the nutrition analysis's own colours: the report hands
  // them to its hidden nutrition control, whose table and pie would otherwise
  // print every nutrient in black.
  colorCarbs_ = kDefaultColorCarbs;
  colorFat_ = kDefaultColorFat;
  colorChol_ = kDefaultColorChol;
  colorProtein_ = kDefaultColorProtein;
  bpShowTargetArea_ = true;
  bpDiaTargetFrom_ = bpDiaTargetUntil_ = bpSysTargetFrom_ = bpSysTargetUntil_ = 0;
  bgShowTargetArea_ = true;
  bgscalemax_ = 0;
  bpScaleMax_ = 0;
  status_.clear();
  colorLine_ = 0x00FFFF;
  ParameterIG_.clear();
  ParameterBP_.clear();
  ParameterBG_.clear();
  ParameterMZ_.clear();
  ParameterProt_.clear();
  ParameterLab_.clear();
  ShowInsulinRapid_ = true;
  Print24hTable_ = true;
  PreviewPage_ = 0;
  QualityMode_ = 0;
  PrintOnlyDaysWithData_ = false;
  ShowDateOfPrint_ = QStringLiteral("%d %t");
  SortOrder_ = 0;
  IndexDataBase_.clear();
  FlipInsulin_ = false;
}

// ---- property writes with more than a store ---------------------------------

void Report::setFont(const QFont& font) {
  if (deferredToRunEnd("Font", [this, font] { setFont(font); })) return;
  Font_ = font;
  markPropertyChanged(QStringLiteral("Font"));
}

void Report::setdatefrom(const QVariant& value) {
  const automation::OleDate date = automation::cDate(value).orThrow();
  if (deferredToRunEnd("datefrom", [this, date] { setdatefrom(date); })) return;
  datefrom_ = date;
  markPropertyChanged(QStringLiteral("DateFrom"));
}

void Report::setDateUntil(const QVariant& value) {
  const automation::OleDate date = automation::cDate(value).orThrow();
  if (deferredToRunEnd("DateUntil", [this, date] { setDateUntil(date); })) return;
  DateUntil_ = date;
  markPropertyChanged(QStringLiteral("DateUntil"));
}

void Report::setTimeFrom(const QVariant& value) {
  const automation::OleDate date = automation::cDate(value).orThrow();
  if (deferredToRunEnd("TimeFrom", [this, date] { setTimeFrom(date); })) return;
  TimeFrom_ = date;
  markPropertyChanged(QStringLiteral("TimeFrom"));
}

void Report::setTimeUntil(const QVariant& value) {
  const automation::OleDate date = automation::cDate(value).orThrow();
  if (deferredToRunEnd("TimeUntil", [this, date] { setTimeUntil(date); })) return;
  TimeUntil_ = date;
  markPropertyChanged(QStringLiteral("TimeUntil"));
}

void Report::forwardToChart(const QString& chart, qint32 id, const QVariant& value) {
  // The ids of the chart members the report writes, as the charts publish them.
  static const QHash<QString, automation::DispatchTable> chartIds = {
      {"bgChart",
       {{0x68030044, "DatabaseName"},
        {0x68030031, "bgUnit"},
        {0x68030051, "bgHyper"},
        {0x68030052, "bgHypo"},
        {0x6803004E, "bgTargetmin"},
        {0x6803004D, "bgTargetmax"}}},
      {"bgDayChart",
       {{0x6803001F, "DatabaseName"},
        {0x6803002B, "bgUnit"},
        {0x6803004D, "bgHyper"},
        {0x6803004E, "bgHypo"},
        {0x6803004A, "bgTargetmin"},
        {0x68030049, "bgTargetmax"}}},
      {"IGGraph", {{0x6803003E, "DatabaseName"}}},
  };
  // A run sets its hidden charts up from its own values before each entry:
  // a value written during the run (by the host, in an event the run lets
  // through) reaches them with the next run.
  if (running()) return;
  QObject* target = hiddenControl(chart);
  if (!target) return;
  const auto* control = qobject_cast<automation::Control*>(target);
  const automation::DispatchTable* own = control ? control->dispatchTable() : nullptr;
  const automation::DispatchTable& table = own ? *own : chartIds[chart];
  automation::setById(target, table, id, value);
}

void Report::setDatabaseName(const QString& name) {
  DatabaseName_ = name;
  // A run's hidden charts read the run's file to its end: a name written
  // during a run reaches them with the next run.
  if (running()) return;
  // The charts raise their own notices: one operation.
  automation::runOperation(this, [&] {
    forwardToChart(QStringLiteral("bgChart"), 0x68030044, name);
    forwardToChart(QStringLiteral("bgDayChart"), 0x6803001F, name);
    forwardToChart(QStringLiteral("IGGraph"), 0x6803003E, name);
    automation::errorState().clear();
  });
}

QString Report::DBPW() const {
  return common::library().sDBPassword;
}

void Report::setDBPW(const QString& password) {
  common::library().sDBPassword = password;
}

void Report::setREGROOT(const QString& root) {
  common::library().sRegRoot = root;
}

void Report::setLanguageDLL(const QString& name) {
  LanguageDLL_ = name;
  common::createLanguageComponent(name);
  // The printing surface's preview names its pages in the new language.
  if (const auto page = common::loadres(254)) vspSet(vsp_, kVspPageCaption, *page);
  automation::errorState().clear();
}

void Report::setPatientID(const QVariant& value) {
  // The notice, the status and the patient read after it: one operation.
  automation::runOperation(this, [&] {
    const auto number = automation::cLng(value);
    if (!number) {
      // A patient that is no number would read no patient's settings, or the
      // file's first. The control says why and takes the value as written, so
      // that no report runs (for the patient before it, say) until a patient
      // number is written: the run refuses it with the same text.
      PatientID_ = value;
      markPropertyChanged(QStringLiteral("PatientID"));
      setstatus(invalidPatientText(value));
      automation::errorState().clear();
      return;
    }
    PatientID_ = value;
    markPropertyChanged(QStringLiteral("PatientID"));
    // The run in progress prints its own patient: this one counts from the next.
    if (running()) return;
    ReportPatient.lPatientID = number.value();
    database::db_init(database::objDBEngine(), database::objDatabase(), DatabaseName_, true, false);
    database::db_GetPatient(DatabaseName_, ReportPatient);
    CleanUp();
    automation::errorState().clear();
  });
}

void Report::setbgUnit(uchar unit) {
  if (deferredToRunEnd("bgUnit", [this, unit] { setbgUnit(unit); })) return;
  // The notice, then the value passed on to the glucose charts: one
  // operation, which a host that destroys the report in its answer ends.
  automation::runOperation(this, [&] {
    bgUnit_ = unit;
    markPropertyChanged(QStringLiteral("BGUnit"));
    forwardToChart(QStringLiteral("bgChart"), 0x68030031, qint32(unit));
    forwardToChart(QStringLiteral("bgDayChart"), 0x6803002B, QVariant::fromValue<uchar>(unit));
  });
}

void Report::setbgHyper(short value) {
  if (deferredToRunEnd("bgHyper", [this, value] { setbgHyper(value); })) return;
  // The notice, then the value passed on to the glucose charts: one
  // operation, which a host that destroys the report in its answer ends.
  automation::runOperation(this, [&] {
    bgHyper_ = value;
    markPropertyChanged(QStringLiteral("BGHyper"));
    forwardToChart(QStringLiteral("bgChart"), 0x68030051, value);
    forwardToChart(QStringLiteral("bgDayChart"), 0x6803004D, value);
  });
}

bool Report::deferredLimitToRunEnd(const char* property, const QVariant& value, std::function<void()> write) {
  // Kept for the run's end, where the value is taken as outside a run. A value
  // that is no number fails where it is written and is not kept: the host's
  // last write that was taken (kept before it) is the one done at the end.
  if (hostTurnOfRun()) toInt16(value);
  return deferredToRunEnd(property, std::move(write));
}

void Report::setbgHypo(const QVariant& value) {
  if (deferredLimitToRunEnd("bgHypo", value, [this, value] { setbgHypo(value); })) return;
  // The notice, then the value passed on to the glucose charts: one
  // operation, which a host that destroys the report in its answer ends.
  automation::runOperation(this, [&] {
    bgHypo_ = value;
    ++hypoWrites_;
    markPropertyChanged(QStringLiteral("BGHypo"));
    forwardToChart(QStringLiteral("bgChart"), 0x68030052, toInt16(value));
    forwardToChart(QStringLiteral("bgDayChart"), 0x6803004E, toInt16(value));
  });
}

void Report::setbgTargetmin(const QVariant& value) {
  if (deferredLimitToRunEnd("bgTargetmin", value, [this, value] { setbgTargetmin(value); })) return;
  // The notice, then the value passed on to the glucose charts: one
  // operation, which a host that destroys the report in its answer ends.
  automation::runOperation(this, [&] {
    bgTargetmin_ = value;
    markPropertyChanged(QStringLiteral("BGTargetMin"));
    forwardToChart(QStringLiteral("bgChart"), 0x6803004E, toInt16(value));
    forwardToChart(QStringLiteral("bgDayChart"), 0x6803004A, toInt16(value));
  });
}

void Report::setbgTargetmax(const QVariant& value) {
  if (deferredLimitToRunEnd("bgTargetmax", value, [this, value] { setbgTargetmax(value); })) return;
  // The notice, then the value passed on to the glucose charts: one
  // operation, which a host that destroys the report in its answer ends.
  automation::runOperation(this, [&] {
    bgTargetmax_ = value;
    markPropertyChanged(QStringLiteral("BGTargetMax"));
    forwardToChart(QStringLiteral("bgChart"), 0x6803004D, toInt16(value));
    forwardToChart(QStringLiteral("bgDayChart"), 0x68030049, toInt16(value));
  });
}

void Report::setbgAutoScale(const QVariant& value) {
  const bool on = automation::cBool(value).orThrow();
  if (deferredToRunEnd("bgAutoScale", [this, on] { setbgAutoScale(on); })) return;
  bgAutoScale_ = on;
}

void Report::setAction(short code) {
  // The surface may raise its events while it ends or prints the document,
  // then the notice: one operation of the report and its surface.
  automation::runOperation(this, {vsp_}, [&] {
    // An order to the surface while a run builds the document on it (ending,
    // abandoning or printing the document half built) is refused, as a second
    // run is: the run ends its document itself.
    if (!documentEnded_ && refusedDuringRun()) return;
    // The surface reports a printer that refuses through the error state; the
    // caller gets that failure, not a silent success.
    automation::errorState().clear();
    const automation::CallResult result = vspSet(vsp_, kVspAction, qint32(code));
    if (!result) throw *result.error();
    if (automation::errorState().failed())
      throw AutomationError(automation::errorState().number(), automation::errorState().description());
    markPropertyChanged(QStringLiteral("Action"));
  });
}

void Report::setstatus(const QString& text) {
  // The notice, then StatusChanged: one operation, which a host that
  // destroys the report in the notice ends there.
  automation::runOperation(this, [&] {
    status_ = text;
    markPropertyChanged(QStringLiteral("Status"));
    // The host's handler opens files as the host names them, not as a run holds them.
    const database::HostTurn host;
    automation::emitToHost(this, &Report::StatusChanged, status_);
  });
}

void Report::setHTMLOutputPath(const QString& path) {
  if (deferredToRunEnd("HTMLOutputPath", [this, path] { setHTMLOutputPath(path); })) return;
  // The notice, then the path completed: one operation.
  automation::runOperation(this, [&] {
    HTMLOutputPath_ = path;
    markPropertyChanged(QStringLiteral("HTMLOutputPath"));
    if (!path.endsWith(QLatin1Char('\\'))) setHTMLOutputPath(path + QLatin1Char('\\'));
  });
}

void Report::setLogoPicture(const QImage& picture) {
  if (deferredToRunEnd("LogoPicture", [this, picture] { setLogoPicture(picture); })) return;
  LogoPicture_ = picture;
  picLogo_ = picture;
  markPropertyChanged(QStringLiteral("LogoPicture"));
}

QImage logoOfFile(const QString& path) {
  QString error;
  QImage picture = files::readPictureFile(path, &error);
  if (picture.isNull() && error == files::notARegularFile(path)) automation::errorState().set(75, error);
  return picture;
}

void Report::setsCustomerLogo(const QString& path) {
  if (deferredToRunEnd("sCustomerLogo", [this, path] { setsCustomerLogo(path); })) return;
  // The notice, then the logo loaded: one operation.
  automation::runOperation(this, [&] {
    sCustomerLogo_ = path;
    markPropertyChanged(QStringLiteral("sCustomerLogo"));
    if (path.isEmpty()) return;
    const QImage loaded = logoOfFile(path);
    if (!loaded.isNull()) imgCustomerLogo_ = loaded;
  });
}

void Report::SetCustomerData(const QString& CustomerName, const QString& CustomerStreet,
                             const QString& CustomerCity, const QString& CustomerPhone,
                             const QString& CustomerLogo) {
  // Five writes, each with its notice: one operation.
  automation::runOperation(this, [&] {
    setsCustomerName(CustomerName);
    setsCustomerCity(CustomerCity);
    setsCustomerStreet(CustomerStreet);
    setsCustomerPhone(CustomerPhone);
    setsCustomerLogo(CustomerLogo);
  });
}

// ---- methods -------------------------------------------------------------------

void Report::CleanUp() {
  database::db_cleanup(database::objDBEngine(), database::objDatabase(), database::objRecordset());
}

QString Report::cUnit(short bgvalue, const QVariant& ud) const {
  const auto flag = automation::cInt(ud);
  const bool withUnit = flag && flag.value() == -1;
  if (bgUnit() != 0) {
    const QString text = common::mmol(QVariant(bgvalue));
    return withUnit ? text + QStringLiteral(" mmol/l") : text;
  }
  const QString text = QString::number(bgvalue);
  return withUnit ? text + QStringLiteral(" mg/dl") : text;
}

QVariant Report::GetVal(const QString& s) const {
  QString text = s;
  const qsizetype percent = text.indexOf(QLatin1Char('%'));
  if (percent >= 0) text = text.left(percent);
  // Val: blanks, tabs and line feeds are skipped; "." is the decimal point.
  QString compact;
  for (const QChar c : text)
    if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') compact.append(c);
  if (compact.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) ||
      compact.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) {
    const int base = compact[1].toUpper() == u'H' ? 16 : 8;
    auto isDigitOf = [base](QChar c) {
      return base == 16 ? (c.isDigit() || QStringLiteral("abcdefABCDEF").contains(c))
                        : (c >= u'0' && c <= u'7');
    };
    qsizetype end = 2;
    while (end < compact.size() && isDigitOf(compact[end])) ++end;
    bool ok = false;
    const qlonglong value = compact.mid(2, end - 2).toLongLong(&ok, base);
    return double(ok ? value : 0);
  }
  qsizetype end = 0;
  if (end < compact.size() && (compact[end] == u'+' || compact[end] == u'-')) ++end;
  while (end < compact.size() && compact[end].isDigit()) ++end;
  if (end < compact.size() && compact[end] == u'.') {
    ++end;
    while (end < compact.size() && compact[end].isDigit()) ++end;
  }
  if (end < compact.size() && (compact[end] == u'e' || compact[end] == u'E')) {
    qsizetype exponent = end + 1;
    if (exponent < compact.size() && (compact[exponent] == u'+' || compact[exponent] == u'-')) ++exponent;
    if (exponent < compact.size() && compact[exponent].isDigit()) {
      end = exponent;
      while (end < compact.size() && compact[end].isDigit()) ++end;
    }
  }
  bool ok = false;
  const double value = compact.left(end).toDouble(&ok);
  return ok ? value : 0.0;
}

QObject* Report::GetPreviewObject() const {
  return vsp_;
}

// ---- printer set-up, quality presets and preview ---------------------------

short Report::PageCount() const {
  const auto result = vspGet(vsp_, kVspPageCount);
  const auto count = automation::cInt(result.value());
  return result && count ? count.value() : 0;
}

bool Report::Preview() const {
  const auto result = vspGet(vsp_, kVspPreview);
  result.throwIfFailed();
  return result.value().toBool();
}

void Report::setPreview(bool on) {
  // The notice, then the repaint: one operation.
  automation::runOperation(this, [&] {
    vspSet(vsp_, kVspPreview, on).throwIfFailed();
    surfaceSettings_.preview = on;
    markPropertyChanged(QStringLiteral("Preview"));
    update();
  });
}

void Report::setZoom(short zoom) {
  // The notice, then the surface and the repaint: one operation.
  automation::runOperation(this, [&] {
    Zoom_ = zoom;
    markPropertyChanged(QStringLiteral("Zoom"));
    vspSet(vsp_, kVspZoom, double(Zoom_)).throwIfFailed();
    update();
  });
}

void Report::setDevice(const QString& name) {
  if (deferredToRunEnd("Device", [this, name] { setDevice(name); })) return;
  // The notice, then the surface and its defaults: one operation.
  automation::runOperation(this, [&] {
    Device_ = name;
    markPropertyChanged(QStringLiteral("Device"));
    vspSet(vsp_, kVspDevice, name);
    GetDefaultQualityMode();
  });
}

int Report::ColorMode() const {
  const auto result = vspGet(vsp_, kVspColorMode);
  const auto mode = automation::cLng(result.value());
  return result && mode ? mode.value() : 0;
}

void Report::setColorMode(int mode) {
  if (deferredToRunEnd("ColorMode", [this, mode] { setColorMode(mode); })) return;
  // The notice, then the surface: one operation.
  automation::runOperation(this, [&] {
    surfaceSettings_.colorMode = mode;
    markPropertyChanged(QStringLiteral("ColorMode"));
    vspSet(vsp_, kVspColorMode, mode);
    automation::errorState().clear();
  });
}

QVariant Report::SetQualityMode(short iQMode) {
  struct Preset {
    int quality;  // kDefault: the stored printer default
    int output;
    int colour;
  };
  constexpr int kDefault = 0x7FFF;  // the stored printer default
  static constexpr Preset kPresets[] = {
      {kDefault, kDefault, kDefault},
      {kDefault, kDefault, 1},
      {-4, 1, 2},
      {-4, 1, 1},
      {-3, 1, 2},
      {-3, 1, 1},
      {-2, 1, 2},
      {-2, 1, 1},
      {-4, 2, 2},
      {-4, 2, 1},
      {-4, 2, 2},
      {-4, 2, 1},
  };
  if (iQMode < 0 || iQMode >= qint16(std::size(kPresets))) return {};
  // The printing surface's quality and colours of a run are those of its start.
  if (deferredToRunEnd("SetQualityMode", [this, iQMode] { SetQualityMode(iQMode); })) return {};
  const Preset& preset = kPresets[iQMode];
  surfaceSettings_.quality = qint32(preset.quality == kDefault ? defaultQuality_ : preset.quality);
  surfaceSettings_.output = qint32(preset.output == kDefault ? defaultOutputSetting_ : preset.output);
  surfaceSettings_.colorMode = qint32(preset.colour == kDefault ? defaultColorMode_ : preset.colour);
  vspSet(vsp_, kVspPrintQuality, *surfaceSettings_.quality);
  vspSet(vsp_, kVspOutputSetting, *surfaceSettings_.output);
  vspSet(vsp_, kVspColorMode, *surfaceSettings_.colorMode);
  automation::errorState().clear();
  return {};
}

void Report::GetDefaultQualityMode() {
  const auto output = automation::cInt(vspGet(vsp_, kVspOutputSetting).value());
  if (output) defaultOutputSetting_ = output.value();
  const auto quality = automation::cInt(vspGet(vsp_, kVspPrintQuality).value());
  if (quality) defaultQuality_ = quality.value();
  defaultColorMode_ = 2;
  automation::errorState().clear();
}

// ---- lifecycle ---------------------------------------------------------------

void Report::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) setCancelPreview(true);
  event->accept();
}

void Report::resizeEvent(QResizeEvent* event) {
  Control::resizeEvent(event);
  cmdPrinterSetup_->move(width() - cmdPrinterSetup_->width(), height() - cmdPrinterSetup_->height());
}

void Report::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  if (!vsp_->property("Preview").toBool() || vsp_->pageCount() == 0) return;
  painter.drawImage(QPointF(0, 0), vsp_->previewImage());
  setToolTip(vsp_->previewPageText());
}

}  // namespace zevaro::report
