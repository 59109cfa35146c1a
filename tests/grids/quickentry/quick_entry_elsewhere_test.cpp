// A stored line corrected in the quick entry stores the corrected cell and
// nothing else: a change another control made to the line's entry meanwhile
// stays where the user typed nothing; where the user corrected the same
// value, or the entry was deleted meanwhile, the user is asked and a No
// stores nothing. Read back from the line's file and from a second file
// whose entries share the record ids under another password.
#include "database/write_session.h"
#include "quick_entry_fixture.h"

namespace quick_entry_test {
namespace {

// Runs 48 rounds: each of the 8 cells goes through Nothing and Comment once, and through SameValue
// and Deleted with both answers. A round stores a line, lets another control write to the file,
// corrects one cell, stores again and compares both files.
TEST_F(QuickEntryTest, ACorrectedLineAgainstEveryChangeOfItsEntryElsewhere) {
  struct Cell {
    int column;
    const char* typed;
    const char* corrected;
    const char* table;
    const char* field;
    // In each row this differs from both typed and corrected, so the value read back tells which
    // write came last: for glucose 210 is the first store, 130 the other control's, 120 the user's
    // correction.
    const char* elsewhere;  // what another control stores in the field meanwhile
  };
  const Cell cells[] = {
      {QuickEntry::kGlucose, "210", "120", "glucose", "value", "130"},
      {QuickEntry::kBolus, "4", "6", "insulin", "bolusie", "5"},
      {QuickEntry::kBreadUnits, "3", "2", "intakes", "value", "4"},
      {QuickEntry::kSport, "30", "45", "activities", "value", "50"},
      {QuickEntry::kSystolic, "130", "125", "pressure", "BPsys", "128"},
      {QuickEntry::kDiastolic, "80", "85", "pressure", "BPdia", "82"},
      {QuickEntry::kPulse, "70", "75", "pressure", "BPpulse", "72"},
      {QuickEntry::kMedication, "1", "2", "medicaldata", "value", "3"},
  };
  // The trace prints these as numbers, 0 for Nothing up to 3 for Deleted.
  enum class Elsewhere { Nothing, Comment, SameValue, Deleted };
  // A statement on a file as another control of the library runs it.
  const auto write = [](const PatientDb& file, const QString& sql) {
    // Declared before the session and therefore destroyed after it, so the file's password is in
    // place for the session's whole life.
    const zevaro::database::PasswordOfFile password({file.path(), file.password()});
    zevaro::database::DatabaseSession session(file.path(), zevaro::database::DatabaseSession::Mode::Write);
    EXPECT_TRUE(session.execute(sql)) << sql.toStdString();
    EXPECT_TRUE(session.finish()) << sql.toStdString();
  };
  // A second file whose entries have the ids of the line's.
  PatientDb other(QStringLiteral("other-pw"));
  for (const Cell& cell : cells) {
    for (Elsewhere elsewhere :
         {Elsewhere::Nothing, Elsewhere::Comment, Elsewhere::SameValue, Elsewhere::Deleted}) {
      // A question is expected only where the user's correction meets a changed value or a missing
      // entry; a changed comment alone can be kept beside the correction.
      const bool asked = elsewhere == Elsewhere::SameValue || elsewhere == Elsewhere::Deleted;
      for (zevaro::ui::MessageAnswer answer :
           {zevaro::ui::MessageAnswer::No, zevaro::ui::MessageAnswer::Yes}) {
        // Without a question the answer plays no part, so these cases run once, in the No round.
        if (!asked && answer == zevaro::ui::MessageAnswer::Yes) continue;
        SCOPED_TRACE(QStringLiteral("%1.%2, changed elsewhere: %3, answer %4")
                         .arg(QLatin1String(cell.table), QLatin1String(cell.field))
                         .arg(int(elsewhere))
                         .arg(answer == zevaro::ui::MessageAnswer::Yes ? "yes" : "no")
                         .toStdString());
        // A line stored empty of other values, in a fresh file each time.
        entry = create();
        // Empties the table of what the round before left, so that the line stored below is the
        // only row and the size checks can ask for exactly one.
        write(db, QStringLiteral("DELETE FROM %1").arg(QLatin1String(cell.table)));
        // The password is shared library state, and the round before ended with the other file's
        // password in it; it has to be set back before this quick entry reads or stores.
        zevaro::common::library().sDBPassword = db.password();
        entry->setDatabaseName(db.path());
        entry->setShowIG(true);
        entry->setShowIGType(true);
        entry->setShowBU(true);
        entry->setShowBP(true);
        entry->setShowSP(true);
        entry->setShowMed(true);
        entry->RefreshData();
        // The mark names the line beyond its first store: the correction further down goes to the
        // same line through it, which makes it a change of a stored entry and not a new one.
        const QVariant mark = entry->AppendRow();
        ASSERT_TRUE(entry->SetCellValue(mark, QuickEntry::kDate, "07.03.2004"));
        ASSERT_TRUE(entry->SetCellValue(mark, QuickEntry::kTime, "12:15"));
        ASSERT_TRUE(entry->SetCellValue(mark, cell.column, cell.typed));
        entry->Action(1);
        // Each row comes back as its fields joined by '|', here ID, value, comment. The ID and the
        // comment are taken from the file because the test typed neither, and the later checks
        // need both.
        const QStringList first = stored(cell.table, {"ID", cell.field, "comment"});
        ASSERT_EQ(first.size(), 1);
        const QString id = first[0].section('|', 0, 0);
        const QString comment = first[0].section('|', 2, 2);

        write(other, QStringLiteral("DELETE FROM %1").arg(QLatin1String(cell.table)));
        // Same ID, date and time as the line's entry, so a store that reached the wrong file would
        // find a row to change. The 9 appears nowhere among the cell values and would show such a
        // change.
        write(other, QStringLiteral("INSERT INTO %1 (ID, vdate, vtime, %2, comment) VALUES (%3, %4, %5, 9, "
                                    "'andere Datei ')")
                         .arg(QLatin1String(cell.table), QLatin1String(cell.field), id)
                         .arg(PatientDb::date("3/7/2004"))
                         .arg(PatientDb::time("12:15")));
        const QString otherRow = QStringLiteral("%1|9|andere Datei ").arg(id);
        const auto otherFile = [&] {
          const zevaro::database::PasswordOfFile password({other.path(), other.password()});
          zevaro::database::ReaderSession session(other.path(), true);
          auto query = session.open(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(cell.table)));
          QStringList rows;
          // A query that did not open ends the loop at once and gives an empty list, which then
          // fails the comparison with otherRow.
          for (query.moveFirst(); query.isOpen() && !query.atEnd(); query.moveNext())
            rows << QStringList{query.field("ID").toString(), query.field(cell.field).toString(),
                                query.field("comment").toString()}
                        .join('|');
          return rows;
        };
        // Proves the row is there before the correction; without this, the same check at the end
        // of the round could not tell an untouched row from one that was never written.
        ASSERT_EQ(otherFile(), QStringList{otherRow});

        // Another control stores into the line's entry; the host names the other file.
        const QString update =
            QStringLiteral("UPDATE %1 SET %2 WHERE ID = %3").arg(QLatin1String(cell.table));
        if (elsewhere == Elsewhere::Comment) write(db, update.arg(QStringLiteral("comment = 'Dialog '"), id));
        if (elsewhere == Elsewhere::SameValue)
          write(db, update.arg(QStringLiteral("%1 = %2").arg(QLatin1String(cell.field), cell.elsewhere), id));
        if (elsewhere == Elsewhere::Deleted)
          write(db, QStringLiteral("DELETE FROM %1 WHERE ID = %2").arg(QLatin1String(cell.table), id));
        // Only the shared password changes; the quick entry was not given another path. The store
        // below must therefore reach the line's file although the library now holds the password
        // of a different one.
        zevaro::common::library().sDBPassword = other.password();

        ASSERT_TRUE(entry->SetCellValue(mark, cell.column, cell.corrected));
        // The messages add up over the rounds, so the count is taken here and only boxes after it
        // are looked at.
        const qsizetype shownBefore = ui.messages().size();
        // Queued before the store because the box is shown, and its answer needed, while Action is
        // still running.
        if (asked) ui.answer(answer);
        entry->Action(1);
        const QStringList boxes = messageTexts().mid(shownBefore);
        const QStringList file = stored(cell.table, {"ID", cell.field, "comment"});
        if (!asked) {
          EXPECT_TRUE(boxes.isEmpty()) << boxes.join('/').toStdString();
          // The user typed no comment, so the file must keep whichever is there: the other
          // control's "Dialog " or the one from the first store.
          const QString kept = elsewhere == Elsewhere::Comment ? QStringLiteral("Dialog ") : comment;
          EXPECT_EQ(file, QStringList{id + "|" + cell.corrected + "|" + kept});
        } else {
          ASSERT_EQ(boxes.size(), 1);
          EXPECT_EQ(boxes[0], text(zevaro::common::kChangedElsewhereText));
          // A No leaves the file as the other control left it: still without the entry after a
          // deletion, otherwise with the other control's value, such as 130 and not 120.
          if (answer == zevaro::ui::MessageAnswer::No && elsewhere == Elsewhere::Deleted) {
            EXPECT_TRUE(file.isEmpty()) << file.join('/').toStdString();
          } else if (answer == zevaro::ui::MessageAnswer::No) {
            EXPECT_EQ(file, QStringList{id + "|" + cell.elsewhere + "|" + comment});
          } else {
            ASSERT_EQ(file.size(), 1);
            // Compares from the value onwards and leaves the ID out, so the check also holds if a
            // deleted entry is stored again under a new ID.
            EXPECT_EQ(file[0].section('|', 1), QString(cell.corrected) + "|" + comment);
          }
        }
        EXPECT_EQ(otherFile(), QStringList{otherRow});
        // An answer left in the queue would mean the question never came, and it would be given to
        // a box of the next round.
        EXPECT_EQ(ui.pendingAnswers(), 0);
      }
    }
  }
}

// Each case runs twice: once the other control changes the reading's value, so both changes must
// survive, and once it changes the very column the user corrects, so the user is asked and answers
// No.
TEST_F(QuickEntryTest, ACorrectedTimeOrCommentKeepsWhatAnotherControlStoredInTheLine) {
  // The line's glucose reading: another control corrects its value, or the
  // same column the user corrects in the line.
  struct Case {
    int column;
    const char* corrected;
    const char* field;
    const char* shown;  // the corrected column as the file holds it
    // Goes into the UPDATE as it stands, so it must be a complete SQL literal: a bare number for
    // the time, a text with its own quotes for the comment.
    QString elsewhere;  // another control's value of that column
    const char* elsewhereShown;
  };
  // The time is written with 17 significant digits, enough to carry a double through text
  // unchanged; it then reads back as exactly 13:00. Stored comments are expected with a space at
  // the end, "nach Sport" as "nach Sport ".
  const Case cases[] = {
      {QuickEntry::kTime, "12:45", "vtime", "12:45", QString::number(PatientDb::time("13:00"), 'g', 17),
       "13:00"},
      {QuickEntry::kComment, "nach Sport", "comment", "nach Sport ", QStringLiteral("'Dialog '"), "Dialog "},
  };
  for (const Case& c : cases) {
    for (bool sameColumn : {false, true}) {
      SCOPED_TRACE(std::string(c.field) + (sameColumn ? " changed elsewhere" : ", value changed elsewhere"));
      entry = create();
      {
        const zevaro::database::PasswordOfFile password({db.path(), db.password()});
        zevaro::database::DatabaseSession session(db.path(), zevaro::database::DatabaseSession::Mode::Write);
        ASSERT_TRUE(session.execute(QStringLiteral("DELETE FROM glucose")));
        ASSERT_TRUE(session.finish());
      }
      entry->setDatabaseName(db.path());
      entry->RefreshData();
      const QVariant mark = entry->AppendRow();
      ASSERT_TRUE(entry->SetCellValue(mark, QuickEntry::kDate, "07.03.2004"));
      ASSERT_TRUE(entry->SetCellValue(mark, QuickEntry::kTime, "12:15"));
      ASSERT_TRUE(entry->SetCellValue(mark, QuickEntry::kGlucose, "120"));
      entry->Action(1);
      ASSERT_EQ(stored("glucose", {"value"}), QStringList{"120"});

      {
        const zevaro::database::PasswordOfFile password({db.path(), db.password()});
        zevaro::database::DatabaseSession session(db.path(), zevaro::database::DatabaseSession::Mode::Write);
        // Needs no WHERE, as the table was emptied above and holds just the one reading.
        ASSERT_TRUE(session.execute(
            sameColumn ? QStringLiteral("UPDATE glucose SET %1 = %2").arg(c.field, c.elsewhere)
                       : QStringLiteral("UPDATE glucose SET value = 130")));
        ASSERT_TRUE(session.finish());
      }
      ASSERT_TRUE(entry->SetCellValue(mark, c.column, c.corrected));
      const qsizetype shownBefore = ui.messages().size();
      if (sameColumn) ui.answer(zevaro::ui::MessageAnswer::No);
      entry->Action(1);
      const QStringList boxes = messageTexts().mid(shownBefore);
      if (sameColumn) {
        EXPECT_EQ(boxes, QStringList{text(zevaro::common::kChangedElsewhereText)});
        // For the time this expects 120|13:00: the value was not touched, and the No kept the
        // other control's time.
        EXPECT_EQ(stored("glucose", {"value", c.field}),
                  QStringList{QStringLiteral("120|") + c.elsewhereShown});
      } else {
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join('/').toStdString();
        // For the time this expects 130|12:45, the other control's value next to the user's time
        // in one entry.
        EXPECT_EQ(stored("glucose", {"value", c.field}), QStringList{QStringLiteral("130|") + c.shown});
      }
      EXPECT_EQ(ui.pendingAnswers(), 0);
    }
  }
}

TEST_F(QuickEntryTest, EachEntryChangedElsewhereIsAskedAboutOnItsOwn) {
  // A glucose line and a pressure line, stored; another control changes both
  // entries, the user corrects both lines: each entry is asked about, and the
  // lines go over them only where the user said Yes to every one.
  using zevaro::ui::MessageAnswer;
  struct Case {
    // Given in the order of the questions. The number of answers is also the number of boxes
    // expected, so a single No says that no second question follows it.
    std::vector<MessageAnswer> answers;
    QStringList glucose;
    QStringList systolic;
  };
  // The second case shows that the store is all or nothing: glucose was answered Yes, yet it stays
  // at 130 because the No for the pressure holds back both lines.
  const std::vector<Case> cases{
      {{MessageAnswer::Yes, MessageAnswer::Yes}, {"140"}, {"145"}},
      {{MessageAnswer::Yes, MessageAnswer::No}, {"130"}, {"150"}},
      {{MessageAnswer::No}, {"130"}, {"150"}},
  };
  for (const Case& c : cases) {
    // The place of the case in the vector, 0 to 2, worked out from the two addresses.
    SCOPED_TRACE(&c - cases.data());
    entry = create();
    {
      const zevaro::database::PasswordOfFile password({db.path(), db.password()});
      zevaro::database::DatabaseSession session(db.path(), zevaro::database::DatabaseSession::Mode::Write);
      ASSERT_TRUE(session.execute(QStringLiteral("DELETE FROM glucose")));
      ASSERT_TRUE(session.execute(QStringLiteral("DELETE FROM pressure")));
      ASSERT_TRUE(session.finish());
    }
    entry->setDatabaseName(db.path());
    entry->RefreshData();
    const QVariant first = entry->AppendRow();
    ASSERT_TRUE(entry->SetCellValue(first, QuickEntry::kDate, "07.03.2004"));
    ASSERT_TRUE(entry->SetCellValue(first, QuickEntry::kTime, "07:15"));
    ASSERT_TRUE(entry->SetCellValue(first, QuickEntry::kGlucose, "120"));
    const QVariant second = entry->AppendRow();
    ASSERT_TRUE(entry->SetCellValue(second, QuickEntry::kDate, "07.03.2004"));
    ASSERT_TRUE(entry->SetCellValue(second, QuickEntry::kTime, "07:20"));
    ASSERT_TRUE(entry->SetCellValue(second, QuickEntry::kSystolic, "130"));
    ASSERT_TRUE(entry->SetCellValue(second, QuickEntry::kDiastolic, "80"));
    entry->Action(1);
    ASSERT_EQ(stored("glucose", {"value"}), QStringList{"120"});
    ASSERT_EQ(stored("pressure", {"BPsys"}), QStringList{"130"});
    {
      const zevaro::database::PasswordOfFile password({db.path(), db.password()});
      zevaro::database::DatabaseSession session(db.path(), zevaro::database::DatabaseSession::Mode::Write);
      // Both entries now differ from what the lines stored, 130 against 120 and 150 against 130,
      // so each correction below meets a change of the same value.
      ASSERT_TRUE(session.execute(QStringLiteral("UPDATE glucose SET value = 130")));
      ASSERT_TRUE(session.execute(QStringLiteral("UPDATE pressure SET BPsys = 150")));
      ASSERT_TRUE(session.finish());
    }
    ASSERT_TRUE(entry->SetCellValue(first, QuickEntry::kGlucose, "140"));
    ASSERT_TRUE(entry->SetCellValue(second, QuickEntry::kSystolic, "145"));
    const qsizetype shownBefore = ui.messages().size();
    for (MessageAnswer answer : c.answers) ui.answer(answer);
    entry->Action(1);
    // Together with the empty queue this proves that every answer was used and no box came beyond
    // them.
    EXPECT_EQ(ui.messages().size() - shownBefore, static_cast<qsizetype>(c.answers.size()));
    EXPECT_EQ(ui.pendingAnswers(), 0);
    EXPECT_EQ(stored("glucose", {"value"}), c.glucose);
    EXPECT_EQ(stored("pressure", {"BPsys"}), c.systolic);
  }
}

TEST_F(QuickEntryTest, ClosedAtTheQuestionItStoresNothing) {
  // The user's Yes comes after the host closed the quick entry.
  class ClosedBeforeTheAnswer : public zevaro::ui::ScriptedUiService {
   public:
    // Keeps a reference to the test's own pointer, not the object, so that showMessage can destroy
    // the quick entry and leave the pointer null.
    explicit ClosedBeforeTheAnswer(std::unique_ptr<QuickEntry>& entry) : entry_(entry) {}
    zevaro::ui::MessageAnswer showMessage(const zevaro::ui::MessageBox& box) override {
      // Called so that the box is recorded and can be counted; the answer it returns is dropped in
      // favour of the Yes below.
      ScriptedUiService::showMessage(box);
      // Destroys the quick entry while its own Action is still waiting for this answer. After the
      // box returns, Action must not touch any member of the object.
      entry_.reset();
      // With a No nothing would be stored anyway; only a Yes shows that closing is what stops the
      // store.
      return zevaro::ui::MessageAnswer::Yes;
    }

   private:
    std::unique_ptr<QuickEntry>& entry_;
  };
  const QVariant mark = entry->AppendRow();
  ASSERT_TRUE(entry->SetCellValue(mark, QuickEntry::kDate, "07.03.2004"));
  ASSERT_TRUE(entry->SetCellValue(mark, QuickEntry::kTime, "12:15"));
  ASSERT_TRUE(entry->SetCellValue(mark, QuickEntry::kGlucose, "120"));
  entry->Action(1);
  {
    const zevaro::database::PasswordOfFile password({db.path(), db.password()});
    zevaro::database::DatabaseSession session(db.path(), zevaro::database::DatabaseSession::Mode::Write);
    ASSERT_TRUE(session.execute(QStringLiteral("UPDATE glucose SET value = 130")));
    ASSERT_TRUE(session.finish());
  }
  ASSERT_TRUE(entry->SetCellValue(mark, QuickEntry::kGlucose, "140"));
  ClosedBeforeTheAnswer user(entry);
  // Action is called through a plain pointer because entry becomes null during the call. The
  // pointer dangles afterwards and must not be used again.
  QuickEntry* shown = entry.get();
  shown->Action(1);
  EXPECT_EQ(user.messages().size(), 1);
  EXPECT_EQ(entry, nullptr);
  // 130 is the other control's value; 140 would mean that the closed quick entry had still stored
  // its line.
  EXPECT_EQ(stored("glucose", {"value"}), QStringList{"130"});
}

}  // namespace
}  // namespace quick_entry_test
