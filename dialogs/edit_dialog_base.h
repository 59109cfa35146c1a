#pragma once

#include <QDateTime>
#include <QDialog>
#include <QVariant>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/automation/event_guard.h"
#include "platform/automation/ole_date.h"
#include "platform/ui/message_box.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zevaro::jet {
class DataBinding;
class Recordset;
}  // namespace zevaro::jet

namespace zevaro::dialogs {

// The frame every record edit dialog shares. The edit dispatcher writes the
// members by name, binds Data1 to the patient database with a one-record
// query and calls Edit, which fills the inputs from the record (or with the
// defaults of a new one), applies the lock and shows the dialog modally. OK
// stores the record through StoreData and accepts; Cancel and Escape raise the
// library's cancel flag and reject; the window's close button rejects.
//
// The dialog keeps one set of widgets for its life; every opening starts from
// the inputs' design state. Enter presses no button: Escape anywhere is
// Cancel, F5 puts today's date or the current time into the date or time input.
// Its events, buttons and key handling run as guarded operations of the dialog.
class EditDialogBase : public automation::GuardedEvents<QDialog> {
  Q_OBJECT
  Q_PROPERTY(bool bAddnew MEMBER bAddnew)
  Q_PROPERTY(QDateTime vDatefrom MEMBER vDatefrom)
  Q_PROPERTY(QVariant iCurrentField MEMBER iCurrentField)
  Q_PROPERTY(short iLastKey MEMBER iLastKey)
  Q_PROPERTY(int id MEMBER id)

 public:
  ~EditDialogBase() override;

  // Loads the record and shows the dialog modally; returns when it has closed.
  // A record to edit that cannot be read is not shown: the user is told and
  // the dialog stays closed (rejected).
  Q_INVOKABLE void Edit();
  // Checks the inputs and writes the record: false when a check refused an
  // input (its message shown, the focus on it), true once the checks passed.
  Q_INVOKABLE bool StoreData();

  bool bAddnew = false;
  QDateTime vDatefrom;
  QVariant iCurrentField;
  short iLastKey = 0;
  int id = 0;

  // The data binding of the record.
  jet::DataBinding* Data1 = nullptr;

 protected:
  // The form's size in twips as designed; captionNumber is the text of the
  // form's tag, designCaption its title before any language text.
  EditDialogBase(int widthTwips, int heightTwips, int captionNumber, const QString& designCaption,
                 QWidget* parent = nullptr);

  // ---- the steps a dialog fills in ------------------------------------------
  // Each window opening: the design state of the inputs and what Form_Load
  // builds (lists, font).
  virtual void formLoad();
  // Fills the inputs from the record or with the defaults of a new record and
  // applies the lock state.
  virtual void loadRecord() = 0;
  // The dialog's checks and writes (StoreData).
  virtual bool storeRecord() = 0;
  // The input that a column of the calling grid picks; null for none.
  QWidget* inputForField(int field) const;
  // Which input each column of the calling grid picks; other columns pick none.
  void setFocusTable(std::initializer_list<std::pair<int, QWidget*>> table) { focusTable_ = table; }
  // Between picking the input and the key replay on activation.
  virtual void beforeKeyReplay() {}
  // Whether activation applies the language texts again (all but the
  // doctor-visit dialog).
  virtual bool localizesOnActivation() const { return true; }
  // After the window has closed.
  virtual void afterClose() {}
  // A key pressed in one of the dialog's widgets, after Escape and F5 were
  // handled; true when the dialog consumed it.
  virtual bool handleKey(QObject* target, QKeyEvent* event);

  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

  // ---- frame controls -------------------------------------------------------
  // Twips to pixels (15 twips a pixel).
  static QRect twips(int x, int y, int width, int height);
  // The frame Frame1 that groups the inputs.
  QWidget* addFrame(QRect place);
  QLabel* addLabel(QWidget* parent, const char* arrayName, int index, int textNumber, const QString& caption,
                   QRect place);
  QLineEdit* addTextBox(QWidget* parent, const char* name, QRect place, const QString& designText = {});
  QComboBox* addList(QWidget* parent, const char* name, QRect place, bool editable = false);
  // OK (index 0) and Cancel (index 1) at the given places.
  void addButtons(QRect okPlace, QRect cancelPlace,
                  const QString& cancelCaption = QStringLiteral("&Abbrechen"));

  QWidget* Frame1 = nullptr;
  QLineEdit* txtDate = nullptr;
  QLineEdit* txtTime = nullptr;
  QPushButton* okButton = nullptr;
  QPushButton* cancelButton = nullptr;

  // ---- the record -----------------------------------------------------------
  // Re-opens Data1 (the record source runs again; its first row is current).
  void reopenBinding();
  jet::Recordset* recordset() const;
  // A field of the current row; null when it cannot be read.
  QVariant field(const char* name) const;
  // A value read from a field that holds something (not empty, not Null).
  static bool present(const QVariant& value) { return value.isValid() && !value.isNull(); }
  // Starts a new row (addNew) or the edit of the current row; false when the
  // record set refuses (or holds no row to edit).
  bool beginWrite(bool addNew);
  // Points Data1 at the table that takes a new row (without reading the
  // table's rows) and starts the row there.
  bool beginNewRowIn(const QString& table);
  // Starts the row StoreData writes: a new row of the table for a new
  // record, otherwise the edit of the record the record source selects.
  // False when the file refuses, or the record is no longer stored.
  bool beginRecordWrite(const QString& newRowTable);
  // Writes one field; a value the field refuses is skipped.
  void setField(const char* name, const QVariant& value);
  // Saves the row started by beginWrite; false when the file refuses it.
  bool saveRow();
  // The file refused the write: the row is given up, the user is told
  // (beep and text 627) and the dialog stays open; always false.
  bool writeRefused();
  // saveRow, and writeRefused when it fails: the result of StoreData.
  bool finishWrite() { return saveRow() || writeRefused(); }

  // ---- texts of the inputs --------------------------------------------------
  static QString shortDate(const QVariant& oleDate);
  static QString shortTime(const QVariant& oleTime);
  // The design date for a new record: vDatefrom, none for day 0.
  QString proposedDate() const;
  // The date text read as a date; none when it does not read.
  static std::optional<automation::OleDate> readDate(const QString& text);
  // The date input read as a date; none after the date message (text 600
  // with an example date) with the focus on the input.
  std::optional<automation::OleDate> checkDate(QLineEdit* input);
  // The time check of the time input: the time of day, or none after its
  // message (focus on the input).
  std::optional<automation::OleDate> checkTime(QLineEdit* input);
  // The selected entry's item data as a 16-bit number; none when no entry is
  // selected.
  static std::optional<qint16> selectedCode(const QComboBox* list);
  // Selects the first entry whose item data equals the code; -1 (none) when
  // no entry does.
  static void selectCodeOrNone(QComboBox* list, const QVariant& code);
  // Selects the entry of the stored code; a code the list lacks gets an entry
  // of its own (the text given, or the number), so that OK writes it back as
  // it was. Nothing for a field that holds no code.
  static void selectStoredCode(QComboBox* list, const QVariant& code, const QString& text = {});

  // A refused input: the message of the text number (when the language
  // component gives one) and the focus on the input; always false.
  static bool refuse(int textNumber, QWidget* input, ui::MessageIcon icon, const QStringList& inserts = {});

  void okClicked();
  void cancelClicked();

 private:
  void installKeyPreview();
  void activate();
  std::vector<std::pair<int, QWidget*>> focusTable_;
};

// The frame of the diary dialogs (all but the doctor visit): the event list,
// the comment with its chooser, the lock marker and the lock member.
class DiaryEditDialog : public EditDialogBase {
  Q_OBJECT
  Q_PROPERTY(bool bIsLocked MEMBER bIsLocked)

 public:
  bool bIsLocked = false;

 protected:
  using EditDialogBase::EditDialogBase;

  // The comment box (at most 254 typed characters), its chooser button and
  // the chooser list lying over the box's top.
  void addComment(QWidget* parent, QRect box, QRect buttonPlace);
  // The event list with its label.
  void addEvents(QWidget* parent, int labelIndex, QRect labelPlace, QRect listPlace);
  // The lock marker at the given place of the form.
  void addLockMarker(QRect place);

  // LockFormControls with bIsLocked.
  void applyLock();
  // Selects the first event entry (when there is one).
  void selectFirstEvent();
  // Selects the record's event; a code the list lacks is shown as an entry
  // of its own, so that OK keeps it; a record without an event selects none.
  void showStoredEvent();
  // The event code OK stores: the selected entry's; none when nothing is
  // selected (the record keeps what it holds).
  std::optional<qint16> chosenEvent() const;
  // Selects the record's device (method) in the list of devices of a kind
  // (0 glucose, 1 pressure); an unregistered one is shown as an entry of its
  // own, so that OK keeps the reading's source and lock.
  void showStoredMethod(QComboBox* list, qint16 kind);

  void formLoad() override;
  bool handleKey(QObject* target, QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  QComboBox* cbEvents = nullptr;
  QComboBox* cbComments = nullptr;
  QPushButton* cmdComment = nullptr;
  QPlainTextEdit* txtComment = nullptr;
  QFrame* contLocked = nullptr;

  QString commentText() const;
  void setCommentText(const QString& text);

 private:
  void appendChosenComment();
};

// The diary dialogs that also edit rows of day templates.
class TemplateEditDialog : public DiaryEditDialog {
  Q_OBJECT
  Q_PROPERTY(int templateid MEMBER templateid)
  Q_PROPERTY(bool isTemplate MEMBER isTemplate)

 public:
  int templateid = 0;
  bool isTemplate = false;

 protected:
  using DiaryEditDialog::DiaryEditDialog;
  // The template marker over the date label and input.
  void addTemplateMarker(QRect place);
  void showTemplateMarker();
  // Writes template_id for a template row, otherwise vdate from the date text.
  void writeTemplateOrDate();
  // The date check for a row of the diary (a template row has no date).
  bool checkTemplateOrDate();
  // The table a new row goes to: the template's or the diary's.
  QString rowTable(const char* diaryTable) const;
  QLabel* picTemplate = nullptr;
};

}  // namespace zevaro::dialogs
