/*
 * Drives the glucose dialog through its own widgets and checks how it loads, refuses and stores
 * readings. A test fills in an Opening, hands it to open() with an action that works on the
 * dialog, and afterwards compares the Outcome, the messages and the glucose table with what that
 * action should cause. Widgets are looked up by object name, so renaming one in the dialog breaks
 * the tests that ask for it. The display unit and the import lock are set on the shared caller and
 * library() objects, which has to happen before the open() that is to show their effect.
 */
#include <QFrame>
#include <functional>

#include "common/units.h"
#include "dialog_fixture.h"
#include "dialogs/edit_dispatcher.h"

namespace dialogs_test {
namespace {

using zevaro::common::kEntryGlucose;
using zevaro::common::kEntryGlucoseAlias;
using zevaro::common::library;

// Both openings use kEntryGlucose and leave what they don't set at Opening's defaults; a test that
// needs the alias kind or the lock changes the returned copy before opening it.
class GlucoseDialog : public DialogTest {
 protected:
  Opening newReading() {
    Opening opening;
    opening.kind = kEntryGlucose;
    opening.addNew = true;
    return opening;
  }
  // The field is the grid column the dialog is opened from and the key is the character code typed
  // there. With both left at 0 the dialog opens as for a plain edit, with no character to append.
  Opening existing(qint32 id, qint16 field = 0, qint16 key = 0) {
    Opening opening;
    opening.kind = kEntryGlucose;
    opening.recordId = id;
    opening.currentField = field;
    opening.lastKey = key;
    return opening;
  }
  // Queries the table again on each call, so a check made after open() sees what the dialog wrote
  // and not a value remembered from before.
  QVariant stored(qint64 id, const char* field) const {
    return value(QStringLiteral("SELECT * FROM glucose WHERE ID=%1").arg(id), field);
  }
};

TEST_F(GlucoseDialog, NewReadingStoresTheTypedValueAtTheTypedTime) {
  struct Case {
    const char* time;
    const char* stored;
  };
  // Times may be typed without a colon. One digit is the hour, so 7 gives 07:00; with three or
  // four digits the last two are the minutes, so 103 gives 01:03 and 1030 gives 10:30. An empty
  // time is accepted and stored as midnight.
  for (const Case& c : {Case{"", "00:00"}, Case{"1030", "10:30"}, Case{"103", "01:03"}, Case{"7", "07:00"},
                        Case{"08:15", "08:15"}}) {
    // Rows of the earlier rounds stay in the table, so the check is for one row more than before
    // and not for a fixed number.
    const int before = count("glucose");
    const Outcome outcome = open(newReading(), [&](QDialog& dialog) {
      EXPECT_EQ(child<QLineEdit>(dialog, "txtDate")->text(), "07.03.2004");
      EXPECT_EQ(child<QLineEdit>(dialog, "txtTime")->text(), "");
      EXPECT_EQ(child<QLineEdit>(dialog, "txtValue")->text(), "");
      type(child<QLineEdit>(dialog, "txtTime"), c.time);
      type(child<QLineEdit>(dialog, "txtValue"), "120");
      clickOk(dialog);
    });
    EXPECT_TRUE(outcome.changed) << c.time;
    EXPECT_FALSE(outcome.stayedOpen) << c.time;
    // Has to stop the test on failure: without a new row, the query for the highest ID below would
    // read the row of the round before.
    ASSERT_EQ(count("glucose"), before + 1) << c.time;
    const QString last = QStringLiteral("SELECT * FROM glucose ORDER BY ID DESC");
    EXPECT_EQ(timeText(value(last, "vtime")), c.stored) << c.time;
    EXPECT_EQ(dateText(value(last, "vdate")), "7.3.2004");
    EXPECT_EQ(value(last, "value").toInt(), 120);
    EXPECT_EQ(value(last, "method").toInt(), 0);
    EXPECT_EQ(value(last, "event").toInt(), 0);  // the first entry of the event list: code 0
  }
  // One refresh for each of the five stored readings.
  EXPECT_EQ(caller.refreshes, 5);
  EXPECT_TRUE(messages().isEmpty());
}

TEST_F(GlucoseDialog, RefusedValuesAndTimesKeepTheDialogOpen) {
  struct Case {
    const char* time;
    const char* value;
    const char* message;
  };
  // A lone 10 is a valid hour, so the first five cases fail on the value alone; text, an empty
  // field and a number that is too large get the same message as zero. The last case has both
  // inputs wrong and expects only the time message, which fixes the order: the time is judged
  // before the value.
  for (const Case& c : {Case{"10", "0", "Bitte geben Sie einen Wert in mg/dl ein."},
                        Case{"10", "-5", "Bitte geben Sie einen Wert in mg/dl ein."},
                        Case{"10", "", "Bitte geben Sie einen Wert in mg/dl ein."},
                        Case{"10", "abc", "Bitte geben Sie einen Wert in mg/dl ein."},
                        Case{"10", "40000", "Bitte geben Sie einen Wert in mg/dl ein."},
                        Case{"25", "120", "Ungültige Uhrzeit, z. B. 21:00"},
                        Case{"2500", "0", "Ungültige Uhrzeit, z. B. 21:00"}}) {
    freshUser();
    QWidget* focused = nullptr;
    const Outcome outcome = open(newReading(), [&](QDialog& dialog) {
      type(child<QLineEdit>(dialog, "txtTime"), c.time);
      type(child<QLineEdit>(dialog, "txtValue"), c.value);
      clickOk(dialog);
      focused = dialog.focusWidget();
    });
    EXPECT_TRUE(outcome.stayedOpen) << c.value;
    // The list must hold exactly this one message, so nothing from an earlier round may be left in
    // it, and a dialog that reported both wrong inputs would fail.
    EXPECT_EQ(messages(), QStringList{c.message}) << c.time << " " << c.value;
    // The focus has to land in the input the message is about, so the expected widget is derived
    // from how the message begins.
    const char* expectedFocus = QString(c.message).startsWith("Ungültige") ? "txtTime" : "txtValue";
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->objectName(), expectedFocus);
  }
  EXPECT_EQ(count("glucose"), 0);
  EXPECT_EQ(caller.refreshes, 0);
}

TEST_F(GlucoseDialog, MmolModeShowsOneDecimalAndKeepsAnUntouchedValueExact) {
  db.glucose("3/7/2004", "07:30", 101);
  const qint64 id = db.lastId();
  caller.bgUnit = 1;
  open(existing(id), [&](QDialog& dialog) {
    EXPECT_EQ(child<QLabel>(dialog, "lblUnit")->text(), "mmol/l");
    EXPECT_EQ(child<QLineEdit>(dialog, "txtValue")->text(), "5,6");
    EXPECT_EQ(child<QLineEdit>(dialog, "txtTime")->text(), "07:30");
    clickOk(dialog);
  });
  EXPECT_EQ(stored(id, "value").toInt(), 101);
  // 71 mg/dl is 3.94 mmol/l: shown as the chart's tool tip shows it.
  db.glucose("3/7/2004", "08:30", 71);
  const qint64 low = db.lastId();
  open(existing(low), [&](QDialog& dialog) {
    EXPECT_EQ(child<QLineEdit>(dialog, "txtValue")->text(), "3,9");
    clickOk(dialog);
  });
  // Converting the shown 3,9 back would give about 70.3 and store 70. Finding 71 therefore shows
  // that OK leaves an untouched value alone; the 101 above could not show it, as 5,6 converts back
  // to 101 anyway.
  EXPECT_EQ(stored(low, "value").toInt(), 71);

  for (const char* typed : {"6.7", "6,7"}) {
    open(existing(id), [&](QDialog& dialog) {
      type(child<QLineEdit>(dialog, "txtValue"), typed);
      clickOk(dialog);
    });
    EXPECT_EQ(stored(id, "value").toInt(), 121) << typed;  // 120.7: the nearest mg/dl
    db.row("glucose", {});                                 // keeps ids apart from the next case
  }
}

// A shown value retyped as the same number, with the other decimal sign, a
// leading or trailing zero, blanks or without its ",0", is the value left as
// it was: the stored mg/dl stays, also where the shown tenth would convert to
// another whole mg/dl (109 shows 6,0, which converts to 108).
TEST_F(GlucoseDialog, MmolTextRetypedAsTheSameNumberKeepsTheStoredValue) {
  caller.bgUnit = 1;
  const std::function<QString(QString)> rewrites[] = {
      [](QString shown) { return shown.replace(u',', u'.'); },
      [](QString shown) { return u'0' + shown; },
      [](QString shown) { return shown + u'0'; },
      [](QString shown) { return u' ' + shown + u' '; },
      [](QString shown) { return shown.endsWith(u",0") ? shown.chopped(2) : shown; },
  };
  // 109 and 127 show as 6,0 and 7,0, so only they are altered by the rewrite that drops ",0"; the
  // others are retyped as shown there. 127 would come back as 126 and 71 as 70 if converted, while
  // 101 and 1000 survive the conversion too.
  for (const int mgdl : {109, 127, 71, 101, 1000}) {
    for (const auto& rewrite : rewrites) {
      // A new row for each rewrite, so that each starts from the original value and not from what
      // the previous one left.
      db.glucose("3/7/2004", "07:30", mgdl);
      const qint64 id = db.lastId();
      QString typed;
      open(existing(id), [&](QDialog& dialog) {
        auto* value = child<QLineEdit>(dialog, "txtValue");
        typed = rewrite(value->text());
        type(value, typed);
        clickOk(dialog);
      });
      EXPECT_EQ(stored(id, "value").toInt(), mgdl) << typed.toStdString();
    }
  }
  EXPECT_TRUE(messages().isEmpty());
}

// Every tenth of mmol/l from 0,1 to 69,9, typed into a new reading with
// either decimal sign, is stored and shows again as typed when the reading
// is opened; OK then keeps it.
TEST_F(GlucoseDialog, EveryTypedTenthOfMmolIsShownAgainAsTyped) {
  caller.bgUnit = 1;
  // The round trip can hold because a tenth of mmol/l is about 1.8 mg/dl wide. Rounding to a whole
  // mg/dl moves the value by at most 0.5 mg/dl, about 0.03 mmol/l, which is too little to reach
  // another tenth: 0,1 becomes 2 mg/dl, which is 0.11 and shows as 0,1.
  for (int tenths = 1; tenths <= 699; ++tenths) {
    // Built from whole numbers, so no floating point rounding gets into the expected text: 67
    // gives 6,7.
    const QString shown = QStringLiteral("%1,%2").arg(tenths / 10).arg(tenths % 10);
    QString typed = shown;
    // Odd tenths are typed with a point and even ones with a comma, so each tenth is tried with
    // one of the two signs.
    if (tenths % 2 == 1) typed.replace(u',', u'.');
    open(newReading(), [&](QDialog& dialog) {
      type(child<QLineEdit>(dialog, "txtValue"), typed);
      clickOk(dialog);
    });
    const QString last = QStringLiteral("SELECT * FROM glucose ORDER BY ID DESC");
    const int mgdl = value(last, "value").toInt();
    EXPECT_EQ(zevaro::common::mmol(mgdl), shown) << typed.toStdString();
    const qint64 id = value(last, "ID").toLongLong();
    open(existing(qint32(id)), [&](QDialog& dialog) {
      EXPECT_EQ(child<QLineEdit>(dialog, "txtValue")->text(), shown) << typed.toStdString();
      clickOk(dialog);
    });
    EXPECT_EQ(stored(id, "value").toInt(), mgdl) << typed.toStdString();
  }
  // One row for each new reading; pressing OK on the reopened one must not add another.
  EXPECT_EQ(count("glucose"), 699);
  EXPECT_TRUE(messages().isEmpty());
}

TEST_F(GlucoseDialog, NewReadingInMmolAlwaysWritesTheConvertedValue) {
  caller.bgUnit = 1;
  freshUser();
  open(newReading(), [&](QDialog& dialog) {
    type(child<QLineEdit>(dialog, "txtValue"), "5,6");
    clickOk(dialog);
  });
  // The query names no ID, so it relies on this reading being the only row.
  EXPECT_EQ(value("SELECT * FROM glucose", "value").toInt(), 101);  // 100.9: the nearest mg/dl
  // The unit name of the value message follows the display unit.
  open(newReading(), [&](QDialog& dialog) {
    type(child<QLineEdit>(dialog, "txtValue"), "0");
    clickOk(dialog);
  });
  EXPECT_EQ(messages(), QStringList{"Bitte geben Sie einen Wert in mmol/l ein."});
}

TEST_F(GlucoseDialog, BloodTypeAndMarkLabels) {
  struct Case {
    int bloodtype;
    int event;
    int mark;
    const char* bloodLabel;  // empty: hidden
    const char* markLabel;
  };
  // A stored blood type decides the label; only with type 0 does the event count, where 61 gives
  // P+ and 5 gives nothing. Type 3 with event 61 stays F+, so the type wins over the event. Mark 0
  // hides its label.
  for (const Case& c :
       {Case{2, 0, 0, "K+", ""}, Case{0, 61, 0, "P+", ""}, Case{0, 5, 0, "", ""},
        Case{1, 0, 1, "P+", "Kontrolle"}, Case{3, 61, 3, "F+", "Fehler"}, Case{0, 0, 2, "", "Prüfen"}}) {
    db.row("glucose", {{"vdate", zevaro::testing::PatientDb::date("3/7/2004")},
                       {"vtime", zevaro::testing::PatientDb::time("08:00")},
                       {"value", 99},
                       {"bloodtype", c.bloodtype},
                       {"event", c.event},
                       {"mark", c.mark}});
    open(existing(qint32(db.lastId())), [&](QDialog& dialog) {
      auto* blood = child<QLabel>(dialog, "lblBloodType");
      auto* mark = child<QLabel>(dialog, "lblMarkType");
      EXPECT_EQ(blood->text(), c.bloodLabel);
      EXPECT_EQ(blood->isVisible(), QString(c.bloodLabel).size() > 0);
      EXPECT_EQ(mark->text(), c.markLabel);
      EXPECT_EQ(mark->isVisible(), QString(c.markLabel).size() > 0);
      if (c.mark == 3) {
        EXPECT_EQ(mark->palette().color(QPalette::WindowText), QColor(Qt::white));
        EXPECT_EQ(mark->palette().color(QPalette::Window), QColor(255, 0, 0));
      }
    });
  }
}

TEST_F(GlucoseDialog, KeyTypedInTheGridIsAppendedToThePickedInput) {
  db.glucose("3/7/2004", "07:30", 120, 0, 0, "vor dem Essen");
  const auto id = qint32(db.lastId());
  // Column 2 picks the value input: the 8 is appended to 120, and the whole text is selected, so
  // further typing replaces it.
  open(existing(id, 2, '8'), [&](QDialog& dialog) {
    auto* input = child<QLineEdit>(dialog, "txtValue");
    EXPECT_EQ(input->text(), "1208");
    EXPECT_EQ(input->selectedText(), "1208");
    EXPECT_EQ(dialog.focusWidget(), input);
  });
  // Column 5 picks the comment. The key is 0, so the text stays as stored and is only selected.
  open(existing(id, 5, 0), [&](QDialog& dialog) {
    auto* comment = child<QPlainTextEdit>(dialog, "txtComment");
    EXPECT_EQ(comment->toPlainText(), "vor dem Essen");
    EXPECT_EQ(comment->textCursor().selectedText(), "vor dem Essen");
    EXPECT_EQ(dialog.focusWidget(), comment);
  });
  // Column 3 picks no input: nothing is appended anywhere.
  open(existing(id, 3, '8'), [&](QDialog& dialog) {
    EXPECT_EQ(child<QLineEdit>(dialog, "txtValue")->text(), "120");
    EXPECT_EQ(dialog.windowTitle(), "Blutzuckerwerte eingeben");  // the dialog's own title once active
  });
}

TEST_F(GlucoseDialog, CancelEscapeAndCloseButtonChangeNothing) {
  db.glucose("3/7/2004", "07:30", 120, 0, 0, "alt");
  const auto id = qint32(db.lastId());
  const std::vector<std::function<void(QDialog&)>> closings = {
      [](QDialog& dialog) { QTest::mouseClick(cancelButton(dialog), Qt::LeftButton); },
      [](QDialog& dialog) { QTest::keyClick(child<QLineEdit>(dialog, "txtValue"), Qt::Key_Escape); },
      [](QDialog& dialog) { QTest::keyClick(child<QPlainTextEdit>(dialog, "txtComment"), Qt::Key_Escape); },
      [](QDialog& dialog) { dialog.close(); },
  };
  for (const auto& closing : closings) {
    const Outcome outcome = open(existing(id), [&](QDialog& dialog) {
      // Both inputs are changed first, so a way of closing that stored anything would leave 99 or
      // "neu" behind for the checks after the loop.
      type(child<QLineEdit>(dialog, "txtValue"), "99");
      type(child<QPlainTextEdit>(dialog, "txtComment"), "neu");
      closing(dialog);
    });
    EXPECT_FALSE(outcome.changed);
    EXPECT_FALSE(outcome.stayedOpen);
    EXPECT_FALSE(library().bEditCancelled);  // the dispatcher cleared it again
  }
  EXPECT_EQ(stored(id, "value").toInt(), 120);
  EXPECT_EQ(stored(id, "comment").toString(), "alt");
  EXPECT_EQ(caller.refreshes, 0);
}

TEST_F(GlucoseDialog, EnterPressesNoButtonAndF5FillsDateAndTime) {
  const Outcome outcome = open(newReading(), [&](QDialog& dialog) {
    auto* date = child<QLineEdit>(dialog, "txtDate");
    auto* time = child<QLineEdit>(dialog, "txtTime");
    type(child<QLineEdit>(dialog, "txtValue"), "110");
    QTest::keyClick(child<QLineEdit>(dialog, "txtValue"), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(date, Qt::Key_F5);
    EXPECT_EQ(date->text(), QDate::currentDate().toString("dd.MM.yyyy"));
    QTest::keyClick(time, Qt::Key_F5);
    // Only checked for not being empty, as the clock may move on between the key and the check.
    EXPECT_FALSE(time->text().isEmpty());
    // The arrows must leave the date as it is, while plus and minus arrive as ordinary characters,
    // which is why the text ends in "+-".
    for (auto key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Plus, Qt::Key_Minus}) QTest::keyClick(date, key);
    EXPECT_EQ(date->text(), QDate::currentDate().toString("dd.MM.yyyy").append("+-"));
  });
  // Return was the only attempt to confirm; the dialog is still open at the end and nothing was
  // stored.
  EXPECT_TRUE(outcome.stayedOpen);
  EXPECT_EQ(count("glucose"), 0);
}

TEST_F(GlucoseDialog, CommentChooserAppendsTheChosenText) {
  db.row("COMMENTS", {{"desc", "def"}}).row("COMMENTS", {{"desc", "ghi"}});
  db.glucose("3/7/2004", "07:30", 120, 0, 0, "abc");
  const auto id = qint32(db.lastId());
  open(existing(id), [&](QDialog& dialog) {
    auto* chooser = child<QComboBox>(dialog, "cbComments");
    EXPECT_FALSE(chooser->isVisible());
    QTest::mouseClick(child<QPushButton>(dialog, "cmdComment"), Qt::LeftButton);
    EXPECT_TRUE(chooser->isVisible());
    // Selecting an entry does not add it yet; Return does, and below a double click does the same.
    // The text is joined on without a separator, so abc and def give abcdef.
    chooser->setCurrentIndex(0);
    QTest::keyClick(chooser, Qt::Key_Return);
    EXPECT_EQ(child<QPlainTextEdit>(dialog, "txtComment")->toPlainText(), "abcdef");
    chooser->setCurrentIndex(1);
    QTest::mouseDClick(chooser, Qt::LeftButton);
    EXPECT_EQ(child<QPlainTextEdit>(dialog, "txtComment")->toPlainText(), "abcdefghi");
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    // sendEvent delivers the event before it returns, so the chooser must already be hidden at the
    // next line.
    QCoreApplication::sendEvent(chooser, &focusOut);
    EXPECT_FALSE(chooser->isVisible());
    clickOk(dialog);
  });
  EXPECT_EQ(stored(id, "comment").toString(), "abcdefghi");
}

TEST_F(GlucoseDialog, LockedReadingCanOnlyBeCancelled) {
  db.glucose("3/7/2004", "07:30", 120, 0, 0, "importiert", 5);
  const auto id = qint32(db.lastId());
  library().bLockImported = true;
  Opening opening = existing(id);
  // The lock needs both this flag and the library's bLockImported; the second half of the test
  // keeps the flag and clears only the library's setting.
  opening.locked = true;
  const Outcome outcome = open(opening, [&](QDialog& dialog) {
    EXPECT_TRUE(child<QFrame>(dialog, "contLocked")->isVisible());
    EXPECT_FALSE(okButton(dialog)->isEnabled());
    EXPECT_TRUE(cancelButton(dialog)->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(dialog, "txtValue")->isEnabled());
    EXPECT_FALSE(child<QPlainTextEdit>(dialog, "txtComment")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(dialog, "cmdComment")->isEnabled());
    // The event list stays usable in a locked reading, but with OK disabled a choice made there
    // can't be confirmed.
    EXPECT_TRUE(child<QComboBox>(dialog, "cbEvents")->isEnabled());
    QTest::mouseClick(cancelButton(dialog), Qt::LeftButton);
  });
  EXPECT_FALSE(outcome.changed);
  EXPECT_EQ(stored(id, "comment").toString(), "importiert");

  // Without the library's lock the same reading opens unlocked.
  library().bLockImported = false;
  open(opening, [&](QDialog& dialog) {
    EXPECT_FALSE(child<QFrame>(dialog, "contLocked")->isVisible());
    EXPECT_TRUE(okButton(dialog)->isEnabled());
  });
}

TEST_F(GlucoseDialog, UnofferedEventIsShownAsItsOwnEntryAndKept) {
  db.glucose("3/7/2004", "07:30", 120, 0, 57);  // 57 is not in the glucose event list
  const auto id = qint32(db.lastId());
  open(existing(id), [&](QDialog& dialog) {
    auto* events = child<QComboBox>(dialog, "cbEvents");
    // The unknown code is added behind the offered events and selected, with 57 as its data, so
    // that OK writes the same code back instead of another event's.
    EXPECT_EQ(events->currentIndex(), events->count() - 1);
    EXPECT_EQ(events->currentData().toInt(), 57);
    clickOk(dialog);
  });
  EXPECT_EQ(stored(id, "event").toInt(), 57);
  // The alias kind offers every code.
  Opening alias = existing(id);
  alias.kind = kEntryGlucoseAlias;
  open(alias, [&](QDialog& dialog) {
    auto* events = child<QComboBox>(dialog, "cbEvents");
    // A combo box with nothing selected has index -1, so this makes sure the code was found before
    // its data is read.
    ASSERT_GE(events->currentIndex(), 0);
    EXPECT_EQ(events->currentData().toInt(), 57);
  });
}

}  // namespace
}  // namespace dialogs_test
