// What any writer stores, every view shows and counts once. Each writer of
// the library (the edit dialogs, the grids' and the quick entry's saves, the
// batch and single-entry writers, the day templates, the pump template copy,
// a host's or an older file's rows without the columns written since) stores
// one entry of a kind, and each view that shows that kind (the charts on
// screen and paper, the grids, the protocol, the calendar, the report's
// pages, GetStats, the period and hourly statistics, the day diary) shows it
// once: one mark, one row, its amount once in every figure.
#include "stored_entries_fixture.h"

namespace dialogs_test {
namespace {

TEST_F(StoredEntries, EveryWriterStoresWhatEveryViewShowsOnce) {
  const std::vector<Writer> writers = everyWriter();

  // Each writer into a file of today's tables, then into an older file.
  for (const bool older : {false, true}) {
    if (older) makeOlderFile();
    for (const auto& w : writers) {
      SCOPED_TRACE(std::string(w.writer) + " of " + kindName(w.kind) + (older ? " into an older file" : ""));
      clearFile();
      reported = kUntold;
      w.store();
      if (reported != kUntold) {
        EXPECT_EQ(reported, 1);
      }
      if (!QByteArray(w.writer).startsWith("older file")) {
        EXPECT_EQ(entriesWithEmptyColumns(w.kind), 0);
      }
      useShippedTexts();
      for (const View& view : viewsOf(w.kind)) EXPECT_NEAR(view.shown(), view.expected, 1e-4) << view.name;
    }
  }
}

// One entry stored by one writer and then by another writer that asks for an
// equal stored entry first: the file holds it once, whatever patient number
// (none, 0 or 1) and method (none or 0) the first writer stored with it, and a
// second writer that counts what it stores says it stored none. Patient B's
// file holds the same entries under the same record ids and is left as it
// was. What the file holds is read past the library, with SQLCipher.
TEST_F(StoredEntries, AnEntryStoredByOneWriterIsNotStoredAgainByAnother) {
  zevaro::testing::PatientDb b{QStringLiteral("kennwort-b")};
  b.glucose(kDay, "12:00", 180)
      .pressure(kDay, "07:00", 130, 80, 70)
      .insulin(kDay, "07:30", 4, 0, false, "Normal");
  b.meal(kDay, "12:00", 3, "Brot").mealItem("Brot", 3).sport(kDay, "18:00", 30, "Laufen");
  b.medication(kDay, "08:00", 500, "Metformin");
  const QByteArray bBefore = chart_test::bytesOf(b.path());
  const char* const tables[] = {"glucose", "insulin", "intakes", "medicaldata", "activities", "pressure"};
  const std::vector<Writer> writers = everyWriter();
  for (const Writer& first : writers) {
    if (first.kind == kPumpRate) continue;
    for (const Writer& second : writers) {
      if (second.kind != first.kind || !second.checks) continue;
      SCOPED_TRACE(std::string(kindName(first.kind)) + " of the " + first.writer + ", then of the " +
                   second.writer);
      clearFile();
      first.store();
      common::library().sDBPassword = db.password();
      reported = kUntold;
      second.store();
      if (reported != kUntold) {
        EXPECT_EQ(reported, 0) << "the second writer said it stored the entry";
      }
      const QString table = QLatin1String(tables[first.kind]);
      const QList<QStringList> stored = db.plainRows(QStringLiteral("SELECT * FROM ") + table);
      EXPECT_EQ(stored.size(), 1) << "stored: " << [&] {
        QStringList lines;
        for (const QStringList& row : stored) lines << row.join(u'|');
        return lines.join(QStringLiteral(", ")).toStdString();
      }();
      if (first.kind == kMeal) {
        EXPECT_LE(db.plainRows(QStringLiteral("SELECT lID FROM detailed_intakes")).size(), 1)
            << "the meal's nutrients";
      }
    }
  }
  EXPECT_TRUE(chart_test::bytesOf(b.path()) == bBefore) << "patient B's file was written";
}

// A day typed through two writers, the edit dialog and the grid's save, with
// two entries of a kind at one time: each view counts both, and its sum is
// the sum of the two.
TEST_F(StoredEntries, ADayTypedThroughADialogAndAGridCountsBothEntries) {
  clearFile();
  newInDialog(common::kEntryGlucose, [&](QDialog& dialog) {
    type(child<QLineEdit>(dialog, "txtTime"), "1200");
    type(child<QLineEdit>(dialog, "txtValue"), "180");
  });
  newInDialog(common::kEntryInsulin, [&](QDialog& dialog) {
    child<QComboBox>(dialog, "cbInsulin")->setEditText(QStringLiteral("Normal"));
    type(child<QLineEdit>(dialog, "txtTime"), "0730");
    type(child<QLineEdit>(dialog, "txtValue"), "4");
  });
  newInDialog(common::kEntryMeal, [&](QDialog& dialog) {
    auto* grid = dialog.findChild<grid::UnboundGrid*>(QStringLiteral("grid"));
    ASSERT_NE(grid, nullptr);
    for (const auto& [column, text] : {std::pair{0, "Brot"}, std::pair{1, "3"}}) {
      grid->setRow(0);
      grid->setCol(column);
      grid->setCellText(column, QLatin1String(text));
      grid->updateRow();
    }
    type(child<QLineEdit>(dialog, "txtTime"), "1200");
  });
  auto reading = glucoseRow();
  reading.value = 100;
  std::vector<common::GlucoseRow> readings{reading};
  ASSERT_EQ(database::db_SaveGlucoseRows(db.path(), 1, readings, 1, {}, nullptr,
                                         database::ChangedElsewhere::Refuse, {}),
            1);
  auto correction = insulinRow();
  correction.bolusie = 2;
  std::vector<common::InsulinRow> doses{correction};
  ASSERT_EQ(database::db_SaveInsulinRows(db.path(), 1, 0, doses, 1, {}, nullptr,
                                         database::ChangedElsewhere::Refuse, {}),
            1);
  auto snack = mealRow();
  snack.value = 1.5;
  snack.desc = QStringLiteral("Apfel");
  std::vector<common::IntakeRow> meals{snack};
  ASSERT_EQ(database::db_SaveIntakeRows(db.path(), 1, 0, meals, 1, {}, nullptr,
                                        database::ChangedElsewhere::Refuse, {}),
            1);
  useShippedTexts();

  const database::PeriodStats stats = periodStats();
  const struct {
    const char* view;
    double shown, expected;
  } views[] = {
      {"glucose chart on screen", glucoseMarks(false), 2},
      {"glucose chart on paper", glucoseMarks(true), 2},
      {"glucose chart's GetStats", glucoseChartStats(), 2},
      {"analysis chart", analysisMarks(), 2},
      {"period statistics' readings", double(stats.nBG), 2},
      {"period statistics' mean", double(stats.iBGAvg), 140},
      {"hourly statistics", hourlyReadings(), 2},
      {"glucose protocol lines", protocolLines(1), 2},
      {"glucose grid", gridRowsOf<grids::BGDataEntry>(), 2},
      {"period statistics' bolus", stats.sBolusTotal, 6},
      {"insulin pie", pieSlice(QStringLiteral("Insulin1")), 6},
      {"insulin graph on screen", insulinBars(0x0000FF00), 6},
      {"day diary's bolus", diaryColumn(&database::DiaryRow::sBolus), 6},
      {"insulin protocol lines", protocolLines(2), 2},
      {"insulin grid", gridRowsOf<grids::IGDataEntry>(), 2},
      {"period statistics' bread units", stats.sBUTotal, 4.5},
      {"day diary's bread units", diaryColumn(&database::DiaryRow::sIntake), 4.5},
      {"meal protocol lines", protocolLines(16), 2},
      {"meal grid", gridRowsOf<grids::MZDataEntry>(), 2},
  };
  for (const auto& v : views) EXPECT_NEAR(v.shown, v.expected, 1e-4) << v.view;
}

// The sample patient's pump days hold each unit once: the insulin pie (which
// reads the pump table too) shares the units the period statistics count.
TEST_F(StoredEntries, TheSamplePatientsPumpDaysCountEachUnitOnce) {
  QTemporaryDir folder;
  const QString sample = folder.filePath(QStringLiteral("sample.pxd"));
  const QDate last(2004, 3, 31);
  ASSERT_TRUE(tools::writeSamplePatient(sample, db.password(), last));
  common::library().sDBPassword = db.password();
  common::createLanguageComponent(QStringLiteral("de"));
  const double from = automation::toOleDate(last.addDays(-27)), until = automation::toOleDate(last);
  database::PeriodStats stats;
  database::db_GetIGStats(sample, 0, from, until, 0, at("23:59:59"), QString(), QString(), stats);
  ASSERT_GT(stats.sBasalTotal, 0);

  auto chart = newControl<charts::AnalyzingChart>(QStringLiteral("ZEVARO4OCX.bgAnalyzingChart"));
  ASSERT_TRUE(chart);
  chart->resize(700, 400);
  set(chart.get(), "DatabaseName", sample);
  set(chart.get(), "PatientID", 1);
  set(chart.get(), "datefrom", from);
  set(chart.get(), "DateUntil", until);
  set(chart.get(), "graphtype", 12);
  set(chart.get(), "ShowInsulin1", true);
  set(chart.get(), "ShowInsulin2", true);
  set(chart.get(), "ShowIntakes", false);
  chart->graph().setRecording(true);
  chart->draw(0);
  const QStringList legend = textsOf(chart->graph());
  const double days = until - from + 1;
  EXPECT_NEAR(sliceValue(legend, QStringLiteral("Insulin1")), (stats.sBolusTotal + stats.sRapidTotal) / days,
              0.06)
      << legend.join(" / ").toStdString();
  EXPECT_NEAR(sliceValue(legend, QStringLiteral("Insulin2")), stats.sBasalTotal / days, 0.06)
      << legend.join(" / ").toStdString();
}

// The sample patient's meter readings named after a meal lie after that
// meal, and none after breakfast is named as before it: the glucose diary
// and the protocol print the event's name beside the reading.
TEST_F(StoredEntries, TheSamplePatientsReadingsAroundMealsNameTheirTimeOfDay) {
  QTemporaryDir folder;
  const QString sample = folder.filePath(QStringLiteral("sample.pxd"));
  ASSERT_TRUE(tools::writeSamplePatient(sample, db.password(), QDate(2004, 3, 31)));
  common::library().sDBPassword = db.password();
  database::ReaderSession session(sample, true);
  // Readings of an event against the day's breakfast (the first meal) and
  // lunch (the second).
  const auto readings = [&](int event, const char* condition) {
    database::ReaderQuery query =
        session.open(QStringLiteral("SELECT count(*) AS n FROM glucose AS g WHERE g.event=%1 AND g.vtime %2 "
                                    "(SELECT min(i.vtime) FROM intakes AS i WHERE i.vdate=g.vdate)")
                         .arg(event)
                         .arg(QLatin1String(condition)));
    query.moveFirst();
    return query.atEnd() ? -1 : query.field(QStringLiteral("n")).toInt();
  };
  EXPECT_EQ(readings(2, ">"), 0) << "before breakfast, after it";
  EXPECT_EQ(readings(3, "<"), 0) << "after breakfast, before it";
  EXPECT_GT(readings(3, ">"), 0) << "after breakfast";
  EXPECT_GT(readings(5, ">"), 0) << "after lunch";
}

}  // namespace
}  // namespace dialogs_test
