// What the edit dialogs keep and refuse: inputs that are no date or do not
// fit their field, a file that refuses the write, a record gone since the
// opening, stored codes the lists do not offer, meal items and passwords.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QTime>
#include <QTimer>

#include "common/form_controls.h"
#include "database/reader_session.h"
#include "dialog_fixture.h"
#include "dialogs/edit_dispatcher.h"
#include "dialogs/register_dialogs.h"
#include "platform/automation/ole_conversions.h"
#include "platform/grid/unbound_grid.h"

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace dialogs_test {
namespace {

using zevaro::common::kEntryGlucose;
using zevaro::common::kEntryMeal;
using zevaro::common::kEntryMedication;
using zevaro::common::kEntrySport;
using zevaro::common::library;
using zevaro::testing::PatientDb;

class DialogMends : public DialogTest {};

TEST_F(DialogMends, TextsThatAreNoDateOrDoNotFitTheirFieldAreRefused) {
  struct Case {
    qint16 kind;
    const char* input;
    const char* typed;
    const char* message;
    const char* table;
  };
  const Case cases[] = {
      {kEntryGlucose, "txtDate", "31.02.2004", "Bitte geben Sie ein gültiges Datum ein, z. B. 10.12.2000.",
       "glucose"},
      {kEntryGlucose, "txtDate", "abc", "Bitte geben Sie ein gültiges Datum ein, z. B. 10.12.2000.",
       "glucose"},
      {kEntryGlucose, "txtValue", "1e40", "Bitte geben Sie einen Wert in mg/dl ein.", "glucose"},
      {kEntryMedication, "txtValue", "1e40", "Bitte geben Sie einen gültigen Wert ein.", "medicaldata"},
      {kEntryMedication, "txtDate", "31.02.2004", "Bitte geben Sie ein gültiges Datum ein, z. B. 10.12.2000.",
       "medicaldata"},
      {kEntrySport, "txtDate", "abc", "Bitte geben Sie ein gültiges Datum ein, z. B. 10.12.2000.",
       "activities"},
      // Texts that read as day 0, which no period shows.
      {kEntryGlucose, "txtDate", "12:00", "Bitte geben Sie ein gültiges Datum ein, z. B. 10.12.2000.",
       "glucose"},
      {kEntryMedication, "txtDate", "30.12.1899", "Bitte geben Sie ein gültiges Datum ein, z. B. 10.12.2000.",
       "medicaldata"},
      {kEntrySport, "txtDate", "0:00", "Bitte geben Sie ein gültiges Datum ein, z. B. 10.12.2000.",
       "activities"},
  };
  for (const Case& c : cases) {
    freshUser();
    const int before = count(c.table);
    QString focus;
    const Outcome outcome = open(opening(c.kind, 0, true), [&](QDialog& dialog) {
      if (auto* value = dialog.findChild<QLineEdit*>("txtValue")) type(value, "5");
      if (auto* desc = dialog.findChild<QComboBox*>("cbMeds")) desc->setEditText("Metformin");
      if (auto* until = dialog.findChild<QLineEdit*>("txtTimeUntil")) type(until, "1100");
      type(child<QLineEdit>(dialog, "txtTime"), "1000");
      type(child<QLineEdit>(dialog, c.input), c.typed);
      clickOk(dialog);
      if (dialog.isVisible()) focus = dialog.focusWidget()->objectName();
    });
    EXPECT_TRUE(outcome.stayedOpen) << c.input << " " << c.typed;
    EXPECT_FALSE(outcome.changed);
    EXPECT_EQ(focus, c.input) << c.typed;
    EXPECT_EQ(messages(), QStringList{c.message}) << c.typed;
    EXPECT_EQ(count(c.table), before) << c.typed;
  }
}

TEST_F(DialogMends, AWriteTheFileRefusesKeepsTheDialogOpenAndReportsNoChange) {
  db.refuseInserts("glucose", "NEW.value = 121");
  Outcome outcome = open(opening(kEntryGlucose, 0, true), [&](QDialog& dialog) {
    type(child<QLineEdit>(dialog, "txtValue"), "121");
    clickOk(dialog);
    EXPECT_TRUE(dialog.isVisible());
  });
  EXPECT_TRUE(outcome.stayedOpen);
  EXPECT_FALSE(outcome.changed);
  EXPECT_EQ(caller.refreshes, 0);
  EXPECT_EQ(messages(), QStringList{"Die Daten können nicht gespeichert werden."});
  EXPECT_EQ(count("glucose"), 0);

  // The record to edit went from the file while the dialog was open.
  freshUser();
  db.glucose("3/7/2004", "07:30", 120);
  const auto id = qint32(db.lastId());
  outcome = open(opening(kEntryGlucose, id), [&](QDialog& dialog) {
    execute(QStringLiteral("DELETE FROM glucose WHERE ID=%1").arg(id));
    type(child<QLineEdit>(dialog, "txtValue"), "130");
    clickOk(dialog);
  });
  EXPECT_TRUE(outcome.stayedOpen);
  EXPECT_FALSE(outcome.changed);
  EXPECT_EQ(messages(), QStringList{"Die Daten können nicht gespeichert werden."});
  EXPECT_EQ(count("glucose"), 0);
}

// Each dialog exists once. A host that, in an event running while the dialog
// is shown, asks for it for an entry of another file is refused: the dialog
// stays on its entry and stores into it, and the other file is not touched.
TEST_F(DialogMends, ADialogShownIsNotTakenForAnotherEntry) {
  db.glucose("3/7/2004", "08:00", 100);
  const auto id = qint32(db.lastId());
  PatientDb other(QStringLiteral("other-pw"));
  other.glucose("3/7/2004", "09:00", 200);
  QFile otherFile(other.path());
  ASSERT_TRUE(otherFile.open(QIODevice::ReadOnly));
  const QByteArray otherBefore = otherFile.readAll();
  otherFile.close();
  Caller host;
  host.DatabaseName = other.path();
  const Outcome outcome = open(opening(kEntryGlucose, id), [&](QDialog& dialog) {
    const double day = PatientDb::date(QStringLiteral("3/7/2004"));
    EXPECT_FALSE(zevaro::common::EditEntry(&host, kEntryGlucose, 0, qint32(other.lastId()), day, day, 0,
                                           zevaro::automation::toOleTime(QTime(23, 59)), 0, 0, false, false,
                                           other.path(), other.password()));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(child<QLineEdit>(dialog, "txtValue")->text(), "100");
    type(child<QLineEdit>(dialog, "txtValue"), "110");
    clickOk(dialog);
  });
  EXPECT_TRUE(outcome.changed);
  EXPECT_EQ(value(QStringLiteral("SELECT * FROM glucose WHERE ID=%1").arg(id), "value").toInt(), 110);
  EXPECT_EQ(host.refreshes, 0);
  ASSERT_TRUE(otherFile.open(QIODevice::ReadOnly));
  EXPECT_EQ(otherFile.readAll(), otherBefore);
}

// While a dialog is shown for an entry of one file (its own password), the
// host names another file with its password: the host's reads of that file
// open, and the dialog stores into its entry's file, whatever password the
// host writes meanwhile; that password stays the library's afterwards.
TEST_F(DialogMends, TheEntrysFileKeepsItsPasswordWhileTheDialogIsShown) {
  db.glucose("3/7/2004", "08:00", 100);
  const auto glucoseId = qint32(db.lastId());
  db.meal("3/7/2004", "12:00", 3, "Mittag").mealItem("Brot", 2, 20);
  const auto mealId = qint32(db.lastId());
  PatientDb other(QStringLiteral("other-pw"));
  other.glucose("3/7/2004", "08:00", 200);
  const double day = PatientDb::date(QStringLiteral("3/7/2004"));
  const auto edit = [&](qint16 kind, qint32 id, const std::function<void(QDialog&)>& change) {
    library().sDBPassword = other.password();  // the host shows the other file
    bool hostRead = false;
    bool stayedOpen = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(zevaro::common::editDialog(zevaro::common::editDialogName(kind)));
      ASSERT_TRUE(dialog != nullptr && dialog->isVisible());
      zevaro::database::ReaderSession read(other.path(), true);
      hostRead = read.open(QStringLiteral("SELECT * FROM glucose")).isOpen();
      library().sDBPassword = QStringLiteral("third-pw");
      change(*dialog);
      clickOk(*dialog);
      stayedOpen = dialog->isVisible();
      if (stayedOpen) dialog->reject();
    });
    const bool changed = zevaro::common::EditEntry(&caller, kind, 0, id, day, day, 0,
                                                   zevaro::automation::toOleTime(QTime(23, 59)), 0, 0, false,
                                                   false, db.path(), db.password());
    EXPECT_TRUE(hostRead);
    EXPECT_FALSE(stayedOpen);
    EXPECT_TRUE(changed);
    EXPECT_EQ(library().sDBPassword, QStringLiteral("third-pw"));
    library().sDBPassword = db.password();
  };
  edit(kEntryGlucose, glucoseId, [&](QDialog& dialog) { type(child<QLineEdit>(dialog, "txtValue"), "110"); });
  EXPECT_EQ(value(QStringLiteral("SELECT * FROM glucose WHERE ID=%1").arg(glucoseId), "value").toInt(), 110);
  edit(kEntryMeal, mealId, [&](QDialog& dialog) {
    auto* grid = dialog.findChild<zevaro::grid::UnboundGrid*>("grid");
    grid->setRow(0);
    grid->setCol(0);
    grid->setCellText(0, "Birne");
    grid->updateRow();
  });
  EXPECT_EQ(value(QStringLiteral("SELECT * FROM detailed_intakes"), "desc").toString(), "Birne");
}

TEST_F(DialogMends, AMealTheFileRefusesLosesNothing) {
  db.meal("3/7/2004", "12:00", 3, "Mittag").mealItem("Brot", 2, 20).mealItem("Apfel", 1, 10);
  const auto id = qint32(db.lastId());
  db.refuseInserts("detailed_intakes", "NEW.\"desc\" = 'Birne'");
  const Outcome outcome = open(opening(kEntryMeal, id), [&](QDialog& dialog) {
    auto* grid = dialog.findChild<zevaro::grid::UnboundGrid*>("grid");
    grid->setRow(1);
    grid->setCol(0);
    grid->setCellText(0, "Birne");
    grid->updateRow();
    clickOk(dialog);
  });
  EXPECT_TRUE(outcome.stayedOpen);
  EXPECT_FALSE(outcome.changed);
  EXPECT_EQ(messages(), QStringList{"Die Daten können nicht gespeichert werden."});
  EXPECT_EQ(count("intakes"), 1);
  EXPECT_EQ(count("detailed_intakes"), 2);
  EXPECT_EQ(value(QStringLiteral("SELECT * FROM detailed_intakes WHERE desc='Apfel'"), "be").toDouble(), 1.0);
}

TEST_F(DialogMends, MealItemsKeepWaterDashesAndRefuseTextsInAmounts) {
  db.meal("3/7/2004", "12:00", 2, "Saft").mealItem("-", 2, 20);
  const auto id = qint32(db.lastId());
  execute("UPDATE detailed_intakes SET wasser=150");
  const Outcome outcome = open(opening(kEntryMeal, id), [&](QDialog& dialog) {
    auto* grid = dialog.findChild<zevaro::grid::UnboundGrid*>("grid");
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), "-");
    // A new item with an amount that is no number: refused in the cell, the
    // row stays.
    grid->setFocus();
    grid->setRow(1);
    grid->setCol(0);
    QTest::keyClicks(grid, "K");
    QTest::keyClicks(grid->cellEditor(), "ekse");
    QTest::keyClick(grid->cellEditor(), Qt::Key_Tab);
    QTest::keyClick(grid, Qt::Key_1);
    QTest::keyClicks(grid->cellEditor(), "x");
    QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
    EXPECT_NE(grid->cellEditor(), nullptr);
    EXPECT_EQ(messages(), QStringList{"Bitte geben Sie einen gültigen Wert ein."});
    QTest::keyClick(grid->cellEditor(), Qt::Key_Backspace);
    QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
    clickOk(dialog);
  });
  EXPECT_TRUE(outcome.changed);
  const QString juice = QStringLiteral("SELECT * FROM detailed_intakes WHERE desc='-'");
  EXPECT_FLOAT_EQ(value(juice, "wasser").toFloat(), 150);
  EXPECT_FLOAT_EQ(value(juice, "be").toFloat(), 2);
  const QString biscuit = QStringLiteral("SELECT * FROM detailed_intakes WHERE desc='Kekse'");
  EXPECT_FLOAT_EQ(value(biscuit, "be").toFloat(), 1);
  EXPECT_DOUBLE_EQ(value("SELECT * FROM intakes", "value").toDouble(), 3.0);
}

// Items without a description whose only amount is fibre or water (brought by
// the food manager or another program; the grid shows neither) are items, not
// the empty row the grid leaves: a save keeps them with their amounts.
TEST_F(DialogMends, MealItemsWithOnlyFibreOrWaterAreKept) {
  db.meal("3/7/2004", "12:00", 2, "Brot").mealItem("Brot", 2, 20);
  const auto id = qint32(db.lastId());
  db.row("detailed_intakes", {{"lID", id}, {"desc", ""}, {"ballast", 4.5}});
  db.row("detailed_intakes", {{"lID", id}, {"desc", ""}, {"wasser", 200}});
  const Outcome outcome = open(opening(kEntryMeal, id), [&](QDialog& dialog) {
    type(child<QLineEdit>(dialog, "txtTime"), "1230");
    clickOk(dialog);
  });
  ASSERT_TRUE(outcome.changed);
  EXPECT_EQ(count("detailed_intakes"), 3);
  const QString fibre = QStringLiteral("SELECT * FROM detailed_intakes WHERE ballast > 0 AND wasser IS NULL");
  EXPECT_FLOAT_EQ(value(fibre, "ballast").toFloat(), 4.5);
  EXPECT_TRUE(value(fibre, "be").isNull());
  const QString water = QStringLiteral("SELECT * FROM detailed_intakes WHERE wasser > 0 AND ballast IS NULL");
  EXPECT_FLOAT_EQ(value(water, "wasser").toFloat(), 200);
  EXPECT_DOUBLE_EQ(value("SELECT * FROM intakes", "value").toDouble(), 2.0);
}

TEST_F(DialogMends, AnImportedReadingKeepsItsDeviceAndLock) {
  db.glucose("3/7/2004", "07:30", 120, 0, 0, "importiert", 77);  // no device 77 is registered
  const auto id = qint32(db.lastId());
  open(opening(kEntryGlucose, id), [&](QDialog& dialog) {
    EXPECT_EQ(child<QComboBox>(dialog, "cbMethod")->currentData().toInt(), 77);
    clickOk(dialog);
  });
  EXPECT_EQ(value(QStringLiteral("SELECT * FROM glucose WHERE ID=%1").arg(id), "method").toInt(), 77);
}

// Every dialog asked to edit an entry that another control deleted says so,
// opens nothing and stores nothing: the dispatcher reports no change and
// does not refresh the caller. Patient B holds an entry of every kind under
// the same record ids, with another password; it is not touched. A caller
// without a period (zero dates) is turned away the same way, and no row is
// stored on day 0.
TEST_F(DialogMends, AnEntryThatIsGoneIsNotEditedAndNothingIsStored) {
  using zevaro::common::kEntryDoctorVisit;
  using zevaro::common::kEntryGlucoseAlias;
  using zevaro::common::kEntryInsulin;
  using zevaro::common::kEntryPressure;
  PatientDb b{QStringLiteral("kennwort-b")};
  const auto sportTemplate = [](PatientDb& file) {
    file.row("template_activities", {{"template_id", 1},
                                     {"vtime", PatientDb::time("08:00")},
                                     {"value", 20},
                                     {"desc", "Gymnastik"},
                                     {"event", 0},
                                     {"comment", ""},
                                     {"method", 0}});
  };
  struct Case {
    const char* name;
    qint16 kind;
    const char* table;
    qint32 templateId;
    std::function<void(PatientDb&)> add;
  };
  const std::vector<Case> cases{
      {"glucose", kEntryGlucose, "glucose", 0, [](PatientDb& f) { f.glucose("3/7/2004", "07:30", 120); }},
      {"glucose, every event", kEntryGlucoseAlias, "glucose", 0,
       [](PatientDb& f) { f.glucose("3/7/2004", "08:30", 130); }},
      {"pressure", kEntryPressure, "pressure", 0,
       [](PatientDb& f) { f.pressure("3/7/2004", "09:00", 140, 90, 70); }},
      {"insulin", kEntryInsulin, "insulin", 0, [](PatientDb& f) { f.insulin("3/7/2004", "07:00", 4, 0); }},
      {"meal", kEntryMeal, "intakes", 0, [](PatientDb& f) { f.meal("3/7/2004", "12:00", 3, "Mittag"); }},
      {"sport", kEntrySport, "activities", 0, [](PatientDb& f) { f.sport("3/7/2004", "18:00", 30, "Rad"); }},
      {"sport of a day template", kEntrySport, "template_activities", 1, sportTemplate},
      {"medication", kEntryMedication, "medicaldata", 0,
       [](PatientDb& f) { f.medication("3/7/2004", "08:00", 0.25, "Metformin"); }},
      {"doctor visit", kEntryDoctorVisit, "patdat_doctor", 0,
       [](PatientDb& f) { f.doctor("3/7/2004", "10:00", 1); }},
  };
  const auto bytesOfB = [&b] {
    QFile in(b.path());
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("not readable");
  };
  for (const Case& c : cases) {
    for (const bool withPeriod : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (withPeriod ? "" : ", caller without a period"));
      if (withPeriod) {
        c.add(db);
        c.add(b);
      }
      const auto id = qint32(db.lastId());
      ASSERT_EQ(id, qint32(b.lastId()));
      execute(QStringLiteral("DELETE FROM %1 WHERE ID=%2").arg(QLatin1String(c.table)).arg(id));
      const QByteArray bBefore = bytesOfB();
      const int before = count(QLatin1String(c.table));
      freshUser();
      caller.refreshes = 0;
      // A dialog that opens anyway is filled in and confirmed, as a user would.
      QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        ADD_FAILURE() << "a dialog was shown";
        for (auto* input : dialog->findChildren<QLineEdit*>()) {
          if (input->isEnabled() && input->text().isEmpty()) type(input, "5");
        }
        clickOk(*dialog);
        if (dialog->isVisible()) dialog->reject();
      });
      const double day = withPeriod ? PatientDb::date("3/7/2004") : 0;
      const double until = withPeriod ? zevaro::automation::toOleTime(QTime(23, 59)) : 0;
      const bool changed = zevaro::common::EditEntry(&caller, c.kind, c.templateId, id, day, day, 0, until, 0,
                                                     0, false, false);
      QApplication::processEvents();
      EXPECT_FALSE(changed);
      EXPECT_EQ(caller.refreshes, 0);
      EXPECT_EQ(messages(), QStringList{"Die Einträge konnten nicht gelesen werden."});
      EXPECT_EQ(count(QLatin1String(c.table)), before);
      EXPECT_TRUE(bytesOfB() == bBefore) << "patient B's file was written";
    }
  }
  for (const char* table :
       {"glucose", "pressure", "insulin", "intakes", "activities", "medicaldata", "patdat_doctor"}) {
    EXPECT_EQ(
        value(QStringLiteral("SELECT count(*) AS n FROM %1 WHERE vdate = 0").arg(QLatin1String(table)), "n")
            .toInt(),
        0)
        << table;
  }
}

// A new entry asked for by a caller without a period (day 0) proposes no
// day: OK asks for a date, and the entry is stored on the day typed.
TEST_F(DialogMends, ANewEntryWithoutAPeriodIsStoredOnTheDayTyped) {
  Opening noPeriod = opening(kEntryGlucose, 0, true);
  noPeriod.day = QStringLiteral("12/30/1899");
  QString proposed;
  const Outcome outcome = open(noPeriod, [&](QDialog& dialog) {
    proposed = child<QLineEdit>(dialog, "txtDate")->text();
    type(child<QLineEdit>(dialog, "txtValue"), "140");
    clickOk(dialog);
    EXPECT_TRUE(dialog.isVisible());
    type(child<QLineEdit>(dialog, "txtDate"), "07.03.2004");
    clickOk(dialog);
  });
  EXPECT_TRUE(proposed.isEmpty()) << proposed.toStdString();
  EXPECT_FALSE(outcome.stayedOpen);
  EXPECT_TRUE(outcome.changed);
  EXPECT_EQ(messages(), QStringList{"Bitte geben Sie ein gültiges Datum ein, z. B. 10.12.2000."});
  EXPECT_EQ(dateText(value(QStringLiteral("SELECT * FROM glucose"), "vdate")), "7.3.2004");
}

TEST(DialogPassword, APasswordWithSemicolonAndQuotesOpensTheFile) {
  PatientDb db(QStringLiteral("pa;ss'w\"ort"));
  db.glucose("3/7/2004", "07:30", 120);
  const auto id = qint32(db.lastId());
  zevaro::ui::ScriptedUiService user;
  const zevaro::common::LibraryState saved = library();
  library().sDBPassword = db.password();
  library().bLockImported = false;
  zevaro::common::releaseEditDialogs();
  zevaro::dialogs::registerRecordEditDialogs();
  Caller caller;
  caller.DatabaseName = db.path();
  QString shown;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* value = dialog->findChild<QLineEdit*>("txtValue");
    shown = value->text();
    value->setText("133");
    QTest::mouseClick(qobject_cast<QPushButton*>(zevaro::common::controlArrayElement(dialog, "Command1", 0)),
                      Qt::LeftButton);
  });
  EXPECT_TRUE(zevaro::common::EditEntry(&caller, kEntryGlucose, 0, id, 0, 0, 0, 0, 0, 0, false, false));
  EXPECT_EQ(shown, "120");
  EXPECT_EQ(user.messages().size(), 0);
  zevaro::common::releaseEditDialogs();
  library() = saved;
}

// An edit without a calling control (null caller, the file given): the
// dialog opens on the entry, OK stores what the user typed and the call says
// the entry changed; Cancel stores nothing and says so.
TEST_F(DialogMends, AnEditWithoutACallerStoresWhatTheUserConfirmed) {
  db.glucose("3/7/2004", "08:00", 100);
  const auto id = qint32(db.lastId());
  const struct {
    const char* name;
    bool ok;
    int stored;
  } cases[] = {{"OK", true, 110}, {"Cancel", false, 110}, {"OK again", true, 125}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool shown = false;
    QTimer::singleShot(0, [&] {
      auto* dialog =
          qobject_cast<QDialog*>(zevaro::common::editDialog(zevaro::common::editDialogName(kEntryGlucose)));
      ASSERT_TRUE(dialog != nullptr && dialog->isVisible());
      shown = true;
      type(child<QLineEdit>(*dialog, "txtValue"), QString::number(c.ok ? c.stored : 999));
      if (c.ok)
        clickOk(*dialog);
      else
        dialog->reject();
      if (dialog->isVisible()) dialog->reject();
    });
    const double day = PatientDb::date(QStringLiteral("3/7/2004"));
    const bool changed = zevaro::common::EditEntry(nullptr, kEntryGlucose, 0, id, day, day, 0,
                                                   zevaro::automation::toOleTime(QTime(23, 59)), 0, 0, false,
                                                   false, db.path());
    EXPECT_TRUE(shown);
    EXPECT_EQ(changed, c.ok);
    EXPECT_EQ(value(QStringLiteral("SELECT * FROM glucose WHERE ID=%1").arg(id), "value").toInt(), c.stored);
  }
}

}  // namespace
}  // namespace dialogs_test
