/*
 * Declares a grid control that keeps two sets of reading parameters apart: those the host names
 * now, and those the rows on screen were read with. The inline setters change only the first set,
 * so rows and parameters may differ until RefreshData reads again. The grid holds no row data of
 * its own choosing; it asks for text, styles and neighbouring rows by bookmark, and a bookmark is
 * the decimal text of a row index. User commands on a row run under actOnListed, which makes any
 * read during the command use the second set, so that the listing does not jump to another file or
 * period halfway through.
 */
#pragma once

#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

#include "database/entry_file.h"
#include "database/protocol.h"
#include "platform/automation/control.h"
#include "platform/automation/ole_date.h"
#include "platform/grid/unbound_row_source.h"

// Forward declarations are enough for the menu classes because this header uses them only through
// pointers. Source files that call into them have to include the Qt headers themselves.
class QAction;
class QMenu;

namespace zevaro::grid {
// The same holds for the grid types: UnboundGrid and CellStyle appear here only as pointers, so
// this header can be included without the grid's own header.
class UnboundGrid;
struct CellStyle;
}  // namespace zevaro::grid

namespace zevaro::diary {

// The chronological protocol (ProgID "ZEVARO4OCX.ChronoProt"): every diary
// entry of a period, of all kinds together, in time order in one unbound grid,
// with a separator row before each day when the period spans several days.
// Entries are added, edited and deleted from a context menu and by double
// click, through the edit dispatcher and the delete routine; the host hears of
// it through DataModified.
//
// Property writes store the value and tell the host under the bag key; the
// listing is read again only by RefreshData.
class ChronoProt : public automation::Control, public grid::UnboundRowSource {
  Q_OBJECT

  // clang-format off
  Q_PROPERTY(QString LanguageDLL READ LanguageDLL WRITE setLanguageDLL)
  Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE setForeColor)
  Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
  Q_PROPERTY(QFont Font READ Font WRITE setFont)
  Q_PROPERTY(QString fontname READ fontname WRITE setfontname)
  Q_PROPERTY(QString DBPW READ DBPW WRITE setDBPW)
  Q_PROPERTY(QString DatabaseName READ DatabaseName WRITE setDatabaseName)
  Q_PROPERTY(bool ShowInsulin2 READ ShowInsulin2 WRITE setShowInsulin2)
  Q_PROPERTY(bool ShowInsulinRapid READ ShowInsulinRapid WRITE setShowInsulinRapid)
  Q_PROPERTY(QVariant datefrom READ datefromValue WRITE setdatefrom)
  Q_PROPERTY(QVariant DateUntil READ DateUntilValue WRITE setDateUntil)
  Q_PROPERTY(QVariant TimeFrom READ TimeFromValue WRITE setTimeFrom)
  Q_PROPERTY(QVariant TimeUntil READ TimeUntilValue WRITE setTimeUntil)
  Q_PROPERTY(short PatientID READ PatientID WRITE setPatientID)
  Q_PROPERTY(quint32 colorBGTarget READ colorBGTarget WRITE setcolorBGTarget)
  Q_PROPERTY(quint32 colorWeekend READ colorWeekend WRITE setcolorWeekend)
  Q_PROPERTY(quint32 colorBGHyper READ colorBGHyper WRITE setcolorBGHyper)
  Q_PROPERTY(quint32 colorBGHypo READ colorBGHypo WRITE setcolorBGHypo)
  Q_PROPERTY(quint32 colorInsulin1 READ colorInsulin1 WRITE setcolorInsulin1)
  Q_PROPERTY(quint32 colorInsulin2 READ colorInsulin2 WRITE setcolorInsulin2)
  Q_PROPERTY(quint32 colorInsulinRapid READ colorInsulinRapid WRITE setcolorInsulinRapid)
  Q_PROPERTY(quint32 colorIntakes READ colorIntakes WRITE setcolorIntakes)
  Q_PROPERTY(bool DisplayCellPictures READ DisplayCellPictures WRITE setDisplayCellPictures)
  Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
  Q_PROPERTY(short BackStyle READ BackStyle WRITE setBackStyle)
  Q_PROPERTY(short BorderStyle READ BorderStyle WRITE setBorderStyle)
  Q_PROPERTY(quint32 SelectedBackColor READ SelectedBackColor WRITE setSelectedBackColor)
  Q_PROPERTY(quint32 SelectedForeColor READ SelectedForeColor WRITE setSelectedForeColor)
  Q_PROPERTY(short bgUnit READ bgUnit WRITE setbgUnit)
  Q_PROPERTY(short bgHyper READ bgHyper WRITE setbgHyper)
  Q_PROPERTY(short bgHypo READ bgHypo WRITE setbgHypo)
  Q_PROPERTY(QString REGROOT READ regRootUnreadable WRITE setREGROOT)
  Q_PROPERTY(QString Criteria READ Criteria WRITE setCriteria)
  Q_PROPERTY(QVariant Days READ Days WRITE setDays)
  Q_PROPERTY(bool ShowMarquee READ ShowMarquee WRITE setShowMarquee)
  Q_PROPERTY(bool ShowGlucose READ ShowGlucose WRITE setShowGlucose)
  Q_PROPERTY(bool ShowGlucoseCont READ ShowGlucoseCont WRITE setShowGlucoseCont)
  Q_PROPERTY(bool ShowInsulin1 READ ShowInsulin1 WRITE setShowInsulin1)
  Q_PROPERTY(bool ShowIntakes READ ShowIntakes WRITE setShowIntakes)
  Q_PROPERTY(bool ShowActivities READ ShowActivities WRITE setShowActivities)
  Q_PROPERTY(bool ShowMedicalData READ ShowMedicalData WRITE setShowMedicalData)
  Q_PROPERTY(bool ShowPressure READ ShowPressure WRITE setShowPressure)
  Q_PROPERTY(bool ShowDoctor READ ShowDoctor WRITE setShowDoctor)
  Q_PROPERTY(quint32 colorDaySeparator READ colorDaySeparator WRITE setcolorDaySeparator)
  Q_PROPERTY(bool MultiLine READ MultiLine WRITE setMultiLine)
  Q_PROPERTY(QVariant CurrentDate READ CurrentDateValue WRITE setCurrentDate)
  Q_PROPERTY(bool AllowDelete READ AllowDelete WRITE setAllowDelete)
  Q_PROPERTY(bool AllowEdit READ AllowEdit WRITE setAllowEdit)
  Q_PROPERTY(bool AllowAddNew READ AllowAddNew WRITE setAllowAddNew)
  Q_PROPERTY(bool AllowCustomize READ AllowCustomize WRITE setAllowCustomize)
  Q_PROPERTY(bool ConfirmDelete READ ConfirmDelete WRITE setConfirmDelete)
  Q_PROPERTY(bool AllowAddBG READ AllowAddBG WRITE setAllowAddBG)
  Q_PROPERTY(bool AllowAddInsulin READ AllowAddInsulin WRITE setAllowAddInsulin)
  Q_PROPERTY(bool AllowAddIntakes READ AllowAddIntakes WRITE setAllowAddIntakes)
  Q_PROPERTY(bool AllowAddSport READ AllowAddSport WRITE setAllowAddSport)
  Q_PROPERTY(bool AllowAddPressure READ AllowAddPressure WRITE setAllowAddPressure)
  Q_PROPERTY(bool AllowAddMedical READ AllowAddMedical WRITE setAllowAddMedical)
  Q_PROPERTY(bool LockImportedData READ LockImportedData WRITE setLockImportedData)
  Q_PROPERTY(QString UserEventList READ UserEventList WRITE setUserEventList)
  // clang-format on

 public:
  // In the class's base list the Control base has to stay in front of UnboundRowSource, because
  // Qt's moc requires the QObject-derived base of a Q_OBJECT class to come first.
  explicit ChronoProt(QWidget* parent = nullptr);
  ~ChronoProt() override;

  const automation::DispatchTable* dispatchTable() const override;

  // Methods of the control: Refresh does nothing, RefreshData reloads.
  Q_INVOKABLE void Refresh() {}
  // Q_INVOKABLE makes the method callable by name through the meta-object, as Refresh is. A reload
  // may change which entry a row index stands for, so indexes, bookmarks and references into the
  // listing should not be carried across this call.
  Q_INVOKABLE void RefreshData();

  void initProperties() override;
  // The keys used for reading and writing the bag must agree with each other and with the key each
  // setter passes to store. Those keys do not always match the property name in case: the property
  // datefrom uses "DateFrom", and bgUnit uses "BGUnit".
  void readProperties(const automation::PropertyBag& bag) override;
  void writeProperties(automation::PropertyBag& bag) const override;

  // The listing and how the grid addresses it.
  const std::vector<database::ProtocolRow>& rows() const { return rows_; }
  // Returns a counter of its own, not rows_.size(), so changing rows_ alone does not change the
  // count reported here.
  qint32 rowCount() const { return rowCount_; }
  // Negative, so it cannot be mistaken for an index into rows_, which starts at 0. It is also well
  // away from -1, the value reached by stepping one row back from the first.
  static constexpr qint32 kNoRow = -9999;
  // Takes a bookmark and a signed distance from it, and answers with a row index, whereas
  // GetRelativeBookmark takes the same arguments and answers with a bookmark.
  qint32 RowFromBookmark(const QVariant& bookmark, qint32 offset) const;
  QVariant GetRelativeBookmark(const QVariant& bookmark, qint32 offset) const;
  // The index is written as plain decimal digits without regard to locale: row 12 becomes "12".
  // There is no range check, so kNoRow would become "-9999"; test for it before making a bookmark.
  // As the text holds only a position and not the entry's id, the same bookmark can address a
  // different entry after a reload.
  static QString BookmarkFromRow(qint32 index) { return QString::number(index); }
  QVariant GetCellText(const QVariant& bookmark, int column) const;
  void InitGrid();

  // The context menu and its commands.
  void UpdateMenus();
  // The three Click handlers take a plain index, not a QAction, so a command can be run without
  // the menu being open. Changing the order of a menu's entries therefore means checking the
  // numbers its handler expects.
  void mnu_Click(int index);
  void mnu_action_Click(int index);
  void mnu_details_Click(int index);
  QMenu* menu() const { return menu_; }
  // The lists are handed out by const reference: a caller cannot add or remove entries, but can
  // still change the actions that the pointers lead to.
  const QList<QAction*>& mnu() const { return mnu_; }
  const QList<QAction*>& mnuAction() const { return mnuAction_; }
  const QList<QAction*>& mnuDetails() const { return mnuDetails_; }

  grid::UnboundGrid* grid() const { return grid_; }
  // Gives the date in its own type for C++ callers; CurrentDateValue wraps the same field in a
  // QVariant for the property system.
  automation::OleDate currentDate() const { return CurrentDate_; }

  // The requests of the unbound grid.
  void unboundReadData(const QVariant& bookmark, int column, QVariant& value) override;
  // The bookmark is passed by non-const reference here and in the add and delete requests, so an
  // implementation is able to hand a different bookmark back to the grid.
  void unboundWriteData(QVariant& bookmark, int column, const QVariant& value) override;
  void unboundAddData(QVariant& bookmark, int column, const QVariant& value) override;
  void unboundDeleteRow(QVariant& bookmark) override;
  // Gives two results through references: the bookmark reached from start by offset rows, and a
  // position for it. GetRelativeBookmark is the counterpart that returns the bookmark alone.
  void unboundGetRelativeBookmark(const QVariant& start, int offset, QVariant& bookmark,
                                  int& approximatePosition) override;

  // clang-format off
  QString LanguageDLL() const { return LanguageDLL_; }
  void setLanguageDLL(const QString& name);
  quint32 ForeColor() const { return ForeColor_; }
  void setForeColor(quint32 v) { store(ForeColor_, v, "ForeColor"); }
  bool Enabled() const { return Enabled_; }
  void setEnabled(bool v) { store(Enabled_, v, "Enabled"); }
  QFont Font() const { return Font_; }
  void setFont(const QFont& font);
  // The name and the QFont are held in two separate fields, and neither getter consults the other.
  // Code that assigns one of the fields directly leaves the other as it was.
  QString fontname() const { return fontname_; }
  void setfontname(const QString& name);
  // No field declared below is dedicated to this value, so the getter cannot be a plain return
  // like its neighbours. Note that listedFrom_ carries the password the listing was read with,
  // which is a different matter from the one named now.
  QString DBPW() const;
  void setDBPW(const QString& password);
  QString DatabaseName() const { return DatabaseName_; }
  void setDatabaseName(const QString& v) { store(DatabaseName_, v, "DatabaseName"); }
  bool ShowInsulin2() const { return ShowInsulin2_; }
  void setShowInsulin2(bool v) { store(ShowInsulin2_, v, "ShowInsulin2"); }
  bool ShowInsulinRapid() const { return ShowInsulinRapid_; }
  void setShowInsulinRapid(bool v) { store(ShowInsulinRapid_, v, "ShowInsulinRapid"); }
  QVariant datefromValue() const { return datefrom_; }
  // The argument is converted before store runs, so the field only ever receives an OleDate and
  // not the raw variant. Only datefrom_ changes: listedDateFrom_ keeps the date the rows were read
  // for. The other three period and time setters work the same way.
  void setdatefrom(const QVariant& v) { store(datefrom_, dateArgument(v), "DateFrom"); }
  QVariant DateUntilValue() const { return DateUntil_; }
  void setDateUntil(const QVariant& v) { store(DateUntil_, dateArgument(v), "DateUntil"); }
  QVariant TimeFromValue() const { return TimeFrom_; }
  void setTimeFrom(const QVariant& v) { store(TimeFrom_, dateArgument(v), "TimeFrom"); }
  QVariant TimeUntilValue() const { return TimeUntil_; }
  void setTimeUntil(const QVariant& v) { store(TimeUntil_, dateArgument(v), "TimeUntil"); }
  short PatientID() const { return PatientID_; }
  // The short type limits the number to at most 32767; widening it means changing the property,
  // the getter and the field together.
  void setPatientID(short v) { store(PatientID_, v, "PatientID"); }
  quint32 colorBGTarget() const { return colorBGTarget_; }
  void setcolorBGTarget(quint32 v) { store(colorBGTarget_, v, "colorBGTarget"); }
  quint32 colorWeekend() const { return colorWeekend_; }
  void setcolorWeekend(quint32 v) { store(colorWeekend_, v, "colorWeekend"); }
  quint32 colorBGHyper() const { return colorBGHyper_; }
  void setcolorBGHyper(quint32 v) { store(colorBGHyper_, v, "colorBGHyper"); }
  quint32 colorBGHypo() const { return colorBGHypo_; }
  void setcolorBGHypo(quint32 v) { store(colorBGHypo_, v, "colorBGHypo"); }
  quint32 colorInsulin1() const { return colorInsulin1_; }
  void setcolorInsulin1(quint32 v) { store(colorInsulin1_, v, "colorInsulin1"); }
  quint32 colorInsulin2() const { return colorInsulin2_; }
  void setcolorInsulin2(quint32 v) { store(colorInsulin2_, v, "colorInsulin2"); }
  quint32 colorInsulinRapid() const { return colorInsulinRapid_; }
  void setcolorInsulinRapid(quint32 v) { store(colorInsulinRapid_, v, "colorInsulinRapid"); }
  quint32 colorIntakes() const { return colorIntakes_; }
  void setcolorIntakes(quint32 v) { store(colorIntakes_, v, "colorIntakes"); }
  bool DisplayCellPictures() const { return DisplayCellPictures_; }
  void setDisplayCellPictures(bool v) { store(DisplayCellPictures_, v, "DisplayCellPictures"); }
  quint32 BackColor() const { return BackColor_; }
  void setBackColor(quint32 color);
  short BackStyle() const { return BackStyle_; }
  void setBackStyle(short v) { store(BackStyle_, v, "BackStyle"); }
  short BorderStyle() const { return BorderStyle_; }
  void setBorderStyle(short v) { store(BorderStyle_, v, "BorderStyle"); }
  // Neither selection colour has a field in this class, so both accessor pairs need bodies of
  // their own instead of using store inline.
  quint32 SelectedBackColor() const;
  void setSelectedBackColor(quint32 color);
  quint32 SelectedForeColor() const;
  void setSelectedForeColor(quint32 color);
  short bgUnit() const { return bgUnit_; }
  void setbgUnit(short v) { store(bgUnit_, v, "BGUnit"); }
  short bgHyper() const { return bgHyper_; }
  // This setter and the one for bgHypo are defined out of line, unlike the setter for bgUnit, so
  // look at their bodies before assuming that they do no more than store the value.
  void setbgHyper(short v);
  short bgHypo() const { return bgHypo_; }
  void setbgHypo(short v);
  // Qt requires a READ accessor for a property declared without MEMBER, so even this write-only
  // property needs a getter to name.
  void setREGROOT(const QString& root);
  // REGROOT is write-only: a read fails.
  QString regRootUnreadable() const;
  QString Criteria() const { return Criteria_; }
  void setCriteria(const QString& v) { store(Criteria_, v, "Criteria"); }
  QVariant Days() const { return Days_; }
  // The variant is stored just as it comes, without the conversion the date setters apply, so code
  // that uses Days_ has to cope with whatever type the host passed.
  void setDays(const QVariant& v) { store(Days_, v, "Days"); }
  bool ShowMarquee() const { return ShowMarquee_; }
  void setShowMarquee(bool v) { store(ShowMarquee_, v, "ShowMarquee"); }
  bool ShowGlucose() const { return ShowGlucose_; }
  void setShowGlucose(bool v) { store(ShowGlucose_, v, "ShowGlucose"); }
  bool ShowGlucoseCont() const { return ShowGlucoseCont_; }
  void setShowGlucoseCont(bool v) { store(ShowGlucoseCont_, v, "ShowGlucoseCont"); }
  bool ShowInsulin1() const { return ShowInsulin1_; }
  void setShowInsulin1(bool v) { store(ShowInsulin1_, v, "ShowInsulin1"); }
  bool ShowIntakes() const { return ShowIntakes_; }
  void setShowIntakes(bool v) { store(ShowIntakes_, v, "ShowIntakes"); }
  bool ShowActivities() const { return ShowActivities_; }
  void setShowActivities(bool v) { store(ShowActivities_, v, "ShowActivities"); }
  bool ShowMedicalData() const { return ShowMedicalData_; }
  void setShowMedicalData(bool v) { store(ShowMedicalData_, v, "ShowMedicalData"); }
  bool ShowPressure() const { return ShowPressure_; }
  void setShowPressure(bool v) { store(ShowPressure_, v, "ShowPressure"); }
  bool ShowDoctor() const { return ShowDoctor_; }
  void setShowDoctor(bool v) { store(ShowDoctor_, v, "ShowDoctor"); }
  quint32 colorDaySeparator() const { return colorDaySeparator_; }
  void setcolorDaySeparator(quint32 v) { store(colorDaySeparator_, v, "colorDaySeparator"); }
  bool MultiLine() const { return MultiLine_; }
  void setMultiLine(bool on);
  QVariant CurrentDateValue() const { return CurrentDate_; }
  void setCurrentDate(const QVariant& value);
  bool AllowDelete() const { return AllowDelete_; }
  void setAllowDelete(bool v) { store(AllowDelete_, v, "AllowDelete"); }
  bool AllowEdit() const { return AllowEdit_; }
  void setAllowEdit(bool v) { store(AllowEdit_, v, "AllowEdit"); }
  bool AllowAddNew() const { return AllowAddNew_; }
  void setAllowAddNew(bool v) { store(AllowAddNew_, v, "AllowAddNew"); }
  bool AllowCustomize() const { return AllowCustomize_; }
  void setAllowCustomize(bool v) { store(AllowCustomize_, v, "AllowCustomize"); }
  bool ConfirmDelete() const { return ConfirmDelete_; }
  void setConfirmDelete(bool v) { store(ConfirmDelete_, v, "ConfirmDelete"); }
  bool AllowAddBG() const { return AllowAddBG_; }
  void setAllowAddBG(bool v) { store(AllowAddBG_, v, "AllowAddBG"); }
  bool AllowAddInsulin() const { return AllowAddInsulin_; }
  void setAllowAddInsulin(bool v) { store(AllowAddInsulin_, v, "AllowAddInsulin"); }
  bool AllowAddIntakes() const { return AllowAddIntakes_; }
  void setAllowAddIntakes(bool v) { store(AllowAddIntakes_, v, "AllowAddIntakes"); }
  bool AllowAddSport() const { return AllowAddSport_; }
  void setAllowAddSport(bool v) { store(AllowAddSport_, v, "AllowAddSport"); }
  bool AllowAddPressure() const { return AllowAddPressure_; }
  void setAllowAddPressure(bool v) { store(AllowAddPressure_, v, "AllowAddPressure"); }
  bool AllowAddMedical() const { return AllowAddMedical_; }
  void setAllowAddMedical(bool v) { store(AllowAddMedical_, v, "AllowAddMedical"); }
  bool LockImportedData() const { return LockImportedData_; }
  void setLockImportedData(bool on);
  QString UserEventList() const { return UserEventList_; }
  // Assigns the field directly instead of going through store, so a write here does not call
  // markPropertyChanged.
  void setUserEventList(const QString& v) { UserEventList_ = v; }
  // clang-format on

 signals:
  void Click();
  void DblClick();
  // The arguments of the key and mouse signals are non-const references, so a directly connected
  // slot can change the emitter's variables, and the emitter can read them after the emit. Such
  // signals cannot be delivered through a queued connection, because Qt cannot copy a non-const
  // reference into an event.
  void KeyDown(short& KeyCode, short& Shift);
  void KeyPress(short& KeyAscii);
  void KeyUp(short& KeyCode, short& Shift);
  void MouseDown(short& Button, short& Shift, float& x, float& y);
  void MouseMove(short& Button, short& Shift, float& x, float& y);
  void MouseUp(short& Button, short& Shift, float& x, float& y);
  void StatusChanged(const QString& sMessage);
  void ParameterChanged();
  // Carries no arguments, so a listener learns that entries changed but not which ones; it has to
  // query again for details.
  void DataModified();
  void ConfigureColumns();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The shared path of the plain setters. Field and value must have exactly the same type, since T
  // is deduced from both: a double passed for a short field does not compile. There is no
  // comparison with the old value, so writing the same value again is reported as well.
  template <typename T>
  void store(T& field, const T& value, const char* key) {
    // The field is assigned before the report, so anyone who reads the property back in response
    // sees the new value.
    field = value;
    // The key is plain text that the compiler cannot check against the property; a misspelled one
    // would report a change under a name the bag does not use.
    markPropertyChanged(QString::fromLatin1(key));
  }
  // Common conversion for dates and times coming from the host. In OLE Automation a date is a
  // number of days counted from 30 December 1899 with the time of day as its fraction, so 0.75
  // means 18:00.
  automation::OleDate dateArgument(const QVariant& value) const;
  void setStatusText(const QString& text);
  void buildMenu();
  void LoadCaptions();
  void applyRowHeightMode();
  // A twip is 1/1440 inch, so the result is not in pixels: at 96 dots per inch one pixel is 15
  // twips, and a text 40 pixels wide measures 600.
  int textWidthTwips(const QString& text) const;
  // The row at the grid's current bookmark, or null.
  const database::ProtocolRow* currentRow(qint32* index = nullptr) const;
  // Both conditions must hold before a row may be treated as a stored entry: a row with id 7 and
  // iKind -1 is refused, and so is one with id 0 and any kind. Day separators share the listing
  // with entries, so check a row with this before acting on its id.
  bool isEntryRow(const database::ProtocolRow& row) const { return row.id != 0 && row.iKind != -1; }
  // The flag tells the two ways of starting an edit apart, a double click and a menu command.
  void editCurrent(bool fromDoubleClick);
  void deleteCurrent();
  void goToDate();
  // Takes a row index, while rowStyle and cellStyle below take a bookmark; convert with
  // BookmarkFromRow or RowFromBookmark when passing from one to the other.
  void scrollToTop(qint32 row);
  // Both style methods are const and report through the style pointer, so supplying a style leaves
  // the control's own state alone.
  void rowStyle(const QVariant& bookmark, grid::CellStyle* style) const;
  void cellStyle(const QVariant& bookmark, int column, grid::CellStyle* style) const;
  void rowChanged();

  // These are raw pointers that start out null and free nothing when the control is destroyed; the
  // lifetime of the objects has to come from Qt parents or explicit deletion.
  grid::UnboundGrid* grid_ = nullptr;
  QMenu* menu_ = nullptr;
  QMenu* menuAction_ = nullptr;
  QMenu* menuDetails_ = nullptr;
  QList<QAction*> mnu_;
  QList<QAction*> mnuAction_;
  QList<QAction*> mnuDetails_;

  // Refilling this vector can move or destroy its elements, so a reference or pointer to a row
  // must not be used after a reload. Copy what is needed from the row before opening a dialog or
  // starting a read.
  std::vector<database::ProtocolRow> rows_;
  qint32 rowCount_ = 0;
  // The file the rows listed were read from, with its password: their edits
  // and deletes go there, also after the host named another file and before
  // the next RefreshData. Empty before the first read (the file named then).
  database::EntryFile listedFrom_;
  // The period and time window the rows listed were read for (meaningful
  // once listedFrom_ is set).
  automation::OleDate listedDateFrom_ = 0, listedDateUntil_ = 0, listedTimeFrom_ = 0, listedTimeUntil_ = 0;
  // While the user acts on the rows listed (a menu command, a double click),
  // a read lists the file, period and time window listed again, not those
  // the host names now.
  bool actingOnListed_ = false;
  template <typename Action>
  void actOnListed(Action&& action) {
    // The earlier value is saved instead of simply clearing the flag afterwards, so calls can
    // nest. If a double click sets it and a nested command runs through here too, the inner call
    // restores true, and only the outer one returns it to false.
    const bool before = actingOnListed_;
    actingOnListed_ = true;
    // An action that ends with this control destroyed (its window closed
    // while a dialog, box or menu of the action was shown) ends its
    // operation and returns to nothing here.
    action();
    actingOnListed_ = before;
  }
  // Whether the rows listed were read for a period of several days; before
  // the first read the period named decides.
  std::optional<bool> listedSeveralDays_;
  bool gridBuilt_ = false;
  QString statusText_;

  QString LanguageDLL_;
  quint32 ForeColor_ = 0;
  bool Enabled_ = false;
  QFont Font_;
  QString fontname_;
  QString DatabaseName_;
  bool ShowInsulin2_ = true;
  bool ShowInsulinRapid_ = true;
  automation::OleDate datefrom_ = 0;
  automation::OleDate DateUntil_ = 0;
  automation::OleDate TimeFrom_ = 0;
  automation::OleDate TimeUntil_ = 0;
  short PatientID_ = 0;
  quint32 colorBGTarget_ = 0x00FFFF;
  quint32 colorWeekend_ = 0xFFFFC0;
  quint32 colorBGHyper_ = 0x0000FF;
  quint32 colorBGHypo_ = 0xFFFF00;
  quint32 colorInsulin1_ = 0x00FF00;
  quint32 colorInsulin2_ = 0xFFFFFF;
  quint32 colorInsulinRapid_ = 0xFF00FF;
  quint32 colorIntakes_ = 0xFF0000;
  bool DisplayCellPictures_ = true;
  // The top bit of this default is set, so it exceeds the largest signed 32-bit number; the colour
  // fields and accessors have to stay unsigned.
  quint32 BackColor_ = 0x80000005;
  short BackStyle_ = 1;
  short BorderStyle_ = 0;
  short bgUnit_ = 0;
  short bgHyper_ = 160;
  short bgHypo_ = 60;
  QString Criteria_ = QStringLiteral("0");
  QVariant Days_ = 0;
  bool ShowMarquee_ = true;
  bool ShowGlucose_ = true;
  // The only Show flag that starts out false; the others start out true.
  bool ShowGlucoseCont_ = false;
  bool ShowInsulin1_ = true;
  bool ShowIntakes_ = true;
  bool ShowActivities_ = true;
  bool ShowMedicalData_ = true;
  bool ShowPressure_ = true;
  bool ShowDoctor_ = true;
  quint32 colorDaySeparator_ = 0xE0E0E0;
  bool MultiLine_ = false;
  automation::OleDate CurrentDate_ = 0;
  bool AllowDelete_ = true;
  bool AllowEdit_ = true;
  bool AllowAddNew_ = true;
  bool AllowCustomize_ = true;
  bool ConfirmDelete_ = true;
  bool AllowAddBG_ = true;
  bool AllowAddInsulin_ = true;
  bool AllowAddIntakes_ = true;
  bool AllowAddSport_ = true;
  bool AllowAddPressure_ = true;
  bool AllowAddMedical_ = true;
  bool LockImportedData_ = true;
  QString UserEventList_;
};

}  // namespace zevaro::diary
