/*
 * Edits one insulin row whose stored bolus and basal units appear as a single total with a chosen
 * insulin. loadRecord fills preferred_ and the list together, each item carrying the position of
 * its entry as its data, and a change of the list's choice or text runs ShowInsulinSplit, which
 * finds the entry through chosenEntry. storeRecord divides the total into two amounts again, from
 * the values remembered at loading or from the entry's shares. The list and preferred_ must
 * therefore change together, and the remembered values hold only for the record loaded last.
 */
#include "dialogs/insulin_edit_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "common/language_text.h"
#include "common/text_routines.h"
#include "common/units.h"
#include "platform/automation/event_guard.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/jet/data_binding.h"
#include "platform/ui/ui_service.h"

namespace zevaro::dialogs {

namespace {

// Places of the two split lines in twips. A line is 240 high, so the second one, at 1560 + 240 =
// 1800, sits directly below the first.
constexpr int kSplitLeft = 2280;
constexpr int kFirstSplitTop = 1560;
constexpr int kSecondSplitTop = 1800;
constexpr int kCommentStored = 255;

QString shareText(int share) {
  return QString::number(share) + QStringLiteral(" %");
}

// A split line: its caption and the share beside it.
QWidget* splitLine(QWidget* parent, const char* name, const char* shareName, int textNumber,
                   const QString& caption, QLabel*& share) {
  // The line and its labels belong to the parent widget, which deletes them. The share label is
  // handed out because ShowInsulinSplit changes its text later; the line stays hidden until then.
  auto* line = new QFrame(parent);
  line->setObjectName(QLatin1String(name));
  auto* label = new QLabel(caption, line);
  label->setProperty("Tag", QStringLiteral("L%1").arg(textNumber));
  label->setGeometry(0, 0, 100, 16);
  share = new QLabel(line);
  share->setObjectName(QLatin1String(shareName));
  share->setGeometry(104, 0, 60, 16);
  line->hide();
  return line;
}

}  // namespace

InsulinEditDialog::InsulinEditDialog(QWidget* parent)
    : TemplateEditDialog(5880, 4620, 5570, QStringLiteral("Insulin eingeben"), parent) {
  setObjectName(QStringLiteral("frmIGEdit"));
  QWidget* frame = addFrame(twips(120, 0, 5655, 3975));
  addLabel(frame, "Label1", 2, 5503, QStringLiteral("Datum:"), twips(120, 240, 1095, 255));
  txtDate = addTextBox(frame, "txtDate", twips(120, 480, 1095, 285));
  addLabel(frame, "Label1", 0, 5501, QStringLiteral("Uhrzeit:"), twips(1320, 240, 735, 255));
  txtTime = addTextBox(frame, "txtTime", twips(1320, 480, 735, 285));
  addLabel(frame, "Label1", 1, 5571, QStringLiteral("Menge:"), twips(2160, 240, 855, 255));
  txtValue = addTextBox(frame, "txtValue", twips(2160, 480, 615, 285));
  addLabel(frame, "lblUnit", -1, 0, QStringLiteral("IE"), twips(2820, 480, 375, 285));
  addLabel(frame, "Label1", 5, 5572, QStringLiteral("Insulin:"), twips(120, 840, 2775, 255));
  cbInsulin = addList(frame, "cbInsulin", twips(120, 1080, 2775, 315), true);
  // With another policy the Enter key would add the typed text as an item without data. Its
  // missing data would read as 0, and chosenEntry would take it for the first preferred insulin.
  cbInsulin->setInsertPolicy(QComboBox::NoInsert);
  chkRapid = new QCheckBox(QStringLiteral("Rapid-Insulin"), frame);
  chkRapid->setObjectName(QStringLiteral("chkRapid"));
  chkRapid->setProperty("Tag", QStringLiteral("L5575"));
  chkRapid->setGeometry(twips(3120, 1080, 2295, 315));
  frmBolus = splitLine(frame, "frmBolus", "lblNBolus", 5573, QStringLiteral("Bolus-Insulin:"), lblNBolus);
  frmBolus->setGeometry(twips(kSplitLeft, kFirstSplitTop, 3255, 240));
  frmBasal = splitLine(frame, "frmBasal", "lblNBasal", 5574, QStringLiteral("Basal-Insulin:"), lblNBasal);
  frmBasal->setGeometry(twips(kSplitLeft, kSecondSplitTop, 3255, 240));
  addEvents(frame, 3, twips(120, 2040, 5055, 255), twips(120, 2280, 5055, 315));
  addLabel(frame, "Label1", 4, 5505, QStringLiteral("Bemerkung:"), twips(120, 2640, 5055, 255));
  addComment(frame, twips(120, 2880, 5055, 975), twips(5280, 2880, 255, 285));
  addTemplateMarker(twips(120, 240, 1095, 525));
  addLockMarker(twips(120, 4080, 2295, 375));
  addButtons(twips(4560, 4080, 1215, 375), twips(3240, 4080, 1215, 375));
  // Picking an item and typing over it both change which entry applies, so both signals refresh
  // the split. It is rebuilt from nothing each time, so running twice for one change does no harm.
  connect(cbInsulin, &QComboBox::currentIndexChanged, this,
          [this] { automation::guardedSlot(this, [this] { ShowInsulinSplit(); }); });
  connect(cbInsulin, &QComboBox::editTextChanged, this,
          [this] { automation::guardedSlot(this, [this] { ShowInsulinSplit(); }); });
  // The input a column of the calling grid picks.
  setFocusTable({{0, txtDate},
                 {1, txtTime},
                 {2, txtValue},
                 {4, cbInsulin},
                 {5, txtValue},
                 {6, cbEvents},
                 {7, txtComment}});
}

void InsulinEditDialog::formLoad() {
  preferred_.clear();
  cbInsulin->clear();
  chkRapid->setChecked(false);
  // Hidden only after the list is cleared: clearing it can run ShowInsulinSplit, which shows the
  // bolus line when no entry is chosen.
  frmBolus->hide();
  frmBasal->hide();
  TemplateEditDialog::formLoad();
}

void InsulinEditDialog::loadRecord() {
  reopenBinding();
  // The record source is kept aside and set again after the preferred insulins are read. The
  // binding is then reopened, so that the field reads below come from the record being edited.
  const QString recordSource = Data1->RecordSource();
  QString path = Data1->DatabaseName();
  preferred_.clear();
  ownEntry_ = -1;
  shownUnits_.clear();
  shownInsulin_.clear();
  // The result is the last valid position, not a count: 2 means three entries, and a negative one
  // means there are none.
  const int last = database::db_GetPreferredInsulin(path, preferred_, false);
  if (last < 0) preferred_.clear();
  Data1->setRecordSource(recordSource);
  reopenBinding();

  // The signals are held back while the list is half built; the single ShowInsulinSplit call
  // afterwards brings the display up to date.
  cbInsulin->blockSignals(true);
  cbInsulin->clear();
  for (int index = 0; index <= last && index < int(preferred_.size()); ++index)
    cbInsulin->addItem(preferred_[size_t(index)].desc, index);
  // A combo box selects the first item it is given by itself, so the choice has to be taken back.
  cbInsulin->setCurrentIndex(-1);
  cbInsulin->setEditText(QString());
  cbInsulin->blockSignals(false);
  ShowInsulinSplit();

  if (bAddnew) {
    txtDate->setText(proposedDate());
    txtTime->clear();
    txtValue->clear();
    setCommentText(QString());
    cbEvents->setCurrentIndex(-1);
  } else {
    if (const QVariant date = field("vdate"); date.isValid() && !date.isNull())
      txtDate->setText(shortDate(date));
    if (const QVariant time = field("vtime"); time.isValid() && !time.isNull())
      txtTime->setText(shortTime(time));
    const double bolus = automation::cDbl(field("bolusie")).valueOr(0);
    const double basal = automation::cDbl(field("basalie")).valueOr(0);
    // The total is shown as one number: 4 bolus and 2 basal units appear as 6.
    txtValue->setText(common::amountText(bolus + basal));
    showStoredEvent();
    const QVariant comment = field("comment");
    setCommentText(comment.isValid() && !comment.isNull() ? comment.toString() : QString());
    const QVariant desc = field("desc");
    const double units = automation::cDbl(QVariant(txtValue->text())).valueOr(0);
    // storeRecord writes the name with a blank behind it; trimming removes it, so that the name
    // can match an item of the list.
    selectOwnInsulin(common::trim(desc.isValid() && !desc.isNull() ? desc.toString() : QString()), units);
    // The row's own flag wins over the one its insulin entry gave.
    chkRapid->setChecked(automation::cBool(field("rapid")).valueOr(false));
    // Taken last, once the units and the insulin are both in their inputs. storeRecord compares
    // against these texts to see whether the user changed either.
    shownUnits_ = txtValue->text();
    shownInsulin_ = cbInsulin->currentText();
    storedBolus_ = bolus;
    storedBasal_ = basal;
  }
  applyLock();
  showTemplateMarker();
}

void InsulinEditDialog::selectOwnInsulin(const QString& description, double units) {
  const int found = cbInsulin->findText(description, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (found >= 0) {
    cbInsulin->setCurrentIndex(found);
    return;
  }
  // The row's own insulin, with the shares its units give.
  database::PreferredInsulin own;
  own.desc = description;
  // The shares are whole percentages of the total: for 2 + 1 units, 100 / 3 * 2 gives 67 and 100 /
  // 3 * 1 gives 33. A total of 0 has no shares and must not be divided by, so both stay at their
  // defaults.
  if (units != 0) {
    const double bolus = automation::cDbl(field("bolusie")).valueOr(0);
    const double basal = automation::cDbl(field("basalie")).valueOr(0);
    own.bolusie = automation::cInt(QVariant(100 / units * bolus)).valueOr(0);
    own.basalie = automation::cInt(QVariant(100 / units * basal)).valueOr(0);
  }
  own.rapid = automation::cBool(field("rapid")).valueOr(false);
  ownBolus_ = automation::cDbl(field("bolusie")).valueOr(0);
  ownBasal_ = automation::cDbl(field("basalie")).valueOr(0);
  // The position is kept rather than a pointer, because a growing vector moves its entries.
  ownEntry_ = int(preferred_.size());
  // The entry has to be in preferred_ before the item is added and selected, since either step can
  // run ShowInsulinSplit, which looks the entry up.
  preferred_.push_back(own);
  cbInsulin->addItem(description, int(preferred_.size()) - 1);
  cbInsulin->setCurrentIndex(cbInsulin->count() - 1);
}

int InsulinEditDialog::chosenInsulin() const {
  const int index = cbInsulin->currentIndex();
  // Typing over a chosen item can leave the index where it was. The text comparison makes the
  // edited name count as free text, so it does not take the shares of the item.
  if (index < 0 || cbInsulin->itemText(index) != cbInsulin->currentText()) return -1;
  return index;
}

// The pointer leads into preferred_ and is valid only until that vector changes. An item whose
// data lies outside the vector gives null.
const database::PreferredInsulin* InsulinEditDialog::chosenEntry() const {
  const int item = chosenInsulin();
  if (item < 0) return nullptr;
  const int entry = cbInsulin->itemData(item).toInt();
  if (entry < 0 || entry >= int(preferred_.size())) return nullptr;
  return &preferred_[size_t(entry)];
}

void InsulinEditDialog::ShowInsulinSplit() {
  frmBolus->hide();
  frmBasal->hide();
  // The bolus text is emptied first because it later decides where the basal line goes.
  lblNBolus->clear();
  const database::PreferredInsulin* entry = chosenEntry();
  if (entry == nullptr) {
    // Free text has no known shares, so the whole amount counts as bolus, as storeRecord also
    // stores it.
    lblNBolus->setText(QStringLiteral("100 %"));
    frmBolus->show();
    return;
  }
  if (entry->bolusie >= 1) {
    lblNBolus->setText(shareText(entry->bolusie));
    chkRapid->setChecked(entry->rapid);
    frmBolus->show();
  }
  if (entry->basalie >= 1) {
    lblNBasal->setText(shareText(entry->basalie));
    // With shares 0 and 100 no bolus line is shown and the basal line moves up to 1560; with 30
    // and 70 it stays below, at 1800.
    const int top = lblNBolus->text().isEmpty() ? kFirstSplitTop : kSecondSplitTop;
    frmBasal->move(twips(kSplitLeft, top, 0, 0).topLeft());
    frmBasal->show();
  }
}

bool InsulinEditDialog::handleKey(QObject* target, QKeyEvent* event) {
  // Qt numbers arrows, Enter and the other special keys from 0x01000000 up, so this range lets
  // only character keys into the search. The key can reach either the box or its inner line edit.
  if ((target == cbInsulin || target == cbInsulin->lineEdit()) && event->key() > 0 && event->key() < 0x100 &&
      cbInsulin->isEnabled()) {
    // Type-ahead: the text typed so far and the key's character, compared
    // with the beginning of each item from the chosen one on.
    const QString wanted = cbInsulin->currentText() + QChar(event->key());
    // Free text gives -1, which is raised to 0 so that the search starts at the first item.
    const int start = std::max(0, chosenInsulin());
    for (int item = start; item < cbInsulin->count(); ++item) {
      if (cbInsulin->itemText(item).left(wanted.size()) == wanted) {
        cbInsulin->setCurrentIndex(item);
        cbInsulin->lineEdit()->setSelection(int(wanted.size()), int(cbInsulin->itemText(item).size()));
        return true;
      }
    }
  }
  return TemplateEditDialog::handleKey(target, event);
}

bool InsulinEditDialog::storeRecord() {
  // A comma and a point both count as the decimal separator. Text that is no number, and 0 or
  // less, is refused before any write begins.
  const auto units = automation::cDbl(QVariant(common::replacedecimal(QVariant(txtValue->text()))));
  if (!units || units.value() <= 0) {
    return refuse(629, txtValue, ui::MessageIcon::Exclamation);
  }
  const auto time = checkTime(txtTime);
  if (!time) return false;
  if (!checkTemplateOrDate()) return false;

  if (!beginRecordWrite(rowTable("insulin"))) return writeRefused();
  writeTemplateOrDate();
  setField("vtime", *time);
  // The starting split gives everything to bolus; it remains for free text and for an entry
  // without shares. The branches below go from the most exact source to the least: unchanged
  // inputs, the record's own split, then whole percentages.
  double bolus = units.value();
  double basal = 0;
  const database::PreferredInsulin* entry = chosenEntry();
  if (!bAddnew && txtValue->text() == shownUnits_ && cbInsulin->currentText() == shownInsulin_) {
    // Units and insulin as they were shown: the stored units stay exactly as
    // they are (the field shows their sum, and an imported 0.35 + 0.4 need
    // not match the insulin's shares).
    bolus = storedBolus_;
    basal = storedBasal_;
  } else if (entry != nullptr && entry == ownEntry() && ownBolus_ + ownBasal_ > 0) {
    // The record's own insulin keeps its split exactly (whole percentages
    // would turn 2 + 1 units into 2.01 + 0.99); the same total keeps the
    // stored units as they are.
    const double total = ownBolus_ + ownBasal_;
    // The texts are compared, not the numbers, because the input shows the total only as
    // amountText writes it.
    const bool sameTotal = txtValue->text() == common::amountText(total);
    bolus = sameTotal ? ownBolus_ : units.value() * ownBolus_ / total;
    basal = sameTotal ? ownBasal_ : units.value() * ownBasal_ / total;
  } else if (entry != nullptr && entry->bolusie + entry->basalie >= 1) {
    // For example, 10 units with shares 30 and 70 become 3 bolus and 7 basal units.
    bolus = units.value() * entry->bolusie / 100;
    basal = units.value() * entry->basalie / 100;
  }
  setField("bolusie", bolus);
  setField("basalie", basal);
  // The added blank means that even an empty name stores one character; loadRecord trims it off.
  setField("desc", cbInsulin->currentText() + QLatin1Char(' '));
  if (const auto event = chosenEvent()) setField("event", *event);
  // A longer comment is cut to its first 255 characters.
  setField("comment", commentText().left(kCommentStored));
  setField("rapid", chkRapid->isChecked());
  return finishWrite();
}

// The result points into the same vector as that of chosenEntry, so storeRecord can compare the
// two addresses to see whether the record's own insulin is still chosen.
const database::PreferredInsulin* InsulinEditDialog::ownEntry() const {
  if (ownEntry_ < 0 || ownEntry_ >= int(preferred_.size())) return nullptr;
  return &preferred_[size_t(ownEntry_)];
}

}  // namespace zevaro::dialogs
