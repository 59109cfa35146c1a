// Every chart says when the entries of its period could not be read (a wrong
// password, a file that is not there, a table the file lacks), on the screen
// and on paper, rather than showing an empty period as if it had none; the
// next drawing that reads them clears the notice.
#include <QTimer>
#include <functional>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "analysis_fixture.h"
#include "bpchart_fixture.h"
#include "chart_fixture.h"
#include "charts/framework/chart_control.h"
#include "charts/framework/chart_overlays.h"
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
  std::function<void(PatientDb&, const QString& day)> entry;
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
    {"ZEVARO4OCX.bgChart", "glucose",
     [](PatientDb& db, const QString& day) { db.glucose(day, "08:00", 120); },
     [](ChartControl* chart) { set(chart, "ShowGlucose", true); }, printer<GlucoseChart>()},
    {"ZEVARO4OCX.bpChart", "pressure",
     [](PatientDb& db, const QString& day) { db.pressure(day, "08:00", 130, 80, 70); },
     [](ChartControl* chart) { set(chart, "ShowPressure", true); }, printer<PressureChart>()},
    {"ZEVARO4OCX.IGGraph", "insulin",
     [](PatientDb& db, const QString& day) { db.insulin(day, "08:00", 6, 0); },
     [](ChartControl* chart) {
       set(chart, "ChartTypeIG", 0);
       set(chart, "ShowInsulin1", true);
     },
     printer<InsulinGraph>()},
    {"ZEVARO4OCX.bgAnalyzingChart", "glucose",
     [](PatientDb& db, const QString& day) { db.glucose(day, "08:00", 120); },
     [](ChartControl* chart) { set(chart, "graphtype", 0); }, printer<AnalyzingChart>()},
};

TEST(ChartReadFailures, EveryChartSaysItsEntriesCouldNotBeReadOnScreenAndOnPaper) {
  zevaro::ui::ScriptedUiService ui;
  zevaro::common::createLanguageComponent(QStringLiteral("de"));
  for (const Surface& surface : kSurfaces) {
    for (size_t way = 0; way < 4; ++way) {
      PatientDb db;
      surface.entry(db, QStringLiteral("3/2/2004"));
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

// A period before the year 1000 on a sound file is read like any other.
TEST(ChartReadFailures, APeriodBeforeTheYear1000IsRead) {
  zevaro::ui::ScriptedUiService ui;
  zevaro::common::createLanguageComponent(QStringLiteral("de"));
  for (const Surface& surface : kSurfaces) {
    SCOPED_TRACE(surface.progId);
    PatientDb db;
    surface.entry(db, QStringLiteral("3/2/0900"));
    zevaro::common::library().sDBPassword = db.password();
    auto chart = newControl<ChartControl>(QLatin1String(surface.progId));
    ASSERT_TRUE(chart);
    chart->resize(700, 400);
    set(chart.get(), "DatabaseName", db.path());
    set(chart.get(), "datefrom", PatientDb::date("3/1/0900"));
    set(chart.get(), "DateUntil", PatientDb::date("3/14/0900"));
    surface.show(chart.get());
    chart->draw(0);
    EXPECT_EQ(chart->statusText(), QString());
    EXPECT_FALSE(chart->drawnMarks().marks().empty());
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

// A chart of the file at `path` over 1 to 14 March 2004.
std::unique_ptr<ChartControl> chartOfMarch(const char* progId, const QString& path) {
  auto chart = newControl<ChartControl>(QLatin1String(progId));
  if (!chart) return chart;
  chart->resize(700, 400);
  set(chart.get(), "DatabaseName", path);
  set(chart.get(), "datefrom", PatientDb::date("3/1/2004"));
  set(chart.get(), "DateUntil", PatientDb::date("3/14/2004"));
  return chart;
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
      auto chart = chartOfMarch(c.progId, db.path());
      ASSERT_TRUE(chart);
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

// An action of the host that reads on its own (the statistics, a detail
// print over the pressure chart printed last) says whether its reads failed,
// whatever an earlier action said: a failed read is said, and the next sound
// action takes the notice away.
TEST(ChartReadFailures, AnActionSaysWhetherItsOwnReadsFailed) {
  zevaro::ui::ScriptedUiService ui;
  zevaro::common::createLanguageComponent(QStringLiteral("de"));
  zevaro::database::udtPatientSettings().BGHypo = 70;
  zevaro::database::udtPatientSettings().BGHyper = 180;
  struct Action {
    const char* name;
    const char* progId;
    const char* table;
    std::function<void(PatientDb&)> entry;
    QString member;
    QVariantList more;  // the arguments after the page of a detail print
  };
  const auto glucose = [](PatientDb& db) { db.glucose("3/2/2004", "08:00", 120); };
  const Action actions[] = {
      {"glucose statistics", "ZEVARO4OCX.bgChart", "glucose", glucose, "GetStats", {}},
      {"pressure chart's statistics", "ZEVARO4OCX.bpChart", "glucose", glucose, "GetStats", {}},
      {"insulin chart's statistics", "ZEVARO4OCX.IGGraph", "glucose", glucose, "GetStats", {}},
      {"analysis statistics", "ZEVARO4OCX.bgAnalyzingChart", "glucose", glucose, "GetStats", {}},
      {"glucose over pressure", "ZEVARO4OCX.bpChart", "glucose", glucose, "print_details_glucose", {}},
      {"insulin over pressure",
       "ZEVARO4OCX.bpChart",
       "insulin",
       [](PatientDb& db) { db.insulin("3/2/2004", "08:00", 6, 0); },
       "print_details_insulin",
       {0, 0x8000}},
      {"meals over pressure",
       "ZEVARO4OCX.bpChart",
       "intakes",
       [](PatientDb& db) { db.meal("3/2/2004", "12:00", 3); },
       "print_details_intakes",
       {}},
  };
  for (const Action& action : actions) {
    for (size_t way = 0; way < 4; ++way) {
      PatientDb db;
      PatientDb sound;
      action.entry(db);
      action.entry(sound);
      zevaro::common::library().sDBPassword = db.password();
      auto chart = chartOfMarch(action.progId, db.path());
      ASSERT_TRUE(chart);
      set(chart.get(), "PatientID", 0);
      limits(chart.get());
      const auto failure = zevaro::testing::readFailureCases(
          db, [&](const QString& path) { set(chart.get(), "DatabaseName", path); },
          QLatin1String(action.table))[way];
      SCOPED_TRACE(std::string(action.name) + ", " + failure.name);
      QStringList said;
      QObject::connect(chart.get(), &ChartControl::StatusChanged, [&](const QString& s) { said << s; });
      const auto act = [&] {
        zevaro::printer::Printer vsp;
        vsp.StartDoc();
        QVariantList arguments;
        if (action.member != QLatin1String("GetStats")) {
          // A detail print goes over the chart printed before it on the page.
          qobject_cast<PressureChart*>(chart.get())->PrintGraph(&vsp, 20, 50, 180, 80);
          arguments << QVariant::fromValue<QObject*>(&vsp);
        }
        ASSERT_TRUE(zevaro::automation::callByName(chart.get(), action.member, arguments + action.more).ok());
      };

      act();
      EXPECT_EQ(chart->statusText(), QString());
      failure.fail();
      act();
      EXPECT_EQ(chart->statusText(), kNotRead);
      ASSERT_FALSE(said.isEmpty());
      EXPECT_EQ(said.last(), kNotRead);
      // The file put right, or a sound file named for a table that is gone.
      if (failure.mend)
        failure.mend();
      else
        set(chart.get(), "DatabaseName", sound.path());
      act();
      EXPECT_EQ(chart->statusText(), QString());
      EXPECT_EQ(said.last(), QString());
    }
  }
  zevaro::database::udtPatientSettings() = {};
  zevaro::common::library().sDBPassword.clear();
}

// A detail print adds to the pressure chart printed before it on the page:
// its notice is that print's with the details, whatever the statistics said
// in between; a chart printed without its pressure is not put right by the
// details over it.
TEST(ChartReadFailures, ADetailPrintSaysThePrintItAddsTo) {
  zevaro::ui::ScriptedUiService ui;
  zevaro::common::createLanguageComponent(QStringLiteral("de"));
  zevaro::database::udtPatientSettings().BGHypo = 70;
  zevaro::database::udtPatientSettings().BGHyper = 180;
  const std::pair<const char*, QVariantList> details[] = {
      {"print_details_glucose", {}},
      {"print_details_insulin", {0, 0x8000}},
      {"print_details_intakes", {}},
  };
  for (const auto& [member, more] : details) {
    SCOPED_TRACE(member);
    PatientDb db;
    PatientDb sound;
    for (PatientDb* file : {&db, &sound}) {
      file->pressure("3/2/2004", "08:00", 130, 80, 70).glucose("3/2/2004", "08:00", 120);
      file->insulin("3/2/2004", "08:00", 6, 0).meal("3/2/2004", "12:00", 3);
    }
    db.execute(QStringLiteral("DROP TABLE pressure"));
    zevaro::common::library().sDBPassword = db.password();
    auto chart = chartOfMarch("ZEVARO4OCX.bpChart", db.path());
    ASSERT_TRUE(chart);
    set(chart.get(), "PatientID", 0);
    set(chart.get(), "ShowPressure", true);
    QStringList said;
    QObject::connect(chart.get(), &ChartControl::StatusChanged, [&](const QString& s) { said << s; });
    // The chart printed on a page, then what `between` does, then the details
    // over the chart.
    const auto printPage = [&](const std::function<void()>& between) {
      zevaro::printer::Printer vsp;
      vsp.StartDoc();
      qobject_cast<PressureChart*>(chart.get())->PrintGraph(&vsp, 20, 50, 180, 80);
      const QString afterChart = chart->statusText();
      between();
      said.clear();
      ASSERT_TRUE(zevaro::automation::callByName(chart.get(), QLatin1String(member),
                                                 QVariantList{QVariant::fromValue<QObject*>(&vsp)} + more)
                      .ok());
      EXPECT_EQ(chart->statusText(), afterChart);
      if (!said.isEmpty()) {
        EXPECT_EQ(said.last(), afterChart);
      }
    };

    printPage([] {});
    EXPECT_EQ(chart->statusText(), kNotRead);
    EXPECT_TRUE(chart->readFailed());
    set(chart.get(), "DatabaseName", sound.path());
    printPage([] {});
    EXPECT_EQ(chart->statusText(), QString());
    // The statistics of a file that is not there, asked for between.
    printPage([&] {
      set(chart.get(), "DatabaseName", db.folder() + QStringLiteral("/missing.mdb"));
      QMetaObject::invokeMethod(chart.get(), "GetStats");
      ASSERT_EQ(chart->statusText(), kNotRead);
      set(chart.get(), "DatabaseName", sound.path());
    });
    EXPECT_EQ(chart->statusText(), QString());
    EXPECT_EQ(said.last(), QString());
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
    SCOPED_TRACE("pump markers added to a failed screen picture after a sound off-screen one");
    PatientDb gone;
    gone.insulin("3/2/2004", "08:00", 6, 0).insulin("3/3/2004", "09:00", 4, 0, false, QString(), 70);
    gone.execute(QStringLiteral("DROP TABLE intakes"));
    zevaro::common::library().sDBPassword = gone.password();
    auto chart = chartOf("ZEVARO4OCX.IGGraph");
    set(chart.get(), "DatabaseName", gone.path());
    set(chart.get(), "ChartTypeIG", 0);
    set(chart.get(), "ShowInsulin1", true);
    set(chart.get(), "ShowIntakes", true);
    chart->draw(0);
    ASSERT_EQ(chart->statusText(), kNotRead) << "the screen picture lacks its meals";
    // The host draws the Picture off screen from a sound file it names
    // meanwhile.
    zevaro::common::library().sDBPassword = db.password();
    set(chart.get(), "DatabaseName", db.path());
    chart->draw(1);
    ASSERT_EQ(chart->statusText(), QString());
    zevaro::common::library().sDBPassword = gone.password();
    set(chart.get(), "ShowBattery", true);
    EXPECT_EQ(chart->statusText(), kNotRead)
        << "the markers go onto the screen picture, which lacks its meals";
    set(chart.get(), "ShowBattery", false);
    // The statistics beside it leave its notice too.
    set(chart.get(), "PatientID", 0);
    QMetaObject::invokeMethod(chart.get(), "GetStats");
    EXPECT_EQ(chart->statusText(), kNotRead);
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

// What a drawing put on the screen: its operations by kind and the icons it
// placed over the picture.
std::map<int, int> drawnOnScreen(ChartControl& chart) {
  std::map<int, int> drawn;
  for (const zevaro::canvas::DrawOp& op : chart.graph().recorded()) ++drawn[int(op.kind)];
  for (const auto* icon : chart.findChildren<zevaro::charts::ChartIcon*>())
    if (icon->isVisibleTo(&chart)) ++drawn[-1];
  return drawn;
}

std::map<int, int> drawnOnPaper(const zevaro::printer::Printer& vsp) {
  std::map<int, int> drawn;
  for (int page = 0; page < vsp.pageCount(); ++page)
    for (const zevaro::printer::PageOp& op : vsp.pageOps(page)) ++drawn[int(op.kind)];
  return drawn;
}

// Nothing beyond what the drawing of a file without entries has.
bool noMoreThan(const std::map<int, int>& drawn, const std::map<int, int>& empty) {
  for (const auto& [kind, count] : drawn)
    if (count > (empty.contains(kind) ? empty.at(kind) : 0)) return false;
  return true;
}

// A series, bar or icon reader of a chart and the table it reads.
struct Reader {
  const char* name;
  const char* progId;
  const char* table;
  std::function<void(ChartControl*)> show;
  std::function<void(ChartControl*, zevaro::printer::Printer&)> print;
};

std::function<void(ChartControl*)> showing(std::vector<std::pair<const char*, QVariant>> properties) {
  return [properties](ChartControl* chart) {
    for (const auto& [name, value] : properties) set(chart, name, value);
  };
}

// A file that opens but one of whose diary tables meets a damaged page: every
// chart reader of that table says so and draws nothing of the entries before
// the damage, on the screen and on paper, while the whole file draws them and
// a sound file without entries draws none and says nothing.
TEST(ChartReadFailures, EveryReaderOfADamagedTableSaysItAndDrawsNothingOfIt) {
  zevaro::ui::ScriptedUiService ui;
  zevaro::common::createLanguageComponent(QStringLiteral("de"));
  const QVariant on(true);
  const QVariant off(false);
  // A fixed scale: the period's highest pressure is a read of its own, which
  // an index can answer past the damaged pages.
  const auto pressure = [&](int type) {
    return showing({{"ShowPressure", on}, {"ChartTypeBP", type}, {"ShowIntakes", off}, {"bpAutoScale", off}});
  };
  // The analysis chart's kinds (those without paper print nothing), on a
  // fixed scale (its highest reading is a read of its own).
  const auto analysis = [&](int kind) {
    return showing({{"graphtype", kind},
                    {"bgAutoScale", off},
                    {"bgscalemax", 300},
                    {"bgHypo", 70},
                    {"bgHyper", 180},
                    {"ShowInsulin1", on},
                    {"ShowInsulin2", on}});
  };
  const Reader readers[] = {
      {"pressure lines", "ZEVARO4OCX.bpChart", "pressure", pressure(0), printer<PressureChart>()},
      {"pressure bars", "ZEVARO4OCX.bpChart", "pressure", pressure(2), printer<PressureChart>()},
      {"pressure daily ranges", "ZEVARO4OCX.bpChart", "pressure", pressure(3), printer<PressureChart>()},
      {"pressure standard day", "ZEVARO4OCX.bpChart", "pressure", pressure(4), printer<PressureChart>()},
      {"pressure histogram", "ZEVARO4OCX.bpChart", "pressure", pressure(5), printer<PressureChart>()},
      {"meals over pressure", "ZEVARO4OCX.bpChart", "intakes", showing({{"ShowIntakes", on}}),
       printer<PressureChart>()},
      {"insulin over pressure", "ZEVARO4OCX.bpChart", "insulin", showing({{"ShowInsulin1", on}}),
       printer<PressureChart>()},
      {"sport over pressure", "ZEVARO4OCX.bpChart", "activities", showing({{"ShowActivities", on}}),
       printer<PressureChart>()},
      {"meals over glucose", "ZEVARO4OCX.bgChart", "intakes", showing({{"ShowIntakes", on}}),
       printer<GlucoseChart>()},
      {"insulin over glucose", "ZEVARO4OCX.bgChart", "insulin", showing({{"ShowInsulin1", on}}),
       printer<GlucoseChart>()},
      {"medication over glucose", "ZEVARO4OCX.bgChart", "medicaldata", showing({{"ShowMedicalData", on}}),
       printer<GlucoseChart>()},
      {"insulin sums", "ZEVARO4OCX.IGGraph", "insulin",
       showing({{"ChartTypeIG", 0}, {"ShowInsulin1", on}, {"ShowInsulin2", on}}), printer<InsulinGraph>()},
      {"insulin standard day", "ZEVARO4OCX.IGGraph", "insulin",
       showing({{"ChartTypeIG", 3}, {"ShowInsulin1", on}, {"ShowInsulin2", on}}), printer<InsulinGraph>()},
      {"meals over insulin", "ZEVARO4OCX.IGGraph", "intakes",
       showing({{"ChartTypeIG", 0}, {"ShowIntakes", on}}), printer<InsulinGraph>()},
      {"sport over insulin", "ZEVARO4OCX.IGGraph", "activities",
       showing({{"ChartTypeIG", 0}, {"ShowActivities", on}}), printer<InsulinGraph>()},
      {"medication over insulin", "ZEVARO4OCX.IGGraph", "medicaldata",
       showing({{"ChartTypeIG", 0}, {"ShowMedicalData", on}}), printer<InsulinGraph>()},
      {"analysis by hour", "ZEVARO4OCX.bgAnalyzingChart", "glucose", analysis(0), printer<AnalyzingChart>()},
      {"analysis lows and highs by hour", "ZEVARO4OCX.bgAnalyzingChart", "glucose", analysis(1),
       printer<AnalyzingChart>()},
      {"analysis shares by hour", "ZEVARO4OCX.bgAnalyzingChart", "glucose", analysis(2),
       printer<AnalyzingChart>()},
      {"analysis therapy shares", "ZEVARO4OCX.bgAnalyzingChart", "glucose", analysis(3),
       printer<AnalyzingChart>()},
      {"analysis low shares", "ZEVARO4OCX.bgAnalyzingChart", "glucose", analysis(4),
       printer<AnalyzingChart>()},
      {"analysis high shares", "ZEVARO4OCX.bgAnalyzingChart", "glucose", analysis(5),
       printer<AnalyzingChart>()},
      {"analysis pie", "ZEVARO4OCX.bgAnalyzingChart", "glucose", analysis(6), nullptr},
      {"analysis histogram", "ZEVARO4OCX.bgAnalyzingChart", "glucose", analysis(7),
       printer<AnalyzingChart>()},
      {"analysis weekday bars", "ZEVARO4OCX.bgAnalyzingChart", "glucose", analysis(8),
       printer<AnalyzingChart>()},
      {"analysis low and high shares", "ZEVARO4OCX.bgAnalyzingChart", "glucose", analysis(9),
       printer<AnalyzingChart>()},
      {"analysis insulin by hour", "ZEVARO4OCX.bgAnalyzingChart", "insulin", analysis(10),
       printer<AnalyzingChart>()},
      {"analysis insulin kinds by hour", "ZEVARO4OCX.bgAnalyzingChart", "insulin", analysis(11), nullptr},
      {"analysis insulin pie", "ZEVARO4OCX.bgAnalyzingChart", "insulin", analysis(12), nullptr},
      {"analysis weekday profiles", "ZEVARO4OCX.bgAnalyzingChart", "glucose", analysis(13), nullptr},
  };
  for (const Reader& reader : readers) {
    SCOPED_TRACE(reader.name);
    PatientDb whole;
    PatientDb empty;
    const zevaro::testing::PageRange pages =
        zevaro::testing::fillEntries(whole, QLatin1String(reader.table), 600, "3/2/2004", 7);
    const QString damaged = whole.folder() + QStringLiteral("/damaged.pxd");
    zevaro::testing::writeDamagedCopy(whole.path(), pages, damaged);
    zevaro::common::library().sDBPassword = whole.password();
    auto chart = newControl<ChartControl>(QLatin1String(reader.progId));
    ASSERT_TRUE(chart);
    chart->resize(700, 400);
    set(chart.get(), "datefrom", PatientDb::date("3/1/2004"));
    set(chart.get(), "DateUntil", PatientDb::date("3/14/2004"));
    reader.show(chart.get());
    chart->graph().setRecording(true);
    const auto drawFile = [&](const QString& path) {
      set(chart.get(), "DatabaseName", path);
      chart->graph().clearRecorded();
      chart->draw(0);
      std::pair<std::map<int, int>, QString> result{drawnOnScreen(*chart), chart->statusText()};
      zevaro::printer::Printer vsp;
      vsp.StartDoc();
      if (reader.print) reader.print(chart.get(), vsp);
      vsp.EndDoc();
      return std::tuple(result.first, drawnOnPaper(vsp), result.second, chart->statusText());
    };
    // The whole file first: the sound empty file is then drawn after the
    // same earlier drawing as the damaged one.
    const auto [wholeScreen, wholePaper, wholeSaid, wholePrintSaid] = drawFile(whole.path());
    const auto [emptyScreen, emptyPaper, emptySaid, emptyPrintSaid] = drawFile(empty.path());
    EXPECT_EQ(emptySaid, QString());
    EXPECT_EQ(emptyPrintSaid, QString());
    EXPECT_EQ(wholeSaid, QString());
    EXPECT_FALSE(noMoreThan(wholeScreen, emptyScreen)) << "the entries are drawn from the whole file";
    if (reader.print) {
      EXPECT_FALSE(noMoreThan(wholePaper, emptyPaper)) << "the entries are printed from the whole file";
    }

    const auto [screen, paper, said, printSaid] = drawFile(damaged);
    EXPECT_EQ(said, kNotRead);
    EXPECT_EQ(printSaid, kNotRead);
    EXPECT_TRUE(noMoreThan(screen, emptyScreen));
    EXPECT_TRUE(noMoreThan(paper, emptyPaper));

    // The mended file (the whole one named again) draws without the notice.
    const auto [mendedScreen, mendedPaper, mendedSaid, mendedPrintSaid] = drawFile(whole.path());
    EXPECT_EQ(mendedSaid, QString());
    EXPECT_EQ(mendedPrintSaid, QString());
    EXPECT_EQ(mendedScreen, wholeScreen);
  }
  zevaro::common::library().sDBPassword.clear();
}

// A pump-marker switch adds markers to the drawing shown: it says no progress
// of its own, and after its sound read the notice is the drawing's, after a
// drawing that failed as after a sound one, whatever the statistics said in
// between.
TEST(ChartReadFailures, APumpMarkerSwitchKeepsTheNoticeOfTheDrawingShown) {
  zevaro::ui::ScriptedUiService ui;
  zevaro::common::createLanguageComponent(QStringLiteral("de"));
  for (size_t way = 0; way < 4; ++way) {
    PatientDb db;
    db.insulin("3/2/2004", "08:00", 6, 0).insulin("3/3/2004", "09:00", 4, 0, false, QString(), 70);
    zevaro::common::library().sDBPassword = db.password();
    auto chart = chartOfMarch("ZEVARO4OCX.IGGraph", db.path());
    ASSERT_TRUE(chart);
    set(chart.get(), "ChartTypeIG", 0);
    set(chart.get(), "ShowInsulin1", true);
    const auto failure = zevaro::testing::readFailureCases(
        db, [&](const QString& path) { set(chart.get(), "DatabaseName", path); },
        QStringLiteral("insulin"))[way];
    SCOPED_TRACE(failure.name);
    QStringList said;
    QObject::connect(chart.get(), &ChartControl::StatusChanged, [&](const QString& s) { said << s; });
    const auto switchMarkers = [&] {
      said.clear();
      for (const char* name : {"ShowBattery", "ShowCartridge"}) set(chart.get(), name, true);
      const auto markers = drawnOnScreen(*chart);
      for (const char* name : {"ShowBattery", "ShowCartridge"}) set(chart.get(), name, false);
      return markers.contains(-1) ? markers.at(-1) : 0;
    };

    chart->draw(0);
    ASSERT_EQ(chart->statusText(), QString());
    EXPECT_EQ(switchMarkers(), 1) << "the battery change";
    EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(chart->statusText(), QString());
    // The statistics of a file that is not there said in between: the
    // markers' notice is the sound drawing's.
    set(chart.get(), "PatientID", 0);
    set(chart.get(), "DatabaseName", db.folder() + QStringLiteral("/missing.mdb"));
    QMetaObject::invokeMethod(chart.get(), "GetStats");
    ASSERT_EQ(chart->statusText(), kNotRead);
    set(chart.get(), "DatabaseName", db.path());
    switchMarkers();
    EXPECT_EQ(chart->statusText(), QString());
    EXPECT_FALSE(chart->readFailed());

    failure.fail();
    chart->draw(0);
    ASSERT_EQ(chart->statusText(), kNotRead);
    if (failure.mend) failure.mend();
    switchMarkers();
    EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(chart->statusText(), kNotRead);
    EXPECT_TRUE(chart->readFailed());
    if (!failure.mend) continue;
    chart->draw(0);
    EXPECT_EQ(chart->statusText(), QString());
  }
  zevaro::common::library().sDBPassword.clear();
}

// Each notice a chart gives about a picture that could not be read (on the
// screen, off screen, on paper) or about its statistics, over every way a
// read fails, followed by each other action of the chart once the file is
// put right: a drawing says its own outcome; the statistics say theirs and
// leave the notice of the picture drawn last, whose entries stay unread.
TEST(ChartReadFailures, EachNoticeFollowedByEachOtherActionOfTheChart) {
  zevaro::ui::ScriptedUiService ui;
  zevaro::common::createLanguageComponent(QStringLiteral("de"));
  enum Failed { Screen, Printout, Paper, Statistics };
  const char* failedNames[] = {"screen", "off screen", "paper", "statistics"};
  for (const Surface& surface : kSurfaces) {
    for (size_t way = 0; way < 4; ++way) {
      for (const Failed failed : {Screen, Printout, Paper, Statistics}) {
        PatientDb db;
        surface.entry(db, QStringLiteral("3/2/2004"));
        db.insulin("3/3/2004", "09:00", 4, 0, false, QString(), 70);
        zevaro::common::library().sDBPassword = db.password();
        auto chart = chartOfMarch(surface.progId, db.path());
        ASSERT_TRUE(chart);
        set(chart.get(), "PatientID", 0);
        limits(chart.get());
        surface.show(chart.get());
        const auto failure = zevaro::testing::readFailureCases(
            db, [&](const QString& path) { set(chart.get(), "DatabaseName", path); },
            QLatin1String(surface.table))[way];
        if (!failure.mend) continue;
        SCOPED_TRACE(std::string(surface.progId) + ", " + failure.name + ", failed " + failedNames[failed]);
        const auto print = [&] {
          zevaro::printer::Printer vsp;
          vsp.StartDoc();
          surface.print(chart.get(), vsp);
        };
        const auto stats = [&] { QMetaObject::invokeMethod(chart.get(), "GetStats"); };
        const auto said = [&](bool notRead) { return notRead ? kNotRead : QString(); };

        chart->draw(0);
        ASSERT_EQ(chart->statusText(), QString());
        failure.fail();
        if (failed == Screen) chart->draw(0);
        if (failed == Printout) chart->draw(1);
        if (failed == Paper) print();
        if (failed == Statistics) stats();
        ASSERT_EQ(chart->statusText(), kNotRead);
        failure.mend();

        stats();
        EXPECT_EQ(chart->statusText(), said(failed != Statistics)) << "statistics after";
        print();
        EXPECT_EQ(chart->statusText(), QString()) << "a print after";
        stats();
        EXPECT_EQ(chart->statusText(), QString()) << "statistics after the print";
        chart->draw(1);
        EXPECT_EQ(chart->statusText(), QString()) << "an off-screen drawing after";
        chart->draw(0);
        EXPECT_EQ(chart->statusText(), QString()) << "a screen drawing after";
        stats();
        EXPECT_EQ(chart->statusText(), QString()) << "statistics at the end";
      }
    }
  }
  zevaro::common::library().sDBPassword.clear();
}

// The analysis chart of a patient that is no 16-bit number reads no entries:
// its pictures and statistics say so rather than show the patient's period
// empty and publish 0 readings.
TEST(ChartReadFailures, AnAnalysisOfAPatientThatIsNoNumberSaysItsEntriesWereNotRead) {
  zevaro::ui::ScriptedUiService ui;
  zevaro::common::createLanguageComponent(QStringLiteral("de"));
  PatientDb db;
  db.glucose("3/2/2004", "08:00", 120);
  zevaro::common::library().sDBPassword = db.password();
  auto chart = chartOfMarch("ZEVARO4OCX.bgAnalyzingChart", db.path());
  ASSERT_TRUE(chart);
  limits(chart.get());
  for (const QVariant& patient : {QVariant(70000), QVariant(-40000), QVariant(QStringLiteral("Meier"))}) {
    SCOPED_TRACE(patient.toString().toStdString());
    for (const short graphtype : {0, 2, 10}) {
      set(chart.get(), "graphtype", graphtype);
      set(chart.get(), "PatientID", 0);
      chart->draw(0);
      ASSERT_EQ(chart->statusText(), QString()) << graphtype;
      set(chart.get(), "PatientID", patient);
      chart->draw(0);
      EXPECT_EQ(chart->statusText(), kNotRead) << "screen " << graphtype;
      chart->draw(1);
      EXPECT_EQ(chart->statusText(), kNotRead) << "off screen " << graphtype;
    }
    set(chart.get(), "graphtype", 0);
    set(chart.get(), "PatientID", 0);
    chart->draw(0);
    set(chart.get(), "PatientID", patient);
    zevaro::printer::Printer vsp;
    vsp.StartDoc();
    qobject_cast<AnalyzingChart*>(chart.get())->PrintGraph(&vsp, 20, 50, 180, 80);
    EXPECT_EQ(chart->statusText(), kNotRead) << "paper";
    set(chart.get(), "PatientID", 0);
    chart->draw(0);
    set(chart.get(), "PatientID", patient);
    QMetaObject::invokeMethod(chart.get(), "GetStats");
    EXPECT_EQ(chart->statusText(), kNotRead) << "statistics";
  }
  zevaro::common::library().sDBPassword.clear();
}

}  // namespace
}  // namespace chart_read_failures_test
