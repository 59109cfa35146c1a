// Patient settings and the windows of the day, read from small patient
// databases and a registry in a temporary folder.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTime>

#include "common/library_state.h"
#include "common/registry_access.h"
#include "database/patient_settings.h"
#include "database/time_slots.h"
#include "platform/registry/registry_store.h"
#include "readers_fixture.h"

namespace zevaro::database {
namespace {

using testing::at;
using testing::day;
using testing::LanguageTexts;
using testing::ReaderDb;

// Gives the readers the texts behind the window names, by text number. The two afternoon windows
// are put together from two texts: 818 followed by 806 in brackets becomes "vor Nachmittag
// (Zwischenmahlzeit)".
LanguageTexts windowTexts() {
  return LanguageTexts({{802, "vor Frühstück"},
                        {803, "nach Frühstück"},
                        {804, "vor Mittag"},
                        {805, "nach Mittag"},
                        {806, "Zwischenmahlzeit"},
                        {807, "Schlafenszeit"},
                        {816, "vor Abendessen"},
                        {817, "nach Abendessen"},
                        {818, "vor Nachmittag"},
                        {819, "nach Nachmittag"},
                        {5401, "Zeitraum 1"},
                        {5402, "Zeitraum 2"},
                        {5403, "Zeitraum 3"},
                        {5404, "Zeitraum 4"}});
}

// The order is that of the slots, which db_GetSettings and GetTimeZones share: 0 to 8 are the
// fixed windows, 9 to 12 the user windows 1 to 4. The text numbers run differently, since 818 and
// 819 come before 816 and 817 here.
const QStringList kWindowNames = {"vor Frühstück",
                                  "nach Frühstück",
                                  "vor Mittag",
                                  "nach Mittag",
                                  "vor Nachmittag (Zwischenmahlzeit)",
                                  "nach Nachmittag (Zwischenmahlzeit)",
                                  "vor Abendessen",
                                  "nach Abendessen",
                                  "Schlafenszeit",
                                  "Zeitraum 1",
                                  "Zeitraum 2",
                                  "Zeitraum 3",
                                  "Zeitraum 4"};

TEST(PatientSettingsReader, DefaultsWithoutARow) {
  const auto texts = windowTexts();
  ReaderDb db;
  PatientSettings s;
  db_GetSettings(db.path(), 0, s);
  EXPECT_EQ(s.BGTargetMax, 140);
  EXPECT_EQ(s.BGTargetMin, 70);
  EXPECT_EQ(s.BPTargetSysMax, 140);
  EXPECT_EQ(s.BPTargetSysMin, 105);
  EXPECT_EQ(s.BPTargetDiaMax, 95);
  EXPECT_EQ(s.BPTargetDiaMin, 70);
  EXPECT_EQ(s.BGHyper, 160);
  EXPECT_EQ(s.BGHypo, 50);
  EXPECT_EQ(s.TargetWeight, 0);
  // Without a row the times stay zero, yet the descriptions are filled in from the language texts.
  for (int i = 0; i < 13; ++i) {
    EXPECT_EQ(s.TimeSlots[i].From, 0) << i;
    EXPECT_EQ(s.TimeSlots[i].Until, 0) << i;
    EXPECT_EQ(s.TimeSlots[i].Desc, kWindowNames[i]) << i;
  }
  // A value passed in stays; only zero fields take their default.
  PatientSettings given;
  // TargetWeight is an exception to the rule above: the 75 passed in comes back as 0. KHPerDayMax
  // has no default, and its 200 is left alone.
  given.BGTargetMax = 180;
  given.TargetWeight = 75;
  given.KHPerDayMax = 200;
  db_GetSettings(db.path(), 0, given);
  EXPECT_EQ(given.BGTargetMax, 180);
  EXPECT_EQ(given.BGTargetMin, 70);
  EXPECT_EQ(given.TargetWeight, 0);
  EXPECT_EQ(given.KHPerDayMax, 200);
  // No database at all is handled as a table without a row.
  PatientSettings none;
  db_GetSettings("/nonexistent/patient.mdb", 0, none);
  EXPECT_EQ(none.BGHyper, 160);
}

// The row belongs to patient 3 but is first read with patient 0, so 0 must select without regard
// to pat_id, while 3 and 4 further down do filter.
TEST(PatientSettingsReader, StoredRow) {
  const auto texts = windowTexts();
  ReaderDb db;
  // The four user windows each take another way. UZT1 is complete and is kept. UZT2 has both times
  // zero and gets the default times and name in place of its own. UZT3 has one time that is not
  // zero, so its times stay and only the empty name is replaced. UZT4 is not stored at all and
  // ends up with its defaults.
  db.row("patdat_setup", {{"pat_id", 3},
                          {"BGTargetMax", 0},
                          {"BGTargetMin", 80},
                          {"BGHyper", 180},
                          {"BGHypo", 60},
                          {"BPTargetSysMax", 135},
                          {"TargetWeight", 72},
                          {"BUPerDayMax", 18.5},
                          {"KHPerDayMax", 220},
                          {"BB_From", at(6, 30)},
                          {"BB_Until", at(8, 59, 30)},
                          {"UZT1_From", at(5, 0)},
                          {"UZT1_Until", at(9, 0)},
                          {"UZT1_Desc", "Morgen"},
                          {"UZT2_From", 0.0},
                          {"UZT2_Until", 0.0},
                          {"UZT2_Desc", "wird ersetzt"},
                          {"UZT3_From", 0.0},
                          {"UZT3_Until", at(5, 0)},
                          {"UZT3_Desc", ""}});
  PatientSettings s;
  db_GetSettings(db.path(), 0, s);
  EXPECT_EQ(s.BGTargetMax, 0);  // no default when a row exists
  EXPECT_EQ(s.BGTargetMin, 80);
  EXPECT_EQ(s.BGHyper, 180);
  EXPECT_EQ(s.BPTargetSysMax, 135);
  EXPECT_EQ(s.TargetWeight, 72);
  EXPECT_DOUBLE_EQ(s.BUPerDayMax, 18.5);
  EXPECT_EQ(s.KHPerDayMax, 220);
  EXPECT_EQ(s.TimeSlots[0].From, at(6, 30));
  EXPECT_EQ(s.TimeSlots[0].Until, at(8, 59, 30));
  EXPECT_EQ(s.TimeSlots[0].Desc, "vor Frühstück");
  EXPECT_EQ(s.TimeSlots[4].Desc, "vor Nachmittag (Zwischenmahlzeit)");
  EXPECT_EQ(s.TimeSlots[9], (TimeSlot{at(5, 0), at(9, 0), "Morgen"}));
  // The defaults put in here end on the full minute, 16:59:00, while GetTimeZones ends the same
  // window at 16:59:59.
  EXPECT_EQ(s.TimeSlots[10], (TimeSlot{at(11, 0), at(16, 59), "Zeitraum 2"}));
  EXPECT_EQ(s.TimeSlots[11], (TimeSlot{0, at(5, 0), "Zeitraum 3"}));
  EXPECT_EQ(s.TimeSlots[12], (TimeSlot{at(22, 0), at(5, 59), "Zeitraum 4"}));  // over midnight, as it stands

  PatientSettings ofPatient3, ofPatient4;
  db_GetSettings(db.path(), 3, ofPatient3);
  db_GetSettings(db.path(), 4, ofPatient4);
  EXPECT_EQ(ofPatient3.BGHyper, 180);
  EXPECT_EQ(ofPatient4.BGHyper, 160);  // no row of patient 4
}

TEST(PatientSettingsReader, SharedRecordOfAnotherPatientIsClearedFirst) {
  // udtPatientSettings() hands out a record that outlives the test, so its content is copied here
  // and put back at the end. The EXPECT checks carry on after a failure, which lets that last line
  // run in that case too.
  const PatientSettings previous = udtPatientSettings();
  ReaderDb first;
  first.row("patdat_setup", {{"BGHyper", 200}, {"BGHypo", 65}, {"KHPerDayMax", 180}});
  ReaderDb second;  // no settings row
  db_GetSettings(first.path(), 0, udtPatientSettings());
  EXPECT_EQ(udtPatientSettings().BGHyper, 200);
  // Had the 200 been left in place, it would count as a value passed in and keep the default of
  // 160 out. Clearing the record when the database changes prevents this.
  db_GetSettings(second.path(), 0, udtPatientSettings());
  EXPECT_EQ(udtPatientSettings().BGHyper, 160);
  EXPECT_EQ(udtPatientSettings().BGHypo, 50);
  EXPECT_EQ(udtPatientSettings().KHPerDayMax, 0);  // not the first patient's maximum
  // The same database again keeps what was written into the record since.
  udtPatientSettings().BGHyper = 170;
  db_GetSettings(second.path(), 0, udtPatientSettings());
  EXPECT_EQ(udtPatientSettings().BGHyper, 170);
  // A record of the caller's own is never cleared.
  PatientSettings own;
  own.KHPerDayMax = 99;
  db_GetSettings(first.path(), 0, own);
  db_GetSettings(second.path(), 0, own);
  EXPECT_EQ(own.KHPerDayMax, 180);
  udtPatientSettings() = previous;
}

// A registry in a temporary folder with the library's registry root.
class TimeSlotsTest : public ::testing::Test {
 protected:
  // The variable and sRegRoot are both global to the process. Their old values are kept for
  // TearDown so that later tests do not work in this folder, which goes away with dir_.
  void SetUp() override {
    previousDir_ = qgetenv("ZEVARO4_REGISTRY_DIR");
    qputenv("ZEVARO4_REGISTRY_DIR", dir_.path().toUtf8());
    previousRoot_ = common::library().sRegRoot;
    common::library().sRegRoot = kRoot;
  }
  void TearDown() override {
    qputenv("ZEVARO4_REGISTRY_DIR", previousDir_);
    common::library().sRegRoot = previousRoot_;
  }
  void store(const QString& name, const QString& value) {
    common::RegWriteString(common::HKEY_CURRENT_USER, kRoot, name, value);
  }
  // Reads the store directly instead of through the common functions. A missing value comes back
  // as a null string, which compares equal to an empty one; has() tells the two apart.
  static QString stored(const QString& name) {
    const auto value = registry::RegistryStore::queryValue(common::HKEY_CURRENT_USER, kRoot, name);
    return value ? value->data.toString() : QString();
  }
  static bool has(const QString& name) {
    return registry::RegistryStore::queryValue(common::HKEY_CURRENT_USER, kRoot, name).has_value();
  }

  static constexpr const char* kRoot = "SOFTWARE\\Norbrix\\ZEVARO";
  QTemporaryDir dir_;
  QByteArray previousDir_;
  QString previousRoot_;
};

TEST_F(TimeSlotsTest, DefaultsFromAnEmptyRegistry) {
  const auto texts = windowTexts();
  std::vector<TimeSlot> windows(13);
  GetTimeZones("", windows, true);
  // Each row is from hour, from minute, until hour, until minute. The until time covers its whole
  // last minute: 8, 59 is checked as 08:59:59, one second before the next window begins. Rows 8
  // and 12 run over midnight, from 22:00 to 05:59:59.
  const int expected[13][4] = {{6, 0, 8, 59},   {9, 0, 11, 29},  {11, 30, 11, 59}, {12, 0, 13, 59},
                               {14, 0, 14, 59}, {15, 0, 16, 59}, {17, 0, 18, 29},  {18, 30, 21, 59},
                               {22, 0, 5, 59},  {6, 0, 10, 59},  {11, 0, 16, 59},  {17, 0, 21, 59},
                               {22, 0, 5, 59}};
  for (int i = 0; i < 13; ++i) {
    EXPECT_EQ(windows[i].From, at(expected[i][0], expected[i][1])) << i;
    EXPECT_EQ(windows[i].Until, at(expected[i][2], expected[i][3], 59)) << i;
    EXPECT_EQ(windows[i].Desc, kWindowNames[i]) << i;
  }
  // Only the user windows' times are written back.
  EXPECT_EQ(stored("TimeFrom1"), "0600");
  // The texts carry hours and minutes only: the until time 05:59:59 is written without its
  // seconds.
  EXPECT_EQ(stored("TimeUntil4"), "0559");
  EXPECT_EQ(stored("TimeUntil2"), "1659");
  EXPECT_FALSE(has("FixTimeFrom1"));
  EXPECT_FALSE(has("FIxTimeUntil9"));
  EXPECT_FALSE(has("TimeSlotDesc1"));
}

TEST_F(TimeSlotsTest, StoredTexts) {
  const auto texts = windowTexts();
  store("TimeUntil2", "1730");
  store("TimeFrom3", "17:00");
  store("TimeFrom4", "6:00");
  store("TimeSlotDesc1", "Morgens");
  store("TimeSlotDesc2", "");
  store("FixTimeFrom1", "0645");
  store("FIxTimeUntil1", "0915");
  std::vector<TimeSlot> windows(13);
  // A start unlike the default 22:00, so that the check below can tell a kept value from a
  // replaced one.
  windows[12].From = at(1, 2);
  GetTimeZones("", windows, true);
  EXPECT_EQ(windows[0].From, at(6, 45));
  EXPECT_EQ(windows[0].Until, at(9, 15, 59));
  // User window n sits at index n + 8, so TimeUntil2 lands in windows[10], and its 1730 becomes
  // 17:30:59.
  EXPECT_EQ(windows[10].Until, at(17, 30, 59));
  EXPECT_EQ(windows[11].From, at(17, 0));
  EXPECT_EQ(windows[12].From, at(1, 2));  // "6:00" does not read and the window keeps its start
  EXPECT_EQ(windows[9].Desc, "Morgens");
  EXPECT_EQ(windows[10].Desc, "Zeitraum 2");
  // Values that exist are not rewritten, neither into the form without a colon nor when they
  // cannot be read.
  EXPECT_EQ(stored("TimeUntil2"), "1730");
  EXPECT_EQ(stored("TimeFrom3"), "17:00");
  EXPECT_EQ(stored("TimeFrom4"), "6:00");
}

TEST_F(TimeSlotsTest, FixedWindowsFromTheDatabaseAndASmallArray) {
  const auto texts = windowTexts();
  ReaderDb db;
  // UZT1_From is a decoy: its 04:00 must not show up in windows[9], which is expected at the
  // registry default of 06:00.
  db.row("patdat_setup", {{"BB_From", at(6, 15)}, {"BB_Until", at(8, 45, 30)}, {"UZT1_From", at(4, 0)}});
  std::vector<TimeSlot> windows(13);
  GetTimeZones(db.path(), windows, false);
  EXPECT_EQ(windows[0].From, at(6, 15));
  EXPECT_EQ(windows[0].Until, at(8, 45, 30));  // seconds as stored
  EXPECT_EQ(windows[0].Desc, "vor Frühstück");
  EXPECT_EQ(windows[9].From, at(6, 0));  // the user windows still come from the registry
  EXPECT_EQ(windows[9].Desc, "Zeitraum 1");

  std::vector<TimeSlot> few(3);
  GetTimeZones(db.path(), few, true);
  EXPECT_EQ(few.size(), 3u);
  EXPECT_EQ(few[2].From, at(11, 30));
  EXPECT_EQ(stored("TimeFrom1"), "0600");
}

TEST(TimeSlotTexts, Parsing) {
  // An empty optional marks an unreadable text, since 0 is a valid result, midnight. Two forms are
  // read, HHMM and HH:MM, and the given seconds are added. 2400 and 2360 have the right shape but
  // fail on their range. The comparison is exact, so the parser must reach the same fraction of a
  // day as at().
  const struct {
    const char* text;
    int seconds;
    std::optional<OleDate> expected;
  } cases[] = {{"0600", 0, at(6, 0)},     {"1730", 59, at(17, 30, 59)}, {"17:00", 0, at(17, 0)},
               {"6:00", 0, std::nullopt}, {"", 0, std::nullopt},        {"ab12", 0, std::nullopt},
               {"2400", 0, std::nullopt}, {"2360", 0, std::nullopt},    {"2359", 59, at(23, 59, 59)}};
  for (const auto& c : cases) EXPECT_EQ(time_slots::parseTimeText(c.text, c.seconds), c.expected) << c.text;
}

}  // namespace
}  // namespace zevaro::database
