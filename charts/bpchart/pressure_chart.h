#pragma once

#include <QFont>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

#include "charts/framework/chart_control.h"
#include "charts/framework/chart_icons.h"
#include "charts/framework/data_point.h"
#include "charts/framework/entry_commands.h"
#include "charts/framework/hit_test.h"
#include "charts/framework/therapy_bars.h"
#include "platform/automation/ole_date.h"

namespace zevaro::printer {
class Printer;
}

namespace zevaro::charts {

class BarSurface;
class ChartLabel;
class IconSet;
class PressureMenu;
class SeriesQuery;
struct ChartPeriod;
class ChartLine;
class ChartShape;
class ZoomHistory;

// The published values of the pressure chart that its operations read: an
// operation takes them at its start and reads only its copy to its end (see
// DrawInputs); what the operations write for the host (the statistics, the
// current entry and day) stands beside them in the chart.
struct PressureInputs {
  bool ShowHypoLine_ = false;
  bool ShowHyperLine_ = false;
  bool ShowMarquee_ = false;
  automation::OleDate datefrom_ = 0;
  automation::OleDate DateUntil_ = 0;
  automation::OleDate TimeFrom_ = 0;
  automation::OleDate TimeUntil_ = 0;
  qint32 AxisY2_ = 0;
  // PressureChart::AxisMode and PressureChart::bpChartType.
  qint32 AxisY_ = 0;
  qint32 ChartTypeBP_ = 0;
  QFont Font_;
  bool ShowMedicalData_ = false;
  bool ShowGlucoseHypoLine_ = false;
  bool ShowGlucoseHyperLine_ = false;
  bool LockImportedData_ = false;
  QString UserEventList_;
  bool ShowGridX_{};
  bool ShowGridY_{};
  short DisplayMaxBG_{};
  QString DatabaseName_{};
  bool ShowDataToolTip_{};
  quint32 BackColorGraph_{};
  bool Zoom_{};
  QVariant PatientID_{};
  QString fontname_{};
  float fontsize_{};
  quint32 BackColor_{};
  bool ShowSD_{};
  QString Criteria_{};
  QString Days_{};
  bool bpAutoScale_{};
  quint32 colorBPSys_{};
  quint32 colorBPDia_{};
  quint32 colorBPMAP_{};
  quint32 colorPulse_{};
  bool ShowDiastole_{};
  bool ShowSystole_{};
  bool ShowMAP_{};
  bool ShowPulse_{};
  quint32 colorBPTargetArea_{};
  short bpSysTargetMin_{};
  short bpSysTargetMax_{};
  short bpDiaTargetMin_{};
  short bpDiaTargetMax_{};
  bool bpShowTargetArea_{};
  short bpScaleMax_{};
  QVariant ConfirmDelete_{};
  bool AllowAddNew_{};
  bool AllowEdit_{};
  bool AllowAddBG_{};
  bool AllowAddInsulin_{};
  bool AllowAddIntakes_{};
  bool AllowAddSport_{};
  bool AllowAddMedical_{};
  bool AllowAddDoc_{};
  bool AllowAddPressure_{};
  bool AllowCustomize_{};
  bool ShowInsulin1_{};
  bool ShowPressure_{};
  bool ShowGlucose_{};
  bool ShowIntakes_{};
  bool ShowInsulin2_{};
  bool ShowInsulinRapid_{};
  quint32 colorInsulin1_{};
  quint32 colorInsulin2_{};
  quint32 colorInsulinRapid_{};
  quint32 colorIntakes_{};
  bool AllowCustomizePressure_{};
  bool AllowCustomizeInsulin1_{};
  bool AllowCustomizeInsulin2_{};
  bool AllowCustomizeInsulinRapid_{};
  bool AllowCustomizeIntakes_{};
  bool AllowCustomizeMedicalData_{};
  bool AllowCustomizeActivities_{};
  bool AllowCustomizeGlucose_{};
  bool EditOnClick_{};
  bool AllowFullScreen_{};
  QString lstEvents_{};
  bool ShowActivities_{};
  bool FlipInsulin_{};

  bool operator==(const PressureInputs&) const = default;
};

// Accessors of a stored property: the read returns the member, the write
// stores it and marks it changed for the host under its bag key.
#define ZEVARO_BP_PROPERTY(Type, Name, Key) \
 public:                                    \
  Type Name() const {                       \
    return Name##_;                         \
  }                                         \
  void set##Name(const Type& v) {           \
    store(Name##_, v, Key);                 \
  }                                         \
                                            \
 private:                                   \
  Type Name##_{};

// The same for a value the operations read (a member of PressureInputs).
#define ZEVARO_BP_INPUT(Type, Name, Key) \
 public:                                 \
  Type Name() const {                    \
    return Name##_;                      \
  }                                      \
  void set##Name(const Type& v) {        \
    store(Name##_, v, Key);              \
  }                                      \
                                         \
 private:

// The blood-pressure chart (ProgID "ZEVARO4OCX.bpChart"): systolic and
// diastolic pressure, pulse and mean arterial pressure of a period as lines,
// bars, daily ranges, a standard day or a histogram, with the insulin, meal,
// sport and medication entries of the period laid over it; the same chart
// printed into a box of a page.
//
// Property writes store the value and mark the property changed for the host
// (under its bag key). No write redraws: the host calls draw.
class PressureChart : public ChartControl, private PressureInputs {
  Q_OBJECT

 public:
  enum AxisMode { iMiligram = 0, iMiliMol = 1, iInsulinUnits = 2, iMMHG = 3 };
  Q_ENUM(AxisMode)
  enum bpChartType {
    bpChartLine = 0,
    bpChartLineWrapper = 1,
    bpChartBar = 2,
    bpChartDailyBar = 3,
    bpChartStdDay = 4,
    bpChartHistoGraph = 5
  };
  Q_ENUM(bpChartType)

 private:
  // clang-format off
  Q_PROPERTY(short CurrentBG MEMBER CurrentBG_)
  Q_PROPERTY(bool ShowHypoLine MEMBER ShowHypoLine_)
  Q_PROPERTY(bool ShowHyperLine MEMBER ShowHyperLine_)
  Q_PROPERTY(short nDays MEMBER nDays_)
  Q_PROPERTY(bool ShowGridX READ ShowGridX WRITE setShowGridX)
  Q_PROPERTY(bool ShowGridY READ ShowGridY WRITE setShowGridY)
  Q_PROPERTY(bool ShowMarquee READ ShowMarquee WRITE setShowMarquee)
  Q_PROPERTY(QVariant datefrom READ datefromValue WRITE setdatefrom)
  Q_PROPERTY(QVariant DateUntil READ DateUntilValue WRITE setDateUntil)
  Q_PROPERTY(QVariant CurrentDate READ CurrentDateValue WRITE setCurrentDate DESIGNABLE false)
  Q_PROPERTY(short DisplayMaxBG READ DisplayMaxBG WRITE setDisplayMaxBG)
  Q_PROPERTY(QVariant AxisY2 READ AxisY2 WRITE setAxisY2)
  Q_PROPERTY(QString DatabaseName READ DatabaseName WRITE setDatabaseName)
  Q_PROPERTY(bool ShowDataToolTip READ ShowDataToolTip WRITE setShowDataToolTip)
  Q_PROPERTY(AxisMode AxisY READ AxisY WRITE setAxisY)
  Q_PROPERTY(quint32 BackColorGraph READ BackColorGraph WRITE setBackColorGraph)
  Q_PROPERTY(bool Zoom READ Zoom WRITE setZoom)
  Q_PROPERTY(QVariant PatientID READ PatientID WRITE setPatientID)
  Q_PROPERTY(bool ShowMedicalData READ ShowMedicalData WRITE setShowMedicalData)
  Q_PROPERTY(QString fontname READ fontname WRITE setfontname)
  Q_PROPERTY(float fontsize READ fontsize WRITE setfontsize)
  Q_PROPERTY(QFont Font READ Font WRITE setFont)
  Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
  Q_PROPERTY(bpChartType ChartTypeBP READ ChartTypeBP WRITE setChartTypeBP)
  Q_PROPERTY(bool ShowGlucoseHypoLine READ ShowGlucoseHypoLine WRITE setShowGlucoseHypoLine)
  Q_PROPERTY(bool ShowGlucoseHyperLine READ ShowGlucoseHyperLine WRITE setShowGlucoseHyperLine)
  Q_PROPERTY(bool ShowSD READ ShowSD WRITE setShowSD)
  Q_PROPERTY(QObject* vsp READ vsp WRITE setvsp)
  Q_PROPERTY(QVariant sd READ sd WRITE setsd)
  Q_PROPERTY(QVariant nBGHyper READ nBGHyper WRITE setnBGHyper)
  Q_PROPERTY(QVariant nBGTarget READ nBGTarget WRITE setnBGTarget)
  Q_PROPERTY(QVariant nBGHypo READ nBGHypo WRITE setnBGHypo)
  Q_PROPERTY(QVariant TimeFrom READ TimeFromValue WRITE setTimeFrom)
  Q_PROPERTY(QVariant TimeUntil READ TimeUntilValue WRITE setTimeUntil)
  Q_PROPERTY(QString Criteria READ Criteria WRITE setCriteria)
  Q_PROPERTY(QString Days READ Days WRITE setDays)
  Q_PROPERTY(bool bpAutoScale READ bpAutoScale WRITE setbpAutoScale)
  Q_PROPERTY(QVariant nBP READ nBP WRITE setnBP)
  Q_PROPERTY(quint32 colorBPSys READ colorBPSys WRITE setcolorBPSys)
  Q_PROPERTY(quint32 colorBPDia READ colorBPDia WRITE setcolorBPDia)
  Q_PROPERTY(quint32 colorBPMAP READ colorBPMAP WRITE setcolorBPMAP)
  Q_PROPERTY(quint32 colorPulse READ colorPulse WRITE setcolorPulse)
  Q_PROPERTY(bool ShowDiastole READ ShowDiastole WRITE setShowDiastole)
  Q_PROPERTY(bool ShowSystole READ ShowSystole WRITE setShowSystole)
  Q_PROPERTY(bool ShowMAP READ ShowMAP WRITE setShowMAP)
  Q_PROPERTY(bool ShowPulse READ ShowPulse WRITE setShowPulse)
  Q_PROPERTY(quint32 colorBPTargetArea READ colorBPTargetArea WRITE setcolorBPTargetArea)
  Q_PROPERTY(short bpSysTargetMin READ bpSysTargetMin WRITE setbpSysTargetMin)
  Q_PROPERTY(short bpSysTargetMax READ bpSysTargetMax WRITE setbpSysTargetMax)
  Q_PROPERTY(short bpDiaTargetMin READ bpDiaTargetMin WRITE setbpDiaTargetMin)
  Q_PROPERTY(short bpDiaTargetMax READ bpDiaTargetMax WRITE setbpDiaTargetMax)
  Q_PROPERTY(bool bpShowTargetArea READ bpShowTargetArea WRITE setbpShowTargetArea)
  Q_PROPERTY(short bpScaleMax READ bpScaleMax WRITE setbpScaleMax)
  Q_PROPERTY(QVariant ConfirmDelete READ ConfirmDelete WRITE setConfirmDelete)
  Q_PROPERTY(short CurrentDataType READ CurrentDataType WRITE setCurrentDataType)
  Q_PROPERTY(bool AllowAddNew READ AllowAddNew WRITE setAllowAddNew)
  Q_PROPERTY(bool AllowEdit READ AllowEdit WRITE setAllowEdit)
  Q_PROPERTY(bool AllowAddBG READ AllowAddBG WRITE setAllowAddBG)
  Q_PROPERTY(bool AllowAddInsulin READ AllowAddInsulin WRITE setAllowAddInsulin)
  Q_PROPERTY(bool AllowAddIntakes READ AllowAddIntakes WRITE setAllowAddIntakes)
  Q_PROPERTY(bool AllowAddSport READ AllowAddSport WRITE setAllowAddSport)
  Q_PROPERTY(bool AllowAddMedical READ AllowAddMedical WRITE setAllowAddMedical)
  Q_PROPERTY(bool AllowAddDoc READ AllowAddDoc WRITE setAllowAddDoc)
  Q_PROPERTY(int CurrentID READ CurrentID WRITE setCurrentID)
  Q_PROPERTY(bool AllowAddPressure READ AllowAddPressure WRITE setAllowAddPressure)
  Q_PROPERTY(bool AllowCustomize READ AllowCustomize WRITE setAllowCustomize)
  Q_PROPERTY(bool ShowInsulin1 READ ShowInsulin1 WRITE setShowInsulin1)
  Q_PROPERTY(bool ShowPressure READ ShowPressure WRITE setShowPressure)
  Q_PROPERTY(bool ShowGlucose READ ShowGlucose WRITE setShowGlucose)
  Q_PROPERTY(bool ShowIntakes READ ShowIntakes WRITE setShowIntakes)
  Q_PROPERTY(bool ShowInsulin2 READ ShowInsulin2 WRITE setShowInsulin2)
  Q_PROPERTY(bool ShowInsulinRapid READ ShowInsulinRapid WRITE setShowInsulinRapid)
  Q_PROPERTY(quint32 colorInsulin1 READ colorInsulin1 WRITE setcolorInsulin1)
  Q_PROPERTY(quint32 colorInsulin2 READ colorInsulin2 WRITE setcolorInsulin2)
  Q_PROPERTY(quint32 colorInsulinRapid READ colorInsulinRapid WRITE setcolorInsulinRapid)
  Q_PROPERTY(quint32 colorIntakes READ colorIntakes WRITE setcolorIntakes)
  Q_PROPERTY(bool AllowCustomizePressure READ AllowCustomizePressure WRITE setAllowCustomizePressure)
  Q_PROPERTY(bool AllowCustomizeInsulin1 READ AllowCustomizeInsulin1 WRITE setAllowCustomizeInsulin1)
  Q_PROPERTY(bool AllowCustomizeInsulin2 READ AllowCustomizeInsulin2 WRITE setAllowCustomizeInsulin2)
  Q_PROPERTY(bool AllowCustomizeInsulinRapid READ AllowCustomizeInsulinRapid WRITE setAllowCustomizeInsulinRapid)
  Q_PROPERTY(bool AllowCustomizeIntakes READ AllowCustomizeIntakes WRITE setAllowCustomizeIntakes)
  Q_PROPERTY(bool AllowCustomizeMedicalData READ AllowCustomizeMedicalData WRITE setAllowCustomizeMedicalData)
  Q_PROPERTY(bool AllowCustomizeActivities READ AllowCustomizeActivities WRITE setAllowCustomizeActivities)
  Q_PROPERTY(bool AllowCustomizeGlucose READ AllowCustomizeGlucose WRITE setAllowCustomizeGlucose)
  Q_PROPERTY(bool EditOnClick READ EditOnClick WRITE setEditOnClick)
  Q_PROPERTY(bool AllowFullScreen READ AllowFullScreen WRITE setAllowFullScreen)
  Q_PROPERTY(QString lstEvents READ lstEvents WRITE setlstEvents)
  Q_PROPERTY(bool ShowActivities READ ShowActivities WRITE setShowActivities)
  Q_PROPERTY(bool LockImportedData READ LockImportedData WRITE setLockImportedData)
  Q_PROPERTY(bool FlipInsulin READ FlipInsulin WRITE setFlipInsulin)
  Q_PROPERTY(QString UserEventList READ UserEventList WRITE setUserEventList)
  // clang-format on

 public:
  explicit PressureChart(QWidget* parent = nullptr);
  ~PressureChart() override;

  // Methods of the control.
  Q_INVOKABLE void draw(short mode) override;
  Q_INVOKABLE void PrintGraph(QObject* vsp, const QVariant& lXm, const QVariant& lYm, const QVariant& lWm,
                              const QVariant& lHm, bool NoGrid = false);
  // The standard deviation of the period's glucose readings into `sd`, and
  // with the library's glucose limits the counts below, above and between
  // them into `nBGHypo`, `nBGHyper` and `nBGTarget`.
  Q_INVOKABLE void GetStats();
  // Over the chart last printed on the page: the period's glucose readings as
  // dots (line charts only), the insulin entries of a type (0 both parts, 1
  // bolus, 2 basal) as bars in a colour, the meals as bars.
  Q_INVOKABLE void print_details_glucose(QObject* vsp);
  Q_INVOKABLE void print_details_insulin(QObject* vsp, short typ, int col);
  Q_INVOKABLE void print_details_intakes(QObject* vsp);

  // Finds the entry of a series kind at a chart position (`when`, the value
  // `y`), or by the record id of the current data point when that is above
  // 0, and reads it into the current data point; false when none is found.
  bool findDataPoint(qint16 kind, automation::OleDate when, double y);
  // Reads the entry a mark of the last drawing stands for into the current
  // data point, looked up as series `kind`.
  bool findDrawnEntry(const DrawnMark& mark, qint16 kind, automation::OleDate when, double y);
  const DataPoint& currentDataPoint() const { return point_; }
  DataPoint& currentDataPoint() { return point_; }

  // New instance, load and save of the host's property bag.
  void initProperties() override;
  void readProperties(const automation::PropertyBag& bag) override;
  void writeProperties(automation::PropertyBag& bag) const override;

  // The texts of the queries a screen draw runs with the current properties,
  // in their order (the scale, then each series shown); for diagnostics.
  QStringList drawQueries() const;

  // The scale maximum in mmHg of the last draw or print.
  qint32 scaleMax() const { return lScaleMax_; }
  // The glucose lines over `graph` (switched, never placed) and the day highlight.
  ChartLine* lineHypo() const { return lineHypo_; }
  ChartLine* lineHyper() const { return lineHyper_; }
  ChartShape* marquee() const { return marquee_; }
  ChartShape* zoomBox() const { return bouncing_; }
  ChartLabel* toolTip() const { return toolTip_; }
  const ZoomHistory& zoomHistory() const { return *zoomHistory_; }
  IconSet* sportIcons() const { return sport_; }
  IconSet* medicalIcons() const { return medical_; }
  PressureMenu* contextMenu() const { return menu_; }
  // Loads the menu's captions and fits its items to the properties and to
  // the entry under the pointer (before every popup).
  void UpdateMenus();

  // Typed reads of the period and the time window (OLE dates).
  automation::OleDate dateFrom() const { return datefrom_; }
  automation::OleDate dateUntil() const { return DateUntil_; }
  automation::OleDate timeFrom() const { return TimeFrom_; }
  automation::OleDate timeUntil() const { return TimeUntil_; }
  automation::OleDate currentDate() const { return CurrentDate_; }
  short daysShown() const { return nDays_; }

  QVariant datefromValue() const { return datefrom_; }
  QVariant DateUntilValue() const { return DateUntil_; }
  QVariant CurrentDateValue() const { return CurrentDate_; }
  QVariant TimeFromValue() const { return TimeFrom_; }
  QVariant TimeUntilValue() const { return TimeUntil_; }
  QVariant AxisY2() const { return AxisY2_ != 0; }
  bpChartType ChartTypeBP() const { return bpChartType(ChartTypeBP_); }
  AxisMode AxisY() const { return AxisMode(AxisY_); }
  QFont Font() const { return Font_; }
  QObject* vsp() const { return vsp_; }
  bool ShowMarquee() const { return ShowMarquee_; }
  bool ShowMedicalData() const { return ShowMedicalData_; }
  bool ShowGlucoseHypoLine() const { return ShowGlucoseHypoLine_; }
  bool ShowGlucoseHyperLine() const { return ShowGlucoseHyperLine_; }
  bool LockImportedData() const { return LockImportedData_; }
  QString UserEventList() const { return UserEventList_; }

  void setdatefrom(const QVariant& value);
  void setDateUntil(const QVariant& value);
  void setCurrentDate(const QVariant& value);
  void setTimeFrom(const QVariant& value);
  void setTimeUntil(const QVariant& value);
  void setAxisY2(const QVariant& value);
  void setChartTypeBP(bpChartType value);
  void setAxisY(AxisMode value);
  void setFont(const QFont& value);
  void setvsp(QObject* value);
  void setShowMarquee(bool value);
  void setShowMedicalData(bool value);
  void setShowGlucoseHypoLine(bool value);
  void setShowGlucoseHyperLine(bool value);
  void setLockImportedData(bool value);
  void setUserEventList(const QString& value);

  // clang-format off
  ZEVARO_BP_INPUT(bool, ShowGridX, "ShowGridX")
  ZEVARO_BP_INPUT(bool, ShowGridY, "ShowGridY")
  ZEVARO_BP_INPUT(short, DisplayMaxBG, "DisplayMaxBG")
  ZEVARO_BP_INPUT(QString, DatabaseName, "DatabaseName")
  ZEVARO_BP_INPUT(bool, ShowDataToolTip, "ShowDataToolTip")
  ZEVARO_BP_INPUT(quint32, BackColorGraph, "BackColorGraph")
  ZEVARO_BP_INPUT(bool, Zoom, "Zoom")
  ZEVARO_BP_INPUT(QVariant, PatientID, "PatientID")
  ZEVARO_BP_INPUT(QString, fontname, "FontName")
  ZEVARO_BP_INPUT(float, fontsize, "FontSize")
  ZEVARO_BP_INPUT(quint32, BackColor, "BackColor")
  ZEVARO_BP_INPUT(bool, ShowSD, "ShowSD")
  ZEVARO_BP_PROPERTY(QVariant, sd, "SD")
  ZEVARO_BP_PROPERTY(QVariant, nBGHyper, "nBGHyper")
  ZEVARO_BP_PROPERTY(QVariant, nBGTarget, "nBGTarget")
  ZEVARO_BP_PROPERTY(QVariant, nBGHypo, "nBGHypo")
  ZEVARO_BP_INPUT(QString, Criteria, "Criteria")
  ZEVARO_BP_INPUT(QString, Days, "Days")
  ZEVARO_BP_INPUT(bool, bpAutoScale, "bpAutoScale")
  ZEVARO_BP_PROPERTY(QVariant, nBP, "nBP")
  ZEVARO_BP_INPUT(quint32, colorBPSys, "colorBPSys")
  ZEVARO_BP_INPUT(quint32, colorBPDia, "colorBPDia")
  ZEVARO_BP_INPUT(quint32, colorBPMAP, "colorBPMAP")
  ZEVARO_BP_INPUT(quint32, colorPulse, "colorPulse")
  ZEVARO_BP_INPUT(bool, ShowDiastole, "ShowDiastole")
  ZEVARO_BP_INPUT(bool, ShowSystole, "ShowSystole")
  ZEVARO_BP_INPUT(bool, ShowMAP, "ShowMAP")
  ZEVARO_BP_INPUT(bool, ShowPulse, "ShowPulse")
  ZEVARO_BP_INPUT(quint32, colorBPTargetArea, "colorBPTargetArea")
  ZEVARO_BP_INPUT(short, bpSysTargetMin, "bpSysTargetMin")
  ZEVARO_BP_INPUT(short, bpSysTargetMax, "bpSysTargetMax")
  ZEVARO_BP_INPUT(short, bpDiaTargetMin, "bpDiaTargetMin")
  ZEVARO_BP_INPUT(short, bpDiaTargetMax, "bpDiaTargetMax")
  ZEVARO_BP_INPUT(bool, bpShowTargetArea, "bpShowTargetArea")
  ZEVARO_BP_INPUT(short, bpScaleMax, "bpScaleMax")
  ZEVARO_BP_INPUT(QVariant, ConfirmDelete, "ConfirmDelete")
  ZEVARO_BP_PROPERTY(short, CurrentDataType, "CurrentDataType")
  ZEVARO_BP_INPUT(bool, AllowAddNew, "AllowAddNew")
  ZEVARO_BP_INPUT(bool, AllowEdit, "AllowEdit")
  ZEVARO_BP_INPUT(bool, AllowAddBG, "AllowAddBG")
  ZEVARO_BP_INPUT(bool, AllowAddInsulin, "AllowAddInsulin")
  ZEVARO_BP_INPUT(bool, AllowAddIntakes, "AllowAddIntakes")
  ZEVARO_BP_INPUT(bool, AllowAddSport, "AllowAddSport")
  ZEVARO_BP_INPUT(bool, AllowAddMedical, "AllowAddMedical")
  ZEVARO_BP_INPUT(bool, AllowAddDoc, "AllowAddDoc")
  ZEVARO_BP_PROPERTY(int, CurrentID, "CurrentID")
  ZEVARO_BP_INPUT(bool, AllowAddPressure, "AllowAddPressure")
  ZEVARO_BP_INPUT(bool, AllowCustomize, "AllowCustomize")
  ZEVARO_BP_INPUT(bool, ShowInsulin1, "ShowInsulin1")
  ZEVARO_BP_INPUT(bool, ShowPressure, "ShowPressure")
  ZEVARO_BP_INPUT(bool, ShowGlucose, "ShowGlucose")
  ZEVARO_BP_INPUT(bool, ShowIntakes, "ShowIntakes")
  ZEVARO_BP_INPUT(bool, ShowInsulin2, "ShowInsulin2")
  ZEVARO_BP_INPUT(bool, ShowInsulinRapid, "ShowInsulinRapid")
  ZEVARO_BP_INPUT(quint32, colorInsulin1, "colorInsulin1")
  ZEVARO_BP_INPUT(quint32, colorInsulin2, "colorInsulin2")
  ZEVARO_BP_INPUT(quint32, colorInsulinRapid, "colorInsulinRapid")
  ZEVARO_BP_INPUT(quint32, colorIntakes, "colorIntakes")
  ZEVARO_BP_INPUT(bool, AllowCustomizePressure, "AllowCustomizePressure")
  ZEVARO_BP_INPUT(bool, AllowCustomizeInsulin1, "AllowCustomizeInsulin1")
  ZEVARO_BP_INPUT(bool, AllowCustomizeInsulin2, "AllowCustomizeInsulin2")
  ZEVARO_BP_INPUT(bool, AllowCustomizeInsulinRapid, "AllowCustomizeInsulinRapid")
  ZEVARO_BP_INPUT(bool, AllowCustomizeIntakes, "AllowCustomizeIntakes")
  ZEVARO_BP_INPUT(bool, AllowCustomizeMedicalData, "AllowCustomizeMedicalData")
  ZEVARO_BP_INPUT(bool, AllowCustomizeActivities, "AllowCustomizeActivities")
  ZEVARO_BP_INPUT(bool, AllowCustomizeGlucose, "AllowCustomizeGlucose")
  ZEVARO_BP_INPUT(bool, EditOnClick, "EditOnClick")
  ZEVARO_BP_INPUT(bool, AllowFullScreen, "AllowFullScreen")
  ZEVARO_BP_INPUT(QString, lstEvents, "lstEvents")
  ZEVARO_BP_INPUT(bool, ShowActivities, "ShowActivities")
  ZEVARO_BP_INPUT(bool, FlipInsulin, "FlipInsulin")
  // clang-format on

 signals:
  void MouseDown(short Button, short Shift, float x, float y);
  void MouseMove(short Button, short Shift, float x, float y);
  void MouseUp(short Button, short Shift, float x, float y);
  void MouseMoveDataPoint(short iType, int iDataID, double vDate, double vtime, double iValue,
                          const QString& sComment);
  void ClickDataPoint(short Button, short iType, int iDataID, double vDate, double vtime, double iValue,
                      const QString& sComment);
  void BoundingBoxChanged(double vDatefrom, double vdateuntil);
  void FullScreenOnOff();
  void DataModified();
  void ParametersChanged();

 protected:
  void graphResized() override;
  void graphMouseDown(int button, int shift, double x, double y) override;
  void graphMouseMove(int button, int shift, double x, double y) override;
  void graphMouseUp(int button, int shift, double x, double y) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  automation::OleDate dateArgument(const QVariant& value) const;
  // The published values the operations read.
  PressureInputs& inputs() { return *this; }

  // The drawing pipeline.
  void SetGridParams();
  // The scale maximum from the period's highest value among `columns` of the
  // statistics row (asked of the open database) or from the fixed maximum, at
  // least `floor`.
  void setScale(const QStringList& columns, qint32 floor, bool databaseOpen);

  // The pressure series on the screen and on paper (the grid is drawn with them).
  void DrawPressure(canvas::Canvas& target);
  void PrintPressure(printer::Printer& vsp);
  void drawLines(canvas::Canvas& target);
  void printLines(printer::Printer& vsp);
  void drawBars(canvas::Canvas& target);
  void printBars(printer::Printer& vsp);
  void drawDailyBars(canvas::Canvas& target);
  void printDailyBars(printer::Printer& vsp);
  void drawStandardDay(canvas::Canvas& target);
  void printStandardDay(printer::Printer& vsp);
  void drawHistogram(canvas::Canvas& target);
  void printHistogram(printer::Printer& vsp);
  QString pressureQuery() const;

  // Whether the overlays are drawn on the current chart type, and where an
  // entry stands along x.
  bool overlaysShown() const;
  BarPlacement overlayPlacement() const;
  // The insulin and meal bars over the chart.
  void drawInsulinBars(qint16 series, BarSurface& bars, double cap);
  void DrawInsulin(qint16 series, canvas::Canvas& target);
  void PrintInsulin(qint16 series, printer::Printer& vsp);
  void drawIntakeBars(BarSurface& bars);
  void DrawIntakes(canvas::Canvas& target);
  void PrintIntakes(printer::Printer& vsp);

  // A detail print: the entries of `sql` drawn by `print` over the chart
  // last printed, said as the chart's print says them.
  void printDetails(const QString& sql, const std::function<void(SeriesQuery&)>& print);

  // The sport and medication icons along the bottom of the chart.
  IconPeriod iconPeriod(bool medication) const;
  // A drawing or print begins: its icons stand in the file and period named
  // now, whatever the host writes while it runs.
  void beginDrawing();
  // That file and period, kept for the drawing or print under way.
  std::function<void()> keepOwnWork() override {
    return [this, period = drawingPeriod_] { drawingPeriod_ = period; };
  }
  void DrawActivities(canvas::Canvas& target);
  void DrawMedicalData(canvas::Canvas& target);
  void PrintActivities(printer::Printer& vsp);
  void PrintMedicalData(printer::Printer& vsp);
  void iconMouseMove(bool sport, int index);
  void iconMouseDown(bool sport, int index, int button);
  void toolTipMouseDown(int button);

  // The context menu and its commands.
  void openMenu();
  void mnuClick(int index);
  void mnuActionClick(int index);
  void mnuDetailsClick(int index);
  void mnuPressureClick(int index);
  void deleteCurrentEntry();
  void zoomBack();
  QString zoomBackCaption(const ChartPeriod& period) const;
  QString dailyRangeQuery() const;
  QString intakesQuery() const;

  ChartLine* lineHypo_;
  ChartLine* lineHyper_;
  ChartShape* marquee_;
  qint32 lScaleMax_ = 0;
  DataPoint point_;
  TipEntry tip_;
  // The file and period the drawing or print under way began with.
  IconPeriod drawingPeriod_;
  // The current pressure entry was found by its pulse: its value is a pulse.
  bool pointIsPulse_ = false;

  // The mouse on `graph`. What a screen picture drawn now is drawn with.
  DrawnFrame frameNow() const;
  HitTestScope hitTestScope() const;
  // The file the commands on the current entry act on.
  database::EntryFile currentFile() const;
  // Tells the host the entry under the pointer.
  void raiseMoveDataPoint(qint16 type);
  // Shows the tip of the current point, an entry of `kind`, and keeps the
  // entry as the one a click on the tip acts on.
  void showToolTip(qint16 kind, double x, double y, const QString& text);
  QString dateText() const;
  bool edit(qint16 kind);
  void placeDayColumn(double x, bool shown);
  ChartShape* bouncing_;
  ChartLabel* toolTip_;
  ChartLabel* lblmMarquee_;
  std::unique_ptr<ZoomHistory> zoomHistory_;
  IconSet* sport_;
  IconSet* medical_;
  PressureMenu* menu_;
  bool zooming_ = false;

  short CurrentBG_ = 0;
  short nDays_ = 0;
  automation::OleDate CurrentDate_ = 0;
  QPointer<QObject> vsp_;
};

#undef ZEVARO_BP_PROPERTY
#undef ZEVARO_BP_INPUT

}  // namespace zevaro::charts
