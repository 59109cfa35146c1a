// The laboratory, doctor-visit and memo pages of the report, printed for a
// fixture patient with the shipped language pack.
#include "report/table_pages/record_sections.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>

#include "database/connection.h"
#include "database/schema.h"
#include "platform/automation/error_state.h"
#include "platform/jet/db_engine.h"
#include "report_fixture.h"

namespace report_test {
namespace {

using zevaro::testing::PatientDb;
namespace rs = zevaro::report::record_sections;

// Each test fills the fixture database, calls run() and then reads the printed texts back.
// Searching the list from allTexts() compares whole texts, so a cell must match exactly; searching
// the joined string finds fragments, which suits headings.
class RecordSectionsTest : public ShippedPackReportTest {
 protected:
  // Runs one entry of the type over March 2024.
  void run(int type) {
    // An entry is read by position, so the type is padded to three digits: run(30) gives "030",
    // then 01032024 and 31032024 as the days, 0000 and 2359 as the times, and the bar that ends
    // the entry.
    report->setReportDef(QString::asprintf("%03d", type) +
                         "01032024310320240000"
                         "2359|");
    // ASSERT_TRUE needs a function that returns void, and when it fails it leaves only this
    // helper; the calling test goes on to its own checks.
    ASSERT_TRUE(report->CreateReport());
  }

  // Writes the last report as a PDF for viewing, and only when REPORT_DEMO_DIR names a folder; an
  // ordinary run leaves no files behind.
  void keep(const QString& name) {
    const QString folder = qEnvironmentVariable("REPORT_DEMO_DIR");
    if (folder.isEmpty()) return;
    const QString pdf = folder + "/" + name + ".pdf";
    ASSERT_TRUE(report->vsp().document().writePdf(pdf, name));
    // The picture is an extra: without pdftoppm on the path the PDF alone is kept, and the exit
    // code of the conversion is not looked at.
    if (!QStandardPaths::findExecutable("pdftoppm").isEmpty())
      QProcess::execute("pdftoppm", {"-r", "70", "-png", pdf, folder + "/" + name});
  }
};

TEST_F(RecordSectionsTest, DoctorVisitsNewestFirstWithTypeRemarkAndFinding) {
  // The visits are stored in the order 2, 20, 10 March, so neither the order of insertion nor its
  // reverse can pass for newest first. The April visit lies outside the period that run() prints.
  db.doctor("3/2/2024", "09:15", 2, true, "Kontrolle;Fuß|links");
  db.doctor("3/20/2024", "14:00", 5, false);
  db.doctor("3/10/2024", "08:00", 0, false, "Zeile 1");
  db.doctor("4/5/2024", "10:00", 1, true, "außerhalb");
  run(30);
  keep("doctor_section");
  const QStringList printed = allTexts();
  const QString all = printed.join('\n');
  EXPECT_TRUE(all.contains("Arztbesuche"));
  EXPECT_FALSE(all.contains("außerhalb"));
  // Newest first; the stored separators are made commas within the cell.
  const auto at = [&](const QString& text) { return printed.indexOf(text); };
  // A missing text has index -1, which would satisfy a "less than" check. Once the newest date is
  // known to be at 0 or above, the two comparisons below can hold only if the other two dates are
  // printed as well.
  ASSERT_GE(at("20.03.2024"), 0) << all.toStdString();
  EXPECT_LT(at("20.03.2024"), at("10.03.2024"));
  EXPECT_LT(at("10.03.2024"), at("02.03.2024"));
  EXPECT_GE(at("Kontrolle,Fuß,links"), 0);
  EXPECT_GE(at("Diabetologe"), 0);  // typ 2
  EXPECT_GE(at("Frauenarzt"), 0);   // typ 5, gender not 0
  // Compares whole texts, so the heading "Arztbesuche" cannot stand in for the type text "Arzt".
  EXPECT_GE(at("Arzt"), 0);         // typ 0
  EXPECT_EQ(all.count("Ordnung"), 1);
}

// Calls the function directly because the fixture patient's gender is not 0, so the printed page
// above can show only one of the two texts for type 5.
TEST_F(RecordSectionsTest, DoctorTypeFiveFollowsGender) {
  EXPECT_EQ(rs::doctorTypeText(5, 0), "Urologe");
  EXPECT_EQ(rs::doctorTypeText(5, 1), "Frauenarzt");
  EXPECT_EQ(rs::doctorTypeText(3, 0), "Augenarzt");
}

TEST_F(RecordSectionsTest, MemosAllDaysInSortOrderAndSeparatorsRestored) {
  db.row("memos", {{"vdate", PatientDb::date("1/15/2023")},
                   {"vtime", PatientDb::time("10:00")},
                   {"mmemo", "Alt; mit Semikolon"}});
  db.row("memos", {{"vdate", PatientDb::date("3/5/2024")},
                   {"vtime", PatientDb::time("11:30")},
                   {"mmemo", "Erste Zeile\r\nzweite|Zeile"}});
  // The memo with no text is also the newest one. Both sort orders look for its date, so an empty
  // memo must still get its row.
  db.row("memos",
         {{"vdate", PatientDb::date("3/6/2024")}, {"vtime", PatientDb::time("09:00")}, {"mmemo", ""}});
  struct Case {
    int sortOrder;
    QString first, last;
  };
  // Both rounds use the same control and the same rows; only the sort order changes, 0 for newest
  // first and 1 for oldest first. It is set before run() because the page is built there.
  for (const Case& c :
       {Case{0, "06.03.2024 09:00", "15.01.2023 10:00"}, Case{1, "15.01.2023 10:00", "06.03.2024 09:00"}}) {
    SCOPED_TRACE(c.sortOrder);
    report->setSortOrder(uchar(c.sortOrder));
    run(32);
    if (c.sortOrder == 0) keep("memo_section");
    const QStringList printed = allTexts();
    const QString all = printed.join('\n');
    EXPECT_TRUE(all.contains("Notizen: Muster, Erika")) << all.toStdString();
    const qsizetype first = printed.indexOf(c.first), last = printed.indexOf(c.last);
    ASSERT_GE(first, 0) << all.toStdString();
    // With first known to be 0 or above, this also proves that the last date was printed, since a
    // missing one would be -1.
    EXPECT_LT(first, last);
    // A memo outside the period is printed; its ";" stays in its row, a line
    // break starts a new one, a "|" stays in the cell.
    EXPECT_GE(printed.indexOf("Alt; mit Semikolon"), 0);
    EXPECT_GE(printed.indexOf("Erste Zeile"), 0);
    EXPECT_GE(printed.indexOf("zweite,Zeile"), 0);
    // The bar separates cells and the semicolon rows. Memo texts may hold a semicolon, yet after
    // the page the control must have its usual pair again, as the tables of later pages are split
    // by it.
    EXPECT_EQ(report->vsp().TableSep(), "|;");
  }
}

// Adds a common database in a temporary folder, created empty for each test. Tests put laboratory
// definitions into it with definition() and examinations into the patient file with db.row(), then
// run entry type 31.
class LabSectionTest : public RecordSectionsTest {
 protected:
  // The base set-up comes first because the report control used below belongs to it. The common
  // database is created before the control is given its name.
  void SetUp() override {
    RecordSectionsTest::SetUp();
    common = dir.filePath("common.db");
    ASSERT_TRUE(zevaro::database::createCommonDatabase(common, PatientDb::kPassword));
    report->setCommonDatabaseName(common);
  }
  // Adds one definition to the common database. A limit of -1 means that this side of the range is
  // open; unit is how the value is stored and displayunit how it is printed.
  void definition(const QString& field, const QString& desc, int unit, int displayunit, double from,
                  double until) {
    zevaro::database::DatabaseSlot database;
    ASSERT_EQ(zevaro::database::db_init(zevaro::database::objDBEngine(), database, common, false), 0);
    // QString::arg writes a double with a point whatever the locale, so 3.9 stays a valid SQL
    // number although the report itself prints decimal commas.
    ASSERT_TRUE(database->Execute(
        QString("INSERT INTO LABORDEFINITIONEN (field, LongDesc, unit, displayunit, rangefrom, "
                "rangeuntil) VALUES ('%1', '%2', %3, %4, %5, %6)")
            .arg(field, desc)
            .arg(unit)
            .arg(displayunit)
            .arg(from)
            .arg(until)));
    database->Close();
  }
  QTemporaryDir dir;
  QString common;
};

TEST_F(LabSectionTest, ExaminationsWithRangesValuesAndMarks) {
  definition("dhba", "HbA1c", 2, 2, 4.0, 6.0);
  // Stored in mmol/l (unit 1) and printed in mg/dl (displayunit 0), so limits and value are
  // converted alike: 3.9 becomes 70, 6.1 becomes 110 and the examination's 5.5 becomes 99.
  definition("icreatinin", "Glukose|nüchtern", 1, 0, 3.9, 6.1);
  definition("ichol", "Cholesterin", 0, 0, -1, 200);
  definition("GLUC_PP", "Ohne Grenzen", 0, 0, -1, -1);
  db.row("patdat_labs", {{"vdate", PatientDb::date("3/4/2024")},
                         {"labor_desc", "Praxislabor"},
                         {"method", 0},
                         {"dhba", 7.2},
                         {"icreatinin", 5.5},
                         {"ichol", 230},
                         {"GLUC_PP", -1}});
  db.row("patdat_labs",
         {{"vdate", PatientDb::date("3/20/2024")}, {"method", 1}, {"dhba", 5.0}, {"GLUC_PP", 7}});
  db.row("patdat_labs", {{"vdate", PatientDb::date("2/20/2024")}, {"method", 1}, {"dhba", 9.0}});
  run(31);
  keep("lab_section");
  const QStringList printed = allTexts();
  const QString all = printed.join('\n');
  EXPECT_TRUE(all.contains("Laborwerte")) << all.toStdString();
  EXPECT_FALSE(all.contains("9,0")) << "an examination outside the period";
  // Newest examination first; its date only in its first row.
  ASSERT_GE(printed.indexOf("20.03.2024"), 0) << all.toStdString();
  EXPECT_LT(printed.indexOf("20.03.2024"), printed.indexOf("04.03.2024"));
  EXPECT_EQ(printed.count("04.03.2024"), 1);
  EXPECT_GE(printed.indexOf("Praxislabor"), 0);
  // Three blanks stand between the description and the method. Method 0 prints as "eingegeben" and
  // method 1 as "übernommen", and the period holds one examination of each.
  EXPECT_GE(printed.indexOf("HbA1c   (eingegeben)"), 0);
  EXPECT_GE(printed.indexOf("HbA1c   (übernommen)"), 0);
  // The bar in a stored description stays in its cell.
  EXPECT_GE(printed.indexOf("Glukose,nüchtern   (eingegeben)"), 0);
  EXPECT_GE(printed.indexOf("7,2"), 0);
  EXPECT_GE(printed.indexOf("70 - 110"), 0);  // 6.1 mmol/l: 109.9 mg/dl
  EXPECT_GE(printed.indexOf("99"), 0);
  EXPECT_GE(printed.indexOf("230"), 0);
  // Two values lie above their upper limits, 7.2 over 6.0 and 230 over 200; this check is content
  // with one mark.
  EXPECT_GE(printed.indexOf(">"), 0);
  // No limits: five blanks on each side of the dash.
  EXPECT_TRUE(std::any_of(printed.begin(), printed.end(), [](const QString& t) {
    return t.trimmed() == "-";
  })) << all.toStdString();
}

// Where the page finds its definitions: the common database when it is named
// and holds them, else the patient file's own labdefs.
TEST_F(LabSectionTest, DefinitionsFromTheCommonDatabaseElseFromThePatientFile) {
  // The patient file's own definition stays in place for all cases. Its description differs from
  // the common one, so the printed text tells which source was used.
  db.row("labdefs", {{"field", "dhbac"},
                     {"LongDesc", "HbA1c (Patientendatei)"},
                     {"unit", 2},
                     {"displayunit", 2},
                     {"rangefrom", 4.0},
                     {"rangeuntil", 6.5}});
  // 6.75 lies above both upper limits, 6.5 here and 6.0 in the common database, so the mark is
  // expected from either source. With one decimal it prints as "6,8".
  db.row("patdat_labs", {{"vdate", PatientDb::date("3/4/2024")},
                         {"labor_desc", "Praxislabor"},
                         {"method", 0},
                         {"dhbac", 6.75}});
  struct Case {
    const char* what;
    bool commonRows;
    QString commonName;
    const char* description;
  };
  const QString missing = dir.filePath("fehlt.db");
  const Case cases[] = {
      {"common database with definitions", true, common, "HbA1c (gemeinsam)"},
      {"no common database named", true, QString(), "HbA1c (Patientendatei)"},
      {"common database without definitions", false, common, "HbA1c (Patientendatei)"},
      {"common database missing", false, missing, "HbA1c (Patientendatei)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The common database is built anew in each round; otherwise the definition added by the first
    // case would still be there for the case that needs it empty.
    QFile::remove(common);
    ASSERT_TRUE(zevaro::database::createCommonDatabase(common, PatientDb::kPassword));
    if (c.commonRows) definition("dhbac", "HbA1c (gemeinsam)", 2, 2, 4.0, 6.0);
    report->setCommonDatabaseName(c.commonName);
    run(31);
    const QStringList printed = allTexts();
    const QString all = printed.join('\n');
    EXPECT_GE(printed.indexOf(QString(c.description) + "   (eingegeben)"), 0) << all.toStdString();
    EXPECT_GE(printed.indexOf("6,8"), 0) << all.toStdString();
    EXPECT_GE(printed.indexOf(">"), 0) << "marked against the range found";
    EXPECT_FALSE(QFile::exists(missing)) << "a missing common database is not created";
  }
}

// The common database exists but has no definitions, and the test adds none to the patient file.
// The report still succeeds, as run() asserts, and the status text tells the user why the table is
// absent.
TEST_F(LabSectionTest, WithoutDefinitionsThePageSaysSoInsteadOfAnEmptyTable) {
  db.row("patdat_labs", {{"vdate", PatientDb::date("3/4/2024")},
                         {"labor_desc", "Praxislabor"},
                         {"method", 0},
                         {"dhbac", 6.75}});
  run(31);
  const QString all = allTexts().join('\n');
  EXPECT_TRUE(all.contains("Laborwerte")) << "the page header stays";
  EXPECT_FALSE(all.contains("Normalbereich")) << all.toStdString();
  EXPECT_FALSE(all.contains("Praxislabor")) << all.toStdString();
  EXPECT_EQ(report->status(),
            "Keine Definitionen der Laborwerte gefunden: die Laborwerte werden nicht gedruckt.");
}

TEST_F(LabSectionTest, RowCellsByUnitTypeAndDefinition) {
  using zevaro::database::LabDefinition;
  const auto entry = [](int unit, int displayunit, float from, float until, bool found = true) {
    rs::PageDefinition e;
    e.definition.LongDesc = "P";
    e.definition.unit = qint16(unit);
    e.definition.displayunit = qint16(displayunit);
    e.definition.rangefrom = from;
    e.definition.rangeuntil = until;
    e.found = found;
    return e;
  };
  // One call of labCells: the definition, the value, the field type of its column (3 and 6 are the
  // types the result table reports for ichol and dhba) and the expected row text.
  struct Case {
    rs::PageDefinition entry;
    double value;
    int type;
    QString cells;
  };
  // Each row starts with a bar, leaving its first cell empty. Ranges in percent have one decimal,
  // those in mg/dl none, so 5.7 shows as 6. A value of 7 under a lower limit of 100 gets " <",
  // while an open side marks nothing. In the last case 12 is above the upper limit 0, yet a
  // definition that was not found gives no mark.
  const Case cases[] = {
      {entry(1, 0, 3.9f, 6.1f), 5.5, 6, "|P (m)|mg/dl|70 - 110|99|"},
      {entry(2, 2, 4, 6), 7.0, 6, "|P (m)|%|4,0 - 6,0|7| >"},
      {entry(2, 2, 4, 6), 7.2, 7, "|P (m)|%|4,0 - 6,0|7,2| >"},
      {entry(0, 0, -1, 200), 7, 3, "|P (m)|mg/dl|      - 200|7|"},
      {entry(0, 0, 100, -1), 7, 3, "|P (m)|mg/dl|100 -      |7| <"},
      {entry(0, 0, -1, 5.7f), 0, 3, "|P (m)|mg/dl|      - 6|0|"},
      // Not found in the common database: no unit and no mark.
      {entry(0, 0, 0, 0, false), 12, 3, "|P (m)|||12|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cells.toStdString());
    EXPECT_EQ(rs::labCells(c.entry, c.value, c.type, " (m)", "|;"), c.cells);
  }
}

TEST_F(LabSectionTest, DefinitionNotFoundIsKnownAsSuch) {
  definition("dhba", "HbA1c", 2, 2, 4.0, 6.0);
  auto& engine = zevaro::database::objDBEngine();
  zevaro::database::DatabaseSlot database;
  ASSERT_EQ(zevaro::database::db_init(engine, database, common, true), 0);
  const rs::PageDefinition found = rs::lookUpDefinition(database, "dhba");
  EXPECT_TRUE(found.found);
  EXPECT_EQ(found.definition.LongDesc, "HbA1c");
  EXPECT_EQ(found.definition.displayunit, 2);
  // The quotes must be taken as part of the field name. Read as SQL, the condition would hold for
  // every row and the dhba definition would come back as found.
  const rs::PageDefinition missing = rs::lookUpDefinition(database, "x' OR '1'='1");
  EXPECT_FALSE(missing.found);
  // A unit of 0 also stands for mg/dl, so these zero values alone look like a real definition;
  // callers have to ask the found flag.
  EXPECT_EQ(missing.definition.unit, 0);
  EXPECT_EQ(missing.definition.rangeuntil, 0.0f);
  database->Close();
}

TEST_F(LabSectionTest, FieldTypesOfTheResultTable) {
  auto& engine = zevaro::database::objDBEngine();
  zevaro::database::DatabaseSlot database;
  ASSERT_EQ(zevaro::database::db_init(engine, database, db.path(), true), 0);
  zevaro::database::RecordsetSlot recordset;
  // The extra column "one" is an expression, not a column of the table, so it has no declared type
  // to report; 0 is expected for it, the same answer as for a name that does not exist.
  zevaro::database::db_OpenRecordset(database, recordset, "SELECT *, 1 AS one FROM patdat_labs", 2);
  ASSERT_TRUE(recordset);
  EXPECT_EQ(recordset->FieldType("dhba"), 6);
  EXPECT_EQ(recordset->FieldType("ICHOL"), 3);
  EXPECT_EQ(recordset->FieldType("vdate"), 8);
  EXPECT_EQ(recordset->FieldType("labor_desc"), 10);
  EXPECT_EQ(recordset->FieldType("one"), 0);
  EXPECT_EQ(recordset->FieldType("nothere"), 0);
  recordset->Close();
  database->Close();
}

}  // namespace
}  // namespace report_test
