// Dates far from today go through every edit dialog unchanged: the date box
// shows the whole year and an unchanged OK stores the day that was loaded.
#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include "dialog_fixture.h"
#include "dialogs/edit_dispatcher.h"

namespace dialogs_test {
namespace {

using namespace zevaro::common;

class DialogDates : public DialogTest {};

// Ties an entry kind to the table its record lands in and to a lambda that inserts one such record
// on a day given as m/d/yyyy, so one loop can put every kind through the same steps.
struct Kind {
  qint16 kind;
  const char* table;
  std::function<void(zevaro::testing::PatientDb&, const QString&)> add;
};

// The table is a function-local static, built on the first call and shared by the tests after
// that. The table names are pasted into SQL as they stand, and the tests expect each lambda to
// leave a single row in the table named beside it.
const std::vector<Kind>& kinds() {
  static const std::vector<Kind> table = {
      {kEntryGlucose, "glucose", [](auto& db, const QString& day) { db.glucose(day, "07:30", 120); }},
      {kEntryPressure, "pressure",
       [](auto& db, const QString& day) { db.pressure(day, "08:00", 130, 85, 70); }},
      {kEntryInsulin, "insulin", [](auto& db, const QString& day) { db.insulin(day, "07:00", 4, 0); }},
      {kEntryMeal, "intakes", [](auto& db, const QString& day) { db.meal(day, "12:00", 3, "Mittag"); }},
      {kEntrySport, "activities", [](auto& db, const QString& day) { db.sport(day, "17:00", 30, "Laufen"); }},
      {kEntryMedication, "medicaldata",
       [](auto& db, const QString& day) { db.medication(day, "08:00", 1, "Metformin"); }},
      {kEntryDoctorVisit, "patdat_doctor", [](auto& db, const QString& day) { db.doctor(day, "10:15", 1); }},
  };
  return table;
}

TEST_F(DialogDates, UnchangedOkKeepsDaysOfLaterCenturiesAndShowsTheWholeYear) {
  struct Day {
    const char* stored;  // m/d/yyyy
    const char* shown;
  };
  // The stored texts put the month first and the box puts the day first with leading zeros, so
  // 3/7/2030 has to appear as 07.03.2030. With 3 days and 7 kinds the loops open 21 dialogs.
  for (const Day& day :
       {Day{"3/7/2030", "07.03.2030"}, Day{"12/31/2099", "31.12.2099"}, Day{"1/1/1999", "01.01.1999"}}) {
    for (const Kind& kind : kinds()) {
      const QString table = QString::fromLatin1(kind.table);
      // Emptying the table makes the added record its only row. The ID query can then do without a
      // WHERE, and the count of 1 after OK shows that the record was updated in place and not
      // stored a second time.
      execute(QStringLiteral("DELETE FROM %1").arg(table));
      kind.add(db, QString::fromLatin1(day.stored));
      const qint32 id = value(QStringLiteral("SELECT ID FROM %1").arg(table), "ID").toInt();
      ASSERT_GT(id, 0) << kind.table;
      // The qualification is needed: the new variable is already in scope in its own initializer
      // and would hide the function of the same name.
      Opening opening = dialogs_test::opening(kind.kind, id);
      // Replaces the default day 3/7/2004, so the period given to the dispatcher is the day of the
      // record.
      opening.day = QString::fromLatin1(day.stored);
      const Outcome outcome = open(opening, [&](QDialog& dialog) {
        // Uses findChild and not child(), which would fail the test when there is no such box. A
        // dialog without txtDate skips this check but still goes through the storage check below.
        if (auto* date = dialog.findChild<QLineEdit*>(QStringLiteral("txtDate"))) {
          EXPECT_EQ(date->text(), day.shown) << kind.table;
        }
        clickOk(dialog);
      });
      EXPECT_FALSE(outcome.stayedOpen) << kind.table << " " << day.stored;
      EXPECT_EQ(count(table), 1) << kind.table << " " << day.stored;
      // Both sides end up as d.M.yyyy text: 3/7/2030 is expected as 7.3.2030, so a century lost on
      // the way, giving 7.3.1930, would show.
      EXPECT_EQ(dateText(value(QStringLiteral("SELECT vdate FROM %1").arg(table), "vdate")),
                QDate::fromString(QString::fromLatin1(day.stored), "M/d/yyyy").toString("d.M.yyyy"))
          << kind.table << " " << day.stored;
    }
  }
  // The scripted user is not renewed between openings, so a message box from any of them is still
  // in this list.
  EXPECT_TRUE(messages().isEmpty()) << messages().join(" | ").toStdString();
}

// The blood-pressure dialog's date box shows a date with its four-digit year
// whole, as the glucose dialog's does.
TEST_F(DialogDates, ThePressureDateBoxFitsAFourDigitYear) {
  for (const Kind& kind : kinds()) {
    if (kind.kind != kEntryPressure && kind.kind != kEntryGlucose) continue;
    const QString table = QString::fromLatin1(kind.table);
    execute(QStringLiteral("DELETE FROM %1").arg(table));
    kind.add(db, QStringLiteral("12/28/2004"));
    const qint32 id = value(QStringLiteral("SELECT ID FROM %1").arg(table), "ID").toInt();
    open(dialogs_test::opening(kind.kind, id), [&](QDialog& dialog) {
      auto* date = child<QLineEdit>(dialog, "txtDate");
      // A failed assertion leaves only the lambda. The dialog is then still visible, and open()
      // closes it with reject.
      ASSERT_NE(date, nullptr);
      EXPECT_EQ(date->text(), "28.12.2004") << kind.table;
      // Rebuilds the option a line edit hands to its style, so the style reports the same text
      // area the box has on screen. The frame width is 0 for a box without a frame; otherwise
      // space would be deducted for a border that is not drawn.
      QStyleOptionFrame option;
      option.initFrom(date);
      option.rect = date->rect();
      option.lineWidth = date->hasFrame() ? date->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
      const QRect contents = date->style()->subElementRect(QStyle::SE_LineEditContents, &option, date);
      const QMargins margins = date->textMargins();
      // The line edit keeps two pixels on each side of its text.
      const int room = contents.width() - margins.left() - margins.right() - 4;
      // The text is measured in the box's own font. With contents 70 pixels wide and no margins,
      // for example, 66 remain, and the ten characters must fit into those.
      EXPECT_GE(room, date->fontMetrics().horizontalAdvance(QStringLiteral("28.12.2004"))) << kind.table;
    });
  }
}

// A record stored without an event shows none and keeps none through an
// unchanged OK; an event the user chooses is stored.
TEST_F(DialogDates, ARecordWithoutAnEventShowsNoneAndAnUnchangedOkStoresNone) {
  for (const Kind& kind : kinds()) {
    // The steps below need an event column in the table and a cbEvents list in the dialog; the
    // other six kinds go through them.
    if (kind.kind == kEntryDoctorVisit) continue;
    const QString table = QString::fromLatin1(kind.table);
    execute(QStringLiteral("DELETE FROM %1").arg(table));
    kind.add(db, QStringLiteral("3/7/2004"));
    // Sets the event to NULL explicitly, so the starting point does not depend on what the insert
    // helper writes there.
    execute(QStringLiteral("UPDATE %1 SET event = NULL").arg(table));
    const qint32 id = value(QStringLiteral("SELECT ID FROM %1").arg(table), "ID").toInt();
    const QString eventOf = QStringLiteral("SELECT event FROM %1").arg(table);
    open(dialogs_test::opening(kind.kind, id), [&](QDialog& dialog) {
      auto* events = child<QComboBox>(dialog, "cbEvents");
      // An index of -1 means that nothing is selected, which is different from a selected entry
      // whose text is empty.
      EXPECT_EQ(events->currentIndex(), -1) << kind.table;
      EXPECT_EQ(events->currentText(), "") << kind.table;
      clickOk(dialog);
    });
    EXPECT_TRUE(value(eventOf, "event").isNull()) << kind.table << " " << value(eventOf, "event").toInt();
    // Filled in by the lambda. If the assertion there stops it early, -1 remains, and the
    // comparison below fails because a NULL event reads as 0.
    int chosen = -1;
    open(dialogs_test::opening(kind.kind, id), [&](QDialog& dialog) {
      auto* events = child<QComboBox>(dialog, "cbEvents");
      ASSERT_GT(events->count(), 2);
      events->setCurrentIndex(2);
      // The code attached to the list entry is what gets compared with the database, not its
      // position 2 in the list.
      chosen = events->currentData().toInt();
      clickOk(dialog);
    });
    EXPECT_EQ(value(eventOf, "event").toInt(), chosen) << kind.table;
  }
  EXPECT_TRUE(messages().isEmpty()) << messages().join(" | ").toStdString();
}

// The steps fill in only the time and the value, so the day that is stored has to come from the
// period the dialog was opened with.
TEST_F(DialogDates, NewReadingOnADayOfAnotherCenturyIsStoredOnThatDay) {
  for (const char* day : {"3/7/2030", "12/31/2099"}) {
    execute("DELETE FROM glucose");
    Opening opening;
    opening.kind = kEntryGlucose;
    opening.addNew = true;
    opening.day = QString::fromLatin1(day);
    open(opening, [&](QDialog& dialog) {
      type(child<QLineEdit>(dialog, "txtTime"), "0930");
      type(child<QLineEdit>(dialog, "txtValue"), "140");
      clickOk(dialog);
    });
    // Stops here when nothing was stored, since the date check below needs a row to read.
    ASSERT_EQ(count("glucose"), 1) << day;
    EXPECT_EQ(dateText(value("SELECT vdate FROM glucose", "vdate")),
              QDate::fromString(QString::fromLatin1(day), "M/d/yyyy").toString("d.M.yyyy"));
  }
}

}  // namespace
}  // namespace dialogs_test
