// The batch and single-entry writers on a patient database, read back from the file.
#include <gtest/gtest.h>

#include "common/library_state.h"
#include "database/delete_data.h"
#include "database/record_writers.h"
#include "database/schema.h"
#include "platform/automation/error_state.h"
#include "writers_fixture.h"

namespace zevaro::database::testing {
namespace {

using Writers = WritersDb;

GlucoseRow glucose(OleDate d, OleDate t, int value) {
  GlucoseRow row;
  row.vdate = d;
  row.vtime = t;
  row.value = static_cast<std::int16_t>(value);
  return row;
}

TEST_F(Writers, GlucoseRoundTripKeepsEveryColumnAndASecondSaveAddsNothing) {
  GlucoseRow row = glucose(day(2004, 3, 7), at(8, 30), 120);
  row.event = 3;
  row.comment = "nach dem Sport";
  row.extdata = "raw:120";
  row.mark = 2;
  row.method = 14;
  row.bloodtype = 255;
  row.flag = 0x10;
  row.importid = 42;
  std::vector<GlucoseRow> list{row, GlucoseRow{}};  // the grid's blank row at the end
  EXPECT_EQ(db_WriteGlucose(path_, 5, list, nullptr, nullptr, -1, -1), 1);

  auto stored = rows("SELECT * FROM glucose");
  ASSERT_EQ(stored.size(), 1u);
  const QueryRow& r = stored.front();
  EXPECT_EQ(r.value("pat_id").toInt(), 5);
  EXPECT_EQ(r.value("vdate").toDouble(), day(2004, 3, 7));
  EXPECT_EQ(r.value("vtime").toDouble(), at(8, 30));
  EXPECT_EQ(r.value("value").toInt(), 120);
  EXPECT_EQ(r.value("event").toInt(), 3);
  EXPECT_EQ(r.value("comment").toString(), "nach dem Sport ");
  EXPECT_EQ(r.value("extdata").toString(), "raw:120");
  EXPECT_EQ(r.value("mark").toInt(), 2);
  EXPECT_EQ(r.value("method").toInt(), 14);
  EXPECT_EQ(r.value("bloodtype").toInt(), 255);
  EXPECT_EQ(r.value("flag").toInt(), 0x10);
  EXPECT_EQ(r.value("importid").toInt(), 42);

  // A grid loads the row (with its stored comment) and saves it again after
  // deleting its range: the file holds the same row.
  GlucoseRow loaded = row;
  loaded.comment = r.value("comment").toString();
  std::vector<GlucoseRow> again{loaded, GlucoseRow{}};
  ASSERT_TRUE(db_DeleteData(path_, 0, 0, day(2004, 3, 7), day(2004, 3, 7), at(0, 0), at(23, 59), "", ""));
  EXPECT_EQ(db_WriteGlucose(path_, 5, again, nullptr, nullptr, -1, -1), 1);
  EXPECT_EQ(rows("SELECT comment FROM glucose").front().value("comment").toString(), "nach dem Sport ");

  // Without the delete, the same list is found by the duplicate check.
  EXPECT_EQ(db_WriteGlucose(path_, 5, again, nullptr, nullptr, -1, -1), 0);
  EXPECT_EQ(count("glucose"), 1);
}

TEST_F(Writers, GlucoseSkipRulesAndDuplicatesWithinTheList) {
  std::vector<GlucoseRow> list{
      glucose(day(2004, 3, 7), at(7, 0), 0),        // no value
      glucose(day(2004, 3, 7), at(7, 5), 1),        // written
      glucose(0, at(7, 10), 100),                   // no day
      glucose(day(2004, 3, 7), at(7, 20), 99),      // written
      glucose(day(2004, 3, 7), at(7, 20, 40), 99),  // same minute, another second: written
      glucose(day(2004, 3, 7), at(7, 20, 40), 99),  // same second and value: a duplicate
  };
  list[1].skip = 0;
  GlucoseRow skipped = glucose(day(2004, 3, 7), at(9, 0), 150);
  skipped.skip = 1;
  list.push_back(skipped);
  EXPECT_EQ(db_WriteGlucose(path_, 0, list, nullptr, nullptr, -1, -1), 3);
  EXPECT_EQ(count("glucose"), 3);

  std::vector<GlucoseRow> empty;
  EXPECT_EQ(db_WriteGlucose(path_, 0, empty, nullptr, nullptr, -1, -1), 0);
  std::vector<GlucoseRow> blankOnly{GlucoseRow{}};
  EXPECT_EQ(db_WriteGlucose(path_, 0, blankOnly, nullptr, nullptr, -1, -1), 0);
}

// A file holds one patient: an equal entry is found whatever patient number
// its writer stored (another one, 0 or none) and whatever number the writer
// asking is given; the number given is still the one stored.
TEST_F(Writers, DuplicateCheckComparesTheSecondWhateverThePatient) {
  exec("INSERT INTO glucose (pat_id, vdate, vtime, value) VALUES (7, #3/7/2004#, #08:30:45#, 120)");
  exec("INSERT INTO glucose (vdate, vtime, value) VALUES (#3/7/2004#, #09:00:00#, 130)");
  // A reading of another second of the same minute is no duplicate.
  std::vector<GlucoseRow> other{glucose(day(2004, 3, 7), at(8, 30, 20), 120)};
  EXPECT_EQ(db_WriteGlucose(path_, 5, other, nullptr, nullptr, -1, -1), 1);
  EXPECT_EQ(rows("SELECT pat_id FROM glucose WHERE vtime = #08:30:20#").front().value("pat_id").toInt(), 5);
  exec("DELETE FROM glucose WHERE vtime = #08:30:20#");
  for (const std::int16_t patient : {0, 5, 7}) {
    SCOPED_TRACE(patient);
    std::vector<GlucoseRow> list{glucose(day(2004, 3, 7), at(8, 30, 45), 120),
                                 glucose(day(2004, 3, 7), at(9, 0), 130)};
    EXPECT_EQ(db_WriteGlucose(path_, patient, list, nullptr, nullptr, -1, -1), 0);
  }
  EXPECT_EQ(count("glucose"), 2);
}

// Two files with other passwords written in turn in one process: each keeps
// its own rows under the same ids, and a row is passed over as a duplicate
// exactly when the file it goes to holds an equal one (also one written
// earlier in the same list); a row equal to one of the other file, or one
// without an event or comment after a row with them, is stored.
TEST_F(Writers, TwoFilesWrittenInTurnKeepTheirOwnRowsAndDuplicates) {
  const QString other = dir_.filePath(QStringLiteral("other.mdb"));
  const QString passwords[] = {common::library().sDBPassword, QStringLiteral("anderes-pw")};
  ASSERT_TRUE(createPatientDatabase(other, passwords[1]));
  const QString paths[] = {path_, other};
  const auto use = [&](int file) {
    common::library().sDBPassword = passwords[file];
    return paths[file];
  };
  const auto stored = [&](int file, const char* table) {
    use(file);
    DatabaseSession db(paths[file], DatabaseSession::Mode::Read);
    std::vector<QueryRow> result;
    EXPECT_TRUE(db.query(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(QLatin1String(table)), result));
    QString text;
    for (const QueryRow& row : result) {
      for (const char* column : {"ID", "vtime", "value", "bolusie", "basalie", "desc", "event", "comment"}) {
        const QVariant v = row.value(QLatin1String(column));
        text += (row.has(QLatin1String(column)) && v.isNull() ? QStringLiteral("-") : v.toString()) + "|";
      }
      text += "\n";
    }
    return text.toStdString();
  };
  const OleDate d = day(2004, 3, 7);
  const auto insulin = [&](int hour, double bolus, double basal, const char* desc, common::EventCode event,
                           const char* comment) {
    InsulinRow row;
    row.vdate = d, row.vtime = at(hour, 0), row.bolusie = bolus, row.basalie = basal;
    row.desc = QString::fromUtf8(desc), row.event = event, row.comment = QString::fromUtf8(comment);
    return row;
  };
  std::vector<InsulinRow> doses{
      insulin(7, 4, 0, "Rapid", 3, "vor dem Frühstück"),
      insulin(7, 4, 0, "Rapid", std::nullopt, ""),  // the same dose: a duplicate in the list
      insulin(22, 0, 12, "Basal €", 0, ""),
      insulin(12, 2, 6, "Mix", std::nullopt, "it's \"q\" "),
      insulin(13, 0, 0, "", 5, "Katheter 😀"),  // no dose: an event of the protocol
      insulin(13, 0, 0, "", std::nullopt, "Katheter 😀"),
      insulin(22, 0, 12, "Basal €", 0, ""),
  };
  std::vector<EventRow> events{{d, at(9, 0), 4, QStringLiteral("Ωμέγα")},
                               {d, at(9, 0), std::nullopt, QString()},
                               {d, at(9, 0), 4, QStringLiteral("Ωμέγα ")},
                               {d, at(9, 0), 4, QString()}};
  for (int file : {0, 1}) {
    std::vector<InsulinRow> list = doses;
    EXPECT_EQ(db_WriteInsulin(use(file), 5, list, nullptr, nullptr, -1, -1), 5) << file;
    std::vector<EventRow> protocol = events;
    EXPECT_EQ(db_WriteEventProt(use(file), 5, protocol, nullptr, nullptr, -1, -1), 3) << file;
  }
  // Written again to one file: all found there; the other file takes one new row.
  std::vector<InsulinRow> again = doses;
  EXPECT_EQ(db_WriteInsulin(use(0), 5, again, nullptr, nullptr, -1, -1), 0);
  std::vector<EventRow> protocol = events;
  EXPECT_EQ(db_WriteEventProt(use(0), 5, protocol, nullptr, nullptr, -1, -1), 0);
  std::vector<InsulinRow> oneMore{insulin(18, 4, 0, "Rapid", 3, "vor dem Frühstück")};
  EXPECT_EQ(db_WriteInsulin(use(1), 5, oneMore, nullptr, nullptr, -1, -1), 1);

  const std::string insulinRows =
      "1|0.2916666666666667||4|0|Rapid |3|vor dem Frühstück |\n"
      "2|0.9166666666666666||0|12|Basal € |0| |\n"
      "3|0.5||2|6|Mix |-|it's \"q\" |\n";
  const std::string eventRows =
      "1|0.5416666666666666|||||5|Katheter 😀 |\n"
      "2|0.5416666666666666|||||-|Katheter 😀 |\n"
      "3|0.375|||||4|Ωμέγα |\n"
      "4|0.375|||||-| |\n"
      "5|0.375|||||4| |\n";
  EXPECT_EQ(stored(0, "insulin"), insulinRows);
  EXPECT_EQ(stored(1, "insulin"), insulinRows + "4|0.75||4|0|Rapid |3|vor dem Frühstück |\n");
  EXPECT_EQ(stored(0, "EventProt"), eventRows);
  EXPECT_EQ(stored(1, "EventProt"), eventRows);
}

TEST_F(Writers, FlagBitAndImportIdReachEveryRow) {
  std::vector<GlucoseRow> list{glucose(day(2004, 3, 7), at(7, 0), 100),
                               glucose(day(2004, 3, 7), at(8, 0), 110)};
  list[1].flag = 1;
  EXPECT_EQ(db_WriteGlucose(path_, 0, list, nullptr, nullptr, 3, 7), 2);
  EXPECT_EQ(list[0].flag, 8);
  EXPECT_EQ(list[1].flag, 9);
  auto stored = rows("SELECT flag, importid FROM glucose ORDER BY vtime");
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].value("flag").toInt(), 8);
  EXPECT_EQ(stored[1].value("flag").toInt(), 9);
  EXPECT_EQ(stored[0].value("importid").toInt(), 7);
  EXPECT_EQ(stored[1].value("importid").toInt(), 7);
}

TEST_F(Writers, PressureMedicationAndSportRoundTrip) {
  PressureRow bp;
  bp.vdate = day(2004, 3, 7);
  bp.vtime = at(7, 0);
  bp.BPsys = 120;
  bp.BPdia = 80;
  bp.BPpulse = 60;
  bp.comment = "links";
  PressureRow zero = bp;
  zero.vtime = at(8, 0);
  zero.BPsys = zero.BPdia = zero.BPpulse = 0;
  PressureRow sysOnly = zero;
  sysOnly.BPsys = 120;
  std::vector<PressureRow> pressures{bp, zero, sysOnly};
  EXPECT_EQ(db_WritePressure(path_, 5, pressures, nullptr, nullptr, -1, -1), 2);
  // Saved again: the stored comment compares without its blank, and pat_id
  // was written, so the check for patient 5 finds both rows.
  pressures[0].comment = "links ";
  EXPECT_EQ(db_WritePressure(path_, 5, pressures, nullptr, nullptr, -1, -1), 0);
  auto stored = rows("SELECT * FROM pressure ORDER BY vtime");
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].value("pat_id").toInt(), 5);
  EXPECT_EQ(stored[0].value("BPDia").toInt(), 80);
  EXPECT_EQ(stored[0].value("BPPulse").toInt(), 60);
  EXPECT_EQ(stored[0].value("comment").toString(), "links ");

  MedicationRow med;
  med.vdate = day(2004, 3, 7);
  med.vtime = at(8, 0);
  med.value = 0.1f;
  med.desc = "Metformin";
  med.oadtype = 2;
  med.method = 3;
  MedicationRow noDose = med;
  noDose.vtime = at(9, 0);
  noDose.value = 0;
  std::vector<MedicationRow> meds{med, noDose};
  EXPECT_EQ(db_WriteMedicalData(path_, 5, meds, nullptr, nullptr, -1, -1), 2);
  EXPECT_EQ(db_WriteMedicalData(path_, 5, meds, nullptr, nullptr, -1, -1), 0);
  auto medRows = rows("SELECT * FROM medicaldata ORDER BY vtime");
  ASSERT_EQ(medRows.size(), 2u);
  EXPECT_EQ(medRows[0].value("value").toFloat(), 0.1f);  // a single column
  EXPECT_EQ(medRows[0].value("desc").toString(), "Metformin ");
  EXPECT_EQ(medRows[0].value("method").toInt(), 3);
  EXPECT_EQ(medRows[0].value("oadtype").toInt(), 2);
  EXPECT_EQ(medRows[0].value("pat_id").toInt(), 5);

  ActivityRow sport;
  sport.vdate = day(2004, 3, 7);
  sport.vtime = at(18, 0);
  sport.value = 0;
  sport.desc = "Laufen";
  std::vector<ActivityRow> sports{sport};
  EXPECT_EQ(db_WriteActivities(path_, 5, sports, nullptr, nullptr, -1, -1), 1);
  EXPECT_EQ(db_WriteActivities(path_, 5, sports, nullptr, nullptr, -1, -1), 0);
  EXPECT_EQ(rows("SELECT pat_id FROM activities").front().value("pat_id").toInt(), 5);
}

// Amounts halfway between two tenths that no binary number holds exactly
// (2.15 is 2.1499999...) are found again when saved a second time.
TEST_F(Writers, AmountsAtHalfTenthsAreNotDoubled) {
  IntakeRow meal;
  meal.vdate = day(2004, 3, 7);
  meal.vtime = at(12, 0);
  meal.value = 2.15;
  std::vector<IntakeRow> meals{meal};
  EXPECT_EQ(db_WriteIntakes(path_, 0, meals, nullptr, nullptr, -1, -1), 1);
  EXPECT_EQ(db_WriteIntakes(path_, 0, meals, nullptr, nullptr, -1, -1), 0);

  MedicationRow med;
  med.vdate = day(2004, 3, 7);
  med.vtime = at(8, 0);
  for (float value : {0.35f, 0.05f, 1.45f, 16.65f}) {
    med.value = value;
    std::vector<MedicationRow> meds{med};
    EXPECT_EQ(db_WriteMedicalData(path_, 0, meds, nullptr, nullptr, -1, -1), 1) << value;
    EXPECT_EQ(db_WriteMedicalData(path_, 0, meds, nullptr, nullptr, -1, -1), 0) << value;
  }

  // A dose the single writer stored as entered is found by the batch writer,
  // which would store it rounded.
  InsulinRow dose;
  dose.vdate = day(2004, 3, 7);
  dose.vtime = at(7, 0);
  dose.bolusie = 2.15;
  EXPECT_TRUE(db_WriteInsulinEntry(path_, dose, 0, nullptr, true));
  std::vector<InsulinRow> doses{dose};
  EXPECT_EQ(db_WriteInsulin(path_, 0, doses, nullptr, nullptr, -1, -1), 0);
  EXPECT_EQ(count("insulin"), 1);
}

TEST_F(Writers, SingleEntryWriters) {
  GlucoseRow row = glucose(day(2004, 3, 7), at(8, 30), 120);
  EXPECT_TRUE(db_WriteGlucoseEntry(path_, row, nullptr, true));
  EXPECT_TRUE(db_WriteGlucoseEntry(path_, row, nullptr, true));  // passed over, still true
  EXPECT_EQ(count("glucose"), 1);
  EXPECT_TRUE(db_WriteGlucoseEntry(path_, row, nullptr, false));  // without the test: a copy
  EXPECT_EQ(count("glucose"), 2);

  InsulinRow insulin;
  insulin.vdate = day(2004, 3, 7);
  insulin.vtime = at(7, 0);
  insulin.bolusie = 1.04;
  insulin.rapid = true;
  insulin.method = 0;
  EXPECT_TRUE(db_WriteInsulinEntry(path_, insulin, 0, nullptr, false));
  auto stored = rows("SELECT * FROM insulin");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].value("bolusie").toDouble(), 1.04);
  EXPECT_TRUE(stored[0].value("rapid").toBool());
  // The check compares at one decimal: the stored 1.04 equals a row of 1.0.
  insulin.bolusie = 1.0;
  EXPECT_FALSE(db_WriteInsulinEntry(path_, insulin, 0, nullptr, true));
  EXPECT_EQ(count("insulin"), 1);

  ActivityRow sport;
  sport.vdate = day(2004, 3, 7);
  sport.vtime = at(18, 0);
  sport.value = 30;
  EXPECT_TRUE(db_WriteActivityEntry(path_, sport, 0, nullptr, true));
  EXPECT_FALSE(db_WriteActivityEntry(path_, sport, 0, nullptr, true));
  EXPECT_TRUE(db_WriteActivityEntry(path_, sport, 9, nullptr, false));
  EXPECT_EQ(count("activities"), 1);
  auto templ = rows("SELECT template_id, value FROM template_activities");
  ASSERT_EQ(templ.size(), 1u);
  EXPECT_EQ(templ[0].value("template_id").toInt(), 9);
}

}  // namespace
}  // namespace zevaro::database::testing
