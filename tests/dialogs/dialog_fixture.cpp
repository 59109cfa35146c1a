/*
 * Drives the real edit dialogs the way a user would and reads back what they stored. SetUp
 * replaces the process-wide library state with one made for the test, and TearDown puts the old
 * state back. In between, open() queues the user's steps before it calls the dispatcher, so they
 * run in the event loop of the dialog that call shows. The SQL helpers open the database anew on
 * each call and so read the file, not values held by a dialog.
 */
#include "dialog_fixture.h"

#include <QTimer>

#include "common/form_controls.h"
#include "dialogs/edit_dispatcher.h"
#include "dialogs/register_dialogs.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_date.h"
#include "platform/jet/database.h"
#include "platform/jet/db_engine.h"
#include "platform/jet/recordset.h"
#include "platform/language/language_dll.h"

namespace dialogs_test {

using namespace zevaro;

namespace {

// Maps text numbers to the German texts. Tests compare message boxes with them word for word, so a
// changed wording needs the same change in the expected strings. The %1 is a placeholder: text 600
// filled with 10.12.2000 ends in "z. B. 10.12.2000."
QHash<int, QString> languageTexts() {
  return {
      {600, "Bitte geben Sie ein gültiges Datum ein, z. B. %1."},
      {627, "Die Daten können nicht gespeichert werden."},
      {629, "Bitte geben Sie einen gültigen Wert ein."},
      {658, "Ungültige Uhrzeit, z. B. %1"},
      {684, "Bitte geben Sie einen Wert in %1 ein."},
      {860, "F+"},
      {861, "P+"},
      {866, "K+"},
      {900, "&OK"},
      {901, "&Abbrechen"},
      {934, "..."},
      {1256, "Kontrolle"},
      {1463, "Fehler"},
      {1464, "Prüfen"},
      {4359, "OAD 1:"},
      {4360, "OAD 2:"},
      {4361, "OAD 3:"},
      {5500, "Blutzuckerwerte eingeben"},
      {5501, "Uhrzeit:"},
      {5502, "Wert:"},
      {5503, "Datum:"},
      {5504, "Ereignis:"},
      {5505, "Bemerkung:"},
      {5506, "Datensatz ist gesperrt"},
      {5507, "gemessen mit:"},
      {5520, "Blutdruckwerte eingeben"},
      {5532, "Summe"},
      {5533, "geändert"},
      {5560, "Arztbesuch"},
      {5590, "Medikamente eingeben"},
      {5600, "Sportliche Aktivitäten eingeben"},
      {6047, "Hausarzt"},
      {9603, "Die Einträge konnten nicht gelesen werden."},
      {6048, "Diabetologe"},
      {6049, "Augenarzt"},
      {6050, "Nephrologe"},
      {6051, "Frauenarzt"},
      {6052, "Kardiologe"},
      {6053, "Neurologe"},
      {6054, "Fußambulanz"},
      {6055, "Urologe"},
      {5610, "Blutzuckerwert"},
      {5611, "Blutdruckwert"},
      {5614, "Mahlzeit"},
      {5618, "Medikament"},
      {5620, "Arztbesuch"},
      {5621, "%1 (gesperrt)"},
      {5622, "%1 bearbeiten"},
  };
}

}  // namespace

void DialogTest::SetUp() {
  // Has to come before the assignments below, because TearDown restores the library from this
  // copy.
  saved_ = common::library();
  common::library().objLanguage = std::make_shared<language::LanguageDLL>(languageTexts());
  common::library().sDBPassword = db.password();
  common::library().bLockImported = false;
  common::library().bEditCancelled = false;
  user = std::make_unique<ui::ScriptedUiService>();
  // Dialogs kept from an earlier test are released before the registration, and both steps follow
  // the language and password settings above.
  common::releaseEditDialogs();
  zevaro::dialogs::registerRecordEditDialogs();
  caller.DatabaseName = db.path();
}

// The dialogs go first, while the scripted user and the test's library state still exist; the
// saved state returns last.
void DialogTest::TearDown() {
  common::releaseEditDialogs();
  user.reset();
  common::library() = saved_;
}

Outcome DialogTest::open(const Opening& opening, const std::function<void(QDialog&)>& steps) {
  Outcome outcome;
  // EditEntry does not return until the dialog is closed, so the steps must be queued beforehand.
  // The zero timer fires as soon as the dialog's event loop runs.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(common::editDialog(common::editDialogName(opening.kind)));
    if (dialog == nullptr || !dialog->isVisible()) {
      ADD_FAILURE() << "the dialog is not shown";
      if (dialog != nullptr) dialog->reject();
      return;
    }
    steps(*dialog);
    // A dialog left visible would keep EditEntry from returning. Rejecting it ends the call, and
    // stayedOpen tells the test that OK was refused.
    if (dialog->isVisible()) {
      outcome.stayedOpen = true;
      dialog->reject();
    }
  });
  // The same day serves as both ends of the period, with times from 0 (midnight) to 23:59, which
  // is about 0.9993 as a fraction of a day.
  const double day = zevaro::testing::PatientDb::date(opening.day);
  outcome.changed = common::EditEntry(&caller, opening.kind, opening.templateId, opening.recordId, day, day,
                                      0, automation::toOleTime(QTime(23, 59)), opening.currentField,
                                      opening.lastKey, opening.addNew, opening.locked);
  return outcome;
}

// The buttons form a control array named Command1, with OK at index 0 and Cancel at index 1. The
// result is null if that element is not a push button.
QPushButton* DialogTest::okButton(QDialog& dialog) {
  return qobject_cast<QPushButton*>(common::controlArrayElement(&dialog, "Command1", 0));
}

QPushButton* DialogTest::cancelButton(QDialog& dialog) {
  return qobject_cast<QPushButton*>(common::controlArrayElement(&dialog, "Command1", 1));
}

void DialogTest::clickOk(QDialog& dialog) {
  QTest::mouseClick(okButton(dialog), Qt::LeftButton);
}

// Clearing depends on the widget type; without it, typing 110 into a box showing 120 would add to
// the old text. The keys are sent one by one, so the widget's key handling runs, which setText
// would bypass. A list that is not editable is not cleared.
void DialogTest::type(QWidget* input, const QString& text) {
  if (auto* line = qobject_cast<QLineEdit*>(input)) line->clear();
  if (auto* box = qobject_cast<QPlainTextEdit*>(input)) box->clear();
  if (auto* list = qobject_cast<QComboBox*>(input); list && list->isEditable()) list->setEditText(QString());
  QTest::keyClicks(input, text);
}

// Gives an invalid QVariant when the file does not open, a Jet null when the query yields no row,
// and otherwise the field of the first row. The database is opened read-only.
QVariant DialogTest::value(const QString& sql, const char* field) const {
  auto engine = jet::DBEngine::create(QStringLiteral("DAO.DBEngine.36"));
  auto database =
      engine->OpenDatabase(db.path(), false, true, QStringLiteral("MS Access;pwd=") + db.password());
  if (!database) return QVariant();
  auto rows = database->OpenRecordset(sql, jet::dbOpenSnapshot);
  if (!rows || rows->isEOF()) return jet::jetNull();
  return rows->Fields(QLatin1String(field));
}

void DialogTest::execute(const QString& sql) const {
  auto engine = jet::DBEngine::create(QStringLiteral("DAO.DBEngine.36"));
  auto database =
      engine->OpenDatabase(db.path(), false, false, QStringLiteral("MS Access;pwd=") + db.password());
  // Ends only this function; the calling test carries on with the failure recorded.
  ASSERT_TRUE(database != nullptr);
  EXPECT_TRUE(database->Execute(sql)) << sql.toStdString();
}

int DialogTest::count(const QString& table) const {
  // The alias n gives the computed column a name to fetch it by. A file that does not open counts
  // as 0.
  return value(QStringLiteral("SELECT count(*) AS n FROM ") + table, "n").toInt();
}

QStringList DialogTest::messages() const {
  QStringList texts;
  for (const auto& box : user->messages()) texts << box.text;
  return texts;
}

QString timeText(const QVariant& oleTime) {
  const auto value = automation::cDbl(oleTime);
  // Null is tested separately from the conversion, so a missing time reads "(none)" and not
  // midnight. A value of 0.3125 gives 07:30.
  if (!value || oleTime.isNull()) return QStringLiteral("(none)");
  return automation::oleToTime(value.value()).toString(QStringLiteral("hh:mm"));
}

// Day and month carry no leading zeros, unlike in the dialogs' date box: 38053 gives 7.3.2004.
// Null or a value that is no number gives "(none)".
QString dateText(const QVariant& oleDate) {
  const auto value = automation::cDbl(oleDate);
  if (!value || oleDate.isNull()) return QStringLiteral("(none)");
  return automation::oleToDate(value.value()).toString(QStringLiteral("d.M.yyyy"));
}

}  // namespace dialogs_test
