/*
 * Words the questions a therapy grid asks before an entry is deleted or changed rows are dropped,
 * and turns the answers into a bool or an UnsavedRows value. The row's type picks the
 * deleteDescription overload, whose text fills the delete question. Nothing is deleted or saved
 * here; the caller has to act on the answer.
 */
#include "grids/therapy_commands.h"

#include "common/text_routines.h"
#include "common/units.h"
#include "grids/therapy_edits.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/ui/ui_service.h"

namespace zevaro::grids {

namespace {

using automation::oleFormat;

// The day (none for a template row, which has no date) and the time.
QString dayAndTime(OleDate day, OleDate time, const QString& between) {
  // A day of 0 drops the three blanks along with the date, so the text then begins with the time.
  const QString date =
      day == 0 ? QString() : oleFormat(day, QStringLiteral("Short Date")) + QStringLiteral("   ");
  return date + oleFormat(time, QStringLiteral("Short Time")) + between;
}

// Only the carriage return is replaced, so " Uhr\r\n" becomes " Uhr \n" and the line break stays.
QString withoutCarriageReturns(QString text) {
  common::replace(text, QStringLiteral("\r"), QStringLiteral(" "));
  return text;
}

}  // namespace

QString deleteDescription(const common::InsulinRow& row) {
  // Both parts are added as doubles into one amount: bolusie 4 and basalie 10 give amountText 14.
  return withoutCarriageReturns(dayAndTime(row.vdate, row.vtime, QStringLiteral("   ")) +
                                common::amountText(double(row.bolusie) + double(row.basalie)) +
                                QStringLiteral(" IE ") + row.desc);
}

QString deleteDescription(const common::IntakeRow& row) {
  return withoutCarriageReturns(dayAndTime(row.vdate, row.vtime, QStringLiteral("   ")) +
                                common::amountText(row.value) + QStringLiteral(" BE ") + row.desc);
}

QString deleteDescription(const common::MedicationRow& row) {
  // A value that cStr cannot convert leaves the place after "Menge:" empty, so the question can
  // still be asked.
  return withoutCarriageReturns(dayAndTime(row.vdate, row.vtime, QStringLiteral(" Uhr\r\n")) + row.desc +
                                QStringLiteral(" Menge:") +
                                automation::cStr(QVariant::fromValue(row.value)).valueOr(QString()));
}

QString deleteDescription(const common::ActivityRow& row) {
  return withoutCarriageReturns(
      dayAndTime(row.vdate, row.vtime, QStringLiteral(" Uhr\r\n")) + row.desc + QStringLiteral(" Dauer:") +
      automation::cStr(QVariant::fromValue(row.value)).valueOr(QString()) + QStringLiteral(" min"));
}

bool confirmEntryDelete(const QString& description, bool beep) {
  if (beep) ui::ui().beep();
  ui::MessageBox box;
  box.text = textOr(690, QStringLiteral("Wollen Sie diesen Eintrag wirklich löschen?\n\n%1"), {description});
  box.buttons = ui::MessageButtons::YesNo;
  box.icon = ui::MessageIcon::None;
  box.defaultButton = 0;
  // Any answer other than Yes counts as a refusal.
  return ui::showMessage(box) == ui::MessageAnswer::Yes;
}

UnsavedRows askUnsavedRows(const QString& title) {
  ui::MessageBox box;
  box.text =
      textOr(9612, QStringLiteral("Die Änderungen in der Tabelle sind noch nicht gespeichert.\n"
                                  "Sollen sie gespeichert werden, bevor die Einträge neu geladen werden?"));
  box.buttons = ui::MessageButtons::YesNoCancel;
  box.icon = ui::MessageIcon::Question;
  box.title = title;
  switch (ui::showMessage(box)) {
    case ui::MessageAnswer::Yes:
      return UnsavedRows::Save;
    case ui::MessageAnswer::No:
      return UnsavedRows::Discard;
    // An answer that is neither Yes nor No ends here, so rows are not saved or discarded without
    // an explicit choice.
    default:
      return UnsavedRows::Cancel;
  }
}

}  // namespace zevaro::grids
