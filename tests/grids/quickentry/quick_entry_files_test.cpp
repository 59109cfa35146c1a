// The lines of the quick entry belong to the patient file shown when their
// typing began, and their values to the unit shown when they were typed. Patients A and B have entries with
// the same record ids and files with different passwords; the user is still typing A's line (Enter pressed on
// its cell, or its cell editor still open) when the host names B. Whatever the host and the user do next, B
// stays byte for byte as it was and A holds what the user typed, or nothing when the user gave it up.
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

// A glucose typed while the control shows one unit keeps that unit: the host
// writes the other unit (through the control's meta-object) while the line
// is still being typed, with Enter pressed on the cell or its editor open,
// and may name B and reset with the user keeping the lines. A holds the
// value as typed; B is not written.
TEST_F(QuickEntryFiles, AGlucoseIsStoredInTheUnitItWasTypedIn) {
  struct Case {
    short shown;  // unit while typing: 0 mg/dl, 1 mmol/l
    const char* typed;
    const char* stored;  // mg/dl; none: the text is refused in the unit typed
    Typing typing;
    bool resetForB;
  };
  const Case cases[] = {
      {1, "6,7", "121", Typing::EnterPressed, false},  {1, "6.7", "121", Typing::EditorOpen, true},
      {1, "2,8", "50", Typing::EditorOpen, false},     {1, "33,3", "600", Typing::EnterPressed, true},
      {1, "150", nullptr, Typing::EditorOpen, true},   {0, "121", "121", Typing::EditorOpen, false},
      {0, "6,7", "7", Typing::EnterPressed, true},     {0, "600", "600", Typing::EditorOpen, true},
      {0, "1001", nullptr, Typing::EditorOpen, false},
  };
  TwoFiles files;
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 typed in unit %2, %3%4")
                     .arg(QLatin1String(c.typed))
                     .arg(c.shown)
                     .arg(c.typing == Typing::EnterPressed ? "Enter pressed" : "editor open")
                     .arg(c.resetForB ? ", B named and reset, lines kept" : "")
                     .toStdString());
    showFor(files.a, files.a.password());
    entry->setbgUnit(QVariant::fromValue(c.shown));
    const qsizetype messagesBefore = ui.messages().size();
    entry->grid()->setRow(0);
    keys(QuickEntry::kGlucose, QLatin1String(c.typed));
    if (c.typing == Typing::EnterPressed) QTest::keyClick(entry->grid()->cellEditor(), Qt::Key_Return);

    const QMetaObject* meta = entry->metaObject();
    meta->property(meta->indexOfProperty("bgUnit"))
        .write(entry.get(), QVariant::fromValue<short>(1 - c.shown));
    if (c.resetForB) {
      entry->setDBPW(files.b.password());
      entry->setDatabaseName(files.b.path());
      ui.answer(zevaro::ui::MessageAnswer::No);
      entry->RefreshData();
    }
    entry->Action(1);

    const QString unitTyped = c.shown == 0 ? QStringLiteral("mg/dl") : QStringLiteral("mmol/l");
    if (c.stored != nullptr) {
      EXPECT_EQ(glucoseOf(files.a), (QStringList{"45", QLatin1String(c.stored)}));
      EXPECT_FALSE(entry->hasUnstoredRows());
    } else {
      EXPECT_EQ(glucoseOf(files.a), QStringList{"45"});
      ASSERT_GT(ui.messages().size(), messagesBefore);
      for (qsizetype i = messagesBefore; i < ui.messages().size(); ++i) {
        if (ui.messages().at(i).text != text(5796)) {
          EXPECT_EQ(ui.messages().at(i).text, text(689, {unitTyped}));
        }
      }
    }
    EXPECT_TRUE(bytesOf(files.b) == files.bBefore) << "patient B's file was written";
    files.a.execute(QStringLiteral("DELETE FROM glucose WHERE value <> 45"));
  }
}

// A glucose typed anew after the host switched the unit is read in the unit
// shown while it was typed: typed over the text of the other unit (a key on
// the cell, or the editor opened on it with F2 and its text replaced whole).
// A text changed in part after the switch (typed on in an editor opened
// before it, or its last digit corrected there or with F2) stays in the unit
// of the text it was made from. A text the user only looks at again (F2 and
// Enter) keeps the unit it was typed in, and so does one whose retyping the
// user takes back (Esc, or undone to the text typed before), and a text undone to one
// the editor showed before (after replacing it whole) has the unit it had then. A holds the
// value as meant; B, named by the host before the store, is not written.
TEST_F(QuickEntryFiles, AGlucoseTypedAnewAfterAUnitSwitchIsReadInTheUnitShown) {
  enum class Again {
    KeyOverCell,
    F2Replaced,
    F2Enter,
    TypedOn,
    Corrected,
    F2Corrected,
    KeyThenEsc,
    F2Undone,
    ReplacedUndone,
    CorrectedUndone
  };
  struct Case {
    const char* name;
    short first;  // unit while the first text was typed: 0 mg/dl, 1 mmol/l
    const char* typed;
    Again again;
    const char* retyped;  // typed after the switch to the other unit
    const char* stored;   // mg/dl
  };
  const Case cases[] = {
      {"mmol/l, cell closed, 45 typed over it in mg/dl", 1, "6,7", Again::KeyOverCell, "45", "45"},
      {"mg/dl, cell closed, 7,2 typed over it in mmol/l", 0, "120", Again::KeyOverCell, "7,2", "130"},
      {"mmol/l, replaced in an editor opened with F2 in mg/dl", 1, "6,7", Again::F2Replaced, "45", "45"},
      {"mmol/l, looked at with F2 in mg/dl", 1, "6,7", Again::F2Enter, "", "121"},
      {"mg/dl, looked at with F2 in mmol/l", 0, "120", Again::F2Enter, "", "120"},
      {"5 in an editor open in mg/dl, 5,5 typed on in mmol/l", 0, "5", Again::TypedOn, "5,5", "56"},
      {"6,7 in an editor open in mmol/l, corrected to 6,8 in mg/dl", 1, "6,7", Again::Corrected, "8", "123"},
      {"6,7 in mmol/l, corrected to 6,8 with F2 in mg/dl", 1, "6,7", Again::F2Corrected, "8", "123"},
      {"120 in mg/dl, corrected to 125 with F2 in mmol/l", 0, "120", Again::F2Corrected, "5", "125"},
      {"mmol/l, 45 begun over it in mg/dl, Esc", 1, "6,7", Again::KeyThenEsc, "45", "121"},
      {"mg/dl, 7,2 begun over it in mmol/l, Esc", 0, "120", Again::KeyThenEsc, "7,2", "120"},
      {"mmol/l, replaced with F2 in mg/dl, undone", 1, "6,7", Again::F2Undone, "45", "121"},
      {"6,7 in an editor open in mmol/l, replaced whole in mg/dl, undone", 1, "6,7", Again::ReplacedUndone,
       "45", "121"},
      {"120 in an editor open in mg/dl, replaced whole in mmol/l, undone", 0, "120", Again::ReplacedUndone,
       "7,2", "120"},
      {"6,7 corrected to 6,8 with F2 in mg/dl, replaced whole, undone", 1, "6,7", Again::CorrectedUndone,
       "45", "123"},
      {"mg/dl, replaced with F2 in mmol/l, undone", 0, "120", Again::F2Undone, "7,2", "120"},
  };
  TwoFiles files;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    showFor(files.a, files.a.password());
    entry->setbgUnit(QVariant::fromValue(c.first));
    entry->grid()->setRow(0);
    keys(QuickEntry::kGlucose, QLatin1String(c.typed));
    if (c.again != Again::TypedOn && c.again != Again::Corrected && c.again != Again::ReplacedUndone)
      QTest::keyClick(entry->grid()->cellEditor(), Qt::Key_Return);

    const QMetaObject* meta = entry->metaObject();
    meta->property(meta->indexOfProperty("bgUnit"))
        .write(entry.get(), QVariant::fromValue<short>(1 - c.first));
    switch (c.again) {
      case Again::KeyOverCell:
        keys(QuickEntry::kGlucose, QLatin1String(c.retyped));
        break;
      case Again::KeyThenEsc:
        keys(QuickEntry::kGlucose, QLatin1String(c.retyped));
        QTest::keyClick(entry->grid()->cellEditor(), Qt::Key_Escape);
        break;
      case Again::F2Replaced:
      case Again::F2Enter:
      case Again::F2Undone:
        QTest::keyClick(entry->grid(), Qt::Key_F2);
        ASSERT_NE(entry->grid()->cellEditor(), nullptr);
        EXPECT_EQ(entry->grid()->cellEditor()->text(), QLatin1String(c.typed));
        QTest::keyClicks(entry->grid()->cellEditor(), QLatin1String(c.retyped));
        if (c.again == Again::F2Undone) {
          QTest::keyClick(entry->grid()->cellEditor(), Qt::Key_Z, Qt::ControlModifier);
          EXPECT_EQ(entry->grid()->cellEditor()->text(), QLatin1String(c.typed));
        }
        break;
      case Again::TypedOn:
        QTest::keyClicks(entry->grid()->cellEditor(), QLatin1String(c.retyped));
        break;
      case Again::Corrected:
        QTest::keyClick(entry->grid()->cellEditor(), Qt::Key_Backspace);
        QTest::keyClicks(entry->grid()->cellEditor(), QLatin1String(c.retyped));
        break;
      case Again::F2Corrected:
        QTest::keyClick(entry->grid(), Qt::Key_F2);
        ASSERT_NE(entry->grid()->cellEditor(), nullptr);
        QTest::keyClick(entry->grid()->cellEditor(), Qt::Key_End);
        QTest::keyClick(entry->grid()->cellEditor(), Qt::Key_Backspace);
        QTest::keyClicks(entry->grid()->cellEditor(), QLatin1String(c.retyped));
        break;
      case Again::ReplacedUndone:
        // Still open from before the switch: all of it replaced, then undone.
        QTest::keyClick(entry->grid()->cellEditor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(entry->grid()->cellEditor(), QLatin1String(c.retyped));
        QTest::keyClick(entry->grid()->cellEditor(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(entry->grid()->cellEditor()->text(), QLatin1String(c.typed));
        break;
      case Again::CorrectedUndone:
        // 6,8 in the unit of 6,7; replaced whole in the unit shown; undone to 6,8.
        QTest::keyClick(entry->grid(), Qt::Key_F2);
        ASSERT_NE(entry->grid()->cellEditor(), nullptr);
        QTest::keyClick(entry->grid()->cellEditor(), Qt::Key_End);
        QTest::keyClick(entry->grid()->cellEditor(), Qt::Key_Backspace);
        QTest::keyClicks(entry->grid()->cellEditor(), QStringLiteral("8"));
        QTest::keyClick(entry->grid()->cellEditor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(entry->grid()->cellEditor(), QLatin1String(c.retyped));
        QTest::keyClick(entry->grid()->cellEditor(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(entry->grid()->cellEditor()->text(), QStringLiteral("6,8"));
        break;
    }
    if (entry->grid()->cellEditor() != nullptr) QTest::keyClick(entry->grid()->cellEditor(), Qt::Key_Return);
    entry->setDBPW(files.b.password());
    entry->setDatabaseName(files.b.path());
    entry->Action(1);

    EXPECT_EQ(glucoseOf(files.a), (QStringList{"45", QLatin1String(c.stored)}));
    EXPECT_FALSE(entry->hasUnstoredRows());
    EXPECT_TRUE(bytesOf(files.b) == files.bBefore) << "patient B's file was written";
    files.a.execute(QStringLiteral("DELETE FROM glucose WHERE ID <> 1"));
  }
}

// Whatever member the host writes (every writable one of the control's
// meta-object: a switch turned over, the unit turned to mg/dl, the insulin
// lists written anew, any other written as it is) while a line typed in
// mmol/l with an insulin chosen from the list waits to be handed over, the
// line holds what was typed, the insulin split as it was chosen.
TEST_F(QuickEntryFiles, NoHostWriteChangesWhatALineBeingTypedMeans) {
  show();
  entry->setShowIG(true);
  entry->setShowIGType(true);
  entry->setShowBU(true);
  const QMetaObject& meta = *entry->metaObject();
  const QStringList unused{"LanguageDLL", "REGROOT", "DBPW", "DatabaseName"};
  for (int i = QWidget::staticMetaObject.propertyCount(); i < meta.propertyCount(); ++i) {
    const QMetaProperty property = meta.property(i);
    const QString name = QLatin1String(property.name());
    if (!property.isWritable() || unused.contains(name)) continue;
    SCOPED_TRACE(name.toStdString());
    ui.answer(zevaro::ui::MessageAnswer::Yes);
    entry->RefreshData();
    entry->setbgUnit(QVariant::fromValue<short>(1));
    entry->grid()->setRow(0);
    // A total of 10 units of the insulin chosen from the list (shares 30 and 70).
    keys(QuickEntry::kInsulinTotal, QStringLiteral("10"));
    QTest::keyClick(entry->grid()->cellEditor(), Qt::Key_Return);
    entry->grid()->setCol(QuickEntry::kInsulinName);
    QTest::keyClick(entry->grid(), Qt::Key_Return);
    ASSERT_TRUE(entry->insulinDropDown()->isShown());
    QTest::keyClick(entry->insulinList(), Qt::Key_M);
    QTest::keyClick(entry->insulinList(), Qt::Key_Return);
    keys(QuickEntry::kBreadUnits, QStringLiteral("3,5"));
    QTest::keyClick(entry->grid()->cellEditor(), Qt::Key_Return);
    keys(QuickEntry::kGlucose, QStringLiteral("6,7"));
    QTest::keyClick(entry->grid()->cellEditor(), Qt::Key_Return);

    const QVariant before = property.read(entry.get());
    QVariant value = before;
    if (name == QLatin1String("bgUnit")) value = QVariant::fromValue<short>(0);
    if (value.typeId() == QMetaType::Bool) value = !value.toBool();
    property.write(entry.get(), value);
    ASSERT_TRUE(entry->grid()->updateRow());
    ASSERT_EQ(entry->count(), 1);
    const auto& row = entry->rows()[0];
    EXPECT_EQ(row.glucose, 121);
    EXPECT_EQ(row.desc, QStringLiteral("Mischinsulin"));
    EXPECT_FLOAT_EQ(row.bolusie, 3);
    EXPECT_FLOAT_EQ(row.basalie, 7);
    EXPECT_FLOAT_EQ(row.breadunits, 3.5);
    property.write(entry.get(), before);
  }
}

}  // namespace
}  // namespace quick_entry_test
