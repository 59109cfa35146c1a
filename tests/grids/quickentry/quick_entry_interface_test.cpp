// The quick entry's published face: insulin lists, column switches, the
// glucose heading, the saved form and the library password.
#include <QSignalSpy>

#include "platform/automation/memory_property_bag.h"
#include "quick_entry_fixture.h"

namespace quick_entry_test {
namespace {

using zevaro::database::PreferredInsulin;

// The fixture writes three insulins, and "Alt" has bSelectable 0, so the refresh must leave two in
// the list, ordered as their iSortOrder values 1 and 2.
TEST_F(QuickEntryTest, RefreshLoadsTheSelectableInsulinsAndTheLists) {
  ASSERT_EQ(entry->insulinList()->count(), 2);
  EXPECT_EQ(entry->insulinList()->itemText(0), "Actrapid");
  EXPECT_EQ(entry->insulinList()->itemText(1), "Mischinsulin");
  // Braced values are name, bolus share, basal share, rapid flag and manufacturer; the stored
  // rapid value 0 arrives as false.
  EXPECT_EQ(entry->insulinChoices()[1], (PreferredInsulin{"Mischinsulin", 30, 70, false, "B"}));
  // This comment was inserted second yet comes first, so the list does not follow insertion order.
  EXPECT_EQ(entry->commentList()->itemText(0), "nach dem Essen");
  EXPECT_GT(entry->eventList()->count(), 0);
  EXPECT_EQ(entry->grid()->columnCount(), QuickEntry::kColumnCount);
  // The insulin total stands right after the glucose.
  EXPECT_EQ(entry->grid()->horizontalHeader()->visualIndex(QuickEntry::kInsulinTotal), 3);
  // An empty database name changes nothing.
  entry->AppendRow();
  // The row is appended before the name is cleared, so a count of 1 shows that the refresh kept
  // unsaved rows.
  entry->setDatabaseName(QString());
  entry->RefreshData();
  EXPECT_EQ(entry->count(), 1);
}

// A separate instance is needed because SetUp switches extra columns on in the shared entry.
TEST_F(QuickEntryTest, ANewInstanceShowsTheDefaultColumns) {
  auto control = create();
  control->setDatabaseName(db.path());
  control->RefreshData();
  QStringList shown;
  // Captions are gathered by column index, not by visual position. A visible column with a blank
  // caption still adds an empty text, hence the "" expected below.
  for (int column = 0; column < control->grid()->columnCount(); ++column)
    if (control->grid()->isColumnVisible(column))
      shown << control->grid()->columnSettings(column).caption.trimmed();
  EXPECT_EQ(shown, (QStringList{"Datum", "Zeit", "mg/dl", "", "Ereignis", "Kommentar"}));
  control->setShowIG(false);
  for (int column : {QuickEntry::kPicture, QuickEntry::kInsulinName, QuickEntry::kInsulinTotal})
    EXPECT_FALSE(control->grid()->isColumnVisible(column));
  // The picture column is hidden by ShowIG alone; its own switch keeps its value.
  EXPECT_TRUE(control->ShowPic());
  // A new instance never refreshed: the number 0 as database name still builds the grid.
  auto bare = create();
  bare->RefreshData();
  EXPECT_EQ(bare->grid()->columnCount(), QuickEntry::kColumnCount);
  EXPECT_EQ(bare->insulinList()->count(), 0);
}

TEST_F(QuickEntryTest, TheGlucoseHeadingFollowsTheUnit) {
  // Units 1 and 2 both give mmol/l, while 0 and a text that is no number give mg/dl.
  for (auto [unit, heading] : std::vector<std::pair<QVariant, QString>>{
           {0, "mg/dl"}, {1, "mmol/l"}, {2, "mmol/l"}, {QString("kein"), "mg/dl"}}) {
    entry->setbgUnit(unit);
    EXPECT_EQ(entry->grid()->columnSettings(QuickEntry::kGlucose).caption,
              zevaro::common::loadres(5755, {heading}).value_or(QString()));
  }
}

TEST_F(QuickEntryTest, InsulinChoicesComeFromTheThreeLists) {
  struct Case {
    const char* name;
    // When true, the names are written only after the shares; when false, they are also written
    // before them.
    bool sharesFirst;
    QVariant names;
    std::vector<PreferredInsulin> choices;
    QStringList shown;
  };
  // Shares pair with names by position. With bolus "30|100|x" and basal "70|0", A gets 30/70, B
  // gets 100/0, and C gets 0/0 because "x" is no number and the basal list has run out. In "|A|"
  // the empty first name takes 30/70 and the trailing separator adds nothing. An empty text leaves
  // one default choice but no list row, whereas null gives one blank row that takes 30/70.
  const std::vector<Case> cases{
      {"shares first",
       true,
       QString("A|B|C"),
       {{"A", 30, 70, false, {}}, {"B", 100, 0, false, {}}, {"C", 0, 0, false, {}}},
       {"A", "B", "C"}},
      {"names first",
       false,
       QString("A|B|C"),
       {{"A", 0, 0, false, {}}, {"B", 0, 0, false, {}}, {"C", 0, 0, false, {}}},
       {"A", "B", "C"}},
      {"leading separator",
       true,
       QString("|A|"),
       {{"", 30, 70, false, {}}, {"A", 100, 0, false, {}}},
       {"", "A"}},
      {"empty", true, QString(""), {{}}, {}},
      {"null", true, QVariant::fromValue(nullptr), {{"", 30, 70, false, {}}}, {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto control = create();
    if (!c.sharesFirst) control->setlstInsulinDesc(c.names);
    control->setlstInsulinBolus("30|100|x");
    control->setlstInsulinBasal("70|0");
    control->setlstInsulinDesc(c.sharesFirst ? c.names : QVariant(QString("A|B|C")));
    if (!c.sharesFirst) {
      // The shares are read only when the names are written: written again now.
      EXPECT_EQ(control->insulinChoices()[0].bolusie, 30);
      // Emptying the shares alone would leave 30/70 in place; writing the names afterwards brings
      // every choice to 0/0.
      control->setlstInsulinBolus("");
      control->setlstInsulinBasal("");
      control->setlstInsulinDesc(c.names);
    }
    EXPECT_EQ(control->insulinChoices(), c.choices);
    QStringList shown;
    for (int i = 0; i < control->insulinList()->count(); ++i) shown << control->insulinList()->itemText(i);
    EXPECT_EQ(shown, c.shown);
  }
}

// Values are set away from their defaults, so a property lost in saving can be told from one that
// came back.
TEST_F(QuickEntryTest, TheSavedFormKeepsWhatItShouldAndNoPassword) {
  auto control = create();
  QSignalSpy changed(control.get(), &QuickEntry::propertyChanged);
  control->setShowBolus(true);
  control->setShowBP(true);
  control->setcolorInsulin1(0x123456);
  control->setUserEventList("ABC");
  control->setlstInsulinBolus("30");
  control->setbgHypo(60);
  control->setAppTitle("Tagebuch");
  control->setDatabaseName(db.path());
  control->setDBPW("geheim");
  EXPECT_FALSE(changed.isEmpty());
  zevaro::automation::MemoryPropertyBag bag;
  control->writeProperties(bag);
  EXPECT_FALSE(bag.contains("DBPW"));
  EXPECT_FALSE(bag.contains("ShowDate"));  // at its default

  // A second instance starts from defaults, so 60 and "Tagebuch" can only have come from the bag.
  auto loaded = create();
  loaded->readProperties(bag);
  EXPECT_EQ(loaded->bgHypo(), 60);
  EXPECT_EQ(loaded->AppTitle(), "Tagebuch");
  EXPECT_EQ(loaded->DatabaseName().toString(), db.path());
  // Properties without a key come back as in a new instance.
  EXPECT_FALSE(loaded->ShowBolus());
  EXPECT_FALSE(loaded->ShowBP());
  EXPECT_EQ(loaded->colorInsulin1(), 0u);
  EXPECT_EQ(loaded->UserEventList(), "");
  EXPECT_EQ(loaded->lstInsulinBolus(), "");
}

TEST_F(QuickEntryTest, NewAndLoadedInstancesKeepTheLibraryPassword) {
  zevaro::common::library().sDBPassword = db.password();
  auto fresh = create();
  EXPECT_EQ(zevaro::common::library().sDBPassword, db.password());
  zevaro::automation::MemoryPropertyBag bag;
  // A stored "0" must not replace the library password when the bag is read.
  bag.write("DBPW", QString("0"));
  bag.write("AppTitle", QString("x"), QString());
  fresh->readProperties(bag);
  EXPECT_EQ(fresh->DBPW(), db.password());
  // The quick entry still reaches the database after another instance came.
  const QVariant mark = entry->AppendRow();
  // The mark returned by AppendRow identifies the row to fill.
  entry->SetCellValue(mark, QuickEntry::kGlucose, "99");
  // Mode 1 writes the row to the database, using the shared library password.
  entry->Action(1);
  EXPECT_EQ(stored("glucose", {"value"}), QStringList{"99"});
  // Without any password a new instance marks "the configured default".
  zevaro::common::library().sDBPassword.clear();
  // The password must be cleared before this creation. It is shared state, but SetUp assigns it
  // again for each test.
  auto another = create();
  EXPECT_EQ(another->DBPW(), "0");
}

TEST_F(QuickEntryTest, ActionWithAnotherModeOnlyClearsTheStatus) {
  entry->AppendRow();
  entry->Action(0);
  // An unreadable table would yield the text "not readable", so an empty result also proves that
  // the query opened.
  EXPECT_TRUE(stored("glucose", {"value"}).isEmpty());
  EXPECT_EQ(entry->count(), 1);
  const auto* table = entry->dispatchTable();
  ASSERT_NE(table, nullptr);
  // Adding or removing a dispatch member changes this size; the ids below pin numbers to names for
  // callers that bind by number.
  EXPECT_EQ(table->size(), 48);
  EXPECT_EQ(table->memberName(0x6003002F).value_or(""), "Action");
  EXPECT_EQ(table->memberName(0x68030000).value_or(""), "ShowIGType");
}

}  // namespace
}  // namespace quick_entry_test
