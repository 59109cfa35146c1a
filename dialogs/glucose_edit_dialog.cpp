/*
 * Builds the window for one blood-glucose reading and moves the values between its inputs and the
 * bound row. formLoad empties the two markers and fills the method list, loadRecord fills the
 * inputs from the row or with the defaults of a new one, and storeRecord checks them and writes
 * them back. The row holds whole mg/dl while the user may see mmol/l, so bgUnit has to be set
 * before loadRecord and stay the same until storeRecord, which reads the typed text by it.
 */
#include "dialogs/glucose_edit_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "common/device_descriptions.h"
#include "common/event_codes.h"
#include "common/language_text.h"
#include "common/units.h"
#include "dialogs/method_list.h"
#include "platform/automation/ole_conversions.h"
#include "platform/ui/ui_service.h"

namespace zevaro::dialogs {

namespace {

constexpr int kLastGlucoseMethod = 130;
// A reading with this event code gets the same caption as one with blood type 1, see
// showBloodType.
constexpr int kBloodTypeEvent = 61;

// Sets both colours at once, so that nothing of an earlier mark remains on the label. A QLabel
// paints its background colour only with autoFillBackground on.
void setColours(QLabel* label, const QColor& text, const QColor& back) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Window, back);
  label->setPalette(palette);
  label->setAutoFillBackground(true);
}

// The caption of a label from a language text: it stays as it was without a
// language component.
void setCaptionText(QLabel* label, int number) {
  if (const auto text = common::loadres(number)) label->setText(*text);
}

}  // namespace

GlucoseEditDialog::GlucoseEditDialog(QWidget* parent)
    : DiaryEditDialog(5880, 4170, 5500, QStringLiteral("Blutzuckerwerte eingeben"), parent) {
  setObjectName(QStringLiteral("frmBGEdit"));
  QWidget* frame = addFrame(twips(120, 120, 5655, 3495));
  addLabel(frame, "Label1", 2, 5503, QStringLiteral("Datum:"), twips(120, 240, 1095, 255));
  txtDate = addTextBox(frame, "txtDate", twips(120, 480, 1095, 285));
  addLabel(frame, "Label1", 0, 5501, QStringLiteral("Uhrzeit:"), twips(1680, 240, 735, 255));
  txtTime = addTextBox(frame, "txtTime", twips(1680, 480, 735, 285));
  addLabel(frame, "Label1", 1, 5502, QStringLiteral("Wert:"), twips(3120, 240, 735, 255));
  txtValue = addTextBox(frame, "txtValue", twips(3120, 480, 495, 285), QStringLiteral("10.1"));
  lblUnit = addLabel(frame, "lblUnit", -1, 0, QStringLiteral("mg/dl"), twips(3600, 480, 675, 285));
  lblUnit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblBloodType = addLabel(frame, "lblBloodType", -1, 0, QString(), twips(4320, 480, 495, 285));
  setColours(lblBloodType, Qt::black, Qt::magenta);
  lblMarkType = addLabel(frame, "lblMarkType", -1, 0, QString(), twips(3120, 840, 2055, 255));
  lblMarkType->setFrameShape(QFrame::Box);
  lblMarkType->setAlignment(Qt::AlignCenter);
  setColours(lblMarkType, Qt::black, Qt::yellow);
  addLabel(frame, "lblMethod1", -1, 5507, QStringLiteral("gemessen mit:"), twips(120, 960, 5055, 255));
  cbMethod = addList(frame, "cbMethod", twips(120, 1200, 5055, 315));
  addLabel(frame, "lblMethod", -1, 0, QString(), twips(3120, 960, 2055, 255))->hide();
  addEvents(frame, 3, twips(120, 1560, 5055, 255), twips(120, 1800, 5055, 315));
  addLabel(frame, "Label1", 4, 5505, QStringLiteral("Bemerkung:"), twips(120, 2160, 5055, 255));
  addComment(frame, twips(120, 2400, 5055, 975), twips(5280, 2400, 255, 285));
  addLockMarker(twips(120, 3720, 2295, 375));
  addButtons(twips(4560, 3720, 1215, 375), twips(3240, 3720, 1215, 375));
  // Both markers stay hidden until loadRecord finds a text for them.
  lblBloodType->hide();
  lblMarkType->hide();
  // The input a column of the calling grid picks.
  setFocusTable({{0, txtDate}, {1, txtTime}, {2, txtValue}, {4, cbEvents}, {5, txtComment}});
}

void GlucoseEditDialog::formLoad() {
  lblBloodType->clear();
  lblBloodType->hide();
  lblMarkType->clear();
  lblMarkType->hide();
  // The list is filled through the callback, which turns a method code into its description; each
  // item's data is read back as the code when the record is stored.
  fillMethodList(
      cbMethod, [](qint16 code) { return common::GetImportDesc(0, code, true); }, kLastGlucoseMethod);
  DiaryEditDialog::formLoad();
}

void GlucoseEditDialog::loadRecord() {
  reopenBinding();
  lblUnit->setText(bgUnit != 0 ? QStringLiteral("mmol/l") : QStringLiteral("mg/dl"));
  if (bAddnew) {
    txtDate->setText(proposedDate());
    txtTime->clear();
    txtValue->clear();
    selectFirstEvent();
    setCommentText(QString());
    // On an empty list this selects nothing; storeRecord then finds index -1 and writes no method.
    cbMethod->setCurrentIndex(0);
  } else {
    if (const QVariant date = field("vdate"); !date.isNull() && date.isValid())
      txtDate->setText(shortDate(date));
    if (const QVariant time = field("vtime"); !time.isNull() && time.isValid())
      txtTime->setText(shortTime(time));
    if (const QVariant value = field("value"); !value.isNull() && value.isValid())
      txtValue->setText(bgUnit != 0 ? common::mmol(value) : automation::cStr(value).valueOr(QString()));
    showStoredEvent();
    showBloodType();
    if (const QVariant comment = field("comment"); !comment.isNull() && comment.isValid())
      setCommentText(comment.toString());
    showMark();
    showStoredMethod(cbMethod, 0);
  }
  // The text decides whether a marker is seen: a reading without a mark, or a caption the language
  // component does not supply, leaves it empty and the label hidden.
  lblBloodType->setVisible(!lblBloodType->text().isEmpty());
  lblMarkType->setVisible(!lblMarkType->text().isEmpty());
  applyLock();
  // The event list and the chooser's list stay usable on a locked reading;
  // OK stays disabled, so nothing chosen there is stored.
  cbComments->setEnabled(true);
  // This has to follow applyLock, which would otherwise disable the lists again.
  cbEvents->setEnabled(true);
}

// The later tests win over the earlier ones: a row with event 61 and blood type 2 first gets text
// 861 and then 866. An unreadable or empty field counts as 0 and gives no caption.
void GlucoseEditDialog::showBloodType() {
  lblBloodType->clear();
  const qint16 bloodType = automation::cInt(field("bloodtype")).valueOr(0);
  const qint16 event = automation::cInt(field("event")).valueOr(0);
  if (bloodType == 1 || event == kBloodTypeEvent) setCaptionText(lblBloodType, 861);
  if (bloodType == 2) setCaptionText(lblBloodType, 866);
  if (bloodType == 3) setCaptionText(lblBloodType, 860);
  lblBloodType->adjustSize();
}

void GlucoseEditDialog::showMark() {
  lblMarkType->clear();
  // Marks other than 1 to 3, and an empty field, leave the label without text, so loadRecord hides
  // it.
  switch (automation::cInt(field("mark")).valueOr(0)) {
    case 1:
      setColours(lblMarkType, Qt::black, QColor(128, 128, 255));
      setCaptionText(lblMarkType, 1256);
      break;
    case 2:
      setColours(lblMarkType, Qt::black, QColor(255, 255, 0));
      setCaptionText(lblMarkType, 1464);
      break;
    case 3:
      setColours(lblMarkType, Qt::white, QColor(255, 0, 0));
      setCaptionText(lblMarkType, 1463);
      break;
    default:
      break;
  }
}

// For mg/dl the leading zero makes an empty box read as 0 instead of failing, and "120" is read as
// "0120", which is 120. For mmol/l the decimal separator is unified first, then the amount is
// converted and made a whole number.
std::optional<qint16> GlucoseEditDialog::typedMgDl(const QString& text) const {
  if (bgUnit == 0) {
    const auto value = automation::cInt(QVariant(QStringLiteral("0") + text));
    if (!value) return std::nullopt;
    return value.value();
  }
  const auto value =
      automation::cInt(QVariant(common::mgr(QVariant(common::replacedecimal(QVariant(text))))));
  if (!value) return std::nullopt;
  return value.value();
}

// Time, value and date are checked before the write begins, so a refused input leaves no
// half-filled record behind. Each refusal returns false.
bool GlucoseEditDialog::storeRecord() {
  const QString valueText = txtValue->text();
  const auto time = checkTime(txtTime);
  if (!time) return false;

  // The value must be a number above 0 (a point and a comma both count as
  // the decimal separator) that the stored mg/dl field can hold: a reading
  // that would be stored without its value is refused here.
  const auto number = automation::cDbl(QVariant(common::replacedecimal(QVariant(valueText))));
  const std::optional<qint16> mgdl = typedMgDl(valueText);
  // The converted value is tested as well as the typed one: 0.01 mmol/l is above 0 but comes to
  // about 0.18 mg/dl, which as a whole number would be stored as 0.
  if (valueText.isEmpty() || !number || number.value() <= 0 || !mgdl || *mgdl <= 0) {
    return refuse(684, txtValue, ui::MessageIcon::None, {common::cvUnit(-1, bgUnit, true, -1)});
  }

  const auto date = checkDate(txtDate);
  if (!date) return false;

  if (!beginRecordWrite(QStringLiteral("glucose"))) return writeRefused();
  setField("vdate", *date);
  // Without a chosen method the field is not touched, so an existing row keeps the one it has.
  if (cbMethod->currentIndex() >= 0) setField("method", automation::cInt(cbMethod->currentData()).valueOr(0));
  setField("vtime", *time);
  if (bgUnit == 0) {
    setField("value", *mgdl);
  } else if (!common::showsStoredMmol(valueText, field("value"))) {
    // A shown value left as it was keeps the exact stored mg/dl value.
    setField("value", *mgdl);
  }
  // With no event chosen the stored one stays as it is.
  if (const auto event = chosenEvent()) setField("event", *event);
  setField("comment", commentText());
  return finishWrite();
}

void GlucoseEditDialog::beforeKeyReplay() {
  cbComments->setToolTip(QStringLiteral("Bitte mit Eingabetaste übernehmen"));
}

}  // namespace zevaro::dialogs
