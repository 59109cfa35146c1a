/*
 * Takes the host's property writes for the insulin graph, converts arguments where needed, and
 * keeps them in the fields that drawing, printing and mouse handling read later. Plain setters go
 * through store, and the series switches through storeSwitch, which also refreshes the context
 * menu. The setters written out in full add a conversion, a run-time check, a signal to the host
 * or a copy into shared library state. Writes made while loading_ is set restore saved values, so
 * several setters then skip telling the host. The constructor has to build the overlays before a
 * resize or a marquee write can use them.
 */
#include "charts/iggraph/insulin_graph.h"

#include "charts/framework/chart_overlays.h"
#include "charts/framework/picture_view.h"
#include "common/library_state.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/operation.h"

namespace zevaro::charts {

// The name is the last part of the ProgID by which hosts create the control.
ZEVARO_REGISTER_CONTROL(InsulinGraph, "IGGraph");

namespace {

// A design-mode write of a property that may only be written at run time.
constexpr long kSetNotSupportedAtDesignTime = 382;

// Throws when the value does not convert to a date. Callers convert before they store, so a failed
// write leaves the old value in place and marks nothing changed.
automation::OleDate dateArgument(const QVariant& value) {
  return automation::cDate(value).orThrow();
}

}  // namespace

InsulinGraph::InsulinGraph(QWidget* parent) : ChartControl(parent) {
  // marquee_ is null until the overlays exist, and graphResized and setShowMarquee use it without
  // a null check.
  makeOverlays();
  makeIcons();
  makeMenu();
}

InsulinGraph::~InsulinGraph() {
  // Runs in the destructor body, while this class's members still exist; they and the base class
  // are destroyed only afterwards.
  CleanUp();
}

void InsulinGraph::graphResized() {
  // A zoom rectangle dragged at the old size would no longer fit the picture drawn next.
  marquee_->hide();
  draw(0);
}

bool InsulinGraph::SavePic(const QString& FileName) {
  // The base class does the saving and its result is dropped. The return value is false on success
  // too, so callers can't use it to detect a failure.
  ChartControl::SavePic(FileName);
  return false;
}

// clang-format off
void InsulinGraph::setShowGridX(bool v) { store(ShowGridX_, v, "ShowGridX"); }
void InsulinGraph::setShowGridY(bool v) { store(ShowGridY_, v, "ShowGridY"); }
void InsulinGraph::setDatabaseName(const QString& v) { store(DatabaseName_, v, "DatabaseName"); }
void InsulinGraph::setShowDataToolTip(bool v) { store(ShowDataToolTip_, v, "ShowDataToolTip"); }
// The field holds a plain number and the getter casts it back: iInsulinUnits is stored as 2. No
// range check is made here.
void InsulinGraph::setAxisY(AxisMode v) { store(AxisY_, qint32(v), "AxisY"); }
void InsulinGraph::setBackColorGraph(quint32 v) { store(BackColorGraph_, v, "BackColorGraph"); }
void InsulinGraph::setZoom(bool v) { store(Zoom_, v, "Zoom"); }
void InsulinGraph::setPatientID(const QVariant& v) { store(PatientID_, v, "PatientID"); }
// storeSwitch serves the series that have check marks in the context menu; a plain store here
// would leave those marks stale.
void InsulinGraph::setShowIntakes(bool v) { storeSwitch(ShowIntakes_, v, "ShowIntakes"); }
void InsulinGraph::setShowMedicalData(bool v) { storeSwitch(ShowMedicalData_, v, "ShowMedicalData"); }
void InsulinGraph::setShowActivities(const QVariant& v) { storeSwitch(ShowActivities_, v, "ShowActivities"); }
void InsulinGraph::setShowInsulin1(bool v) { storeSwitch(ShowInsulin1_, v, "ShowInsulin1"); }
void InsulinGraph::setShowInsulin2(bool v) { storeSwitch(ShowInsulin2_, v, "ShowInsulin2"); }
void InsulinGraph::setShowInsulinRapid(bool v) { storeSwitch(ShowInsulinRapid_, v, "ShowInsulinRapid"); }
void InsulinGraph::setcolorInsulin1(quint32 v) { store(colorInsulin1_, v, "colorInsulin1"); }
void InsulinGraph::setcolorInsulin2(quint32 v) { store(colorInsulin2_, v, "colorInsulin2"); }
void InsulinGraph::setcolorInsulinRapid(quint32 v) { store(colorInsulinRapid_, v, "colorInsulinRapid"); }
void InsulinGraph::setcolorIntakes(quint32 v) { store(colorIntakes_, v, "colorIntakes"); }
// The last argument is the key the host sees, and it can differ in case from the property name, as
// here and for sd. Keep such keys as they are when renaming.
void InsulinGraph::setfontname(const QString& v) { store(fontname_, v, "FontName"); }
void InsulinGraph::setfontsize(float v) { store(fontsize_, v, "FontSize"); }
void InsulinGraph::setBackColor(quint32 v) { store(BackColor_, v, "BackColor"); }
void InsulinGraph::setShowCartridge(bool v) {
  // Unlike the other display switches, this one acts on the visible chart at once, so storing and
  // placing or removing the markers run as one operation.
  automation::runOperation(this, [&] {   store(ShowCartridge_, v, "ShowCartridge"); showPumpMarkers(kCartridgeChange, v);
  });
}
void InsulinGraph::setShowBattery(bool v) {
  automation::runOperation(this, [&] {   store(ShowBattery_, v, "ShowBattery"); showPumpMarkers(kBatteryChange, v);
  });
}
void InsulinGraph::setShowSD(bool v) { store(ShowSD_, v, "ShowSD"); }
void InsulinGraph::setnIG(const QVariant& v) { store(nIG_, v, "nIG"); }
void InsulinGraph::setIGAVG(const QVariant& v) { store(IGAVG_, v, "IGAVG"); }
void InsulinGraph::setsd(const QVariant& v) { store(sd_, v, "SD"); }
void InsulinGraph::setCriteria(const QString& v) { store(Criteria_, v, "Criteria"); }
void InsulinGraph::setDays(const QString& v) { store(Days_, v, "Days"); }
void InsulinGraph::setActionOnRightMouseClick(RightMouseAction v) { store(ActionOnRightMouseClick_, qint32(v), "ActionOnRightMouseClick"); }
void InsulinGraph::setIGBUAvg(bool v) { store(IGBUAvg_, v, "IGBUAvg"); }
// This field lies outside InsulinGraphInputs, because operations also write it to report the
// current entry; it is not part of the copy they read from.
void InsulinGraph::setCurrentID(int v) { store(CurrentID_, v, "CurrentID"); }
void InsulinGraph::setCurrentDataType(int v) { store(CurrentDataType_, v, "CurrentDataType"); }
void InsulinGraph::setAllowCustomize(bool v) { store(AllowCustomize_, v, "AllowCustomize"); }
void InsulinGraph::setAllowDelete(bool v) { store(AllowDelete_, v, "AllowDelete"); }
void InsulinGraph::setAllowEdit(bool v) { store(AllowEdit_, v, "AllowEdit"); }
void InsulinGraph::setAllowAddNew(bool v) { store(AllowAddNew_, v, "AllowAddNew"); }
void InsulinGraph::setConfirmDelete(bool v) { store(ConfirmDelete_, v, "ConfirmDelete"); }
void InsulinGraph::setAllowAddIntakes(bool v) { store(AllowAddIntakes_, v, "AllowAddIntakes"); }
void InsulinGraph::setAllowAddSport(bool v) { store(AllowAddSport_, v, "AllowAddSport"); }
void InsulinGraph::setAllowAddPressure(bool v) { store(AllowAddPressure_, v, "AllowAddPressure"); }
void InsulinGraph::setAllowAddMedical(bool v) { store(AllowAddMedical_, v, "AllowAddMedical"); }
void InsulinGraph::setEditOnClick(bool v) { store(EditOnClick_, v, "EditOnClick"); }
void InsulinGraph::setEditOnDblclick(bool v) { store(EditOnDblclick_, v, "EditOnDblclick"); }
void InsulinGraph::setlstEvents(const QString& v) { store(lstEvents_, v, "lstEvents"); }
void InsulinGraph::setAllowAddBG(bool v) { store(AllowAddBG_, v, "AllowAddBG"); }
void InsulinGraph::setPumpProfileNo(short v) { store(PumpProfileNo_, v, "PumpProfileNo"); }
void InsulinGraph::setPumpBolusType(short v) { store(PumpBolusType_, v, "PumpBolusType"); }
void InsulinGraph::setAllowAddInsulin(bool v) { store(AllowAddInsulin_, v, "AllowAddInsulin"); }
// Kept unconverted, so a value that is no number is accepted here; chartType() yields none for it
// later.
void InsulinGraph::setChartTypeIG(const QVariant& v) { store(ChartTypeIG_, v, "ChartTypeIG"); }
void InsulinGraph::setigUnit(const QVariant& v) { store(igUnit_, v, "igUnit"); }
void InsulinGraph::setDisplayMaxIG(const QVariant& v) { store(DisplayMaxIG_, v, "DisplayMaxIG"); }
void InsulinGraph::setcolorIGLine(const QVariant& v) { store(colorIGLine_, v, "colorIGLine"); }
void InsulinGraph::setIGDotSize(const QVariant& v) { store(IGDotSize_, v, "IGDotSize"); }
void InsulinGraph::setigScaleMax(const QVariant& v) { store(igScaleMax_, v, "igScaleMax"); }
void InsulinGraph::setigAutoScale(bool v) { store(igAutoScale_, v, "igAutoScale"); }
void InsulinGraph::setShowTube(bool v) { store(ShowTube_, v, "ShowTube"); }
// clang-format on

void InsulinGraph::setShowMarquee(bool value) {
  ShowMarquee_ = value;
  // Hidden on either value, so switching the marquee on doesn't bring back an old rectangle.
  marquee_->hide();
  if (!loading_) markPropertyChanged(QStringLiteral("ShowMarquee"));
}

void InsulinGraph::setdatefrom(const QVariant& value) {
  store(datefrom_, dateArgument(value), "DateFrom");
}

void InsulinGraph::setDateUntil(const QVariant& value) {
  store(DateUntil_, dateArgument(value), "DateUntil");
}

void InsulinGraph::setTimeFrom(const QVariant& value) {
  // An OLE time is a fraction of a day: 06:00 is 0.25 and 18:00 is 0.75. A day part in the
  // argument is not stripped here.
  store(TimeFrom_, dateArgument(value), "TimeFrom");
}

void InsulinGraph::setTimeUntil(const QVariant& value) {
  store(TimeUntil_, dateArgument(value), "TimeUntil");
}

void InsulinGraph::setCurrentDate(const QVariant& value) {
  // Loading is let through so a saved date can be restored at design time. The check comes before
  // the conversion, so a design-time write gets error 382 even when its value is no date.
  if (!loading_ && !ambientUserMode())
    throw automation::AutomationError(kSetNotSupportedAtDesignTime,
                                      QStringLiteral("Can't set at design time"));
  store(CurrentDate_, dateArgument(value), "CurrentDate");
}

void InsulinGraph::setAxisY2(const QVariant& value) {
  // A Boolean True is -1; a number is kept as it is.
  const qint32 stored = value.metaType().id() == QMetaType::Bool ? (value.toBool() ? -1 : 0)
                                                                 : automation::cLng(value).orThrow();
  // The getter only reports whether the number is nonzero: writing 5 stores 5 but reads back as
  // true, and 0 reads back as false.
  store(AxisY2_, stored, "AxisY2");
}

void InsulinGraph::setFont(const QFont& value) {
  // Font_ is separate from fontname_ and fontsize_; writing one leaves the others unchanged.
  Font_ = value;
  markPropertyChanged(QStringLiteral("Font"));
}

void InsulinGraph::setvsp(QObject* value) {
  // Held through a QPointer: the graph doesn't own the object, and the pointer becomes null when
  // the object is destroyed.
  vsp_ = value;
  if (!loading_) markPropertyChanged(QStringLiteral("vsp"));
}

void InsulinGraph::setAllowFullScreen(bool value) {
  automation::runOperation(this, [&] {
    AllowFullScreen_ = value;
    if (loading_) return;
    markPropertyChanged(QStringLiteral("AllowFullscreen"));
    // Sent last, so a host handler already reads the new value. The signal carries no argument and
    // is raised even when the value written equals the old one.
    automation::emitToHost(this, &InsulinGraph::FullScreenOnOff);
  });
}

void InsulinGraph::setLockImportedData(bool value) {
  LockImportedData_ = value;
  if (loading_) return;
  markPropertyChanged(QStringLiteral("LockImportedData"));
  // Copies the flag into library state outside this control. Loading returns earlier, so restoring
  // a saved property doesn't change that shared flag.
  common::library().bLockImported = value;
}

}  // namespace zevaro::charts
