/*
 * Supplies the shared course of modal windows that edit or add one database record. Edit prepares
 * the window, checks that an existing record can be read, has the derived loadRecord fill the
 * inputs and then runs the event loop. OK goes through StoreData to the derived storeRecord, and
 * the window is accepted only if that reports success. Writes pass through the recordset behind
 * Data1: beginWrite has to come before setField, and saveRow after it. DiaryEditDialog adds
 * comment, event and lock controls; TemplateEditDialog lets a window write either a dated row or a
 * template row.
 */
#include "dialogs/edit_dialog_base.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <cmath>

#include "common/device_descriptions.h"
#include "common/event_codes.h"
#include "common/language_text.h"
#include "common/library_state.h"
#include "common/localized_forms.h"
#include "common/row_records.h"
#include "common/text_routines.h"
#include "database/connection.h"
#include "database/entry_file.h"
#include "database/event_names.h"
#include "database/writer_support.h"
#include "dialogs/edit_dispatcher.h"
#include "platform/automation/event_guard.h"
#include "platform/automation/locale_conventions.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/operation.h"
#include "platform/jet/data_binding.h"
#include "platform/jet/recordset.h"
#include "platform/ui/ui_service.h"

namespace zevaro::dialogs {

using automation::OleDate;

namespace {

// 1440 twips per inch at 96 pixels per inch. The divisions are integer ones, so a size that is no
// multiple of 15 loses its fraction.
constexpr int kTwipsPerPixel = 15;
constexpr int kCommentMaxLength = 254;
constexpr int kF5 = Qt::Key_F5;

// A multi-line text box that takes at most a number of typed characters (text
// set by the program is not cut).
class CommentBox : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;
  int maxLength = kCommentMaxLength;

 protected:
  // Keys without printable text, such as Backspace or the arrows, are passed on even when the box
  // is full. A printable key is dropped if its text no longer fits.
  void keyPressEvent(QKeyEvent* event) override {
    const QString typed = event->text();
    const bool inserts = !typed.isEmpty() && typed.at(0).isPrint();
    if (inserts && roomLeft() < typed.size()) return;
    QPlainTextEdit::keyPressEvent(event);
  }
  // Lets the paste happen and then cuts the whole text at its end. Pasting 10 characters at the
  // start of 250 gives 260, so the last 6 of the old text go.
  void insertFromMimeData(const QMimeData* source) override {
    if (roomLeft() <= 0) return;
    QPlainTextEdit::insertFromMimeData(source);
    const QString text = toPlainText();
    if (text.size() > maxLength) setPlainText(text.left(maxLength));
  }

 private:
  // Selected text counts as room because typing replaces it: a full box with 5 characters selected
  // takes 5 more.
  qsizetype roomLeft() const {
    return maxLength - (toPlainText().size() - textCursor().selectedText().size());
  }
};

// The small lock picture of the lock marker.
QPixmap lockPicture() {
  QPixmap picture(16, 16);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::darkGray, 2));
  // Qt counts arc angles in sixteenths of a degree; this is the upper half circle, and the body is
  // painted over its ends.
  painter.drawArc(QRect(4, 1, 8, 10), 0, 180 * 16);
  painter.fillRect(QRect(3, 7, 10, 8), QColor(200, 160, 0));
  return picture;
}

// Covers the three input kinds a focus table can name. Lists that are not editable, and other
// widgets, stay as they are.
void appendText(QWidget* input, const QString& text) {
  if (auto* line = qobject_cast<QLineEdit*>(input)) {
    line->setText(line->text() + text);
  } else if (auto* box = qobject_cast<QPlainTextEdit*>(input)) {
    box->setPlainText(box->toPlainText() + text);
  } else if (auto* list = qobject_cast<QComboBox*>(input); list && list->isEditable()) {
    list->setEditText(list->currentText() + text);
  }
}

void selectWholeText(QWidget* input) {
  if (auto* line = qobject_cast<QLineEdit*>(input)) {
    line->setSelection(0, static_cast<int>(line->text().size()));
  } else if (auto* box = qobject_cast<QPlainTextEdit*>(input)) {
    box->selectAll();
  } else if (auto* list = qobject_cast<QComboBox*>(input); list && list->isEditable()) {
    list->lineEdit()->selectAll();
  }
}

}  // namespace

// ---- EditDialogBase -----------------------------------------------------------

EditDialogBase::EditDialogBase(int widthTwips, int heightTwips, int captionNumber,
                               const QString& designCaption, QWidget* parent)
    : automation::GuardedEvents<QDialog>(parent) {
  // A fixed tool window without minimise and maximise buttons, not in the task bar.
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(widthTwips / kTwipsPerPixel, heightTwips / kTwipsPerPixel);
  setWindowTitle(designCaption);
  setProperty("Tag", QStringLiteral("L%1").arg(captionNumber));
  setModal(true);
  Data1 = new jet::DataBinding(this);
  Data1->setObjectName(QStringLiteral("Data1"));
  Data1->setConnect(QStringLiteral("Access"));
  // The password the library opens the bound file with, not as the Connect text
  // gives it back: a password holding ";" or quotes opens the file as db_init does.
  Data1->setPasswordRule([this](const QString&) {
    // The file name is read when the rule is called, not when it is set, so the database may be
    // assigned after construction.
    return database::passwordForOpen(database::passwordToOpen(Data1->DatabaseName()));
  });
}

EditDialogBase::~EditDialogBase() = default;

QRect EditDialogBase::twips(int x, int y, int width, int height) {
  return QRect(x / kTwipsPerPixel, y / kTwipsPerPixel, width / kTwipsPerPixel, height / kTwipsPerPixel);
}

// Also remembers the frame in Frame1, which addTemplateMarker uses as its parent; create the frame
// first.
QWidget* EditDialogBase::addFrame(QRect place) {
  auto* frame = new QGroupBox(this);
  frame->setObjectName(QStringLiteral("Frame1"));
  frame->setGeometry(place);
  Frame1 = frame;
  return frame;
}

// A negative index or a text number of 0 means that the label gets no such property.
QLabel* EditDialogBase::addLabel(QWidget* parent, const char* arrayName, int index, int textNumber,
                                 const QString& caption, QRect place) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QLatin1String(arrayName));
  if (index >= 0) label->setProperty("Index", index);
  if (textNumber > 0) label->setProperty("Tag", QStringLiteral("L%1").arg(textNumber));
  label->setGeometry(place);
  return label;
}

QLineEdit* EditDialogBase::addTextBox(QWidget* parent, const char* name, QRect place,
                                      const QString& designText) {
  auto* box = new QLineEdit(designText, parent);
  box->setObjectName(QLatin1String(name));
  // Kept as a property so that formLoad can put the original text back on a later opening.
  box->setProperty("designText", designText);
  box->setGeometry(place);
  return box;
}

QComboBox* EditDialogBase::addList(QWidget* parent, const char* name, QRect place, bool editable) {
  auto* list = new QComboBox(parent);
  list->setObjectName(QLatin1String(name));
  list->setEditable(editable);
  list->setGeometry(place);
  return list;
}

// The order in the loop matters: OK gets index 0 and tag L900, cancel gets index 1 and tag L901.
void EditDialogBase::addButtons(QRect okPlace, QRect cancelPlace, const QString& cancelCaption) {
  okButton = new QPushButton(QStringLiteral("&OK"), this);
  cancelButton = new QPushButton(cancelCaption, this);
  int index = 0;
  for (QPushButton* button : {okButton, cancelButton}) {
    button->setObjectName(QStringLiteral("Command1"));
    button->setProperty("Index", index);
    button->setProperty("Tag", QStringLiteral("L%1").arg(900 + index));
    // Neither button is the window's default: Enter presses nothing.
    button->setAutoDefault(false);
    button->setDefault(false);
    ++index;
  }
  okButton->setGeometry(okPlace);
  cancelButton->setGeometry(cancelPlace);
  connect(okButton, &QPushButton::clicked, this,
          [this] { automation::guardedSlot(this, [this] { okClicked(); }); });
  connect(cancelButton, &QPushButton::clicked, this,
          [this] { automation::guardedSlot(this, [this] { cancelClicked(); }); });
}

void EditDialogBase::Edit() {
  automation::runOperation(this, [&] {
    // Reaches the children that exist now; widgets created later get no filter. Repeating it on
    // the next opening is harmless, as Qt moves an installed filter instead of adding it twice.
    installKeyPreview();
    formLoad();
    // A record that cannot be read (deleted since the caller showed it, an id
    // never stored, or a file that refuses the read) is not edited: the user is
    // told, no dialog opens and nothing is stored. Entering it as a new record
    // would store what the user types as another entry, dated by a period the
    // caller may not have.
    if (!bAddnew) {
      reopenBinding();
      if (recordset() == nullptr || recordset()->isEOF()) {
        Data1->Close();
        ui::messageBox(common::entriesNotRead(), ui::MessageButtons::Ok, ui::MessageIcon::Exclamation);
        return;
      }
    }
    loadRecord();
    // The host's code runs in the dialog's event loop. The window closed, the
    // binding lets go of the file, also when the host destroyed the caller
    // meanwhile (which ends the caller's operation once this turn is over);
    // a dialog the host deleted has nothing left to close.
    automation::hostCode([this] {
      const QPointer<EditDialogBase> shown(this);
      exec();
      if (shown.isNull()) return;
      Data1->Close();
      afterClose();
    });
  });
}

bool EditDialogBase::StoreData() {
  // Starts as false, so an operation that ends before storeRecord returns counts as not stored and
  // the window stays open.
  bool stored = false;
  automation::runOperation(this, [&] { stored = storeRecord(); });
  return stored;
}

// Resets just the boxes made by addTextBox. The search also finds the inner line edits of editable
// lists, but these lack the designText property and keep their content.
void EditDialogBase::formLoad() {
  for (QLineEdit* box : findChildren<QLineEdit*>()) {
    const QVariant design = box->property("designText");
    if (design.isValid()) box->setText(design.toString());
  }
  common::InitFrmFont(this, QStringLiteral("arial"));
}

// Moves the focus to the rejected input even when no message text is found. The constant false
// lets a check end with "return refuse(...)"; input must not be null.
bool EditDialogBase::refuse(int textNumber, QWidget* input, ui::MessageIcon icon,
                            const QStringList& inserts) {
  if (const auto message = common::loadres(textNumber, inserts))
    ui::messageBox(*message, ui::MessageButtons::Ok, icon);
  input->setFocus();
  return false;
}

void EditDialogBase::okClicked() {
  if (StoreData()) accept();
}

void EditDialogBase::cancelClicked() {
  // Edit drops the result of exec, so a cancel is recorded in the shared library state before the
  // window closes.
  common::library().bEditCancelled = true;
  reject();
}

void EditDialogBase::installKeyPreview() {
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

void EditDialogBase::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  activate();
}

// Runs on each show, after loadRecord has filled the inputs. A column that is no number counts as
// 0. The beforeKeyReplay hook is called even if no input belongs to the column; otherwise a
// positive iLastKey is appended as a character, and then the text is selected and focused.
void EditDialogBase::activate() {
  if (localizesOnActivation()) common::SetLanguage(this);
  bool isNumber = false;
  const int fieldNumber = iCurrentField.toInt(&isNumber);
  QWidget* input = inputForField(isNumber ? fieldNumber : 0);
  beforeKeyReplay();
  if (input == nullptr) return;
  if (iLastKey > 0) appendText(input, QString(QChar(iLastKey)));
  selectWholeText(input);
  input->setFocus();
}

QWidget* EditDialogBase::inputForField(int field) const {
  for (const auto& [column, input] : focusTable_)
    if (column == field) return input;
  return nullptr;
}

bool EditDialogBase::handleKey(QObject*, QKeyEvent*) {
  return false;
}

// Sees the children's events before they do. Escape and F5 are decided first, so a derived
// handleKey cannot take Escape, nor F5 in the date and time boxes. Returning true keeps the key
// from the child.
bool EditDialogBase::eventFilter(QObject* watched, QEvent* event) {
  return automation::guardEventOperation(this, [&] {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
      cancelClicked();
      return true;
    }
    if (key->key() == kF5 && watched == txtDate && txtDate != nullptr) {
      txtDate->setText(automation::LocaleConventions::current().shortDate(QDate::currentDate()));
      return true;
    }
    if (key->key() == kF5 && watched == txtTime && txtTime != nullptr) {
      txtTime->setText(automation::LocaleConventions::current().shortTime(QTime::currentTime()));
      return true;
    }
    if (handleKey(watched, key)) return true;
    return QDialog::eventFilter(watched, event);
  });
}

// Handles keys that reach the dialog itself, where the children's filter does not apply. Accepting
// Enter here stops QDialog from looking for a default button to press.
void EditDialogBase::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      cancelClicked();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      event->accept();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

// ---- the record ---------------------------------------------------------------

void EditDialogBase::reopenBinding() {
  Data1->Refresh();
}

// The pointer is borrowed from Data1. Fetch it again after reopenBinding instead of keeping it, as
// beginRecordWrite does.
jet::Recordset* EditDialogBase::recordset() const {
  return Data1->Recordset().get();
}

// Without a current row the result is an invalid QVariant, which callers have to test before use.
QVariant EditDialogBase::field(const char* name) const {
  jet::Recordset* rows = recordset();
  if (rows == nullptr || rows->isEOF()) return {};
  return rows->Fields(name);
}

// False means that no recordset is open or that it refused the change. The two defaults of a new
// row are set only where the table has the column, so the same method serves tables without them.
bool EditDialogBase::beginWrite(bool addNew) {
  jet::Recordset* rows = recordset();
  if (rows == nullptr) return false;
  if (!addNew) return rows->Edit();
  if (!rows->AddNew()) return false;
  // A new entry is one typed by hand (method 0) and a reading is a plain
  // meter reading (blood type 0): the charts, lists and statistics select on
  // both, so neither is left empty. The dialog sets a method the user chose.
  for (const char* column : {"method", "bloodtype"})
    if (rows->FieldIndex(QLatin1String(column)) >= 0 && !rows->SetField(column, 0)) return false;
  return true;
}

// The condition ID=0 opens the table for its columns, not for existing rows. Data1 keeps this new
// source afterwards. The name goes into the SQL unquoted, so pass a plain table name.
bool EditDialogBase::beginNewRowIn(const QString& table) {
  Data1->setRecordSource(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ID=0"));
  reopenBinding();
  return beginWrite(true);
}

// An existing record is read again right before the change, because it may have been deleted while
// the window was open; EOF then makes the caller refuse the write.
bool EditDialogBase::beginRecordWrite(const QString& newRowTable) {
  if (bAddnew) return beginNewRowIn(newRowTable);
  reopenBinding();
  jet::Recordset* rows = recordset();
  if (rows == nullptr || rows->isEOF()) return false;
  return beginWrite(false);
}

void EditDialogBase::setField(const char* name, const QVariant& value) {
  if (jet::Recordset* rows = recordset()) rows->SetField(QLatin1String(name), value);
}

bool EditDialogBase::saveRow() {
  jet::Recordset* rows = recordset();
  return rows != nullptr && rows->Update();
}

// Drops the pending change before the user is warned. The constant false lets storeRecord end with
// "return writeRefused()".
bool EditDialogBase::writeRefused() {
  if (jet::Recordset* rows = recordset()) rows->CancelUpdate();
  database::warnCannotStore();
  return false;
}

// A value that is no date gives an empty text instead of an error.
QString EditDialogBase::shortDate(const QVariant& oleDate) {
  const auto date = automation::cDate(oleDate);
  if (!date) return {};
  return automation::LocaleConventions::current().shortDate(automation::oleToDate(date.value()));
}

QString EditDialogBase::shortTime(const QVariant& oleTime) {
  const auto time = automation::cDate(oleTime);
  if (!time) return {};
  return automation::LocaleConventions::current().shortTime(automation::oleToTime(time.value()));
}

QString EditDialogBase::proposedDate() const {
  // Day 0 (30.12.1899) is the date of a caller that has no period: no day is
  // proposed then, and the date check asks the user for one.
  if (!vDatefrom.isValid() || automation::toOleDate(vDatefrom.date()) == 0) return {};
  return automation::LocaleConventions::current().shortDate(vDatefrom.date());
}

// The whole part of the value is the day and the fraction the time. Noon typed alone is 0.5, its
// whole part is 0, and it is refused.
std::optional<OleDate> EditDialogBase::readDate(const QString& text) {
  const auto date = automation::cDate(QVariant(text));
  // Day 0 (30.12.1899, or a time typed alone) is the date of no day: an
  // entry stored on it would show in no period.
  if (!date || std::floor(date.value()) == 0) return std::nullopt;
  return date.value();
}

std::optional<OleDate> EditDialogBase::checkDate(QLineEdit* input) {
  if (const auto date = readDate(input->text())) return date;
  // 10 December 2000 in the user's date form, with its four-digit year.
  QString example = automation::LocaleConventions::current().shortDate(QDate(2000, 12, 10));
  // A form with a two-digit year at the end turns 10.12.00 into 10.12.2000. A text that already
  // holds 2000 stays as it is, and so does one with the short year in front.
  if (!example.contains(QLatin1String("2000")) && example.endsWith(QLatin1String("00")))
    example.replace(example.size() - 2, 2, QStringLiteral("2000"));
  refuse(600, input, ui::MessageIcon::Exclamation, {example});
  return std::nullopt;
}

// Adds no message of its own when CheckTime refuses the text, unlike checkDate.
std::optional<OleDate> EditDialogBase::checkTime(QLineEdit* input) {
  OleDate time = 0;
  if (!common::CheckTime(input->text(), time, input, false)) return std::nullopt;
  return time;
}

// Empty both for no selection and for an entry whose data is not a number, so callers need one
// test.
std::optional<qint16> EditDialogBase::selectedCode(const QComboBox* list) {
  if (list == nullptr || list->currentIndex() < 0) return std::nullopt;
  const auto code = automation::cInt(list->currentData());
  if (!code) return std::nullopt;
  return code.value();
}

// An unknown or unreadable code clears the selection. Use selectStoredCode where the stored code
// has to survive a save.
void EditDialogBase::selectCodeOrNone(QComboBox* list, const QVariant& code) {
  if (list == nullptr) return;
  const auto wanted = automation::cInt(code);
  int found = -1;
  for (int i = 0; wanted && i < list->count(); ++i) {
    if (list->itemData(i).toInt() == wanted.value()) {
      found = i;
      break;
    }
  }
  list->setCurrentIndex(found);
}

// A code missing from the list is added as an entry and selected, so that saving writes it back
// unchanged. Without a text the number itself is shown: code 42 appears as "42". An absent code
// leaves the selection alone.
void EditDialogBase::selectStoredCode(QComboBox* list, const QVariant& code, const QString& text) {
  if (list == nullptr || !present(code)) return;
  const auto wanted = automation::cInt(code);
  if (!wanted) return;
  for (int i = 0; i < list->count(); ++i) {
    const QVariant data = list->itemData(i);
    // Entries without data are skipped. Unreadable data counts as -32768, the lowest qint16, so
    // that it matches no ordinary code.
    if (data.isValid() && automation::cInt(data).valueOr(-32768) == wanted.value()) {
      list->setCurrentIndex(i);
      return;
    }
  }
  list->addItem(text.isEmpty() ? QString::number(wanted.value()) : text, QVariant::fromValue(wanted.value()));
  list->setCurrentIndex(list->count() - 1);
}

// ---- DiaryEditDialog ----------------------------------------------------------

void DiaryEditDialog::addComment(QWidget* parent, QRect box, QRect buttonPlace) {
  auto* comment = new CommentBox(parent);
  comment->setObjectName(QStringLiteral("txtComment"));
  comment->setGeometry(box);
  // Tab moves to the next input instead of entering a tab character.
  comment->setTabChangesFocus(true);
  txtComment = comment;
  cmdComment = new QPushButton(QStringLiteral("..."), parent);
  cmdComment->setObjectName(QStringLiteral("cmdComment"));
  cmdComment->setProperty("Tag", QStringLiteral("L934"));
  cmdComment->setAutoDefault(false);
  cmdComment->setGeometry(buttonPlace);
  // The chooser lies over the top 22 pixels of the comment box and stays hidden until the button
  // is clicked.
  cbComments = addList(parent, "cbComments", QRect(box.x(), box.y(), box.width(), 22));
  cbComments->hide();
  connect(cmdComment, &QPushButton::clicked, this, [this] {
    cbComments->show();
    cbComments->raise();
  });
}

void DiaryEditDialog::addEvents(QWidget* parent, int labelIndex, QRect labelPlace, QRect listPlace) {
  addLabel(parent, "Label1", labelIndex, 5504, QStringLiteral("Ereignis:"), labelPlace);
  cbEvents = addList(parent, "cbEvents", listPlace);
}

void DiaryEditDialog::addLockMarker(QRect place) {
  contLocked = new QFrame(this);
  contLocked->setObjectName(QStringLiteral("contLocked"));
  contLocked->setGeometry(place);
  auto* picture = new QLabel(contLocked);
  picture->setObjectName(QStringLiteral("imgLocked"));
  picture->setPixmap(lockPicture());
  picture->setGeometry(2, 4, 16, 16);
  auto* text = new QLabel(QStringLiteral("Datensatz ist gesperrt"), contLocked);
  text->setProperty("Tag", QStringLiteral("L5506"));
  text->setStyleSheet(QStringLiteral("color: red"));
  text->setGeometry(22, 0, place.width() - 22, place.height());
  // The marker starts hidden; creating it does not yet say anything about the record.
  contLocked->hide();
}

void DiaryEditDialog::applyLock() {
  common::LockFormControls(this, bIsLocked);
}

// Does nothing in a window built without an event list, or with an empty one.
void DiaryEditDialog::selectFirstEvent() {
  if (cbEvents != nullptr && cbEvents->count() > 0) cbEvents->setCurrentIndex(0);
}

void DiaryEditDialog::showStoredEvent() {
  const QVariant code = field("event");
  if (!present(code)) {
    // A record stored without an event shows none, and OK then stores none.
    if (cbEvents != nullptr) cbEvents->setCurrentIndex(-1);
    return;
  }
  selectStoredCode(cbEvents, code, common::GetEvent(code, Data1->DatabaseName()));
}

// Empty when no event is selected, which is the state showStoredEvent sets for a record without
// one.
std::optional<qint16> DiaryEditDialog::chosenEvent() const {
  return selectedCode(cbEvents);
}

void DiaryEditDialog::showStoredMethod(QComboBox* list, qint16 kind) {
  // A record stored without a method was typed by hand, as every view reads it.
  const qint16 method = common::methodOf(field("method"));
  selectStoredCode(list, method, common::GetImportDesc(kind, method, true));
}

// Clears what the previous opening left behind; the base class would not reset the comment, as it
// handles line edits alone.
void DiaryEditDialog::formLoad() {
  if (cbComments != nullptr) cbComments->hide();
  if (txtComment != nullptr) txtComment->clear();
  EditDialogBase::formLoad();
}

QString DiaryEditDialog::commentText() const {
  return txtComment != nullptr ? txtComment->toPlainText() : QString();
}

void DiaryEditDialog::setCommentText(const QString& text) {
  if (txtComment != nullptr) txtComment->setPlainText(text);
}

// Joins the chosen text directly to the comment, with no separator; the length limit applies to
// typing and pasting, not here. Moving the focus to the comment box takes it from the chooser, and
// eventFilter then hides the list.
void DiaryEditDialog::appendChosenComment() {
  if (cbComments->currentIndex() >= 0) setCommentText(commentText() + cbComments->currentText());
  txtComment->setFocus();
}

// Enter in the chooser does the same as a double-click on it.
bool DiaryEditDialog::handleKey(QObject* target, QKeyEvent* event) {
  if (target == cbComments && cbComments != nullptr &&
      (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    appendChosenComment();
    return true;
  }
  return EditDialogBase::handleKey(target, event);
}

bool DiaryEditDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cbComments && cbComments != nullptr) {
    if (event->type() == QEvent::MouseButtonDblClick) {
      appendChosenComment();
      return true;
    }
    // Opening the list's own drop-down also takes the focus away, with the popup reason. Hiding on
    // that event would close the chooser before anything could be picked.
    if (event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
      cbComments->hide();
    }
  }
  return EditDialogBase::eventFilter(watched, event);
}

// ---- TemplateEditDialog -------------------------------------------------------

void TemplateEditDialog::addTemplateMarker(QRect place) {
  // Lies inside the frame if addFrame has run, else directly in the window, and place is relative
  // to that parent.
  picTemplate = new QLabel(Frame1 != nullptr ? Frame1 : this);
  picTemplate->setObjectName(QStringLiteral("picTemplate"));
  picTemplate->setGeometry(place);
  picTemplate->setAutoFillBackground(true);
  picTemplate->setFrameShape(QFrame::Box);
  picTemplate->setAlignment(Qt::AlignCenter);
  picTemplate->setText(QStringLiteral("\u2630"));
  picTemplate->hide();
}

// A template row gets its template's id and no date. The date is read again without a message, so
// checkTemplateOrDate has to come first; an unreadable date would leave vdate unset.
void TemplateEditDialog::writeTemplateOrDate() {
  if (templateid != 0) {
    setField("template_id", templateid);
  } else if (const auto date = readDate(txtDate->text())) {
    setField("vdate", *date);
  }
}

// For a template row the date box is not looked at, so no message about it can appear.
bool TemplateEditDialog::checkTemplateOrDate() {
  return templateid != 0 || checkDate(txtDate).has_value();
}

// Template rows live in a table of their own: a diary table abc becomes template_abc once
// templateid is set.
QString TemplateEditDialog::rowTable(const char* diaryTable) const {
  const QString table = QLatin1String(diaryTable);
  return templateid != 0 ? QStringLiteral("template_") + table : table;
}

// Visibility follows isTemplate, not templateid, so set that flag before the call. Raising the
// marker keeps its siblings from covering it.
void TemplateEditDialog::showTemplateMarker() {
  if (picTemplate == nullptr) return;
  picTemplate->setVisible(isTemplate);
  picTemplate->raise();
}

}  // namespace zevaro::dialogs
