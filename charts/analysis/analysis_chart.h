#pragma once

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>
#include <vector>

#include "charts/framework/chart_control.h"
#include "charts/framework/data_point.h"
#include "database/hourly_stats.h"
#include "platform/automation/ole_date.h"

class QAction;
class QMenu;

namespace zevaro::printer {
class Printer;
}

namespace zevaro::charts {

class ChartLabel;
class ChartLine;

// The published values of the analysis chart that its operations read: an
// operation takes them at its start and reads only its copy to its end (see
// DrawInputs). AxisY_ and AxisY2_ hold AnalyzingChart's AxisMode.
struct AnalyzingChartInputs {
  bool bgShowTargetArea_ = false;
  bool ShowGridX_ = false;
  bool ShowGridY_ = false;
  bool ShowMarquee_ = false;
  short bgHypo_ = 0;
  short bgHyper_ = 0;
  automation::OleDate datefrom_ = 0;
  automation::OleDate DateUntil_ = 0;
  short bgTargetmin_ = 0;
  short bgTargetmax_ = 0;
  quint32 colorBGTargetArea_ = 0;
  short DisplayMaxBG_ = 0;
  qint32 AxisY2_ = 0;
  quint32 colorBGHypo_ = 0;
  quint32 colorBGHyper_ = 0;
  quint32 colorBGTarget_ = 0;
  bool ConnectBG_ = false;
  quint32 colorBGLine_ = 0;
  bool ShowDataToolTip_ = false;
  qint32 AxisY_ = 0;
  bool Zoom_ = false;
  QVariant PatientID_;
  bool ShowGlucose_ = false;
  bool ShowGlucoseCont_ = false;
  bool ShowMedicalData_ = false;
  QVariant ShowActivities_;
  quint32 colorInsulin1_ = 0;
  quint32 colorInsulin2_ = 0;
  quint32 colorInsulinRapid_ = 0;
  quint32 colorIntakes_ = 0;
  quint32 BackColor_ = 0;
  short graphtype_ = 0;
  QString Days_;
  automation::OleDate TimeFrom_ = 0;
  automation::OleDate TimeUntil_ = 0;
  quint32 colorGrid_ = 0;
  QVariant bgUnit_;
  bool ShowGlucoseHypoLine_ = false;
  bool ShowGlucoseHyperLine_ = false;
  short BorderStyle_ = 0;
  QString DatabaseName_;
  short bgscalemax_ = 0;
  bool bgAutoScale_ = false;
  quint32 BackColorGraph_ = 0;
  bool ShowInsulin1_ = false;
  bool ShowInsulin2_ = false;
  bool ShowInsulinRapid_ = false;
  bool ShowIntakes_ = false;
  QString Criteria_;
  bool AllowCustomize_ = false;
  bool AllowAddNew_ = false;
  bool AllowEdit_ = false;
  bool AllowDelete_ = false;
  bool ConfirmDelete_ = false;
  bool EditOnClick_ = false;
  bool ShowGlucoseAVGLine_ = false;
  bool AllowFullScreen_ = false;
  bool ShowHypoLine_ = false;
  bool ShowHyperLine_ = false;
  QString lstEvents_;
  bool LockImportedData_ = false;
  bool ShowGlucoseMinLine_ = false;
  bool ShowGlucoseMaxLine_ = false;
  bool ProfiMode_ = false;
  QString UserEventList_;
  bool Show24hMode_ = false;
  bool ShowDots_ = false;
  bool ShowBars_ = false;
  short StartTime_ = 0;

  bool operator==(const AnalyzingChartInputs&) const = default;
};

// The glucose analysis chart (ProgID "ZEVARO4OCX.bgAnalyzingChart"): one of
// fourteen analyses of a patient's readings over a period, a time-of-day
// window and a weekday selection, chosen by `graphtype`; drawn on the screen
// picture, on the hidden picture for SavePic, or into a box of a printed page.
//
// Property writes store the value and mark the property changed for the host;
// no write redraws: the host calls RefreshData, draw or PrintGraph.
class AnalyzingChart : public ChartControl, private AnalyzingChartInputs {
  Q_OBJECT

 public:
  enum iGraphType {
    graphHourGlucose = 0,
    graphHourGlucoseHiLoAvg = 1,
    graphhourglucosepercent = 2,
    graphhourGlucoseTherapyPercent = 3,
    graphhourGlucoseHypoPercent = 4,
    graphhourGlucoseHyperPercent = 5,
    graphhourglucosePie = 6,
    graphhourGlucoseHistograph = 7,
    graphhourGlucoseWeekdaybar = 8,
    graphhourGlucoseHypoHyperPercent = 9,
    graphhourInsulinBarPlain = 10,
    graphhourInsulinBarLS = 11,
    graphhourInsulinPie = 12,
    graphhourGlucoseWeekDay = 13
  };
  Q_ENUM(iGraphType)
  enum AxisMode { iMiligram = 0, iMiliMol = 1, iInsulinUnits = 2, iMMHG = 3 };
  Q_ENUM(AxisMode)

 private:
  // clang-format off
  Q_PROPERTY(short CurrentBG MEMBER CurrentBG_)
  Q_PROPERTY(short nDays MEMBER nDays_)
  Q_PROPERTY(bool bgShowTargetArea READ bgShowTargetArea WRITE setbgShowTargetArea)
  Q_PROPERTY(bool ShowGridX READ ShowGridX WRITE setShowGridX)
  Q_PROPERTY(bool ShowGridY READ ShowGridY WRITE setShowGridY)
  Q_PROPERTY(bool ShowMarquee READ ShowMarquee WRITE setShowMarquee)
  Q_PROPERTY(short bgHypo READ bgHypo WRITE setbgHypo)
  Q_PROPERTY(short bgHyper READ bgHyper WRITE setbgHyper)
  Q_PROPERTY(QVariant datefrom READ datefromValue WRITE setdatefrom)
  Q_PROPERTY(QVariant DateUntil READ DateUntilValue WRITE setDateUntil)
  Q_PROPERTY(short bgTargetmin READ bgTargetmin WRITE setbgTargetmin)
  Q_PROPERTY(short bgTargetmax READ bgTargetmax WRITE setbgTargetmax)
  Q_PROPERTY(quint32 colorBGTargetArea READ colorBGTargetArea WRITE setcolorBGTargetArea)
  Q_PROPERTY(QVariant CurrentDate READ CurrentDateValue WRITE setCurrentDate)
  Q_PROPERTY(short DisplayMaxBG READ DisplayMaxBG WRITE setDisplayMaxBG)
  Q_PROPERTY(AxisMode AxisY2 READ AxisY2 WRITE setAxisY2)
  Q_PROPERTY(quint32 colorBGHypo READ colorBGHypo WRITE setcolorBGHypo)
  Q_PROPERTY(quint32 colorBGHyper READ colorBGHyper WRITE setcolorBGHyper)
  Q_PROPERTY(quint32 colorBGTarget READ colorBGTarget WRITE setcolorBGTarget)
  Q_PROPERTY(bool ConnectBG READ ConnectBG WRITE setConnectBG)
  Q_PROPERTY(quint32 colorBGLine READ colorBGLine WRITE setcolorBGLine)
  Q_PROPERTY(bool ShowDataToolTip READ ShowDataToolTip WRITE setShowDataToolTip)
  Q_PROPERTY(AxisMode AxisY READ AxisY WRITE setAxisY)
  Q_PROPERTY(bool Zoom READ Zoom WRITE setZoom)
  Q_PROPERTY(QVariant PatientID READ PatientID WRITE setPatientID)
  Q_PROPERTY(bool ShowGlucose READ ShowGlucose WRITE setShowGlucose)
  Q_PROPERTY(bool ShowGlucoseCont READ ShowGlucoseCont WRITE setShowGlucoseCont)
  Q_PROPERTY(bool ShowMedicalData READ ShowMedicalData WRITE setShowMedicalData)
  Q_PROPERTY(QVariant ShowActivities READ ShowActivities WRITE setShowActivities)
  Q_PROPERTY(quint32 colorInsulin1 READ colorInsulin1 WRITE setcolorInsulin1)
  Q_PROPERTY(quint32 colorInsulin2 READ colorInsulin2 WRITE setcolorInsulin2)
  Q_PROPERTY(quint32 colorInsulinRapid READ colorInsulinRapid WRITE setcolorInsulinRapid)
  Q_PROPERTY(quint32 colorIntakes READ colorIntakes WRITE setcolorIntakes)
  Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
  Q_PROPERTY(QVariant graphtype READ graphtypeValue WRITE setgraphtype)
  Q_PROPERTY(QString Days READ Days WRITE setDays)
  Q_PROPERTY(QVariant TimeFrom READ TimeFromValue WRITE setTimeFrom)
  Q_PROPERTY(QVariant TimeUntil READ TimeUntilValue WRITE setTimeUntil)
  Q_PROPERTY(quint32 colorGrid READ colorGrid WRITE setcolorGrid)
  Q_PROPERTY(QObject* Printer READ Printer WRITE setPrinter)
  Q_PROPERTY(QVariant bgUnit READ bgUnit WRITE setbgUnit)
  Q_PROPERTY(QVariant nBG READ nBG WRITE setnBG)
  Q_PROPERTY(QVariant sd READ sd WRITE setsd)
  Q_PROPERTY(QVariant nBGHypo READ nBGHypo WRITE setnBGHypo)
  Q_PROPERTY(QVariant nBGHyper READ nBGHyper WRITE setnBGHyper)
  Q_PROPERTY(QVariant nBGTarget READ nBGTarget WRITE setnBGTarget)
  Q_PROPERTY(QVariant BGAVG READ BGAVG WRITE setBGAVG)
  Q_PROPERTY(bool ShowGlucoseHypoLine READ ShowGlucoseHypoLine WRITE setShowGlucoseHypoLine)
  Q_PROPERTY(bool ShowGlucoseHyperLine READ ShowGlucoseHyperLine WRITE setShowGlucoseHyperLine)
  Q_PROPERTY(short BorderStyle READ BorderStyle WRITE setBorderStyle)
  Q_PROPERTY(QString fontname READ fontname WRITE setfontname)
  Q_PROPERTY(float fontsize READ fontsize WRITE setfontsize)
  Q_PROPERTY(QFont Font READ Font WRITE setFont)
  Q_PROPERTY(QString DatabaseName READ DatabaseName WRITE setDatabaseName)
  Q_PROPERTY(short bgscalemax READ bgscalemax WRITE setbgscalemax)
  Q_PROPERTY(bool bgAutoScale READ bgAutoScale WRITE setbgAutoScale)
  Q_PROPERTY(quint32 BackColorGraph READ BackColorGraph WRITE setBackColorGraph)
  Q_PROPERTY(bool ShowInsulin1 READ ShowInsulin1 WRITE setShowInsulin1)
  Q_PROPERTY(bool ShowInsulin2 READ ShowInsulin2 WRITE setShowInsulin2)
  Q_PROPERTY(bool ShowInsulinRapid READ ShowInsulinRapid WRITE setShowInsulinRapid)
  Q_PROPERTY(bool ShowIntakes READ ShowIntakes WRITE setShowIntakes)
  Q_PROPERTY(QString Criteria READ Criteria WRITE setCriteria)
  Q_PROPERTY(QString DBPW READ DBPW WRITE setDBPW)
  Q_PROPERTY(int CurrentID READ CurrentID WRITE setCurrentID)
  Q_PROPERTY(short CurrentDataType READ CurrentDataType WRITE setCurrentDataType)
  Q_PROPERTY(bool AllowCustomize READ AllowCustomize WRITE setAllowCustomize)
  Q_PROPERTY(bool AllowAddNew READ AllowAddNew WRITE setAllowAddNew)
  Q_PROPERTY(bool AllowEdit READ AllowEdit WRITE setAllowEdit)
  Q_PROPERTY(bool AllowDelete READ AllowDelete WRITE setAllowDelete)
  Q_PROPERTY(bool ConfirmDelete READ ConfirmDelete WRITE setConfirmDelete)
  Q_PROPERTY(bool EditOnClick READ EditOnClick WRITE setEditOnClick)
  Q_PROPERTY(bool ShowGlucoseAVGLine READ ShowGlucoseAVGLine WRITE setShowGlucoseAVGLine)
  Q_PROPERTY(bool AllowFullScreen READ AllowFullScreen WRITE setAllowFullScreen)
  Q_PROPERTY(bool ShowHypoLine READ ShowHypoLine WRITE setShowHypoLine)
  Q_PROPERTY(bool ShowHyperLine READ ShowHyperLine WRITE setShowHyperLine)
  Q_PROPERTY(QString lstEvents READ lstEvents WRITE setlstEvents)
  Q_PROPERTY(bool LockImportedData READ LockImportedData WRITE setLockImportedData)
  Q_PROPERTY(bool ShowGlucoseMinLine READ ShowGlucoseMinLine WRITE setShowGlucoseMinLine)
  Q_PROPERTY(bool ShowGlucoseMaxLine READ ShowGlucoseMaxLine WRITE setShowGlucoseMaxLine)
  Q_PROPERTY(bool ProfiMode READ ProfiMode WRITE setProfiMode)
  Q_PROPERTY(QString UserEventList READ UserEventList WRITE setUserEventList)
  Q_PROPERTY(bool Show24hMode READ Show24hMode WRITE setShow24hMode)
  Q_PROPERTY(QVariant ShowDots READ ShowDotsValue WRITE setShowDots)
  Q_PROPERTY(QVariant ShowBars READ ShowBarsValue WRITE setShowBars)
  Q_PROPERTY(short StartTime READ StartTime WRITE setStartTime)
  // clang-format on

 public:
  explicit AnalyzingChart(QWidget* parent = nullptr);
  ~AnalyzingChart() override;

  const automation::DispatchTable* dispatchTable() const override;

  // Methods of the control.
  Q_INVOKABLE qint32 getBGColor(short wyc) const;
  Q_INVOKABLE void draw(short mode) override;
  Q_INVOKABLE void PrintGraph(QObject* vsp, const QVariant& lXm, const QVariant& lYm, const QVariant& lWm,
                              const QVariant& lHm, bool NoGrid = false);
  Q_INVOKABLE void PrintGlucose(QObject* vsp, short mode, const QString& smode = QString());
  Q_INVOKABLE QString mgr(const QVariant& mmg) const;
  Q_INVOKABLE QString mmol(const QVariant& mg) const;
  Q_INVOKABLE void GetStats();

  // New instance, load and save of the host's property bag.
  void initProperties() override;
  void readProperties(const automation::PropertyBag& bag) override;
  void writeProperties(automation::PropertyBag& bag) const override;

  // The limit lines of the screen picture, and the working scale maximum.
  const ChartLine& lineHypo() const { return *lineHypo_; }
  const ChartLine& lineHyper() const { return *lineHyper_; }
  qint32 scaleTop() const { return ScaleTop_; }
  // The data tool tip and the context menu with its twelve items; whether the
  // last build offers the menu for the analysis shown.
  const ChartLabel& toolTip() const { return *toolTip_; }
  ChartLabel& toolTip() { return *toolTip_; }
  QMenu* menu() const { return mnu_; }
  QAction* mnuDetails(int index) const { return mnuDetails_[size_t(index)]; }
  bool menuShown() const { return menuShown_; }
  // The entry the pointer found last.
  const DataPoint& hitPoint() const { return hitPoint_; }

  // The hourly record the hourly analyses filled last.
  const database::HourlyStats& hourlyStats() const { return HourlyStats_; }

  // The query texts a screen drawing of the readings by time of day runs
  // with the current properties, in their order.
  QStringList hourGlucoseQueries() const;

  // Typed reads of the period and the time window (OLE dates).
  automation::OleDate dateFrom() const { return datefrom_; }
  automation::OleDate dateUntil() const { return DateUntil_; }
  automation::OleDate timeFrom() const { return TimeFrom_; }
  automation::OleDate timeUntil() const { return TimeUntil_; }
  short graphtype() const { return graphtype_; }

  // clang-format off
  bool bgShowTargetArea() const { return bgShowTargetArea_; }
  bool ShowGridX() const { return ShowGridX_; }
  bool ShowGridY() const { return ShowGridY_; }
  bool ShowMarquee() const { return ShowMarquee_; }
  short bgHypo() const { return bgHypo_; }
  short bgHyper() const { return bgHyper_; }
  QVariant datefromValue() const { return datefrom_; }
  QVariant DateUntilValue() const { return DateUntil_; }
  short bgTargetmin() const { return bgTargetmin_; }
  short bgTargetmax() const { return bgTargetmax_; }
  quint32 colorBGTargetArea() const { return colorBGTargetArea_; }
  QVariant CurrentDateValue() const { return CurrentDate_; }
  short DisplayMaxBG() const { return DisplayMaxBG_; }
  AxisMode AxisY2() const { return AxisMode(AxisY2_); }
  quint32 colorBGHypo() const { return colorBGHypo_; }
  quint32 colorBGHyper() const { return colorBGHyper_; }
  quint32 colorBGTarget() const { return colorBGTarget_; }
  bool ConnectBG() const { return ConnectBG_; }
  quint32 colorBGLine() const { return colorBGLine_; }
  bool ShowDataToolTip() const { return ShowDataToolTip_; }
  AxisMode AxisY() const { return AxisMode(AxisY_); }
  bool Zoom() const { return Zoom_; }
  QVariant PatientID() const { return PatientID_; }
  bool ShowGlucose() const { return ShowGlucose_; }
  bool ShowGlucoseCont() const { return ShowGlucoseCont_; }
  bool ShowMedicalData() const { return ShowMedicalData_; }
  QVariant ShowActivities() const { return ShowActivities_; }
  quint32 colorInsulin1() const { return colorInsulin1_; }
  quint32 colorInsulin2() const { return colorInsulin2_; }
  quint32 colorInsulinRapid() const { return colorInsulinRapid_; }
  quint32 colorIntakes() const { return colorIntakes_; }
  quint32 BackColor() const { return BackColor_; }
  QVariant graphtypeValue() const { return QVariant::fromValue<short>(graphtype_); }
  QString Days() const { return Days_; }
  QVariant TimeFromValue() const { return TimeFrom_; }
  QVariant TimeUntilValue() const { return TimeUntil_; }
  quint32 colorGrid() const { return colorGrid_; }
  QObject* Printer() const { return Printer_; }
  QVariant bgUnit() const { return bgUnit_; }
  QVariant nBG() const { return nBG_; }
  QVariant sd() const { return sd_; }
  QVariant nBGHypo() const { return nBGHypo_; }
  QVariant nBGHyper() const { return nBGHyper_; }
  QVariant nBGTarget() const { return nBGTarget_; }
  QVariant BGAVG() const { return BGAVG_; }
  bool ShowGlucoseHypoLine() const { return ShowGlucoseHypoLine_; }
  bool ShowGlucoseHyperLine() const { return ShowGlucoseHyperLine_; }
  short BorderStyle() const { return BorderStyle_; }
  QString fontname() const;
  float fontsize() const;
  QFont Font() const;
  QString DatabaseName() const { return DatabaseName_; }
  short bgscalemax() const { return bgscalemax_; }
  bool bgAutoScale() const { return bgAutoScale_; }
  quint32 BackColorGraph() const { return BackColorGraph_; }
  bool ShowInsulin1() const { return ShowInsulin1_; }
  bool ShowInsulin2() const { return ShowInsulin2_; }
  bool ShowInsulinRapid() const { return ShowInsulinRapid_; }
  bool ShowIntakes() const { return ShowIntakes_; }
  QString Criteria() const { return Criteria_; }
  // The library-wide password is never handed back to a host.
  QString DBPW() const { return QString(); }
  int CurrentID() const { return CurrentID_; }
  short CurrentDataType() const { return CurrentDataType_; }
  bool AllowCustomize() const { return AllowCustomize_; }
  bool AllowAddNew() const { return AllowAddNew_; }
  bool AllowEdit() const { return AllowEdit_; }
  bool AllowDelete() const { return AllowDelete_; }
  bool ConfirmDelete() const { return ConfirmDelete_; }
  bool EditOnClick() const { return EditOnClick_; }
  bool ShowGlucoseAVGLine() const { return ShowGlucoseAVGLine_; }
  bool AllowFullScreen() const { return AllowFullScreen_; }
  bool ShowHypoLine() const { return ShowHypoLine_; }
  bool ShowHyperLine() const { return ShowHyperLine_; }
  QString lstEvents() const { return lstEvents_; }
  bool LockImportedData() const { return LockImportedData_; }
  bool ShowGlucoseMinLine() const { return ShowGlucoseMinLine_; }
  bool ShowGlucoseMaxLine() const { return ShowGlucoseMaxLine_; }
  bool ProfiMode() const { return ProfiMode_; }
  QString UserEventList() const { return UserEventList_; }
  bool Show24hMode() const { return Show24hMode_; }
  QVariant ShowDotsValue() const { return ShowDots_; }
  QVariant ShowBarsValue() const { return ShowBars_; }
  short StartTime() const { return StartTime_; }

  void setbgShowTargetArea(bool v);
  void setShowGridX(bool v);
  void setShowGridY(bool v);
  void setShowMarquee(bool v);
  void setbgHypo(short v);
  void setbgHyper(short v);
  void setdatefrom(const QVariant& v);
  void setDateUntil(const QVariant& v);
  void setbgTargetmin(short v);
  void setbgTargetmax(short v);
  void setcolorBGTargetArea(quint32 v);
  void setCurrentDate(const QVariant& v);
  void setDisplayMaxBG(short v);
  void setAxisY2(AxisMode v);
  void setcolorBGHypo(quint32 v);
  void setcolorBGHyper(quint32 v);
  void setcolorBGTarget(quint32 v);
  void setConnectBG(bool v);
  void setcolorBGLine(quint32 v);
  void setShowDataToolTip(bool v);
  void setAxisY(AxisMode v);
  void setZoom(bool v);
  void setPatientID(const QVariant& v);
  void setShowGlucose(bool v);
  void setShowGlucoseCont(bool v);
  void setShowMedicalData(bool v);
  void setShowActivities(const QVariant& v);
  void setcolorInsulin1(quint32 v);
  void setcolorInsulin2(quint32 v);
  void setcolorInsulinRapid(quint32 v);
  void setcolorIntakes(quint32 v);
  void setBackColor(quint32 v);
  void setgraphtype(const QVariant& v);
  void setDays(const QString& v);
  void setTimeFrom(const QVariant& v);
  void setTimeUntil(const QVariant& v);
  void setcolorGrid(quint32 v);
  void setPrinter(QObject* v);
  void setbgUnit(const QVariant& v);
  void setnBG(const QVariant& v);
  void setsd(const QVariant& v);
  void setnBGHypo(const QVariant& v);
  void setnBGHyper(const QVariant& v);
  void setnBGTarget(const QVariant& v);
  void setBGAVG(const QVariant& v);
  void setShowGlucoseHypoLine(bool v);
  void setShowGlucoseHyperLine(bool v);
  void setBorderStyle(short v);
  void setfontname(const QString& v);
  void setfontsize(float v);
  void setFont(const QFont& v);
  void setDatabaseName(const QString& v);
  void setbgscalemax(short v);
  void setbgAutoScale(bool v);
  void setBackColorGraph(quint32 v);
  void setShowInsulin1(bool v);
  void setShowInsulin2(bool v);
  void setShowInsulinRapid(bool v);
  void setShowIntakes(bool v);
  void setCriteria(const QString& v);
  void setCurrentID(int v);
  void setCurrentDataType(short v);
  void setAllowCustomize(bool v);
  void setAllowAddNew(bool v);
  void setAllowEdit(bool v);
  void setAllowDelete(bool v);
  void setConfirmDelete(bool v);
  void setEditOnClick(bool v);
  void setShowGlucoseAVGLine(bool v);
  void setAllowFullScreen(bool v);
  void setShowHypoLine(bool v);
  void setShowHyperLine(bool v);
  void setlstEvents(const QString& v);
  void setLockImportedData(bool v);
  void setShowGlucoseMinLine(bool v);
  void setShowGlucoseMaxLine(bool v);
  void setProfiMode(bool v);
  void setUserEventList(const QString& v);
  void setShow24hMode(bool v);
  void setShowDots(const QVariant& v);
  void setShowBars(const QVariant& v);
  void setStartTime(short v);
  // clang-format on

 signals:
  // Declared for hosts; the chart never raises them.
  void MouseDown(short Button, short Shift, float x, float y);
  void MouseMove(short Button, short Shift, float x, float y);
  void MouseUp(short Button, short Shift, float x, float y);
  void MouseMoveDataPoint(short iType, int iDataID, double vDate, double vtime, double iValue,
                          const QString& sComment);
  void ClickDataPoint(short Button, short iType, int iDataID, double vDate, double vtime, double iValue,
                      const QString& sComment);
  void FullScreenOnOff();
  void ParametersChanged();

 protected:
  void graphResized() override;
  void graphMouseMove(int button, int shift, double x, double y) override;
  void graphMouseDown(int button, int shift, double x, double y) override;

 private:
  template <typename T>
  void store(T& field, const T& value, const char* key);
  // The published values the operations read.
  AnalyzingChartInputs& inputs() { return *this; }
  template <typename T>
  void storeSwitch(T& field, const T& value, const char* key);

  // Context-menu upkeep after a switch or an analysis change.
  void RefreshMenus();
  void UpdateMenus();
  void mnuDetailsClick(int index);

  // Pointer handling: the tool tip and the menu, the class colours a reading
  // is drawn in, the lookup of the entry nearest to a pointer time (seconds
  // of the day) and value.
  void createInteraction();
  bool isClassColor(qint64 pixel) const;
  // Reads the reading with a record id (a dot of the last drawing) into the
  // hit point; false when it is no longer in the file.
  bool FindDrawnReading(qint32 id);
  // Takes the current row of a hit-test query as the hit point.
  void takeHitRow(jet::Recordset& rows);
  void showDataToolTip(double x, double y, qint16 unit);
  void placeToolTip(double left, double top);
  void toolTipMouseDown(int button);

  // The colour class of a value read from a row: a value beyond 16 bits
  // belongs to the class of the nearer end, a value that is no number to the
  // class of 0.
  quint32 classColor(double value) const;

  // The drawing pipeline's steps.
  void SetGridParams();
  // The working scale from the period's highest reading (automatic scale) or
  // the fixed maximum; `paperZero` is the maximum a fixed scale of 0 becomes.
  void setScaleTop(qint32 paperZero);
  // Runs the renderer of `graphtype` once per bloodtype pass.
  bool dispatchRenderer(canvas::Canvas& target);
  void placeLimitLines();

  // The patient number the queries filter by: 0 (every entry of the file)
  // for any 16-bit whole number, none when `PatientID` is no 16-bit whole
  // number (the queries then run no lookup, and the reads of the drawing
  // count as failed).
  std::optional<qint16> patient() const;
  // The patient number the screen picture was drawn for (the one named now
  // before any drawing).
  std::optional<qint16> drawnPatient() const;
  // Opens an hourly query on the open database into the library-wide
  // recordset and reads it into a record; an empty record when it fails.
  database::HourlyStats hourlyFromQuery(const QString& sql) const;
  // A renderer's query, opened in the library-wide recordset; null when the
  // text is empty or the query does not open, the latter noted as a failed
  // read of the drawing.
  jet::Recordset* drawingRows(const QString& sql) const;
  // Lets the host's pending events run while an hourly analysis prints. They
  // are the host's turn: what the host opens then takes the passwords it
  // names, not those of a file a report run holds; and the record of the
  // printed frame that tx and ty map through is this chart's again afterwards,
  // whatever the host drew or printed meanwhile. The host may destroy the
  // chart or its surface in them (its window closed, a deleteLater carried
  // out): the print's operation ends there, touching nothing of the chart.
  void letHostEventsRun();
  // The hourly glucose statistics of the period with a value condition; with
  // `andLimit` the readings must also meet that limit condition.
  database::HourlyStats glucoseHours(const QString& criteria, const QString& andLimit,
                                     const QString& bloodTypes) const;
  // The readings query and the hourly query of the time-of-day analysis.
  QString readingsQuery(const QString& bloodTypes) const;
  QString hourlyQuery(const QString& criteria, const QString& bloodTypes) const;

  // Screen renderers.
  void DrawHourGlucose(canvas::Canvas& pic, bool show24, const QString& bloodtypes);
  void DrawHourGlucoseHiLoAvg(canvas::Canvas& pic);
  void DrawHourGlucosePercent(canvas::Canvas& pic, qint16 scale);
  void DrawHourGlucoseTherapyPercent(canvas::Canvas& pic);
  void DrawHourGlucoseHypoPercent(canvas::Canvas& pic);
  void DrawHourGlucoseHyperPercent(canvas::Canvas& pic);
  void DrawHourGlucoseLimitPercent(canvas::Canvas& pic, bool hyper);
  void DrawHourGlucoseHypoHyperPercent(canvas::Canvas& pic);
  void DrawHourAxis(canvas::Canvas& pic, qint16 top);
  void DrawGlucosePie(canvas::Canvas& pic);
  void DrawGlucoseHistograph(canvas::Canvas& pic);
  void DrawGlucoseWeekdayBar(canvas::Canvas& pic);
  void DrawGlucoseWeekDay(canvas::Canvas& pic);
  void DrawHourInsulinBars(canvas::Canvas& pic);
  void DrawInsulinPie(canvas::Canvas& pic);

  // The counts below, above and within the limits (32 bits each).
  QList<qint32> rangeCounts(const QString& bloodTypes) const;
  // The insulin and meal series of the hourly shares that are switched on:
  // an insulin mode of the hourly insulin query, or -1 for the meals.
  struct HourSeries {
    qint16 insulinMode;
    quint32 color;
  };
  std::vector<HourSeries> hourSeries() const;
  database::HourlyStats hourSeriesStats(const HourSeries& series) const;

  // Paper branches; false when the branch ended early.
  bool PrintHourGlucose(printer::Printer& vsp, const QString& unit, const QString& smode);
  void PrintHourGlucoseHiLoAvg(printer::Printer& vsp, const QString& unit, const QString& smode);
  void PrintHourGlucosePercent(printer::Printer& vsp, const QString& smode);
  void PrintHourGlucoseTherapyPercent(printer::Printer& vsp, const QString& smode);
  void PrintHourGlucoseLimitPercent(printer::Printer& vsp, bool hyper, const QString& smode);
  void PrintHourGlucoseHypoHyperPercent(printer::Printer& vsp);
  void PrintGlucoseHistograph(printer::Printer& vsp, const QString& unit, const QString& smode);
  void PrintGlucoseWeekdayBar(printer::Printer& vsp, const QString& smode);
  void PrintHourInsulinStats(printer::Printer& vsp);

  // What the operations write for the host (the statistics, the current
  // entry and day); the values they read are AnalyzingChartInputs.
  short CurrentBG_ = 0;
  short nDays_ = 0;
  automation::OleDate CurrentDate_ = 0;
  QPointer<QObject> Printer_;
  QVariant nBG_;
  QVariant sd_;
  QVariant nBGHypo_;
  QVariant nBGHyper_;
  QVariant nBGTarget_;
  QVariant BGAVG_;
  int CurrentID_ = 0;
  short CurrentDataType_ = 0;

  // Private state shared by the drawing steps.
  qint32 ScaleTop_ = 0;
  database::HourlyStats HourlyStats_;
  ChartLine* lineHypo_ = nullptr;
  ChartLine* lineHyper_ = nullptr;
  bool loading_ = false;
  // A paper drawing lets events run; a screen drawing asked for meanwhile
  // waits until the paper drawing ends.
  bool printing_ = false;
  bool screenDrawPending_ = false;
  // After a print: the screen drawing asked for while it ran, if the chart is there.
  static void drawAskedDuringPrint(const QPointer<AnalyzingChart>& chart);

  ChartLabel* toolTip_ = nullptr;
  QMenu* mnu_ = nullptr;
  std::vector<QAction*> mnuDetails_;
  bool menuShown_ = false;
  DataPoint hitPoint_;
  std::optional<qint16> drawnPatient_;
  qint16 hitMethod_ = 0;
  qint16 hitBloodType_ = 0;
  // The tool tip shows a data point (not an hour's count).
  bool toolTipShowsPoint_ = false;
  // The readings per hour of the picture on the screen, which its hour tip
  // names: drawings and prints elsewhere overwrite HourlyStats_.
  std::array<int32_t, database::HourlyStats::kSlots> shownHourCounts_{};
  // What a screen picture drawn now is drawn with (the unit as the host
  // wrote it, -1 when it is no number).
  DrawnFrame pictureFrameNow() const;
};

}  // namespace zevaro::charts
