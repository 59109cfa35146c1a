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
  explicit Recorder(Log sharedLog = std::make_shared<QStringList>(), QObject* parent = nullptr)
      : QObject(parent), log(std::move(sharedLog)) {}
  Log log;
};

// ---- report targets --------------------------------------------------------

// The glucose analysis chart, as the report's parameter texts reach it.
class AnalysisChart : public Recorder {
  Q_OBJECT
  Q_PROPERTY(bool ShowGlucose READ ShowGlucose WRITE setShowGlucose)
  Q_PROPERTY(bool ShowGlucoseCont READ ShowGlucoseCont WRITE setShowGlucoseCont)
  Q_PROPERTY(bool ShowInsulin1 READ ShowInsulin1 WRITE setShowInsulin1)
  Q_PROPERTY(bool ShowIntakes READ ShowIntakes WRITE setShowIntakes)
  Q_PROPERTY(QVariant ShowActivities READ ShowActivities WRITE setShowActivities)
  Q_PROPERTY(bool ShowGlucoseHyperLine READ ShowGlucoseHyperLine WRITE setShowGlucoseHyperLine)
  Q_PROPERTY(bool ShowGlucoseHypoLine READ ShowGlucoseHypoLine WRITE setShowGlucoseHypoLine)
  Q_PROPERTY(bool ShowHyperLine READ ShowHyperLine WRITE setShowHyperLine)
  Q_PROPERTY(bool ShowHypoLine READ ShowHypoLine WRITE setShowHypoLine)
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
  STAND_IN_MEMBER(bool, ShowIntakes)
  STAND_IN_MEMBER(QVariant, ShowActivities)
  STAND_IN_MEMBER(bool, ShowGlucoseHyperLine)
  STAND_IN_MEMBER(bool, ShowGlucoseHypoLine)
  STAND_IN_MEMBER(bool, ShowHyperLine)
  STAND_IN_MEMBER(bool, ShowHypoLine)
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
};

// The insulin and intake graph: no glucose switches and no glucose line switches.
class InsulinGraph : public Recorder {
  Q_OBJECT
  Q_PROPERTY(bool ShowInsulin1 READ ShowInsulin1 WRITE setShowInsulin1)
  Q_PROPERTY(bool ShowBattery READ ShowBattery WRITE setShowBattery)
  Q_PROPERTY(bool igAutoScale READ igAutoScale WRITE setigAutoScale)
  Q_PROPERTY(bool ShowHyperLine READ ShowHyperLine WRITE setShowHyperLine)
  Q_PROPERTY(bool ShowHypoLine READ ShowHypoLine WRITE setShowHypoLine)
  STAND_IN_MEMBER(bool, ShowInsulin1)
  STAND_IN_MEMBER(bool, ShowBattery)
  STAND_IN_MEMBER(bool, igAutoScale)
  STAND_IN_MEMBER(bool, ShowHyperLine)
  STAND_IN_MEMBER(bool, ShowHypoLine)
 public:
  using Recorder::Recorder;
};

// The laboratory chart.
class LabChart : public Recorder {
  Q_OBJECT
  Q_PROPERTY(double Target READ Target WRITE setTarget)
  Q_PROPERTY(int PatientID READ PatientID WRITE setPatientID)
  Q_PROPERTY(QDateTime datefrom READ datefrom WRITE setdatefrom)
  Q_PROPERTY(QVariant Criteria READ Criteria WRITE setCriteria)
  STAND_IN_MEMBER(double, Target)
  STAND_IN_MEMBER(int, PatientID)
  STAND_IN_MEMBER(QDateTime, datefrom)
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
  Q_PROPERTY(bool ShowPressure READ ShowPressure WRITE setShowPressure)
  Q_PROPERTY(short StatInterval READ StatInterval WRITE setStatInterval)
  Q_PROPERTY(bool FlipInsulin READ FlipInsulin WRITE setFlipInsulin)
  STAND_IN_MEMBER(bool, ShowPressure)
  STAND_IN_MEMBER(short, StatInterval)
  STAND_IN_MEMBER(bool, FlipInsulin)
 public:
  using Recorder::Recorder;
};

// ---- callers of the edit dispatcher ----------------------------------------

// A control with everything the dispatcher reads: a chart, a grid or the protocol.
class Caller : public Recorder {
  Q_OBJECT
  Q_PROPERTY(QString DatabaseName MEMBER DatabaseName)
  Q_PROPERTY(QString UserEventList MEMBER UserEventList)
  Q_PROPERTY(short bgUnit MEMBER bgUnit)
 public:
  using Recorder::Recorder;
  Q_INVOKABLE void RefreshData() { log->append("RefreshData"); }
  QString DatabaseName;
  QString UserEventList;
  short bgUnit = 0;
};

// The insulin and intake graph: no event order and no glucose unit.
class GraphCaller : public Recorder {
  Q_OBJECT
  Q_PROPERTY(QString DatabaseName MEMBER DatabaseName)
 public:
  using Recorder::Recorder;
  Q_INVOKABLE void RefreshData() { log->append("RefreshData"); }
  QString DatabaseName;
};

// The blood-pressure chart: nothing to refresh by name.
class PressureChartCaller : public Recorder {
  Q_OBJECT
  Q_PROPERTY(QString DatabaseName MEMBER DatabaseName)
  Q_PROPERTY(QString UserEventList MEMBER UserEventList)
 public:
  using Recorder::Recorder;
  QString DatabaseName;
  QString UserEventList;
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
  Ok,            // OK stores the record and accepts
  CancelButton,  // Cancel raises the library's cancel flag and rejects
  Escape,        // the Escape key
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

  Log log;
  Closing closing = Closing::Ok;
  // What the dialog held when Edit ran.
  QStringList eventsAtEdit;
  int commentsAtEdit = -1;
  int editCalls = 0;

 protected:
  void changeEvent(QEvent* event) override;
};

// The glucose dialog adds the display unit.
class GlucoseDialog : public EditDialog {
  Q_OBJECT
  Q_PROPERTY(short bgUnit READ bgUnit WRITE setbgUnit)
  STAND_IN_MEMBER(short, bgUnit)
 public:
  explicit GlucoseDialog(Log sharedLog) : EditDialog(std::move(sharedLog), true) {}
};

}  // namespace standin
