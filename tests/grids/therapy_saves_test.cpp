// The save paths of the therapy grids, for each kind, in the diary and in a
// day template: rows loaded, edited, added and deleted with the keyboard,
// saved, and read back by a second control; what the grid did not load, what
// a writer would pass over, duplicates, stored columns the grid does not show,
// a failed load and a row the file refuses.
#include <QLineEdit>

#include "common/language_text.h"
#include "grid_fixture.h"
#include "grids/ig_data_entry.h"
#include "grids/med_data_entry.h"
#include "grids/mz_data_entry.h"
#include "grids/sp_data_entry.h"
#include "platform/automation/ole_date.h"

namespace zevaro::grids::testing {
namespace {

using automation::toOleDate;
using automation::toOleTime;
using zevaro::testing::PatientDb;

// What the suite needs to know of a kind. `value` is the amount a row shows
// in the value column (total units, amount).
struct InsulinKind {
  using Control = IGDataEntry;
  static constexpr const char* kTable = "insulin";
  static constexpr const char* kTemplateTable = "template_insulin";
  static constexpr int kValueColumn = IGDataEntry::kTotal;
  static constexpr int kCommentColumn = IGDataEntry::kComment;
  // A changed and a new amount as typed, and as the row then holds them.
  static constexpr const char* kChangedText = "6,5";
  static constexpr double kChangedValue = 6.5;
  static constexpr const char* kNewText = "1.5";
  static constexpr double kNewValue = 1.5;
  static constexpr const char* kFlagColumn = "flag";
  static QStringList columns() {
    return {"vdate",  "vtime", "bolusie", "basalie", "desc",     "event", "comment",
            "method", "rapid", "extdata", "flag",    "importid", "pat_id"};
  }
  static QStringList templateColumns() {
    return {"template_id", "vtime", "bolusie", "basalie", "desc", "comment", "method", "pat_id"};
  }
  static void entry(PatientDb& db, const char* day, const char* time, double value, const char* comment) {
    db.insulin(day, time, value, 0, false, "Normal ", 0, QString::fromUtf8(comment) + " ");
  }
  static void templateRow(PatientDb& db, int templateId, const char* time, double value,
                          const char* comment) {
    db.row("template_insulin", {{"template_id", templateId},
                                {"vtime", PatientDb::time(time)},
                                {"bolusie", value},
                                {"basalie", 0.0},
                                {"desc", "Normal "},
                                {"comment", QString::fromUtf8(comment) + " "},
                                {"method", 0},
                                {"rapid", false}});
  }
  // An imported entry with every stored column, of another patient number.
  static void importedEntry(PatientDb& db) {
    db.row("insulin", {{"pat_id", 7},
                       {"vdate", PatientDb::date("3/7/2004")},
                       {"vtime", PatientDb::time("09:00")},
                       {"bolusie", 2.0},
                       {"basalie", 6.0},
                       {"desc", "Mix "},
                       {"event", 3},
                       {"comment", "Pumpe "},
                       {"method", 3},
                       {"rapid", true},
                       {"extdata", "dev=7;n=12"},
                       {"flag", 5},
                       {"importid", 42}});
  }
  static double value(const common::InsulinRow& row) { return row.bolusie + row.basalie; }
};

struct MedicationKind {
  using Control = MedDataEntry;
  static constexpr const char* kTable = "medicaldata";
  static constexpr const char* kTemplateTable = "template_medicaldata";
  static constexpr int kValueColumn = MedDataEntry::kAmount;
  static constexpr int kCommentColumn = MedDataEntry::kComment;
  static constexpr const char* kChangedText = "6,5";
  static constexpr double kChangedValue = 6.5;
  static constexpr const char* kNewText = "1.5";
  static constexpr double kNewValue = 1.5;
  static constexpr const char* kFlagColumn = "flag";
  static QStringList columns() {
    return {"vdate",   "vtime",  "value",   "desc", "oadtype",  "event",
            "comment", "method", "extdata", "flag", "importid", "pat_id"};
  }
  static QStringList templateColumns() {
    return {"template_id", "vtime", "value", "desc", "oadtype", "comment", "method", "pat_id"};
  }
  static void entry(PatientDb& db, const char* day, const char* time, double value, const char* comment) {
    db.medication(day, time, value, "Tablette ", 0, 0, QString::fromUtf8(comment) + " ");
  }
  static void templateRow(PatientDb& db, int templateId, const char* time, double value,
                          const char* comment) {
    db.row("template_medicaldata", {{"template_id", templateId},
                                    {"vtime", PatientDb::time(time)},
                                    {"value", value},
                                    {"desc", "Tablette "},
                                    {"comment", QString::fromUtf8(comment) + " "},
                                    {"oadtype", 0},
                                    {"method", 0}});
  }
  static void importedEntry(PatientDb& db) {
    db.row("medicaldata", {{"pat_id", 7},
                           {"vdate", PatientDb::date("3/7/2004")},
                           {"vtime", PatientDb::time("09:00")},
                           {"value", 8.0},
                           {"desc", "Metformin "},
                           {"oadtype", 1},
                           {"event", 3},
                           {"comment", "Import "},
                           {"method", 3},
                           {"extdata", "dev=7;n=12"},
                           {"flag", 5},
                           {"importid", 42}});
  }
  static double value(const common::MedicationRow& row) { return row.value; }
};

struct MealKind {
  using Control = MZDataEntry;
  static constexpr const char* kTable = "intakes";
  static constexpr const char* kTemplateTable = "template_intakes";
  static constexpr int kValueColumn = MZDataEntry::kBreadUnits;
  static constexpr int kCommentColumn = MZDataEntry::kComment;
  static constexpr const char* kChangedText = "6,5";
  static constexpr double kChangedValue = 6.5;
  static constexpr const char* kNewText = "1.5";
  static constexpr double kNewValue = 1.5;
  static constexpr const char* kFlagColumn = "flags";
  static QStringList columns() {
    return {"vdate",  "vtime",   "value", "desc",     "event", "comment",
            "method", "extdata", "flags", "importid", "pat_id"};
  }
  static QStringList templateColumns() {
    return {"template_id", "vtime", "value", "desc", "comment", "pat_id"};
  }
  static void entry(PatientDb& db, const char* day, const char* time, double value, const char* comment) {
    db.meal(day, time, value, "Brot ", 0, QString::fromUtf8(comment) + " ");
  }
  static void templateRow(PatientDb& db, int templateId, const char* time, double value,
                          const char* comment) {
    db.row("template_intakes", {{"template_id", templateId},
                                {"vtime", PatientDb::time(time)},
                                {"value", value},
                                {"desc", "Brot "},
                                {"comment", QString::fromUtf8(comment) + " "},
                                {"method", 0}});
  }
  static void importedEntry(PatientDb& db) {
    db.row("intakes", {{"pat_id", 7},
                       {"vdate", PatientDb::date("3/7/2004")},
                       {"vtime", PatientDb::time("09:00")},
                       {"value", 4.0},
                       {"desc", "Müsli "},
                       {"event", 3},
                       {"comment", "Import "},
                       {"method", 3},
                       {"extdata", "dev=7;n=12"},
                       {"flags", 5},
                       {"importid", 42}});
  }
  static double value(const common::IntakeRow& row) { return row.value; }
};

// Sport minutes are whole numbers.
struct SportKind {
  using Control = SPDataEntry;
  static constexpr const char* kTable = "activities";
  static constexpr const char* kTemplateTable = "template_activities";
  static constexpr int kValueColumn = SPDataEntry::kMinutes;
  static constexpr int kCommentColumn = SPDataEntry::kComment;
  static constexpr const char* kChangedText = "65";
  static constexpr double kChangedValue = 65;
  static constexpr const char* kNewText = "15";
  static constexpr double kNewValue = 15;
  static constexpr const char* kFlagColumn = "flag";
  static QStringList columns() {
    return {"vdate",  "vtime",   "value", "desc",     "event", "comment",
            "method", "extdata", "flag",  "importid", "pat_id"};
  }
  static QStringList templateColumns() {
    return {"template_id", "vtime", "value", "desc", "comment", "method", "pat_id"};
  }
  static void entry(PatientDb& db, const char* day, const char* time, double value, const char* comment) {
    db.sport(day, time, static_cast<int>(value), "Laufen ", 0, QString::fromUtf8(comment) + " ");
  }
  static void templateRow(PatientDb& db, int templateId, const char* time, double value,
                          const char* comment) {
    db.row("template_activities", {{"template_id", templateId},
                                   {"vtime", PatientDb::time(time)},
                                   {"value", static_cast<int>(value)},
                                   {"desc", "Laufen "},
                                   {"comment", QString::fromUtf8(comment) + " "},
                                   {"method", 0}});
  }
  static void importedEntry(PatientDb& db) {
    db.row("activities", {{"pat_id", 7},
                          {"vdate", PatientDb::date("3/7/2004")},
                          {"vtime", PatientDb::time("09:00")},
                          {"value", 40},
                          {"desc", "Rad "},
                          {"event", 3},
                          {"comment", "Uhr "},
                          {"method", 3},
                          {"extdata", "dev=7;n=12"},
                          {"flag", 5},
                          {"importid", 42}});
  }
  static double value(const common::ActivityRow& row) { return row.value; }
};

template <typename Kind>
class TherapySaves : public GridFixture {
 protected:
  using Control = typename Kind::Control;

  void SetUp() override {
    common::createLanguageComponent(QStringLiteral("de"));
    Kind::entry(db, "3/6/2004", "07:00", 1, "vorher");
    Kind::entry(db, "3/7/2004", "07:30", 4, "früh");
    Kind::entry(db, "3/7/2004", "12:00", 2, "mittags");
    Kind::entry(db, "3/7/2004", "18:00", 3, "abends");
    Kind::entry(db, "3/8/2004", "08:00", 5, "danach");
    prepare(control);
    show(control);
  }

  // Period 7 March 2004, the whole day, edits in the grid.
  void prepare(Control& grid, short templateId = 0) {
    grid.initProperties();
    grid.setDatabaseName(db.path());
    grid.setdatefrom(toOleDate(QDate(2004, 3, 7)));
    grid.setDateUntil(toOleDate(QDate(2004, 3, 7)));
    grid.setTimeFrom(0.0);
    grid.setTimeUntil(toOleTime(QTime(23, 59)));
    grid.setEditMode(0);
    grid.settemplateid(templateId);
  }

  // What the grid shows: the texts of the visible columns, row by row.
  static QStringList shown(const Control& grid) {
    QStringList rows;
    for (int row = 0; row < grid.count(); ++row) {
      QStringList cells;
      for (int column = 0; column < grid.grid()->columnCount(); ++column) {
        if (grid.grid()->isColumnVisible(column))
          cells << grid.grid()->model()->index(row, column).data().toString();
      }
      rows << cells.join(QLatin1Char('|'));
    }
    return rows;
  }

  // What a second control loads of the same selection.
  QStringList reloaded(short templateId = 0) {
    Control second;
    prepare(second, templateId);
    second.RefreshData();
    return shown(second);
  }

  QStringList diary(const QString& condition = {}) {
    return stored(Kind::kTable, Kind::columns(), condition);
  }
  QStringList templates(const QString& condition = {}) {
    return stored(Kind::kTemplateTable, Kind::templateColumns(), condition);
  }

  // Deletes a row of the grid with the Delete key.
  void deleteRow(int row) {
    control.grid()->setAllowDelete(true);
    control.grid()->setFocus();
    control.grid()->setRow(row);
    control.grid()->selectRow(row);
    QTest::keyClick(control.grid(), Qt::Key_Delete);
    control.grid()->setAllowDelete(false);
  }

  QStringList statusTexts(const QSignalSpy& spy) const {
    QStringList texts;
    for (const QList<QVariant>& arguments : spy) texts << arguments[0].toString();
    return texts;
  }

  Control control;
};

using Kinds = ::testing::Types<InsulinKind, MedicationKind, MealKind, SportKind>;
TYPED_TEST_SUITE(TherapySaves, Kinds);

// The menu's Delete removes the entry the user was asked about from the file
// its row was read from, also when the host names and loads another file
// while the question is shown: that file's entry of the same key stays.
TYPED_TEST(TherapySaves, TheMenusDeleteRemovesTheEntryAskedAboutFromItsOwnFile) {
  auto& control = this->control;
  PatientDb other;
  TypeParam::entry(other, "3/7/2004", "07:30", 9, "anderswo");
  TypeParam::entry(other, "3/7/2004", "12:00", 8, "auch anderswo");
  control.setConfirmDelete(true);
  control.RefreshData();
  ASSERT_EQ(control.count(), 3);
  const QStringList otherBefore = this->stored(other, TypeParam::kTable, TypeParam::columns());
  QStringList kept = this->diary();
  kept.removeOne(this->diary(QStringLiteral("ID = %1").arg(control.rows()[0].id)).value(0));
  ASSERT_EQ(kept.size(), 4);

  this->deleteFirstRowWhileTheHostLoads(control, other);
  EXPECT_EQ(this->diary(), kept);
  EXPECT_EQ(this->stored(other, TypeParam::kTable, TypeParam::columns()), otherBefore);
  // The grid shows the rows of the file the host named.
  EXPECT_EQ(control.count(), 2);
}

TYPED_TEST(TherapySaves, DiaryRowsEditedAddedAndDeletedComeBackAsShown) {
  auto& control = this->control;
  const QStringList otherDays = this->diary("vdate <> #3/7/2004#");
  control.RefreshData();
  ASSERT_EQ(control.count(), 3);
  const std::int32_t firstId = control.rows()[0].id;
  const std::int32_t secondId = control.rows()[1].id;

  this->type(control, 0, TypeParam::kValueColumn, TypeParam::kChangedText);
  this->type(control, 1, TypeParam::kCommentColumn, "geändert");
  this->deleteRow(2);
  ASSERT_EQ(control.count(), 2);
  this->type(control, 2, 0, "07.03.2004");
  this->type(control, 2, 1, "20:15");
  this->type(control, 2, TypeParam::kValueColumn, TypeParam::kNewText);
  this->type(control, 2, TypeParam::kCommentColumn, "neu");

  EXPECT_TRUE(control.Action(1));
  const QStringList shownRows = this->shown(control);
  ASSERT_EQ(control.count(), 3);
  EXPECT_DOUBLE_EQ(TypeParam::value(control.rows()[0]), TypeParam::kChangedValue);
  EXPECT_DOUBLE_EQ(TypeParam::value(control.rows()[2]), TypeParam::kNewValue);
  // Changed entries keep their ids; the new one carries the id it was stored under.
  EXPECT_EQ(control.rows()[0].id, firstId);
  EXPECT_EQ(control.rows()[1].id, secondId);
  EXPECT_NE(control.rows()[2].id, 0);
  EXPECT_EQ(this->diary(QStringLiteral("ID = %1").arg(control.rows()[2].id)).size(), 1);

  EXPECT_EQ(this->reloaded(), shownRows);
  EXPECT_EQ(this->diary("vdate <> #3/7/2004#"), otherDays);
  EXPECT_EQ(this->diary("comment LIKE 'abends%'"), QStringList());

  // Saved again unchanged, and after a reload: the file stays as it is.
  const QStringList saved = this->diary();
  EXPECT_TRUE(control.Action(1));
  EXPECT_EQ(this->diary(), saved);
  control.RefreshData();
  EXPECT_TRUE(control.Action(1));
  EXPECT_EQ(this->diary(), saved);
}

TYPED_TEST(TherapySaves, TemplateRowsEditedAddedAndDeletedComeBackAsShown) {
  auto& control = this->control;
  TypeParam::templateRow(this->db, 1, "00:00", 4, "mitternacht");
  TypeParam::templateRow(this->db, 1, "07:00", 2, "t1a");
  TypeParam::templateRow(this->db, 1, "12:00", 3, "t1b");
  TypeParam::templateRow(this->db, 2, "08:00", 9, "t2");
  const QStringList diaryBefore = this->diary();
  const QStringList otherTemplate = this->templates("template_id = 2");
  const QStringList midnight = this->templates("comment LIKE 'mitternacht%'");

  control.settemplateid(1);
  control.RefreshData();
  ASSERT_EQ(control.count(), 3);
  EXPECT_FALSE(control.grid()->isColumnVisible(0));  // template rows have no day
  this->type(control, 1, TypeParam::kValueColumn, "2,5");
  this->deleteRow(2);
  this->type(control, 2, 1, "19:00");
  this->type(control, 2, TypeParam::kValueColumn, "1");
  // The host turns to the diary before the save: the rows still go to their template.
  control.settemplateid(0);
  EXPECT_TRUE(control.Action(1));
  const QStringList shownRows = this->shown(control);

  EXPECT_EQ(this->reloaded(1), shownRows);
  EXPECT_EQ(this->templates("template_id = 1").size(), 3);
  EXPECT_EQ(this->templates("comment LIKE 'mitternacht%'"), midnight);
  EXPECT_EQ(this->templates("template_id = 2"), otherTemplate);
  EXPECT_EQ(this->diary(), diaryBefore);

  // Deleting a template row from the menu leaves the diary entry of the same id.
  control.settemplateid(1);
  control.RefreshData();
  ASSERT_EQ(control.count(), 3);
  control.grid()->setRow(0);
  control.menuChoice(2);
  EXPECT_EQ(control.count(), 2);
  EXPECT_EQ(this->templates("template_id = 1").size(), 2);
  EXPECT_EQ(this->diary(), diaryBefore);
}

TYPED_TEST(TherapySaves, ASaveWritesWhereTheRowsWereLoadedFrom) {
  auto& control = this->control;
  TypeParam::templateRow(this->db, 2, "08:00", 9, "t2");
  const QStringList before = this->diary();
  const QStringList templateRows = this->templates();
  // Another patient's file, of another password, with an entry of the same id.
  PatientDb other{QStringLiteral("kennwort-b")};
  TypeParam::entry(other, "3/7/2004", "07:30", 8, "B");
  const QStringList otherRows = this->stored(other, TypeParam::kTable, TypeParam::columns());

  // Saved before any load: nothing to write, nothing removed.
  EXPECT_TRUE(control.Action(1));
  EXPECT_EQ(this->diary(), before);

  control.RefreshData();
  ASSERT_EQ(control.count(), 3);
  // The host names the other patient, moves the period and names a template
  // after the load.
  control.setDBPW(other.password());
  control.setDatabaseName(other.path());
  control.setdatefrom(toOleDate(QDate(2004, 3, 6)));
  control.setDateUntil(toOleDate(QDate(2004, 3, 8)));
  control.setTimeFrom(toOleTime(QTime(7, 45)));
  control.settemplateid(2);
  this->type(control, 2, TypeParam::kCommentColumn, "spät");
  EXPECT_TRUE(control.Action(1));
  const QStringList after = this->diary();
  ASSERT_EQ(after.size(), before.size());
  for (int i = 0; i < before.size(); ++i) {
    if (before[i].contains("abends"))
      EXPECT_TRUE(after[i].contains("spät")) << after[i].toStdString();
    else
      EXPECT_EQ(after[i], before[i]);
  }
  EXPECT_EQ(this->templates(), templateRows);
  EXPECT_EQ(this->stored(other, TypeParam::kTable, TypeParam::columns()), otherRows);

  // The menu's Delete on the first row shown removes that entry from its file.
  control.grid()->setRow(0);
  this->ui.answer(zevaro::ui::MessageAnswer::Yes);
  control.menuChoice(2);
  const QStringList left = this->diary();
  EXPECT_EQ(left.size(), before.size() - 1);
  EXPECT_FALSE(left.join(";").contains("früh")) << left.join("; ").toStdString();
  EXPECT_EQ(this->stored(other, TypeParam::kTable, TypeParam::columns()), otherRows);
}

// An empty grid takes line after line: Down from the cell, Tab past the
// line's last cell, Enter on the closed cell and a click below the rows each
// keep the line typed and open the next one; the save stores all four.
TYPED_TEST(TherapySaves, LinesTypedOneAfterAnotherIntoAnEmptyGridAreAllStored) {
  auto& control = this->control;
  control.setdatefrom(toOleDate(QDate(2004, 3, 9)));
  control.setDateUntil(toOleDate(QDate(2004, 3, 9)));
  control.RefreshData();
  ASSERT_EQ(control.count(), 0);
  grid::UnboundGrid* grid = control.grid();
  const char* times[] = {"07:00", "12:00", "18:00", "22:00"};
  const char* values[] = {"2", "3", "4", "5"};
  for (int line = 0; line < 4; ++line) {
    ASSERT_TRUE(grid->addNewMode()) << line;
    ASSERT_EQ(grid->row(), line);
    this->type(control, line, 0, "09.03.2004");
    this->type(control, line, 1, times[line]);
    this->type(control, line, TypeParam::kValueColumn, values[line], false);
    ASSERT_NE(grid->cellEditor(), nullptr);
    if (line == 0) {
      QTest::keyClick(grid->cellEditor(), Qt::Key_Down);
    } else if (line == 1) {
      // Tab on along the line, past its last cell.
      QTest::keyClick(grid->cellEditor(), Qt::Key_Tab);
      for (int step = 0; step < 20 && grid->row() == line; ++step) QTest::keyClick(grid, Qt::Key_Tab);
    } else if (line == 2) {
      QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
      QTest::keyClick(grid, Qt::Key_Return);
    } else {
      const QRect cell = grid->visualRect(grid->model()->index(line, TypeParam::kValueColumn));
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(cell.center().x(), cell.bottom() + 8));
    }
  }
  EXPECT_EQ(control.count(), 4);
  EXPECT_TRUE(grid->addNewMode());
  EXPECT_TRUE(this->messageTexts().isEmpty()) << this->messageTexts().join("; ").toStdString();
  EXPECT_TRUE(control.Action(1));
  const QString amount = QLatin1String(TypeParam::kTable) == QLatin1String("insulin") ? "bolusie" : "value";
  EXPECT_EQ(this->stored(TypeParam::kTable, {"vtime", amount}, "vdate = #3/9/2004#"),
            (QStringList{"07:00|2", "12:00|3", "18:00|4", "22:00|5"}));
}

// The host names another day after the rows were read: the lines typed into
// the grid still belong to the day shown. Its date is taken and the save
// stores the line on the day shown and nothing on the day named; the named
// day's date is refused as outside the rows shown.
TYPED_TEST(TherapySaves, LinesTypedAfterTheHostNamedAnotherDayBelongToTheDayShown) {
  auto& control = this->control;
  control.setdatefrom(toOleDate(QDate(2004, 3, 9)));
  control.setDateUntil(toOleDate(QDate(2004, 3, 9)));
  control.RefreshData();
  ASSERT_EQ(control.count(), 0);
  control.setdatefrom(toOleDate(QDate(2004, 3, 10)));
  control.setDateUntil(toOleDate(QDate(2004, 3, 10)));
  grid::UnboundGrid* grid = control.grid();
  this->type(control, 0, 0, "09.03.2004");
  this->type(control, 0, 1, "07:00");
  this->type(control, 0, TypeParam::kValueColumn, "2", false);
  ASSERT_NE(grid->cellEditor(), nullptr);
  QTest::keyClick(grid->cellEditor(), Qt::Key_Down);
  EXPECT_EQ(control.count(), 1);
  EXPECT_TRUE(control.Action(1));
  const QString amount = QLatin1String(TypeParam::kTable) == QLatin1String("insulin") ? "bolusie" : "value";
  EXPECT_EQ(this->stored(TypeParam::kTable, {"vtime", amount}, "vdate = #3/9/2004#"), QStringList{"07:00|2"});
  EXPECT_TRUE(this->stored(TypeParam::kTable, {"vtime", amount}, "vdate = #3/10/2004#").isEmpty());
  EXPECT_TRUE(this->messageTexts().isEmpty()) << this->messageTexts().join("; ").toStdString();
  this->type(control, 1, 0, "10.03.2004");
  EXPECT_FALSE(this->messageTexts().isEmpty()) << "a date outside the day shown is taken";
}

TYPED_TEST(TherapySaves, AFailedLoadIsSaidAndTheSaveAfterItRemovesNothing) {
  auto& control = this->control;
  const QStringList before = this->diary();
  const QString password = common::library().sDBPassword;
  common::library().sDBPassword = QStringLiteral("falsch");
  QSignalSpy status(&control, &TypeParam::Control::StatusChanged);
  control.RefreshData();
  common::library().sDBPassword = password;
  EXPECT_FALSE(control.lastLoadSucceeded());
  EXPECT_EQ(control.count(), 0);
  ASSERT_FALSE(status.isEmpty());
  EXPECT_EQ(this->statusTexts(status).last(), common::loadres(9603).value_or("?"));
  EXPECT_EQ(control.statusText(), common::loadres(9603).value_or("?"));

  this->type(control, 0, 0, "07.03.2004");
  this->type(control, 0, 1, "22:00");
  this->type(control, 0, TypeParam::kValueColumn, "3");
  EXPECT_TRUE(control.Action(1));
  QStringList after = this->diary();
  EXPECT_EQ(after.size(), before.size() + 1);
  for (const QString& row : before) EXPECT_TRUE(after.contains(row)) << row.toStdString();
}

// An entry stored without an event (imported entries carry none) shows no
// event and keeps none when its row is changed and saved.
TYPED_TEST(TherapySaves, AnEntryWithoutAnEventKeepsNoneThroughASave) {
  auto& control = this->control;
  this->db.execute(QStringLiteral("UPDATE %1 SET event = NULL").arg(QLatin1String(TypeParam::kTable)));
  control.RefreshData();
  ASSERT_GE(control.count(), 1);
  EXPECT_EQ(control.grid()->model()->index(0, TypeParam::Control::kEvent).data().toString(), "");
  this->type(control, 0, TypeParam::kCommentColumn, "ohne Ereignis");
  EXPECT_TRUE(control.Action(1));
  EXPECT_EQ(this->diary("comment LIKE 'ohne Ereignis%' AND event IS NULL").size(), 1);
  EXPECT_EQ(this->diary("event IS NOT NULL"), QStringList());
}

TYPED_TEST(TherapySaves, DuplicatesAndStoredColumnsStayThroughASave) {
  auto& control = this->control;
  TypeParam::entry(this->db, "3/7/2004", "07:30", 4, "früh");  // the same entry twice
  TypeParam::importedEntry(this->db);
  control.setpatid(3);
  control.RefreshData();
  ASSERT_EQ(control.count(), 5);
  const QStringList before = this->diary();
  EXPECT_TRUE(control.Action(1));
  EXPECT_EQ(this->diary(), before);

  // One of the two duplicates changed: both stay, one as changed.
  this->type(control, 1, TypeParam::kCommentColumn, "zweimal");
  // The imported entry changed (imported rows unlocked for it): its stored
  // columns and patient number stay.
  control.setLockImportedData(false);
  this->type(control, 2, TypeParam::kCommentColumn, "gesehen");
  EXPECT_TRUE(control.Action(1));
  EXPECT_EQ(this->diary("vtime = #07:30#").size(), 2);
  EXPECT_EQ(this->diary("comment LIKE 'zweimal%'").size(), 1);
  const QStringList keptColumns{"method", "extdata", TypeParam::kFlagColumn, "importid", "pat_id"};
  EXPECT_EQ(this->stored(TypeParam::kTable, keptColumns, "comment LIKE 'gesehen%'"),
            QStringList{"3|dev=7;n=12|5|42|7"});
  // A new row takes the grid's patient number.
  this->type(control, 5, 0, "07.03.2004");
  this->type(control, 5, 1, "23:00");
  this->type(control, 5, TypeParam::kValueColumn, "1");
  EXPECT_TRUE(control.Action(1));
  EXPECT_EQ(this->stored(TypeParam::kTable, {"pat_id"}, "vtime = #23:00#"), QStringList{"3"});
}

TYPED_TEST(TherapySaves, ARowTheFileRefusesLeavesTheFileAsItWas) {
  auto& control = this->control;
  this->db.refuseInserts(TypeParam::kTable, "NEW.comment LIKE 'verboten%'");
  control.RefreshData();
  const QStringList before = this->diary();
  this->deleteRow(2);
  this->type(control, 0, TypeParam::kValueColumn, "7");
  this->type(control, 2, 0, "07.03.2004");
  this->type(control, 2, 1, "21:00");
  this->type(control, 2, TypeParam::kValueColumn, "1");
  this->type(control, 2, TypeParam::kCommentColumn, "verboten");
  QSignalSpy status(&control, &TypeParam::Control::StatusChanged);

  EXPECT_FALSE(control.Action(1));
  EXPECT_EQ(this->diary(), before);
  ASSERT_FALSE(status.isEmpty());
  EXPECT_TRUE(this->statusTexts(status).last().startsWith("Zeile 3 "))
      << this->statusTexts(status).last().toStdString();
  ASSERT_FALSE(this->ui.messages().isEmpty());
  EXPECT_EQ(control.rows()[2].id, 0);

  // Mended, the same rows are saved.
  this->type(control, 2, TypeParam::kCommentColumn, "erlaubt");
  EXPECT_TRUE(control.Action(1));
  EXPECT_EQ(this->reloaded(), this->shown(control));
  EXPECT_EQ(this->diary("vdate = #3/7/2004#").size(), 3);
}

}  // namespace
}  // namespace zevaro::grids::testing
