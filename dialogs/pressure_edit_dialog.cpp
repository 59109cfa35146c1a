/*
 * Builds the form for a blood-pressure reading, fills it from the bound row and writes it back.
 * formLoad prepares the device list, loadRecord empties the inputs and then shows a new or a
 * stored reading, and storeRecord checks pressures, pulse, time and date in that order before it
 * begins the write. A pulse of 0 in the row stands for one that was not entered, and both
 * directions keep to this.
 */
#include "dialogs/pressure_edit_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "common/device_descriptions.h"
#include "common/event_codes.h"
#include "common/language_text.h"
#include "common/localized_forms.h"
#include "dialogs/method_list.h"
#include "platform/automation/ole_conversions.h"
#include "platform/jet/data_binding.h"
#include "platform/ui/ui_service.h"

namespace zevaro::dialogs {

namespace {

// Upper end of the method codes asked for when the device list is filled; codes without a device
// name are left out of the list.
constexpr int kLastPressureMethod = 100;
constexpr int kHighestPressure = 400;

// A stored value above 0 as the text of its input; none otherwise.
std::optional<QString> positiveText(const QVariant& value) {
  const auto number = automation::cInt(value);
  // 0 counts as not entered. storeRecord writes 0 for an empty pulse, so such a row shows an empty
  // box again instead of a 0 that the check on saving would refuse.
  if (value.isNull() || !number || number.value() <= 0) return std::nullopt;
  return QString::number(number.value());
}

}  // namespace

PressureEditDialog::PressureEditDialog(QWidget* parent)
    : DiaryEditDialog(6015, 4365, 5520, QStringLiteral("Blutdruckwerte eingeben"), parent) {
  setObjectName(QStringLiteral("frmBPEdit"));
  // Set here so that it is in place before loadRecord reopens the binding.
  Data1->setConnect(QStringLiteral("Access97"));
  QWidget* frame = addFrame(twips(120, 0, 5775, 3735));
  addLabel(frame, "Label1", 6, 5503, QStringLiteral("Datum:"), twips(120, 240, 855, 255));
  // The date box takes a date with its four-digit year; the time box beside
  // it, narrower, still takes hours and minutes.
  txtDate = addTextBox(frame, "txtDate", twips(120, 480, 1095, 285));
  addLabel(frame, "Label1", 0, 5501, QStringLiteral("Uhrzeit:"), twips(1320, 240, 735, 255));
  txtTime = addTextBox(frame, "txtTime", twips(1320, 480, 735, 285));
  addLabel(frame, "Label1", 1, 5521, QStringLiteral("Systole:"), twips(2160, 240, 855, 255));
  txtSys = addTextBox(frame, "txtSys", twips(2160, 480, 615, 285), QStringLiteral("110"));
  addLabel(frame, "Label2", -1, 0, QStringLiteral("/"), twips(2880, 480, 135, 285));
  addLabel(frame, "Label1", 2, 5522, QStringLiteral("Diastole:"), twips(3120, 240, 855, 255));
  txtDia = addTextBox(frame, "txtDia", twips(3120, 480, 615, 285), QStringLiteral("70"));
  addLabel(frame, "lblUnit", -1, 0, QStringLiteral("mmHg"), twips(3840, 480, 615, 285));
  addLabel(frame, "Label1", 5, 5523, QStringLiteral("Puls:"), twips(4560, 240, 615, 255));
  txtPuls = addTextBox(frame, "txtPuls", twips(4560, 480, 615, 285), QStringLiteral("54"));
  addLabel(frame, "Label3", -1, 0, QStringLiteral("/min"), twips(5280, 480, 435, 285));
  addEvents(frame, 3, twips(120, 840, 5535, 255), twips(120, 1080, 5535, 315));
  addLabel(frame, "lblMethod1", -1, 5507, QStringLiteral("gemessen mit:"), twips(120, 1560, 5535, 255));
  cbMethod = addList(frame, "cbMethod", twips(120, 1800, 5535, 315));
  addLabel(frame, "lblMethod", -1, 0, QString(), twips(3120, 1560, 2055, 255))->hide();
  addLabel(frame, "Label1", 4, 5505, QStringLiteral("Bemerkung:"), twips(120, 2280, 5175, 255));
  addComment(frame, twips(120, 2520, 5175, 975), twips(5400, 2520, 255, 285));
  addLockMarker(twips(120, 3840, 2295, 375));
  addButtons(twips(4680, 3840, 1215, 375), twips(3360, 3840, 1215, 375));
  common::SetLanguage(this);
  // The input a column of the calling grid picks.
  setFocusTable(
      {{0, txtDate}, {1, txtTime}, {2, txtSys}, {3, txtDia}, {4, txtPuls}, {6, cbEvents}, {7, txtComment}});
}

void PressureEditDialog::formLoad() {
  // The list is filled before the base class goes on, because loadRecord merely selects an entry
  // in it and relies on the entries being there.
  fillMethodList(
      cbMethod, [](qint16 code) { return common::GetImportDesc(1, code, false); }, kLastPressureMethod);
  DiaryEditDialog::formLoad();
}

void PressureEditDialog::loadRecord() {
  reopenBinding();
  // The inputs are emptied for new and stored readings alike. The constructor gave the pressure
  // and pulse boxes the texts 110, 70 and 54; without this step a stored value that is missing or
  // 0 would leave such a number standing, and saving would write it as a real reading.
  for (QLineEdit* input : {txtDate, txtTime, txtSys, txtDia, txtPuls}) input->clear();
  setCommentText(QString());
  selectFirstEvent();
  if (bAddnew) {
    txtDate->setText(proposedDate());
    // Entry 0 is the empty one, since fillMethodList sorts the empty name to the front; a new
    // reading starts without a device.
    cbMethod->setCurrentIndex(0);
  } else {
    if (const QVariant date = field("vdate"); date.isValid() && !date.isNull())
      txtDate->setText(shortDate(date));
    if (const QVariant time = field("vtime"); time.isValid() && !time.isNull())
      txtTime->setText(shortTime(time));
    if (const auto dia = positiveText(field("BPDia"))) txtDia->setText(*dia);
    if (const auto sys = positiveText(field("BPSys"))) txtSys->setText(*sys);
    if (const auto pulse = positiveText(field("BPPulse"))) txtPuls->setText(*pulse);
    if (const QVariant comment = field("comment"); comment.isValid() && !comment.isNull())
      setCommentText(comment.toString());
    showStoredEvent();
    showStoredMethod(cbMethod, 1);
  }
  applyLock();
}

bool PressureEditDialog::checkPressure(QLineEdit* input) {
  // A text that cannot be converted leaves value without a number and is refused like 0 or 401; 1
  // and 400 still pass.
  const auto value = automation::cInt(QVariant(input->text()));
  if (value && value.value() >= 1 && value.value() <= kHighestPressure) return true;
  return refuse(629, input, ui::MessageIcon::Exclamation);
}

bool PressureEditDialog::storeRecord() {
  // The second check is skipped when the first fails, so the user gets one message at a time, for
  // the systolic box first.
  if (!checkPressure(txtSys) || !checkPressure(txtDia)) return false;
  // The pulse may stay empty; a typed pulse is a number of 1 to 300.
  if (!txtPuls->text().trimmed().isEmpty()) {
    const auto pulse = automation::cInt(QVariant(txtPuls->text()));
    if (!pulse || pulse.value() < 1 || pulse.value() > 300)
      return refuse(629, txtPuls, ui::MessageIcon::Exclamation);
  }
  const auto time = checkTime(txtTime);
  if (!time) return false;
  const auto date = checkDate(txtDate);
  if (!date) return false;

  // From here on fields are set, so a new check belongs above this line, where returning false
  // leaves the record alone.
  if (!beginRecordWrite(QStringLiteral("pressure"))) return writeRefused();
  // The numbers are read with a 0 in front: an empty pulse is 0.
  const auto number = [](QLineEdit* input) {
    // The extra digit changes no number: 120 is read as 0120 and stays 120.
    return automation::cInt(QVariant(QLatin1Char('0') + input->text()));
  };
  setField("vdate", *date);
  // Without a selected code the field is not set and an edited row keeps the method it had.
  if (const auto method = selectedCode(cbMethod)) setField("method", *method);
  setField("vtime", *time);
  for (const auto& [name, input] :
       {std::pair{"BPSys", txtSys}, std::pair{"BPDia", txtDia}, std::pair{"BPPulse", txtPuls}}) {
    if (const auto value = number(input)) setField(name, value.value() >= 1 ? value.value() : 0);
  }
  if (const auto event = chosenEvent()) setField("event", *event);
  setField("comment", commentText());
  return finishWrite();
}

}  // namespace zevaro::dialogs
