/*
 * Builds the window for one doctor visit and moves its data between the inputs and the database
 * row. The constructor creates the controls once; for each opening the base class calls formLoad
 * and then loadRecord, and OK leads to storeRecord. The two record methods must stay in step,
 * since loadRecord undoes what storeRecord adds to the memo and marks unlisted doctor types in a
 * way storeRecord recognises.
 */
#include "dialogs/doctor_visit_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>

#include "common/language_text.h"
#include "common/localized_forms.h"
#include "database/patient_reads.h"
#include "platform/automation/event_guard.h"
#include "platform/automation/ole_conversions.h"
#include "platform/jet/data_binding.h"

namespace zevaro::dialogs {

namespace {

constexpr int kDoctorTypes = 8;
constexpr int kPictureSize = 32;

// The picture of a doctor type (0 to 7), or the neutral one (-1).
QPixmap typePicture(int position) {
  QPixmap picture(kPictureSize, kPictureSize);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  // Steps of 45 degrees spread the eight types over the colour circle, from 0 to 315.
  const QColor colour = position < 0 ? QColor(Qt::lightGray) : QColor::fromHsv(position * 45, 160, 220);
  painter.setBrush(colour);
  painter.setPen(Qt::darkGray);
  painter.drawEllipse(2, 2, kPictureSize - 4, kPictureSize - 4);
  if (position >= 0) painter.drawText(picture.rect(), Qt::AlignCenter, QString::number(position + 1));
  return picture;
}

}  // namespace

DoctorVisitDialog::DoctorVisitDialog(QWidget* parent)
    : EditDialogBase(5115, 3945, 5560, QStringLiteral("Arztbesuch"), parent) {
  setObjectName(QStringLiteral("frmDocEdit"));
  QWidget* frame = addFrame(twips(0, 0, 5055, 3375));
  frame->setObjectName(QStringLiteral("frameDoc"));
  Frame1 = frame;
  addLabel(frame, "Label8", -1, 5503, QStringLiteral("Datum:"), twips(120, 360, 855, 285));
  txtDate = addTextBox(frame, "txtDate", twips(1080, 360, 1215, 285));
  addLabel(frame, "Label11", 0, 5501, QStringLiteral("Uhrzeit:"), twips(2400, 360, 735, 285));
  txtTime = addTextBox(frame, "txtTime", twips(3120, 360, 855, 285));
  imgDocType = addLabel(frame, "imgDocType", -1, 0, QString(), twips(4320, 360, 480, 480));
  imgDocType->setScaledContents(true);
  for (int position = 0; position < kDoctorTypes; ++position) {
    QLabel* picture = addLabel(frame, "docPic", position, 0, QString(), twips(4320, 360, 480, 480));
    picture->setPixmap(typePicture(position));
    picture->hide();
  }
  addLabel(frame, "Label1", -1, 5562, QStringLiteral("Arzt:"), twips(120, 840, 855, 285));
  cbDocType = addList(frame, "cbDocType", twips(1080, 840, 2895, 315));
  chkBefund = new QCheckBox(QStringLiteral("Untersuchung war ohne Befund"), frame);
  chkBefund->setObjectName(QStringLiteral("chkBefund"));
  chkBefund->setProperty("Tag", QStringLiteral("L5561"));
  chkBefund->setGeometry(twips(1080, 1320, 3855, 315));
  addLabel(frame, "Label11", 1, 5505, QStringLiteral("Bemerkung:"), twips(120, 1800, 1335, 255));
  txtDocDesc = new QPlainTextEdit(frame);
  txtDocDesc->setObjectName(QStringLiteral("txtDocDesc"));
  txtDocDesc->setGeometry(twips(120, 2040, 4815, 1215));
  txtDocDesc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtDocDesc->setStyleSheet(QStringLiteral("background: white"));
  addButtons(twips(3840, 3480, 1215, 375), twips(2520, 3480, 1215, 375), QStringLiteral("&Abbruch"));
  // This also fires when loadRecord changes the selection, so the picture follows without a
  // separate call.
  connect(cbDocType, &QComboBox::currentIndexChanged, this,
          [this](int index) { automation::guardedSlot(this, [&] { showTypePicture(index); }); });
  showTypePicture(-1);
  // The input a column of the calling grid picks.
  setFocusTable({{0, txtDate}, {1, txtTime}, {2, cbDocType}});
}

void DoctorVisitDialog::showTypePicture(int position) {
  // An unlisted type sits behind the eight regular entries, at position 8, and gets the neutral
  // picture.
  imgDocType->setPixmap(typePicture(position >= 0 && position < kDoctorTypes ? position : -1));
}

void DoctorVisitDialog::formLoad() {
  // The language texts are put in place when the window is made for an
  // opening; the title the dispatcher gave stays.
  const QString title = windowTitle();
  common::SetLanguage(this);
  setWindowTitle(title);
  EditDialogBase::formLoad();
}

void DoctorVisitDialog::loadRecord() {
  database::PatientRecord patient;
  database::db_GetPatient(Data1->DatabaseName(), patient);
  docTypes_.clear();
  for (int type = 1; type <= kDoctorTypes; ++type) {
    int number = 6046 + type;
    // Type 5 normally takes text 6051; for gender 0 it takes 6055, the number after those of the
    // eight types.
    if (type == 5 && patient.gender == 0) number = 6055;
    // A missing text still adds an empty entry, because the position in the list has to remain
    // type - 1.
    docTypes_ << common::loadres(number).value_or(QString());
  }
  cbDocType->clear();
  cbDocType->addItems(docTypes_);
  reopenBinding();
  txtDate->clear();
  txtTime->clear();
  txtDocDesc->clear();
  // Qt selects the first entry when items are added to an empty list. Without this line a new
  // visit would start as type 1 although nobody chose it.
  cbDocType->setCurrentIndex(-1);
  chkBefund->setChecked(false);
  if (bAddnew) {
    txtDate->setText(proposedDate());
    return;
  }
  // A type outside the list is shown as an entry of its own, so that OK
  // writes it back as it was.
  const QVariant storedType = field("typ");
  const qint16 type = automation::cInt(storedType).valueOr(0);
  if (type >= 1 && type <= kDoctorTypes) {
    cbDocType->setCurrentIndex(type - 1);
  } else if (present(storedType) && type != 0) {
    // The type travels as item data, which the eight regular entries lack. A stored type 12
    // becomes the ninth entry, and storeRecord writes 12 again instead of 9.
    cbDocType->addItem(QString::number(type), QVariant::fromValue(type));
    cbDocType->setCurrentIndex(cbDocType->count() - 1);
  }
  if (const QVariant date = field("vdate"); present(date)) txtDate->setText(shortDate(date));
  if (const QVariant time = field("vtime"); present(time)) txtTime->setText(shortTime(time));
  if (const QVariant memo = field("mMemo"); present(memo)) {
    // storeRecord appends a blank to the memo; stripping it here keeps the text from growing with
    // each save.
    QString text = memo.toString();
    while (text.endsWith(QLatin1Char(' '))) text.chop(1);
    txtDocDesc->setPlainText(text);
  }
  chkBefund->setChecked(automation::cBool(field("bIsOk")).valueOr(false));
}

bool DoctorVisitDialog::storeRecord() {
  // An empty time counts as 0, midnight, and is shown as such in the box. Time and date are both
  // checked before the write begins, so a refused input leaves the row untouched.
  automation::OleDate time = 0;
  if (txtTime->text().isEmpty()) {
    txtTime->setText(shortTime(QVariant(0.0)));
  } else if (const auto checked = checkTime(txtTime)) {
    time = *checked;
  } else {
    return false;
  }
  const auto date = checkDate(txtDate);
  if (!date) return false;
  if (!beginRecordWrite(QStringLiteral("patdat_doctor"))) return writeRefused();
  const int index = cbDocType->currentIndex();
  const QVariant ownType = index >= 0 ? cbDocType->itemData(index) : QVariant();
  // Item data wins over the position. The third regular entry (index 2) is stored as 3, and no
  // selection as 0.
  setField("typ", ownType.isValid() ? automation::cInt(ownType).valueOr(0) : index >= 0 ? index + 1 : 0);
  setField("vdate", *date);
  setField("vtime", time);
  setField("mMemo", txtDocDesc->toPlainText() + QLatin1Char(' '));
  setField("bIsOk", chkBefund->isChecked());
  return finishWrite();
}

}  // namespace zevaro::dialogs
