/*
 * Drives the pressure and sport edit dialogs through their input boxes and compares what they show
 * and store with expected values. A test hands open an opening and a callback, which reads and
 * fills the boxes while the dialog exists; the outcome, the messages and the database rows are
 * checked once open has returned. A refused OK leaves the dialog visible with the focus on the box
 * at fault, so the callback has to note that focus itself. Rows added by a dialog are found by the
 * highest ID, prepared rows by the ID taken right after writing them.
 */
#include "dialog_fixture.h"
#include "dialogs/edit_dispatcher.h"

namespace dialogs_test {
namespace {

using zevaro::common::kEntryPressure;
using zevaro::common::kEntrySport;
using zevaro::common::library;
using zevaro::testing::PatientDb;

class PressureDialog : public DialogTest {
 protected:
  // Reads a field of the row with the highest ID, so it means the new reading only after the row
  // count has been seen to grow.
  QVariant last(const char* field) const {
    return value(QStringLiteral("SELECT * FROM pressure ORDER BY ID DESC"), field);
  }
};

TEST_F(PressureDialog, NewReadingsAndTheirChecks) {
  struct Case {
    const char* sys;
    const char* dia;
    const char* pulse;
    // Zero can mark a refusal because a systolic value of 0 is itself refused, as one of the cases
    // shows.
    int storedSys;  // 0: refused
    int storedDia;
    int storedPulse;
    const char* focus;  // the input that has the focus after a refusal
  };
  // The systolic limit lies between 400, which is stored, and 401, which is refused. Decimals take
  // a comma and a half goes to the even neighbour: 120,5 gives 120 but 121,5 gives 122. An empty
  // pulse is accepted and stored as 0, while an empty systolic value is refused.
  for (const Case& c :
       {Case{"120", "80", "72", 120, 80, 72, ""}, Case{"400", "1", "", 400, 1, 0, ""},
        Case{"120,4", "80", "60", 120, 80, 60, ""}, Case{"120,5", "80", "60", 120, 80, 60, ""},
        Case{"121,5", "80", "60", 122, 80, 60, ""}, Case{"401", "80", "60", 0, 0, 0, "txtSys"},
        Case{"0", "80", "60", 0, 0, 0, "txtSys"}, Case{"", "80", "60", 0, 0, 0, "txtSys"},
        Case{"120", "abc", "60", 0, 0, 0, "txtDia"}, Case{"120", "500", "60", 0, 0, 0, "txtDia"}}) {
    freshUser();
    const int before = count("pressure");
    QString focus;
    const Outcome outcome = open(opening(kEntryPressure, 0, true), [&](QDialog& dialog) {
      EXPECT_EQ(child<QLineEdit>(dialog, "txtSys")->text(), "");  // the design values are cleared
      type(child<QLineEdit>(dialog, "txtSys"), c.sys);
      type(child<QLineEdit>(dialog, "txtDia"), c.dia);
      type(child<QLineEdit>(dialog, "txtPuls"), c.pulse);
      clickOk(dialog);
      // After an accepted OK the dialog is hidden and focus stays empty; only a refusal has a
      // focus to report.
      if (dialog.isVisible()) focus = dialog.focusWidget()->objectName();
    });
    if (c.storedSys == 0) {
      EXPECT_TRUE(outcome.stayedOpen) << c.sys << "/" << c.dia;
      EXPECT_EQ(focus, c.focus);
      EXPECT_EQ(messages(), QStringList{"Bitte geben Sie einen gültigen Wert ein."});
      EXPECT_EQ(count("pressure"), before);
      continue;
    }
    EXPECT_TRUE(outcome.changed);
    // Stops the test here if no row was added, since last would then read a row from an earlier
    // case or none.
    ASSERT_EQ(count("pressure"), before + 1) << c.sys;
    EXPECT_EQ(last("BPSys").toInt(), c.storedSys) << c.sys;
    EXPECT_EQ(last("BPDia").toInt(), c.storedDia);
    EXPECT_EQ(last("BPPulse").toInt(), c.storedPulse);
    // No time is typed in these cases, and the reading is stored at midnight.
    EXPECT_EQ(timeText(last("vtime")), "00:00");
    EXPECT_EQ(dateText(last("vdate")), "7.3.2004");
  }
}

TEST_F(PressureDialog, PulseRulesOnAnExistingReading) {
  db.pressure("3/7/2004", "08:00", 130, 85, 0);
  const auto id = qint32(db.lastId());
  const QString row = QStringLiteral("SELECT * FROM pressure WHERE ID=%1").arg(id);
  open(opening(kEntryPressure, id), [&](QDialog& dialog) {
    EXPECT_EQ(child<QLineEdit>(dialog, "txtSys")->text(), "130");
    // A stored pulse of 0 is shown as an empty box, the counterpart of an empty box being stored
    // as 0.
    EXPECT_EQ(child<QLineEdit>(dialog, "txtPuls")->text(), "");
    type(child<QLineEdit>(dialog, "txtPuls"), "66");
    clickOk(dialog);
  });
  EXPECT_EQ(value(row, "BPPulse").toInt(), 66);
  // A negative pulse, one that is no number or one that does not fit is
  // refused at the pulse; nothing is stored.
  for (const char* pulse : {"-5", "x", "99999", "301"}) {
    freshUser();
    QString focus;
    const Outcome outcome = open(opening(kEntryPressure, id), [&](QDialog& dialog) {
      type(child<QLineEdit>(dialog, "txtPuls"), pulse);
      // A valid systolic change goes along with the bad pulse. The row must still hold 130
      // afterwards, which shows that a refusal does not store the good half of the input.
      type(child<QLineEdit>(dialog, "txtSys"), "140");
      clickOk(dialog);
      if (dialog.isVisible()) focus = dialog.focusWidget()->objectName();
    });
    EXPECT_TRUE(outcome.stayedOpen) << pulse;
    EXPECT_FALSE(outcome.changed);
    EXPECT_EQ(focus, "txtPuls");
    EXPECT_EQ(messages(), QStringList{"Bitte geben Sie einen gültigen Wert ein."});
    // 66 is the pulse saved by the first opening above, so each refused text is measured against
    // that value.
    EXPECT_EQ(value(row, "BPPulse").toInt(), 66) << pulse;
    EXPECT_EQ(value(row, "BPSys").toInt(), 130);
  }
}

// OK is pressed without touching either list. A dialog that fell back to an offered entry for an
// unknown number would change the row just by being confirmed.
TEST_F(PressureDialog, UnofferedEventAndUnregisteredDeviceAreKept) {
  db.pressure("3/7/2004", "08:00", 130, 85, 70, 55);  // 55 is not offered for pressure
  const auto id = qint32(db.lastId());
  execute(QStringLiteral("UPDATE pressure SET method=77 WHERE ID=%1").arg(id));  // no such device
  open(opening(kEntryPressure, id), [&](QDialog& dialog) {
    EXPECT_EQ(child<QComboBox>(dialog, "cbEvents")->currentData().toInt(), 55);
    EXPECT_EQ(child<QComboBox>(dialog, "cbMethod")->currentData().toInt(), 77);
    clickOk(dialog);
  });
  const QString row = QStringLiteral("SELECT * FROM pressure WHERE ID=%1").arg(id);
  EXPECT_EQ(value(row, "event").toInt(), 55);
  EXPECT_EQ(value(row, "method").toInt(), 77);
}

TEST_F(PressureDialog, KeyReplayAndLock) {
  db.pressure("3/7/2004", "08:00", 130, 85, 70);
  const auto id = qint32(db.lastId());
  Opening fromGrid = opening(kEntryPressure, id);
  fromGrid.currentField = 3;
  // The key pressed in the grid is replayed into the box of the current field: field 3 leads to
  // the diastolic box, where 85 followed by 9 gives 859.
  fromGrid.lastKey = '9';
  open(fromGrid, [&](QDialog& dialog) {
    auto* dia = child<QLineEdit>(dialog, "txtDia");
    EXPECT_EQ(dia->text(), "859");
    EXPECT_EQ(dia->selectedText(), "859");
    EXPECT_EQ(dialog.focusWidget(), dia);
    EXPECT_EQ(dialog.windowTitle(), "Blutdruckwerte eingeben");
  });
  // The lock is tested with both the library's switch and the opening's own flag set, and both
  // must be in place before the dialog opens.
  library().bLockImported = true;
  Opening locked = opening(kEntryPressure, id);
  locked.locked = true;
  const Outcome outcome = open(locked, [&](QDialog& dialog) {
    EXPECT_FALSE(child<QComboBox>(dialog, "cbEvents")->isEnabled());
    EXPECT_FALSE(okButton(dialog)->isEnabled());
    EXPECT_TRUE(child<QFrame>(dialog, "contLocked")->isVisible());
    // OK is disabled, so Escape is the way out. It is sent to a disabled box and still has to
    // close the dialog, without a change.
    QTest::keyClick(child<QComboBox>(dialog, "cbEvents"), Qt::Key_Escape);
  });
  EXPECT_FALSE(outcome.changed);
  EXPECT_FALSE(outcome.stayedOpen);
}

class SportDialog : public DialogTest {
 protected:
  QVariant last(const char* field, const char* table = "activities") const {
    return value(QStringLiteral("SELECT * FROM %1 ORDER BY ID DESC").arg(table), field);
  }
};

TEST_F(SportDialog, StartAndEndGiveTheMinutes) {
  struct Case {
    const char* start;
    const char* end;
    // The mark is negative because 0 minutes is a valid result: 09:00 to 09:00 is stored.
    int minutes;  // -1: refused with message 629
    const char* storedStart;
  };
  // 10:30 to 11:45 gives 75 minutes. An end before the start is refused, not carried into the next
  // day. Two empty boxes are stored as 00:00 with 0 minutes, and an empty end after 10:00 is
  // refused just as midnight would be.
  for (const Case& c :
       {Case{"1030", "1145", 75, "10:30"}, Case{"23:00", "01:00", -1, ""}, Case{"0900", "0900", 0, "09:00"},
        Case{"", "", 0, "00:00"}, Case{"10:00", "", -1, ""}}) {
    freshUser();
    const int before = count("activities");
    QString focus;
    QString shownStart, shownEnd;
    const Outcome outcome = open(opening(kEntrySport, 0, true), [&](QDialog& dialog) {
      EXPECT_EQ(child<QComboBox>(dialog, "cbEvents")->currentIndex(), 0);
      type(child<QLineEdit>(dialog, "txtTime"), c.start);
      type(child<QLineEdit>(dialog, "txtTimeUntil"), c.end);
      type(child<QLineEdit>(dialog, "txtDesc"), "Laufen");
      clickOk(dialog);
      // Read after OK, because the dialog rewrites what was typed: 1030 becomes 10:30.
      shownStart = child<QLineEdit>(dialog, "txtTime")->text();
      shownEnd = child<QLineEdit>(dialog, "txtTimeUntil")->text();
      if (dialog.isVisible()) focus = dialog.focusWidget()->objectName();
    });
    if (c.minutes < 0) {
      EXPECT_TRUE(outcome.stayedOpen) << c.start << "-" << c.end;
      EXPECT_EQ(focus, "txtTimeUntil");
      EXPECT_EQ(messages(), QStringList{"Bitte geben Sie einen gültigen Wert ein."});
      EXPECT_EQ(count("activities"), before);
      continue;
    }
    ASSERT_EQ(count("activities"), before + 1) << c.start;
    EXPECT_EQ(last("value").toInt(), c.minutes) << c.start << "-" << c.end;
    EXPECT_EQ(timeText(last("vtime")), c.storedStart);
    EXPECT_EQ(last("desc").toString(), "Laufen");
    EXPECT_EQ(shownStart, c.storedStart);  // the boxes were rewritten in the short time form
  }
}

// The row holds a start and a duration, so the end shown is computed: 23:00 plus 120 minutes wraps
// to 01:00. OK then sees an end before the start and refuses, and the stored 120 minutes stay.
TEST_F(SportDialog, ExistingRowPastMidnightCannotBeSavedUnchanged) {
  db.sport("3/7/2004", "23:00", 120, "Tanzen");
  const auto id = qint32(db.lastId());
  const Outcome outcome = open(opening(kEntrySport, id), [&](QDialog& dialog) {
    EXPECT_EQ(child<QLineEdit>(dialog, "txtTime")->text(), "23:00");
    EXPECT_EQ(child<QLineEdit>(dialog, "txtTimeUntil")->text(), "01:00");
    EXPECT_EQ(child<QLineEdit>(dialog, "txtDesc")->text(), "Tanzen");
    clickOk(dialog);
  });
  EXPECT_TRUE(outcome.stayedOpen);
  EXPECT_EQ(value(QStringLiteral("SELECT * FROM activities WHERE ID=%1").arg(id), "value").toInt(), 120);
}

TEST_F(SportDialog, TemplateRowHasNoDate) {
  // The last argument is the template's number, 4, which comes back as template_id in the new row.
  open(opening(kEntrySport, 0, true, 4), [&](QDialog& dialog) {
    EXPECT_TRUE(child<QLabel>(dialog, "picTemplate")->isVisible());
    type(child<QLineEdit>(dialog, "txtTime"), "1800");
    type(child<QLineEdit>(dialog, "txtTimeUntil"), "1830");
    clickOk(dialog);
  });
  // The entry must go to the template table alone; 18:00 to 18:30 is stored there as 30 minutes.
  EXPECT_EQ(count("activities"), 0);
  ASSERT_EQ(count("template_activities"), 1);
  EXPECT_EQ(last("template_id", "template_activities").toInt(), 4);
  EXPECT_EQ(last("value", "template_activities").toInt(), 30);
  EXPECT_TRUE(last("vdate", "template_activities").isNull());
}

}  // namespace
}  // namespace dialogs_test
