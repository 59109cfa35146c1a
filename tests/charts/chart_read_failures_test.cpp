// Every chart says when the entries of its period could not be read (a wrong
// password, a file that is not there, a table the file lacks), on the screen
// and on paper, rather than showing an empty period as if it had none; the
// next drawing that reads them clears the notice.
#include <QTimer>
#include <functional>

#include "analysis_fixture.h"
#include "bpchart_fixture.h"
#include "chart_fixture.h"
#include "charts/framework/chart_control.h"
#include "database/patient_settings.h"
#include "fixtures/damaged_table.h"
#include "iggraph_fixture.h"
#include "platform/automation/late_binding.h"

namespace chart_read_failures_test {
namespace {

using chart_test::newControl;
using chart_test::set;
using zevaro::charts::AnalyzingChart;
using zevaro::charts::ChartControl;
using zevaro::charts::GlucoseChart;
using zevaro::charts::InsulinGraph;
using zevaro::charts::PressureChart;
using zevaro::testing::PatientDb;

const QString kNotRead = QStringLiteral("Die Einträge konnten nicht gelesen werden.");

// A chart of the library, the entry it shows and the table it reads it from.
struct Surface {
  const char* progId;
  const char* table;
  std::function<void(PatientDb&)> entry;
  std::function<void(ChartControl*)> show;
  std::function<void(ChartControl*, zevaro::printer::Printer&)> print;
};

template <class Chart>
std::function<void(ChartControl*, zevaro::printer::Printer&)> printer() {
  return [](ChartControl* chart, zevaro::printer::Printer& vsp) {
    qobject_cast<Chart*>(chart)->PrintGraph(&vsp, 20, 50, 180, 80);
  };
}

const Surface kSurfaces[] = {
    {"ZEVARO4OCX.bgChart", "glucose", [](PatientDb& db) { db.glucose("3/2/2004", "08:00", 120); },
     [](ChartControl* chart) { set(chart, "ShowGlucose", true); }, printer<GlucoseChart>()},
    {"ZEVARO4OCX.bpChart", "pressure", [](PatientDb& db) { db.pressure("3/2/2004", "08:00", 130, 80, 70); },
     [](ChartControl* chart) { set(chart, "ShowPressure", true); }, printer<PressureChart>()},
    {"ZEVARO4OCX.IGGraph", "insulin", [](PatientDb& db) { db.insulin("3/2/2004", "08:00", 6, 0); },
     [](ChartControl* chart) {
       set(chart, "ChartTypeIG", 0);
       set(chart, "ShowInsulin1", true);
     },
     printer<InsulinGraph>()},
    {"ZEVARO4OCX.bgAnalyzingChart", "glucose", [](PatientDb& db) { db.glucose("3/2/2004", "08:00", 120); },
     [](ChartControl* chart) { set(chart, "graphtype", 0); }, printer<AnalyzingChart>()},
};

TEST(ChartReadFailures, EveryChartSaysItsEntriesCouldNotBeReadOnScreenAndOnPaper) {
  zevaro::ui::ScriptedUiService ui;
  zevaro::common::createLanguageComponent(QStringLiteral("de"));
  for (const Surface& surface : kSurfaces) {
    for (size_t way = 0; way < 4; ++way) {
      PatientDb db;
      surface.entry(db);
      zevaro::common::library().sDBPassword = db.password();
      auto chart = newControl<ChartControl>(QLatin1String(surface.progId));
      ASSERT_TRUE(chart);
      chart->resize(700, 400);
      set(chart.get(), "DatabaseName", db.path());
      set(chart.get(), "datefrom", PatientDb::date("3/1/2004"));
      set(chart.get(), "DateUntil", PatientDb::date("3/14/2004"));
      surface.show(chart.get());
      const auto failure = zevaro::testing::readFailureCases(
          db, [&](const QString& path) { set(chart.get(), "DatabaseName", path); },
          QLatin1String(surface.table))[way];
      SCOPED_TRACE(std::string(surface.progId) + ", " + failure.name);
      QStringList said;
      QObject::connect(chart.get(), &ChartControl::StatusChanged, [&](const QString& s) { said << s; });

      chart->draw(0);
      EXPECT_EQ(chart->statusText(), QString());

      failure.fail();
      chart->draw(0);
      EXPECT_EQ(chart->statusText(), kNotRead);
      ASSERT_FALSE(said.isEmpty());
      EXPECT_EQ(said.last(), kNotRead);
      // The off-screen picture and the printed page say it as well.
      chart->draw(1);
      EXPECT_EQ(chart->statusText(), kNotRead);
      zevaro::printer::Printer vsp;
      vsp.StartDoc();
      surface.print(chart.get(), vsp);
      EXPECT_EQ(chart->statusText(), kNotRead);

      if (!failure.mend) continue;
      failure.mend();
      chart->draw(0);
      EXPECT_EQ(chart->statusText(), QString());
      zevaro::printer::Printer again;
      again.StartDoc();
      surface.print(chart.get(), again);
      EXPECT_EQ(chart->statusText(), QString());
    }
  }
  zevaro::common::library().sDBPassword.clear();
}

// A file that opens but whose glucose table meets a damaged page: the charts
// that read it say so and draw none of the readings before the damage, as if
// they were the period.
TEST(ChartReadFailures, ADamagedTableIsSaidAndNoneOfItsReadingsDrawn) {
  zevaro::ui::ScriptedUiService ui;
  zevaro::common::createLanguageComponent(QStringLiteral("de"));
  for (const Surface& surface : kSurfaces) {
    if (QLatin1String(surface.table) != QLatin1String("glucose")) continue;
    SCOPED_TRACE(surface.progId);
    PatientDb db;
    const zevaro::testing::PageRange pages = zevaro::testing::fillGlucose(db, 600, "3/2/2004", 7);
    const QString damaged = db.folder() + QStringLiteral("/damaged.pxd");
    zevaro::testing::writeDamagedCopy(db.path(), pages, damaged);
    zevaro::common::library().sDBPassword = db.password();
    auto chart = newControl<ChartControl>(QLatin1String(surface.progId));
    ASSERT_TRUE(chart);
    chart->resize(700, 400);
    set(chart.get(), "datefrom", PatientDb::date("3/1/2004"));
    set(chart.get(), "DateUntil", PatientDb::date("3/14/2004"));
    surface.show(chart.get());
    set(chart.get(), "DatabaseName", db.path());
    chart->draw(0);
    EXPECT_EQ(chart->statusText(), QString());
    const bool marksWhole = !chart->drawnMarks().marks().empty();

    set(chart.get(), "DatabaseName", damaged);
    chart->draw(0);
    EXPECT_EQ(chart->statusText(), kNotRead);
    if (marksWhole) {
      EXPECT_TRUE(chart->drawnMarks().marks().empty()) << chart->drawnMarks().marks().size();
    }
  }
  zevaro::common::library().sDBPassword.clear();
}

// What GetStats publishes: the figure that counts the period's one reading
// (120 mg/dl, within limits of 70 to 180).
struct StatsCase {
  const char* progId;
  const char* count;
};

// The limits of the charts that have their own.
void limits(ChartControl* chart) {
  for (const auto& [name, value] : {std::pair{"bgHypo", 70}, std::pair{"bgHyper", 180}}) {
    if (chart->metaObject()->indexOfProperty(name) >= 0) set(chart, name, value);
  }
}

const StatsCase kStats[] = {
    {"ZEVARO4OCX.bgChart", "nBG"},
    {"ZEVARO4OCX.bpChart", "nBGTarget"},
    {"ZEVARO4OCX.IGGraph", "nIG"},
    {"ZEVARO4OCX.bgAnalyzingChart", "nBG"},
};

// GetStats of a file that cannot be read says so and publishes no figure,
// least of all one of the file read before; a sound file without readings
// counts 0 and says nothing.
TEST(ChartReadFailures, StatisticsOfAFileThatCannotBeReadAreNoneAndSaid) {
  zevaro::ui::ScriptedUiService ui;
  zevaro::common::createLanguageComponent(QStringLiteral("de"));
  zevaro::database::udtPatientSettings().BGHypo = 70;
  zevaro::database::udtPatientSettings().BGHyper = 180;
  for (const StatsCase& c : kStats) {
    PatientDb empty;
    for (size_t way = 0; way < 3; ++way) {
      PatientDb db;
      db.glucose("3/2/2004", "08:00", 120);
      zevaro::common::library().sDBPassword = db.password();
      auto chart = newControl<ChartControl>(QLatin1String(c.progId));
      ASSERT_TRUE(chart);
      set(chart.get(), "DatabaseName", db.path());
      set(chart.get(), "datefrom", PatientDb::date("3/1/2004"));
      set(chart.get(), "DateUntil", PatientDb::date("3/14/2004"));
      limits(chart.get());
      const auto failure = zevaro::testing::readFailureCases(
          db, [&](const QString& path) { set(chart.get(), "DatabaseName", path); },
          QStringLiteral("glucose"))[way];
      SCOPED_TRACE(std::string(c.progId) + ", " + failure.name);
      QStringList said;
      QObject::connect(chart.get(), &ChartControl::StatusChanged, [&](const QString& s) { said << s; });
      const auto count = [&] { return chart->property(c.count); };

      zevaro::automation::callByName(chart.get(), QStringLiteral("GetStats"));
      EXPECT_EQ(count().toInt(), 1);
      EXPECT_FALSE(said.contains(kNotRead));

      failure.fail();
      zevaro::automation::callByName(chart.get(), QStringLiteral("GetStats"));
      EXPECT_TRUE(count().isNull() || !count().isValid()) << count().toString().toStdString();
      EXPECT_EQ(chart->statusText(), kNotRead);
      ASSERT_FALSE(said.isEmpty());
      EXPECT_EQ(said.last(), kNotRead);

      if (!failure.mend) continue;
      failure.mend();
      zevaro::automation::callByName(chart.get(), QStringLiteral("GetStats"));
      EXPECT_EQ(count().toInt(), 1);
    }
    SCOPED_TRACE(std::string(c.progId) + ", a sound file without readings");
    zevaro::common::library().sDBPassword = empty.password();
    auto chart = newControl<ChartControl>(QLatin1String(c.progId));
    ASSERT_TRUE(chart);
    set(chart.get(), "DatabaseName", empty.path());
    set(chart.get(), "datefrom", PatientDb::date("3/1/2004"));
    set(chart.get(), "DateUntil", PatientDb::date("3/14/2004"));
    limits(chart.get());
    zevaro::automation::callByName(chart.get(), QStringLiteral("GetStats"));
    EXPECT_EQ(chart->property(c.count).toInt(), 0);
    EXPECT_TRUE(chart->property(c.count).isValid() && !chart->property(c.count).isNull());
    EXPECT_NE(chart->statusText(), kNotRead);
  }
  zevaro::database::udtPatientSettings() = {};
  zevaro::common::library().sDBPassword.clear();
}

// A chart's notice is about the drawing it shows of its own file: what adds
// to the drawing, or prints nothing, leaves it; a failed read of another
// file meanwhile is not this chart's.
TEST(ChartReadFailures, ANoticeIsAboutTheChartsOwnDrawing) {
  zevaro::ui::ScriptedUiService ui;
  zevaro::common::createLanguageComponent(QStringLiteral("de"));
  PatientDb db;
  db.glucose("3/2/2004", "08:00", 120).insulin("3/2/2004", "09:00", 4, 0, false, QString(), 70);
  zevaro::common::library().sDBPassword = db.password();
  const auto chartOf = [&](const char* progId) {
    auto chart = newControl<ChartControl>(QLatin1String(progId));
    EXPECT_TRUE(chart);
    chart->resize(700, 400);
    set(chart.get(), "DatabaseName", db.path());
    set(chart.get(), "datefrom", PatientDb::date("3/1/2004"));
    set(chart.get(), "DateUntil", PatientDb::date("3/14/2004"));
    return chart;
  };

  {
    SCOPED_TRACE("pump markers switched on a failed drawing");
    auto chart = chartOf("ZEVARO4OCX.IGGraph");
    set(chart.get(), "ChartTypeIG", 0);
    set(chart.get(), "ShowInsulin1", true);
    zevaro::common::library().sDBPassword = QStringLiteral("not-the-password-1");
    chart->draw(0);
    EXPECT_EQ(chart->statusText(), kNotRead);
    QStringList said;
    QObject::connect(chart.get(), &ChartControl::StatusChanged, [&](const QString& s) { said << s; });
    for (const char* name : {"ShowBattery", "ShowCartridge"}) {
      set(chart.get(), name, true);
      set(chart.get(), name, false);
    }
    EXPECT_EQ(chart->statusText(), kNotRead);
    EXPECT_FALSE(said.contains(QString())) << said.join(QLatin1Char('|')).toStdString();
    zevaro::common::library().sDBPassword = db.password();
  }
  {
    SCOPED_TRACE("a print that reads nothing");
    auto chart = chartOf("ZEVARO4OCX.bgAnalyzingChart");
    set(chart.get(), "graphtype", 0);
    zevaro::common::library().sDBPassword = QStringLiteral("not-the-password-1");
    chart->draw(0);
    EXPECT_EQ(chart->statusText(), kNotRead);
    zevaro::common::library().sDBPassword = db.password();
    zevaro::printer::Printer vsp;
    vsp.StartDoc();
    qobject_cast<AnalyzingChart*>(chart.get())->PrintGlucose(&vsp, AnalyzingChart::graphhourglucosePie);
    qobject_cast<AnalyzingChart*>(chart.get())->PrintGlucose(nullptr, 0);
    EXPECT_EQ(chart->statusText(), kNotRead);
  }
  {
    SCOPED_TRACE("another file fails while the print lets messages run");
    PatientDb other;
    other.execute(QStringLiteral("DROP TABLE glucose"));
    auto chart = chartOf("ZEVARO4OCX.bgAnalyzingChart");
    set(chart.get(), "graphtype", 0);
    chart->draw(0);
    EXPECT_EQ(chart->statusText(), QString());
    auto another = chartOf("ZEVARO4OCX.bgChart");
    set(another.get(), "DatabaseName", other.path());
    set(another.get(), "ShowGlucose", true);
    bool ran = false;
    QTimer::singleShot(0, [&] {
      const QString password = zevaro::common::library().sDBPassword;
      zevaro::common::library().sDBPassword = other.password();
      another->draw(0);
      zevaro::common::library().sDBPassword = password;
      ran = true;
    });
    zevaro::printer::Printer vsp;
    vsp.StartDoc();
    qobject_cast<AnalyzingChart*>(chart.get())->PrintGraph(&vsp, 20, 50, 180, 80);
    ASSERT_TRUE(ran) << "the print let no messages run";
    EXPECT_EQ(another->statusText(), kNotRead);
    EXPECT_EQ(chart->statusText(), QString());
  }
  zevaro::common::library().sDBPassword.clear();
}

}  // namespace
}  // namespace chart_read_failures_test
