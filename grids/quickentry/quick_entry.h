#pragma once

#include <QComboBox>
#include <QFont>
#include <QString>
#include <QVariant>
#include <array>
#include <vector>

#include "database/entry_file.h"
#include "database/patient_reads.h"
#include "database/record_writers.h"
#include "grids/quickentry/quick_entry_rows.h"
#include "grids/typed_values.h"
#include "platform/automation/control.h"
#include "platform/grid/grid_drop_down.h"
#include "platform/grid/unbound_grid.h"
#include "platform/grid/unbound_row_source.h"

namespace zevaro::grids {
class StatusLabel;
}

namespace zevaro::grids::quickentry {

// The quick entry (ProgID ZEVARO4OCX.QuickEntry): a grid in which the user
// types, line by line, what happened at one time of a day (glucose, insulin,
// bread units, sport, blood pressure, medication, an event and a comment).
// Nothing is read from the diary; Action(1) stores every line, split into the
// diary entries of its kinds, in one transaction.
//
// Columns: 0 date, 1 time, 2 glucose, 3 insulin pictogram, 4 insulin name,
// 5 rapid (never shown), 6 bolus, 7 basal, 8 insulin total (shown after the
// glucose), 9 bread units, 10 sport, 11 systolic, 12 diastolic, 13 pulse,
// 14 medication, 15 event, 16 comment.
class QuickEntry : public automation::Control, public grid::UnboundRowSource {
  Q_OBJECT
  Q_PROPERTY(QString LanguageDLL READ LanguageDLL WRITE setLanguageDLL)
  Q_PROPERTY(qint32 ForeColor READ ForeColor WRITE setForeColor)
  Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabledValue)
  Q_PROPERTY(QFont Font READ Font WRITE setFontValue)
  Q_PROPERTY(short BackStyle READ BackStyle WRITE setBackStyle)
  Q_PROPERTY(short Style READ Style WRITE setStyle)
  Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColorValue)
  Q_PROPERTY(QString REGROOT READ regRootUnreadable WRITE setREGROOT)
  Q_PROPERTY(qint32 BorderStyle READ BorderStyle WRITE setBorderStyleValue)
  Q_PROPERTY(QVariant patid READ patid WRITE setpatid)
  Q_PROPERTY(bool ShowDate READ ShowDate WRITE setShowDate)
  Q_PROPERTY(bool ShowTime READ ShowTime WRITE setShowTime)
  Q_PROPERTY(bool ShowGlucose READ ShowGlucose WRITE setShowGlucose)
  Q_PROPERTY(bool ShowEvent READ ShowEvent WRITE setShowEvent)
  Q_PROPERTY(bool ShowComment READ ShowComment WRITE setShowComment)
  Q_PROPERTY(QVariant lstComments READ lstComments WRITE setlstComments)
  Q_PROPERTY(QVariant lstMethods READ lstMethods WRITE setlstMethods)
  Q_PROPERTY(quint32 colorBGHypo READ colorBGHypo WRITE setcolorBGHypo)
  Q_PROPERTY(quint32 colorBGTarget READ colorBGTarget WRITE setcolorBGTarget)
  Q_PROPERTY(quint32 colorBGHyper READ colorBGHyper WRITE setcolorBGHyper)
  Q_PROPERTY(short bgHypo READ bgHypo WRITE setbgHypo)
  Q_PROPERTY(short bgHyper READ bgHyper WRITE setbgHyper)
  Q_PROPERTY(QVariant bgUnit READ bgUnit WRITE setbgUnit)
  Q_PROPERTY(bool bgHighLight READ bgHighLight WRITE setbgHighLight)
  Q_PROPERTY(quint32 colorInsulin1 READ colorInsulin1 WRITE setcolorInsulin1)
  Q_PROPERTY(quint32 colorInsulin2 READ colorInsulin2 WRITE setcolorInsulin2)
  Q_PROPERTY(quint32 colorInsulinRapid READ colorInsulinRapid WRITE setcolorInsulinRapid)
  Q_PROPERTY(QString AppTitle READ AppTitle WRITE setAppTitle)
  Q_PROPERTY(QVariant DatabaseName READ DatabaseName WRITE setDatabaseName)
  Q_PROPERTY(qint32 AppearanceGrid READ AppearanceGrid WRITE setAppearanceGrid)
  Q_PROPERTY(bool ShowPic READ ShowPic WRITE setShowPic)
  Q_PROPERTY(QString DBPW READ DBPW WRITE setDBPW)
  Q_PROPERTY(QString UserEventList READ UserEventList WRITE setUserEventList)
  Q_PROPERTY(QString lstInsulinBolus READ lstInsulinBolus WRITE setlstInsulinBolus)
  Q_PROPERTY(QString lstInsulinBasal READ lstInsulinBasal WRITE setlstInsulinBasal)
  Q_PROPERTY(QVariant lstInsulinDesc READ lstInsulinDesc WRITE setlstInsulinDesc)
  Q_PROPERTY(bool ShowBolus READ ShowBolus WRITE setShowBolus)
  Q_PROPERTY(bool ShowBasal READ ShowBasal WRITE setShowBasal)
  Q_PROPERTY(bool ShowIG READ ShowIG WRITE setShowIG)
  Q_PROPERTY(bool ShowBP READ ShowBP WRITE setShowBP)
  Q_PROPERTY(bool ShowBU READ ShowBU WRITE setShowBU)
  Q_PROPERTY(bool ShowMed READ ShowMed WRITE setShowMed)
  Q_PROPERTY(bool ShowSP READ ShowSP WRITE setShowSP)
  Q_PROPERTY(bool ShowIGType READ ShowIGType WRITE setShowIGType)

 public:
  enum Column {
    kDate = 0,
    kTime = 1,
    kGlucose = 2,
    kPicture = 3,
    kInsulinName = 4,
    kRapid = 5,
    kBolus = 6,
    kBasal = 7,
    kInsulinTotal = 8,
    kBreadUnits = 9,
    kSport = 10,
    kSystolic = 11,
    kDiastolic = 12,
    kPulse = 13,
    kMedication = 14,
    kEvent = 15,
    kComment = 16,
    kColumnCount = 17
  };

  explicit QuickEntry(QWidget* parent = nullptr);
  ~QuickEntry() override;

  // Closes the library-wide recordset, database and engine.
  Q_INVOKABLE void CleanUp();
  // Clears the status; mode 1 stores every row into the diary tables.
  Q_INVOKABLE void Action(short mode);
  // Empties the rows (asking first when rows are not stored), sets the grid
  // up the first time, and reloads the insulin choices, events and comments.
  Q_INVOKABLE void RefreshData();
  // Does nothing.
  Q_INVOKABLE void Refresh() {}

  // --- published members
  QString LanguageDLL() const { return languageDll_; }
  void setLanguageDLL(const QString& name);
  void setREGROOT(const QString& root);
  qint32 ForeColor() const { return foreColor_; }
  void setForeColor(qint32 value);
  bool Enabled() const { return enabled_; }
  void setEnabledValue(bool value);
  QFont Font() const { return font_; }
  void setFontValue(const QFont& value);
  short BackStyle() const { return backStyle_; }
  void setBackStyle(short value);
  short Style() const { return style_; }
  void setStyle(short value);
  quint32 BackColor() const { return backColor_; }
  void setBackColorValue(quint32 value);
  qint32 BorderStyle() const { return borderStyle_; }
  void setBorderStyleValue(qint32 value);
  QVariant patid() const { return patid_; }
  void setpatid(const QVariant& value);
  bool ShowDate() const { return showDate_; }
  void setShowDate(bool value);
  bool ShowTime() const { return showTime_; }
  void setShowTime(bool value);
  bool ShowGlucose() const { return showGlucose_; }
  void setShowGlucose(bool value);
  bool ShowEvent() const { return showEvent_; }
  void setShowEvent(bool value);
  bool ShowComment() const { return showComment_; }
  void setShowComment(bool value);
  QVariant lstComments() const { return lstComments_; }
  void setlstComments(const QVariant& value);
  QVariant lstMethods() const { return lstMethods_; }
  void setlstMethods(const QVariant& value);
  quint32 colorBGHypo() const { return colorBGHypo_; }
  void setcolorBGHypo(quint32 value);
  quint32 colorBGTarget() const { return colorBGTarget_; }
  void setcolorBGTarget(quint32 value);
  quint32 colorBGHyper() const { return colorBGHyper_; }
  void setcolorBGHyper(quint32 value);
  short bgHypo() const { return bgHypo_; }
  void setbgHypo(short value);
  short bgHyper() const { return bgHyper_; }
  void setbgHyper(short value);
  QVariant bgUnit() const { return bgUnit_; }
  void setbgUnit(const QVariant& value);
  bool bgHighLight() const { return bgHighLight_; }
  void setbgHighLight(bool value);
  quint32 colorInsulin1() const { return colorInsulin1_; }
  void setcolorInsulin1(quint32 value);
  quint32 colorInsulin2() const { return colorInsulin2_; }
  void setcolorInsulin2(quint32 value);
  quint32 colorInsulinRapid() const { return colorInsulinRapid_; }
  void setcolorInsulinRapid(quint32 value);
  QString AppTitle() const { return appTitle_; }
  void setAppTitle(const QString& value);
  QVariant DatabaseName() const { return databaseName_; }
  void setDatabaseName(const QVariant& value);
  qint32 AppearanceGrid() const;
  void setAppearanceGrid(qint32 value);
  bool ShowPic() const { return showPic_; }
  void setShowPic(bool value);
  QString DBPW() const;
  void setDBPW(const QString& value);
  QString UserEventList() const { return userEventList_; }
  void setUserEventList(const QString& value);
  QString lstInsulinBolus() const { return lstInsulinBolus_; }
  void setlstInsulinBolus(const QString& value);
  QString lstInsulinBasal() const { return lstInsulinBasal_; }
  void setlstInsulinBasal(const QString& value);
  QVariant lstInsulinDesc() const { return lstInsulinDesc_; }
  void setlstInsulinDesc(const QVariant& value);
  bool ShowBolus() const { return showBolus_; }
  void setShowBolus(bool value);
  bool ShowBasal() const { return showBasal_; }
  void setShowBasal(bool value);
  bool ShowIG() const { return showIG_; }
  void setShowIG(bool value);
  bool ShowBP() const { return showBP_; }
  void setShowBP(bool value);
  bool ShowBU() const { return showBU_; }
  void setShowBU(bool value);
  bool ShowMed() const { return showMed_; }
  void setShowMed(bool value);
  bool ShowSP() const { return showSP_; }
  void setShowSP(bool value);
  bool ShowIGType() const { return showIGType_; }
  void setShowIGType(bool value);

  const automation::DispatchTable* dispatchTable() const override;
  void initProperties() override;
  void readProperties(const automation::PropertyBag& bag) override;
  void writeProperties(automation::PropertyBag& bag) const override;

  // --- rows and cells, for hosts that embed the control and for tests
  const std::vector<QuickEntryRow>& rows() const { return rows_.rows(); }
  std::int32_t count() const { return rows_.count(); }
  const std::vector<database::PreferredInsulin>& insulinChoices() const { return choices_; }
  QVariant AppendRow();
  bool DeleteRow(const QVariant& bookmark);
  QVariant GetCellText(const QVariant& bookmark, int column) const;
  bool SetCellValue(const QVariant& bookmark, int column, const QVariant& value);
  // Whether rows hold changes that no Action has stored yet.
  bool hasUnstoredRows() const;

  // --- parts
  grid::UnboundGrid* grid() const { return grid_; }
  QComboBox* insulinList() const { return cbInsulinDesc_; }
  QComboBox* eventList() const { return cbEvents_; }
  QComboBox* commentList() const { return cbComments_; }
  grid::GridDropDown* insulinDropDown() const { return insulinDropDown_; }
  grid::GridDropDown* eventDropDown() const { return eventDropDown_; }
  grid::GridDropDown* commentDropDown() const { return commentDropDown_; }
  QString statusText() const;
  // The picture drawn for the pictogram cell of a row, as the grid asks it.
  QImage pictogramOf(const QVariant& bookmark) const;

 signals:
  // Declared for hosts; never raised.
  void Error(short iErrorID, const QString& sErrorMessage);
  void Click();
  void DblClick();
  void KeyDown(short KeyCode, short Shift);
  void KeyPress(short KeyAscii);
  void KeyUp(short KeyCode, short Shift);
  void MouseDown(short Button, short Shift, float x, float y);
  void MouseMove(short Button, short Shift, float x, float y);
  void MouseUp(short Button, short Shift, float x, float y);
  // Raised.
  void StatusChanged(const QString& sMessage);
  void DataModified();
  void ConfigureColumns();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The filter itself; eventFilter runs it guarded.
  bool filterEvent(QObject* watched, QEvent* event);

 private:
  // UnboundRowSource
  void unboundReadData(const QVariant& bookmark, int column, QVariant& value) override;
  void unboundWriteData(QVariant& bookmark, int column, const QVariant& value) override;
  void unboundAddData(QVariant& bookmark, int column, const QVariant& value) override;
  void unboundDeleteRow(QVariant& bookmark) override;
  void unboundGetRelativeBookmark(const QVariant& start, int offset, QVariant& bookmark,
                                  int& approximatePosition) override;

  // --- set-up and store
  void InitGrid();
  void fillLists(qint16 eventListKind);
  // What a store of the lines came to.
  enum class Stored { All, Refused, ChangedElsewhere };
  // The ids of the entries, by kind (glucose, pressure, insulin, meals,
  // activities, medication), that the lines go over where they were changed
  // elsewhere: the user said so.
  using Overwritten = std::array<std::vector<std::int32_t>, 6>;
  Stored storeRows(const Overwritten& overwritten);
  // The entry changed elsewhere that ended the last store (its kind's place
  // in Overwritten and its id; id 0 when none did).
  struct ChangedEntry {
    std::size_t kind = 0;
    std::int32_t id = 0;
  };
  ChangedEntry changedEntry_;
  QString databasePath() const;
  // Binds the lines to the file shown, once: when the first line is begun.
  void bindLines();
  // The file the lines belong to (the file shown while none is begun).
  QString linesPath() const;
  void setStatus(const QString& text);
  // The unit the glucose column shows now.
  bool glucoseInMgDl() const;
  // The unit of the glucose text the grid holds typed (the unit shown when
  // it was begun); the unit shown when it holds none.
  bool typedGlucoseInMgDl() const;
  const database::PreferredInsulin* choiceNamed(const QString& name) const;
  // The insulin whose shares split the total of the line being typed.
  const database::PreferredInsulin* typedInsulin(const QString& name) const;

  // --- editing
  void connectGrid();
  void ValidateCell(int column, bool* cancel);
  void ValidateRow(bool* cancel);
  void OpenCellEditor(int column);
  void CommitComment();
  void CommitEvent();
  void CommitInsulinChoice();
  void searchInsulin(int key);
  void keyDownInGrid(int* keyCode, int shift);
  void mouseUpInGrid(int button, int shift, double x, double y);
  void StyleCell(const QVariant& bookmark, int column, grid::CellStyle* style);
  // A value of a cell of a row as the grid holds it now.
  QString heldCellText(const QVariant& bookmark, int column) const;

  // --- properties
  template <typename T>
  void keep(T& member, const T& value, const char* key) {
    member = value;
    if (key != nullptr && !loading_) markPropertyChanged(QLatin1String(key));
  }
  QString regRootUnreadable() const;
  void showColumn(int column, bool shown);
  bool shownAtSetUp(int column) const;

  grid::UnboundGrid* grid_;
  StatusLabel* lblStatus_;
  QComboBox* cbInsulinDesc_;
  QComboBox* cbEvents_;
  QComboBox* cbComments_;
  grid::GridDropDown* insulinDropDown_;
  grid::GridDropDown* eventDropDown_;
  grid::GridDropDown* commentDropDown_;

  QuickEntryRows rows_;
  // The file the control shows (its lists were read from): the one of the
  // last reset, with its password only when that reset could read it.
  database::EntryFile shownFile_;
  // The file of the patient the lines were typed for: the file shown when
  // the user began the first of them (its first cell was edited). They are
  // stored there also when the host has named another patient since (the
  // user kept them over the reset, or the control was not reset yet).
  database::EntryFile linesFile_;
  bool linesBound_ = false;
  std::vector<database::PreferredInsulin> choices_;
  TypedGlucoseUnit typedGlucose_{kGlucose};
  TypedInsulinChoice typedInsulin_{kInsulinName, kInsulinTotal};
  bool gridReady_ = false;
  // Rows changed since the last store that succeeded.
  bool unstored_ = false;
  bool loading_ = false;

  QString languageDll_;
  qint32 foreColor_ = 0;
  bool enabled_ = false;
  QFont font_;
  short backStyle_ = 0;
  short style_ = 0;
  quint32 backColor_ = 0;
  qint32 borderStyle_ = 0;
  QVariant patid_ = QVariant::fromValue<short>(0);
  bool showDate_ = true;
  bool showTime_ = true;
  bool showGlucose_ = true;
  bool showEvent_ = true;
  bool showComment_ = true;
  QVariant lstComments_ = QVariant::fromValue<short>(0);
  QVariant lstMethods_ = QString();
  quint32 colorBGHypo_ = 0xFFFF00;
  quint32 colorBGTarget_ = 0xFFFF;
  quint32 colorBGHyper_ = 0xFF;
  short bgHypo_ = 50;
  short bgHyper_ = 170;
  QVariant bgUnit_ = QVariant::fromValue<short>(0);
  bool bgHighLight_ = true;
  quint32 colorInsulin1_ = 0;
  quint32 colorInsulin2_ = 0;
  quint32 colorInsulinRapid_ = 0;
  QString appTitle_;
  QVariant databaseName_ = QVariant::fromValue<short>(0);
  bool showPic_ = true;
  QString userEventList_;
  QString lstInsulinBolus_;
  QString lstInsulinBasal_;
  QVariant lstInsulinDesc_ = QString();
  bool showBolus_ = false;
  bool showBasal_ = false;
  bool showIG_ = false;
  bool showBP_ = false;
  bool showBU_ = false;
  bool showMed_ = false;
  bool showSP_ = false;
  bool showIGType_ = false;
};

}  // namespace zevaro::grids::quickentry
