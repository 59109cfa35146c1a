/*
 * Sets up the glucose chart's limit lines and takes in the property values written to it. Most
 * setters are one call to store or storeSwitch with the field, the value and the bag key; those
 * with a side effect, such as showing a line, hiding the marquee or raising an event, are written
 * out after the list. The written-out setters that test loading_ before marking a change keep the
 * value but report nothing while it is set. Date arguments are converted before they are stored,
 * so a bad one throws and leaves the old value in place.
 */
#include "charts/bgchart/glucose_chart.h"

#include "charts/bgchart/bg_tooltips.h"
#include "charts/framework/chart_line.h"
#include "charts/framework/picture_view.h"
#include "common/library_state.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/automation/operation.h"

namespace zevaro::charts {

ZEVARO_REGISTER_CONTROL(GlucoseChart, "bgChart");

namespace {

// Design colours of the limit lines.
constexpr canvas::OleColor kHypoLineColor = 0x00FFFF00;
// An OLE colour keeps red in its lowest byte, then green, then blue. This one is therefore pure
// red, and 0x00FFFF00 above is full green and blue without red, which is cyan.
constexpr canvas::OleColor kHyperLineColor = 0x000000FF;
// A design-mode write of a property that may only be written at run time.
constexpr long kSetNotSupportedAtDesignTime = 382;

}  // namespace

// Both lines are created over graphView(), so the base class has to be constructed first, as the
// initialiser order ensures. createInteraction runs in the body, when the lines exist and the
// other members hold their starting values.
GlucoseChart::GlucoseChart(QWidget* parent)
    : ChartControl(parent),
      lineHypo_(new ChartLine(graphView(), kHypoLineColor, 2)),
      lineHyper_(new ChartLine(graphView(), kHyperLineColor, 2)) {
  createInteraction();
}

// CleanUp is called here and not left to the base class because the fields of this class still
// exist in this body; they are destroyed right after it, before the base destructor runs.
GlucoseChart::~GlucoseChart() {
  CleanUp();
}

// Throws when the value cannot be read as a date. The setters call it inside the argument list of
// store, so the throw comes before the field is touched and before a change is reported.
automation::OleDate GlucoseChart::dateArgument(const QVariant& value) const {
  return automation::cDate(value).orThrow();
}

QString GlucoseChart::FormatGlucoseMgdl(const QVariant& value) const {
  // The charts:: prefix is needed: inside the class the plain name finds this member first, which
  // takes only one argument and hides the free function.
  return charts::FormatGlucoseMgdl(value, bgUnit_);
}

// The marquee is hidden first because its rectangle belongs to the old size of the graph; the
// chart is then drawn again for the new one.
void GlucoseChart::graphResized() {
  marquee_->hide();
  draw(0);
}

// clang-format off
void GlucoseChart::setbgShowTargetArea(bool v) { storeSwitch(bgShowTargetArea_, v, "bgShowTargetArea"); }
void GlucoseChart::setShowGridX(bool v) { store(ShowGridX_, v, "ShowGridX"); }
void GlucoseChart::setShowGridY(bool v) { store(ShowGridY_, v, "ShowGridY"); }
// The last argument is the bag key, which may be spelled differently from the property: bgHypo
// goes under "BGHypo", and further down bgscalemax under "bgScaleMax". Changing a key to match its
// property would report the change under another name.
void GlucoseChart::setbgHypo(short v) { store(bgHypo_, v, "BGHypo"); }
void GlucoseChart::setbgHyper(short v) { store(bgHyper_, v, "BGHyper"); }
void GlucoseChart::setbgTargetmin(short v) { store(bgTargetmin_, v, "BGTargetMin"); }
void GlucoseChart::setbgTargetmax(short v) { store(bgTargetmax_, v, "BGTargetMax"); }
void GlucoseChart::setcolorBGTargetArea(quint32 v) { store(colorBGTargetArea_, v, "colorBGTargetArea"); }
void GlucoseChart::setDisplayMaxBG(short v) { store(DisplayMaxBG_, v, "DisplayMaxBG"); }
void GlucoseChart::setcolorBGHypo(quint32 v) { store(colorBGHypo_, v, "colorBGHypo"); }
void GlucoseChart::setcolorBGHyper(quint32 v) { store(colorBGHyper_, v, "colorBGHyper"); }
void GlucoseChart::setcolorBGTarget(quint32 v) { store(colorBGTarget_, v, "colorBGTarget"); }
void GlucoseChart::setDatabaseName(const QString& v) { store(DatabaseName_, v, "DatabaseName"); }
void GlucoseChart::setConnectBG(bool v) { store(ConnectBG_, v, "ConnectBG"); }
void GlucoseChart::setcolorBGLine(quint32 v) { store(colorBGLine_, v, "colorBGLine"); }
void GlucoseChart::setShowDataToolTip(bool v) { store(ShowDataToolTip_, v, "ShowDataToolTip"); }
// The enum properties are cast to qint32 because their fields are plain integers in the inputs
// structure, which does not know the enums of this class. The getters cast them back.
void GlucoseChart::setAxisY(AxisMode v) { store(AxisY_, qint32(v), "AxisY"); }
void GlucoseChart::setBackColorGraph(quint32 v) { store(BackColorGraph_, v, "BackColorGraph"); }
void GlucoseChart::setZoom(bool v) { store(Zoom_, v, "Zoom"); }
void GlucoseChart::setPatientID(const QVariant& v) { store(PatientID_, v, "PatientID"); }
// The series switches go through storeSwitch and not store, since the context menu has to be
// rebuilt when one of them changes. A new series switch needs the same call.
void GlucoseChart::setShowGlucose(bool v) { storeSwitch(ShowGlucose_, v, "ShowGlucose"); }
void GlucoseChart::setShowGlucoseCont(bool v) { storeSwitch(ShowGlucoseCont_, v, "ShowGlucoseCont"); }
void GlucoseChart::setShowIntakes(bool v) { storeSwitch(ShowIntakes_, v, "ShowIntakes"); }
void GlucoseChart::setShowMedicalData(bool v) { storeSwitch(ShowMedicalData_, v, "ShowMedicalData"); }
void GlucoseChart::setShowActivities(const QVariant& v) { storeSwitch(ShowActivities_, v, "ShowActivities"); }
void GlucoseChart::setShowInsulin1(bool v) { storeSwitch(ShowInsulin1_, v, "ShowInsulin1"); }
void GlucoseChart::setShowInsulin2(bool v) { storeSwitch(ShowInsulin2_, v, "ShowInsulin2"); }
void GlucoseChart::setShowInsulinRapid(bool v) { storeSwitch(ShowInsulinRapid_, v, "ShowInsulinRapid"); }
void GlucoseChart::setcolorInsulin1(quint32 v) { store(colorInsulin1_, v, "colorInsulin1"); }
void GlucoseChart::setcolorInsulin2(quint32 v) { store(colorInsulin2_, v, "colorInsulin2"); }
void GlucoseChart::setcolorInsulinRapid(quint32 v) { store(colorInsulinRapid_, v, "colorInsulinRapid"); }
void GlucoseChart::setbgUnit(AxisMode v) { store(bgUnit_, qint32(v), "bgUnit"); }
void GlucoseChart::setcolorIntakes(quint32 v) { store(colorIntakes_, v, "colorIntakes"); }
void GlucoseChart::setfontname(const QString& v) { store(fontname_, v, "FontName"); }
void GlucoseChart::setfontsize(float v) { store(fontsize_, v, "FontSize"); }
void GlucoseChart::setBackColor(quint32 v) { store(BackColor_, v, "BackColor"); }
void GlucoseChart::setChartTypeBG(BGChartType v) { store(ChartTypeBG_, qint32(v), "ChartTypeBG"); }
void GlucoseChart::setShowSD(bool v) { store(ShowSD_, v, "ShowSD"); }
void GlucoseChart::setnBG(const QVariant& v) { store(nBG_, v, "nBG"); }
void GlucoseChart::setBGAVG(const QVariant& v) { store(BGAVG_, v, "BGAVG"); }
void GlucoseChart::setsd(const QVariant& v) { store(sd_, v, "SD"); }
void GlucoseChart::setnBGHyper(const QVariant& v) { store(nBGHyper_, v, "nBGHyper"); }
void GlucoseChart::setnBGTarget(const QVariant& v) { store(nBGTarget_, v, "nBGTarget"); }
void GlucoseChart::setnBGHypo(const QVariant& v) { store(nBGHypo_, v, "nBGHypo"); }
void GlucoseChart::setBGDotSize(short v) { store(BGDotSize_, v, "BGDotSize"); }
void GlucoseChart::setbgAutoScale(bool v) { store(bgAutoScale_, v, "bgAutoScale"); }
void GlucoseChart::setbgscalemax(short v) { store(bgscalemax_, v, "bgScaleMax"); }
void GlucoseChart::setCriteria(const QString& v) { store(Criteria_, v, "Criteria"); }
void GlucoseChart::setDays(const QString& v) { store(Days_, v, "Days"); }
void GlucoseChart::setActionOnRightMouseClick(RightMouseAction v) { store(ActionOnRightMouseClick_, qint32(v), "ActionOnRightMouseClick"); }
void GlucoseChart::setIGBUAvg(bool v) { store(IGBUAvg_, v, "IGBUAvg"); }
void GlucoseChart::setCurrentID(int v) { store(CurrentID_, v, "CurrentID"); }
void GlucoseChart::setCurrentDataType(int v) { store(CurrentDataType_, v, "CurrentDataType"); }
void GlucoseChart::setAllowCustomize(bool v) { store(AllowCustomize_, v, "AllowCustomize"); }
void GlucoseChart::setAllowDelete(bool v) { store(AllowDelete_, v, "AllowDelete"); }
void GlucoseChart::setAllowEdit(bool v) { store(AllowEdit_, v, "AllowEdit"); }
void GlucoseChart::setAllowAddNew(bool v) { store(AllowAddNew_, v, "AllowAddNew"); }
void GlucoseChart::setConfirmDelete(bool v) { store(ConfirmDelete_, v, "ConfirmDelete"); }
void GlucoseChart::setAllowAddBG(uchar v) { store(AllowAddBG_, v, "AllowAddBG"); }
void GlucoseChart::setAllowAddInsulin(bool v) { store(AllowAddInsulin_, v, "AllowAddInsulin"); }
void GlucoseChart::setAllowAddIntakes(bool v) { store(AllowAddIntakes_, v, "AllowAddIntakes"); }
void GlucoseChart::setAllowAddSport(bool v) { store(AllowAddSport_, v, "AllowAddSport"); }
void GlucoseChart::setAllowAddPressure(bool v) { store(AllowAddPressure_, v, "AllowAddPressure"); }
void GlucoseChart::setAllowAddMedical(bool v) { store(AllowAddMedical_, v, "AllowAddMedical"); }
void GlucoseChart::setEditOnClick(bool v) { store(EditOnClick_, v, "EditOnClick"); }
void GlucoseChart::setEditOnDblclick(bool v) { store(EditOnDblclick_, v, "EditOnDblclick"); }
void GlucoseChart::setlstEvents(const QString& v) { store(lstEvents_, v, "lstEvents"); }
void GlucoseChart::setShowGlucoseMaxLine(bool v) { store(ShowGlucoseMaxLine_, v, "ShowGlucoseMaxLine"); }
void GlucoseChart::setShowGlucoseMinLine(bool v) { store(ShowGlucoseMinLine_, v, "ShowGlucoseMinLine"); }
void GlucoseChart::setShowGlucoseAVGLine(bool v) { store(ShowGlucoseAVGLine_, v, "ShowGlucoseAVGLine"); }
void GlucoseChart::setFlipInsulin(bool v) { store(FlipInsulin_, v, "FlipInsulin"); }
// Stores the list without marking the property changed, unlike the other setters here, so the host
// gets no notice of this write.
void GlucoseChart::setUserEventList(const QString& v) { UserEventList_ = v; }
// clang-format on

void GlucoseChart::setShowMarquee(bool value) {
  // The marquee is hidden whichever value is written, even while loading, so turning ShowMarquee
  // on does not by itself bring a rectangle up.
  ShowMarquee_ = value;
  marquee_->hide();
  if (!loading_) markPropertyChanged(QStringLiteral("ShowMarquee"));
}

void GlucoseChart::setdatefrom(const QVariant& value) {
  store(datefrom_, dateArgument(value), "DateFrom");
}

void GlucoseChart::setDateUntil(const QVariant& value) {
  store(DateUntil_, dateArgument(value), "DateUntil");
}

void GlucoseChart::setTimeFrom(const QVariant& value) {
  store(TimeFrom_, dateArgument(value), "TimeFrom");
}

void GlucoseChart::setTimeUntil(const QVariant& value) {
  store(TimeUntil_, dateArgument(value), "TimeUntil");
}

void GlucoseChart::setCurrentDate(const QVariant& value) {
  // Run-time writes and loading pass. The test comes before the conversion, so at design time the
  // caller gets error 382 even when the value is no date either.
  if (!loading_ && !ambientUserMode())
    throw automation::AutomationError(kSetNotSupportedAtDesignTime,
                                      QStringLiteral("Can't set at design time"));
  store(CurrentDate_, dateArgument(value), "CurrentDate");
}

void GlucoseChart::setAxisY2(const QVariant& value) {
  // A Boolean True is -1; any other 16-bit number is kept as it is.
  const qint32 stored = value.metaType().id() == QMetaType::Bool ? (value.toBool() ? -1 : 0)
                                                                 : automation::cInt(value).orThrow();
  // For example, Boolean True is stored as -1 and the number 5 as 5. A value that cInt rejects has
  // already thrown above, so AxisY2_ then keeps its old content.
  store(AxisY2_, stored, "AxisY2");
}

void GlucoseChart::setFont(const QFont& value) {
  Font_ = value;
  // Marked without a test of loading_, so a font set during loading is reported as a change too.
  markPropertyChanged(QStringLiteral("Font"));
}

void GlucoseChart::setShowGlucoseHypoLine(bool value) {
  ShowGlucoseHypoLine_ = value;
  // While loading, only the field is set; the line itself is neither shown nor hidden here.
  if (loading_) return;
  lineHypo_->setVisible(value);
  markPropertyChanged(QStringLiteral("ShowGlucoseHypoLine"));
}

void GlucoseChart::setShowGlucoseHyperLine(bool value) {
  ShowGlucoseHyperLine_ = value;
  if (loading_) return;
  // The line is switched before the change is marked, so a host that reacts to the mark finds the
  // new state already on the chart.
  lineHyper_->setVisible(value);
  markPropertyChanged(QStringLiteral("ShowGlucoseHyperLine"));
}

void GlucoseChart::setvsp(QObject* value) {
  // The field is a QPointer: the chart does not own the object, and the field turns null by itself
  // when the object is destroyed.
  vsp_ = value;
  if (!loading_) markPropertyChanged(QStringLiteral("vsp"));
}

void GlucoseChart::setAllowFullScreen(bool value) {
  automation::runOperation(this, [&] {
    AllowFullScreen_ = value;
    // This return leaves only the lambda. The value is already stored, but neither the change nor
    // the event is raised while loading.
    if (loading_) return;
    markPropertyChanged(QStringLiteral("AllowFullscreen"));
    // Raised on each write outside loading, whether the value turns on, turns off or stays the
    // same; the host has to read AllowFullScreen to tell which.
    automation::emitToHost(this, &GlucoseChart::FullScreenOnOff);
  });
}

void GlucoseChart::setLockImportedData(bool value) {
  LockImportedData_ = value;
  if (loading_) return;
  markPropertyChanged(QStringLiteral("LockImportedData"));
  // The flag is held by the library and not by this chart, so the last chart written to decides
  // it, while other charts keep their own LockImportedData_ unchanged. A value set during loading
  // does not get this far.
  common::library().bLockImported = value;
}

}  // namespace zevaro::charts
