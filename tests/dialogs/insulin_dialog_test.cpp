/*
 * Drives the insulin entry dialog through its named widgets and checks what reaches the database.
 * The fixture first fills the table of preferred insulins. A test then opens the dialog with a
 * callback that types, chooses and clicks while it is shown, and reads the stored row back once
 * the call has returned. Most checks concern how one typed number of units becomes a bolus and a
 * basal part: from the chosen insulin's shares, from the parts already stored, or wholly as bolus.
 */
#include <QCheckBox>

#include "dialog_fixture.h"
#include "dialogs/edit_dispatcher.h"

namespace dialogs_test {
namespace {

using zevaro::common::kEntryInsulin;
using zevaro::testing::PatientDb;

class InsulinDialog : public DialogTest {
 protected:
  // The rows differ on purpose: shares that add up to 100, shares that add up to 90, no shares at
  // all, and one insulin that is not selectable and must stay out of the list. Tests rely on the
  // sort order, which gives the list indexes 0 to 2.
  void SetUp() override {
    DialogTest::SetUp();
    preferred("Mix 30", 30, 70, true, 1);
    preferred("Halb", 50, 40, false, 2);
    preferred("Leer", 0, 0, false, 3);
    preferred("Versteckt", 100, 0, false, 4, false);
  }
  // The two shares are percentages of the units and need not add up to 100.
  void preferred(const char* name, int bolus, int basal, bool rapid, int order, bool selectable = true) {
    db.row("PreferredInsulin", {{"desc", name},
                                {"manufacturer", "M"},
                                {"bolusie", bolus},
                                {"basalie", basal},
                                {"rapid", rapid},
                                {"bSelectable", selectable},
                                {"iSortOrder", order}});
  }
  // A template ID of 0 makes an ordinary entry; any other sends the row to the template table.
  static Opening newEntry(qint32 templateId = 0) {
    Opening opening;
    opening.kind = kEntryInsulin;
    opening.addNew = true;
    opening.templateId = templateId;
    return opening;
  }
  static Opening existing(qint32 id) {
    Opening opening;
    opening.kind = kEntryInsulin;
    opening.recordId = id;
    return opening;
  }
  // Sorting by descending ID puts the newest row first, so repeated entries within one test do not
  // disturb each other.
  QVariant last(const char* field, const char* table = "insulin") const {
    return value(QStringLiteral("SELECT * FROM %1 ORDER BY ID DESC").arg(table), field);
  }
  // Chooses an insulin by its name (or types free text) and the units, then OK.
  void enter(const QString& insulin, const QString& units, const QString& time = "0800") {
    open(newEntry(), [&](QDialog& dialog) {
      auto* list = child<QComboBox>(dialog, "cbInsulin");
      // findText gives -1 for a name that is not in the list; such a name is typed as free text
      // and leaves no preferred insulin chosen.
      const int item = list->findText(insulin);
      if (item >= 0) {
        list->setCurrentIndex(item);
      } else {
        list->setEditText(insulin);
      }
      type(child<QLineEdit>(dialog, "txtTime"), time);
      type(child<QLineEdit>(dialog, "txtValue"), units);
      clickOk(dialog);
    });
  }
};

TEST_F(InsulinDialog, UnitsAreSplitByTheChosenInsulinsShares) {
  struct Case {
    const char* insulin;
    const char* units;
    double bolus;
    double basal;
  };
  // Shares are applied as they stand: "Halb" with 10 units gives 10 * 50 % = 5 and 10 * 40 % = 4,
  // not a total of 10. An insulin without shares and a free name count wholly as bolus. Comma and
  // point are both decimal separators: 2,5 units of "Mix 30" give 0.75 and 1.75.
  for (const Case& c :
       {Case{"Mix 30", "10", 3, 7}, Case{"Halb", "10", 5, 4}, Case{"Leer", "10", 10, 0},
        Case{"Eigenes", "4", 4, 0}, Case{"Mix 30", "2,5", 0.75, 1.75}, Case{"Mix 30", "2.5", 0.75, 1.75}}) {
    enter(c.insulin, c.units);
    EXPECT_DOUBLE_EQ(last("bolusie").toDouble(), c.bolus) << c.insulin << " " << c.units;
    EXPECT_DOUBLE_EQ(last("basalie").toDouble(), c.basal) << c.insulin << " " << c.units;
    // The name is stored with one blank added, which reading has to allow for.
    EXPECT_EQ(last("desc").toString(), QString(c.insulin) + " ");
    EXPECT_EQ(timeText(last("vtime")), "08:00");
    EXPECT_EQ(dateText(last("vdate")), "7.3.2004");
    EXPECT_TRUE(last("event").isNull());  // a new entry selects no event
  }
}

TEST_F(InsulinDialog, SplitLinesFollowTheChoice) {
  open(newEntry(), [&](QDialog& dialog) {
    auto* list = child<QComboBox>(dialog, "cbInsulin");
    auto* bolus = child<QWidget>(dialog, "frmBolus");
    auto* basal = child<QWidget>(dialog, "frmBasal");
    // Only the selectable insulins, in their order.
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(0), "Mix 30");
    EXPECT_EQ(child<QComboBox>(dialog, "cbEvents")->currentIndex(), -1);
    EXPECT_TRUE(bolus->isVisible());
    // Nothing is chosen yet, so the units would count wholly as bolus.
    EXPECT_EQ(child<QLabel>(dialog, "lblNBolus")->text(), "100 %");
    list->setCurrentIndex(0);
    EXPECT_EQ(child<QLabel>(dialog, "lblNBolus")->text(), "30 %");
    EXPECT_EQ(child<QLabel>(dialog, "lblNBasal")->text(), "70 %");
    EXPECT_TRUE(basal->isVisible());
    EXPECT_EQ(basal->y(), 1800 / 15);
    EXPECT_TRUE(child<QCheckBox>(dialog, "chkRapid")->isChecked());
    // Both lines disappear for shares of 0 and 0, although the units of such an insulin are stored
    // as bolus.
    list->setCurrentIndex(2);  // neither share
    EXPECT_FALSE(bolus->isVisible());
    EXPECT_FALSE(basal->isVisible());
    list->setEditText("frei");
    EXPECT_TRUE(bolus->isVisible());
    EXPECT_EQ(child<QLabel>(dialog, "lblNBolus")->text(), "100 %");
    // Type-ahead: the typed letters pick the first item that starts with them.
    list->setEditText("");
    QTest::keyClick(list->lineEdit(), Qt::Key_H);
    EXPECT_EQ(list->currentIndex(), 1);
    EXPECT_EQ(list->currentText(), "Halb");
  });
}

// "Fremd" is no preferred insulin, so its shares come from the stored parts: 2 of 3 units is 67 %,
// 1 of 3 is 33 %. The percentages are rounded for display only.
TEST_F(InsulinDialog, OwnInsulinKeepsItsShares) {
  db.insulin("3/7/2004", "07:00", 2, 1, false, "Fremd ");
  const auto id = qint32(db.lastId());
  open(existing(id), [&](QDialog& dialog) {
    EXPECT_EQ(child<QLineEdit>(dialog, "txtValue")->text(), "3,0");
    EXPECT_EQ(child<QComboBox>(dialog, "cbInsulin")->currentText(), "Fremd");
    EXPECT_EQ(child<QLabel>(dialog, "lblNBolus")->text(), "67 %");
    EXPECT_EQ(child<QLabel>(dialog, "lblNBasal")->text(), "33 %");
    clickOk(dialog);
  });
  const QString row = QStringLiteral("SELECT * FROM insulin WHERE ID=%1").arg(id);
  // Saved unchanged, the units stay exactly as they were (not 2.01 and 0.99).
  EXPECT_EQ(value(row, "bolusie").toDouble(), 2.0);
  EXPECT_EQ(value(row, "basalie").toDouble(), 1.0);
  EXPECT_EQ(value(row, "desc").toString(), "Fremd ");
  // Other units keep the split of the stored ones.
  open(existing(id), [&](QDialog& dialog) {
    // 6 units split 2 to 1 give 4 and 2. Splitting by the rounded labels would give 4.02 and 1.98
    // and fail below.
    type(child<QLineEdit>(dialog, "txtValue"), "6");
    clickOk(dialog);
  });
  EXPECT_DOUBLE_EQ(value(row, "bolusie").toDouble(), 4.0);
  EXPECT_DOUBLE_EQ(value(row, "basalie").toDouble(), 2.0);
}

TEST_F(InsulinDialog, UnitsNotChangedStayAsStored) {
  // A pump dose of 0,35 + 0,4 units, shown as stored ("0,75"): of a preferred insulin
  // whose shares it does not match, and of one that is none. Only the time
  // is corrected; other units or another insulin split anew.
  struct Case {
    const char* desc;
    const char* units;    // typed over the field; null: left as shown
    const char* insulin;  // chosen anew; null: left as shown
    double bolus;
    double basal;
  };
  // In the first case the shares of "Mix 30" would turn 0.75 units into 0.225 and 0.525, so
  // keeping 0.35 and 0.4 shows that no new split took place. Typing 1 splits it into 0.3 and 0.7.
  // Choosing "Halb" splits the shown 0.75 into 0.375 and 0.3.
  for (const Case& c :
       {Case{"Mix 30 ", nullptr, nullptr, 0.35, 0.4}, Case{"Pumpe ", nullptr, nullptr, 0.35, 0.4},
        Case{"Mix 30 ", "1", nullptr, 0.3, 0.7}, Case{"Pumpe ", nullptr, "Halb", 0.375, 0.3}}) {
    db.insulin("3/7/2004", "07:00", 0.35, 0.4, false, c.desc);
    const auto id = qint32(db.lastId());
    open(existing(id), [&](QDialog& dialog) {
      EXPECT_EQ(child<QLineEdit>(dialog, "txtValue")->text(), "0,75");
      // Changing the time proves that the row was really written, while its units stayed as
      // stored.
      type(child<QLineEdit>(dialog, "txtTime"), "0715");
      if (c.units) type(child<QLineEdit>(dialog, "txtValue"), c.units);
      if (c.insulin) {
        auto* list = child<QComboBox>(dialog, "cbInsulin");
        list->setCurrentIndex(list->findText(c.insulin));
      }
      clickOk(dialog);
    });
    const QString row = QStringLiteral("SELECT * FROM insulin WHERE ID=%1").arg(id);
    SCOPED_TRACE(std::string(c.desc) + (c.units ? c.units : "-") + (c.insulin ? c.insulin : "-"));
    EXPECT_DOUBLE_EQ(value(row, "bolusie").toDouble(), c.bolus);
    EXPECT_DOUBLE_EQ(value(row, "basalie").toDouble(), c.basal);
    EXPECT_EQ(timeText(value(row, "vtime")), "07:15");
  }
}

// The stored "Mix 30 " must find the list entry "Mix 30". A count of 3 shows that no extra entry
// was added for it.
TEST_F(InsulinDialog, StoredNameWithTrailingBlankSelectsThePreferredInsulin) {
  db.insulin("3/7/2004", "07:00", 3, 7, false, "Mix 30 ");
  const auto id = qint32(db.lastId());
  open(existing(id), [&](QDialog& dialog) {
    auto* list = child<QComboBox>(dialog, "cbInsulin");
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(list->count(), 3);
    // The row's own rapid flag wins over the insulin's.
    EXPECT_FALSE(child<QCheckBox>(dialog, "chkRapid")->isChecked());
    clickOk(dialog);
  });
  EXPECT_EQ(value(QStringLiteral("SELECT * FROM insulin WHERE ID=%1").arg(id), "desc").toString(), "Mix 30 ");
}

TEST_F(InsulinDialog, UnitsMustBeAboveZero) {
  for (const char* units : {"0", "-1", "", "viel"}) {
    // Each round expects exactly one message, so those of the round before must be gone.
    freshUser();
    const Outcome outcome = open(newEntry(), [&](QDialog& dialog) {
      type(child<QLineEdit>(dialog, "txtValue"), units);
      // 25 is no valid hour either. The one message and the focus on the units show that the units
      // are checked first and that checking stops there.
      type(child<QLineEdit>(dialog, "txtTime"), "25");
      clickOk(dialog);
      EXPECT_EQ(dialog.focusWidget(), child<QLineEdit>(dialog, "txtValue"));
    });
    EXPECT_TRUE(outcome.stayedOpen);
    EXPECT_EQ(messages(), QStringList{"Bitte geben Sie einen gültigen Wert ein."}) << units;
    EXPECT_EQ(user->messages().value(0).icon, zevaro::ui::MessageIcon::Exclamation);
  }
  EXPECT_EQ(count("insulin"), 0);
}

TEST_F(InsulinDialog, TemplateRowGoesToTheTemplateTable) {
  const Outcome outcome = open(newEntry(7), [&](QDialog& dialog) {
    EXPECT_TRUE(child<QLabel>(dialog, "picTemplate")->isVisible());
    type(child<QLineEdit>(dialog, "txtValue"), "6");
    type(child<QLineEdit>(dialog, "txtTime"), "2200");
    clickOk(dialog);
  });
  EXPECT_TRUE(outcome.changed);
  EXPECT_EQ(count("insulin"), 0);
  ASSERT_EQ(count("template_insulin"), 1);
  EXPECT_EQ(last("template_id", "template_insulin").toInt(), 7);
  // A template belongs to no day, so its row keeps a time but no date.
  EXPECT_TRUE(last("vdate", "template_insulin").isNull());
  EXPECT_EQ(timeText(last("vtime", "template_insulin")), "22:00");
}

}  // namespace
}  // namespace dialogs_test
