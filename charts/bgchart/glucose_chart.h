/*
 * Declares the glucose chart control and the set of values its drawing works from. The values fall
 * into two groups: those the operations read sit in an inputs structure that the class inherits
 * privately, and those they write for the host are ordinary private fields. The host sets
 * properties, which only fill these fields, and then asks for a drawing or a print. The series
 * declarations come in pairs, one for a canvas and one for a printer, beside query and bar
 * functions without a twin. User actions come back to the host as signals.
 */
#pragma once

#include <QFont>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "charts/framework/chart_control.h"
#include "charts/framework/chart_inputs.h"
#include "platform/automation/ole_date.h"

namespace zevaro::printer {
// A forward declaration is enough here because the printer is only passed by reference; code that
// calls its members has to include the real header.
class Printer;
}

namespace zevaro::charts {

// These three are used only through pointers and references, so their headers stay out of this
// one, and changing them does not rebuild all users of the chart.
class BarSurface;
class BgChartInteraction;
class ChartLine;

// The published values of the glucose chart that its operations read: an
// operation takes them at its start and reads only its copy to its end (see
// DrawInputs). AxisY_ and bgUnit_ hold GlucoseChart's AxisMode, ChartTypeBG_
// its BGChartType, ActionOnRightMouseClick_ its RightMouseAction.
struct GlucoseChartInputs : GlucoseSeriesInputs, EntryChartInputs {
  // Starts as iMiligram. Only 1 makes FormatGlucoseMgdl convert to mmol/l; the other values leave
  // the number in mg/dl.
  qint32 bgUnit_ = 0;
  qint32 ChartTypeBG_ = 0;
  short BGDotSize_ = 0;
  // An 8-bit number and not a bool like the other permissions, so values above 1 survive a write
  // and a read. Turning it into a bool would fold them all into true.
  uchar AllowAddBG_ = 0;
  bool FlipInsulin_ = false;

  // The defaulted comparison covers both base structures and then the fields in order, so a field
  // added here takes part by itself. It needs both bases to be comparable; if one were not, the
  // operator would be deleted and comparing two copies would not compile.
  bool operator==(const GlucoseChartInputs&) const = default;
};

// The blood-glucose chart (ProgID "ZEVARO4OCX.bgChart"): a patient's glucose
// readings over a period with the target band and the limit lines, overlaid
// with insulin bars, meal bars and the sport and medication icons; statistics
// of the period; the same chart printed into a box of a page.
//
// Property writes store the value and mark the property changed for the host
// (under its bag key); display switches also rebuild the context menu. No
// write redraws: the host calls RefreshData or draw.
class GlucoseChart : public ChartControl, private GlucoseChartInputs {
  Q_OBJECT

 public:
  // Shared by AxisY and bgUnit, which is why it also lists units that are no glucose unit. The
  // numbers are what the integer fields hold, and 1 is compared directly in the tool tip code, so
  // they must not be renumbered.
  enum AxisMode { iMiligram = 0, iMiliMol = 1, iInsulinUnits = 2, iMMHG = 3 };
  Q_ENUM(AxisMode)
  enum BGChartType { bgchartLine = 0, bgchartLineAvg = 1, bgchartHiLo = 2, bgchartBar = 3 };
  // Registers the names with Qt's meta-object system, so that the property can be handled by value
  // name, such as "bgchartBar", as well as by number.
  Q_ENUM(BGChartType)
  enum RightMouseAction { rmaNone = 0, rmaShowConfigurationMenu = 1, rmaZoomBack = 2 };
  Q_ENUM(RightMouseAction)

 private:
  // clang-format off
  Q_PROPERTY(short CurrentBG MEMBER CurrentBG_)
  Q_PROPERTY(bool ShowHypoLine MEMBER ShowHypoLine_)
  Q_PROPERTY(bool ShowHyperLine MEMBER ShowHyperLine_)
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
  Q_PROPERTY(QVariant AxisY2 READ AxisY2 WRITE setAxisY2)
  Q_PROPERTY(quint32 colorBGHypo READ colorBGHypo WRITE setcolorBGHypo)
  Q_PROPERTY(quint32 colorBGHyper READ colorBGHyper WRITE setcolorBGHyper)
  Q_PROPERTY(quint32 colorBGTarget READ colorBGTarget WRITE setcolorBGTarget)
  Q_PROPERTY(QString DatabaseName READ DatabaseName WRITE setDatabaseName)
  Q_PROPERTY(bool ConnectBG READ ConnectBG WRITE setConnectBG)
  Q_PROPERTY(quint32 colorBGLine READ colorBGLine WRITE setcolorBGLine)
  Q_PROPERTY(bool ShowDataToolTip READ ShowDataToolTip WRITE setShowDataToolTip)
  Q_PROPERTY(AxisMode AxisY READ AxisY WRITE setAxisY)
  Q_PROPERTY(quint32 BackColorGraph READ BackColorGraph WRITE setBackColorGraph)
  Q_PROPERTY(bool Zoom READ Zoom WRITE setZoom)
  Q_PROPERTY(QVariant PatientID READ PatientID WRITE setPatientID)
  Q_PROPERTY(bool ShowGlucose READ ShowGlucose WRITE setShowGlucose)
  Q_PROPERTY(bool ShowGlucoseCont READ ShowGlucoseCont WRITE setShowGlucoseCont)
  Q_PROPERTY(bool ShowIntakes READ ShowIntakes WRITE setShowIntakes)
  Q_PROPERTY(bool ShowMedicalData READ ShowMedicalData WRITE setShowMedicalData)
  Q_PROPERTY(QVariant ShowActivities READ ShowActivities WRITE setShowActivities)
  Q_PROPERTY(bool ShowInsulin1 READ ShowInsulin1 WRITE setShowInsulin1)
  Q_PROPERTY(bool ShowInsulin2 READ ShowInsulin2 WRITE setShowInsulin2)
  Q_PROPERTY(bool ShowInsulinRapid READ ShowInsulinRapid WRITE setShowInsulinRapid)
  Q_PROPERTY(quint32 colorInsulin1 READ colorInsulin1 WRITE setcolorInsulin1)
  Q_PROPERTY(quint32 colorInsulin2 READ colorInsulin2 WRITE setcolorInsulin2)
  Q_PROPERTY(quint32 colorInsulinRapid READ colorInsulinRapid WRITE setcolorInsulinRapid)
  Q_PROPERTY(AxisMode bgUnit READ bgUnit WRITE setbgUnit)
  Q_PROPERTY(quint32 colorIntakes READ colorIntakes WRITE setcolorIntakes)
  Q_PROPERTY(QString fontname READ fontname WRITE setfontname)
  Q_PROPERTY(float fontsize READ fontsize WRITE setfontsize)
  Q_PROPERTY(QFont Font READ Font WRITE setFont)
  Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
  Q_PROPERTY(BGChartType ChartTypeBG READ ChartTypeBG WRITE setChartTypeBG)
  Q_PROPERTY(bool ShowGlucoseHypoLine READ ShowGlucoseHypoLine WRITE setShowGlucoseHypoLine)
  Q_PROPERTY(bool ShowGlucoseHyperLine READ ShowGlucoseHyperLine WRITE setShowGlucoseHyperLine)
  Q_PROPERTY(bool ShowSD READ ShowSD WRITE setShowSD)
  Q_PROPERTY(QObject* vsp READ vsp WRITE setvsp)
  Q_PROPERTY(QVariant nBG READ nBG WRITE setnBG)
  Q_PROPERTY(QVariant BGAVG READ BGAVG WRITE setBGAVG)
  Q_PROPERTY(QVariant sd READ sd WRITE setsd)
  Q_PROPERTY(QVariant nBGHyper READ nBGHyper WRITE setnBGHyper)
  Q_PROPERTY(QVariant nBGTarget READ nBGTarget WRITE setnBGTarget)
  Q_PROPERTY(QVariant nBGHypo READ nBGHypo WRITE setnBGHypo)
  Q_PROPERTY(short BGDotSize READ BGDotSize WRITE setBGDotSize)
  Q_PROPERTY(bool bgAutoScale READ bgAutoScale WRITE setbgAutoScale)
  Q_PROPERTY(short bgscalemax READ bgscalemax WRITE setbgscalemax)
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
  Q_PROPERTY(uchar AllowAddBG READ AllowAddBG WRITE setAllowAddBG)
  Q_PROPERTY(bool AllowAddInsulin READ AllowAddInsulin WRITE setAllowAddInsulin)
  Q_PROPERTY(bool AllowAddIntakes READ AllowAddIntakes WRITE setAllowAddIntakes)
  Q_PROPERTY(bool AllowAddSport READ AllowAddSport WRITE setAllowAddSport)
  Q_PROPERTY(bool AllowAddPressure READ AllowAddPressure WRITE setAllowAddPressure)
  Q_PROPERTY(bool AllowAddMedical READ AllowAddMedical WRITE setAllowAddMedical)
  Q_PROPERTY(bool EditOnClick READ EditOnClick WRITE setEditOnClick)
  Q_PROPERTY(bool EditOnDblclick READ EditOnDblclick WRITE setEditOnDblclick)
  Q_PROPERTY(bool AllowFullScreen READ AllowFullScreen WRITE setAllowFullScreen)
  Q_PROPERTY(QString lstEvents READ lstEvents WRITE setlstEvents)
  Q_PROPERTY(bool LockImportedData READ LockImportedData WRITE setLockImportedData)
  Q_PROPERTY(bool ShowGlucoseMaxLine READ ShowGlucoseMaxLine WRITE setShowGlucoseMaxLine)
  Q_PROPERTY(bool ShowGlucoseMinLine READ ShowGlucoseMinLine WRITE setShowGlucoseMinLine)
  Q_PROPERTY(bool ShowGlucoseAVGLine READ ShowGlucoseAVGLine WRITE setShowGlucoseAVGLine)
  Q_PROPERTY(bool FlipInsulin READ FlipInsulin WRITE setFlipInsulin)
  Q_PROPERTY(QString UserEventList READ UserEventList WRITE setUserEventList)
  // clang-format on

 public:
  // Explicit, so that a widget pointer is not silently turned into a chart. A parent given here
  // owns the chart in the usual Qt way and deletes it along with itself.
  explicit GlucoseChart(QWidget* parent = nullptr);
  ~GlucoseChart() override;

  // Methods of the control.
  Q_INVOKABLE void draw(short mode) override;
  // The parameter vsp hides the getter of the same name within the function. It comes as a plain
  // QObject and the box as variants, so they carry no printer or number type that the compiler
  // could check. Through the meta-object system the call works with five arguments or six, since
  // moc also registers the form without NoGrid.
  Q_INVOKABLE void PrintGraph(QObject* vsp, const QVariant& lXm, const QVariant& lYm, const QVariant& lWm,
                              const QVariant& lHm, bool NoGrid = false);
  Q_INVOKABLE void GetStats();
  Q_INVOKABLE void draw_graph_alt();

  // New instance, load and save of the host's property bag.
  void initProperties() override;
  void readProperties(const automation::PropertyBag& bag) override;
  // Const, so saving cannot alter the chart's ordinary fields. A property that is to survive
  // saving and loading has to be handled both here and in readProperties.
  void writeProperties(automation::PropertyBag& bag) const override;

  // The glucose value in the chart's unit: "0" for mg/dl, "0.0" for mmol/l.
  QString FormatGlucoseMgdl(const QVariant& value) const;

  // The texts of the queries a draw runs with the current properties, in
  // their order (the scale, then each series shown); for diagnostics.
  QStringList drawQueries() const;

  // Top of the glucose scale in mg/dl from the last draw or print.
  qint32 scaleMaxBG() const { return ScaleMaxBG_; }
  // The limit lines over `graph`.
  ChartLine* lineHypo() const { return lineHypo_; }
  ChartLine* lineHyper() const { return lineHyper_; }
  // May be null: the field starts that way and is not among the constructor's initialisers, unlike
  // the two limit lines.
  QWidget* marquee() const { return marquee_; }
  // The mouse, tool tip, zoom, icons and context menu of the chart.
  BgChartInteraction* interaction() const { return interaction_; }

  // Typed reads of the period and the time window (OLE dates).
  automation::OleDate dateFrom() const { return datefrom_; }
  // An OLE date counts days in its whole part and holds the time of day in its fraction, so a
  // fraction of .25 is 06:00 and .5 is noon.
  automation::OleDate dateUntil() const { return DateUntil_; }
  automation::OleDate timeFrom() const { return TimeFrom_; }
  automation::OleDate timeUntil() const { return TimeUntil_; }
  automation::OleDate currentDate() const { return CurrentDate_; }

  // clang-format off
  bool bgShowTargetArea() const { return bgShowTargetArea_; }
  bool ShowGridX() const { return ShowGridX_; }
  bool ShowGridY() const { return ShowGridY_; }
  bool ShowMarquee() const { return ShowMarquee_; }
  short bgHypo() const { return bgHypo_; }
  short bgHyper() const { return bgHyper_; }
  // The property system reads the dates through these variant getters, while C++ code has the
  // typed dateFrom() and its neighbours. Both return the same field, so they cannot disagree.
  QVariant datefromValue() const { return datefrom_; }
  QVariant DateUntilValue() const { return DateUntil_; }
  short bgTargetmin() const { return bgTargetmin_; }
  short bgTargetmax() const { return bgTargetmax_; }
  quint32 colorBGTargetArea() const { return colorBGTargetArea_; }
  QVariant CurrentDateValue() const { return CurrentDate_; }
  short DisplayMaxBG() const { return DisplayMaxBG_; }
  // Reads as a Boolean although the field keeps a number. A stored 5 comes out as True, and
  // writing that True back stores -1, so a read followed by a write does not keep the number.
  QVariant AxisY2() const { return AxisY2_ != 0; }
  quint32 colorBGHypo() const { return colorBGHypo_; }
  quint32 colorBGHyper() const { return colorBGHyper_; }
  quint32 colorBGTarget() const { return colorBGTarget_; }
  QString DatabaseName() const { return DatabaseName_; }
  bool ConnectBG() const { return ConnectBG_; }
  quint32 colorBGLine() const { return colorBGLine_; }
  bool ShowDataToolTip() const { return ShowDataToolTip_; }
  // The cast checks no range, so AxisY_ has to hold one of the AxisMode numbers already. The same
  // holds for bgUnit, ChartTypeBG and ActionOnRightMouseClick below.
  AxisMode AxisY() const { return AxisMode(AxisY_); }
  quint32 BackColorGraph() const { return BackColorGraph_; }
  bool Zoom() const { return Zoom_; }
  // Kept and returned as a variant, so the type the host wrote, such as a number or a text, is not
  // forced into another one here.
  QVariant PatientID() const { return PatientID_; }
  bool ShowGlucose() const { return ShowGlucose_; }
  bool ShowGlucoseCont() const { return ShowGlucoseCont_; }
  bool ShowIntakes() const { return ShowIntakes_; }
  bool ShowMedicalData() const { return ShowMedicalData_; }
  // Returned as a variant and not as a bool like the other series switches; activitiesShown() is
  // the form that yields a plain bool.
  QVariant ShowActivities() const { return ShowActivities_; }
  bool ShowInsulin1() const { return ShowInsulin1_; }
  bool ShowInsulin2() const { return ShowInsulin2_; }
  bool ShowInsulinRapid() const { return ShowInsulinRapid_; }
  quint32 colorInsulin1() const { return colorInsulin1_; }
  quint32 colorInsulin2() const { return colorInsulin2_; }
  quint32 colorInsulinRapid() const { return colorInsulinRapid_; }
  AxisMode bgUnit() const { return AxisMode(bgUnit_); }
  quint32 colorIntakes() const { return colorIntakes_; }
  QString fontname() const { return fontname_; }
  float fontsize() const { return fontsize_; }
  QFont Font() const { return Font_; }
  quint32 BackColor() const { return BackColor_; }
  BGChartType ChartTypeBG() const { return BGChartType(ChartTypeBG_); }
  bool ShowGlucoseHypoLine() const { return ShowGlucoseHypoLine_; }
  bool ShowGlucoseHyperLine() const { return ShowGlucoseHyperLine_; }
  bool ShowSD() const { return ShowSD_; }
  // Becomes null once the object has been destroyed, so test the result at each use and do not
  // keep the raw pointer.
  QObject* vsp() const { return vsp_; }
  QVariant nBG() const { return nBG_; }
  QVariant BGAVG() const { return BGAVG_; }
  QVariant sd() const { return sd_; }
  QVariant nBGHyper() const { return nBGHyper_; }
  QVariant nBGTarget() const { return nBGTarget_; }
  QVariant nBGHypo() const { return nBGHypo_; }
  short BGDotSize() const { return BGDotSize_; }
  bool bgAutoScale() const { return bgAutoScale_; }
  short bgscalemax() const { return bgscalemax_; }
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
  uchar AllowAddBG() const { return AllowAddBG_; }
  bool AllowAddInsulin() const { return AllowAddInsulin_; }
  bool AllowAddIntakes() const { return AllowAddIntakes_; }
  bool AllowAddSport() const { return AllowAddSport_; }
  bool AllowAddPressure() const { return AllowAddPressure_; }
  bool AllowAddMedical() const { return AllowAddMedical_; }
  bool EditOnClick() const { return EditOnClick_; }
  bool EditOnDblclick() const { return EditOnDblclick_; }
  bool AllowFullScreen() const { return AllowFullScreen_; }
  QString lstEvents() const { return lstEvents_; }
  // Gives this chart's own value, which can differ from the library's flag after another chart has
  // been written to or after loading.
  bool LockImportedData() const { return LockImportedData_; }
  bool ShowGlucoseMaxLine() const { return ShowGlucoseMaxLine_; }
  bool ShowGlucoseMinLine() const { return ShowGlucoseMinLine_; }
  bool ShowGlucoseAVGLine() const { return ShowGlucoseAVGLine_; }
  bool FlipInsulin() const { return FlipInsulin_; }
  QString UserEventList() const { return UserEventList_; }

  // Calling a setter changes the stored value but not the picture. To change several properties,
  // write them all and then draw once.
  void setbgShowTargetArea(bool value);
  void setShowGridX(bool value);
  void setShowGridY(bool value);
  void setShowMarquee(bool value);
  void setbgHypo(short value);
  void setbgHyper(short value);
  // Takes a variant so that the host may pass whatever cDate can convert. It throws otherwise, so
  // callers in C++ have to expect an exception from the date and time setters.
  void setdatefrom(const QVariant& value);
  void setDateUntil(const QVariant& value);
  void setbgTargetmin(short value);
  void setbgTargetmax(short value);
  void setcolorBGTargetArea(quint32 value);
  // Besides a bad date, a write in design mode throws as well, unless the properties are being
  // loaded.
  void setCurrentDate(const QVariant& value);
  void setDisplayMaxBG(short value);
  // A Boolean and a number take different paths here: True becomes -1, while a number is stored
  // with its own value after conversion.
  void setAxisY2(const QVariant& value);
  void setcolorBGHypo(quint32 value);
  void setcolorBGHyper(quint32 value);
  void setcolorBGTarget(quint32 value);
  void setDatabaseName(const QString& value);
  void setConnectBG(bool value);
  void setcolorBGLine(quint32 value);
  void setShowDataToolTip(bool value);
  void setAxisY(AxisMode value);
  void setBackColorGraph(quint32 value);
  void setZoom(bool value);
  void setPatientID(const QVariant& value);
  void setShowGlucose(bool value);
  void setShowGlucoseCont(bool value);
  void setShowIntakes(bool value);
  void setShowMedicalData(bool value);
  void setShowActivities(const QVariant& value);
  void setShowInsulin1(bool value);
  void setShowInsulin2(bool value);
  void setShowInsulinRapid(bool value);
  void setcolorInsulin1(quint32 value);
  void setcolorInsulin2(quint32 value);
  void setcolorInsulinRapid(quint32 value);
  void setbgUnit(AxisMode value);
  void setcolorIntakes(quint32 value);
  void setfontname(const QString& value);
  void setfontsize(float value);
  // Independent of fontname and fontsize: writing the font leaves those two fields as they were,
  // and writing them leaves the font alone.
  void setFont(const QFont& value);
  void setBackColor(quint32 value);
  void setChartTypeBG(BGChartType value);
  // Outside loading this switches the line over the graph at once, so the effect shows without a
  // new drawing. The hyper setter works the same way.
  void setShowGlucoseHypoLine(bool value);
  void setShowGlucoseHyperLine(bool value);
  void setShowSD(bool value);
  void setvsp(QObject* value);
  void setnBG(const QVariant& value);
  void setBGAVG(const QVariant& value);
  void setsd(const QVariant& value);
  void setnBGHyper(const QVariant& value);
  void setnBGTarget(const QVariant& value);
  void setnBGHypo(const QVariant& value);
  void setBGDotSize(short value);
  void setbgAutoScale(bool value);
  void setbgscalemax(short value);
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
  void setAllowAddBG(uchar value);
  void setAllowAddInsulin(bool value);
  void setAllowAddIntakes(bool value);
  void setAllowAddSport(bool value);
  void setAllowAddPressure(bool value);
  void setAllowAddMedical(bool value);
  void setEditOnClick(bool value);
  void setEditOnDblclick(bool value);
  // Raises FullScreenOnOff outside loading, so a handler that writes this property again would set
  // off the signal again.
  void setAllowFullScreen(bool value);
  void setlstEvents(const QString& value);
  // Reaches beyond this chart: outside loading it also sets the flag that the whole library
  // shares.
  void setLockImportedData(bool value);
  void setShowGlucoseMaxLine(bool value);
  void setShowGlucoseMinLine(bool value);
  void setShowGlucoseAVGLine(bool value);
  void setFlipInsulin(bool value);
  void setUserEventList(const QString& value);
  // clang-format on

 signals:
  void DataModified();
  void MouseDown(short Button, short Shift, float x, float y);
  void MouseMove(short Button, short Shift, float x, float y);
  void MouseUp(short Button, short Shift, float x, float y);
  // Date and time travel as two separate numbers, just as a data point holds them; a handler that
  // needs the moment has to combine them.
  void MouseMoveDataPoint(short iType, int iDataID, double vDate, double vtime, double iValue,
                          const QString& sComment);
  // Carries the same description of the entry as MouseMoveDataPoint, with the mouse button put in
  // front. The two lists differ only by that first argument, so mixing them up shifts the values
  // that follow.
  void ClickDataPoint(short Button, short iType, int iDataID, double vDate, double vtime, double iValue,
                      const QString& sComment);
  void BoundingBoxChanged(double vDatefrom, double vdateuntil);
  // Carries no state; the handler has to read AllowFullScreen.
  void FullScreenOnOff();
  void ParametersChanged();

 protected:
  // Redraws the whole chart with mode 0, so a resize costs a full drawing and not just a stretch
  // of the old picture.
  void graphResized() override;

 private:
  // The published values the operations read.
  GlucoseChartInputs& inputs() { return *this; }
  // Passes the call for a changed display switch on to this chart's own menu code, so the shared
  // handling need not know the menu.
  void switchMenus() override { UpdateMenus(); }
  // The file and period the icons of the drawing or print under way are read from.
  std::function<void()> keepOwnWork() override;
  // Shared by the setters of the period, the time window and the current day, so they all accept
  // and refuse the same values.
  automation::OleDate dateArgument(const QVariant& value) const;

  // The drawing pipeline.
  void SetGridParams();
  // The glucose scale for the chart's period: automatic from the highest
  // reading with `floor` (asked of the open database), or the fixed maximum.
  void setScaleFromData(qint32 floor, bool databaseOpen);
  QString leftAxisTitle() const;
  // The value unit the chart draws and labels in: mg/dl or mmol/l.
  qint16 displayUnit() const;
  bool activitiesShown() const;
  // The separate insulin switches become one number here, in the numbering of the series argument
  // further down. Since -1 means none and 0 means both, a result must be tested against -1 and not
  // for being non-zero.
  qint16 insulinSeries() const;  // -1 none, 0 both, 1 bolus, 2 basal
  void placeLimitLines();

  // Series drawers: screen and paper twins.
  QString glucoseQuery(const QString& bloodTypes) const;
  // The colour class of a reading in mg/dl: hypo, target (limits included), hyper.
  canvas::OleColor glucoseColor(double value) const;
  void DrawGlucoseValues(canvas::Canvas& target, const QString& BloodTypes);
  // Takes the printer by reference, so there has to be a real printer by this point, whereas
  // PrintGraph receives only an object pointer that may be null or of another kind.
  void PrintGlucoseValues(printer::Printer& vsp, const QString& BloodTypes);
  QString insulinQuery(qint16 series) const;
  // Has no twin: it sees only a BarSurface, so the bars need not be written once for the canvas
  // and once for the printer.
  void drawInsulinBars(qint16 series, BarSurface& bars, double cap);
  void DrawInsulin(qint16 series, canvas::Canvas& target);
  void PrintInsulin(qint16 series, printer::Printer& vsp);
  QString intakesQuery() const;
  // Works on a BarSurface like the insulin bars, but takes neither a series nor a cap.
  void drawIntakeBars(BarSurface& bars);
  void DrawIntakes(canvas::Canvas& target);
  void PrintIntakes(printer::Printer& vsp);

  // The interactive layer: icons of sport and medication entries, the
  // context menu and the mouse handlers of `graph`.
  void hideIcons();
  void DrawActivities(canvas::Canvas& target);
  void DrawMedicalData(canvas::Canvas& target);
  void PrintActivities(printer::Printer& vsp);
  void PrintMedicalData(printer::Printer& vsp);
  // Reached through switchMenus when a display switch changes, so it has to cope with being called
  // again and again on the same chart.
  void UpdateMenus();
  // Called from the constructor body. Virtual calls made from it end in this class, not in a class
  // derived from it.
  void createInteraction();

  // Pipeline state.
  qint32 ScaleMaxBG_ = 0;

  // Child controls of `graph`.
  ChartLine* lineHypo_;
  // Members are initialised in the order they are declared, so the hypo line is created before
  // this one. Keep the constructor's list in the same order.
  ChartLine* lineHyper_;
  // graphResized and setShowMarquee use this without a null test, so it has to be set before
  // either of them can run.
  QWidget* marquee_ = nullptr;
  BgChartInteraction* interaction_ = nullptr;

  // What the operations write for the host (the statistics, the current
  // entry and day); the values they read are GlucoseChartInputs.
  short CurrentBG_ = 0;
  // Published as MEMBER properties, CurrentBG and nDays are written straight into their fields: no
  // setter runs and no change is marked.
  short nDays_ = 0;
  // Kept outside the inputs, so it is not part of their comparison, and two input copies stay
  // equal when only the current day differs.
  automation::OleDate CurrentDate_ = 0;
  // A guarded pointer to an object the chart does not own; the destructor of the chart leaves that
  // object alone.
  QPointer<QObject> vsp_;
  // A fresh QVariant is invalid and not 0, so the host can tell a statistic that was not set yet
  // from one that came out as zero. This holds for all six.
  QVariant nBG_;
  QVariant BGAVG_;
  QVariant sd_;
  QVariant nBGHyper_;
  QVariant nBGTarget_;
  QVariant nBGHypo_;
  int CurrentID_ = 0;
  int CurrentDataType_ = 0;

  // Gives the bag class direct access to the private fields, including the privately inherited
  // inputs. A value it writes that way skips the setter, and with it the marking and any side
  // effect.
  friend class GlucoseChartBag;
};

}  // namespace zevaro::charts
