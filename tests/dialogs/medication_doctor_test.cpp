/*
 * Tests the dialogs for medication and for doctor's visits by filling in their widgets, pressing
 * OK and reading the newest or the named row. The medication part checks which amounts are
 * accepted and how the stored type follows from the name and the list of default drugs. The doctor
 * part checks how short times are completed, how types outside the list survive, and that the lock
 * for imported data does not apply.
 */
#include <QCheckBox>

#include "dialog_fixture.h"
#include "dialogs/edit_dispatcher.h"

namespace dialogs_test {
namespace {

using zevaro::common::kEntryDoctorVisit;
using zevaro::common::kEntryMedication;
using zevaro::common::library;

class MedicationDialog : public DialogTest {
 protected:
  // The position in this row gives the type stored with a medication, 1 to 3. The third name is
  // left empty so that its substitute can be tested.
  void SetUp() override {
    DialogTest::SetUp();
    db.row("DEFAULTOAD",
           {{"DefaultOAD1", "Metformin"}, {"DefaultOAD2", "Glibenclamid"}, {"DefaultOAD3", ""}});
  }
  // Descending order makes the newest row the first one read.
  QVariant last(const char* field, const char* table = "medicaldata") const {
    return value(QStringLiteral("SELECT * FROM %1 ORDER BY ID DESC").arg(table), field);
  }
  // The time field is not touched, so a new medication is stored at 00:00.
  void enter(const QString& amount, const QString& name, qint32 templateId = 0) {
    open(opening(kEntryMedication, 0, true, templateId), [&](QDialog& dialog) {
      type(child<QLineEdit>(dialog, "txtValue"), amount);
      child<QComboBox>(dialog, "cbMeds")->setEditText(name);
      clickOk(dialog);
    });
  }
};

TEST_F(MedicationDialog, AmountNameAndKind) {
  struct Case {
    const char* amount;
    const char* name;
    double stored;  // 0: refused
    int oadType;
  };
  // The type is found by an exact comparison: "metformin" and "Metformin " differ from the default
  // name in case or by a blank and get 0. "OAD 3" gives 3, because that is what the empty third
  // default is called in the list.
  for (const Case& c :
       {Case{"0,5", "Glibenclamid", 0.5, 2}, Case{"0.5", "Metformin", 0.5, 1}, Case{"1", "metformin", 1, 0},
        Case{"1", "Metformin ", 1, 0}, Case{"2", "OAD 3", 2, 3}, Case{"0", "Metformin", 0, 0},
        Case{"-1", "Metformin", 0, 0}, Case{"", "Metformin", 0, 0}, Case{"x", "Metformin", 0, 0}}) {
    freshUser();
    // Rows from earlier cases stay in the table, so a refusal shows as an unchanged count and not
    // as zero rows.
    const int before = count("medicaldata");
    enter(c.amount, c.name);
    if (c.stored == 0) {
      EXPECT_EQ(count("medicaldata"), before) << c.amount;
      EXPECT_EQ(messages(), QStringList{"Bitte geben Sie einen gültigen Wert ein."});
      continue;
    }
    ASSERT_EQ(count("medicaldata"), before + 1) << c.amount << " " << c.name;
    EXPECT_FLOAT_EQ(last("value").toFloat(), float(c.stored));
    EXPECT_EQ(last("desc").toString(), c.name);
    EXPECT_EQ(last("oadtype").toInt(), c.oadType) << c.name;
    EXPECT_EQ(timeText(last("vtime")), "00:00");
  }
}

TEST_F(MedicationDialog, ClearedNameKeepsTheStoredOne) {
  // Stored with type 0 although the name is the second default. Storing works the type out again,
  // so the end of the test expects 2.
  db.medication("3/7/2004", "08:00", 1, "Glibenclamid", 0);
  const auto id = qint32(db.lastId());
  Opening fromGrid = opening(kEntryMedication, id);
  // Opening from a grid cell passes on the key pressed there. It is appended to the stored name
  // and the whole text is selected. OK is not pressed, so the row stays unchanged for the second
  // opening.
  fromGrid.currentField = 4;
  fromGrid.lastKey = 'A';
  open(fromGrid, [&](QDialog& dialog) {
    auto* names = child<QComboBox>(dialog, "cbMeds");
    EXPECT_EQ(names->currentText(), "GlibenclamidA");
    EXPECT_EQ(names->lineEdit()->selectedText(), "GlibenclamidA");
  });
  open(opening(kEntryMedication, id), [&](QDialog& dialog) {
    // The stored name is one of the three defaults, so no further entry is added for it.
    EXPECT_EQ(child<QComboBox>(dialog, "cbMeds")->count(), 3);
    child<QComboBox>(dialog, "cbMeds")->setEditText("");
    clickOk(dialog);
  });
  const QString row = QStringLiteral("SELECT * FROM medicaldata WHERE ID=%1").arg(id);
  EXPECT_EQ(value(row, "desc").toString(), "Glibenclamid");
  EXPECT_EQ(value(row, "oadtype").toInt(), 2);
}

TEST_F(MedicationDialog, TemplateRowGoesToTheTemplateTable) {
  // 9 is the template's ID; the row must carry it and have no date.
  enter("1", "Metformin", 9);
  EXPECT_EQ(count("medicaldata"), 0);
  ASSERT_EQ(count("template_medicaldata"), 1);
  EXPECT_EQ(last("template_id", "template_medicaldata").toInt(), 9);
  EXPECT_TRUE(last("vdate", "template_medicaldata").isNull());
}

class DoctorDialog : public DialogTest {
 protected:
  QVariant last(const char* field) const {
    return value(QStringLiteral("SELECT * FROM patdat_doctor ORDER BY ID DESC"), field);
  }
};

// An empty time is filled in with 00:00, and a lone "9" is read as the hour.
TEST_F(DoctorDialog, TimesAndANewVisit) {
  struct Case {
    const char* typed;
    const char* stored;
  };
  for (const Case& c : {Case{"", "00:00"}, Case{"0930", "09:30"}, Case{"9", "09:00"}}) {
    QString shown;
    open(opening(kEntryDoctorVisit, 0, true), [&](QDialog& dialog) {
      EXPECT_EQ(child<QLineEdit>(dialog, "txtDate")->text(), "07.03.2004");
      EXPECT_EQ(child<QComboBox>(dialog, "cbDocType")->currentIndex(), -1);
      EXPECT_FALSE(child<QCheckBox>(dialog, "chkBefund")->isChecked());
      type(child<QLineEdit>(dialog, "txtTime"), c.typed);
      clickOk(dialog);
      // Read after OK: a typed time stays in the field as typed, and only the empty one is
      // replaced.
      shown = child<QLineEdit>(dialog, "txtTime")->text();
    });
    EXPECT_EQ(timeText(last("vtime")), c.stored) << c.typed;
    EXPECT_EQ(shown, c.typed[0] ? QString(c.typed) : QString("00:00"));
    // With nothing chosen or typed, the type is stored as 0 and the memo as a single blank.
    EXPECT_EQ(last("typ").toInt(), 0);
    EXPECT_EQ(last("bIsOk").toInt(), 0);
    EXPECT_EQ(last("mMemo").toString(), " ");
    EXPECT_EQ(dateText(last("vdate")), "7.3.2004");
  }
}

TEST_F(DoctorDialog, StoredVisitOpensAndKeepsItsMemo) {
  // Types count from 1 and list indexes from 0, so type 3 is found at index 2. Type 0 selects
  // nothing, and 9 is added at the end of the list.
  for (int typ : {0, 3, 9}) {
    db.doctor("3/7/2004", "10:15", typ, true, "Befund gut ");
    const auto id = qint32(db.lastId());
    open(opening(kEntryDoctorVisit, id), [&](QDialog& dialog) {
      auto* types = child<QComboBox>(dialog, "cbDocType");
      // A type outside the list is shown as an entry of its own.
      EXPECT_EQ(types->currentIndex(), typ == 3 ? 2 : typ == 9 ? types->count() - 1 : -1);
      // The trailing blank is hidden in the field but must be in the stored memo again after OK.
      EXPECT_EQ(child<QPlainTextEdit>(dialog, "txtDocDesc")->toPlainText(), "Befund gut");
      EXPECT_TRUE(child<QCheckBox>(dialog, "chkBefund")->isChecked());
      EXPECT_EQ(dialog.windowTitle(), "Arztbesuch bearbeiten");  // the dispatcher's title stays
      clickOk(dialog);
    });
    const QString row = QStringLiteral("SELECT * FROM patdat_doctor WHERE ID=%1").arg(id);
    EXPECT_EQ(value(row, "mMemo").toString(), "Befund gut ");
    EXPECT_EQ(value(row, "typ").toInt(), typ);
    EXPECT_EQ(timeText(value(row, "vtime")), "10:15");
  }
}

TEST_F(DoctorDialog, FifthTypeFollowsTheGenderAndNothingIsLocked) {
  db.row("patdat", {{"gender", 0}, {"name", "X"}});
  for (int gender : {0, 1}) {
    execute(QStringLiteral("UPDATE patdat SET gender=%1").arg(gender));
    // Both lock settings are on, as for the locked meal, yet here the OK button and the time field
    // must stay usable.
    library().bLockImported = true;
    Opening locked = opening(kEntryDoctorVisit, 0, true);
    locked.locked = true;
    open(locked, [&](QDialog& dialog) {
      EXPECT_EQ(child<QComboBox>(dialog, "cbDocType")->itemText(4), gender == 0 ? "Urologe" : "Frauenarzt");
      EXPECT_EQ(child<QComboBox>(dialog, "cbDocType")->itemText(0), "Hausarzt");
      EXPECT_TRUE(okButton(dialog)->isEnabled());
      EXPECT_TRUE(child<QLineEdit>(dialog, "txtTime")->isEnabled());
    });
  }
}

}  // namespace
}  // namespace dialogs_test
