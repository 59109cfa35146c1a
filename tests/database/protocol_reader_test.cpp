// The chronological protocol read from small patient databases.
#include <gtest/gtest.h>

#include <QDate>

#include "database/protocol.h"
#include "database/sql_protocol.h"
#include "platform/automation/ole_format.h"
#include "readers_fixture.h"

namespace zevaro::database {
namespace {

using testing::at;
using testing::day;
using testing::LanguageTexts;
using testing::ReaderDb;

QString shortDate(int y, int m, int d) {
  return automation::oleFormat(day(y, m, d), "Short Date");
}

// Every kind: bits 0 glucose, 1 insulin, 4 meals, 5 sport, 6 doctor, 7 pressure, 8 medication.
constexpr int32_t kAllKinds = 1 | 2 | 16 | 32 | 64 | 128 | 256;

LanguageTexts protocolTexts() {
  return LanguageTexts({{1007, "Blutzucker"},
                        {861, "Plasma"},
                        {866, "Kontrolle"},
                        {860, "Fremd"},
                        {1041, "Blutdruck"},
                        {1030, "Insulin"},
                        {380, "IE"},
                        {1031, "Mahlzeit"},
                        {382, "BE"},
                        {1032, "Sport"},
                        {1042, "Medikament"},
                        {579, "Arztbesuch"},
                        {151, "Art "}});
}

std::vector<ProtocolRow> protocol(const QString& path, OleDate from, OleDate until, int32_t mask = kAllKinds,
                                  int16_t unit = 0, OleDate timeFrom = at(0, 0),
                                  OleDate timeUntil = at(23, 59)) {
  std::vector<ProtocolRow> rows;
  const int32_t count = db_GetProtocol(path, unit, from, until, timeFrom, timeUntil, rows, "", mask, 511);
  EXPECT_EQ(count, static_cast<int32_t>(rows.size()));
  return rows;
}

TEST(ProtocolReader, OneDayAcrossThreeKinds) {
  const auto texts = protocolTexts();
  ReaderDb db;
  db.meal("3/7/2024", "07:40", 4.5, "Brot ")
      .glucose("3/7/2024", "07:30", 120)
      .insulin("3/7/2024", "07:35", 6, 0, false, "Actrapid ");
  const auto rows = protocol(db.path(), day(2024, 3, 7), day(2024, 3, 7));
  ASSERT_EQ(rows.size(), 4u);  // three entries and the closing row, no day headings
  EXPECT_EQ(rows[0].iKind, 0);
  EXPECT_EQ(rows[0].sEntry, "Blutzucker\r120 mg/dl ");
  EXPECT_EQ(rows[0].value, 120.0f);
  EXPECT_EQ(rows[0].sTime, "07:30");
  EXPECT_EQ(rows[0].sDate, shortDate(2024, 3, 7));
  EXPECT_TRUE(rows[0].bManual);
  EXPECT_GT(rows[0].id, 0);
  EXPECT_EQ(rows[1].iKind, 2);
  EXPECT_EQ(rows[1].sEntry, "Insulin\r6,0 IE Actrapid ");
  EXPECT_EQ(rows[1].value, 6.0f);
  EXPECT_EQ(rows[2].iKind, 3);
  EXPECT_EQ(rows[2].sEntry, "Mahlzeit\r4,5 BE Brot ");
  EXPECT_EQ(rows[2].value, 4.5f);
  ProtocolRow closing;
  closing.bManual = true;
  EXPECT_EQ(rows[3], closing);
}

// Amounts as stored: a quarter tablet, a pump's 0,05 U and 1,25 BE keep
// their decimals; whole amounts keep their one decimal.
TEST(ProtocolReader, AmountsAsStored) {
  const auto texts = protocolTexts();
  ReaderDb db;
  db.insulin("3/7/2024", "07:00", 0.05, 0, false, "Pumpe ")
      .meal("3/7/2024", "07:10", 1.25, "Apfel ")
      .medication("3/7/2024", "07:20", 0.25, "Ramipril ")
      .medication("3/7/2024", "07:30", 2, "Metformin ");
  const auto rows = protocol(db.path(), day(2024, 3, 7), day(2024, 3, 7));
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].sEntry, "Insulin\r0,05 IE Pumpe ");
  EXPECT_EQ(rows[1].sEntry, "Mahlzeit\r1,25 BE Apfel ");
  EXPECT_TRUE(rows[2].sEntry.startsWith("Medikament\r0,25")) << rows[2].sEntry.toStdString();
  EXPECT_TRUE(rows[3].sEntry.startsWith("Medikament\r2,0")) << rows[3].sEntry.toStdString();
}

TEST(ProtocolReader, DayHeadingsOverSeveralDays) {
  const auto texts = protocolTexts();
  ReaderDb db;
  db.glucose("3/9/2024", "08:00", 110).glucose("3/7/2024", "08:00", 100).glucose("3/7/2024", "09:00", 105);
  const auto rows = protocol(db.path(), day(2024, 3, 7), day(2024, 3, 9));
  ASSERT_EQ(rows.size(), 7u);  // three entries, two headings, the closing heading and the closing row
  const QString heading7 = automation::oleFormat(day(2024, 3, 7), "dddd") + "," + shortDate(2024, 3, 7);
  EXPECT_EQ(rows[0].iKind, -1);
  EXPECT_EQ(rows[0].sEntry, heading7);
  EXPECT_EQ(rows[0].sTime, "");
  EXPECT_FALSE(rows[0].bManual);
  EXPECT_EQ(rows[0].id, 0);
  EXPECT_EQ(rows[1].value, 100.0f);
  EXPECT_EQ(rows[2].value, 105.0f);
  EXPECT_EQ(rows[3].iKind, -1);
  EXPECT_TRUE(rows[3].sEntry.startsWith(automation::oleFormat(day(2024, 3, 9), "dddd") + ","));
  EXPECT_EQ(rows[4].value, 110.0f);
  EXPECT_EQ(rows[5].iKind, -1);
  EXPECT_EQ(rows[5].sEntry, "");
  EXPECT_EQ(rows[5].sDate, "");
  EXPECT_EQ(rows[6].iKind, 0);
  EXPECT_TRUE(rows[6].bManual);
  EXPECT_EQ(heading7.count(", "), 0);  // no blank after the comma
}

TEST(ProtocolReader, EntryTextsOfEachKind) {
  const auto texts = protocolTexts();
  ReaderDb db;
  db.glucose("3/7/2024", "06:00", 120, 1);
  db.glucose("3/7/2024", "06:10", 150, 255, 0, "", 3);
  db.pressure("3/7/2024", "07:00", 120, 80, 0);
  db.pressure("3/7/2024", "07:10", 130, 85, 72);
  db.sport("3/7/2024", "08:00", 30, "Laufen ");
  db.medication("3/7/2024", "09:00", 500, "Metformin ");
  db.doctor("3/7/2024", "10:00", 2, true, "Kontrolle beim Hausarzt");
  const auto rows = protocol(db.path(), day(2024, 3, 7), day(2024, 3, 7));
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[0].sEntry, "Blutzucker\r120 mg/dl (Plasma) ");
  EXPECT_EQ(rows[0].value, 0.0f);                       // "P+120" is no number
  EXPECT_EQ(rows[1].sEntry, "Blutzucker\r150 mg/dl ");  // a sensor reading keeps its value
  EXPECT_EQ(rows[1].value, 150.0f);
  EXPECT_FALSE(rows[1].bManual);  // imported
  EXPECT_EQ(rows[2].sEntry, "Blutdruck\r120/80   ");
  EXPECT_EQ(rows[2].iKind, 1);
  EXPECT_EQ(rows[3].sEntry, "Blutdruck\r130/85  P:72 ");
  EXPECT_EQ(rows[4].sEntry, "Sport\r30 min Laufen ");
  EXPECT_EQ(rows[4].iKind, 4);
  EXPECT_EQ(rows[5].sEntry, "Medikament\r500,0 Metformin ");
  EXPECT_EQ(rows[5].iKind, 5);
  EXPECT_EQ(rows[6].sEntry, "Arztbesuch\r Art 2");
  EXPECT_EQ(rows[6].iKind, 10);
  EXPECT_EQ(rows[6].comment, "Kontrolle beim Hausarzt");
  EXPECT_EQ(rows[6].event, 0);
}

// An entry stored without an event has none in the protocol, never code 0.
TEST(ProtocolReader, AnEntryWithoutAnEventHasNone) {
  const auto texts = protocolTexts();
  ReaderDb db;
  db.glucose("3/7/2024", "06:00", 120).glucose("3/7/2024", "07:00", 130);
  db.execute("UPDATE glucose SET event = NULL WHERE value = 120");
  const auto rows = protocol(db.path(), day(2024, 3, 7), day(2024, 3, 7));
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0].event, std::nullopt);
  EXPECT_EQ(rows[1].event, 0);
}

TEST(ProtocolReader, GlucoseInMillimoles) {
  const auto texts = protocolTexts();
  ReaderDb db;
  db.glucose("3/7/2024", "06:00", 120, 2);
  const auto rows = protocol(db.path(), day(2024, 3, 7), day(2024, 3, 7), 1, 1);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].sEntry, "Blutzucker\r6,7 mmol/l (Kontrolle) ");
}

TEST(ProtocolReader, KindMaskAndWindow) {
  const auto texts = protocolTexts();
  ReaderDb db;
  db.glucose("3/7/2024", "21:59", 90).glucose("3/7/2024", "22:00", 100).glucose("3/8/2024", "06:00", 110);
  db.glucose("3/8/2024", "06:01", 120).insulin("3/7/2024", "23:00", 4, 0);
  std::vector<ProtocolRow> untouched(3);
  untouched[1].sEntry = "kept";
  std::vector<ProtocolRow> rows = untouched;
  // No kind, or only the second and rapid insulin switches: nothing is read and the array stays.
  for (int32_t mask : {0, 4, 8, 12}) {
    EXPECT_EQ(db_GetProtocol(db.path(), 0, day(2024, 3, 7), day(2024, 3, 8), at(0, 0), at(23, 59), rows, "",
                             mask, 511),
              0)
        << mask;
    EXPECT_EQ(rows, untouched);
  }
  EXPECT_EQ(db_GetProtocol("/nonexistent/patient.mdb", 0, day(2024, 3, 7), day(2024, 3, 8), at(0, 0),
                           at(23, 59), rows, "", kAllKinds, 511),
            -1);
  EXPECT_EQ(rows, untouched);

  const auto night = protocol(db.path(), day(2024, 3, 7), day(2024, 3, 8), kAllKinds, 0, at(22, 0), at(6, 0));
  std::vector<float> values;
  for (const ProtocolRow& row : night)
    if (row.iKind >= 0 && row.id != 0) values.push_back(row.value);
  EXPECT_EQ(values, (std::vector<float>{100, 4, 110}));
  const auto onlyInsulin = protocol(db.path(), day(2024, 3, 7), day(2024, 3, 8), 2);
  EXPECT_EQ(onlyInsulin.size(), 4u);  // heading, entry, closing heading and closing row
}

// The pump log's doses join the insulin lines only with the pump-log bit
// beside the insulin bit: as insulin lines in the order of their times, each
// row a line of its own (two equal doses at one time stay two), none an entry
// that opens (id -1) or was typed by hand; rows that are no doses (another
// type, no units) and rows outside the time window stay out.
TEST(ProtocolReader, ThePumpLogsDosesWithTheirBit) {
  const auto texts = protocolTexts();
  ReaderDb db;
  db.insulin("3/7/2024", "07:00", 4, 0);
  const auto pump = [&](const char* time, double amount, int type) {
    db.pumpDose("3/7/2024", time, amount, type, "Pumpe");
  };
  pump("06:00", 1, 1);
  pump("08:00", 2.5, 2);
  pump("08:00", 2.5, 2);
  pump("09:00", 3, 3);
  pump("10:00", 5, 4);
  pump("11:00", 0, 2);
  pump("23:30", 2, 2);
  const struct {
    int32_t mask;
    std::vector<float> values;  // of the entry lines, in order
  } cases[] = {
      {kProtocolInsulin, {4}},
      {kProtocolInsulin | kProtocolPumpLog, {1, 4, 2.5, 2.5, 3}},
      {kAllKinds | kProtocolPumpLog, {1, 4, 2.5, 2.5, 3}},
      {kProtocolPumpLog, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    std::vector<float> values;
    int pumpLines = 0;
    for (const ProtocolRow& row :
         protocol(db.path(), day(2024, 3, 7), day(2024, 3, 7), c.mask, 0, at(0, 0), at(22, 0))) {
      if (row.sEntry.isEmpty()) continue;
      EXPECT_EQ(row.iKind, 2);
      values.push_back(row.value);
      if (row.id == -1) {
        ++pumpLines;
        EXPECT_FALSE(row.bManual);
        EXPECT_TRUE(row.sEntry.endsWith("Pumpe")) << row.sEntry.toStdString();
      }
    }
    EXPECT_EQ(values, c.values);
    EXPECT_EQ(pumpLines, c.mask & kProtocolPumpLog && c.mask & kProtocolInsulin ? 4 : 0);
  }
}

}  // namespace
}  // namespace zevaro::database
