#include "dialogs/edit_dispatcher.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QTime>
#include <optional>

#include "common/event_codes.h"
#include "common/form_controls.h"
#include "common/language_text.h"
#include "common/library_state.h"
#include "database/entry_file.h"
#include "database/event_names.h"
#include "database/patient_reads.h"
#include "database/sql_diary.h"
#include "database/sql_templates.h"
#include "platform/automation/error_state.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/operation.h"

namespace zevaro::common {

using automation::OleDate;

namespace {

// ---- dialog instances -------------------------------------------------------

struct DialogRegistry {
  QHash<QString, EditDialogFactory> factories;
  QHash<QString, QPointer<QObject>> instances;
  bool cleanupScheduled = false;
};

DialogRegistry& dialogRegistry() {
  static DialogRegistry registry;
  return registry;
}

void releaseAtApplicationEnd() {
  releaseEditDialogs();
}

// ---- members of a dialog ----------------------------------------------------

// A text property of the caller; empty when it has none.
QString callerText(QObject* caller, const char* name) {
  const auto value = automation::getByName(caller, QLatin1String(name));
  return value ? value.value().toString() : QString();
}

// ---- record sources ---------------------------------------------------------

struct EditTarget {
  const char* dialog = nullptr;
  QString recordSource;
  int kindTextNumber = 0;
};

// The current time of day cut to the whole minute.
OleDate currentMinute() {
  const QTime now = QTime::currentTime();
  return automation::toOleTime(QTime(now.hour(), now.minute()));
}

std::optional<EditTarget> editTarget(qint16 kind, qint32 templateId, qint32 recordId, OleDate dateFrom,
                                     OleDate dateUntil, OleDate timeFrom, OleDate timeUntil) {
  using namespace database;
  const QString none;
  const QString allDays = QStringLiteral("0");
  const bool isTemplateRow = templateId != 0;
  switch (kind) {
    case kEntryGlucose:
    case kEntryGlucoseAlias:
      return EditTarget{"frmBGEdit",
                        SQL_Glucose(recordId, dateFrom, dateUntil, timeFrom, timeUntil, none, allDays, none),
                        5610};
    case kEntryPressure:
      return EditTarget{
          "frmBPEdit", SQL_Pressure(recordId, dateFrom, dateUntil, timeFrom, timeUntil, none, allDays), 5611};
    case kEntryInsulin:
      if (isTemplateRow) return EditTarget{"frmIGEdit", SQL_Insulin_Template(recordId, templateId), 5613};
      return EditTarget{
          "frmIGEdit",
          SQL_Insulin(recordId, 0, dateFrom, dateUntil, timeFrom, timeUntil, none, allDays, none), 5612};
    case kEntryMeal: {
      if (isTemplateRow) return EditTarget{"frmBUEdit", SQL_Intakes_Template(recordId, templateId), 5615};
      // A meal is looked up at the current minute, whatever window the caller shows.
      const OleDate minute = currentMinute();
      return EditTarget{
          "frmBUEdit", SQL_intakes(recordId, dateFrom, dateUntil, minute, minute, none, allDays, none), 5614};
    }
    case kEntrySport:
      if (isTemplateRow) return EditTarget{"frmSPEdit", SQL_Activities_Template(recordId, templateId), 5617};
      return EditTarget{"frmSPEdit",
                        SQL_activities(recordId, dateFrom, dateUntil, timeFrom, timeUntil, none, allDays),
                        5616};
    case kEntryMedication:
      if (isTemplateRow)
        return EditTarget{"frmMedEdit", SQL_medicaldata_Template(recordId, templateId), 5619};
      return EditTarget{"frmMedEdit",
                        SQL_medicaldata(recordId, dateFrom, dateUntil, timeFrom, timeUntil, none, allDays),
                        5618};
    case kEntryDoctorVisit:
      return EditTarget{"frmDocEdit", SQL_Doctor(recordId, dateFrom, dateUntil, 0, none), 5620};
    default:
      return std::nullopt;
  }
}

// ---- steps of an edit -------------------------------------------------------

void bindDialog(QObject* dialog, QObject* caller, const QString& databaseName) {
  QObject* binding = formMember(dialog, "Data1");
  if (binding == nullptr) return;
  automation::setByName(binding, QStringLiteral("Connect"), QStringLiteral(";PWD=") + library().sDBPassword);
  if (!databaseName.isEmpty()) {
    automation::setByName(binding, QStringLiteral("DatabaseName"), databaseName);
  } else if (const auto path = automation::getByName(caller, QStringLiteral("DatabaseName"))) {
    automation::setByName(binding, QStringLiteral("DatabaseName"), path.value());
  }
}

void handOverContext(QObject* dialog, qint32 templateId, qint32 recordId, OleDate dateFrom,
                     qint16 currentField, qint16 lastKey, bool addNew) {
  automation::setByName(dialog, QStringLiteral("templateid"), QVariant(templateId));
  automation::setByName(dialog, QStringLiteral("isTemplate"), QVariant(templateId > 0));
  automation::setByName(dialog, QStringLiteral("id"), QVariant(recordId));
  automation::setByName(dialog, QStringLiteral("bAddnew"), QVariant(addNew));
  automation::setByName(dialog, QStringLiteral("vDatefrom"), QVariant(automation::oleToDateTime(dateFrom)));
  automation::setByName(dialog, QStringLiteral("iCurrentField"), QVariant::fromValue<qint16>(currentField));
  automation::setByName(dialog, QStringLiteral("iLastKey"), QVariant::fromValue<qint16>(lastKey));
}

// The lock reaches the dialog only while the library locks imported entries.
void applyLockAndCaption(QObject* dialog, bool locked, const QString& kindText) {
  const bool lockDialog = library().bLockImported && locked;
  automation::setByName(dialog, QStringLiteral("bIsLocked"), QVariant(lockDialog));
  const int captionNumber = lockDialog ? 5621 : 5622;
  if (const auto caption = loadres(captionNumber, {kindText}))
    automation::setByName(dialog, QStringLiteral("windowTitle"), *caption);
}

void fillLists(QObject* dialog, QObject* caller, const QString& databaseName, qint16 kind) {
  const QString userEventList = callerText(caller, "UserEventList");
  if (auto* events = qobject_cast<QComboBox*>(formMember(dialog, "cbEvents"))) {
    FillEventCombo(databaseName, events, userEventList, static_cast<qint16>(kind + 1));
  }
  if (auto* comments = qobject_cast<QComboBox*>(formMember(dialog, "cbComments"))) {
    database::db_FillComments(databaseName, *comments);
  }
}

// Shows the dialog through its Edit and tells whether the user cancelled it.
// Cancel, Escape and the window's close button leave a QDialog rejected; the
// dialogs' cancel button also raises the library's cancel flag.
// A dialog destroyed while it was shown counts as cancelled.
bool showDialog(QObject* dialog) {
  const QPointer<QObject> shown(dialog);
  const QPointer<QDialog> modal(qobject_cast<QDialog*>(dialog));
  if (modal != nullptr) modal->setResult(QDialog::Rejected);
  automation::callByName(dialog, QStringLiteral("Edit"));
  if (shown.isNull()) return true;
  bool cancelled = library().bEditCancelled;
  if (modal != nullptr && modal->result() != QDialog::Accepted) cancelled = true;
  return cancelled;
}

bool isLockableInput(const QWidget* widget) {
  return isTextBox(widget) || isComboBox(widget) || isCommandButton(widget);
}

// The inner parts of an input (the line edit of a drop-down or a date box)
// follow their input and are not controls of the dialog of their own.
bool isInsideInput(const QWidget* widget, const QWidget* dialog) {
  for (const QWidget* parent = widget->parentWidget(); parent != nullptr && parent != dialog;
       parent = parent->parentWidget()) {
    if (isTextBox(parent) || isComboBox(parent)) return true;
  }
  return false;
}

}  // namespace

void registerEditDialog(const QString& dialogName, EditDialogFactory factory) {
  dialogRegistry().factories.insert(dialogName, std::move(factory));
}

QObject* editDialog(const QString& dialogName) {
  DialogRegistry& registry = dialogRegistry();
  if (QObject* existing = registry.instances.value(dialogName)) return existing;
  const auto factory = registry.factories.find(dialogName);
  if (factory == registry.factories.end() || !*factory) return nullptr;
  std::unique_ptr<QObject> made = (*factory)();
  if (!made) return nullptr;
  if (!registry.cleanupScheduled && QCoreApplication::instance() != nullptr) {
    qAddPostRoutine(releaseAtApplicationEnd);
    registry.cleanupScheduled = true;
  }
  QObject* dialog = made.release();
  registry.instances.insert(dialogName, dialog);
  return dialog;
}

void releaseEditDialogs() {
  DialogRegistry& registry = dialogRegistry();
  const auto instances = std::exchange(registry.instances, {});
  for (const QPointer<QObject>& dialog : instances) delete dialog.data();
}

QString editDialogName(qint16 kind) {
  const auto target = editTarget(kind, 0, 0, 0, 0, 0, 0);
  return target ? QLatin1String(target->dialog) : QString();
}

bool EditEntry(QObject* caller, qint16 kind, qint32 templateId, qint32 recordId, OleDate dateFrom,
               OleDate dateUntil, OleDate timeFrom, OleDate timeUntil, qint16 currentField, qint16 lastKey,
               bool addNew, bool locked, const QString& databaseName, const QString& password) {
  // One operation of the caller: the host may destroy it while its dialog is
  // shown, and then nothing of it is touched afterwards.
  bool edited = false;
  automation::runOperation(caller, [&] {
    edited = [&]() -> bool {
      const auto target = editTarget(kind, templateId, recordId, dateFrom, dateUntil, timeFrom, timeUntil);
      QObject* dialog = target ? editDialog(QLatin1String(target->dialog)) : nullptr;
      // Without a dialog nothing was edited: the caller is not refreshed.
      if (dialog == nullptr) return false;
      // Each dialog exists once. While it is shown (a host's call in an event
      // that runs meanwhile) it is not bound to another entry: the user's entry
      // and what its store writes stay the one it was opened for.
      if (auto* shown = qobject_cast<QWidget*>(dialog); shown != nullptr && shown->isVisible()) return false;
      library().bEditCancelled = false;

      if (kind == kEntryGlucose || kind == kEntryGlucoseAlias) {
        if (const auto unit = automation::getByName(caller, QStringLiteral("bgUnit")))
          automation::setByName(dialog, QStringLiteral("bgUnit"), unit.value());
      }
      const QString kindText = loadres(target->kindTextNumber).value_or(QString());

      const QString file = databaseName.isEmpty() ? callerText(caller, "DatabaseName") : databaseName;
      // The caller may be destroyed while its dialog is shown (its window closed
      // in the dialog's event loop): what the user confirmed is the dialog's to
      // store, and the caller's operation ends when the dialog returns, touching
      // nothing of the caller.
      bool cancelled = true;
      {
        // While the dialog is shown the entry's file opens with its own password
        // (that of the moment when none is given), whatever password the host
        // names meanwhile; other files open with the host's. The caller's
        // refresh below reads the file named now, with the library's password.
        const database::HeldFile held(password.isEmpty() ? database::EntryFile::named(file)
                                                         : database::EntryFile(file, password));
        bindDialog(dialog, caller, databaseName);
        handOverContext(dialog, templateId, recordId, dateFrom, currentField, lastKey, addNew);
        applyLockAndCaption(dialog, locked, kindText);
        fillLists(dialog, caller, file, kind);
        automation::errorState().clear();
        if (QObject* binding = formMember(dialog, "Data1"))
          automation::setByName(binding, QStringLiteral("RecordSource"), target->recordSource);

        // The dialog's event loop is the host's turn, whatever dialog was
        // registered under the name.
        cancelled = automation::hostCode([dialog] { return showDialog(dialog); });
      }
      bool changed = false;
      if (!cancelled) {
        automation::callByName(caller, QStringLiteral("RefreshData"));
        changed = true;
      }
      library().bEditCancelled = false;
      return changed;
    }();
  });
  return edited;
}

void LockFormControls(QWidget* dialog, bool lock) {
  if (dialog == nullptr) return;
  for (QWidget* control : dialog->findChildren<QWidget*>()) {
    if (isLockableInput(control) && !isInsideInput(control, dialog)) control->setEnabled(!lock);
  }
  if (auto* cancel = qobject_cast<QWidget*>(controlArrayElement(dialog, "Command1", 1)))
    cancel->setEnabled(true);
  if (auto* panel = qobject_cast<QWidget*>(formMember(dialog, "contLocked"))) panel->setVisible(lock);
}

void SetGridEditMode(QObject* grid, qint16 editMode) {
  if (grid == nullptr) return;
  const bool inDialog = editMode != 0;
  automation::setByName(grid, QStringLiteral("MarqueeStyle"), QVariant(inDialog ? 4 : 1));
  automation::setByName(grid, QStringLiteral("RecordSelectors"), QVariant(!inDialog));
  automation::setByName(grid, QStringLiteral("MultiSelect"), QVariant(0));
  automation::callByName(grid, QStringLiteral("Refresh"));
}

}  // namespace zevaro::common
