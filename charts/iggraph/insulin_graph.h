#pragma once

#include <QFont>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

#include "charts/framework/chart_control.h"
#include "charts/framework/chart_icons.h"
#include "charts/framework/chart_inputs.h"
#include "charts/framework/data_point.h"
#include "charts/framework/entry_commands.h"
#include "charts/framework/hit_test.h"
#include "charts/framework/zoom.h"
#include "database/period_stats.h"
#include "platform/automation/ole_date.h"

namespace zevaro::printer {
class Printer;
}

class QAction;
class QMenu;

namespace zevaro::charts {

class ChartIcon;
class ChartIconArray;
class IconSet;
class ChartLabel;
class ChartShape;

// The published values of the insulin graph that its operations read: an
// operation takes them at its start and reads only its copy to its end (see
// DrawInputs). AxisY_ and ActionOnRightMouseClick_ hold InsulinGraph's
// AxisMode and RightMouseAction.
struct InsulinGraphInputs : ChartInputs, EntryChartInputs {
  bool ShowCartridge_ = false;
  bool ShowBattery_ = false;
  bool AllowAddBG_ = false;
  short PumpProfileNo_ = 0;
  short PumpBolusType_ = 0;
  QVariant ChartTypeIG_;
  QVariant igUnit_;
  QVariant DisplayMaxIG_;
  QVariant colorIGLine_;
  QVariant IGDotSize_;
  QVariant igScaleMax_;
  bool igAutoScale_ = false;
  bool ShowTube_ = false;

  bool operator==(const InsulinGraphInputs&) const = default;
};

// The insulin and intake graph (ProgID "ZEVARO4OCX.IGGraph"): per day one
// stacked bar of basal, bolus and rapid bolus units with a mark for the day's
// bread units; a standard day; the insulin pump's basal profile.
//
// Property writes store the value and mark the property changed for the host
// (under its bag key); the series switches also rebuild the context menu's
// check marks. No write redraws: the host calls RefreshData or draw.
class InsulinGraph : public ChartControl, private InsulinGraphInputs {
  Q_OBJECT

 public:
  enum IGChartType {
    igBarSum = 0,
    igBarAVG = 1,
    igBarMinMaxAVG = 2,
    igStdDay = 3,
    igStdDayPump = 4,
    igDayPump = 5
  };
  Q_ENUM(IGChartType)
  enum AxisMode { iMiligram = 0, iMiliMol = 1, iInsulinUnits = 2, iMMHG = 3 };
  Q_ENUM(AxisMode)
  enum RightMouseAction { rmaNone = 0, rmaShowConfigurationMenu = 1, rmaZoomBack = 2 };
  Q_ENUM(RightMouseAction)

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
  Q_PROPERTY(QVariant CurrentDate READ CurrentDateValue WRITE setCurrentDate)
  Q_PROPERTY(QVariant AxisY2 READ AxisY2 WRITE setAxisY2)
  Q_PROPERTY(QString DatabaseName READ DatabaseName WRITE setDatabaseName)
  Q_PROPERTY(bool ShowDataToolTip READ ShowDataToolTip WRITE setShowDataToolTip)
  Q_PROPERTY(AxisMode AxisY READ AxisY WRITE setAxisY)
  Q_PROPERTY(quint32 BackColorGraph READ BackColorGraph WRITE setBackColorGraph)
  Q_PROPERTY(bool Zoom READ Zoom WRITE setZoom)
  Q_PROPERTY(QVariant PatientID READ PatientID WRITE setPatientID)
  Q_PROPERTY(bool ShowIntakes READ ShowIntakes WRITE setShowIntakes)
  Q_PROPERTY(bool ShowMedicalData READ ShowMedicalData WRITE setShowMedicalData)
  Q_PROPERTY(QVariant ShowActivities READ ShowActivities WRITE setShowActivities)
  Q_PROPERTY(bool ShowInsulin1 READ ShowInsulin1 WRITE setShowInsulin1)
  Q_PROPERTY(bool ShowInsulin2 READ ShowInsulin2 WRITE setShowInsulin2)
  Q_PROPERTY(bool ShowInsulinRapid READ ShowInsulinRapid WRITE setShowInsulinRapid)
  Q_PROPERTY(quint32 colorInsulin1 READ colorInsulin1 WRITE setcolorInsulin1)
  Q_PROPERTY(quint32 colorInsulin2 READ colorInsulin2 WRITE setcolorInsulin2)
  Q_PROPERTY(quint32 colorInsulinRapid READ colorInsulinRapid WRITE setcolorInsulinRapid)
  Q_PROPERTY(quint32 colorIntakes READ colorIntakes WRITE setcolorIntakes)
  Q_PROPERTY(QString fontname READ fontname WRITE setfontname)
  Q_PROPERTY(float fontsize READ fontsize WRITE setfontsize)
  Q_PROPERTY(QFont Font READ Font WRITE setFont)
  Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
  Q_PROPERTY(bool ShowCartridge READ ShowCartridge WRITE setShowCartridge)
  Q_PROPERTY(bool ShowBattery READ ShowBattery WRITE setShowBattery)
  Q_PROPERTY(bool ShowSD READ ShowSD WRITE setShowSD)
  Q_PROPERTY(QObject* vsp READ vsp WRITE setvsp)
  Q_PROPERTY(QVariant nIG READ nIG WRITE setnIG)
  Q_PROPERTY(QVariant IGAVG READ IGAVG WRITE setIGAVG)
  Q_PROPERTY(QVariant sd READ sd WRITE setsd)
  Q_PROPERTY(QVariant TimeFrom READ TimeFromValue WRITE setTimeFrom)
  Q_PROPERTY(QVariant TimeUntil READ TimeUntilValue WRITE setTimeUntil)
  Q_PROPERTY(QString Criteria READ Criteria WRITE setCriteria)
  Q_PROPERTY(QString Days READ Days WRITE setDays)
  Q_PROPERTY(RightMouseAction ActionOnRightMouseClick READ ActionOnRightMouseClick WRITE setActionOnRightMouseClick)
  Q_PROPERTY(bool IGBUAvg READ IGBUAvg WRITE setIGBUAvg)
  Q_PROPERTY(int CurrentID READ CurrentID WRITE setCurrentID)
  Q_PROPERTY(int CurrentDataType READ CurrentDataType WRITE setCurrentDataType)
  Q_PROPERTY(bool AllowCustomize READ AllowCustomize WRITE setAllowCustomize)
  Q_PROPERTY(bool AllowDelete READ AllowDelete WRITE setAllowDelete)
  Q_PROPERTY(bool AllowEdit READ AllowEdit WRITE setAllowEdit)
  Q_PROPERTY(bool AllowAddNew READ AllowAddNew WRITE setAllowAddNew)
  Q_PROPERTY(bool ConfirmDelete READ ConfirmDelete WRITE setConfirmDelete)
  Q_PROPERTY(bool AllowAddIntakes READ AllowAddIntakes WRITE setAllowAddIntakes)
  Q_PROPERTY(bool AllowAddSport READ AllowAddSport WRITE setAllowAddSport)
  Q_PROPERTY(bool AllowAddPressure READ AllowAddPressure WRITE setAllowAddPressure)
  Q_PROPERTY(bool AllowAddMedical READ AllowAddMedical WRITE setAllowAddMedical)
  Q_PROPERTY(bool EditOnClick READ EditOnClick WRITE setEditOnClick)
  Q_PROPERTY(bool EditOnDblclick READ EditOnDblclick WRITE setEditOnDblclick)
  Q_PROPERTY(bool AllowFullScreen READ AllowFullScreen WRITE setAllowFullScreen)
  Q_PROPERTY(QString lstEvents READ lstEvents WRITE setlstEvents)
  Q_PROPERTY(bool AllowAddBG READ AllowAddBG WRITE setAllowAddBG)
  Q_PROPERTY(short PumpProfileNo READ PumpProfileNo WRITE setPumpProfileNo)
  Q_PROPERTY(short PumpBolusType READ PumpBolusType WRITE setPumpBolusType)
  Q_PROPERTY(bool AllowAddInsulin READ AllowAddInsulin WRITE setAllowAddInsulin)
  Q_PROPERTY(QVariant ChartTypeIG READ ChartTypeIG WRITE setChartTypeIG)
  Q_PROPERTY(QVariant igUnit READ igUnit WRITE setigUnit)
  Q_PROPERTY(QVariant DisplayMaxIG READ DisplayMaxIG WRITE setDisplayMaxIG)
  Q_PROPERTY(QVariant colorIGLine READ colorIGLine WRITE setcolorIGLine)
  Q_PROPERTY(QVariant IGDotSize READ IGDotSize WRITE setIGDotSize)
  Q_PROPERTY(QVariant igScaleMax READ igScaleMax WRITE setigScaleMax)
  Q_PROPERTY(bool igAutoScale READ igAutoScale WRITE setigAutoScale)
  Q_PROPERTY(bool ShowTube READ ShowTube WRITE setShowTube)
  Q_PROPERTY(bool LockImportedData READ LockImportedData WRITE setLockImportedData)
  // clang-format on

 public:
  explicit InsulinGraph(QWidget* parent = nullptr);
  ~InsulinGraph() override;

  // Methods of the control.
  Q_INVOKABLE void draw(short mode) override;
  // Counts, averages and spreads the glucose readings of the period into nIG,
  // IGAVG and sd.
  Q_INVOKABLE void GetStats();
  // Writes the last off-screen drawing as a bitmap file; reports nothing.
  Q_INVOKABLE bool SavePic(const QString& FileName);
  // Draws the chart into a box of the caller's page, given in millimetres.
  Q_INVOKABLE void PrintGraph(QObject* vsp, const QVariant& lXm, const QVariant& lYm, const QVariant& lWm,
                              const QVariant& lHm, bool NoGrid = false);

  // New instance, load and save of the host's property bag.
  void initProperties() override;
  void readProperties(const automation::PropertyBag& bag) override;
  void writeProperties(automation::PropertyBag& bag) const override;

  // The pump maintenance families shown as icons.
  enum PumpFamily { kBatteryChange, kCartridgeChange, kTubeChange };

  // What the mouse handling shows and keeps, for hosts and tests.
  ChartLabel* toolTip() const { return ToolTip_; }
  ChartShape* marquee() const { return marquee_; }
  ChartShape* bouncing() const { return bouncing_; }
  ChartLabel* zoomLabel() const { return lblmMarquee_; }
  QMenu* contextMenu() const { return MNU1_; }
  QAction* mnu(int index) const { return mnu_[index]; }
  QAction* mnuAction(int index) const { return mnuAction_[index]; }
  QAction* mnuDetails(int index) const { return mnuDetails_[index]; }
  IconSet* sportIcons() const { return picSport_; }
  IconSet* medicalIcons() const { return picMedical_; }
  ChartIconArray* pumpIcons(PumpFamily family) const;
  const DataPoint& currentPoint() const { return CurrentPoint_; }
  const ZoomHistory& zoomHistory() const { return zoomHistory_; }
  bool zoomDrag() const { return bZoomDrag_; }
  // Prepares the context menu's captions, check marks and items.
  void UpdateMenus();
  // The commands of the context menu.
  void mnuClick(int index);
  void mnuActionClick(int index);
  void mnuDetailsClick(int index);

  // The hourly figures of the last standard day or pump profile.
  const database::PeriodStats& hourStats(int hour) const { return HourStats_[hour]; }

  // False while a drawing runs, and after a print until the next drawing.
  bool GraphReady() const { return chartReady_; }

  // Typed reads of the period and the time window (OLE dates).
  automation::OleDate dateFrom() const { return datefrom_; }
  automation::OleDate dateUntil() const { return DateUntil_; }
  automation::OleDate timeFrom() const { return TimeFrom_; }
  automation::OleDate timeUntil() const { return TimeUntil_; }
  automation::OleDate currentDate() const { return CurrentDate_; }

  // The texts of the queries the bar charts read with the current
  // properties: the scale, the insulin bars, the bread units.
  QString scaleQuery() const;
  QString insulinQuery(qint16 kind) const;
  QString intakesQuery(qint16 chartType) const;

  // clang-format off
  bool ShowGridX() const { return ShowGridX_; }
  bool ShowGridY() const { return ShowGridY_; }
  bool ShowMarquee() const { return ShowMarquee_; }
  QVariant datefromValue() const { return datefrom_; }
  QVariant DateUntilValue() const { return DateUntil_; }
  QVariant CurrentDateValue() const { return CurrentDate_; }
  QVariant AxisY2() const { return AxisY2_ != 0; }
  QString DatabaseName() const { return DatabaseName_; }
  bool ShowDataToolTip() const { return ShowDataToolTip_; }
  AxisMode AxisY() const { return AxisMode(AxisY_); }
  quint32 BackColorGraph() const { return BackColorGraph_; }
  bool Zoom() const { return Zoom_; }
  QVariant PatientID() const { return PatientID_; }
  bool ShowIntakes() const { return ShowIntakes_; }
  bool ShowMedicalData() const { return ShowMedicalData_; }
  QVariant ShowActivities() const { return ShowActivities_; }
  bool ShowInsulin1() const { return ShowInsulin1_; }
  bool ShowInsulin2() const { return ShowInsulin2_; }
  bool ShowInsulinRapid() const { return ShowInsulinRapid_; }
  quint32 colorInsulin1() const { return colorInsulin1_; }
  quint32 colorInsulin2() const { return colorInsulin2_; }
  quint32 colorInsulinRapid() const { return colorInsulinRapid_; }
  quint32 colorIntakes() const { return colorIntakes_; }
  QString fontname() const { return fontname_; }
  float fontsize() const { return fontsize_; }
  QFont Font() const { return Font_; }
  quint32 BackColor() const { return BackColor_; }
  bool ShowCartridge() const { return ShowCartridge_; }
  bool ShowBattery() const { return ShowBattery_; }
  bool ShowSD() const { return ShowSD_; }
  QObject* vsp() const { return vsp_; }
  QVariant nIG() const { return nIG_; }
  QVariant IGAVG() const { return IGAVG_; }
  QVariant sd() const { return sd_; }
  QVariant TimeFromValue() const { return TimeFrom_; }
  QVariant TimeUntilValue() const { return TimeUntil_; }
  QString Criteria() const { return Criteria_; }
  QString Days() const { return Days_; }
  RightMouseAction ActionOnRightMouseClick() const { return RightMouseAction(ActionOnRightMouseClick_); }
  bool IGBUAvg() const { return IGBUAvg_; }
  int CurrentID() const { return CurrentID_; }
  int CurrentDataType() const { return CurrentDataType_; }
  bool AllowCustomize() const { return AllowCustomize_; }
  bool AllowDelete() const { return AllowDelete_; }
  bool AllowEdit() const { return AllowEdit_; }
  bool AllowAddNew() const { return AllowAddNew_; }
  bool ConfirmDelete() const { return ConfirmDelete_; }
  bool AllowAddIntakes() const { return AllowAddIntakes_; }
  bool AllowAddSport() const { return AllowAddSport_; }
  bool AllowAddPressure() const { return AllowAddPressure_; }
  bool AllowAddMedical() const { return AllowAddMedical_; }
  bool EditOnClick() const { return EditOnClick_; }
  bool EditOnDblclick() const { return EditOnDblclick_; }
  bool AllowFullScreen() const { return AllowFullScreen_; }
  QString lstEvents() const { return lstEvents_; }
  bool AllowAddBG() const { return AllowAddBG_; }
  short PumpProfileNo() const { return PumpProfileNo_; }
  short PumpBolusType() const { return PumpBolusType_; }
  bool AllowAddInsulin() const { return AllowAddInsulin_; }
  QVariant ChartTypeIG() const { return ChartTypeIG_; }
  QVariant igUnit() const { return igUnit_; }
  QVariant DisplayMaxIG() const { return DisplayMaxIG_; }
  QVariant colorIGLine() const { return colorIGLine_; }
  QVariant IGDotSize() const { return IGDotSize_; }
  QVariant igScaleMax() const { return igScaleMax_; }
  bool igAutoScale() const { return igAutoScale_; }
  bool ShowTube() const { return ShowTube_; }
  bool LockImportedData() const { return LockImportedData_; }

  void setShowGridX(bool value);
  void setShowGridY(bool value);
  void setShowMarquee(bool value);
  void setdatefrom(const QVariant& value);
  void setDateUntil(const QVariant& value);
  void setCurrentDate(const QVariant& value);
  void setAxisY2(const QVariant& value);
  void setDatabaseName(const QString& value);
  void setShowDataToolTip(bool value);
  void setAxisY(AxisMode value);
  void setBackColorGraph(quint32 value);
  void setZoom(bool value);
  void setPatientID(const QVariant& value);
  void setShowIntakes(bool value);
  void setShowMedicalData(bool value);
  void setShowActivities(const QVariant& value);
  void setShowInsulin1(bool value);
  void setShowInsulin2(bool value);
  void setShowInsulinRapid(bool value);
  void setcolorInsulin1(quint32 value);
  void setcolorInsulin2(quint32 value);
  void setcolorInsulinRapid(quint32 value);
  void setcolorIntakes(quint32 value);
  void setfontname(const QString& value);
  void setfontsize(float value);
  void setFont(const QFont& value);
  void setBackColor(quint32 value);
  void setShowCartridge(bool value);
  void setShowBattery(bool value);
  void setShowSD(bool value);
  void setvsp(QObject* value);
  void setnIG(const QVariant& value);
  void setIGAVG(const QVariant& value);
  void setsd(const QVariant& value);
  void setTimeFrom(const QVariant& value);
  void setTimeUntil(const QVariant& value);
  void setCriteria(const QString& value);
  void setDays(const QString& value);
  void setActionOnRightMouseClick(RightMouseAction value);
  void setIGBUAvg(bool value);
  void setCurrentID(int value);
  void setCurrentDataType(int value);
  void setAllowCustomize(bool value);
  void setAllowDelete(bool value);
  void setAllowEdit(bool value);
  void setAllowAddNew(bool value);
  void setConfirmDelete(bool value);
  void setAllowAddIntakes(bool value);
  void setAllowAddSport(bool value);
  void setAllowAddPressure(bool value);
  void setAllowAddMedical(bool value);
  void setEditOnClick(bool value);
  void setEditOnDblclick(bool value);
  void setAllowFullScreen(bool value);
  void setlstEvents(const QString& value);
  void setAllowAddBG(bool value);
  void setPumpProfileNo(short value);
  void setPumpBolusType(short value);
  void setAllowAddInsulin(bool value);
  void setChartTypeIG(const QVariant& value);
  void setigUnit(const QVariant& value);
  void setDisplayMaxIG(const QVariant& value);
  void setcolorIGLine(const QVariant& value);
  void setIGDotSize(const QVariant& value);
  void setigScaleMax(const QVariant& value);
  void setigAutoScale(bool value);
  void setShowTube(bool value);
  void setLockImportedData(bool value);
  // clang-format on

 signals:
  void DataModified();
  void MouseDown(short Button, short Shift, float x, float y);
  void MouseMove(short Button, short Shift, float x, float y);
  void MouseUp(short Button, short Shift, float x, float y);
  void MouseMoveDataPoint(short iType, int iDataID, double vDate, double vtime, double iValue,
                          const QString& sComment);
  void ClickDataPoint(short Button, short iType, int iDataID, double vDate, double vtime, double iValue,
                      const QString& sComment);
  void ParametersChanged();
  void BoundingBoxChanged(double vDatefrom, double vdateuntil);
  void FullScreenOnOff();

 protected:
  void graphResized() override;

 private:
  // The published values the operations read.
  InsulinGraphInputs& inputs() { return *this; }
  void switchMenus() override { UpdateMenus(); }

  // The drawing pipeline.
  void SetGridParams();
  void setScaleFromDailySums();
  // The chart type as a number; none when it does not convert.
  std::optional<qint16> chartType() const;
  bool activitiesShown() const;
  bool anyInsulinShown() const;

  // Series drawers on a screen picture.
  void DrawInsulin(qint16 kind, canvas::Canvas& target);
  void DrawIntakes(qint16 chartType, canvas::Canvas& target);
  // Their twins on the printed page, in the box the printed grid set.
  void PrintInsulin(qint16 kind, printer::Printer& vsp);
  void PrintIntakes(printer::Printer& vsp);
  // The standard day: each hour's insulin and bread units per day, on the
  // screen and on paper; each draws its own day grid. The gathering says
  // its progress first: false when the host destroyed the graph meanwhile.
  bool gatherHourStats();
  // An hour's bolus units a day as its box shows them.
  double bolusPerDay(const database::PeriodStats& s) const;
  void DrawStdDayStats(canvas::Canvas& target);
  void PrintStdDayStats(printer::Printer& vsp);
  // The pump's basal profile (hourly averages as a step line) with the pump
  // boluses of one kind.
  QString pumpProfileQuery(bool basal) const;
  void DrawPumpProfile(canvas::Canvas& target);

  // Entry icons below the time axis.
  void makeIcons();
  void resetIcons();
  IconPeriod iconPeriod(bool medication) const;
  // A drawing or print begins: its icons stand in the file and period named
  // now, whatever the host writes while it runs.
  void beginDrawing();
  // That file and period, kept for the drawing or print under way.
  std::function<void()> keepOwnWork() override {
    return [this, period = drawingPeriod_] { drawingPeriod_ = period; };
  }
  // The days, time window, frame and type the screen picture was drawn
  // with: the pump markers switched on later stand on its days, whatever
  // period or type was written or printed meanwhile.
  struct ScreenFrame {
    automation::OleDate from = 0;
    automation::OleDate until = 0;
    automation::OleDate timeFrom = 0;
    automation::OleDate timeUntil = 0;
    drawing::GridParams grid;
    bool bars = false;
  };
  // The period and frame of the moment.
  ScreenFrame frameNow() const;
  static QString pumpEventQuery(PumpFamily family, const ScreenFrame& frame);
  // The pump markers of a family over the screen picture, read from the file
  // it was drawn from; a drawing on any other picture places none.
  void DrawPumpEvents(PumpFamily family, canvas::Canvas& target);
  // A display switch of a family was written: the markers over the chart on
  // the screen follow it at once, from the file the picture was drawn from.
  void showPumpMarkers(PumpFamily family, bool shown);
  void PrintPumpEvents(PumpFamily family, printer::Printer& vsp);

  // The mouse on the chart, on its tool tip and on the icons.
  void makeOverlays();
  void graphMouseMove(int button, int shift, double x, double y) override;
  void graphMouseDown(int button, int shift, double x, double y) override;
  void graphMouseUp(int button, int shift, double x, double y) override;
  void toolTipMouseDown(int button, int shift, double x, double y);
  // The icon families in the order of their arrays.
  enum IconFamily { kSportIcons, kMedicalIcons, kBatteryIcons, kCartridgeIcons, kTubeIcons };
  void iconMouseMove(IconFamily family, ChartIcon* icon);
  void iconMouseDown(IconFamily family, ChartIcon* icon, int button);
  // Reads the entry `icon` stands for into the current point and makes it
  // the current entry; its kind, -1 when it has none to edit. *found is false
  // when another control deleted it.
  qint16 readIconEntry(IconFamily family, ChartIcon* icon, bool* found);
  void showToolTip(double left, double top, const QString& text, bool keepInside);
  QString dayToolTipLine(automation::OleDate day) const;
  void placeDayColumn(ChartShape* shape, double x);
  // What a screen picture drawn now is drawn with (the chart type -1 when
  // it names none), and what the picture shown was drawn with.
  DrawnFrame pictureFrameNow() const;
  DrawnFrame pictureFrame() const { return drawnFrame(pictureFrameNow()); }
  // Whether the picture shown holds the daily bars.
  bool pictureShowsBars() const;
  HitTestScope hitTestScope() const;
  // The file the commands on the current entry act on.
  database::EntryFile currentFile() const;
  bool lookup(qint16 kind, automation::OleDate when, double value);
  // The entry a bar or mark of the last drawing stands for, looked up as `kind`.
  bool lookupDrawn(const DrawnMark& mark, qint16 kind, automation::OleDate when, double value);
  void raiseClick(short button, short type);
  // Tells the host the entry under the pointer.
  void raiseMove(short type);
  void openMenu();
  void makeMenu();
  void LoadCaptions();
  void zoomBack();
  void deleteCurrentEntry();

  IconSet* picSport_ = nullptr;
  IconSet* picMedical_ = nullptr;
  ChartIconArray* picBattery_ = nullptr;
  ChartIconArray* picInsulinCartridge_ = nullptr;
  ChartIconArray* picTube_ = nullptr;
  QImage tubePictures_[2];
  ChartLabel* ToolTip_ = nullptr;
  ChartShape* marquee_ = nullptr;
  ChartShape* bouncing_ = nullptr;
  ChartLabel* lblmMarquee_ = nullptr;
  QMenu* MNU1_ = nullptr;
  std::array<QAction*, 8> mnu_{};
  std::array<QAction*, 6> mnuAction_{};
  std::array<QAction*, 11> mnuDetails_{};
  DataPoint CurrentPoint_;
  TipEntry tip_;
  // The file and period the drawing or print under way began with.
  IconPeriod drawingPeriod_;
  qint16 CurrentEvent_ = 0;
  short iCurrentSeries_ = -1;
  bool bZoomDrag_ = false;
  ZoomHistory zoomHistory_;

  // The hourly figures of the last standard day or pump profile (index 24 unused).
  std::array<database::PeriodStats, 25> HourStats_{};

  // What the operations write for the host (the statistics, the current
  // entry and day) and the frame of the screen picture; the values they read
  // are InsulinGraphInputs.
  short CurrentBG_ = 0;
  short nDays_ = 0;
  automation::OleDate CurrentDate_ = 0;
  ScreenFrame screenFrame_;
  QPointer<QObject> vsp_;
  QVariant nIG_;
  QVariant IGAVG_;
  QVariant sd_;
  int CurrentID_ = 0;
  int CurrentDataType_ = 0;
};

}  // namespace zevaro::charts
