/*
 * Holds the published face of the analysing chart control: the table of member ids, the start-up
 * state, the property setters and the conversions for colours and units. A property write runs
 * through a setter into a field and, for most properties, on to the host through the store
 * functions of ChartControl. The display switches and the analysis type also bring the menus up to
 * date, grouped into one operation so that the host hears of a finished change. While loading_ is
 * set, the setters that touch menus, limit lines or change marks directly leave those alone.
 * Values that arrive as variants are converted first, so a bad one raises an error before a field
 * changes.
 */
#include "charts/analysis/analysis_chart.h"

#include "charts/framework/chart_line.h"
#include "charts/framework/chart_overlays.h"
#include "charts/framework/picture_view.h"
#include "common/library_state.h"
#include "common/units.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/dispatch_table.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/automation/operation.h"
#include "platform/canvas/int_range.h"

namespace zevaro::charts {

ZEVARO_REGISTER_CONTROL(AnalyzingChart, "bgAnalyzingChart");

namespace {

// Design colour of both limit lines.
constexpr canvas::OleColor kLimitLineColor = 0x000000FF;
// A design-mode write of a property that may only be written at run time.
constexpr long kSetNotSupportedAtDesignTime = 382;

// Converts by the Automation rules and throws when the value is no date. The callers assign the
// result, so after an error their field keeps its old value.
automation::OleDate dateArgument(const QVariant& value) {
  return automation::cDate(value).orThrow();
}

// Member ids of the published interface: properties 0x68030000, methods
// 0x60030000 and public variables 0x40030000 plus the member's number.
constexpr qint32 prop(qint32 n) {
  // The number is added to the base: prop(0x53) is 0x68030053, the id of LanguageDLL.
  return 0x68030000 + n;
}
// Same scheme with the base for methods: method(0x58) is 0x60030058, the id of getBGColor.
constexpr qint32 method(qint32 n) {
  return 0x60030000 + n;
}

}  // namespace

// Built on the first call and shared by all charts, so the returned pointer stays valid until the
// program ends. Clients may bind by number, so an id must keep its member: a new member takes an
// unused number, as StartTime does with 0x84, and none is renumbered. Font carries -512, the stock
// id that Automation reserves for it.
const automation::DispatchTable* AnalyzingChart::dispatchTable() const {
  static const automation::DispatchTable table = {
      {0x40030003, "CurrentBG"},
      {0x40030023, "nDays"},
      {prop(0x53), "LanguageDLL"},
      {method(0x58), "getBGColor"},
      {method(0x59), "draw"},
      {method(0x5F), "PrintGraph"},
      {method(0x60), "PrintGlucose"},
      {method(0x6E), "CleanUp"},
      {prop(0x52), "bgShowTargetArea"},
      {prop(0x51), "ShowGridX"},
      {prop(0x50), "ShowGridY"},
      {prop(0x4F), "ShowMarquee"},
      {prop(0x4E), "bgHypo"},
      {prop(0x4D), "bgHyper"},
      {prop(0x4C), "datefrom"},
      {prop(0x4B), "DateUntil"},
      {prop(0x4A), "bgTargetmin"},
      {prop(0x49), "bgTargetmax"},
      {prop(0x48), "colorBGTargetArea"},
      {prop(0x47), "CurrentDate"},
      {prop(0x46), "DisplayMaxBG"},
      {prop(0x45), "AxisY2"},
      {prop(0x44), "colorBGHypo"},
      {prop(0x43), "colorBGHyper"},
      {prop(0x42), "colorBGTarget"},
      {prop(0x41), "ConnectBG"},
      {prop(0x40), "colorBGLine"},
      {prop(0x3F), "ShowDataToolTip"},
      {prop(0x3E), "AxisY"},
      {prop(0x3D), "Zoom"},
      {prop(0x3C), "PatientID"},
      {prop(0x3B), "ShowGlucose"},
      {prop(0x3A), "ShowGlucoseCont"},
      {prop(0x39), "ShowMedicalData"},
      {prop(0x38), "ShowActivities"},
      {prop(0x37), "colorInsulin1"},
      {prop(0x36), "colorInsulin2"},
      {prop(0x35), "colorInsulinRapid"},
      {prop(0x34), "colorIntakes"},
      {method(0x7D), "mgr"},
      {method(0x7E), "mmol"},
      {prop(0x33), "Picture"},
      {prop(0x32), "BackColor"},
      {prop(0x31), "graphtype"},
      {prop(0x30), "Days"},
      {prop(0x2F), "TimeFrom"},
      {prop(0x2E), "TimeUntil"},
      {prop(0x2D), "colorGrid"},
      {method(0x7F), "SavePic"},
      {prop(0x2C), "Printer"},
      {prop(0x2B), "bgUnit"},
      {prop(0x2A), "nBG"},
      {prop(0x29), "sd"},
      {prop(0x28), "nBGHypo"},
      {prop(0x27), "nBGHyper"},
      {prop(0x26), "nBGTarget"},
      {method(0x81), "GetStats"},
      {prop(0x25), "BGAVG"},
      {prop(0x24), "ShowGlucoseHypoLine"},
      {prop(0x23), "ShowGlucoseHyperLine"},
      {prop(0x22), "BorderStyle"},
      {prop(0x21), "fontname"},
      {prop(0x20), "fontsize"},
      {-512, "Font"},
      {prop(0x1F), "DatabaseName"},
      {prop(0x1E), "bgscalemax"},
      {prop(0x1D), "bgAutoScale"},
      {prop(0x1C), "REGROOT"},
      {prop(0x1B), "BackColorGraph"},
      {prop(0x1A), "ShowInsulin1"},
      {prop(0x19), "ShowInsulin2"},
      {prop(0x18), "ShowInsulinRapid"},
      {prop(0x17), "ShowIntakes"},
      {prop(0x16), "Criteria"},
      {prop(0x15), "DBPW"},
      {prop(0x14), "CurrentID"},
      {prop(0x13), "CurrentDataType"},
      {prop(0x12), "AllowCustomize"},
      {prop(0x11), "AllowAddNew"},
      {prop(0x10), "AllowEdit"},
      {prop(0x0F), "AllowDelete"},
      {prop(0x0E), "ConfirmDelete"},
      {prop(0x0D), "EditOnClick"},
      {prop(0x0C), "ShowGlucoseAVGLine"},
      {method(0x83), "RefreshData"},
      {prop(0x0B), "AllowFullScreen"},
      {prop(0x0A), "ShowHypoLine"},
      {prop(0x09), "ShowHyperLine"},
      {prop(0x08), "lstEvents"},
      {prop(0x07), "LockImportedData"},
      {prop(0x06), "ShowGlucoseMinLine"},
      {prop(0x05), "ShowGlucoseMaxLine"},
      {prop(0x04), "ProfiMode"},
      {prop(0x03), "UserEventList"},
      {prop(0x02), "Show24hMode"},
      {prop(0x01), "ShowDots"},
      {prop(0x00), "ShowBars"},
      {prop(0x84), "StartTime"},
  };
  return &table;
}

AnalyzingChart::AnalyzingChart(QWidget* parent)
    : ChartControl(parent),
      lineHypo_(new ChartLine(graphView(), kLimitLineColor, 2)),
      lineHyper_(new ChartLine(graphView(), kLimitLineColor, 2)) {
  // Both limit lines start hidden; the setters for the hypo and hyper lines show them.
  lineHypo_->hide();
  lineHyper_->hide();
  createInteraction();
  // The flag marks the number as an index of a system colour rather than an RGB value, so the text
  // follows the desktop's window colours. The printout gets a background as well.
  graph().setForeColor(canvas::kSystemColorFlag | canvas::kColorWindowText);
  printout().setForeColor(canvas::kSystemColorFlag | canvas::kColorWindowText);
  printout().setBackColor(canvas::kSystemColorFlag | canvas::kColorWindow);
  // The hidden picture of off-screen drawings keeps its design size
  // whatever size the control takes.
  fitPrintoutToDesign();
  // Start-up: a period of two months from now, replaced by the defaults or
  // the saved properties before a host sees it.
  const QDateTime now = QDateTime::currentDateTime();
  // Both ends come from one reading of the clock, so they lie exactly two calendar months apart.
  datefrom_ = automation::toOleDateTime(now);
  DateUntil_ = automation::toOleDateTime(now.addMonths(2));
}

// CleanUp is also a published method, so a host may already have called it by the time the
// destructor does.
AnalyzingChart::~AnalyzingChart() {
  CleanUp();
}

// Hides the function of the same name in ChartControl and calls it with its class name; without
// that qualifier the call would come back here without end. The setters of the display switches
// use this version, the plain properties go straight to store.
template <typename T>
void AnalyzingChart::storeSwitch(T& field, const T& value, const char* key) {
  // The menus follow the switch before the host hears of it; their refresh
  // writes the switches the analysis type fixes, and each of those writes
  // tells the host too: one operation of the chart.
  automation::runOperation(this, [&] { ChartControl::storeSwitch(field, value, key); });
}

// The picture depends on the size of the view, so a new size needs a new drawing.
void AnalyzingChart::graphResized() {
  draw(0);
}

// clang-format off
void AnalyzingChart::setbgShowTargetArea(bool v) { store(bgShowTargetArea_, v, "bgShowTargetArea"); }
// These setters hand store the field, the new value and the property's name as text. No range is
// checked: limits, colours and scales are taken as they come.
void AnalyzingChart::setShowGridX(bool v) { store(ShowGridX_, v, "ShowGridX"); }
void AnalyzingChart::setShowGridY(bool v) { store(ShowGridY_, v, "ShowGridY"); }
void AnalyzingChart::setShowMarquee(bool v) { store(ShowMarquee_, v, "ShowMarquee"); }
void AnalyzingChart::setbgHypo(short v) { store(bgHypo_, v, "bgHypo"); }
void AnalyzingChart::setbgHyper(short v) { store(bgHyper_, v, "bgHyper"); }
void AnalyzingChart::setbgTargetmin(short v) { store(bgTargetmin_, v, "bgTargetmin"); }
void AnalyzingChart::setbgTargetmax(short v) { store(bgTargetmax_, v, "bgTargetmax"); }
void AnalyzingChart::setcolorBGTargetArea(quint32 v) { store(colorBGTargetArea_, v, "colorBGTargetArea"); }
void AnalyzingChart::setDisplayMaxBG(short v) { store(DisplayMaxBG_, v, "DisplayMaxBG"); }
// The enum is kept as a plain 32-bit number, so it is converted before it is compared or stored;
// AxisY does the same.
void AnalyzingChart::setAxisY2(AxisMode v) { store(AxisY2_, qint32(v), "AxisY2"); }
void AnalyzingChart::setcolorBGHypo(quint32 v) { store(colorBGHypo_, v, "colorBGHypo"); }
void AnalyzingChart::setcolorBGHyper(quint32 v) { store(colorBGHyper_, v, "colorBGHyper"); }
void AnalyzingChart::setcolorBGTarget(quint32 v) { store(colorBGTarget_, v, "colorBGTarget"); }
void AnalyzingChart::setConnectBG(bool v) { store(ConnectBG_, v, "ConnectBG"); }
void AnalyzingChart::setcolorBGLine(quint32 v) { store(colorBGLine_, v, "colorBGLine"); }
void AnalyzingChart::setShowDataToolTip(bool v) { store(ShowDataToolTip_, v, "ShowDataToolTip"); }
void AnalyzingChart::setAxisY(AxisMode v) { store(AxisY_, qint32(v), "AxisY"); }
void AnalyzingChart::setZoom(bool v) { store(Zoom_, v, "Zoom"); }
void AnalyzingChart::setPatientID(const QVariant& v) { store(PatientID_, v, "PatientID"); }
// A display switch, so it goes through storeSwitch and the menus follow; with store alone they
// would still show the old state.
void AnalyzingChart::setShowGlucose(bool v) { storeSwitch(ShowGlucose_, v, "ShowGlucose"); }
void AnalyzingChart::setShowGlucoseCont(bool v) { storeSwitch(ShowGlucoseCont_, v, "ShowGlucoseCont"); }
void AnalyzingChart::setShowMedicalData(bool v) { storeSwitch(ShowMedicalData_, v, "ShowMedicalData"); }
// The value is a variant and is stored unconverted, but it takes the same way as the Boolean
// switches.
void AnalyzingChart::setShowActivities(const QVariant& v) { storeSwitch(ShowActivities_, v, "ShowActivities"); }
void AnalyzingChart::setcolorInsulin1(quint32 v) { store(colorInsulin1_, v, "colorInsulin1"); }
void AnalyzingChart::setcolorInsulin2(quint32 v) { store(colorInsulin2_, v, "colorInsulin2"); }
void AnalyzingChart::setcolorInsulinRapid(quint32 v) { store(colorInsulinRapid_, v, "colorInsulinRapid"); }
void AnalyzingChart::setcolorIntakes(quint32 v) { store(colorIntakes_, v, "colorIntakes"); }
void AnalyzingChart::setBackColor(quint32 v) { store(BackColor_, v, "BackColor"); }
void AnalyzingChart::setDays(const QString& v) { store(Days_, v, "Days"); }
void AnalyzingChart::setcolorGrid(quint32 v) { store(colorGrid_, v, "colorGrid"); }
void AnalyzingChart::setbgUnit(const QVariant& v) { store(bgUnit_, v, "bgUnit"); }
// The statistics fields such as nBG, sd and BGAVG are variants, so a host can write them too, and
// no conversion takes place here.
void AnalyzingChart::setnBG(const QVariant& v) { store(nBG_, v, "nBG"); }
void AnalyzingChart::setsd(const QVariant& v) { store(sd_, v, "sd"); }
void AnalyzingChart::setnBGHypo(const QVariant& v) { store(nBGHypo_, v, "nBGHypo"); }
void AnalyzingChart::setnBGHyper(const QVariant& v) { store(nBGHyper_, v, "nBGHyper"); }
void AnalyzingChart::setnBGTarget(const QVariant& v) { store(nBGTarget_, v, "nBGTarget"); }
void AnalyzingChart::setBGAVG(const QVariant& v) { store(BGAVG_, v, "BGAVG"); }
void AnalyzingChart::setDatabaseName(const QString& v) { store(DatabaseName_, v, "DatabaseName"); }
void AnalyzingChart::setbgscalemax(short v) { store(bgscalemax_, v, "bgscalemax"); }
void AnalyzingChart::setbgAutoScale(bool v) { store(bgAutoScale_, v, "bgAutoScale"); }
void AnalyzingChart::setBackColorGraph(quint32 v) { store(BackColorGraph_, v, "BackColorGraph"); }
void AnalyzingChart::setShowInsulin1(bool v) { storeSwitch(ShowInsulin1_, v, "ShowInsulin1"); }
void AnalyzingChart::setShowInsulin2(bool v) { storeSwitch(ShowInsulin2_, v, "ShowInsulin2"); }
void AnalyzingChart::setShowInsulinRapid(bool v) { storeSwitch(ShowInsulinRapid_, v, "ShowInsulinRapid"); }
void AnalyzingChart::setShowIntakes(bool v) { storeSwitch(ShowIntakes_, v, "ShowIntakes"); }
void AnalyzingChart::setCriteria(const QString& v) { store(Criteria_, v, "Criteria"); }
void AnalyzingChart::setCurrentID(int v) { store(CurrentID_, v, "CurrentID"); }
void AnalyzingChart::setCurrentDataType(short v) { store(CurrentDataType_, v, "CurrentDataType"); }
void AnalyzingChart::setAllowCustomize(bool v) { store(AllowCustomize_, v, "AllowCustomize"); }
void AnalyzingChart::setAllowAddNew(bool v) { store(AllowAddNew_, v, "AllowAddNew"); }
void AnalyzingChart::setAllowEdit(bool v) { store(AllowEdit_, v, "AllowEdit"); }
void AnalyzingChart::setAllowDelete(bool v) { store(AllowDelete_, v, "AllowDelete"); }
void AnalyzingChart::setConfirmDelete(bool v) { store(ConfirmDelete_, v, "ConfirmDelete"); }
void AnalyzingChart::setEditOnClick(bool v) { store(EditOnClick_, v, "EditOnPopup"); }
void AnalyzingChart::setShowGlucoseAVGLine(bool v) { store(ShowGlucoseAVGLine_, v, "ShowGlucoseAVGLine"); }
void AnalyzingChart::setAllowFullScreen(bool v) { store(AllowFullScreen_, v, "AllowFullScreen"); }
void AnalyzingChart::setlstEvents(const QString& v) { store(lstEvents_, v, "lstEvents"); }
void AnalyzingChart::setShowGlucoseMinLine(bool v) { store(ShowGlucoseMinLine_, v, "ShowGlucoseMinLine"); }
void AnalyzingChart::setShowGlucoseMaxLine(bool v) { store(ShowGlucoseMaxLine_, v, "ShowGlucoseMaxLine"); }
void AnalyzingChart::setProfiMode(bool v) { store(ProfiMode_, v, "ProfiMode"); }
// clang-format on

// These four only store: they are not saved with the control.
void AnalyzingChart::setdatefrom(const QVariant& v) {
  datefrom_ = dateArgument(v);
}

// The end is not compared with datefrom_, so a host can move the period by writing the two dates
// in either order.
void AnalyzingChart::setDateUntil(const QVariant& v) {
  DateUntil_ = dateArgument(v);
}

void AnalyzingChart::setUserEventList(const QString& v) {
  UserEventList_ = v;
}

void AnalyzingChart::setShow24hMode(bool v) {
  Show24hMode_ = v;
}

void AnalyzingChart::setStartTime(short v) {
  StartTime_ = v;
}

void AnalyzingChart::setTimeFrom(const QVariant& v) {
  // The conversion runs before store is entered, so a value that is no time changes nothing and
  // tells nobody.
  store(TimeFrom_, dateArgument(v), "TimeFrom");
}

void AnalyzingChart::setTimeUntil(const QVariant& v) {
  store(TimeUntil_, dateArgument(v), "TimeUntil");
}

void AnalyzingChart::setCurrentDate(const QVariant& v) {
  // At design time the property is refused with error 382. Loading is exempt, because it also
  // writes properties while the host is not in user mode.
  if (!loading_ && !ambientUserMode())
    throw automation::AutomationError(kSetNotSupportedAtDesignTime,
                                      QStringLiteral("Can't set at design time"));
  store(CurrentDate_, dateArgument(v), "CurrentDate");
}

// Wrapped in one operation because UpdateMenus can write further switches, whose setters open
// operations of their own.
void AnalyzingChart::setgraphtype(const QVariant& v) {
  automation::runOperation(this, [&] {
    // Converted and written first, so that UpdateMenus already works with the new analysis type. A
    // value that is no integer throws here, before the menus or the host are involved.
    graphtype_ = automation::cInt(v).orThrow();
    // While the properties are being loaded the field alone is set; neither the menus nor the host
    // take part.
    if (loading_) return;
    // The menus of the analysis fix some of its display switches: the host
    // hears of the analysis and of them once all of them are written.
    changeThenTell([&] {
      tellHost(QStringLiteral("graphtype"));
      UpdateMenus();
    });
  });
}

// Keeps the pointer alone: the object is neither copied nor given a new parent here.
void AnalyzingChart::setPrinter(QObject* v) {
  Printer_ = v;
  if (!loading_) markPropertyChanged(QStringLiteral("Printer"));
}

// This property and ShowHypoLine have fields of their own but move the same line, so the last
// write decides what is seen. With this one set to true and then ShowHypoLine to false, the line
// is hidden while this field still reads true.
void AnalyzingChart::setShowGlucoseHypoLine(bool v) {
  automation::runOperation(this, [&] {
    store(ShowGlucoseHypoLine_, v, "ShowGlucoseHypoLine");
    // Inside the operation, so the line has changed by the time the operation ends. During loading
    // the line stays as it was.
    if (!loading_) lineHypo_->setVisible(v);
  });
}

// Shares lineHyper_ with ShowHyperLine in the same way as the hypo pair shares its line.
void AnalyzingChart::setShowGlucoseHyperLine(bool v) {
  automation::runOperation(this, [&] {
    store(ShowGlucoseHyperLine_, v, "ShowGlucoseHyperLine");
    if (!loading_) lineHyper_->setVisible(v);
  });
}

void AnalyzingChart::setShowHypoLine(bool v) {
  automation::runOperation(this, [&] {
    store(ShowHypoLine_, v, "ShowHypoLine");
    if (!loading_) lineHypo_->setVisible(v);
  });
}

void AnalyzingChart::setShowHyperLine(bool v) {
  automation::runOperation(this, [&] {
    store(ShowHyperLine_, v, "ShowHyperLine");
    if (!loading_) lineHyper_->setVisible(v);
  });
}

// The property takes a variant, so numbers and texts that Automation accepts as Boolean work too.
// Anything else throws before the field is touched.
void AnalyzingChart::setShowDots(const QVariant& v) {
  store(ShowDots_, automation::cBool(v).orThrow(), "ShowDots");
}

void AnalyzingChart::setShowBars(const QVariant& v) {
  store(ShowBars_, automation::cBool(v).orThrow(), "ShowBars");
}

// Besides the chart's own field this writes the program-wide setting, also during loading. With
// several charts the last one written decides for whatever reads the shared value.
void AnalyzingChart::setLockImportedData(bool v) {
  store(LockImportedData_, v, "LockImportedData");
  common::library().bLockImported = v;
}

// Any value other than 0 gives the same one-pixel border. The style sheet of the view is replaced
// as a whole, so a further style set on it elsewhere would be lost here.
void AnalyzingChart::setBorderStyle(short v) {
  BorderStyle_ = v;
  graphView()->setStyleSheet(v != 0 ? QStringLiteral("border: 1px solid black") : QString());
  if (!loading_) markPropertyChanged(QStringLiteral("BorderStyle"));
}

// The chart keeps no font fields: name, size and font are read from the picture and written to it,
// so the three properties cannot drift apart.
QString AnalyzingChart::fontname() const {
  return graph().fontname();
}

float AnalyzingChart::fontsize() const {
  return float(graph().fontsize());
}

QFont AnalyzingChart::Font() const {
  return graph().font();
}

void AnalyzingChart::setfontname(const QString& v) {
  graph().setFontname(v);
  if (!loading_) markPropertyChanged(QStringLiteral("FontName"));
}

// The size belongs to the picture on screen; the printout is not touched here.
void AnalyzingChart::setfontsize(float v) {
  graph().setFontsize(v);
  if (!loading_) markPropertyChanged(QStringLiteral("FontSize"));
}

// Takes over family, size, bold, italic and underline one by one; other traits of the font, such
// as strikeout, are not carried over.
void AnalyzingChart::setFont(const QFont& v) {
  canvas::Canvas& picture = graph();
  picture.setFontname(v.family());
  // A font whose size was given in pixels reports -1 here; the picture then keeps the size it had.
  if (v.pointSizeF() > 0) picture.setFontsize(v.pointSizeF());
  picture.setFontBold(v.bold());
  picture.setFontItalic(v.italic());
  picture.setFontUnderline(v.underline());
  markPropertyChanged(QStringLiteral("Font"));
}

// Starts from the target colour and lets a crossed limit replace it. Both limits belong to the
// target range: with 70 and 180, the value 69 gets the hypo colour, 70 and 180 the target colour
// and 181 the hyper colour. The hyper test comes last, so it wins if the limits overlap.
qint32 AnalyzingChart::getBGColor(short wyc) const {
  quint32 color = colorBGTarget_;
  if (wyc < bgHypo_) color = colorBGHypo_;
  if (wyc > bgHyper_) color = colorBGHyper_;
  // The interface hands colours out as signed numbers; classColor turns the result back into an
  // unsigned one.
  return qint32(color);
}

// The value is brought to a whole number before the limits are applied, so drawn values are
// classed by the same rule a host gets from getBGColor.
quint32 AnalyzingChart::classColor(double value) const {
  return quint32(getBGColor(canvas::truncatedShort(value)));
}

// Takes a value in mg/dl and writes it in the chart's unit. With bgUnit 1 it is converted to
// mmol/l; otherwise, and also when bgUnit does not convert to a number, the value stays in mg/dl
// and is written without decimals, so 123.4 gives "123".
QString AnalyzingChart::mmol(const QVariant& mg) const {
  // A missing value counts as 0 and is still formatted; one that cannot be read as a number gives
  // an empty text instead of an error.
  const auto value = automation::cDbl(mg.isValid() ? mg : QVariant(0));
  if (!value) return QString();
  const auto unit = automation::cInt(bgUnit_);
  if (unit && unit.value() == 1) return common::mmol(value.value());
  return automation::oleFormat(value.value(), QStringLiteral("0"));
}

// The way back from mmol/l to mg/dl. It does not look at bgUnit, so the argument has to be in
// mmol/l whatever the chart displays. A missing value counts as 0, as in mmol.
QString AnalyzingChart::mgr(const QVariant& mmg) const {
  const auto value = automation::cDbl(mmg.isValid() ? mmg : QVariant(0));
  if (!value) return QString();
  // The common conversion's whole mg/dl, written with at least two digits.
  const auto mgdl = common::mgdlOfMmol(value.value());
  // The common conversion may give no result; the caller then gets an empty text, as for a value
  // that is no number.
  if (!mgdl) return QString();
  // The pattern pads with a zero, so a result of 5 is written "05", while 100 stays "100".
  return automation::oleFormat(*mgdl, QStringLiteral("00"));
}

}  // namespace zevaro::charts
