// The insulin grid as a German user sees it: its columns and their order, the
// insulin catalogue that splits a typed dose, the catalogue a host hands over,
// its published members and its saved form.
#include "grids/ig_data_entry.h"

#include <QLineEdit>

#include "common/language_text.h"
#include "database/record_writers.h"
#include "fixtures/render_output.h"
#include "grid_fixture.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/memory_property_bag.h"
#include "platform/automation/ole_date.h"

namespace zevaro::grids::testing {
namespace {

using automation::toOleDate;
using automation::toOleTime;
using zevaro::testing::PatientDb;

// Fixture for the insulin grid: one day with four entries and a catalogue of three insulins, in
// German so that captions and decimal commas can be checked. SetUp only fills the file; each test
// adds its own rows and switches first and then calls load(), which shows the control and reads
// the data.
class InsulinGrid : public GridFixture {
 protected:
  void SetUp() override {
    common::createLanguageComponent(QStringLiteral("de"));
    // The fifth argument decides what the tests see of an insulin. "Alt" has false there, so it is
    // missing from the expected list (Kurz, Mix 30/70), and a dose of 10 typed for it stays 10
    // bolus instead of becoming 5 and 5.
    preferredInsulin("Mix 30/70", 30, 70, false, true, 2);
    preferredInsulin("Kurz", 100, 0, true, true, 1);
    preferredInsulin("Alt", 50, 50, false, false, 3);
    // The texts are stored with a trailing blank. The grid shows them without it, while stored()
    // returns them with it, so expectations on cells and on the file differ by that blank.
    db.insulin("3/7/2030", "07:30", 8, 0, true, "Kurz ", 0, "vor dem Frühstück ")
        .insulin("3/7/2030", "12:00", 3, 7, false, "Mix 30/70 ", 0, " ")
        .insulin("3/7/2030", "22:00", 0, 14, false, "Mix 30/70 ", 0, "Nacht ");
    // Written last but shown third: the grid lists the entries by time, so 16:00 stands at row 2,
    // between 12:00 and 22:00. Tests that address rows by number depend on this.
    db.row("insulin", {{"vdate", PatientDb::date("3/7/2030")},
                       {"vtime", PatientDb::time("16:00")},
                       {"bolusie", 2.0},
                       {"basalie", 0.0},
                       {"desc", "Kurz "},
                       {"comment", "Pumpe "},
                       {"method", 3},
                       {"rapid", true}});
  }

  // Sets the database and a period of one whole day before RefreshData, which reads with them.
  // Tests turn on columns such as ShowBolus before calling this and expect them still on
  // afterwards, so initProperties must leave those switches alone. A templateId other than 0 shows
  // that day template instead of the day's entries.
  void load(short templateId = 0) {
    control.initProperties();
    control.setDatabaseName(db.path());
    control.setdatefrom(toOleDate(QDate(2030, 3, 7)));
    control.setDateUntil(toOleDate(QDate(2030, 3, 7)));
    control.setTimeFrom(0.0);
    control.setTimeUntil(toOleTime(QTime(23, 59)));
    control.setEditMode(0);
    control.settemplateid(templateId);
    show(control);
    control.RefreshData();
  }

  // The display text of the cell, as the user reads it. The column is the fixed kDate, kTotal and
  // so on, not the position on screen, which columnOrder() gives.
  QString cell(int row, int column) const {
    return control.grid()->model()->index(row, column).data().toString();
  }

  QStringList insulinNames() const {
    QStringList names;
    for (int i = 0; i < control.insulinList()->count(); ++i) names << control.insulinList()->itemText(i);
    return names;
  }

  IGDataEntry control;
};

// The total of an entry shows as stored: 0,25 U of a pump is "0,25".
TEST_F(InsulinGrid, TotalsShowAsStored) {
  // At 23:00 this becomes the fifth and last row.
  db.insulin("3/7/2030", "23:00", 0.25, 0, false, "Kurz ", 0, " ");
  load();
  QStringList totals;
  for (int row = 0; row < control.count(); ++row) totals << cell(row, IGDataEntry::kTotal);
  // The total is bolus plus basal: 3 + 7 gives "10,0" and 0 + 14 gives "14,0". Whole totals get
  // one decimal, but 0.25 must keep its second one and not be rounded to "0,3".
  EXPECT_EQ(totals, (QStringList{"8,0", "10,0", "2,0", "14,0", "0,25"}));
}

TEST_F(InsulinGrid, ColumnsStandInTheirOrderWithTheirCaptions) {
  // A new instance hides these columns, so they are switched on to have their captions checked as
  // well.
  control.setShowIGType(true);
  control.setShowBolus(true);
  control.setShowBasal(true);
  load();
  ASSERT_EQ(control.count(), 4);
  // Column numbers from left to right. The list names all 13 columns, but only eleven captions
  // follow below, because hidden columns keep their place in the order. The first two visible
  // columns have an empty caption, hence the leading "||".
  EXPECT_EQ(control.grid()->columnOrder(), (std::vector<int>{10, 8, 0, 1, 5, 2, 3, 4, 6, 7, 9, 11, 12}));
  QStringList captions;
  for (int column : control.grid()->columnOrder()) {
    if (control.grid()->isColumnVisible(column)) captions << control.grid()->columnSettings(column).caption;
  }
  EXPECT_EQ(captions.join('|'),
            QString::fromUtf8("||Datum|Zeit|IE|Bolus|Basal|Insulin|Ereignis|Kommentar|Gerät"));
  EXPECT_EQ(cell(0, IGDataEntry::kDate), "07.03.2030");
  EXPECT_EQ(cell(1, IGDataEntry::kTotal), "10,0");
  EXPECT_EQ(cell(1, IGDataEntry::kBolus), "3");
  EXPECT_EQ(cell(0, IGDataEntry::kComment), QString::fromUtf8("vor dem Frühstück"));
  EXPECT_EQ(cell(0, IGDataEntry::kRapid), "true");
  zevaro::test::saveRender(control, QStringLiteral("insulin-grid"));

  // A second load builds nothing more; a switch shows or hides its column at once.
  control.RefreshData();
  // Still 13 columns: a load that added its columns again would give more.
  EXPECT_EQ(control.grid()->columnCount(), 13);
  control.setShowBolus(false);
  EXPECT_FALSE(control.grid()->isColumnVisible(IGDataEntry::kBolus));
  control.setShowPic(false);
  EXPECT_FALSE(control.grid()->isColumnVisible(IGDataEntry::kPicture));
}

TEST_F(InsulinGrid, ANewInstanceShowsTotalsAndADayTemplateNoDate) {
  db.row("template_insulin", {{"template_id", 4},
                              {"vtime", PatientDb::time("07:00")},
                              {"bolusie", 6.0},
                              {"basalie", 0.0},
                              {"desc", "Kurz "},
                              {"comment", " "},
                              {"method", 0},
                              {"rapid", true}});
  // With template 4 the single row of template_insulin is shown, not the four entries of the day.
  // Its rows have no date, so the date column is hidden.
  load(4);
  ASSERT_EQ(control.count(), 1);
  // Bolus, basal and insulin are hidden because no switch was set before the load; the dose shows
  // only as a total.
  for (int column : {IGDataEntry::kDate, IGDataEntry::kBolus, IGDataEntry::kBasal, IGDataEntry::kInsulin})
    EXPECT_FALSE(control.grid()->isColumnVisible(column)) << column;
  for (int column : {IGDataEntry::kTime, IGDataEntry::kTotal, IGDataEntry::kEvent, IGDataEntry::kComment,
                     IGDataEntry::kPicture, IGDataEntry::kLock, IGDataEntry::kMethod})
    EXPECT_TRUE(control.grid()->isColumnVisible(column)) << column;
  EXPECT_EQ(cell(0, IGDataEntry::kTime), "07:00");
  EXPECT_EQ(cell(0, IGDataEntry::kTotal), "6,0");
  zevaro::test::saveRender(control, QStringLiteral("insulin-grid-template"));
}

// Types doses for row 1 under several insulin names and checks how each is divided into bolus and
// basal. All cases reuse the same row, so each one sets both name and dose, and the checks after
// the loop start from what the last case left.
TEST_F(InsulinGrid, ATypedDoseIsSplitByTheChosenInsulin) {
  control.setShowIGType(true);
  load();
  EXPECT_EQ(insulinNames(), (QStringList{"Kurz", "Mix 30/70"}));
  struct Case {
    const char* insulin;
    const char* typed;
    double bolus;
    double basal;
    bool rapid;
  };
  // 10 units of a 30/70 mix give 3 and 7. For 3,3 the exact shares would be 0.99 and 2.31; the
  // rounded 1 and 2.3 still add up to the typed dose. Comma and point are both taken as the
  // decimal sign. An insulin outside the offered list gives no split: the whole dose is bolus and
  // not rapid.
  for (const Case& c : {Case{"Mix 30/70", "10", 3, 7, false}, Case{"Kurz", "4,5", 4.5, 0, true},
                        Case{"Kurz", "4.5", 4.5, 0, true}, Case{"Mix 30/70", "3,3", 1, 2.3, false},
                        Case{"Alt", "10", 10, 0, false}, Case{"Unbekannt", "2", 2, 0, false}}) {
    // The name as a host or the record dialog gives it (one not in the list too).
    control.grid()->setRow(1);
    control.grid()->setCellText(IGDataEntry::kInsulin, QString::fromUtf8(c.insulin));
    type(control, 1, IGDataEntry::kTotal, QString::fromUtf8(c.typed));
    // Takes the edited cells over into rows(), which is read next.
    control.grid()->updateRow();
    const common::InsulinRow& row = control.rows()[1];
    EXPECT_DOUBLE_EQ(row.bolusie, c.bolus) << c.insulin << " " << c.typed;
    EXPECT_DOUBLE_EQ(row.basalie, c.basal) << c.insulin << " " << c.typed;
    EXPECT_EQ(row.rapid, c.rapid) << c.insulin << " " << c.typed;
  }
  // Text that is no number is refused in the cell; the dose stays as it was.
  type(control, 1, IGDataEntry::kTotal, "viel");
  // An editor still open is the sign of the refusal; accepted text would have closed it. Escape
  // then drops the text, so that updateRow has nothing invalid to take over.
  ASSERT_NE(control.grid()->cellEditor(), nullptr);
  QTest::keyClick(control.grid()->cellEditor(), Qt::Key_Escape);
  control.grid()->updateRow();
  // 2 is the dose of the last case above, "Unbekannt".
  EXPECT_DOUBLE_EQ(control.rows()[1].bolusie, 2);
  // An emptied date takes the last day of the period shown.
  control.setDateUntil(toOleDate(QDate(2030, 3, 9)));
  control.RefreshData();
  control.grid()->setRow(0);
  control.grid()->setCellText(IGDataEntry::kDate, " ");
  control.grid()->updateRow();
  // The entry was on 7 March and the period now ends on 9 March, so this date can only come from
  // DateUntil.
  EXPECT_EQ(control.rows()[0].vdate, toOleDate(QDate(2030, 3, 9)));
}

TEST_F(InsulinGrid, TheHostsInsulinListMakesTheCatalogueUntilTheNextLoad) {
  load();
  control.setlstInsulinBolus("60");
  control.setlstInsulinBasal("40|100");
  // The three lists are matched by position. The trailing "|" after B makes no third insulin, and
  // B, for which the bolus list has no value, gets 0.
  control.setlstInsulinDesc(QStringLiteral("A|B|"));
  EXPECT_EQ(insulinNames(), (QStringList{"A", "B"}));
  ASSERT_EQ(control.InsulinCatalogue().size(), 2u);
  EXPECT_EQ(control.InsulinCatalogue()[0].bolusie, 60);
  EXPECT_EQ(control.InsulinCatalogue()[0].basalie, 40);
  EXPECT_EQ(control.InsulinCatalogue()[1].bolusie, 0);
  EXPECT_EQ(control.InsulinCatalogue()[1].basalie, 100);
  control.setlstInsulinDesc(QString());
  EXPECT_TRUE(insulinNames().isEmpty());
  // An empty description list empties the choice shown to the user, yet the catalogue keeps one
  // entry, so the two sizes need not agree.
  EXPECT_EQ(control.InsulinCatalogue().size(), 1u);
  control.RefreshData();
  EXPECT_EQ(insulinNames(), (QStringList{"Kurz", "Mix 30/70"}));
}

TEST_F(InsulinGrid, AnEntryWithoutUnitsStaysAnInsulinEntry) {
  // At 13:00 this entry is row 2 of five, between 12:00 and 16:00; the edit further down relies on
  // that.
  db.insulin("3/7/2030", "13:00", 0, 0, false, " ", 0, "nur Notiz ");
  load();
  ASSERT_EQ(control.count(), 5);
  const QStringList columns{"vtime", "bolusie", "basalie", "comment"};
  QSignalSpy modified(&control, &IGDataEntry::DataModified);
  // Changes another row first, so that the save runs while the entry without units is untouched.
  type(control, 0, IGDataEntry::kComment, "geändert");
  control.grid()->updateRow();
  // At least one, as the number of signals for a single edit is not fixed here.
  EXPECT_GE(modified.count(), 1);
  modified.clear();
  // Neither the save nor a load raises it.
  EXPECT_TRUE(control.Action(1));
  EXPECT_EQ(modified.count(), 0);
  EXPECT_EQ(stored("insulin", columns, "vtime = #13:00#"), QStringList{"13:00|0|0|nur Notiz "});
  // Changed itself, it is rewritten in its place, not moved to the event protocol.
  type(control, 2, IGDataEntry::kComment, "Notiz");
  EXPECT_TRUE(control.Action(1));
  EXPECT_EQ(stored("insulin", columns, "vtime = #13:00#"), QStringList{"13:00|0|0|Notiz "});
  EXPECT_EQ(stored("EventProt", {"comment"}), QStringList());
}

// A new row without units but with a comment is an entry of the event
// protocol: a 0-unit insulin entry at the same second does not make it a
// duplicate. The grid's save and the batch writer store it alike.
TEST_F(InsulinGrid, ANewRowWithOnlyACommentIsKeptBesideAZeroUnitEntry) {
  db.insulin("3/7/2030", "13:00", 0, 0, false, "Kurz ", 0, " ");
  // A second file with the same starting entry, so that the result of the batch writer can be
  // compared with that of the grid.
  PatientDb batch;
  batch.insulin("3/7/2030", "13:00", 0, 0, false, "Kurz ", 0, " ");
  load();
  // The index one past the last entry is the row for adding.
  const int row = control.count();
  type(control, row, IGDataEntry::kDate, "07.03.2030");
  type(control, row, IGDataEntry::kTime, "13:00");
  type(control, row, IGDataEntry::kComment, "vergessen");
  EXPECT_TRUE(control.Action(1));
  const QStringList events = stored("EventProt", {"vdate", "vtime", "event", "comment"});
  EXPECT_EQ(events, QStringList{"07.03.2030|13:00|0|vergessen "});

  common::InsulinRow typed;
  typed.vdate = toOleDate(QDate(2030, 3, 7));
  typed.vtime = toOleTime(QTime(13, 0));
  typed.comment = QStringLiteral("vergessen");
  std::vector<common::InsulinRow> rows{typed};
  database::db_WriteInsulin(batch.path(), 0, rows, nullptr, nullptr, -1, -1);
  EXPECT_EQ(stored(batch, "EventProt", {"vdate", "vtime", "event", "comment"}), events);
  // The entry with 0 units must come out the same in both files, neither replaced by nor merged
  // with the new comment.
  EXPECT_EQ(stored("insulin", {"vtime", "bolusie", "desc"}, "vtime = #13:00#"),
            stored(batch, "insulin", {"vtime", "bolusie", "desc"}, "vtime = #13:00#"));
  // Saved again: stored once.
  EXPECT_TRUE(control.Action(1));
  EXPECT_EQ(stored("EventProt", {"vdate", "vtime", "event", "comment"}), events);
}

// Every number cell is shown in the user's notation.
TEST_F(InsulinGrid, NumberCellsAreInTheUsersNotation) {
  control.setShowBolus(true);
  control.setShowBasal(true);
  db.insulin("3/7/2030", "14:00", 3.5, 4, false, "Mix 30/70 ", 0, " ");
  load();
  int row = -1;
  for (int i = 0; i < control.count(); ++i) {
    // Finds the row by its time, so the test does not depend on how many entries the fixture puts
    // before it; -1 means not found and stops the test.
    if (cell(i, IGDataEntry::kTime) == "14:00") row = i;
  }
  ASSERT_GE(row, 0);
  EXPECT_EQ(cell(row, IGDataEntry::kBolus), "3,5");
  // Bolus and basal show a whole number without decimals, unlike the total, where 4 would read
  // "4,0".
  EXPECT_EQ(cell(row, IGDataEntry::kBasal), "4");
  EXPECT_EQ(cell(row, IGDataEntry::kTotal), "7,5");
}

TEST_F(InsulinGrid, PublishedMembersAndTheSavedForm) {
  std::unique_ptr<QWidget> made(automation::ControlFactory::instance().create("ZEVARO4OCX.IGDataEntry"));
  // Borrowed pointer: made keeps ownership, and the cast also proves that the factory built the
  // right class for this name.
  auto* created = qobject_cast<IGDataEntry*>(made.get());
  ASSERT_NE(created, nullptr);
  created->initProperties();
  EXPECT_EQ(created->EditMode(), 0);
  EXPECT_FALSE(created->ShowBolus());
  EXPECT_TRUE(created->ShowIG());
  EXPECT_TRUE(created->LockImportedData());
  EXPECT_EQ(created->colorInsulinRapid(), 0xFF00FFu);
  // Run-time settings mark nothing changed; the other puts mark their key.
  QSignalSpy marks(created, &automation::Control::propertyChanged);
  const QString password = common::library().sDBPassword;
  EXPECT_TRUE(automation::setByName(created, "DatabaseName", db.path()).ok());
  EXPECT_TRUE(automation::setByName(created, "DBPW", password).ok());
  EXPECT_TRUE(automation::setByName(created, "UserEventList", "1|2").ok());
  EXPECT_EQ(marks.count(), 0);
  EXPECT_EQ(created->DatabaseName().toString(), db.path());
  // Published by name; a member the grid lacks is refused.
  EXPECT_TRUE(automation::setByName(created, "templateid", 3).ok());
  // Only templateid has marked a change so far. The mark carries the key "TemplateID", whose case
  // differs from the name used in the put.
  ASSERT_EQ(marks.count(), 1);
  EXPECT_EQ(marks[0][0].toString(), "TemplateID");
  EXPECT_EQ(created->templateid(), 3);
  EXPECT_TRUE(automation::setByName(created, "DataModified", true).ok());
  EXPECT_FALSE(automation::setByName(created, "colorBGHypo", 1).ok());
  EXPECT_FALSE(automation::setByName(created, "ShowDesc", true).ok());
  ASSERT_NE(created->dispatchTable(), nullptr);
  // The number of published members; adding or removing one changes it.
  EXPECT_EQ(created->dispatchTable()->size(), 48);

  created->setShowBolus(true);
  created->setlstInsulinBasal("40");
  automation::MemoryPropertyBag bag;
  bag.write("lstEvents", QStringLiteral("kept"), 0);
  created->writeProperties(bag);
  // EditMode, the password and ShowBolus are left out of the saved form, so a control read from it
  // starts with the defaults for reading.
  EXPECT_FALSE(bag.contains("EditMode"));
  EXPECT_FALSE(bag.contains("DBPW"));
  EXPECT_FALSE(bag.contains("ShowBolus"));
  IGDataEntry loaded;
  loaded.readProperties(bag);
  // The key is absent, so reading yields 1, although the saved control had 0 from initProperties.
  // ConfirmDelete is different: it is false here but true from an empty bag below, so its value
  // does come from the saved form.
  EXPECT_EQ(loaded.EditMode(), 1);
  EXPECT_FALSE(loaded.ConfirmDelete());
  EXPECT_FALSE(loaded.ShowBolus());
  EXPECT_EQ(loaded.templateid(), 3);
  EXPECT_TRUE(loaded.DataModifiedValue());
  EXPECT_EQ(loaded.lstInsulinBasal(), "40");

  automation::MemoryPropertyBag empty;
  IGDataEntry fromEmpty;
  // With no keys at all every value is the default for reading, which is not the same set that
  // initProperties gives: EditMode is 1 here and 0 there.
  fromEmpty.readProperties(empty);
  EXPECT_EQ(fromEmpty.EditMode(), 1);
  EXPECT_TRUE(fromEmpty.ConfirmDelete());
  EXPECT_TRUE(fromEmpty.Editable());
  EXPECT_EQ(fromEmpty.grid()->borderStyle(), 1);
  EXPECT_EQ(fromEmpty.colorInsulin1(), 0xFF00u);
}

}  // namespace
}  // namespace zevaro::grids::testing
