/*
 * Records what code does to an object through Qt's property and method names, so that a test can
 * compare one ordered list of texts. A recorded member needs two parts that must agree: a
 * Q_PROPERTY line, which makes the name reachable through setProperty, and a STAND_IN_MEMBER,
 * which makes the field, the reader and the logging writer. The writer stores the value, turns it
 * into text with describe and appends it to the shared log. Properties bound with MEMBER skip this
 * and leave no entry. The macro ends in a private section, so a class must reopen public after its
 * last use.
 */
#pragma once

// Stand-ins for the controls and dialogs that the common routines reach by
// member name. Each declares exactly the members the routines use of the real
// one and records, in order, what it receives as "Name=value".

#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QFrame>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace standin {

// The writes and calls one test observes, shared by a dialog and its parts.
using Log = std::shared_ptr<QStringList>;

// Gives the part of a log entry after the "=". A QDateTime is cut to minutes, so 07:30:45 appears
// as 07:30 and two writes that differ only in seconds look alike. A bool gives "true" or "false",
// and a uchar of 5 gives "5". An invalid variant or an invalid QDateTime gives an empty text, so
// its entry ends in "=".
QString describe(const QVariant& value);

// Defines a recorded property's reader and writer.
#define STAND_IN_MEMBER(Type, Name)                                \
 public:                                                           \
  Type Name() const {                                              \
    return m_##Name;                                               \
  }                                                                \
  void set##Name(const Type& value) {                              \
    m_##Name = value;                                              \
    log->append(#Name "=" + describe(QVariant::fromValue(value))); \
  }                                                                \
                                                                   \
 private:                                                          \
  Type m_##Name{};

class Recorder : public QObject {
  Q_OBJECT
 public:
  // The default argument is evaluated at each call, so objects made without a log each get a new
  // list. The log must not be null, because the writers append to it without a check. Derived
  // classes inherit this constructor and its defaults through their using line.
  explicit Recorder(Log sharedLog = std::make_shared<QStringList>(), QObject* parent = nullptr)
      : QObject(parent), log(std::move(sharedLog)) {}
  // The member must keep the name log, since the text of STAND_IN_MEMBER refers to it. The list
  // lives as long as its last holder, so a test with its own copy can still read the entries after
  // the object is gone.
  Log log;
};

// ---- charts and the report -------------------------------------------------
// Each has the members the report's parameter texts, the report entry set-up
// and the edit dispatcher use of the real control.

// The blood-glucose chart.
class BgChart : public Recorder {
  Q_OBJECT
  Q_PROPERTY(QString DatabaseName MEMBER DatabaseName)
  Q_PROPERTY(QString UserEventList MEMBER UserEventList)
  Q_PROPERTY(short bgUnit READ bgUnit WRITE setbgUnit)
  Q_PROPERTY(bool ShowGlucose READ ShowGlucose WRITE setShowGlucose)
  Q_PROPERTY(bool ShowGlucoseCont READ ShowGlucoseCont WRITE setShowGlucoseCont)
  Q_PROPERTY(bool ShowInsulin1 READ ShowInsulin1 WRITE setShowInsulin1)
  Q_PROPERTY(bool ShowInsulin2 READ ShowInsulin2 WRITE setShowInsulin2)
  Q_PROPERTY(bool ShowInsulinRapid READ ShowInsulinRapid WRITE setShowInsulinRapid)
  Q_PROPERTY(bool ShowIntakes READ ShowIntakes WRITE setShowIntakes)
  Q_PROPERTY(bool ShowMedicalData READ ShowMedicalData WRITE setShowMedicalData)
  Q_PROPERTY(QVariant ShowActivities READ ShowActivities WRITE setShowActivities)
  Q_PROPERTY(bool ShowGlucoseHyperLine READ ShowGlucoseHyperLine WRITE setShowGlucoseHyperLine)
  Q_PROPERTY(bool ShowGlucoseHypoLine READ ShowGlucoseHypoLine WRITE setShowGlucoseHypoLine)
  Q_PROPERTY(bool ShowHyperLine READ ShowHyperLine WRITE setShowHyperLine)
  Q_PROPERTY(bool ShowHypoLine READ ShowHypoLine WRITE setShowHypoLine)
  Q_PROPERTY(bool ShowGlucoseMaxLine READ ShowGlucoseMaxLine WRITE setShowGlucoseMaxLine)
  Q_PROPERTY(bool ShowGlucoseMinLine READ ShowGlucoseMinLine WRITE setShowGlucoseMinLine)
  Q_PROPERTY(bool ShowGlucoseAVGLine READ ShowGlucoseAVGLine WRITE setShowGlucoseAVGLine)
  Q_PROPERTY(bool ConnectBG READ ConnectBG WRITE setConnectBG)
  Q_PROPERTY(bool FlipInsulin READ FlipInsulin WRITE setFlipInsulin)
  Q_PROPERTY(QVariant PatientID READ PatientID WRITE setPatientID)
  Q_PROPERTY(QDateTime datefrom READ datefrom WRITE setdatefrom)
  Q_PROPERTY(QDateTime DateUntil READ DateUntil WRITE setDateUntil)
  Q_PROPERTY(QDateTime TimeFrom READ TimeFrom WRITE setTimeFrom)
  Q_PROPERTY(QDateTime TimeUntil READ TimeUntil WRITE setTimeUntil)
  Q_PROPERTY(QString Days READ Days WRITE setDays)
  Q_PROPERTY(QString Criteria READ Criteria WRITE setCriteria)
  STAND_IN_MEMBER(short, bgUnit)
  STAND_IN_MEMBER(bool, ShowGlucose)
  STAND_IN_MEMBER(bool, ShowGlucoseCont)
  STAND_IN_MEMBER(bool, ShowInsulin1)
  STAND_IN_MEMBER(bool, ShowInsulin2)
  STAND_IN_MEMBER(bool, ShowInsulinRapid)
  STAND_IN_MEMBER(bool, ShowIntakes)
  STAND_IN_MEMBER(bool, ShowMedicalData)
  STAND_IN_MEMBER(QVariant, ShowActivities)
  STAND_IN_MEMBER(bool, ShowGlucoseHyperLine)
  STAND_IN_MEMBER(bool, ShowGlucoseHypoLine)
  STAND_IN_MEMBER(bool, ShowHyperLine)
  STAND_IN_MEMBER(bool, ShowHypoLine)
  STAND_IN_MEMBER(bool, ShowGlucoseMaxLine)
  STAND_IN_MEMBER(bool, ShowGlucoseMinLine)
  STAND_IN_MEMBER(bool, ShowGlucoseAVGLine)
  STAND_IN_MEMBER(bool, ConnectBG)
  STAND_IN_MEMBER(bool, FlipInsulin)
  STAND_IN_MEMBER(QVariant, PatientID)
  STAND_IN_MEMBER(QDateTime, datefrom)
  STAND_IN_MEMBER(QDateTime, DateUntil)
  STAND_IN_MEMBER(QDateTime, TimeFrom)
  STAND_IN_MEMBER(QDateTime, TimeUntil)
  STAND_IN_MEMBER(QString, Days)
  STAND_IN_MEMBER(QString, Criteria)
 public:
  using Recorder::Recorder;
  // Q_INVOKABLE lets QMetaObject::invokeMethod find the method by name. The entry has no "=",
  // which tells a call from a property write, and its place shows which writes came first:
  // "bgUnit=1" followed by "RefreshData" means the chart had its unit when it was refreshed.
  Q_INVOKABLE void RefreshData() { log->append("RefreshData"); }
  // Bound with MEMBER, so setProperty assigns the field directly and logs nothing; a test that
  // cares about the value reads the field. DataBinding differs: its DatabaseName has a logging
  // writer.
  QString DatabaseName;
  // As a declared property it reads back by name as a valid, possibly empty text, while on
  // InsulinGraph, which lacks it, the same read gives an invalid QVariant.
  QString UserEventList;
};

// The glucose analysis chart.
class AnalysisChart : public Recorder {
  Q_OBJECT
  Q_PROPERTY(QString DatabaseName MEMBER DatabaseName)
  Q_PROPERTY(QString UserEventList MEMBER UserEventList)
  Q_PROPERTY(bool ShowGlucose READ ShowGlucose WRITE setShowGlucose)
  Q_PROPERTY(bool ShowGlucoseCont READ ShowGlucoseCont WRITE setShowGlucoseCont)
  Q_PROPERTY(bool ShowInsulin1 READ ShowInsulin1 WRITE setShowInsulin1)
  Q_PROPERTY(bool ShowInsulin2 READ ShowInsulin2 WRITE setShowInsulin2)
  Q_PROPERTY(bool ShowInsulinRapid READ ShowInsulinRapid WRITE setShowInsulinRapid)
  Q_PROPERTY(bool ShowIntakes READ ShowIntakes WRITE setShowIntakes)
  Q_PROPERTY(bool ShowMedicalData READ ShowMedicalData WRITE setShowMedicalData)
  Q_PROPERTY(QVariant ShowActivities READ ShowActivities WRITE setShowActivities)
  Q_PROPERTY(bool ShowGlucoseHyperLine READ ShowGlucoseHyperLine WRITE setShowGlucoseHyperLine)
  Q_PROPERTY(bool ShowGlucoseHypoLine READ ShowGlucoseHypoLine WRITE setShowGlucoseHypoLine)
  Q_PROPERTY(bool ShowHyperLine READ ShowHyperLine WRITE setShowHyperLine)
  Q_PROPERTY(bool ShowHypoLine READ ShowHypoLine WRITE setShowHypoLine)
  Q_PROPERTY(bool ShowGlucoseMaxLine READ ShowGlucoseMaxLine WRITE setShowGlucoseMaxLine)
  Q_PROPERTY(bool ShowGlucoseMinLine READ ShowGlucoseMinLine WRITE setShowGlucoseMinLine)
  Q_PROPERTY(bool ShowGlucoseAVGLine READ ShowGlucoseAVGLine WRITE setShowGlucoseAVGLine)
  Q_PROPERTY(bool ConnectBG READ ConnectBG WRITE setConnectBG)
  Q_PROPERTY(QVariant ShowBars READ ShowBars WRITE setShowBars)
  Q_PROPERTY(QVariant ShowDots READ ShowDots WRITE setShowDots)
  Q_PROPERTY(short StartTime READ StartTime WRITE setStartTime)
  Q_PROPERTY(QVariant PatientID READ PatientID WRITE setPatientID)
  Q_PROPERTY(QDateTime datefrom READ datefrom WRITE setdatefrom)
  Q_PROPERTY(QDateTime DateUntil READ DateUntil WRITE setDateUntil)
  Q_PROPERTY(QDateTime TimeFrom READ TimeFrom WRITE setTimeFrom)
  Q_PROPERTY(QDateTime TimeUntil READ TimeUntil WRITE setTimeUntil)
  Q_PROPERTY(QString Days READ Days WRITE setDays)
  Q_PROPERTY(QString Criteria READ Criteria WRITE setCriteria)
  Q_PROPERTY(QVariant bgUnit READ bgUnit WRITE setbgUnit)
  STAND_IN_MEMBER(bool, ShowGlucose)
  STAND_IN_MEMBER(bool, ShowGlucoseCont)
  STAND_IN_MEMBER(bool, ShowInsulin1)
  STAND_IN_MEMBER(bool, ShowInsulin2)
  STAND_IN_MEMBER(bool, ShowInsulinRapid)
  STAND_IN_MEMBER(bool, ShowIntakes)
  STAND_IN_MEMBER(bool, ShowMedicalData)
  STAND_IN_MEMBER(QVariant, ShowActivities)
  STAND_IN_MEMBER(bool, ShowGlucoseHyperLine)
  STAND_IN_MEMBER(bool, ShowGlucoseHypoLine)
  STAND_IN_MEMBER(bool, ShowHyperLine)
  STAND_IN_MEMBER(bool, ShowHypoLine)
  STAND_IN_MEMBER(bool, ShowGlucoseMaxLine)
  STAND_IN_MEMBER(bool, ShowGlucoseMinLine)
  STAND_IN_MEMBER(bool, ShowGlucoseAVGLine)
  STAND_IN_MEMBER(bool, ConnectBG)
  STAND_IN_MEMBER(QVariant, ShowBars)
  STAND_IN_MEMBER(QVariant, ShowDots)
  STAND_IN_MEMBER(short, StartTime)
  STAND_IN_MEMBER(QVariant, PatientID)
  STAND_IN_MEMBER(QDateTime, datefrom)
  STAND_IN_MEMBER(QDateTime, DateUntil)
  STAND_IN_MEMBER(QDateTime, TimeFrom)
  STAND_IN_MEMBER(QDateTime, TimeUntil)
  STAND_IN_MEMBER(QString, Days)
  STAND_IN_MEMBER(QString, Criteria)
  STAND_IN_MEMBER(QVariant, bgUnit)
 public:
  using Recorder::Recorder;
  // The unit is a QVariant in this class and a short in BgChart, so before any write it reads back
  // as invalid here and as 0 there. A written value also keeps its own type instead of being
  // converted to short.
  Q_INVOKABLE void RefreshData() { log->append("RefreshData"); }
  QString DatabaseName;
  QString UserEventList;
};

// The blood-pressure chart: no glucose unit and nothing to refresh by name.
class PressureChart : public Recorder {
  Q_OBJECT
  Q_PROPERTY(QString DatabaseName MEMBER DatabaseName)
  Q_PROPERTY(QString UserEventList MEMBER UserEventList)
  Q_PROPERTY(bool ShowGlucose READ ShowGlucose WRITE setShowGlucose)
  Q_PROPERTY(bool ShowInsulin1 READ ShowInsulin1 WRITE setShowInsulin1)
  Q_PROPERTY(bool ShowInsulin2 READ ShowInsulin2 WRITE setShowInsulin2)
  Q_PROPERTY(bool ShowInsulinRapid READ ShowInsulinRapid WRITE setShowInsulinRapid)
  Q_PROPERTY(bool ShowIntakes READ ShowIntakes WRITE setShowIntakes)
  Q_PROPERTY(bool ShowActivities READ ShowActivities WRITE setShowActivities)
  Q_PROPERTY(bool ShowPressure READ ShowPressure WRITE setShowPressure)
  Q_PROPERTY(bool ShowSystole READ ShowSystole WRITE setShowSystole)
  Q_PROPERTY(bool ShowDiastole READ ShowDiastole WRITE setShowDiastole)
  Q_PROPERTY(bool ShowPulse READ ShowPulse WRITE setShowPulse)
  Q_PROPERTY(bool ShowMAP READ ShowMAP WRITE setShowMAP)
  Q_PROPERTY(bool FlipInsulin READ FlipInsulin WRITE setFlipInsulin)
  Q_PROPERTY(bool ShowMedicalData READ ShowMedicalData WRITE setShowMedicalData)
  Q_PROPERTY(bool ShowGlucoseHyperLine READ ShowGlucoseHyperLine WRITE setShowGlucoseHyperLine)
  Q_PROPERTY(bool ShowGlucoseHypoLine READ ShowGlucoseHypoLine WRITE setShowGlucoseHypoLine)
  Q_PROPERTY(bool ShowHyperLine READ ShowHyperLine WRITE setShowHyperLine)
  Q_PROPERTY(bool ShowHypoLine READ ShowHypoLine WRITE setShowHypoLine)
  Q_PROPERTY(QVariant PatientID READ PatientID WRITE setPatientID)
  Q_PROPERTY(QDateTime datefrom READ datefrom WRITE setdatefrom)
  Q_PROPERTY(QDateTime DateUntil READ DateUntil WRITE setDateUntil)
  Q_PROPERTY(QDateTime TimeFrom READ TimeFrom WRITE setTimeFrom)
  Q_PROPERTY(QDateTime TimeUntil READ TimeUntil WRITE setTimeUntil)
  Q_PROPERTY(QString Days READ Days WRITE setDays)
  Q_PROPERTY(QString Criteria READ Criteria WRITE setCriteria)
  STAND_IN_MEMBER(bool, ShowGlucose)
  STAND_IN_MEMBER(bool, ShowInsulin1)
  STAND_IN_MEMBER(bool, ShowInsulin2)
  STAND_IN_MEMBER(bool, ShowInsulinRapid)
  STAND_IN_MEMBER(bool, ShowIntakes)
  STAND_IN_MEMBER(bool, ShowActivities)
  STAND_IN_MEMBER(bool, ShowPressure)
  STAND_IN_MEMBER(bool, ShowSystole)
  STAND_IN_MEMBER(bool, ShowDiastole)
  STAND_IN_MEMBER(bool, ShowPulse)
  STAND_IN_MEMBER(bool, ShowMAP)
  STAND_IN_MEMBER(bool, FlipInsulin)
  STAND_IN_MEMBER(bool, ShowMedicalData)
  STAND_IN_MEMBER(bool, ShowGlucoseHyperLine)
  STAND_IN_MEMBER(bool, ShowGlucoseHypoLine)
  STAND_IN_MEMBER(bool, ShowHyperLine)
  STAND_IN_MEMBER(bool, ShowHypoLine)
  STAND_IN_MEMBER(QVariant, PatientID)
  STAND_IN_MEMBER(QDateTime, datefrom)
  STAND_IN_MEMBER(QDateTime, DateUntil)
  STAND_IN_MEMBER(QDateTime, TimeFrom)
  STAND_IN_MEMBER(QDateTime, TimeUntil)
  STAND_IN_MEMBER(QString, Days)
  STAND_IN_MEMBER(QString, Criteria)
 public:
  using Recorder::Recorder;
  // With no RefreshData in this class, invokeMethod with that name returns false and adds no
  // entry. With no bgUnit, setProperty for it returns false and only attaches a dynamic property,
  // which the log does not show. Adding either member would change what a routine finds by name.
  QString DatabaseName;
  QString UserEventList;
};

// The insulin and intake graph: no event order and no glucose unit.
class InsulinGraph : public Recorder {
  Q_OBJECT
  Q_PROPERTY(QString DatabaseName MEMBER DatabaseName)
  Q_PROPERTY(bool ShowInsulin1 READ ShowInsulin1 WRITE setShowInsulin1)
  Q_PROPERTY(bool ShowInsulin2 READ ShowInsulin2 WRITE setShowInsulin2)
  Q_PROPERTY(bool ShowInsulinRapid READ ShowInsulinRapid WRITE setShowInsulinRapid)
  Q_PROPERTY(bool ShowIntakes READ ShowIntakes WRITE setShowIntakes)
  Q_PROPERTY(bool ShowMedicalData READ ShowMedicalData WRITE setShowMedicalData)
  Q_PROPERTY(QVariant ShowActivities READ ShowActivities WRITE setShowActivities)
  Q_PROPERTY(bool ShowBattery READ ShowBattery WRITE setShowBattery)
  Q_PROPERTY(bool ShowCartridge READ ShowCartridge WRITE setShowCartridge)
  Q_PROPERTY(bool ShowTube READ ShowTube WRITE setShowTube)
  Q_PROPERTY(bool igAutoScale READ igAutoScale WRITE setigAutoScale)
  Q_PROPERTY(bool ShowHyperLine READ ShowHyperLine WRITE setShowHyperLine)
  Q_PROPERTY(bool ShowHypoLine READ ShowHypoLine WRITE setShowHypoLine)
  Q_PROPERTY(QVariant PatientID READ PatientID WRITE setPatientID)
  Q_PROPERTY(QDateTime datefrom READ datefrom WRITE setdatefrom)
  Q_PROPERTY(QDateTime DateUntil READ DateUntil WRITE setDateUntil)
  Q_PROPERTY(QDateTime TimeFrom READ TimeFrom WRITE setTimeFrom)
  Q_PROPERTY(QDateTime TimeUntil READ TimeUntil WRITE setTimeUntil)
  Q_PROPERTY(QString Days READ Days WRITE setDays)
  Q_PROPERTY(QString Criteria READ Criteria WRITE setCriteria)
  STAND_IN_MEMBER(bool, ShowInsulin1)
  STAND_IN_MEMBER(bool, ShowInsulin2)
  STAND_IN_MEMBER(bool, ShowInsulinRapid)
  STAND_IN_MEMBER(bool, ShowIntakes)
  STAND_IN_MEMBER(bool, ShowMedicalData)
  STAND_IN_MEMBER(QVariant, ShowActivities)
  STAND_IN_MEMBER(bool, ShowBattery)
  STAND_IN_MEMBER(bool, ShowCartridge)
  STAND_IN_MEMBER(bool, ShowTube)
  STAND_IN_MEMBER(bool, igAutoScale)
  STAND_IN_MEMBER(bool, ShowHyperLine)
  STAND_IN_MEMBER(bool, ShowHypoLine)
  STAND_IN_MEMBER(QVariant, PatientID)
  STAND_IN_MEMBER(QDateTime, datefrom)
  STAND_IN_MEMBER(QDateTime, DateUntil)
  STAND_IN_MEMBER(QDateTime, TimeFrom)
  STAND_IN_MEMBER(QDateTime, TimeUntil)
  STAND_IN_MEMBER(QString, Days)
  STAND_IN_MEMBER(QString, Criteria)
 public:
  using Recorder::Recorder;
  // Entries carry no object name, so when charts share one log only the position tells whose
  // refresh it was. A test that must tell them apart gives each chart its own log.
  Q_INVOKABLE void RefreshData() { log->append("RefreshData"); }
  // The only property of this class bound with MEMBER; writes to the others by name do appear in
  // the log.
  QString DatabaseName;
};

// The laboratory chart.
class LabChart : public Recorder {
  Q_OBJECT
  Q_PROPERTY(double Target READ Target WRITE setTarget)
  Q_PROPERTY(int PatientID READ PatientID WRITE setPatientID)
  Q_PROPERTY(QDateTime datefrom READ datefrom WRITE setdatefrom)
  Q_PROPERTY(QDateTime DateUntil READ DateUntil WRITE setDateUntil)
  Q_PROPERTY(QDateTime TimeFrom READ TimeFrom WRITE setTimeFrom)
  Q_PROPERTY(QDateTime TimeUntil READ TimeUntil WRITE setTimeUntil)
  Q_PROPERTY(QString Days READ Days WRITE setDays)
  Q_PROPERTY(QVariant Criteria READ Criteria WRITE setCriteria)
  STAND_IN_MEMBER(double, Target)
  STAND_IN_MEMBER(int, PatientID)
  STAND_IN_MEMBER(QDateTime, datefrom)
  STAND_IN_MEMBER(QDateTime, DateUntil)
  STAND_IN_MEMBER(QDateTime, TimeFrom)
  STAND_IN_MEMBER(QDateTime, TimeUntil)
  STAND_IN_MEMBER(QString, Days)
  STAND_IN_MEMBER(QVariant, Criteria)
 public:
  using Recorder::Recorder;
};

// The nutrition analysis: period, time window and weekdays only.
class NutritionAnalysis : public Recorder {
  Q_OBJECT
  Q_PROPERTY(QDateTime datefrom READ datefrom WRITE setdatefrom)
  Q_PROPERTY(QDateTime DateUntil READ DateUntil WRITE setDateUntil)
  Q_PROPERTY(QDateTime TimeFrom READ TimeFrom WRITE setTimeFrom)
  Q_PROPERTY(QDateTime TimeUntil READ TimeUntil WRITE setTimeUntil)
  Q_PROPERTY(QString Days READ Days WRITE setDays)
  STAND_IN_MEMBER(QDateTime, datefrom)
  STAND_IN_MEMBER(QDateTime, DateUntil)
  STAND_IN_MEMBER(QDateTime, TimeFrom)
  STAND_IN_MEMBER(QDateTime, TimeUntil)
  STAND_IN_MEMBER(QString, Days)
 public:
  using Recorder::Recorder;
};

// The report control, as its protocol parameters reach it.
class Report : public Recorder {
  Q_OBJECT
  Q_PROPERTY(bool ShowGlucose READ ShowGlucose WRITE setShowGlucose)
  Q_PROPERTY(bool ShowGlucoseCont READ ShowGlucoseCont WRITE setShowGlucoseCont)
  Q_PROPERTY(bool ShowInsulin1 READ ShowInsulin1 WRITE setShowInsulin1)
  Q_PROPERTY(bool ShowInsulin2 READ ShowInsulin2 WRITE setShowInsulin2)
  Q_PROPERTY(bool ShowInsulinRapid READ ShowInsulinRapid WRITE setShowInsulinRapid)
  Q_PROPERTY(bool ShowIntakes READ ShowIntakes WRITE setShowIntakes)
  Q_PROPERTY(bool ShowMedicalData READ ShowMedicalData WRITE setShowMedicalData)
  Q_PROPERTY(bool ShowActivities READ ShowActivities WRITE setShowActivities)
  Q_PROPERTY(bool ShowPressure READ ShowPressure WRITE setShowPressure)
  Q_PROPERTY(bool FlipInsulin READ FlipInsulin WRITE setFlipInsulin)
  Q_PROPERTY(short StatInterval READ StatInterval WRITE setStatInterval)
  STAND_IN_MEMBER(bool, ShowGlucose)
  STAND_IN_MEMBER(bool, ShowGlucoseCont)
  STAND_IN_MEMBER(bool, ShowInsulin1)
  STAND_IN_MEMBER(bool, ShowInsulin2)
  STAND_IN_MEMBER(bool, ShowInsulinRapid)
  STAND_IN_MEMBER(bool, ShowIntakes)
  STAND_IN_MEMBER(bool, ShowMedicalData)
  STAND_IN_MEMBER(bool, ShowActivities)
  STAND_IN_MEMBER(bool, ShowPressure)
  STAND_IN_MEMBER(bool, FlipInsulin)
  STAND_IN_MEMBER(short, StatInterval)
 public:
  using Recorder::Recorder;
};
// ---- data-entry grids and the protocol ---------------------------------------

// A grid or the protocol: everything the edit dispatcher reads.
class DataEntry : public Recorder {
  Q_OBJECT
  Q_PROPERTY(QString DatabaseName MEMBER DatabaseName)
  Q_PROPERTY(QString UserEventList MEMBER UserEventList)
  Q_PROPERTY(short bgUnit MEMBER bgUnit)
 public:
  using Recorder::Recorder;
  // The one entry this class makes by itself, because its three properties are bound with MEMBER.
  // To learn whether a unit or a database name was set, a test has to read the fields below.
  Q_INVOKABLE void RefreshData() { log->append("RefreshData"); }
  QString DatabaseName;
  QString UserEventList;
  // Needs its own initialiser: fields made by STAND_IN_MEMBER are set by their braces, but a plain
  // short would otherwise hold an undefined value.
  short bgUnit = 0;
};

// The grid control inside a data-entry grid.
class Grid : public Recorder {
  Q_OBJECT
  Q_PROPERTY(short MarqueeStyle READ MarqueeStyle WRITE setMarqueeStyle)
  Q_PROPERTY(bool RecordSelectors READ RecordSelectors WRITE setRecordSelectors)
  Q_PROPERTY(short MultiSelect READ MultiSelect WRITE setMultiSelect)
  STAND_IN_MEMBER(short, MarqueeStyle)
  STAND_IN_MEMBER(bool, RecordSelectors)
  STAND_IN_MEMBER(short, MultiSelect)
 public:
  using Recorder::Recorder;
  // The invokable name is Refresh, not RefreshData as on DataEntry. Names are matched exactly, so
  // a call for one does not reach the other, and the entry shows which was refreshed when both
  // share a log.
  Q_INVOKABLE void Refresh() { log->append("Refresh"); }
};

// ---- edit dialogs ------------------------------------------------------------

// The data binding of a dialog.
class DataBinding : public Recorder {
  Q_OBJECT
  Q_PROPERTY(QString Connect READ Connect WRITE setConnect)
  Q_PROPERTY(QString DatabaseName READ DatabaseName WRITE setDatabaseName)
  Q_PROPERTY(QString RecordSource READ RecordSource WRITE setRecordSource)
  STAND_IN_MEMBER(QString, Connect)
  STAND_IN_MEMBER(QString, DatabaseName)
  STAND_IN_MEMBER(QString, RecordSource)
 public:
  using Recorder::Recorder;
};

// How a stand-in dialog is closed once Edit has shown it.
enum class Closing {
  // Edit accepts at once without entering exec, so the dialog is not shown and the result is
  // Accepted. The library's cancel flag keeps the value it had.
  Ok,            // OK stores the record and accepts
  // The one choice that changes shared state: the flag is set before reject and the dialog does
  // not reset it, so it stays raised until something else clears it.
  CancelButton,  // Cancel raises the library's cancel flag and rejects
  // A queued key press reaches the dialog inside exec, and QDialog's own handling rejects. The
  // result is Rejected as with CancelButton, but the dialog leaves the cancel flag alone.
  Escape,        // the Escape key
  // A queued close() ends exec, since QDialog rejects a visible dialog that is closed. The flag is
  // left alone here as well.
  CloseButton,   // the window's close button
};

// An edit dialog: the members of every dialog, shown modally by Edit.
class EditDialog : public QDialog {
  Q_OBJECT
  Q_PROPERTY(int templateid READ templateid WRITE settemplateid)
  Q_PROPERTY(bool isTemplate READ isTemplate WRITE setisTemplate)
  Q_PROPERTY(int id READ id WRITE setid)
  Q_PROPERTY(bool bAddnew READ bAddnew WRITE setbAddnew)
  Q_PROPERTY(QDateTime vDatefrom READ vDatefrom WRITE setvDatefrom)
  Q_PROPERTY(short iCurrentField READ iCurrentField WRITE setiCurrentField)
  Q_PROPERTY(short iLastKey READ iLastKey WRITE setiLastKey)
  Q_PROPERTY(bool bIsLocked READ bIsLocked WRITE setbIsLocked)
  STAND_IN_MEMBER(int, templateid)
  STAND_IN_MEMBER(bool, isTemplate)
  STAND_IN_MEMBER(int, id)
  STAND_IN_MEMBER(bool, bAddnew)
  STAND_IN_MEMBER(QDateTime, vDatefrom)
  STAND_IN_MEMBER(short, iCurrentField)
  STAND_IN_MEMBER(short, iLastKey)
  STAND_IN_MEMBER(bool, bIsLocked)

 public:
  // A dialog with event and comment lists and a lock panel; the doctor-visit
  // dialog has none of them.
  EditDialog(Log sharedLog, bool withListsAndLockPanel);

  // Loads the record, applies the lock and shows the dialog modally.
  Q_INVOKABLE void Edit();

  // An object can have only one QObject base and this one is a QDialog, so it cannot use Recorder
  // and carries its own log. The Data1 binding gets the same pointer, so its writes stand in one
  // sequence with the dialog's. It must not be null, as Edit appends to it unchecked.
  Log log;
  // Read at the end of Edit, so it must be set before the call. Ok and CancelButton return without
  // a running event loop; Escape and CloseButton block in exec until the queued event arrives.
  Closing closing = Closing::Ok;
  // What the dialog held when Edit ran.
  QStringList eventsAtEdit;
  // Minus one means that no count was taken: Edit has not run, or the dialog has no cbComments. An
  // existing but empty list gives 0.
  int commentsAtEdit = -1;
  // Raised before anything else in Edit, so 0 proves that the dialog was left unopened.
  int editCalls = 0;

 protected:
  // The title has no recorded member and setWindowTitle is not virtual, so a change is caught
  // through the event Qt sends for it. It is logged as "windowTitle=" with the new title.
  void changeEvent(QEvent* event) override;
};

// The glucose dialog adds the display unit.
class GlucoseDialog : public EditDialog {
  Q_OBJECT
  Q_PROPERTY(short bgUnit READ bgUnit WRITE setbgUnit)
  STAND_IN_MEMBER(short, bgUnit)
 public:
  // Passes true, so this dialog comes with both lists and the lock panel. A plain EditDialog has
  // no bgUnit, so a write by that name leaves no entry there.
  explicit GlucoseDialog(Log sharedLog) : EditDialog(std::move(sharedLog), true) {}
};

}  // namespace standin
