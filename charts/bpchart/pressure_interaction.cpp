// The blood-pressure chart's sport and medication icons, the presses on its
// tool tip, and its context menu with the commands behind it.
#include <QAction>
#include <QCursor>
#include <QLocale>
#include <QPointer>

#include "charts/bgchart/bg_tooltips.h"
#include "charts/bpchart/pressure_chart.h"
#include "charts/bpchart/pressure_menu.h"
#include "charts/framework/chart_icons.h"
#include "charts/framework/chart_overlays.h"
#include "charts/framework/chart_units.h"
#include "charts/framework/entry_commands.h"
#include "charts/framework/menu_items.h"
#include "charts/framework/zoom.h"
#include "common/language_text.h"
#include "common/units.h"
#include "database/delete_data.h"
#include "dialogs/edit_dispatcher.h"
#include "platform/automation/error_state.h"
#include "platform/automation/locale_conventions.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/operation.h"
#include "platform/canvas/canvas.h"
#include "platform/ui/ui_service.h"

namespace zevaro::charts {

namespace {

constexpr int kRightButton = 2;
constexpr int kScreenIconText = 1022;
constexpr int kPaperIconText = 1023;

}  // namespace

// ---- icons ----------------------------------------------------------------------

void PressureChart::beginDrawing() {
  drawingPeriod_ = IconPeriod::of(DatabaseName_, datefrom_, DateUntil_, TimeFrom_, TimeUntil_, Days_);
}

IconPeriod PressureChart::iconPeriod(bool medication) const {
  // The file and period the drawing began with, whatever the host writes while it runs.
  IconPeriod period = drawingPeriod_;
  period.placement = overlayPlacement();
  period.oneIconPerTime = medication;
  period.capByPrintedWidth = true;
  return period;
}

database::EntryFile PressureChart::currentFile() const {
  return currentEntryFile(point_, CurrentID_, drawnFile(DatabaseName_));
}

void PressureChart::DrawActivities(canvas::Canvas& target) {
  setProgressText(kScreenIconText);
  sport_->draw(target, gridParams_, iconPeriod(false), this);
}

void PressureChart::DrawMedicalData(canvas::Canvas& target) {
  setProgressText(kScreenIconText);
  medical_->draw(target, gridParams_, iconPeriod(true), this);
}

void PressureChart::PrintActivities(printer::Printer& vsp) {
  setProgressText(kPaperIconText);
  sport_->print(vsp, gridParams_, iconPeriod(false), this);
}

void PressureChart::PrintMedicalData(printer::Printer& vsp) {
  setProgressText(kPaperIconText);
  medical_->print(vsp, gridParams_, iconPeriod(true), this);
}

void PressureChart::iconMouseMove(bool sport, int index) {
  IconSet& icons = sport ? *sport_ : *medical_;
  if (index < 0 || index >= icons.count()) return;
  ChartIcon* icon = icons.element(index);
  // The icon is one of the picture shown when the pointer came: when the host
  // draws the picture anew in its answer, its tip stands over nothing of it.
  const quint64 picture = drawnMarks().drawings();
  setCursor(Qt::PointingHandCursor);
  point_.id = icon->tag().toInt();
  // An icon whose entry another control deleted shows and names nothing.
  const bool found = findDataPoint(icons.series(), 0, 0);
  if (found) {
    CurrentDataType_ = icons.entryKind();
    CurrentID_ = point_.id;
  }
  point_.series = icons.entryKind();
  raiseMoveDataPoint(icons.entryKind());

  toolTip_->hide();
  if (drawnMarks().drawings() != picture || !found || !ShowDataToolTip_) return;
  const QString text =
      sport ? sportToolTip(point_, nDays_)
            : dateText() + QStringLiteral("  ") +
                  automation::LocaleConventions::current().shortTime(automation::oleToTime(point_.time)) +
                  QStringLiteral(" ") + common::loadres(1042).value_or(QString()) +
                  medicationAmount(point_.value) + QStringLiteral(" ") + point_.desc;
  toolTip_->setFont(graph().font());
  toolTip_->setText(text);
  // Below the icon: chart y grows upwards.
  tip_ = tipEntry(icons.entryKind(), point_, drawnFile(DatabaseName_));
  toolTip_->move(icon->left() - 5, icon->top() - toolTip_->chartHeight());
  toolTip_->keepInsideVertically();
  const double width = graph().TextWidth(text);
  if (toolTip_->left() + width > drawnGrid().xextent) toolTip_->setLeft(drawnGrid().xextent - width);
  toolTip_->show();
  toolTip_->raise();
}

void PressureChart::iconMouseDown(bool sport, int index, int button) {
  toolTip_->hide();
  if (button == kRightButton) {
    openMenu();
    return;
  }
  IconSet& icons = sport ? *sport_ : *medical_;
  if (!EditOnClick_ || index < 0 || index >= icons.count()) return;
  // The entry of the icon pressed, read from the picture's file, whatever
  // the host has named current since the pointer came to it.
  point_.id = icons.element(index)->tag().toInt();
  if (!findDataPoint(icons.series(), 0, 0)) return;
  CurrentDataType_ = icons.entryKind();
  CurrentID_ = point_.id;
  if (editTipEntry(this, tipEntry(icons.entryKind(), point_, drawnFile(DatabaseName_))))
    automation::emitToHost(this, &PressureChart::DataModified);
}

void PressureChart::toolTipMouseDown(int button) {
  toolTip_->hide();
  // The entry the tip shows, whatever the host has named current since.
  TipEntry tip = tip_;
  if (!tipEntryStillThere(this, tip)) {
    if (button == kRightButton) openMenu();
    return;
  }
  // The host may close the chart in its answer to the event.
  automation::emitToHost(this, &PressureChart::ClickDataPoint, short(button), tip.point.series, tip.point.id,
                         tip.point.date, tip.point.time, tip.point.value, tip.point.comment);
  if (button == kRightButton) {
    openMenu();
    return;
  }
  if (EditOnClick_ && editTipEntry(this, tip)) automation::emitToHost(this, &PressureChart::DataModified);
}

// ---- context menu ----------------------------------------------------------------

void PressureChart::UpdateMenus() {
  PressureMenuState state;
  state.AllowAddNew = AllowAddNew_;
  state.AllowEdit = AllowEdit_;
  state.AllowCustomize = AllowCustomize_;
  state.AllowFullScreen = AllowFullScreen_;
  state.allowAdd = {AllowAddBG_,      AllowAddPressure_, AllowAddInsulin_,
                    AllowAddIntakes_, AllowAddSport_,    AllowAddMedical_};
  state.customize = {AllowCustomizeGlucose_,    AllowCustomizePressure_,     AllowCustomizeInsulin1_,
                     AllowCustomizeInsulin2_,   AllowCustomizeInsulinRapid_, AllowCustomizeIntakes_,
                     AllowCustomizeActivities_, AllowCustomizeMedicalData_};
  state.details = {ShowGlucose_, ShowPressure_,   ShowInsulin1_,    ShowInsulin2_, ShowInsulinRapid_,
                   ShowIntakes_, ShowActivities_, ShowMedicalData_, false,         bpShowTargetArea_,
                   FlipInsulin_};
  state.pressure = {ShowSystole_, ShowDiastole_, ShowPulse_, ShowMAP_};
  // The menu of the picture shown.
  state.standardDay = drawnFrame(frameNow()).chartType == bpChartStdDay;
  state.CurrentID = CurrentID_;
  state.locked = point_.locked;
  menu_->UpdateMenus(state);
}

void PressureChart::openMenu() {
  UpdateMenus();
  menu_->popup(QCursor::pos());
}

QString PressureChart::zoomBackCaption(const ChartPeriod& period) const {
  return common::loadres(5681, {chartDate(period.from), chartDate(period.until)})
      .value_or(menu_->mnu(4)->text());
}

void PressureChart::mnuClick(int index) {
  menuItemClicked(this, index, [&] { currentEntryStillThere(this, currentFile(), point_); },
                  {.edit =
                       [&] {
                         // The host may destroy the chart while the dialog is shown or in its
                         // answer: the command ends there.
                         if (editChartEntry(this, currentFile(), CurrentDataType_, CurrentID_, CurrentDate_,
                                            CurrentDate_, 0, 0, false))
                           automation::emitToHost(this, &PressureChart::DataModified);
                         draw(0);
                       },
                   .remove = [&] { deleteCurrentEntry(); },
                   .zoomBack = [&] { zoomBack(); },
                   .fullScreen = [&] { automation::emitToHost(this, &PressureChart::FullScreenOnOff); }});
}

void PressureChart::deleteCurrentEntry() {
  // The host may destroy the chart at the question or in its answer: the
  // delete ends there.
  QString failure;
  const DeleteOutcome outcome = deleteChartEntry(
      currentFile(), CurrentDataType_, CurrentID_, automation::cBool(ConfirmDelete_).valueOr(false),
      deleteQuestion(QStringLiteral("Soll der Wert wirklich gelöscht werden ?"), point_, CurrentID_,
                     CurrentDataType_, common::kMgDl, pointIsPulse_),
      failure);
  if (outcome == DeleteOutcome::Deleted) automation::emitToHost(this, &PressureChart::DataModified);
  draw(0);
  // Told after the redraw, whose end clears the status text.
  if (!failure.isEmpty()) setStatusText(failure);
}

void PressureChart::zoomBack() {
  automation::runOperation(this, [&] {
    zooming_ = false;
    ChartPeriod previous;
    if (zoomHistory_->pop(previous)) {
      // Both ends are written before the host hears of either.
      changeThenTell([&] {
        setdatefrom(previous.from);
        setDateUntil(previous.until);
      });
      if (zoomHistory_->empty()) {
        menu_->hideZoomBack();
      } else {
        menu_->showZoomBack(zoomBackCaption(zoomHistory_->newest()));
      }
    }
    // The host may destroy the chart in its answer to BoundingBoxChanged.
    automation::emitToHost(this, &PressureChart::BoundingBoxChanged, datefrom_, DateUntil_);
    draw(0);
  });
}

void PressureChart::mnuActionClick(int index) {
  automation::runOperation(this, [&] {
    // A new entry goes to the file of the picture, opened with the password it was read with.
    const database::EntryFile file = drawnFile(DatabaseName_);
    if (common::EditEntry(this, qint16(index), 0, 0, CurrentDate_, CurrentDate_, 0, 0, 0, 0, true, false,
                          file.path, file.password))
      automation::emitToHost(this, &PressureChart::DataModified);
  });
}

void PressureChart::mnuDetailsClick(int index) {
  // Items 1 and 8 are separators.
  static constexpr DetailItem kItems[] = {
      {"ShowGlucose", true},      {nullptr, false},           {"ShowInsulin1", true},
      {"ShowInsulin2", true},     {"ShowInsulinRapid", true}, {"ShowIntakes", true},
      {"ShowActivities", true},   {"ShowMedicalData", true},  {nullptr, false},
      {"bpShowTargetArea", true}, {"FlipInsulin", true}};
  detailItemClicked(
      this, kItems, index, [&](int item) { return menu_->mnuDetails(item)->isChecked(); },
      [&](const char* property, bool on) { setProperty(property, on); }, [&] { draw(0); },
      [&] { automation::emitToHost(this, &PressureChart::ParametersChanged); });
}

void PressureChart::mnuPressureClick(int index) {
  automation::runOperation(this, [&] {
    const bool on = menu_->mnuPressure(index)->isChecked();
    switch (index) {
      case 0:
        setShowSystole(on);
        break;
      case 1:
        setShowDiastole(on);
        break;
      case 2:
        setShowPulse(on);
        break;
      case 3:
        setShowMAP(on);
        break;
      default:
        break;
    }
    draw(0);
    automation::emitToHost(this, &PressureChart::ParametersChanged);
  });
}

}  // namespace zevaro::charts
