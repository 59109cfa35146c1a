#include "grid_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include "database/entry_file.h"
#include "database/reader_session.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/ole_format.h"

namespace zevaro::grids::testing {

// Returns at once instead of waiting for a user, leaving a line in the log and the file with its
// password for the test to check.
void DialogStandIn::Edit() {
  log_->append(QStringLiteral("Edit id=%1 addnew=%2 locked=%3 field=%4")
                   .arg(id)
                   .arg(bAddnew)
                   .arg(bIsLocked)
                   .arg(iCurrentField));
  // The file and the password it is opened with while the dialog is shown.
  files_->append(binding_->DatabaseName + QLatin1Char('|') +
                 database::passwordToOpen(binding_->DatabaseName));
  // The flag is read through a pointer at the moment of the call, so a test can still set it after
  // the dialogs are registered. It is only ever raised here, not cleared.
  if (*cancel_) common::library().bEditCancelled = true;
}

// The former language object is saved in the initializer, before the body replaces it. Nested
// instances must therefore end in reverse order, or an older set of texts is put back too late.
LanguageTexts::LanguageTexts() : previous_(common::library().objLanguage) {
  // Ids 5713 and 5792 share the text "Puls", so a comparison by text cannot tell them apart.
  QHash<int, QString> texts{
      {600, "Datum? z. B. %1"},
      {627, "Nicht speicherbar"},
      {629, "Druck ungültig"},
      {658, "Zeit? z. B. %1"},
      {688, "Gesperrt"},
      {689, "Wert in %1 ungültig"},
      {690, "Löschen: %1?"},
      {691, "Fehlt: %1"},
      {1014, "Zeit"},
      {1025, "Datum"},
      {1026, "Gerät"},
      {1027, "Ereignis"},
      {1028, "Bemerkung"},
      {2007, "Speichere %1"},
      {2009, "Lade"},
      {5711, "Systole"},
      {5712, "Diastole"},
      {5713, "Puls"},
      {5753, "Ansehen"},
      {5754, "Bearbeiten"},
      {5755, "BZ [%1]"},
      {5760, "Neu"},
      {5761, "Edit"},
      {5762, "Löschen"},
      {5790, "Sys"},
      {5791, "Dia"},
      {5792, "Puls"},
      {9601, "Zeile %1 nicht gespeichert"},
      {9602, "Zeile %1 (%2) abgelehnt"},
      {9603, "Nicht gelesen"},
      {800, "kein Ereignis"},
      {801, "nüchtern"},
      {802, "vor dem Essen"},
  };
  common::library().objLanguage = std::make_shared<language::LanguageDLL>(std::move(texts));
}

LanguageTexts::~LanguageTexts() {
  common::library().objLanguage = previous_;
}

GridFixture::GridFixture() {
  common::library().sDBPassword = db.password();
  common::library().bLockImported = false;
  for (const char* name : {"frmBGEdit", "frmBPEdit"}) {
    common::registerEditDialog(QLatin1String(name), [this] {
      return std::unique_ptr<QObject>(new DialogStandIn(dialogLog, &cancelDialog, dialogFiles));
    });
  }
}

// Drops the factories that hold a pointer to this fixture before its members go away.
GridFixture::~GridFixture() {
  common::releaseEditDialogs();
}

// A failed assertion leaves only this function; the caller carries on unless it checks for the
// failure itself.
void GridFixture::show(MeasurementGrid& control) {
  control.resize(900, 300);
  control.show();
  control.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&control));
}

QStringList GridFixture::stored(const QString& table) {
  return stored(db, table);
}

// Any table other than glucose gets the blood pressure columns, so other tables need the overload
// that takes a column list. The column order is the order of the fields in each result line.
QStringList GridFixture::stored(const zevaro::testing::PatientDb& file, const QString& table) {
  const bool glucose = table == QLatin1String("glucose");
  const QStringList columns = glucose
                                  ? QStringList{"vdate",     "vtime",   "value", "event", "comment", "method",
                                                "bloodtype", "extdata", "mark",  "flag",  "importid"}
                                  : QStringList{"vdate",   "vtime",  "BPSys",   "BPDia", "BPPulse", "event",
                                                "comment", "method", "extdata", "flag",  "importid"};
  return stored(file, table, columns);
}

QStringList GridFixture::stored(const QString& table, const QStringList& columns, const QString& condition) {
  return stored(db, table, columns, condition);
}

QStringList GridFixture::stored(const zevaro::testing::PatientDb& file, const QString& table,
                                const QStringList& columns, const QString& condition) {
  QStringList result;
  // Read with the file's own password, whatever file the host named.
  const database::PasswordOfFile password({file.path(), file.password()});
  database::ReaderSession session(file.path(), true);
  // The condition goes into the SQL as written, without the word WHERE and with its values already
  // quoted.
  const QString where = condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition;
  // ID breaks ties between rows of the same date and time, which keeps the expected order stable.
  database::ReaderQuery query =
      session.open(QStringLiteral("SELECT * FROM %1%2 ORDER BY vdate, vtime, ID").arg(table, where));
  // A failed query gives one telling line, so it cannot pass for an empty table, which gives an
  // empty list.
  if (!query.isOpen()) return {QStringLiteral("not readable")};
  for (query.moveFirst(); !query.atEnd(); query.moveNext()) {
    QStringList cells;
    for (const QString& column : columns) {
      const QVariant value = query.field(column);
      // Date and time get a fixed text form: with the columns vdate, vtime and value, 120 on 7
      // March 2004 at 07:30 reads "07.03.2004|07:30|120".
      if (column == QLatin1String("vdate")) {
        cells << automation::oleFormat(value, QStringLiteral("dd.mm.yyyy"));
      } else if (column == QLatin1String("vtime")) {
        cells << automation::oleFormat(value, QStringLiteral("hh:nn"));
      } else {
        cells << value.toString();
      }
    }
    result << cells.join(QLatin1Char('|'));
  }
  return result;
}

namespace {

// One character as its key: ASCII through its key code, any other (an
// umlaut) as the key of its capital with the character as the key's text.
void typeCharacter(QWidget* widget, QChar character) {
  if (character.unicode() < 0x80) {
    QTest::keyClick(widget, character.toLatin1());
  } else {
    // For "ü" (U+00FC) the capital is U+00DC, which is also the value of Qt's key code for that
    // letter.
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(character.toUpper().unicode()), QString(character),
                        Qt::NoModifier);
  }
}

}  // namespace

// The text must not be empty, since its first character is the key that opens the editor. For
// "120" the grid receives "1" and the editor "2" and "0".
void GridFixture::type(MeasurementGrid& control, int row, int column, const QString& text, bool enter) {
  grid::UnboundGrid* grid = control.grid();
  grid->setFocus();
  grid->setRow(row);
  grid->setCol(column);
  typeCharacter(grid, text.at(0));
  if (QLineEdit* editor = grid->cellEditor()) {
    for (const QChar character : text.mid(1)) typeCharacter(editor, character);
    if (enter) QTest::keyClick(editor, Qt::Key_Return);
    return;
  }
  // A list floated over the cell: a text of more than the one key that
  // opened it goes into the list, typed into the edit field of a list that
  // takes text, else as keys that pick the entry.
  QWidget* focus = QApplication::focusWidget();
  auto* list = qobject_cast<QComboBox*>(focus);
  // The focus may lie in the edit field inside the list, whose parent is then the list itself.
  if (list == nullptr && focus != nullptr) list = qobject_cast<QComboBox*>(focus->parentWidget());
  // A single character ends here, and Enter is not sent even when asked for.
  if (list == nullptr || !list->isVisible() || text.size() < 2) return;
  QWidget* target = list->isEditable() ? static_cast<QWidget*>(list->lineEdit()) : list;
  // The whole text is typed again, first character included, so whatever the opening key left in
  // the field is selected to be overwritten.
  if (list->isEditable()) list->lineEdit()->selectAll();
  for (const QChar character : text) typeCharacter(target, character);
  if (enter) QTest::keyClick(target, Qt::Key_Return);
}

// Sets the grid up for one day from 00:00 to 23:59 but loads nothing; RefreshData has to follow.
void GridFixture::prepare(MeasurementGrid& control, const QDate& day) {
  control.initProperties();
  control.setDatabaseName(db.path());
  control.setdatefrom(automation::toOleDate(day));
  control.setDateUntil(automation::toOleDate(day));
  control.setTimeFrom(0.0);
  control.setTimeUntil(automation::toOleTime(QTime(23, 59)));
  control.setEditMode(0);
}

void GridFixture::openOver(MeasurementGrid& control, const zevaro::testing::PatientDb& file,
                           const QDate& day) {
  common::library().sDBPassword = file.password();
  prepare(control, day);
  // Must come after prepare(), which names the fixture's own database. The password was set
  // beforehand so that it already matches this file when the grid loads.
  control.setDatabaseName(file.path());
  show(control);
  control.RefreshData();
}

void GridFixture::preferredInsulin(const char* name, int bolus, int basal, bool rapid, bool selectable,
                                   int order) {
  db.row("PreferredInsulin", {{"pat_id", 0},
                              {"desc", QString::fromUtf8(name)},
                              {"bolusie", bolus},
                              {"basalie", basal},
                              {"rapid", rapid},
                              {"bSelectable", selectable},
                              {"iSortOrder", order}});
}

QStringList GridFixture::messageTexts() const {
  QStringList texts;
  for (const ui::MessageBox& box : ui.messages()) texts << box.text;
  return texts;
}

}  // namespace zevaro::grids::testing
