/*
 * Builds the pressure chart control and takes the property values its host writes. The constructor
 * lays lines, shapes, labels and icons over the graph view and routes their mouse events and the
 * menu's clicks to handlers of the chart. The setters convert a value, then store it under its
 * property-bag key; a few also adjust an overlay, the menu or the library's state at once. None of
 * them redraws the picture, so new values show there at the next draw, which a resize of the graph
 * also starts.
 */
#include "charts/bpchart/pressure_chart.h"

#include <QResizeEvent>

#include "charts/bpchart/pressure_menu.h"
#include "charts/framework/chart_icons.h"
#include "charts/framework/chart_line.h"
#include "charts/framework/chart_overlays.h"
#include "charts/framework/picture_view.h"
#include "charts/framework/zoom.h"
#include "common/library_state.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/operation.h"

namespace zevaro::charts {

// The text is the part of the ProgID after the dot, by which hosts name the control, so it has to
// stay as it is.
ZEVARO_REGISTER_CONTROL(PressureChart, "bpChart");

namespace {

// Design colours of the glucose lines and of the day highlight.
constexpr canvas::OleColor kHypoLineColor = 0x00FFFF00;
// OLE colours keep red in the lowest byte, so this value is red and the marquee colour below is
// blue.
constexpr canvas::OleColor kHyperLineColor = 0x000000FF;
constexpr canvas::OleColor kMarqueeColor = 0x00FF0000;
// A design-mode write of a property that may only be written at run time.
constexpr long kSetNotSupportedAtDesignTime = 382;

}  // namespace

// The menu is handed the chart itself while the chart is still being built; it comes last in this
// list, so the overlays and icons exist by then.
PressureChart::PressureChart(QWidget* parent)
    : ChartControl(parent),
      lineHypo_(new ChartLine(graphView(), kHypoLineColor, 1)),
      lineHyper_(new ChartLine(graphView(), kHyperLineColor, 1)),
      marquee_(new ChartShape(graphView(), ChartShape::Style{true, kMarqueeColor, false, 0})),
      bouncing_(new ChartShape(graphView(), ChartShape::Style{false, 0, true, kMarqueeColor})),
      toolTip_(new ChartLabel(graphView())),
      lblmMarquee_(new ChartLabel(graphView())),
      zoomHistory_(std::make_unique<ZoomHistory>()),
      sport_(new IconSet(IconSet::Kind::Sport, graphView())),
      medical_(new IconSet(IconSet::Kind::Medication, graphView())),
      menu_(new PressureMenu(this)) {
  toolTip_->setStyleSheet(QStringLiteral("background:#FFFFC0; border:1px solid black;"));
  lblmMarquee_->setStyleSheet(QStringLiteral("background:#0000FF; color:white; font-weight:bold;"));
  lineHypo_->place(0, 0, 840, 0);
  lineHyper_->place(0, 240, 960, 240);
  toolTip_->setObjectName(QStringLiteral("ToolTip"));
  marquee_->setObjectName(QLatin1String(kDayMarquee));
  connect(toolTip_, &ChartLabel::mouseDown, this,
          [this](int button, int, double, double) { toolTipMouseDown(button); });
  // Both icon sets share one handler; the flag tells it whether the index counts sport or
  // medication icons.
  connect(sport_, &IconSet::mouseMove, this, [this](int index, int, int) { iconMouseMove(true, index); });
  connect(medical_, &IconSet::mouseMove, this, [this](int index, int, int) { iconMouseMove(false, index); });
  connect(sport_, &IconSet::mouseDown, this,
          [this](int index, int button, int) { iconMouseDown(true, index, button); });
  connect(medical_, &IconSet::mouseDown, this,
          [this](int index, int button, int) { iconMouseDown(false, index, button); });
  connect(menu_, &PressureMenu::mnuClicked, this, &PressureChart::mnuClick);
  connect(menu_, &PressureMenu::mnuActionClicked, this, &PressureChart::mnuActionClick);
  connect(menu_, &PressureMenu::mnuDetailsClicked, this, &PressureChart::mnuDetailsClick);
  connect(menu_, &PressureMenu::mnuPressureClicked, this, &PressureChart::mnuPressureClick);
}

// The clean-up runs here because this class's own members still exist; in the base destructor they
// would already be gone.
PressureChart::~PressureChart() {
  CleanUp();
}

// A value that is no date throws here, before the calling setter reaches store, so the old value
// is kept.
automation::OleDate PressureChart::dateArgument(const QVariant& value) const {
  return automation::cDate(value).orThrow();
}

// The day highlight was placed for the old size, so it is taken away before the new size is
// handled.
void PressureChart::resizeEvent(QResizeEvent* event) {
  marquee_->hide();
  ChartControl::resizeEvent(event);
}

void PressureChart::graphResized() {
  draw(0);
}

// The text is the key in the host's property bag and can differ from the property's name, as
// DateFrom does from datefrom; changing it would cut the link to values already saved.
void PressureChart::setdatefrom(const QVariant& value) {
  store(datefrom_, dateArgument(value), "DateFrom");
}

void PressureChart::setDateUntil(const QVariant& value) {
  store(DateUntil_, dateArgument(value), "DateUntil");
}

void PressureChart::setTimeFrom(const QVariant& value) {
  store(TimeFrom_, dateArgument(value), "TimeFrom");
}

void PressureChart::setTimeUntil(const QVariant& value) {
  store(TimeUntil_, dateArgument(value), "TimeUntil");
}

void PressureChart::setCurrentDate(const QVariant& value) {
  // Loading is let through so that a saved date can be read back at design time. The test comes
  // before the conversion, so at design time this error is raised even for a value that is no
  // date.
  if (!loading_ && !ambientUserMode())
    throw automation::AutomationError(kSetNotSupportedAtDesignTime,
                                      QStringLiteral("Can't set at design time"));
  store(CurrentDate_, dateArgument(value), "CurrentDate");
}

void PressureChart::setAxisY2(const QVariant& value) {
  // True is stored as -1, the OLE form of a Boolean, so a written 5 also becomes -1; AxisY2()
  // reads anything but 0 as true.
  const qint32 stored = automation::cBool(value).orThrow() ? -1 : 0;
  store(AxisY2_, stored, "AxisY2");
}

// PressureInputs stands before the class and cannot name its enums, so the type is kept as a
// number and cast back on reading.
void PressureChart::setChartTypeBP(bpChartType value) {
  store(ChartTypeBP_, qint32(value), "ChartTypeBP");
}

void PressureChart::setAxisY(AxisMode value) {
  store(AxisY_, qint32(value), "AxisY");
}

void PressureChart::setFont(const QFont& value) {
  store(Font_, value, "Font");
}

// The object is held by a QPointer, which does not own it and turns null when it is destroyed. The
// change is therefore marked here by hand, except while loading.
void PressureChart::setvsp(QObject* value) {
  vsp_ = value;
  if (!loading_) markPropertyChanged(QStringLiteral("vsp"));
}

void PressureChart::setShowMarquee(bool value) {
  automation::runOperation(this, [&] {
    store(ShowMarquee_, value, "ShowMarquee");
    // The highlight is hidden for either value, so switching the property on does not by itself
    // bring it back.
    marquee_->hide();
  });
}

void PressureChart::setShowMedicalData(bool value) {
  automation::runOperation(this, [&] {
    store(ShowMedicalData_, value, "ShowMedicalData");
    // The menu is fitted to the properties, so it has to follow this one; while loading, it is
    // left alone.
    if (!loading_) UpdateMenus();
  });
}

void PressureChart::setShowGlucoseHypoLine(bool value) {
  automation::runOperation(this, [&] {
    store(ShowGlucoseHypoLine_, value, "ShowGlucoseHypoLine");
    // The line is a separate overlay on the graph, so it can be switched at once without a redraw.
    if (!loading_) lineHypo_->setVisible(value);
  });
}

void PressureChart::setShowGlucoseHyperLine(bool value) {
  automation::runOperation(this, [&] {
    store(ShowGlucoseHyperLine_, value, "ShowGlucoseHyperLine");
    if (!loading_) lineHyper_->setVisible(value);
  });
}

void PressureChart::setLockImportedData(bool value) {
  store(LockImportedData_, value, "LockImportedData");
  // The flag is also written to the state of the whole library, during loading too, so with
  // several charts the last write counts there.
  common::library().bLockImported = value;
}

void PressureChart::setUserEventList(const QString& value) {
  UserEventList_ = value;
}

}  // namespace zevaro::charts
