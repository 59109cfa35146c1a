// The lines of the quick entry belong to the patient file shown when their
// typing began. Patients A and B have entries with the same record ids and
// files with different passwords; the user is still typing A's line (Enter
// pressed on its cell, or its cell editor still open) when the host names B.
// Whatever the host and the user do next, B stays byte for byte as it was
// and A holds what the user typed, or nothing when the user gave it up.
#include <QFile>

#include "quick_entry_fixture.h"

namespace quick_entry_test {
namespace {

QByteArray bytesOf(const PatientDb& file) {
  QFile in(file.path());
  return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("not readable");
}

// The glucose values of a file, in time order, read with its own password.
QStringList glucoseOf(const PatientDb& file) {
  const zevaro::database::PasswordOfFile password({file.path(), file.password()});
  zevaro::database::ReaderSession session(file.path(), true);
  auto query = session.open(QStringLiteral("SELECT value FROM glucose ORDER BY vdate, vtime, ID"));
  if (!query.isOpen()) return {QStringLiteral("not readable")};
  QStringList values;
  for (query.moveFirst(); !query.atEnd(); query.moveNext()) values << query.field("value").toString();
  return values;
}

enum class Typing { EnterPressed, EditorOpen };
enum class Host { ResetsUserKeeps, ResetsUserDrops, NamesOnly };

class QuickEntryFiles : public QuickEntryTest {
 protected:
  // A new quick entry shown for a file, the host's password `password`.
  void showFor(const PatientDb& file, const QString& password) {
    entry = create();
    entry->setDBPW(password);
    entry->setDatabaseName(file.path());
    entry->RefreshData();
    show();
  }
  // Patients A and B with other passwords, each with a reading of 45 under
  // the same record id, and B's file as it was before the session.
  struct TwoFiles {
    PatientDb a{QStringLiteral("passwort-a")};
    PatientDb b{QStringLiteral("kennwort-b")};
    QByteArray bBefore;
    TwoFiles() {
      a.glucose("3/7/2004", "06:00", 45);
      b.glucose("3/7/2004", "06:00", 45);
      bBefore = bytesOf(b);
    }
  };

  // A line with a glucose of 140, not moved off.
  void typeLine(Typing typing) {
    entry->grid()->setRow(0);
    keys(QuickEntry::kGlucose, "140");
    if (typing == Typing::EnterPressed) QTest::keyClick(entry->grid()->cellEditor(), Qt::Key_Return);
    ASSERT_EQ(entry->grid()->cellEditor() != nullptr, typing == Typing::EditorOpen);
    ASSERT_EQ(entry->count(), 0);  // not handed over yet
  }
};

TEST_F(QuickEntryFiles, ALineBeingTypedGoesToTheFileShownWhenItBegan) {
  struct Case {
    const char* name;
    Typing typing;
    Host host;
    QStringList inA;
  };
  const Case cases[] = {
      {"Enter pressed, reset, lines kept", Typing::EnterPressed, Host::ResetsUserKeeps, {"45", "140"}},
      {"editor open, reset, lines kept", Typing::EditorOpen, Host::ResetsUserKeeps, {"45", "140"}},
      {"Enter pressed, reset, lines given up", Typing::EnterPressed, Host::ResetsUserDrops, {"45"}},
      {"editor open, reset, lines given up", Typing::EditorOpen, Host::ResetsUserDrops, {"45"}},
      {"Enter pressed, B named without a reset", Typing::EnterPressed, Host::NamesOnly, {"45", "140"}},
      {"editor open, B named without a reset", Typing::EditorOpen, Host::NamesOnly, {"45", "140"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    TwoFiles files;
    PatientDb& a = files.a;
    PatientDb& b = files.b;
    const QByteArray& before = files.bBefore;
    showFor(a, a.password());
    typeLine(test.typing);

    entry->setDBPW(b.password());
    entry->setDatabaseName(b.path());
    const qsizetype questions = ui.messages().size();
    if (test.host != Host::NamesOnly) {
      ui.answer(test.host == Host::ResetsUserKeeps ? zevaro::ui::MessageAnswer::No
                                                   : zevaro::ui::MessageAnswer::Yes);
      entry->RefreshData();
      // The line being typed is the user's: giving it up is asked.
      ASSERT_EQ(ui.messages().size(), questions + 1);
      EXPECT_EQ(ui.messages().last().text, text(5796));
    }
    entry->Action(1);
    EXPECT_TRUE(entry->statusText().isEmpty()) << entry->statusText().toStdString();
    EXPECT_FALSE(entry->hasUnstoredRows());
    EXPECT_TRUE(bytesOf(b) == before) << "patient B's file was written";
    EXPECT_EQ(glucoseOf(a), test.inA);
    EXPECT_EQ(zevaro::common::library().sDBPassword, b.password());
  }
}

// The host's password was wrong when the control was reset (nothing could be
// read); the user types a line, the host writes the right password, and the
// line is stored into A.
TEST_F(QuickEntryFiles, ALineTypedUnderAWrongPasswordIsStoredOnceThePasswordIsMended) {
  for (const Typing typing : {Typing::EnterPressed, Typing::EditorOpen}) {
    SCOPED_TRACE(typing == Typing::EnterPressed ? "Enter pressed" : "editor open");
    PatientDb a{QStringLiteral("passwort-a")};
    a.glucose("3/7/2004", "06:00", 45);
    showFor(a, QStringLiteral("falsches-wort"));
    typeLine(typing);
    entry->setDBPW(a.password());
    entry->Action(1);
    EXPECT_TRUE(entry->statusText().isEmpty()) << entry->statusText().toStdString();
    EXPECT_EQ(glucoseOf(a), (QStringList{"45", "140"}));
  }
}

// Lines typed while the host's password was wrong belong to A without a
// password: the host mends the password (and resets, the user keeping or
// giving up the lines), or names B (file first, then its password) and is
// refused, said, until it names A again. B is never written, and A holds
// the lines kept.
TEST_F(QuickEntryFiles, LinesTypedUnderAWrongPasswordWaitForTheirFilesPassword) {
  enum class Next { MendsAndKeeps, MendsAndDrops, NamesBThenA };
  const struct {
    const char* name;
    Next next;
    QStringList inA;
  } cases[] = {
      {"password mended, reset, lines kept", Next::MendsAndKeeps, {"45", "140"}},
      {"password mended, reset, lines given up, one more typed", Next::MendsAndDrops, {"45", "140"}},
      {"B named and refused, then A named again", Next::NamesBThenA, {"45", "140"}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    TwoFiles files;
    PatientDb& a = files.a;
    PatientDb& b = files.b;
    const QByteArray& before = files.bBefore;
    showFor(a, QStringLiteral("falsches-wort"));
    typeLine(Typing::EnterPressed);
    switch (test.next) {
      case Next::MendsAndKeeps:
      case Next::MendsAndDrops: {
        const bool keeps = test.next == Next::MendsAndKeeps;
        entry->setDBPW(a.password());
        ui.answer(keeps ? zevaro::ui::MessageAnswer::No : zevaro::ui::MessageAnswer::Yes);
        entry->RefreshData();
        if (!keeps) typeLine(Typing::EnterPressed);
        entry->Action(1);
        EXPECT_TRUE(entry->statusText().isEmpty()) << entry->statusText().toStdString();
        break;
      }
      case Next::NamesBThenA:
        entry->setDatabaseName(b.path());
        entry->setDBPW(b.password());
        entry->Action(1);
        EXPECT_EQ(entry->statusText(), text(5795));
        EXPECT_TRUE(entry->hasUnstoredRows());
        EXPECT_EQ(glucoseOf(a), QStringList{"45"});
        entry->setDBPW(a.password());
        entry->setDatabaseName(a.path());
        entry->Action(1);
        EXPECT_TRUE(entry->statusText().isEmpty()) << entry->statusText().toStdString();
        break;
    }
    EXPECT_FALSE(entry->hasUnstoredRows());
    EXPECT_TRUE(bytesOf(b) == before) << "patient B's file was written";
    EXPECT_EQ(glucoseOf(a), test.inA);
  }
}

}  // namespace
}  // namespace quick_entry_test
