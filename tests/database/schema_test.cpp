/*
 * Checks that a patient database holds the tables and columns the library names, and that creating
 * a database never replaces a file already there. The first two tests let PatientDb provide a
 * file, open it with its password through openFixture and look the fields up in recordsets, so
 * they see the file as the engine presents it. The last test works on paths in a temporary folder
 * and reads the raw bytes, because it is about the file itself.
 */
#include "database/schema.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "fixtures/patient_db.h"
#include "platform/automation/error_state.h"
#include "platform/jet/database.h"
#include "platform/jet/db_engine.h"
#include "platform/jet/recordset.h"

using namespace zevaro;
using zevaro::testing::PatientDb;

namespace {

// The two false arguments open the file shared and writable, and the password travels in the
// connect string. The caller receives only the Database; the engine pointer is a temporary of this
// statement.
std::shared_ptr<jet::Database> openFixture(const PatientDb& file) {
  return jet::DBEngine::create("DAO.DBEngine.36")
      ->OpenDatabase(file.path(), false, false, QStringLiteral("MS Access;pwd=") + file.password());
}

// Every table the library reads or writes, with the columns it names.
TEST(PatientSchema, HoldsEveryTableAndColumn) {
  // The columns are split at single blanks, and neighbouring string pieces are joined without one.
  // A piece that is continued must therefore end in a blank: without it, "BGHyper" and "BGHypo"
  // would become one unknown column BGHyperBGHypo. A double blank would yield an empty column
  // name.
  const struct {
    const char* table;
    const char* columns;
  } tables[] = {
      {"glucose", "ID pat_id vdate vtime value event comment extdata mark method bloodtype flag importid"},
      {"pressure", "ID pat_id vdate vtime BPSys BPDia BPPulse event comment extdata method flag importid"},
      {"insulin",
       "ID pat_id vdate vtime bolusie basalie desc event comment extdata method rapid flag importid"},
      {"insulinpump", "vdate vtime amount type profile event desc comment"},
      {"intakes", "ID pat_id vdate vtime value desc event comment extdata method flags importid"},
      {"detailed_intakes", "lID desc be kh fett chol protein kcal ballast wasser"},
      {"activities", "ID pat_id vdate vtime value desc event comment extdata method flag importid"},
      {"medicaldata", "ID pat_id vdate vtime value desc oadtype event comment extdata method flag importid"},
      {"EventProt", "ID pat_id vdate vtime event comment flags importid"},
      {"patdat_doctor", "ID vdate vtime typ bIsOk mMemo method"},
      {"patdat_labs",
       "ID vdate labor_desc method dhba dhbac ichol icreatinin ialbu ihdl ildl itri GLUC_NUE GLUC_PP"},
      {"memos", "vdate vtime mmemo"},
      {"day_info",
       "ID vdate iWeight dBodyFat bMenstruation bIllness bHospital bPumpInsulinChanged bPumpBatteryChanged "
       "bPumpNeedleChanged memo"},
      {"patdat",
       "pat_id number name firstname street zip city phone fax email insurance insurancenumber gender typ "
       "height "
       "DiabetesSince OADSince InsulinSince CPeptid birthday"},
      {"patdat_setup",
       "pat_id BGTargetMax BGTargetMin BPTargetSysMax BPTargetSysMin BPTargetDiaMax BPTargetDiaMin BGHyper "
       "BGHypo "
       "TargetWeight BUPerDayMax KHPerDayMax KCalPerDayMax FatPerDayMax CholPerDayMax ProtPerDayMax BB_From "
       "BB_Until AB_From AB_Until BL_From BL_Until AL_From AL_Until BS_From BS_Until AS_From AS_Until "
       "BD_From "
       "BD_Until AD_From AD_Until Bedtime_From Bedtime_Until UZT1_From UZT2_From UZT3_From UZT4_From "
       "UZT1_Until "
       "UZT2_Until UZT3_Until UZT4_Until UZT1_Desc UZT2_Desc UZT3_Desc UZT4_Desc"},
      {"Healthpass",
       "Year Quarter iWeight iPressureSys iPressureDia iGlucoseMin_sober iGlucoseMax_sober iGlucoseMin "
       "iGlucoseMax iHypos nBGMeasures nBPMeasures iCholesterol ihdl ildl iTriglycerids iAlbuminury dHba "
       "dHbac "
       "iCreatinin"},
      {"PreferredInsulin", "pat_id desc manufacturer bolusie basalie rapid bSelectable iSortOrder"},
      {"DEFAULTOAD", "DefaultOAD1 DefaultOAD2 DefaultOAD3"},
      {"customevents", "evno Event"},
      {"COMMENTS", "desc"},
      {"labdefs",
       "field LongDesc BDTKEY comments unit displayunit rangefrom rangeuntil CriticalThreshold Display type"},
      {"labvalues", "value type"},
      {"templates", "template_id type isactive desc applyon"},
      {"template_insulin",
       "ID template_id pat_id vtime bolusie basalie desc event comment method rapid vdate extdata"},
      {"template_intakes",
       "ID template_id vtime value desc event comment method vdate extdata flags importid"},
      {"template_activities", "ID template_id pat_id vtime value desc event comment method vdate extdata"},
      {"template_medicaldata", "ID template_id pat_id vtime value desc event comment oadtype method"},
      {"template_detailed_intakes", "lID desc be ballast chol fett kcal kh protein wasser"},
  };
  PatientDb file;
  auto db = openFixture(file);
  ASSERT_TRUE(db);
  for (const auto& t : tables) {
    // The condition 0=1 returns no rows but still a recordset with all its fields, so empty tables
    // can be checked as well.
    auto rs =
        db->OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE 0=1").arg(t.table), jet::dbOpenSnapshot);
    // A missing table ends the whole test, since rs is used right below; a missing column is only
    // noted, and the loop goes on to report the others.
    ASSERT_TRUE(rs) << t.table;
    for (const QString& column : QString::fromLatin1(t.columns).split(' ')) {
      EXPECT_GE(rs->FieldIndex(column), 0) << t.table << "." << column.toStdString();
      // The upper case spelling must find the column too, so the lookup may not depend on case.
      EXPECT_GE(rs->FieldIndex(column.toUpper()), 0) << t.table << "." << column.toStdString();
    }
  }
}

TEST(PatientSchema, NamesInAnyCaseReachTheSameColumn) {
  PatientDb file;
  file.meal("3/7/2004", "07:30", 4).mealItem("Brot", 2);
  file.row("detailed_intakes", {{"lID", 1}, {"Wasser", 12.5}});
  auto db = openFixture(file);
  // The column is stored and selected as Wasser, compared as WASSER and fetched as wasser; the
  // table name changes its case as well.
  auto rs = db->OpenRecordset("SELECT Wasser FROM DETAILED_INTAKES WHERE WASSER > 10", jet::dbOpenSnapshot);
  ASSERT_TRUE(rs && !rs->isEOF());
  EXPECT_EQ(rs->Fields("wasser").toDouble(), 12.5);
}

TEST(PatientSchema, CreatorLeavesAnExistingFileAlone) {
  QTemporaryDir dir;
  const QString path = dir.filePath("existing.pxd");
  {
    // The inner block closes the file, which puts its content on disk before the creator meets it.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep me");
  }
  EXPECT_FALSE(database::createPatientDatabase(path, "secret"));
  // Read before the next creator call, so the number belongs to the refusal just seen.
  EXPECT_EQ(automation::errorState().number(), 3012);
  EXPECT_FALSE(database::createPatientIndexDatabase(path));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "keep me");

  // A new file is encrypted: its first bytes are no database header.
  const QString fresh = dir.filePath("fresh.pxd");
  ASSERT_TRUE(database::createPatientDatabase(fresh, "secret"));
  QFile created(fresh);
  ASSERT_TRUE(created.open(QIODevice::ReadOnly));
  // A plain SQLite file starts with these 15 characters and a zero byte, 16 bytes in all.
  EXPECT_FALSE(created.read(16).startsWith("SQLite format 3"));
}

}  // namespace
