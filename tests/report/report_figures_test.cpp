// The figures of the printed report as a doctor reads them: what each label
// counts, the day counts, the rounding and the decimal sign of the numbers,
// the marks, and legends that show what their charts drew.
#include <QRegularExpression>
#include <cmath>
#include <functional>
#include <optional>

#include "charts/framework/chart_icons.h"
#include "common/library_state.h"
#include "platform/automation/late_binding.h"
#include "report/chart_pages/chart_pages.h"
#include "report_fixture.h"

namespace report_test {
namespace {

using zevaro::testing::PatientDb;

constexpr double kMm = 56.7;

class ReportFiguresTest : public ShippedPackReportTest {
 protected:
  void SetUp() override {
    ShippedPackReportTest::SetUp();
    writeLimits({{"pat_id", 1},
                 {"BGHyper", 180},
                 {"BGHypo", 60},
                 {"BGTargetMax", 150},
                 {"BGTargetMin", 80},
                 {"TargetWeight", 65}});
    zevaro::report::pages::registerChartPages();
  }

  // Runs report entries of the given types over 1 to 5 March 2024.
  void run(std::initializer_list<int> types, const char* period = "0103202405032024") {
    QString definition;
    for (int type : types)
      definition += QString::number(type).rightJustified(3, '0') + period + QStringLiteral("00002359|");
    report->setReportDef(definition);
    ASSERT_TRUE(report->CreateReport());
  }

  QStringList pagesTexts(int first, int last) const {
    QStringList out;
    for (int page = first; page <= last && page < report->vsp().pageCount(); ++page) out += texts(page);
    return out;
  }
};

// The text that follows a label cell in the order of printing: its value cell.
QString valueOf(const QStringList& printed, const QString& label) {
  const qsizetype at = printed.indexOf(label);
  return at >= 0 ? printed.value(at + 1) : QStringLiteral("<no %1>").arg(label);
}

std::string joined(const QStringList& printed) {
  return printed.join(QStringLiteral(" / ")).toStdString();
}

// Four readings against the limits 60 and 180 (target range 80 to 150): 2
// between the limits, 1 below, 1 above; the texts say so and never call the
// space between the limits the target range.
TEST_F(ReportFiguresTest, LimitClassesSayWhatTheyCount) {
  db.glucose("3/1/2024", "07:30", 120).glucose("3/1/2024", "12:00", 40);
  db.glucose("3/2/2024", "08:00", 210).glucose("3/2/2024", "09:00", 170);
  db.insulin("3/1/2024", "07:30", 4, 0);
  run({16, 26, 18});
  const QStringList statistics = texts(0), zones = texts(1), compact = pagesTexts(2, 9);
  EXPECT_EQ(valueOf(statistics, "Zwischen den Grenzen:"), "2 (50 %)") << joined(statistics);
  EXPECT_EQ(valueOf(statistics, "Unter Hypo-Grenze:"), "1 (25 %)");
  EXPECT_EQ(valueOf(statistics, "Über Hyper-Grenze:"), "1 (25 %)");
  EXPECT_TRUE(statistics.contains("Zwischen den Grenzen (50 %)")) << "the pie's legend";
  // The morning slot (06:00 to 10:59) holds 120, 210 and 170.
  EXPECT_TRUE(zones.contains("Zwischen Grenzen: 2 (67 %)")) << joined(zones);
  EXPECT_TRUE(zones.contains("Über Hyper-Grenze: 1 (33 %)"));
  EXPECT_TRUE(zones.contains("Hypoglykämie unter 60 mg/dl       Hyperglykämie über 180 mg/dl"))
      << "a reading of 180 is not counted above the limit";
  EXPECT_TRUE(compact.contains("Zwischen den Grenzen")) << "the glucose chart's legend";
  EXPECT_TRUE(compact.contains("Unter Hypo-Grenze") && compact.contains("Über Hyper-Grenze"));
  for (const QString& t : allTexts()) EXPECT_FALSE(t.contains("Zielbereich")) << t.toStdString();
}

// Days with a bolus count the days of that group only: a non-rapid bolus on
// one day, rapid boluses on three.
TEST_F(ReportFiguresTest, DaysWithBolusCountTheNonRapidBolusOnly) {
  db.glucose("3/1/2024", "07:30", 120);
  db.insulin("3/1/2024", "07:30", 4, 0);
  for (const char* day : {"3/1/2024", "3/2/2024", "3/3/2024"}) db.insulin(day, "12:00", 2, 0, true);
  run({16, 18});
  const QStringList statistics = texts(0), compact = pagesTexts(1, 9);
  EXPECT_EQ(valueOf(statistics, "Tage mit Bolus:"), "1") << joined(statistics);
  EXPECT_EQ(valueOf(statistics, "Tage mit schnellw. Bolus:"), "3");
  EXPECT_EQ(valueOf(compact, "Tage mit Bolus:"), "1") << joined(compact);
  EXPECT_EQ(valueOf(compact, "Bolus gesamt:"), "4,0 IE") << "the group's total beside its days";
}

// The pump's log as a host's import writes it (type 1 a basal rate, types 2
// and 3 boluses, another type no dose) counts on every page that counts
// insulin, once, in the group of its type: on 1 March 3 U bolus and 10 U
// basal injected, 4,5 U and 2 U pump boluses, a 1 U basal rate; on 2 March
// a pump bolus of 2,5 U alone.
TEST_F(ReportFiguresTest, ThePumpLogCountsOnEveryPageThatCountsInsulin) {
  db.glucose("3/1/2024", "07:30", 120).glucose("3/2/2024", "07:30", 130);
  db.insulin("3/1/2024", "07:20", 3, 0).insulin("3/1/2024", "22:00", 0, 10);
  db.pumpDose("3/1/2024", "07:35", 4.5, 2);
  db.pumpDose("3/1/2024", "09:15", 2, 3);
  db.pumpDose("3/1/2024", "08:00", 1, 1);
  db.pumpDose("3/1/2024", "10:00", 5, 4);
  db.pumpDose("3/2/2024", "07:05", 2.5, 2);
  const struct {
    int type;
    const char *bolus, *basal, *insulin;
  } cases[] = {
      {16, "12 IE", "11 IE", "23 IE"},
      {22, "12,0 IE", "11,0 IE", "23,0 IE"},
      {23, "12,0 IE", "11,0 IE", "23,0 IE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    run({c.type}, "0103202402032024");
    const QStringList printed = allTexts();
    EXPECT_EQ(valueOf(printed, "Bolus gesamt:"), c.bolus) << joined(printed);
    EXPECT_EQ(valueOf(printed, "Basal gesamt:"), c.basal);
    EXPECT_EQ(valueOf(printed, "Insulin gesamt:"), c.insulin);
    EXPECT_EQ(valueOf(printed, "Tage mit Bolus:"), "2");
  }
  // The day page: each day its own doses, the day of the pump log alone too.
  run({10}, "0103202402032024");
  QStringList bolusOfDays, insulinOfDays;
  const QStringList printed = allTexts();
  for (qsizetype i = 0; i + 1 < printed.size(); ++i) {
    if (printed[i] == "Bolus gesamt:") bolusOfDays << printed[i + 1];
    if (printed[i] == "Insulin gesamt:") insulinOfDays << printed[i + 1];
  }
  EXPECT_EQ(bolusOfDays, (QStringList{"9,5 IE", "2,5 IE"})) << joined(printed);
  EXPECT_EQ(insulinOfDays, (QStringList{"20,5 IE", "2,5 IE"}));
  // The pages that list the day's doses list every one of them: the day
  // diary's insulin rows and the protocol's insulin lines add up, day by
  // day, to the units the day page counts.
  const auto dosesOfDays = [&](const QRegularExpression& heading,
                               const std::function<std::optional<QString>(const QString&)>& dose) {
    QList<double> sums;
    for (const QString& t : allTexts()) {
      if (heading.match(t).hasMatch()) sums.append(0);
      if (const auto units = dose(t); units && !sums.isEmpty())
        sums.last() += QString(*units).replace(',', '.').toDouble();
    }
    QStringList days;
    for (const double sum : sums) days << QString::number(sum, 'f', 1).replace('.', ',') + " IE";
    return days;
  };
  run({37}, "0103202402032024");
  bool insulinRows = false;
  EXPECT_EQ(dosesOfDays(QRegularExpression("^[A-Z][a-z]+, \\d\\d\\.03\\.2024$"),
                        [&](const QString& t) -> std::optional<QString> {
                          if (t == "Bolus") insulinRows = true;
                          if (t == "OAD 1:") insulinRows = false;
                          if (insulinRows && QRegularExpression("^\\d+,\\d$").match(t).hasMatch()) return t;
                          return std::nullopt;
                        }),
            insulinOfDays)
      << "the day diary: " << joined(allTexts());
  run({15}, "0103202402032024");
  EXPECT_EQ(dosesOfDays(QRegularExpression("^[A-Z][a-z]+,\\d\\d\\.03\\.2024$"),
                        [](const QString& t) -> std::optional<QString> {
                          const auto line = QRegularExpression("^Insulin (\\d+,\\d) IE").match(t);
                          if (line.hasMatch()) return line.captured(1);
                          return std::nullopt;
                        }),
            insulinOfDays)
      << "the protocol: " << joined(allTexts());
}

// Averages of 128.75, 80.75 and 60.67 are printed rounded, not cut, as whole
// numbers; a pulse of 0 was not measured and stays out of the pulse average
// (with it the average would be 45.5). The pass rounds its means the same way.
TEST_F(ReportFiguresTest, BloodPressureAveragesAreRounded) {
  db.pressure("3/1/2024", "08:00", 120, 80, 60)
      .pressure("3/2/2024", "08:00", 130, 81, 61)
      .pressure("3/3/2024", "08:00", 136, 81, 61)
      .pressure("3/4/2024", "08:00", 129, 81, 0);
  run({16, 19, 35});
  const QStringList statistics = texts(0), compact = pagesTexts(1, report->vsp().pageCount() - 2);
  EXPECT_EQ(valueOf(statistics, "Systole (Mittelwert):"), "129 mmHg") << joined(statistics);
  EXPECT_EQ(valueOf(statistics, "Diastole (Mittelwert):"), "81 mmHg");
  EXPECT_EQ(valueOf(statistics, "Puls (Mittelwert):"), "61 /min");
  EXPECT_EQ(valueOf(compact, "Systole (Mittelwert):"), "129 mmHg") << joined(compact);
  EXPECT_EQ(valueOf(compact, "Diastole (Mittelwert):"), "81 mmHg");
  EXPECT_EQ(valueOf(compact, "Puls (Mittelwert):"), "61 /min");
  const QStringList pass = texts(report->vsp().pageCount() - 1);
  EXPECT_TRUE(pass.join(" ").contains("129 / 81")) << joined(pass);
}

// The pump's basal rates (the rate entry, event 77, and the profile rates,
// events from 114) hold their units in the bolus column, a basal dose given as
// a rate entry in the basal column: both count with the basal insulin in the
// statistics, the time zones and the 24-hour table. Pump changes of no units
// are no doses of any group.
TEST_F(ReportFiguresTest, PumpRatesCountWithTheBasalInsulin) {
  db.glucose("3/1/2024", "07:30", 120);
  db.insulin("3/1/2024", "07:30", 4, 0, false, "Bolus", 110);
  db.insulin("3/1/2024", "00:00", 0.9, 0, false, "Basalrate", 77);
  db.insulin("3/1/2024", "07:01", 1.1, 0, false, "Profil 1", 114);
  db.insulin("3/1/2024", "08:01", 1.1, 0, false, "Profil 1", 114);
  for (int change : {70, 73, 75}) db.insulin("3/1/2024", "08:30", 0, 0, false, QString(), change);
  db.insulin("3/1/2024", "21:00", 0, 10, false, "Basal", 77);
  db.insulin("3/1/2024", "22:00", 0, 10);
  run({16, 26, 18}, "0103202401032024");
  const QStringList statistics = texts(0), zones = texts(1), compact = pagesTexts(2, 9);
  EXPECT_EQ(valueOf(statistics, "Bolus gesamt:"), "4 IE") << joined(statistics);
  EXPECT_EQ(valueOf(statistics, "Basal gesamt:"), "23,1 IE");
  EXPECT_EQ(valueOf(statistics, "Insulin gesamt:"), "27,1 IE");
  // The morning slot (06:00 to 10:59) holds the bolus and two profile rates.
  EXPECT_TRUE(zones.join(" / ").contains("Bolus 4 IE / Schnell 0 IE / Basal 2,2 IE")) << joined(zones);
  EXPECT_EQ(valueOf(compact, "Bolus gesamt:"), "4,0 IE") << joined(compact);
  // The 24-hour table prints the filled hours of a row after its label: the
  // bolus row the 07 o'clock bolus alone, the basal row the rates and the
  // injection.
  const auto row = [&](const QString& label) {
    QStringList cells;
    for (qsizetype i = compact.indexOf(label) + 1; i > 0 && i < compact.size(); ++i) {
      if (compact[i].endsWith("(Summe)")) break;
      cells << compact[i];
    }
    return cells;
  };
  EXPECT_EQ(row("Bolus (Summe)"), (QStringList{"4,0 (1x)"})) << joined(compact);
  EXPECT_EQ(row("Basal (Summe)"),
            (QStringList{"0,9 (1x)", "1,1 (1x)", "1,1 (1x)", "10,0 (1x)", "10,0 (1x)"}));
}

// A mean of 4,95 units shows as 5,0 wherever it is printed, although 4,95
// held as a single is 4,9499998... in binary: bolus 4,9 and 5,0 at 08:00 on
// two days, a bolus of 4,95 per day and per 08 o'clock hour.
TEST_F(ReportFiguresTest, AMeanOfHalfATenthShowsRoundedUp) {
  db.glucose("3/1/2024", "07:30", 120);
  db.insulin("3/1/2024", "08:00", 4.9, 0).insulin("3/2/2024", "08:00", 5.0, 0);
  run({16, 18, 13}, "0103202402032024");
  const int pages = report->vsp().pageCount();
  const QStringList statistics = texts(0), rest = pagesTexts(1, pages - 1);
  EXPECT_EQ(valueOf(statistics, "Bolus pro Tag:"), "5,0 IE") << joined(statistics);
  // The compact page's statistics and 24-hour table, the standard day's
  // hourly table (its 08 o'clock cell of the bolus row).
  EXPECT_EQ(valueOf(rest, "Bolus pro Tag:"), "5,0 IE") << joined(rest);
  EXPECT_TRUE(rest.contains("5,0 (2x)")) << joined(rest);
  EXPECT_FALSE(rest.join(" / ").contains("4,9")) << joined(rest);
  EXPECT_TRUE(rest.contains("5,0")) << joined(rest);
}

// The list analysis rounds its means and deviations halves to even: glucose
// 100 and 103 (mean 101.5, deviation 2.12); pressure 120/80 and 127/81
// (means 123.5 and 80.5, deviations 4.95 and 0.71).
TEST_F(ReportFiguresTest, ListAnalysisMeansAndDeviationsAreRounded) {
  db.glucose("3/1/2024", "08:00", 100).glucose("3/2/2024", "08:00", 103);
  db.pressure("3/1/2024", "08:00", 120, 80, 60).pressure("3/2/2024", "08:00", 127, 81, 60);
  report->setParameterBG(QStringLiteral("StatInterval=5"));
  report->setParameterBP(QStringLiteral("StatInterval=5"));
  run({42, 43});
  const auto row = [&](int page) {
    const QStringList printed = texts(page);
    for (qsizetype i = 0; i < printed.size(); ++i)
      if (printed[i].trimmed() == "2024") return printed.mid(i + 1);
    return QStringList{};
  };
  EXPECT_EQ(row(0).mid(0, 5), (QStringList{"2", "100", "102", "103", "2"})) << joined(texts(0));
  EXPECT_EQ(row(1).mid(0, 9), (QStringList{"2", "120", "124", "127", "5", "80", "80", "81", "1"}))
      << joined(texts(1));
}

// A new report has no blood-pressure targets: nothing is marked; a target
// that is set marks against itself alone.
TEST_F(ReportFiguresTest, UnsetBloodPressureTargetsMarkNothing) {
  db.pressure("3/1/2024", "08:00", 210, 95, 60).pressure("3/2/2024", "08:00", 95, 55, 60);
  report->setParameterBP(QStringLiteral("StatInterval=0"));
  run({43});
  for (const QString& t : texts(0)) EXPECT_FALSE(t.contains(" (")) << t.toStdString();
  report->setbpSysTargetUntil(140);
  run({43});
  const QStringList printed = texts(0);
  EXPECT_TRUE(printed.contains("210 (++)")) << joined(printed);
  EXPECT_TRUE(printed.contains("95")) << "no lower systolic target: no (-)";
  EXPECT_TRUE(printed.contains("55")) << "no diastolic targets";
}

// German number texts carry the decimal comma, whole numbers none.
TEST_F(ReportFiguresTest, NumberTextsUseTheLocalesDecimalSign) {
  db.glucose("3/1/2024", "07:30", 120);
  db.insulin("3/1/2024", "07:30", 4.5, 0).meal("3/1/2024", "07:30", 12.5);
  db.pressure("3/1/2024", "07:59", 120, 81, 70);
  run({16, 18, 14});
  const QStringList statistics = texts(0);
  EXPECT_EQ(valueOf(statistics, "BE gesamt:"), "12,5") << joined(statistics);
  EXPECT_EQ(valueOf(statistics, "Bolus gesamt:"), "4,5 IE");
  EXPECT_EQ(valueOf(statistics, "Insulin gesamt:"), "4,5 IE");
  EXPECT_TRUE(statistics.contains("Bolus 4,5 IE")) << "the pie's legend";
  // The compact page's meal block, on the compact page or the one after it.
  const QStringList all = allTexts();
  const qsizetype second = all.indexOf("BE gesamt:", all.indexOf("BE gesamt:") + 1);
  EXPECT_EQ(all.value(second + 1), "12,5") << joined(all);
  EXPECT_TRUE(texts(report->vsp().pageCount() - 1).contains("100,5")) << "the hourly mean pressure";
  static const QRegularExpression pointNumber(QStringLiteral(R"((?<![\d.])\d+\.\d+(?![\d.]))"));
  for (const QString& t : all) EXPECT_FALSE(t.contains(pointNumber)) << t.toStdString();
}

// The weight page's chart is titled as what it shows and draws the
// patient's target weight.
TEST_F(ReportFiguresTest, WeightChartIsTitledAndDrawsTheTargetWeight) {
  db.dayInfo("3/1/2024", 70.5).dayInfo("3/3/2024", 69).dayInfo("3/5/2024", 68.5);
  run({25});
  EXPECT_TRUE(texts(0).contains("Gewichtsverlauf")) << joined(texts(0));
  EXPECT_FALSE(texts(0).contains("Laborwerte"));
  const auto* chart = report->hiddenControl("LabChart1");
  ASSERT_TRUE(chart);
  const quint32 target = chart->property("colorTarget").toUInt();
  int targetLines = 0;
  for (const PageOp& op : ops(0, PageOp::Kind::Line))
    targetLines += op.penColor == target && op.y1 == op.y2 && op.x2 - op.x1 > 100 * kMm;
  EXPECT_GE(targetLines, 1) << "a line across the chart at 65 kg";
}

// The month page's hourly insulin and meal chart: a legend square for each
// colour of its bars, and no square for a series it did not draw.
TEST_F(ReportFiguresTest, MonthPageLegendNamesEveryDrawnSeries) {
  // The chart counts the entries of its patient.
  const auto insulin = [&](const char* day, const char* time, double bolus, double basal, bool rapid) {
    db.row("insulin", {{"PAT_ID", 1},
                       {"vdate", PatientDb::date(day)},
                       {"vtime", PatientDb::time(time)},
                       {"bolusie", bolus},
                       {"basalie", basal},
                       {"rapid", rapid}});
  };
  for (const char* day : {"3/1/2024", "3/2/2024"}) {
    insulin(day, "07:30", 4, 0, false);
    insulin(day, "12:00", 2, 0, true);
    insulin(day, "22:00", 0, 10, false);
    db.row(
        "intakes",
        {{"PAT_ID", 1}, {"vdate", PatientDb::date(day)}, {"vtime", PatientDb::time("07:30")}, {"value", 4}});
  }
  // The page moves its lower half down when the text above it runs long; the
  // first legend square below the upper chart (hypo, at 145 mm) tells by how much.
  const auto isLegendSquare = [&](const PageOp& op) {
    return op.brushStyle == 0 && std::abs(op.x1 - 25 * kMm) < 1 && std::abs(op.x2 - 27 * kMm) < 1;
  };
  const auto coloursOn = [&](double top, double bottom) {
    double shift = 1e9;
    for (const PageOp& op : ops(0, PageOp::Kind::Rectangle))
      if (isLegendSquare(op) && op.y1 >= 140 * kMm) shift = std::min(shift, op.y1 / kMm - 145);
    QSet<quint32> colours;
    for (const PageOp& op : ops(0, PageOp::Kind::Rectangle))
      if (op.brushStyle == 0 && op.y1 >= (top + shift) * kMm && op.y2 <= (bottom + shift) * kMm)
        colours.insert(op.brushColor);
    return colours;
  };
  for (const bool rapid : {true, false}) {
    SCOPED_TRACE(rapid);
    report->setShowInsulinRapid(rapid);
    run({11});
    const QSet<quint32> bars = coloursOn(150, 190), squares = coloursOn(194, 208);
    EXPECT_EQ(bars, squares);
    EXPECT_EQ(bars.contains(report->colorInsulinRapid()), rapid);
    EXPECT_EQ(texts(0).contains("Schnell"), rapid);
  }
}

// The day page's legend shows the medication and sport icons its glucose
// chart printed.
TEST_F(ReportFiguresTest, DayPageLegendShowsTheChartsIcons) {
  db.glucose("3/1/2024", "07:30", 120).medication("3/1/2024", "08:00", 1, "Metformin");
  db.sport("3/1/2024", "17:00", 30, "Laufen");
  run({10}, "0103202401032024");
  const QImage medication = zevaro::charts::medicationIconPicture();
  const QImage sport = zevaro::charts::sportIconPicture();
  int medications = 0, sports = 0;
  for (const PageOp& op : ops(0, PageOp::Kind::Picture)) {
    medications += op.picture == medication;
    sports += op.picture == sport;
  }
  EXPECT_GE(medications, 2) << "in the chart and in its legend";
  EXPECT_GE(sports, 2);
}

}  // namespace
}  // namespace report_test
