#pragma once

#include <QFont>
#include <QString>
#include <QVariant>

#include "platform/automation/ole_date.h"

namespace zevaro::charts {

// The published values that the glucose chart, the insulin graph and the
// analysis chart each hold alike: the period and its window, the patient
// file and patient, the axes, the therapy series and their colours, and what
// the user may do with the entries. Each chart's own inputs add the rest of
// its values; an operation copies them whole (see DrawInputs). AxisY_ and
// AxisY2_ hold the chart's AxisMode.
struct ChartInputs {
  bool ShowHypoLine_ = false;
  bool ShowHyperLine_ = false;
  bool ShowGridX_ = false;
  bool ShowGridY_ = false;
  bool ShowMarquee_ = false;
  automation::OleDate datefrom_ = 0;
  automation::OleDate DateUntil_ = 0;
  qint32 AxisY2_ = 0;
  QString DatabaseName_;
  bool ShowDataToolTip_ = false;
  qint32 AxisY_ = 0;
  quint32 BackColorGraph_ = 0;
  bool Zoom_ = false;
  QVariant PatientID_;
  bool ShowIntakes_ = false;
  bool ShowMedicalData_ = false;
  QVariant ShowActivities_;
  bool ShowInsulin1_ = false;
  bool ShowInsulin2_ = false;
  bool ShowInsulinRapid_ = false;
  quint32 colorInsulin1_ = 0;
  quint32 colorInsulin2_ = 0;
  quint32 colorInsulinRapid_ = 0;
  quint32 colorIntakes_ = 0;
  quint32 BackColor_ = 0;
  automation::OleDate TimeFrom_ = 0;
  automation::OleDate TimeUntil_ = 0;
  QString Criteria_;
  QString Days_;
  bool AllowCustomize_ = false;
  bool AllowDelete_ = false;
  bool AllowEdit_ = false;
  bool AllowAddNew_ = false;
  bool ConfirmDelete_ = false;
  bool EditOnClick_ = false;
  bool AllowFullScreen_ = false;
  QString lstEvents_;
  bool LockImportedData_ = false;

  bool operator==(const ChartInputs&) const = default;
};

// The glucose series and its limits, target band and scale, as the glucose
// chart and the analysis chart both hold them.
struct GlucoseSeriesInputs : ChartInputs {
  bool bgShowTargetArea_ = false;
  short bgHypo_ = 0;
  short bgHyper_ = 0;
  short bgTargetmin_ = 0;
  short bgTargetmax_ = 0;
  quint32 colorBGTargetArea_ = 0;
  short DisplayMaxBG_ = 0;
  quint32 colorBGHypo_ = 0;
  quint32 colorBGHyper_ = 0;
  quint32 colorBGTarget_ = 0;
  bool ConnectBG_ = false;
  quint32 colorBGLine_ = 0;
  bool ShowGlucose_ = false;
  bool ShowGlucoseCont_ = false;
  bool ShowGlucoseHypoLine_ = false;
  bool ShowGlucoseHyperLine_ = false;
  bool bgAutoScale_ = false;
  short bgscalemax_ = 0;
  bool ShowGlucoseMaxLine_ = false;
  bool ShowGlucoseMinLine_ = false;
  bool ShowGlucoseAVGLine_ = false;
  QString UserEventList_;

  bool operator==(const GlucoseSeriesInputs&) const = default;
};

// What the glucose chart and the insulin graph, which show the entries of
// their days, hold alike: the text font, the statistics and the average of
// the day, the right click, and which entries the user may add and edit.
// ActionOnRightMouseClick_ holds the chart's RightMouseAction.
struct EntryChartInputs {
  QString fontname_;
  float fontsize_ = 0;
  QFont Font_;
  bool ShowSD_ = false;
  qint32 ActionOnRightMouseClick_ = 0;
  bool IGBUAvg_ = false;
  bool AllowAddInsulin_ = false;
  bool AllowAddIntakes_ = false;
  bool AllowAddSport_ = false;
  bool AllowAddPressure_ = false;
  bool AllowAddMedical_ = false;
  bool EditOnDblclick_ = false;

  bool operator==(const EntryChartInputs&) const = default;
};

}  // namespace zevaro::charts
