/*
 * Builds the form for one medication entry, fills it from the bound row and writes the checked
 * input back. loadRecord refills the name list and then either proposes values for a new row or
 * shows the stored ones. storeRecord runs its checks first and begins the write after them, so a
 * refused input returns before a field is set. The two methods share the item data of the name
 * list: loadRecord attaches the numbers 1 to 3, and storeRecord saves the matching one as OADType.
 */
#include "dialogs/medication_edit_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <limits>

#include "common/language_text.h"
#include "common/localized_forms.h"
#include "common/text_routines.h"
#include "common/units.h"
#include "database/patient_reads.h"
#include "platform/automation/ole_conversions.h"
#include "platform/jet/data_binding.h"
#include "platform/ui/ui_service.h"

namespace zevaro::dialogs {

MedicationEditDialog::MedicationEditDialog(QWidget* parent)
    : TemplateEditDialog(5715, 3990, 5590, QStringLiteral("Medikamente eingeben"), parent) {
  setObjectName(QStringLiteral("frmMedEdit"));
  QWidget* frame = addFrame(twips(90, 0, 5535, 3375));
  addLabel(frame, "Label1", 1, 5503, QStringLiteral("Datum:"), twips(120, 240, 975, 255));
  txtDate = addTextBox(frame, "txtDate", twips(120, 480, 975, 285));
  addLabel(frame, "Label2", -1, 5501, QStringLiteral("Uhrzeit:"), twips(1200, 240, 735, 255));
  txtTime = addTextBox(frame, "txtTime", twips(1200, 480, 735, 285));
  addEvents(frame, 3, twips(2040, 240, 3375, 255), twips(2040, 480, 3375, 315));
  addLabel(frame, "Label1", 0, 5571, QStringLiteral("Menge:"), twips(120, 960, 1335, 255));
  txtValue = addTextBox(frame, "txtValue", twips(120, 1200, 495, 285));
  addLabel(frame, "Label1", 2, 5534, QStringLiteral("Beschreibung:"), twips(1560, 960, 3855, 255));
  cbMeds = addList(frame, "cbMeds", twips(1560, 1200, 3855, 315), true);
  // By default Qt adds a typed text to the list when Enter is pressed. The list has to keep to the
  // items loadRecord added, because their item data is what gets stored.
  cbMeds->setInsertPolicy(QComboBox::NoInsert);
  addLabel(frame, "Label1", 4, 5505, QStringLiteral("Bemerkung:"), twips(120, 1680, 5055, 255));
  addComment(frame, twips(120, 1920, 5055, 855), twips(5220, 1920, 255, 285));
  addTemplateMarker(twips(120, 240, 975, 525));
  addLockMarker(twips(90, 3480, 2295, 375));
  addButtons(twips(4410, 3480, 1215, 375), twips(3120, 3480, 1215, 375));
  common::SetLanguage(this);
  // The input a column of the calling grid picks.
  setFocusTable({{0, txtDate}, {1, txtTime}, {2, txtValue}, {4, cbMeds}, {5, cbEvents}, {6, txtComment}});
}

void MedicationEditDialog::loadRecord() {
  reopenBinding();
  cbMeds->clear();
  QString path = Data1->DatabaseName();
  QString names[3];
  database::db_GetDefaultOAD(path, names[0], names[1], names[2]);
  // Item data starts at 1, which leaves 0 free for a name that is none of the defaults.
  for (int n = 0; n < 3; ++n) cbMeds->addItem(names[n], n + 1);
  // Qt selects the first item added to an empty list. Without this step a new entry would open
  // with the first default name chosen, and saving would store it.
  cbMeds->setCurrentIndex(-1);
  cbMeds->setEditText(QString());

  if (bAddnew) {
    txtTime->clear();
    txtDate->setText(proposedDate());
    txtValue->clear();
    setCommentText(QString());
    selectFirstEvent();
  } else {
    if (const QVariant date = field("vdate"); present(date)) txtDate->setText(shortDate(date));
    if (const QVariant time = field("vtime"); present(time)) txtTime->setText(shortTime(time));
    if (const QVariant amount = field("value"); present(amount))
      txtValue->setText(automation::cStr(QVariant(automation::cSng(amount).valueOr(0))).valueOr(QString()));
    const QVariant desc = field("desc");
    const QVariant comment = field("comment");
    if (present(comment)) setCommentText(comment.toString());
    if (present(comment)) common::MatchList(cbComments, comment.toString(), false);
    if (present(desc)) common::MatchList(cbMeds, desc.toString(), false);
    showStoredEvent();
  }
  showTemplateMarker();
  applyLock();
}

bool MedicationEditDialog::storeRecord() {
  // Read as a double so that a number too large for the field can still be recognised: 1e39 is a
  // valid double but exceeds the float maximum of about 3.4e38, and the cast further down would be
  // undefined for it.
  const auto amount = automation::cDbl(QVariant(common::replacedecimal(QVariant(txtValue->text()))));
  // The dose is stored as a single-precision number.
  if (!amount || amount.value() <= 0 || amount.value() > std::numeric_limits<float>::max()) {
    return refuse(629, txtValue, ui::MessageIcon::Exclamation);
  }
  const auto time = checkTime(txtTime);
  if (!time) return false;

  if (!checkTemplateOrDate()) return false;

  if (!beginRecordWrite(rowTable("medicaldata"))) return writeRefused();
  QString storedName;
  if (const QVariant desc = field("desc"); !bAddnew && present(desc)) storedName = desc.toString();
  writeTemplateOrDate();
  setField("vtime", *time);
  setField("value", static_cast<float>(amount.value()));
  // An empty name keeps the stored one; the kind follows the name the row keeps.
  const QString name = cbMeds->currentText().isEmpty() ? storedName : cbMeds->currentText();
  if (!cbMeds->currentText().isEmpty()) setField("desc", name);
  // Stays 0 when no item has exactly this name. The comparison respects case, so a default name
  // typed in other capitals gives 0; if two defaults share a name, the lower number wins.
  qint16 oadType = 0;
  for (int item = 0; item < cbMeds->count(); ++item) {
    if (cbMeds->itemText(item) == name) {
      oadType = static_cast<qint16>(cbMeds->itemData(item).toInt());
      break;
    }
  }
  setField("OADType", oadType);
  if (const auto event = chosenEvent()) setField("event", *event);
  setField("comment", commentText());
  return finishWrite();
}

}  // namespace zevaro::dialogs
