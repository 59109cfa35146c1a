#pragma once

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/library_state.h"
#include "common/parameter_text.h"
#include "database/connection.h"
#include "database/entry_file.h"
#include "database/patient_reads.h"
#include "database/patient_settings.h"
#include "platform/automation/control.h"
#include "platform/automation/ole_date.h"
#include "platform/printer/page_document.h"
#include "report/report_run.h"

class QToolButton;

namespace zevaro::canvas {
class Canvas;
}

namespace zevaro::printer {
class Printer;
}

namespace zevaro::report {

struct DiaryGridArguments;

using automation::OleDate;
using common::ReportParams;

// New-instance colours of the nutrients (blue, yellow, red, magenta), those of
// the nutrition analysis.
inline constexpr quint32 kDefaultColorCarbs = 0x00FF0000;
inline constexpr quint32 kDefaultColorFat = 0x0000FFFF;
inline constexpr quint32 kDefaultColorChol = 0x000000FF;
inline constexpr quint32 kDefaultColorProtein = 0x00FF00FF;

// Defines a published property that stores its value and marks it changed
// under `key` (nullptr: marks nothing).
//
// A write of the host's code during a run (in an event the run lets through)
// takes effect when the run ends: the run prints from the values it started
// with and its entries set, and until it ends the property reads as the run
// prints it.
#define ZEVARO_REPORT_PROPERTY(Type, Name, key)                               \
 public:                                                                      \
  Type Name() const {                                                         \
    return Name##_;                                                           \
  }                                                                           \
  void set##Name(const Type& value) {                                         \
    if (deferredToRunEnd(#Name, [this, value] { set##Name(value); })) return; \
    Name##_ = value;                                                          \
    markNamed(key);                                                           \
  }                                                                           \
                                                                              \
 private:                                                                     \
  Type Name##_{};

// The same for a property whose write counts at once, also during a run.
#define ZEVARO_REPORT_LIVE_PROPERTY(Type, Name, key) \
 public:                                             \
  Type Name() const {                                \
    return Name##_;                                  \
  }                                                  \
  void set##Name(const Type& value) {                \
    Name##_ = value;                                 \
    markNamed(key);                                  \
  }                                                  \
                                                     \
 private:                                            \
  Type Name##_{};

// The picture of a logo file (sCustomerLogo, sWerbeLogo): null for a file
// that is missing or holds no picture. A path that names no regular file (a
// named pipe, a device) is not waited on: it is refused with its message in
// the error state.
QImage logoOfFile(const QString& path);

// The report control (ProgID "ZEVARO4OCX.report"): composes a printed report
// of a patient's diary from a report definition text on its printing surface
// `vsp`, with page header, page frame, footer, bookmark tags, progress and
// completion events, and saves the document when asked. It carries hidden
// chart controls that the report pages let draw on the page.
class Report : public automation::Control {
  Q_OBJECT
  // clang-format off
  Q_PROPERTY(QVariant bgAutoScale READ bgAutoScale WRITE setbgAutoScale)
  Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
  Q_PROPERTY(QFont Font READ Font WRITE setFont)
  Q_PROPERTY(short BackStyle READ BackStyle WRITE setBackStyle)
  Q_PROPERTY(bool SaveReport READ SaveReport WRITE setSaveReport)
  Q_PROPERTY(QString SaveFileName READ SaveFileName WRITE setSaveFileName)
  Q_PROPERTY(short StatInterval READ StatInterval WRITE setStatInterval)
  Q_PROPERTY(short BorderStyle READ BorderStyle WRITE setBorderStyle)
  Q_PROPERTY(QVariant datefrom READ datefromValue WRITE setdatefrom)
  Q_PROPERTY(QVariant DateUntil READ DateUntilValue WRITE setDateUntil)
  Q_PROPERTY(QVariant TimeFrom READ TimeFromValue WRITE setTimeFrom)
  Q_PROPERTY(QVariant TimeUntil READ TimeUntilValue WRITE setTimeUntil)
  Q_PROPERTY(QString ReportDef READ ReportDef WRITE setReportDef)
  Q_PROPERTY(short ReportType READ ReportType WRITE setReportType)
  Q_PROPERTY(QString Days READ Days WRITE setDays)
  Q_PROPERTY(QString BGSelCriteria READ BGSelCriteria WRITE setBGSelCriteria)
  Q_PROPERTY(QString DefEvents READ DefEvents WRITE setDefEvents)
  Q_PROPERTY(QVariant PatientID READ PatientID WRITE setPatientID)
  Q_PROPERTY(QString DatabaseName READ DatabaseName WRITE setDatabaseName)
  Q_PROPERTY(QString CommonDatabaseName READ CommonDatabaseName WRITE setCommonDatabaseName)
  Q_PROPERTY(short Zoom READ Zoom WRITE setZoom)
  Q_PROPERTY(short PreviewPages READ PreviewPages WRITE setPreviewPages)
  Q_PROPERTY(short PageCount READ PageCount)
  Q_PROPERTY(bool Preview READ Preview WRITE setPreview)
  Q_PROPERTY(QString HTMLFilename READ HTMLFilename WRITE setHTMLFilename)
  Q_PROPERTY(QString HTMLOutputPath READ HTMLOutputPath WRITE setHTMLOutputPath)
  Q_PROPERTY(uchar bgUnit READ bgUnit WRITE setbgUnit)
  Q_PROPERTY(QImage LogoPicture READ LogoPicture WRITE setLogoPicture)
  Q_PROPERTY(short bgHyper READ bgHyper WRITE setbgHyper)
  Q_PROPERTY(bool CancelPreview READ CancelPreview WRITE setCancelPreview)
  Q_PROPERTY(QVariant bgHypo READ bgHypo WRITE setbgHypo)
  Q_PROPERTY(QVariant bgTargetmin READ bgTargetmin WRITE setbgTargetmin)
  Q_PROPERTY(QVariant bgTargetmax READ bgTargetmax WRITE setbgTargetmax)
  Q_PROPERTY(QString REGROOT READ writeOnlyText WRITE setREGROOT)
  Q_PROPERTY(QString sCustomerName READ sCustomerName WRITE setsCustomerName)
  Q_PROPERTY(QString sCustomerStreet READ sCustomerStreet WRITE setsCustomerStreet)
  Q_PROPERTY(QString sCustomerCity READ sCustomerCity WRITE setsCustomerCity)
  Q_PROPERTY(QString sCustomerPhone READ sCustomerPhone WRITE setsCustomerPhone)
  Q_PROPERTY(QString sCustomerLogo READ sCustomerLogo WRITE setsCustomerLogo)
  Q_PROPERTY(QString sWerbeLogo READ sWerbeLogo WRITE setsWerbeLogo)
  Q_PROPERTY(QString sWerbePic READ sWerbePic WRITE setsWerbePic)
  Q_PROPERTY(QString sTemplateFile READ sTemplateFile WRITE setsTemplateFile)
  Q_PROPERTY(quint32 BackColor READ BackColor)
  Q_PROPERTY(QString LanguageDLL READ LanguageDLL WRITE setLanguageDLL)
  Q_PROPERTY(QString Criteria READ Criteria WRITE setCriteria)
  Q_PROPERTY(short Action READ writeOnlyNumber WRITE setAction)
  Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE setForeColor)
  Q_PROPERTY(quint32 colorInsulin1 READ colorInsulin1 WRITE setcolorInsulin1)
  Q_PROPERTY(quint32 colorInsulin2 READ colorInsulin2 WRITE setcolorInsulin2)
  Q_PROPERTY(quint32 colorInsulinRapid READ colorInsulinRapid WRITE setcolorInsulinRapid)
  Q_PROPERTY(quint32 colorIntakes READ colorIntakes WRITE setcolorIntakes)
  Q_PROPERTY(quint32 colorBGHypo READ colorBGHypo WRITE setcolorBGHypo)
  Q_PROPERTY(quint32 colorBGHyper READ colorBGHyper WRITE setcolorBGHyper)
  Q_PROPERTY(quint32 colorBGTarget READ colorBGTarget WRITE setcolorBGTarget)
  Q_PROPERTY(QString sReportTitle READ sReportTitle WRITE setsReportTitle)
  Q_PROPERTY(QString DBPW READ DBPW WRITE setDBPW)
  Q_PROPERTY(quint32 colorBPSys READ colorBPSys WRITE setcolorBPSys)
  Q_PROPERTY(quint32 colorBPDia READ colorBPDia WRITE setcolorBPDia)
  Q_PROPERTY(quint32 colorPulse READ colorPulse WRITE setcolorPulse)
  Q_PROPERTY(quint32 colorMAP READ colorMAP WRITE setcolorMAP)
  Q_PROPERTY(quint32 colorCarbs READ colorCarbs WRITE setcolorCarbs)
  Q_PROPERTY(quint32 colorFat READ colorFat WRITE setcolorFat)
  Q_PROPERTY(quint32 colorChol READ colorChol WRITE setcolorChol)
  Q_PROPERTY(quint32 colorProtein READ colorProtein WRITE setcolorProtein)
  Q_PROPERTY(bool bpShowTargetArea READ bpShowTargetArea WRITE setbpShowTargetArea)
  Q_PROPERTY(short bpDiaTargetFrom READ bpDiaTargetFrom WRITE setbpDiaTargetFrom)
  Q_PROPERTY(short bpDiaTargetUntil READ bpDiaTargetUntil WRITE setbpDiaTargetUntil)
  Q_PROPERTY(short bpSysTargetFrom READ bpSysTargetFrom WRITE setbpSysTargetFrom)
  Q_PROPERTY(short bpSysTargetUntil READ bpSysTargetUntil WRITE setbpSysTargetUntil)
  Q_PROPERTY(bool bgShowTargetArea READ bgShowTargetArea WRITE setbgShowTargetArea)
  Q_PROPERTY(short bgscalemax READ bgscalemax WRITE setbgscalemax)
  Q_PROPERTY(short bpScaleMax READ bpScaleMax WRITE setbpScaleMax)
  Q_PROPERTY(QString status READ status WRITE setstatus)
  Q_PROPERTY(quint32 colorLine READ colorLine WRITE setcolorLine)
  Q_PROPERTY(QString ParameterIG READ ParameterIG WRITE setParameterIG)
  Q_PROPERTY(QString ParameterBP READ ParameterBP WRITE setParameterBP)
  Q_PROPERTY(QString ParameterBG READ ParameterBG WRITE setParameterBG)
  Q_PROPERTY(QString ParameterMZ READ ParameterMZ WRITE setParameterMZ)
  Q_PROPERTY(QString ParameterProt READ ParameterProt WRITE setParameterProt)
  Q_PROPERTY(QString ParameterLab READ ParameterLab WRITE setParameterLab)
  Q_PROPERTY(bool ShowInsulinRapid READ ShowInsulinRapid WRITE setShowInsulinRapid)
  Q_PROPERTY(QString Device READ Device WRITE setDevice)
  Q_PROPERTY(int ColorMode READ ColorMode WRITE setColorMode)
  Q_PROPERTY(bool Print24hTable READ Print24hTable WRITE setPrint24hTable)
  Q_PROPERTY(short PreviewPage READ PreviewPage WRITE setPreviewPage)
  Q_PROPERTY(short QualityMode READ QualityMode WRITE setQualityMode)
  Q_PROPERTY(bool PrintOnlyDaysWithData READ PrintOnlyDaysWithData WRITE setPrintOnlyDaysWithData)
  Q_PROPERTY(QString ShowDateOfPrint READ ShowDateOfPrint WRITE setShowDateOfPrint)
  Q_PROPERTY(uchar SortOrder READ SortOrder WRITE setSortOrder)
  Q_PROPERTY(QString IndexDataBase READ IndexDataBase WRITE setIndexDataBase)
  Q_PROPERTY(bool FlipInsulin READ FlipInsulin WRITE setFlipInsulin)
  Q_PROPERTY(QString sReportTemplate READ sReportTemplate WRITE setsReportTemplate)
  Q_PROPERTY(bool ShowGlucose READ ShowGlucose WRITE setShowGlucose)
  Q_PROPERTY(bool ShowGlucoseCont READ ShowGlucoseCont WRITE setShowGlucoseCont)
  Q_PROPERTY(bool ShowInsulin1 READ ShowInsulin1 WRITE setShowInsulin1)
  Q_PROPERTY(bool ShowInsulin2 READ ShowInsulin2 WRITE setShowInsulin2)
  Q_PROPERTY(bool ShowIntakes READ ShowIntakes WRITE setShowIntakes)
  Q_PROPERTY(bool ShowActivities READ ShowActivities WRITE setShowActivities)
  Q_PROPERTY(bool ShowMedicalData READ ShowMedicalData WRITE setShowMedicalData)
  Q_PROPERTY(bool ShowPressure READ ShowPressure WRITE setShowPressure)
  Q_PROPERTY(bool ShowDoctor READ ShowDoctor WRITE setShowDoctor)
  // clang-format on

 public:
  explicit Report(QWidget* parent = nullptr);
  ~Report() override;

  const automation::DispatchTable* dispatchTable() const override;
  // The published property names in the interface's slot order (ids
  // 0x68030063 downwards).
  static const QStringList& propertySlotOrder();

  void initProperties() override;
  void readProperties(const automation::PropertyBag& bag) override;
  void writeProperties(automation::PropertyBag& bag) const override;

  // Methods of the control.
  Q_INVOKABLE void CleanUp();
  Q_INVOKABLE QString cUnit(short bgvalue, const QVariant& ud) const;
  Q_INVOKABLE void GenerateTemplate(const QString& sFileName) { Q_UNUSED(sFileName); }
  Q_INVOKABLE void DrawHeader(const QString& sTitle, short iPaperFormat);
  Q_INVOKABLE QVariant GetVal(const QString& s) const;
  Q_INVOKABLE QObject* GetPreviewObject() const;
  Q_INVOKABLE void Refresh() {}
  // Runs the report definition onto the printing surface. False when it did
  // not produce the document: a run already in progress (the second call is
  // refused), a database that cannot be opened, a patient that is no number,
  // a cancelled run (Esc or the abort window), a failed save, or the control
  // or its surface destroyed by the host before the run raised OutputReady
  // (then the run raises none); `status` says why, while the control is there.
  Q_INVOKABLE bool CreateReport();
  // A pie chart with optional legend on a printing surface, and the glucose
  // diary grids; the report pages provide their work (page_builders.h).
  // Without it they do nothing, set `status` and return their empty result.
  // The pie hands its centre back in x and y (by reference, also to a caller
  // by name).
  Q_INVOKABLE void obj_print_pie(QObject* vsp, float& x, float& y, float W, float h, short Ndata,
                                 const QVariant& values, const QVariant& desc, const QVariant& colord,
                                 const QVariant& bLegend = QVariant(), const QVariant& scaption = QVariant());
  Q_INVOKABLE QString CreateRTFReport(const QVariant& h, const QVariant& datefrom, const QVariant& DateUntil,
                                      const QVariant& TimeFrom, const QVariant& TimeUntil,
                                      const QString& Days, const QString& lblHeader, const QString& lblfooter,
                                      bool bIncludeheader = false);
  Q_INVOKABLE QString CreateRTFReport_Compact(const QVariant& h, const QVariant& datefrom,
                                              const QVariant& DateUntil, const QVariant& TimeFrom,
                                              const QVariant& TimeUntil, const QString& Days,
                                              const QString& lblHeader, const QString& lblfooter,
                                              bool bIncludeheader = false);
  Q_INVOKABLE void SetCustomerData(const QString& CustomerName, const QString& CustomerStreet,
                                   const QString& CustomerCity, const QString& CustomerPhone,
                                   const QString& CustomerLogo);
  Q_INVOKABLE QVariant SetQualityMode(short iQMode);
  Q_INVOKABLE void GetDefaultQualityMode();
  Q_INVOKABLE void ProcessReport(const QString& sRep);

  // Members shared with the page builders.
  printer::Printer& vsp() const { return *vsp_; }
  database::PatientRecord ReportPatient;
  qint16 iPageWidth = 0;
  qint16 iPageHeight = 0;
  bool PageStarted = false;
  // The hidden controls by their names on the form ("bgChart", "bgDayChart",
  // "bpChart", "IGGraph", "LabChart1", "NutritionAnalysis1"); null for a
  // control the library does not have.
  QObject* hiddenControl(const QString& name) const;

  // The hidden pictures of the form: a 100 by 100 twips drawing surface whose
  // drawing the pages take as a picture (legend symbols, pie swatches), and
  // the icons placed into table cells.
  canvas::Canvas& tmpPic() const { return *tmpPic_; }
  const QImage& prnPicMedical() const { return prnPicMedical_; }
  const QImage& prnPicSport() const { return prnPicSport_; }
  const QImage& msgIcon() const { return msgIcon_; }

  // True while CreateReport runs.
  bool running() const { return running_; }
  // Lets pending window messages run during a run or a page's print: host
  // code (automation::hostCode), so that a host that destroys the report or
  // its surface meanwhile ends the operation under way there.
  static void pumpEvents();

  // The page header of every report page and the text placement helpers.
  void print_page_header(const QString& title, const ReportParams& params);
  void print_text_at_mm(const QVariant& x, const QVariant& y, const QString& text);

  // The run's preparation of the hidden charts.
  void load_bg_limits();
  void setup_chart(QObject* chart);
  // Before each entry of a run: every hidden chart made anew and set up from
  // the report as it is now, and the printing surface's whole page state as
  // the run's first entry finds it (entryPageState), so that an entry prints
  // the same whatever printed before it. A chart is made when the entry first
  // asks for it: most entries draw with one chart or none.
  void reset_for_entry();

  // Plain property reads used inside the library.
  // During a run: the period of the entry it prints, whatever the host
  // writes meanwhile (that counts from the next run).
  OleDate datefrom() const { return running() ? run_.entry.datefrom : datefrom_; }
  OleDate DateUntil() const { return running() ? run_.entry.DateUntil : DateUntil_; }
  OleDate TimeFrom() const { return running() ? run_.entry.TimeFrom : TimeFrom_; }
  OleDate TimeUntil() const { return running() ? run_.entry.TimeUntil : TimeUntil_; }
  QVariant PatientID() const { return PatientID_; }
  // The patient's number, as the run and the pages read the settings with it:
  // during a run the one of its start.
  qint32 patientNumber() const;
  // The patient file the report reads: during a run the one it opened at its
  // start (path and password), whatever the host names meanwhile, so that
  // every page reads that file to the last; otherwise the file named now.
  database::EntryFile patientFile() const;
  // The patient's settings, limits and targets the pages count and draw
  // against: during a run those it read at its start, whatever another
  // control, dialog or report writes into the shared settings meanwhile;
  // otherwise the shared settings as they stand.
  const database::PatientSettings& patientSettings() const;
  // The display text of an event code: the file's own events (30 to 49) named
  // as the report's file names them, during a run with the names it read at
  // its start.
  QString eventName(const QVariant& code) const;
  QString DatabaseName() const { return DatabaseName_; }
  QFont Font() const { return Font_; }
  void setFont(const QFont& font);
  short PageCount() const;
  bool Preview() const;
  void setPreview(bool on);
  short Zoom() const { return Zoom_; }
  void setZoom(short zoom);
  QString Device() const { return Device_; }
  void setDevice(const QString& name);
  int ColorMode() const;
  void setColorMode(int mode);
  // During a run: the unit of its start.
  uchar bgUnit() const { return running() ? run_.entry.bgUnit : bgUnit_; }
  void setbgUnit(uchar unit);
  // The glucose limits: during a run those of its patient, taken at its start.
  short bgHyper() const { return running() ? run_.limits.hyper : bgHyper_; }
  void setbgHyper(short value);
  QVariant bgHypo() const { return running() ? run_.limits.hypo : bgHypo_; }
  void setbgHypo(const QVariant& value);
  // How many writes of bgHypo the report took: a step that writes several
  // limits sees whether the host wrote this one in its answer to the notice
  // of another.
  quint64 hypoWrites() const { return hypoWrites_; }
  QVariant bgTargetmin() const { return running() ? run_.limits.targetMin : bgTargetmin_; }
  void setbgTargetmin(const QVariant& value);
  QVariant bgTargetmax() const { return running() ? run_.limits.targetMax : bgTargetmax_; }
  void setbgTargetmax(const QVariant& value);
  QVariant bgAutoScale() const { return QVariant(bgAutoScale_); }
  void setbgAutoScale(const QVariant& value);
  QString DBPW() const;
  void setDBPW(const QString& password);
  void setREGROOT(const QString& root);
  QString LanguageDLL() const { return LanguageDLL_; }
  void setLanguageDLL(const QString& name);
  void setAction(short code);
  QString status() const { return status_; }
  void setstatus(const QString& text);
  QString HTMLOutputPath() const { return HTMLOutputPath_; }
  void setHTMLOutputPath(const QString& path);
  QImage LogoPicture() const { return LogoPicture_; }
  void setLogoPicture(const QImage& picture);
  QString sCustomerLogo() const { return sCustomerLogo_; }
  void setsCustomerLogo(const QString& path);
  quint32 BackColor() const { return BackColor_; }
  void setDatabaseName(const QString& name);
  void setPatientID(const QVariant& value);
  QVariant datefromValue() const { return datefrom_; }
  QVariant DateUntilValue() const { return DateUntil_; }
  QVariant TimeFromValue() const { return TimeFrom_; }
  QVariant TimeUntilValue() const { return TimeUntil_; }
  void setdatefrom(const QVariant& value);
  void setDateUntil(const QVariant& value);
  void setTimeFrom(const QVariant& value);
  void setTimeUntil(const QVariant& value);
  // The hidden images of the form that receive pictures.
  const QImage& imgCustomerLogo() const { return imgCustomerLogo_; }
  const QImage& picLogo() const { return picLogo_; }

 signals:
  void Click();
  void DblClick();
  void KeyDown(short& KeyCode, short& Shift);
  void KeyPress(short& KeyAscii);
  void KeyUp(short& KeyCode, short& Shift);
  void MouseDown(short& Button, short& Shift, float& x, float& y);
  void MouseMove(short& Button, short& Shift, float& x, float& y);
  void MouseUp(short& Button, short& Shift, float& x, float& y);
  void StatusChanged(QString& sStatus);
  void SetupPrinter();
  void progress(short& iProcessed, short& iTotal);
  void OutputReady();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  ZEVARO_REPORT_PROPERTY(bool, Enabled, "Enabled")
  ZEVARO_REPORT_PROPERTY(short, BackStyle, "BackStyle")
  ZEVARO_REPORT_PROPERTY(bool, SaveReport, nullptr)
  ZEVARO_REPORT_PROPERTY(QString, SaveFileName, nullptr)
  // The interval of the list analyses: the host's value, and the one the
  // run's last list analysis used. Each list analysis of a run starts from
  // the host's value, not from one an earlier entry read from its parameters.
 public:
  short StatInterval() const { return StatInterval_; }
  void setStatInterval(short value) {
    if (deferredToRunEnd("StatInterval", [this, value] { setStatInterval(value); })) return;
    StatInterval_ = hostStatInterval_ = value;
  }

 private:
  short StatInterval_ = 0;
  short hostStatInterval_ = 0;
  ZEVARO_REPORT_PROPERTY(short, BorderStyle, "BorderStyle")
  ZEVARO_REPORT_PROPERTY(QString, ReportDef, nullptr)
  ZEVARO_REPORT_PROPERTY(short, ReportType, "ReportType")
  ZEVARO_REPORT_PROPERTY(QString, Days, "Days")
  ZEVARO_REPORT_PROPERTY(QString, BGSelCriteria, "BGSelCriteria")
  ZEVARO_REPORT_PROPERTY(QString, DefEvents, nullptr)
  ZEVARO_REPORT_PROPERTY(QString, CommonDatabaseName, nullptr)
  ZEVARO_REPORT_PROPERTY(short, PreviewPages, "PreviewPages")
  ZEVARO_REPORT_PROPERTY(QString, HTMLFilename, "HTMLFilename")
  // The host cancels a run in progress with it.
  ZEVARO_REPORT_LIVE_PROPERTY(bool, CancelPreview, nullptr)
  ZEVARO_REPORT_PROPERTY(QString, sCustomerName, "sCustomerName")
  ZEVARO_REPORT_PROPERTY(QString, sCustomerStreet, "sCustomerStreet")
  ZEVARO_REPORT_PROPERTY(QString, sCustomerCity, "sCustomerCity")
  ZEVARO_REPORT_PROPERTY(QString, sCustomerPhone, "sCustomerPhone")
  ZEVARO_REPORT_PROPERTY(QString, sWerbeLogo, "sWerbeLogo")
  ZEVARO_REPORT_PROPERTY(QString, sWerbePic, "sWerbePic")
  ZEVARO_REPORT_PROPERTY(QString, sTemplateFile, "sTemplateFile")
  ZEVARO_REPORT_PROPERTY(QString, Criteria, "Criteria")
  ZEVARO_REPORT_PROPERTY(quint32, ForeColor, "ForeColor")
  ZEVARO_REPORT_PROPERTY(quint32, colorInsulin1, "colorInsulin1")
  ZEVARO_REPORT_PROPERTY(quint32, colorInsulin2, "colorInsulin2")
  ZEVARO_REPORT_PROPERTY(quint32, colorInsulinRapid, "colorInsulinRapid")
  ZEVARO_REPORT_PROPERTY(quint32, colorIntakes, "colorIntakes")
  ZEVARO_REPORT_PROPERTY(quint32, colorBGHypo, "colorBGHypo")
  ZEVARO_REPORT_PROPERTY(quint32, colorBGHyper, "colorBGHyper")
  ZEVARO_REPORT_PROPERTY(quint32, colorBGTarget, "colorBGTarget")
  ZEVARO_REPORT_PROPERTY(QString, sReportTitle, "sReportTitle")
  ZEVARO_REPORT_PROPERTY(quint32, colorBPSys, "colorBPSys")
  ZEVARO_REPORT_PROPERTY(quint32, colorBPDia, "colorBPDia")
  ZEVARO_REPORT_PROPERTY(quint32, colorPulse, "colorPulse")
  ZEVARO_REPORT_PROPERTY(quint32, colorMAP, "colorMAP")
  ZEVARO_REPORT_PROPERTY(quint32, colorCarbs, "colorCarbs")
  ZEVARO_REPORT_PROPERTY(quint32, colorFat, "colorFat")
  ZEVARO_REPORT_PROPERTY(quint32, colorChol, "colorChol")
  ZEVARO_REPORT_PROPERTY(quint32, colorProtein, "colorProtein")
  ZEVARO_REPORT_PROPERTY(bool, bpShowTargetArea, "bpShowTargetArea")
  ZEVARO_REPORT_PROPERTY(short, bpDiaTargetFrom, "bpDiaTargetFrom")
  ZEVARO_REPORT_PROPERTY(short, bpDiaTargetUntil, "bpDiaTargetUntil")
  ZEVARO_REPORT_PROPERTY(short, bpSysTargetFrom, "bpSysTargetFrom")
  ZEVARO_REPORT_PROPERTY(short, bpSysTargetUntil, "bpSysTargetUntil")
  ZEVARO_REPORT_PROPERTY(bool, bgShowTargetArea, "bgShowTargetArea")
  ZEVARO_REPORT_PROPERTY(short, bgscalemax, "bgScaleMax")
  ZEVARO_REPORT_PROPERTY(short, bpScaleMax, "bpScaleMax")
  ZEVARO_REPORT_PROPERTY(quint32, colorLine, "colorLine")
  ZEVARO_REPORT_PROPERTY(QString, ParameterIG, "ParameterIG")
  ZEVARO_REPORT_PROPERTY(QString, ParameterBP, "ParameterBP")
  ZEVARO_REPORT_PROPERTY(QString, ParameterBG, "ParameterBG")
  ZEVARO_REPORT_PROPERTY(QString, ParameterMZ, "ParameterMZ")
  ZEVARO_REPORT_PROPERTY(QString, ParameterProt, "ParameterProt")
  ZEVARO_REPORT_PROPERTY(QString, ParameterLab, "ParameterLab")
  ZEVARO_REPORT_PROPERTY(bool, ShowInsulinRapid, "ShowInsulinRapid")
  ZEVARO_REPORT_PROPERTY(bool, Print24hTable, "Print24hTable")
  ZEVARO_REPORT_PROPERTY(short, PreviewPage, "PreviewPage")
  ZEVARO_REPORT_PROPERTY(short, QualityMode, "QualityMode")
  ZEVARO_REPORT_PROPERTY(bool, PrintOnlyDaysWithData, "PrintOnlyDaysWithData")
  ZEVARO_REPORT_PROPERTY(QString, ShowDateOfPrint, "ShowDateOfPrint")
  ZEVARO_REPORT_PROPERTY(uchar, SortOrder, "SortOrder")
  ZEVARO_REPORT_PROPERTY(QString, IndexDataBase, "IndexDataBase")
  ZEVARO_REPORT_PROPERTY(bool, FlipInsulin, "FlipInsulin")
  ZEVARO_REPORT_PROPERTY(QString, sReportTemplate, nullptr)
  ZEVARO_REPORT_PROPERTY(bool, ShowGlucose, "ShowGlucose")
  ZEVARO_REPORT_PROPERTY(bool, ShowGlucoseCont, "ShowGlucoseCont")
  ZEVARO_REPORT_PROPERTY(bool, ShowInsulin1, "ShowInsulin1")
  ZEVARO_REPORT_PROPERTY(bool, ShowInsulin2, "ShowInsulin2")
  ZEVARO_REPORT_PROPERTY(bool, ShowIntakes, "ShowIntakes")
  ZEVARO_REPORT_PROPERTY(bool, ShowActivities, "ShowActivities")
  ZEVARO_REPORT_PROPERTY(bool, ShowMedicalData, "ShowMedicalData")
  ZEVARO_REPORT_PROPERTY(bool, ShowPressure, "ShowPressure")
  ZEVARO_REPORT_PROPERTY(bool, ShowDoctor, "ShowDoctor")

  void markNamed(const char* key) {
    if (key) markPropertyChanged(QString::fromLatin1(key));
  }
  QString writeOnlyText() const { return {}; }
  short writeOnlyNumber() const { return 0; }
  void createHiddenControls();
  QObject* createHiddenControl(const QString& name);
  // Makes the printing surface and answers its events; again when the host
  // destroyed it.
  void makeSurface();
  void connectPageEvents();
  // What the report set on its surface (Device, Zoom, ColorMode, Preview and
  // the quality presets), which a surface it makes anew takes over.
  struct SurfaceSettings {
    std::optional<bool> preview;
    std::optional<qint32> colorMode;
    std::optional<qint32> quality;
    std::optional<qint32> output;
  } surfaceSettings_;
  void applySurfaceSettings();
  // The context of the report's answer to its surface's destruction: it goes
  // with the report's members, before the widget's children, so that a
  // surface that goes with the report (or with a report whose making failed)
  // is not made anew on the dying widget.
  QObject surfaceWatch_;
  // The report's own answer to a page event of its surface (20 to 30).
  void answerPageEvent(void (printer::Printer::*event)());
  void onPageRule();
  void onBottomRule();
  // Writes a forwarded value to a hidden chart by its dispatch id.
  void forwardToChart(const QString& chart, qint32 id, const QVariant& value);
  ReportParams currentParams() const;
  // CreateRTFReport and its compact form: one operation handed the object
  // the grid prints into.
  QString printDiaryGrid(bool compact, const DiaryGridArguments& arguments);

  // A run is in progress.
  bool running_ = false;
  // What the run in progress read at its start and prints from.
  RunState run_;
  // What the run asks of the report.
  class RunAnswers;
  // The library's state the run in progress holds (language, registry root
  // and values): its own code reads it, the host's code the process's.
  const common::HeldLibraryState* runLibrary_ = nullptr;
  // The host's writes of published properties during the run, done in their
  // order when it ends; of each property its last write.
  struct HostWrite {
    const char* property;
    std::function<void()> write;
  };
  std::vector<HostWrite> hostWrites_;
  // While the kept writes are done at the run's end: the properties the
  // host's code wrote itself meanwhile (in a notice of a kept write), whose
  // kept writes are older than the host's and so are left undone.
  bool doingHostWrites_ = false;
  QSet<QByteArray> writtenWhileDoing_;
  // During a run, called from the host's code: keeps the write of `property`
  // for the run's end and says so; otherwise false (the caller writes at once).
  bool deferredToRunEnd(const char* property, std::function<void()> write);
  // The same for a limit, whose value must be a number: one that is not
  // fails here, during the run, and keeps nothing.
  bool deferredLimitToRunEnd(const char* property, const QVariant& value, std::function<void()> write);
  // The kept writes, done at the run's end.
  void doHostWrites();
  // The host's code runs in a turn the run lets through (its events, its
  // surface's page events), not the run's own steps.
  bool hostTurnOfRun() const;
  // The run in progress has ended (and saved) its document: it raises
  // OutputReady, where orders to the document are the host's again.
  bool documentEnded_ = false;
  // Refuses a call that would print onto the surface during a run, saying
  // so in the status as a second run is refused; true when refused.
  bool refusedDuringRun();
  // The status before a second run was refused during this one: the status
  // after a run is that run's own.
  std::optional<QString> statusBeforeRefusal_;
  // The patient of the report: during a run the run's; none for a patient
  // that is no number.
  std::optional<qint32> patientOfReport() const;
  // The hidden charts that could not read all they last drew.
  QSet<const QObject*> hiddenChartsThatFailed() const;
  bool runReport();
  void printMissingPage(const QString& title, const ReportParams& params);
  void markPageRule(double y);

  printer::Printer* vsp_ = nullptr;
  canvas::Canvas* tmpPic_ = nullptr;
  QImage prnPicMedical_;
  QImage prnPicSport_;
  QImage msgIcon_;
  // The page rule drawn on the current page: page index and operation index.
  int pageRulePage_ = -1;
  qsizetype pageRuleOp_ = -1;
  // The content's left margin while the footer area of a new page is laid out.
  std::optional<QVariant> footerMarginLeft_;
  QToolButton* cmdPrinterSetup_ = nullptr;
  // The hidden charts made so far (a null pointer for one that could not be
  // made), and the values each is set up with when it is made: those of the
  // last entry begun, none before a run.
  mutable QHash<QString, QPointer<QWidget>> hidden_;
  struct ChartSetup {
    QList<std::pair<QString, QVariant>> values;
    std::optional<qint32> patient;
  };
  std::optional<ChartSetup> chartSetup_;
  ChartSetup currentChartSetup();
  OleDate datefrom_ = 0;
  OleDate DateUntil_ = 0;
  OleDate TimeFrom_ = 0;
  OleDate TimeUntil_ = 0;
  QVariant PatientID_;
  QString DatabaseName_;
  QFont Font_;
  short Zoom_ = 100;
  QString Device_;
  uchar bgUnit_ = 0;
  short bgHyper_ = 0;
  QVariant bgHypo_;
  quint64 hypoWrites_ = 0;
  QVariant bgTargetmin_;
  QVariant bgTargetmax_;
  bool bgAutoScale_ = false;
  QString LanguageDLL_;
  QString status_;
  QString HTMLOutputPath_;
  QImage LogoPicture_;
  QImage BackgroundPicture_;
  QString sCustomerLogo_;
  quint32 BackColor_ = 0;
  QImage imgCustomerLogo_;
  QImage picLogo_;
  // Printer defaults the quality presets fall back to.
  qint16 defaultQuality_ = 0;
  qint16 defaultOutputSetting_ = 0;
  qint16 defaultColorMode_ = 0;
};

}  // namespace zevaro::report
