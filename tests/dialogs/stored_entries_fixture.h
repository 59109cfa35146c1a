// The writers and the views of the stored-entries tests: each writer of the
// library (the edit dialogs, the grids' and the quick entry's saves, the batch
// and single-entry writers, the day templates, the pump template copy, a
// host's or an older file's rows) storing one entry of a kind, and each view
// that shows that kind (the charts on screen and paper, the grids, the
// protocol, the calendar, the report's pages, GetStats, the period and hourly
// statistics, the day diary) with how often it shows the entry.
#pragma once

#include <QComboBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

#include "charts/analysis/analysis_chart.h"
#include "charts/bpchart/pressure_chart.h"
#include "charts/chart_fixture.h"
#include "charts/entry_targets.h"
#include "charts/iggraph/insulin_graph.h"
#include "common/language_text.h"
#include "common/units.h"
#include "database/diary_table.h"
#include "database/hourly_stats.h"
#include "database/patient_settings.h"
#include "database/period_stats.h"
#include "database/protocol.h"
#include "database/reader_session.h"
#include "database/record_writers.h"
#include "database/schema.h"
#include "database/sql_protocol.h"
#include "database/template_writers.h"
#include "database/templates.h"
#include "dialog_fixture.h"
#include "dialogs/edit_dispatcher.h"
#include "diary/day_markers.h"
#include "grids/bg_data_entry.h"
#include "grids/bp_data_entry.h"
#include "grids/ig_data_entry.h"
#include "grids/med_data_entry.h"
#include "grids/mz_data_entry.h"
#include "grids/sp_data_entry.h"
#include "platform/automation/ole_date.h"
#include "platform/grid/unbound_grid.h"
#include "platform/printer/printer.h"
#include "report/report_control.h"
#include "tools/sample_patient.h"

namespace dialogs_test {

using namespace zevaro;
using chart_test::newControl;
using chart_test::ops;
using chart_test::pageOps;
using chart_test::set;
using zevaro::testing::PatientDb;

// A view of a kind: how often it shows one stored entry, and how often it
// should (once; never for a view that does not read the entry's table).
struct View {
  const char* name;
  std::function<double()> shown;
  double expected = 1;
};

inline constexpr const char* kDay = "3/7/2004";
inline constexpr int kTemplate = 5;

inline double day() {
  return PatientDb::date(QString::fromLatin1(kDay));
}
inline double at(const char* time) {
  return PatientDb::time(QString::fromLatin1(time));
}

// The kinds of entries, each with the one entry every writer stores: a
// reading of 180 mg/dl at 12:00, 4 units of bolus insulin at 07:30, 3 bread
// units at 12:00, 500 mg of an oral antidiabetic at 08:00, 30 minutes of
// sport at 18:00, 130/80 mmHg at 07:00, and 4 units of a basal rate in the
// pump table at 07:30.
enum Kind { kGlucose, kInsulin, kMeal, kMedication, kSport, kPressure, kPumpRate };

inline const char* kindName(Kind kind) {
  static const char* const names[] = {"glucose", "insulin",  "meal",     "medication",
                                      "sport",   "pressure", "pump rate"};
  return names[kind];
}

inline common::GlucoseRow glucoseRow() {
  common::GlucoseRow row;
  row.vdate = day();
  row.vtime = at("12:00");
  row.value = 180;
  return row;
}
inline common::InsulinRow insulinRow() {
  common::InsulinRow row;
  row.vdate = day();
  row.vtime = at("07:30");
  row.bolusie = 4;
  row.desc = QStringLiteral("Normal");
  return row;
}
inline common::IntakeRow mealRow() {
  common::IntakeRow row;
  row.vdate = day();
  row.vtime = at("12:00");
  row.value = 3;
  row.desc = QStringLiteral("Brot");
  return row;
}
inline common::MedicationRow medicationRow() {
  common::MedicationRow row;
  row.vdate = day();
  row.vtime = at("08:00");
  row.value = 500;
  row.desc = QStringLiteral("Metformin");
  row.oadtype = 1;
  return row;
}
inline common::ActivityRow sportRow() {
  common::ActivityRow row;
  row.vdate = day();
  row.vtime = at("18:00");
  row.value = 30;
  row.desc = QStringLiteral("Laufen");
  return row;
}
inline common::PressureRow pressureRow() {
  common::PressureRow row;
  row.vdate = day();
  row.vtime = at("07:00");
  row.BPsys = 130;
  row.BPdia = 80;
  row.BPpulse = 70;
  return row;
}

// The value in the legend of a pie slice: "86 %  Insulin1 (6,0) " gives 6.
inline double sliceValue(const QStringList& legend, const QString& label) {
  static const QRegularExpression line(QStringLiteral("^-?\\d+ %  (.*) \\((-?[\\d.,]+)\\) $"));
  for (const QString& text : legend) {
    const auto match = line.match(text);
    if (match.hasMatch() && match.captured(1) == label)
      return match.captured(2).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
  }
  return 0;
}

inline QStringList textsOf(const canvas::Canvas& pic) {
  QStringList out;
  for (const canvas::DrawOp& op : pic.recorded())
    if (op.kind == canvas::DrawOp::Kind::Text) out << op.text;
  return out;
}

class StoredEntries : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    db.row("DEFAULTOAD", {{"DefaultOAD1", "Metformin"}, {"DefaultOAD2", ""}, {"DefaultOAD3", ""}});
    db.row("patdat", {{"pat_id", 1}, {"name", "Muster"}, {"firstname", "Erika"}, {"gender", 1}});
  }

  // The diary and template tables emptied: each writer stores into a file
  // that holds nothing else.
  void clearFile() {
    for (const char* table :
         {"glucose", "pressure", "insulin", "insulinpump", "intakes", "detailed_intakes", "medicaldata",
          "activities", "EventProt", "templates", "template_insulin", "template_intakes",
          "template_detailed_intakes", "template_medicaldata", "template_activities"})
      execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
  }

  // The diary and template tables as a file made before its columns had
  // defaults holds them: a column a writer does not name stays empty.
  void makeOlderFile() {
    static const QRegularExpression table(QStringLiteral("^CREATE TABLE (\\w+) \\("));
    for (QString statement : database::patientSchema()) {
      const auto match = table.match(statement);
      if (!match.hasMatch() || !statement.contains(QLatin1String(" DEFAULT 0"))) continue;
      db.execute(QStringLiteral("DROP TABLE ") + match.captured(1));
      db.execute(statement.replace(QLatin1String(" DEFAULT 0"), QString()));
    }
  }

  // The stored entries of the kind whose columns the views select on (the
  // entry method, the kind of reading, the rapid mark) are empty.
  int entriesWithEmptyColumns(Kind kind) const {
    const char* const conditions[] = {"glucose WHERE method IS NULL OR bloodtype IS NULL",
                                      "insulin WHERE method IS NULL OR rapid IS NULL",
                                      "intakes WHERE method IS NULL",
                                      "medicaldata WHERE method IS NULL",
                                      "activities WHERE method IS NULL",
                                      "pressure WHERE method IS NULL"};
    if (kind == kPumpRate) return 0;  // the pump table has none of them
    return value(QStringLiteral("SELECT count(*) AS n FROM ") + QLatin1String(conditions[kind]), "n").toInt();
  }

  // A day template applied to the day (type 100: a pump template, whose
  // insulin rows go to the pump table); rows writes the template's rows.
  void applyTemplate(qint16 kind, qint16 type, const std::function<void(qint32)>& rows) {
    if (count(QStringLiteral("templates")) == 0)
      db.row("templates",
             {{"template_id", kTemplate}, {"desc", "Tag"}, {"isactive", -1}, {"type", 1}, {"applyon", ""}});
    rows(kTemplate);
    ASSERT_TRUE(database::db_AddTemplate(db.path(), day(), day(), kind, kTemplate, type));
  }

  // Opens the kind's edit dialog for a new entry of the day and runs steps.
  void newInDialog(qint16 kind, const std::function<void(QDialog&)>& steps) {
    Opening entry;
    entry.kind = kind;
    entry.addNew = true;
    entry.day = QString::fromLatin1(kDay);
    EXPECT_TRUE(open(entry, [&](QDialog& dialog) {
                  steps(dialog);
                  clickOk(dialog);
                }).changed);
  }

  // The views are drawn with the shipped texts and the file's password.
  void useShippedTexts() {
    common::createLanguageComponent(QStringLiteral("de"));
    common::library().sDBPassword = db.password();
  }

  // ---- the views: each gives how often it shows the stored entry

  template <class Chart>
  std::unique_ptr<Chart> chartOfTheDay(const char* progId) {
    auto chart = newControl<Chart>(QLatin1String(progId));
    EXPECT_TRUE(chart);
    if (!chart) return chart;
    chart->resize(700, 400);
    set(chart.get(), "DatabaseName", db.path());
    set(chart.get(), "PatientID", 1);
    set(chart.get(), "datefrom", day());
    set(chart.get(), "DateUntil", day());
    return chart;
  }

  double glucoseMarks(bool paper) {
    auto chart = chartOfTheDay<charts::GlucoseChart>("ZEVARO4OCX.bgChart");
    if (!chart) return -1;
    if (!paper) {
      chart->graph().setRecording(true);
      chart->draw(0);
      return ops(chart->graph(), canvas::DrawOp::Kind::Circle).size();
    }
    printer::Printer sheet;
    sheet.StartDoc();
    chart->PrintGraph(&sheet, 20, 50, 180, 80, false);
    return pageOps(sheet, printer::PageOp::Kind::Circle).size();
  }

  double glucoseChartStats() {
    auto chart = chartOfTheDay<charts::GlucoseChart>("ZEVARO4OCX.bgChart");
    if (!chart) return -1;
    chart->GetStats();
    return chart_test::get(chart.get(), "nBG").toDouble();
  }

  double insulinGraphStats() {
    auto graph = chartOfTheDay<charts::InsulinGraph>("ZEVARO4OCX.IGGraph");
    if (!graph) return -1;
    graph->GetStats();
    return chart_test::get(graph.get(), "nIG").toDouble();
  }

  // The units of the insulin graph's day bars of one colour (a fixed scale
  // of 50: four chart units a unit).
  double insulinBars(quint32 colour) {
    auto graph = chartOfTheDay<charts::InsulinGraph>("ZEVARO4OCX.IGGraph");
    if (!graph) return -1;
    set(graph.get(), "igAutoScale", false);
    set(graph.get(), "igScaleMax", 50);
    set(graph.get(), "ShowIntakes", false);
    graph->graph().setRecording(true);
    graph->draw(0);
    double height = 0;
    for (const canvas::DrawOp& op : ops(graph->graph(), canvas::DrawOp::Kind::FilledBox, colour))
      height += op.y2 - op.y1;
    return height / 4;
  }

  // The insulin graph's printed day bars of one colour.
  double printedInsulinBars(quint32 colour) {
    auto graph = chartOfTheDay<charts::InsulinGraph>("ZEVARO4OCX.IGGraph");
    if (!graph) return -1;
    set(graph.get(), "ShowIntakes", false);
    printer::Printer sheet;
    sheet.StartDoc();
    graph->PrintGraph(&sheet, 20, 50, 180, 80);
    double bars = 0;
    for (const printer::PageOp& op : pageOps(sheet, printer::PageOp::Kind::Rectangle))
      bars += op.brushColor == colour;
    return bars;
  }

  // The pressure chart's systolic marks of one colour, on screen or paper.
  double pressureMarks(bool paper, quint32 colour) {
    auto chart = chartOfTheDay<charts::PressureChart>("ZEVARO4OCX.bpChart");
    if (!chart) return -1;
    if (!paper) {
      chart->graph().setRecording(true);
      chart->draw(0);
      return ops(chart->graph(), canvas::DrawOp::Kind::Circle, colour).size();
    }
    printer::Printer sheet;
    sheet.StartDoc();
    chart->PrintGraph(&sheet, 20, 50, 180, 80);
    double marks = 0;
    for (const printer::PageOp& op : pageOps(sheet, printer::PageOp::Kind::Circle))
      marks += op.brushColor == colour;
    return marks;
  }

  double analysisMarks() {
    auto chart = chartOfTheDay<charts::AnalyzingChart>("ZEVARO4OCX.bgAnalyzingChart");
    if (!chart) return -1;
    set(chart.get(), "Show24hMode", true);
    chart->graph().setRecording(true);
    chart->draw(0);
    return ops(chart->graph(), canvas::DrawOp::Kind::Circle).size();
  }

  // The analysis chart's insulin pie of the day: the value of a slice.
  double pieSlice(const QString& label) {
    auto chart = chartOfTheDay<charts::AnalyzingChart>("ZEVARO4OCX.bgAnalyzingChart");
    if (!chart) return -1;
    set(chart.get(), "graphtype", 12);
    for (const char* name : {"ShowInsulin1", "ShowInsulin2", "ShowIntakes"}) set(chart.get(), name, true);
    chart->graph().setRecording(true);
    chart->draw(0);
    return sliceValue(textsOf(chart->graph()), label);
  }

  database::PeriodStats periodStats(const QString& bloodTypes = QString()) {
    database::PeriodStats stats;
    database::db_GetStats(db.path(), 1, day(), day(), 0, at("23:59:59"), QString(), QString(), stats,
                          bloodTypes, database::PatientSettings{});
    return stats;
  }

  double hourlyReadings() {
    database::HourlyStats hourly;
    database::db_GetBGStats(db.path(), 1, day(), day(), 0, at("23:59:59"), QString(), QString(), hourly,
                            QStringLiteral("0,1,2,3"));
    return hourly.nTotal == hourly.nHourCount[12] ? hourly.nTotal : -1;
  }

  // The sum of one column over the lines of the day diary.
  template <typename Field>
  double diaryColumn(Field database::DiaryRow::*column) {
    std::vector<database::DiaryRow> lines;
    database::GetBGDiary(db.path(), day(), lines, database::DiaryColumns{});
    double sum = 0;
    for (const database::DiaryRow& line : lines) sum += double(line.*column);
    return sum;
  }

  // The protocol's entry lines of the kinds in the mask (bit 0 glucose, 1
  // insulin, 4 meals, 5 sport, 7 pressure, 8 medication).
  double protocolLines(int mask) {
    std::vector<database::ProtocolRow> rows;
    database::db_GetProtocol(db.path(), 0, day(), day(), 0, at("23:59"), rows, QString(), mask, 511);
    double lines = 0;
    for (const database::ProtocolRow& row : rows) lines += row.id != 0;
    return lines;
  }

  double calendarMark(qint32 kind) {
    return zevaro::diary::readMarkedDays(db.path(), kind, 2004, 3)[7] ? 1 : 0;
  }

  // The rows a grid of the day shows (without the row for adding).
  double gridRows(grids::MeasurementGrid& grid) {
    grid.initProperties();
    grid.setDatabaseName(db.path());
    grid.setdatefrom(day());
    grid.setDateUntil(day());
    grid.setTimeFrom(0.0);
    grid.setTimeUntil(at("23:59"));
    grid.RefreshData();
    return grid.grid()->model()->rowCount() - (grid.AllowAddNew() ? 1 : 0);
  }
  template <class Grid>
  double gridRowsOf() {
    Grid grid;
    return gridRows(grid);
  }

  // How often a text is printed on the pages of one report entry.
  double printed(const QString& entry, const QString& text) {
    report::Report report;
    report.setDatabaseName(db.path());
    report.setPatientID(1);
    report.setReportDef(entry);
    if (!report.CreateReport()) return -1;
    double times = 0;
    for (int page = 0; page < report.vsp().pageCount(); ++page)
      for (const printer::PageOp& op : report.vsp().pageOps(page))
        times += op.kind == printer::PageOp::Kind::Text && op.text == text;
    return times;
  }
  // The number of entries the writer run last said it stored; kUntold for a
  // writer that says none.
  static constexpr long kUntold = -100;
  long reported = kUntold;

  // One writer of a kind storing the kind's one entry into the file.
  struct Writer {
    const char* writer;
    Kind kind;
    std::function<void()> store;
    // Whether it asks for an equal stored entry before it stores one (a
    // dialog stores what the user typed; the host's and an older file's rows
    // are put in as they are).
    bool checks = true;
  };

  // Every writer of the library, each with the entry of its kind.
  std::vector<Writer> everyWriter() {
    const auto saveIn = [this](auto save, auto row, std::int16_t patient) {
      std::vector<decltype(row)> rows{row};
      reported = save(db.path(), patient, rows);
    };
    const auto gridSave = [](auto saveRows) {
      return [saveRows](const QString& path, std::int16_t patient, auto& rows) {
        return saveRows(path, patient, 0, rows, 1, {}, nullptr, database::ChangedElsewhere::Refuse, {});
      };
    };
    const auto readingSave = [](auto saveRows) {
      return [saveRows](const QString& path, std::int16_t patient, auto& rows) {
        return saveRows(path, patient, rows, 1, {}, nullptr, database::ChangedElsewhere::Refuse, {});
      };
    };
    const auto batch = [](auto write) {
      return [write](const QString& path, std::int16_t patient, auto& rows) {
        return write(path, patient, rows, nullptr, nullptr, -1, -1);
      };
    };
    // A template's rows end with the grid's row for adding, which the insulin
    // and meal writers leave out.
    const auto templateOf = [this](auto write, auto row) {
      return [this, write, row](std::int32_t id) {
        const QString& path = db.path();
        auto first = row;
        first.vdate = 0;
        std::vector<decltype(row)> rows{first, decltype(row){}};
        EXPECT_GE(write(path, 1, id, rows, nullptr), 1);
      };
    };

    return {
        // Readings.
        {"glucose dialog", kGlucose,
         [=, this] {
           newInDialog(common::kEntryGlucose, [&](QDialog& dialog) {
             type(child<QLineEdit>(dialog, "txtTime"), "1200");
             type(child<QLineEdit>(dialog, "txtValue"), "180");
           });
         },
         false},
        {"glucose grid", kGlucose,
         [=, this] { saveIn(readingSave(database::db_SaveGlucoseRows), glucoseRow(), 1); }},
        {"quick entry", kGlucose,
         [=, this] { saveIn(readingSave(database::db_SaveGlucoseRows), glucoseRow(), 0); }},
        {"batch writer of patient 1", kGlucose,
         [=, this] { saveIn(batch(database::db_WriteGlucose), glucoseRow(), 1); }},
        {"batch writer without a patient number", kGlucose,
         [=, this] { saveIn(batch(database::db_WriteGlucose), glucoseRow(), 0); }},
        {"single-entry writer", kGlucose,
         [=, this] { ASSERT_TRUE(database::db_WriteGlucoseEntry(db.path(), glucoseRow(), nullptr, true)); }},
        {"older file", kGlucose,
         [=, this] {
           db.row("glucose", {{"vdate", day()},
                              {"vtime", at("12:00")},
                              {"value", 180},
                              {"bloodtype", QVariant()},
                              {"method", QVariant()}});
         },
         false},
        {"pressure dialog", kPressure,
         [=, this] {
           newInDialog(common::kEntryPressure, [&](QDialog& dialog) {
             type(child<QLineEdit>(dialog, "txtTime"), "0700");
             type(child<QLineEdit>(dialog, "txtSys"), "130");
             type(child<QLineEdit>(dialog, "txtDia"), "80");
             type(child<QLineEdit>(dialog, "txtPuls"), "70");
           });
         },
         false},
        {"pressure grid", kPressure,
         [=, this] { saveIn(readingSave(database::db_SavePressureRows), pressureRow(), 1); }},
        {"quick entry", kPressure,
         [=, this] { saveIn(readingSave(database::db_SavePressureRows), pressureRow(), 0); }},
        {"batch writer of patient 1", kPressure,
         [=, this] { saveIn(batch(database::db_WritePressure), pressureRow(), 1); }},
        {"batch writer without a patient number", kPressure,
         [=, this] { saveIn(batch(database::db_WritePressure), pressureRow(), 0); }},
        {"older file", kPressure,
         [=, this] {
           db.row("pressure", {{"vdate", day()},
                               {"vtime", at("07:00")},
                               {"BPSys", 130},
                               {"BPDia", 80},
                               {"BPPulse", 70},
                               {"event", 0},
                               {"method", QVariant()}});
         },
         false},
        // Insulin.
        {"insulin dialog", kInsulin,
         [=, this] {
           newInDialog(common::kEntryInsulin, [&](QDialog& dialog) {
             child<QComboBox>(dialog, "cbInsulin")->setEditText(QStringLiteral("Normal"));
             type(child<QLineEdit>(dialog, "txtTime"), "0730");
             type(child<QLineEdit>(dialog, "txtValue"), "4");
             // The list's first event, as the other writers' rows carry it.
             child<QComboBox>(dialog, "cbEvents")->setCurrentIndex(0);
           });
         },
         false},
        {"insulin grid", kInsulin,
         [=, this] { saveIn(gridSave(database::db_SaveInsulinRows), insulinRow(), 1); }},
        {"quick entry", kInsulin,
         [=, this] { saveIn(gridSave(database::db_SaveInsulinRows), insulinRow(), 0); }},
        {"batch writer of patient 1", kInsulin,
         [=, this] { saveIn(batch(database::db_WriteInsulin), insulinRow(), 1); }},
        {"batch writer without a patient number", kInsulin,
         [=, this] { saveIn(batch(database::db_WriteInsulin), insulinRow(), 0); }},
        {"single-entry writer", kInsulin,
         [=, this] { reported = database::db_WriteInsulinEntry(db.path(), insulinRow(), 0, nullptr, true); }},
        {"day template", kInsulin,
         [=, this] { applyTemplate(2, 0, templateOf(database::db_WriteInsulinTemplate, insulinRow())); }},
        {"day template of an older file", kInsulin,
         [=, this] {
           applyTemplate(2, 0, [&](qint32 id) {
             db.row("template_insulin", {{"template_id", id},
                                         {"vtime", at("07:30")},
                                         {"bolusie", 4},
                                         {"basalie", 0},
                                         {"desc", "Normal"},
                                         {"event", 0},
                                         {"method", QVariant()},
                                         {"rapid", QVariant()}});
           });
         }},
        {"older file", kInsulin,
         [=, this] {
           db.row("insulin", {{"vdate", day()},
                              {"vtime", at("07:30")},
                              {"bolusie", 4},
                              {"basalie", 0},
                              {"desc", "Normal"},
                              {"event", 0},
                              {"method", QVariant()},
                              {"rapid", QVariant()}});
         },
         false},
        // The pump table.
        {"pump template copy", kPumpRate,
         [=, this] {
           auto rate = insulinRow();
           rate.event = 115;  // profile 2
           applyTemplate(2, 100, templateOf(database::db_WriteInsulinTemplate, rate));
         }},
        {"host's pump log", kPumpRate,
         [=, this] {
           db.row("insulinpump",
                  {{"vdate", day()}, {"vtime", at("07:30")}, {"amount", 4}, {"type", 1}, {"profile", 1}});
         },
         false},
        // Meals.
        {"meal dialog", kMeal,
         [=, this] {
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
         },
         false},
        {"meal grid", kMeal, [=, this] { saveIn(gridSave(database::db_SaveIntakeRows), mealRow(), 1); }},
        {"quick entry", kMeal, [=, this] { saveIn(gridSave(database::db_SaveIntakeRows), mealRow(), 0); }},
        {"batch writer of patient 1", kMeal,
         [=, this] { saveIn(batch(database::db_WriteIntakes), mealRow(), 1); }},
        {"batch writer without a patient number", kMeal,
         [=, this] { saveIn(batch(database::db_WriteIntakes), mealRow(), 0); }},
        {"day template", kMeal,
         [=, this] { applyTemplate(3, 0, templateOf(database::db_WriteIntakesTemplate, mealRow())); }},
        {"older file", kMeal,
         [=, this] {
           db.row("intakes", {{"vdate", day()},
                              {"vtime", at("12:00")},
                              {"value", 3},
                              {"desc", "Brot"},
                              {"event", 0},
                              {"method", QVariant()}});
         },
         false},
        // Medication.
        {"medication dialog", kMedication,
         [=, this] {
           newInDialog(common::kEntryMedication, [&](QDialog& dialog) {
             type(child<QLineEdit>(dialog, "txtTime"), "0800");
             type(child<QLineEdit>(dialog, "txtValue"), "500");
             child<QComboBox>(dialog, "cbMeds")->setEditText(QStringLiteral("Metformin"));
           });
         },
         false},
        {"medication grid", kMedication,
         [=, this] { saveIn(gridSave(database::db_SaveMedicationRows), medicationRow(), 1); }},
        {"quick entry", kMedication,
         [=, this] { saveIn(gridSave(database::db_SaveMedicationRows), medicationRow(), 0); }},
        {"batch writer of patient 1", kMedication,
         [=, this] { saveIn(batch(database::db_WriteMedicalData), medicationRow(), 1); }},
        {"batch writer without a patient number", kMedication,
         [=, this] { saveIn(batch(database::db_WriteMedicalData), medicationRow(), 0); }},
        {"day template", kMedication,
         [=, this] {
           applyTemplate(5, 0, templateOf(database::db_WriteMedicalDataTemplate, medicationRow()));
         }},
        // Sport.
        {"sport dialog", kSport,
         [=, this] {
           newInDialog(common::kEntrySport, [&](QDialog& dialog) {
             type(child<QLineEdit>(dialog, "txtTime"), "1800");
             type(child<QLineEdit>(dialog, "txtTimeUntil"), "1830");
             type(child<QLineEdit>(dialog, "txtDesc"), "Laufen");
           });
         },
         false},
        {"sport grid", kSport, [=, this] { saveIn(gridSave(database::db_SaveActivityRows), sportRow(), 1); }},
        {"quick entry", kSport,
         [=, this] { saveIn(gridSave(database::db_SaveActivityRows), sportRow(), 0); }},
        {"batch writer of patient 1", kSport,
         [=, this] { saveIn(batch(database::db_WriteActivities), sportRow(), 1); }},
        {"batch writer without a patient number", kSport,
         [=, this] { saveIn(batch(database::db_WriteActivities), sportRow(), 0); }},
        {"day template", kSport,
         [=, this] { applyTemplate(4, 0, templateOf(database::db_WriteActivitiesTemplate, sportRow())); }},
    };
  }

  // The views that show entries of the kind, each with how often it shows
  // the one stored entry. An amount counts in units of the stored entry's.
  std::vector<View> viewsOf(Kind kind) {
    constexpr quint32 kBolusColour = 0x0000FF00;
    constexpr quint32 kSystolicColour = 0x000000FF;
    const std::vector<View> views[] = {
        /* kGlucose */ {
            {"glucose chart on screen", [this] { return glucoseMarks(false); }},
            {"glucose chart on paper", [this] { return glucoseMarks(true); }},
            {"glucose chart's GetStats", [this] { return glucoseChartStats(); }},
            {"insulin graph's GetStats", [this] { return insulinGraphStats(); }},
            {"analysis chart of the patient", [this] { return analysisMarks(); }},
            {"period statistics", [this] { return double(periodStats().nBG); }},
            {"period statistics of the meter readings",
             [this] { return double(periodStats(QStringLiteral("0,1,2,3")).nBG); }},
            {"hourly statistics", [this] { return hourlyReadings(); }},
            {"day diary", [this] { return diaryColumn(&database::DiaryRow::iGlucose) / 180; }},
            {"protocol", [this] { return protocolLines(1); }},
            {"calendar", [this] { return calendarMark(zevaro::diary::markglucose); }},
            {"glucose grid", [this] { return gridRowsOf<grids::BGDataEntry>(); }},
            {"report's glucose diary page",
             [this] {
               return printed(QStringLiteral("008070320040703200400002359|"), QStringLiteral("180"));
             }},
        },
        /* kInsulin */
        {
            {"period statistics", [this] { return periodStats().sBolusTotal / 4.0; }},
            {"insulin pie", [this] { return pieSlice(QStringLiteral("Insulin1")) / 4; }},
            {"insulin graph on screen", [this] { return insulinBars(kBolusColour) / 4; }},
            {"insulin graph on paper", [this] { return printedInsulinBars(kBolusColour); }},
            {"day diary", [this] { return diaryColumn(&database::DiaryRow::sBolus) / 4; }},
            {"protocol", [this] { return protocolLines(2); }},
            {"calendar", [this] { return calendarMark(zevaro::diary::markinsulin); }},
            {"insulin grid", [this] { return gridRowsOf<grids::IGDataEntry>(); }},
        },
        /* kMeal */
        {
            {"period statistics", [this] { return periodStats().sBUTotal / 3.0; }},
            {"insulin pie", [this] { return pieSlice(common::loadres(5653).value_or(QString())) / 3; }},
            {"day diary", [this] { return diaryColumn(&database::DiaryRow::sIntake) / 3; }},
            {"protocol", [this] { return protocolLines(16); }},
            {"calendar", [this] { return calendarMark(zevaro::diary::markIntakes); }},
            {"meal grid", [this] { return gridRowsOf<grids::MZDataEntry>(); }},
        },
        /* kMedication */
        {
            {"day diary", [this] { return diaryColumn(&database::DiaryRow::sMed1) / 500; }},
            {"protocol", [this] { return protocolLines(256); }},
            {"calendar", [this] { return calendarMark(zevaro::diary::markmedicaldata); }},
            {"medication grid", [this] { return gridRowsOf<grids::MedDataEntry>(); }},
        },
        /* kSport */
        {
            {"period statistics", [this] { return periodStats().iSportTotal / 30.0; }},
            {"day diary", [this] { return diaryColumn(&database::DiaryRow::iSport) / 30; }},
            {"protocol", [this] { return protocolLines(32); }},
            {"calendar", [this] { return calendarMark(zevaro::diary::markActivities); }},
            {"sport grid", [this] { return gridRowsOf<grids::SPDataEntry>(); }},
        },
        /* kPressure */
        {
            {"pressure chart on screen", [this] { return pressureMarks(false, kSystolicColour); }},
            {"pressure chart on paper", [this] { return pressureMarks(true, kSystolicColour); }},
            {"period statistics", [this] { return double(periodStats().nBP); }},
            {"protocol", [this] { return protocolLines(128); }},
            {"calendar", [this] { return calendarMark(zevaro::diary::markPressure); }},
            {"pressure grid", [this] { return gridRowsOf<grids::BPDataEntry>(); }},
        },
        /* kPumpRate: the pump table counts among the basal units wherever
           insulin totals are read, and the day diary lists its doses. */
        {
            {"insulin pie", [this] { return pieSlice(QStringLiteral("Insulin2")) / 4; }},
            {"period statistics, which count the pump log with the insulin table",
             [this] {
               const database::PeriodStats stats = periodStats();
               return (stats.sBasalTotal + stats.sBolusTotal) / 4.0;
             }},
            {"day diary", [this] { return diaryColumn(&database::DiaryRow::sBasal) / 4; }},
            {"report's protocol",
             [this] { return protocolLines(database::kProtocolInsulin | database::kProtocolPumpLog); }},
        },
    };
    return views[kind];
  }
};

}  // namespace dialogs_test
