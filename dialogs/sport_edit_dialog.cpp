/*
 * Builds the form for a sport entry, which the user sees as a start and an end time while the row
 * holds the start and a number of minutes. loadRecord derives the end from the two stored values.
 * storeRecord first has checkAndRewrite accept both time boxes and then lets durationMinutes work
 * out the minutes from their texts, so this order has to be kept.
 */
#include "dialogs/sport_edit_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <cmath>

#include "common/language_text.h"
#include "common/localized_forms.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_date.h"
#include "platform/ui/ui_service.h"

namespace zevaro::dialogs {

namespace {

// OLE dates count in days, so a difference in days times this gives minutes, and minutes divided
// by it give a part of a day.
constexpr double kMinutesPerDay = 24 * 60;

}  // namespace

SportEditDialog::SportEditDialog(QWidget* parent)
    : TemplateEditDialog(5880, 4170, 5600, QStringLiteral("Sportliche Aktivitäten eingeben"), parent) {
  setObjectName(QStringLiteral("frmSPEdit"));
  QWidget* frame = addFrame(twips(120, 0, 5655, 3495));
  addLabel(frame, "Label1", 2, 5503, QStringLiteral("Datum:"), twips(120, 240, 1095, 255));
  txtDate = addTextBox(frame, "txtDate", twips(120, 480, 1095, 285));
  addLabel(frame, "Label1", 0, 5602, QStringLiteral("Uhrzeit (von-bis):"), twips(1440, 240, 2055, 255));
  txtTime = addTextBox(frame, "txtTime", twips(1440, 480, 735, 285));
  addLabel(frame, "Label2", -1, 0, QStringLiteral("-"), twips(2220, 480, 135, 285));
  txtTimeUntil = addTextBox(frame, "txtTimeUntil", twips(2400, 480, 735, 285));
  addLabel(frame, "Label1", 1, 5601, QStringLiteral("Tätigkeit:"), twips(120, 840, 5055, 255));
  txtDesc = addTextBox(frame, "txtDesc", twips(120, 1080, 5415, 285));
  addEvents(frame, 3, twips(120, 1440, 5055, 255), twips(120, 1680, 5415, 315));
  addLabel(frame, "Label1", 4, 5505, QStringLiteral("Bemerkung:"), twips(120, 2040, 5055, 255));
  addComment(frame, twips(120, 2280, 5055, 975), twips(5280, 2280, 255, 285));
  addTemplateMarker(twips(120, 240, 1095, 525));
  addLockMarker(twips(120, 3600, 2295, 375));
  addButtons(twips(4560, 3600, 1215, 375), twips(3240, 3600, 1215, 375));
  common::SetLanguage(this);
  // The input a column of the calling grid picks.
  setFocusTable(
      {{0, txtDate}, {1, txtTime}, {2, txtTimeUntil}, {4, txtDesc}, {5, cbEvents}, {6, txtComment}});
}

void SportEditDialog::loadRecord() {
  reopenBinding();
  if (bAddnew) {
    txtTime->clear();
    txtDate->setText(proposedDate());
    txtTimeUntil->clear();
    txtDesc->clear();
    selectFirstEvent();
    setCommentText(QString());
  } else {
    const QVariant date = field("vdate");
    const QVariant start = field("vtime");
    const QVariant desc = field("desc");
    const QVariant comment = field("comment");
    txtDate->setText(date.isValid() && !date.isNull() ? shortDate(date) : QString());
    txtTime->setText(start.isValid() && !start.isNull() ? shortTime(start) : QString());
    if (start.isValid() && !start.isNull()) {
      // A start of 18:30 is about 0.770833 of a day; 45 minutes add 0.03125, which gives 0.802083
      // or 19:15. A duration that cannot be read counts as 0 and shows the start time as the end.
      const double minutes = automation::cDbl(field("value")).valueOr(0);
      txtTimeUntil->setText(shortTime(automation::cDbl(start).valueOr(0) + minutes / kMinutesPerDay));
    } else {
      // Without a start there is nothing to add the minutes to.
      txtTimeUntil->clear();
    }
    txtDesc->setText(desc.isValid() && !desc.isNull() ? desc.toString() : QString());
    setCommentText(comment.isValid() && !comment.isNull() ? comment.toString() : QString());
    showStoredEvent();
  }
  showTemplateMarker();
  applyLock();
}

std::optional<automation::OleDate> SportEditDialog::checkAndRewrite(QLineEdit* input) {
  const auto time = checkTime(input);
  // durationMinutes reads the box again, so after this it works from the same text the user sees.
  if (time) input->setText(shortTime(*time));
  return time;
}

int SportEditDialog::durationMinutes() const {
  const auto start = automation::cDate(QVariant(txtTime->text()));
  const auto end = automation::cDate(QVariant(txtTimeUntil->text()));
  // Rounded because day fractions are inexact in binary: 08:00 to 09:30 may come out just below
  // 90, and cutting off would store 89. A box that cannot be read counts as midnight, which is why
  // storeRecord checks both boxes beforehand.
  return static_cast<int>(std::lround((end.valueOr(0) - start.valueOr(0)) * kMinutesPerDay));
}

bool SportEditDialog::storeRecord() {
  // The accepted end time is not kept, since the row holds it just as part of the duration.
  if (!checkAndRewrite(txtTimeUntil)) return false;
  const auto start = checkAndRewrite(txtTime);
  if (!start) return false;
  // No wrap across midnight: an end before the start is refused.
  if (durationMinutes() < 0) {
    // 23:30 to 00:15 gives -1395 minutes and ends here; equal times give 0 and are accepted.
    return refuse(629, txtTimeUntil, ui::MessageIcon::Exclamation);
  }

  if (!checkTemplateOrDate()) return false;

  if (!beginRecordWrite(rowTable("activities"))) return writeRefused();
  writeTemplateOrDate();
  setField("vtime", *start);
  setField("value", durationMinutes());
  setField("desc", txtDesc->text());
  if (const auto event = chosenEvent()) setField("event", *event);
  setField("comment", commentText());
  return finishWrite();
}

}  // namespace zevaro::dialogs
