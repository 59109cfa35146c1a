// The patient and reference reads on small patient databases.
#include <gtest/gtest.h>

#include <QDate>

#include "common/library_state.h"
#include "database/connection.h"
#include "database/patient_reads.h"
#include "database/patient_settings.h"
#include "database/schema.h"
#include "readers_fixture.h"

namespace zevaro::database {
namespace {

using testing::at;
using testing::day;
using testing::LanguageTexts;
using testing::ReaderDb;

TEST(PatientReader, MasterRecord) {
  ReaderDb db;
  PatientRecord patient;
  // The id belongs to the caller: a read resets or fills the other fields but leaves this one,
  // whether or not it finds a row.
  patient.lPatientID = 42;
  patient.name = "stale";
  EXPECT_NE(db_GetPatient(db.path(), patient), 0);  // no row
  PatientRecord empty;
  empty.lPatientID = 42;
  EXPECT_EQ(patient, empty);

  db.row("patdat", {{"number", "P-17"},
                    {"name", "Muster"},
                    {"firstname", "Erika"},
                    {"city", "Köln"},
                    {"birthday", day(1970, 5, 17)},
                    {"gender", 1},
                    {"typ", 2},
                    {"height", 168},
                    {"DiabetesSince", 1998},
                    {"CPeptid", 3}});
  // A second row, to show that the record is filled from the first one only.
  db.row("patdat", {{"number", "P-18"}, {"name", "Zweite"}});
  EXPECT_EQ(db_GetPatient(db.path(), patient), 0);
  EXPECT_EQ(patient.lPatientID, 42);
  EXPECT_EQ(patient.number, "P-17");
  EXPECT_EQ(patient.name, "Muster");
  EXPECT_EQ(patient.firstname, "Erika");
  EXPECT_EQ(patient.city, "Köln");
  // A column left empty in the row comes back as an empty string.
  EXPECT_EQ(patient.street, "");
  EXPECT_EQ(patient.birthday, day(1970, 5, 17));
  EXPECT_EQ(patient.gender, 1);
  EXPECT_EQ(patient.typ, 2);
  EXPECT_EQ(patient.height, 168);
  EXPECT_EQ(patient.DiabetesSince, 1998);
  EXPECT_EQ(patient.CPeptid, 3);

  PatientRecord missing;
  missing.lPatientID = 7;
  missing.name = "Muster";
  // A file that can't be opened ends like a table without rows: a result other than 0, the old
  // name cleared and the id kept.
  EXPECT_NE(db_GetPatient("/nonexistent/patient.mdb", missing), 0);
  EXPECT_EQ(missing.name, "");
  EXPECT_EQ(missing.lPatientID, 7);
}

TEST(PatientReader, PreferredInsulins) {
  ReaderDb db;
  // Starts longer than any result, so the checks also show the list shrinking. Without rows it
  // keeps one default entry and the result is -1, so a caller must go by the result and not by the
  // size of the list.
  std::vector<PreferredInsulin> list(5);
  QString path = db.path();
  EXPECT_EQ(db_GetPreferredInsulin(path, list, false), -1);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0], PreferredInsulin{});

  db.row("PreferredInsulin", {{"desc", "Mischinsulin"},
                              {"manufacturer", "B"},
                              {"bolusie", 30},
                              {"basalie", 70},
                              {"rapid", false},
                              {"bSelectable", true},
                              {"iSortOrder", 2}});
  db.row("PreferredInsulin",
         {{"desc", "Nicht waehlbar"}, {"manufacturer", "A"}, {"bSelectable", false}, {"iSortOrder", 0}});
  db.row("PreferredInsulin", {{"desc", "Kurz"},
                              {"manufacturer", "Z"},
                              {"bolusie", 100},
                              {"rapid", true},
                              {"bSelectable", true},
                              {"iSortOrder", 1}});
  db.row(
      "PreferredInsulin",
      {{"desc", "Basal"}, {"manufacturer", "A"}, {"basalie", 100}, {"bSelectable", true}, {"iSortOrder", 2}});
  // The rows were stored out of order. Kurz leads with sort order 1; Basal and Mischinsulin share
  // 2, and Basal of manufacturer A comes before Mischinsulin of B. The entry that is not
  // selectable is left out although its sort order 0 is the lowest. The result is the index of the
  // last entry, 2 for three.
  EXPECT_EQ(db_GetPreferredInsulin(path, list, false), 2);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0], (PreferredInsulin{"Kurz", 100, 0, true, "Z"}));
  EXPECT_EQ(list[1], (PreferredInsulin{"Basal", 0, 100, false, "A"}));
  EXPECT_EQ(list[2], (PreferredInsulin{"Mischinsulin", 30, 70, false, "B"}));
  // With the flag set, the entry that is not selectable is listed too: four entries, last index 3.
  EXPECT_EQ(db_GetPreferredInsulin(path, list, true), 3);
}

TEST(PatientReader, DefaultOralAntidiabetics) {
  // The object needs a name: it puts the previous language component back when it is destroyed,
  // and a temporary would do so before the first read. The colons in the texts are there to be
  // stripped: "Glib:en:clamid" must come out as "Glibenclamid".
  const LanguageTexts texts({{4359, "Metformin:"}, {4360, "Glib:en:clamid"}, {4361, "Acarbose"}});
  ReaderDb db;
  db.row("DEFAULTOAD", {{"DefaultOAD1", "Alt"}, {"DefaultOAD2", "Alt2"}, {"DefaultOAD3", "Alt3"}});
  db.row("DEFAULTOAD", {{"DefaultOAD1", " Sitagliptin "}, {"DefaultOAD2", ""}});
  QString path = db.path();
  // Two names go in empty and one filled, because that decides what an empty column means. The
  // second name falls back on the language text, while the third keeps "given". Alt3 of the first
  // row is not used for it either.
  QString a, b, c = "given";
  db_GetDefaultOAD(path, a, b, c);
  EXPECT_EQ(a, "Sitagliptin");  // the last row decides
  EXPECT_EQ(b, "Glibenclamid");
  EXPECT_EQ(c, "given");  // an empty column leaves the name passed in
  QString missing = "/nonexistent/patient.mdb";
  QString x, y, z;
  // Without a database, all names that went in empty take the language texts.
  db_GetDefaultOAD(missing, x, y, z);
  EXPECT_EQ(x, "Metformin");
  EXPECT_EQ(z, "Acarbose");
}

// A list control as the comment lists have it.
struct CommentList {
  // The old item shows whether the reader clears the list before filling it.
  QStringList items{"stale"};
  void clear() { items.clear(); }
  void addItem(const QString& item) { items.append(item); }
};

TEST(PatientReader, StockComments) {
  ReaderDb db;
  db.row("COMMENTS", {{"desc", "nach Sport"}})
      .row("COMMENTS", {{"desc", QVariant()}})
      .row("COMMENTS", {{"desc", "krank"}});
  CommentList list;
  // The row without a text is skipped, not added as an empty item.
  db_FillComments(db.path(), list);
  EXPECT_EQ(list.items, (QStringList{"nach Sport", "krank"}));
  db_FillComments("/nonexistent/patient.mdb", list);
  EXPECT_TRUE(list.items.isEmpty());
}

TEST(PatientReader, CustomEvents) {
  ReaderDb db;
  QStringList names{"old", "older"};
  EXPECT_TRUE(db_GetCustomEvents(db.path(), names));
  // An empty table is a success and leaves a single empty name; the old names are gone.
  EXPECT_EQ(names, QStringList{""});
  db.row("customevents", {{"evno", 2}, {"Event", "Pumpe"}})
      .row("customevents", {{"evno", 0}, {"Event", "Arbeit"}});
  db_GetCustomEvents(db.path(), names);
  // The event number is the position in the list, whatever the order of the rows. Number 1 is not
  // stored, so its place holds an empty name.
  EXPECT_EQ(names, (QStringList{"Arbeit", "", "Pumpe"}));
  db.row("customevents", {{"evno", 5}, {"Event", "zu weit"}});
  EXPECT_TRUE(db_GetCustomEvents(db.path(), names));
  // The list is one longer than the number of rows: three rows give four places, 0 to 3. Event 5
  // lies beyond them and is dropped without making the read fail.
  EXPECT_EQ(names, (QStringList{"Arbeit", "", "Pumpe", ""}));
  // Only the result tells this case from an empty table, since both leave one empty name.
  EXPECT_FALSE(db_GetCustomEvents("/nonexistent/patient.mdb", names));
  EXPECT_EQ(names, QStringList{""});
}

TEST(PatientReader, LaboratoryDefinitions) {
  ReaderDb db;
  const QString common = db.folder() + "/common.mdb";
  ASSERT_TRUE(createCommonDatabase(common, db.password()));
  {
    auto engine = jet::DBEngine::create("DAO.DBEngine.36");
    auto file = engine->OpenDatabase(common, false, false, "MS Access;pwd=" + db.password());
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->Execute(
        "INSERT INTO LABORDEFINITIONEN (field, LongDesc, unit, displayunit, rangefrom, "
        "rangeuntil, Display, LaborID) VALUES (\"dhbac\", \" HbA1c \", 2, 2, 4, 6.1, true, 7)"));
    ASSERT_TRUE(
        file->Execute("INSERT INTO LABORDEFINITIONEN (field, LongDesc, rangefrom, rangeuntil, LaborID) "
                      "VALUES (\"Faktor 'X'\", \"Gerinnung\", -1, -1, 3)"));
    // The definitions are written on a connection of their own, which is closed before the reader
    // opens the same file.
    file->Close();
  }
  LabDefinition hba;
  // Laboratory 0 sets no condition on the laboratory: the definition stored for laboratory 7 is
  // found.
  db_GetLabDefinition(objDatabase(), "dhbac", hba, 0, 0, "", common);
  EXPECT_EQ(hba.LongDesc, "HbA1c");
  EXPECT_EQ(hba.unit, 2);
  EXPECT_FLOAT_EQ(hba.rangeuntil, 6.1f);
  EXPECT_TRUE(hba.Display);
  LabDefinition other;
  db_GetLabDefinition(objDatabase(), "dhbac", other, 8, 0, "", common);
  EXPECT_EQ(other, LabDefinition{});  // laboratory 8 has no such definition
  LabDefinition quoted;
  // The apostrophes in the name must get through the reader's query as part of the text and not
  // end it.
  db_GetLabDefinition(objDatabase(), "Faktor 'X'", quoted, 3, 0, "", common);
  EXPECT_EQ(quoted.LongDesc, "Gerinnung");
  EXPECT_FLOAT_EQ(quoted.rangefrom, -1);

  // By type from the patient's own definitions, with the count of stored values.
  db.row("labdefs", {{"field", "iweight"}, {"type", 1}, {"rangeuntil", 90.0}});
  db.row("labvalues", {{"value", 80.0}, {"type", 1}}).row("labvalues", {{"value", 81.0}, {"type", 1}});
  // The settings are shared by the whole process. They are saved here and blanked, so that the
  // first read shows the stored limit of 90 and not a patient's target.
  const PatientSettings previous = udtPatientSettings();
  udtPatientSettings() = PatientSettings{};
  LabDefinition weight;
  // With an empty field name the type does the search, here type 1.
  db_GetLabDefinition(objDatabase(), "", weight, 0, 1, "", db.path());
  EXPECT_EQ(weight.field, "iweight");
  EXPECT_FLOAT_EQ(weight.rangeuntil, 90);
  // Counts the two rows of type 1 in labvalues.
  EXPECT_EQ(weight.icnt, 2);
  udtPatientSettings().BGTargetMax = 140;
  udtPatientSettings().TargetWeight = 72;
  // The same definition again, now with targets set: the target weight of 72 takes the place of
  // the stored 90. The glucose target of 140 is set beside it to show that the limit is taken from
  // the right one.
  db_GetLabDefinition(objDatabase(), "", weight, 0, 1, "", db.path());
  EXPECT_FLOAT_EQ(weight.rangeuntil, 72);
  // Puts the shared settings back for the tests that follow. The checks since the save are
  // EXPECTs, which carry on after a failure; an ASSERT among them could leave the test before this
  // line.
  udtPatientSettings() = previous;
}

}  // namespace
}  // namespace zevaro::database
