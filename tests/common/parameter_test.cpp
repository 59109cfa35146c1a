#include <gtest/gtest.h>

#include "common/parameter_text.h"
#include "platform/automation/ole_date.h"
#include "stand_ins.h"

using namespace zevaro::common;
using zevaro::automation::toOleDate;
using zevaro::automation::toOleTime;

TEST(ParameterToControl, AppliesKnownKeysInTextOrder) {
  struct Case {
    const char* text;
    QStringList writes;
  } cases[] = {
      // Keys are compared exactly: "showdots" is not "ShowDots".
      {"ShowGlucose=0|ShowBars=True|showdots=True", {"ShowGlucose=false", "ShowBars=true"}},
      // Both line switches are set, the glucose one first.
      {"ShowGlucoseHyperLine=1|ShowGlucoseHypoLine=False",
       {"ShowGlucoseHyperLine=true", "ShowHyperLine=true", "ShowGlucoseHypoLine=false",
        "ShowHypoLine=false"}},
      // An element without "=" and an unknown key change nothing; the rest still applies.
      {"ShowIntakes=-1|ShowInsulin1|Show24hmode=1|ConnectBG=0", {"ShowIntakes=true", "ConnectBG=false"}},
      // A value that does not convert sets nothing.
      {"ShowGlucose=vielleicht|StartTime=abc|StartTime=40000|StartTime=6", {"StartTime=6"}},
      // A key given twice is applied twice.
      {"ShowGlucoseCont=1|ShowGlucoseCont=0", {"ShowGlucoseCont=true", "ShowGlucoseCont=false"}},
      // The value is everything after the first "=": "1=2" is no Boolean.
      {"ShowGlucose=1=2", {}},
      // Keys and values are not trimmed.
      {"ShowGlucose =1| ShowBars=1", {}},
      // A property the chart does not publish is skipped.
      {"ShowPressure=1|FlipInsulin=1|ShowDots=0", {"ShowDots=false"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    standin::AnalysisChart chart;
    ParameterToControl(c.text, &chart);
    EXPECT_EQ(*chart.log, c.writes) << c.text;
  }
}

TEST(ParameterToControl, EachKeyReachesTheTargetsThatPublishIt) {
  enum Target { bg = 1, analysis = 2, pressure = 4, graph = 8, lab = 16, report = 32 };
  struct Key {
    const char* key;
    int targets;
    QStringList writes;  // when the key sets other properties than its own
  } keys[] = {
      {"ShowGlucose", bg | analysis | pressure | report, {}},
      {"ShowGlucoseCont", bg | analysis | report, {}},
      {"ShowInsulin1", bg | analysis | pressure | graph | report, {}},
      {"ShowInsulin2", bg | analysis | pressure | graph | report, {}},
      {"ShowInsulinRapid", bg | analysis | pressure | graph | report, {}},
      {"ShowIntakes", bg | analysis | pressure | graph | report, {}},
      {"ShowMedicalData", bg | analysis | pressure | graph | report, {}},
      {"ShowActivities", bg | analysis | pressure | graph | report, {}},
      {"ShowPressure", pressure | report, {}},
      {"ShowSystole", pressure, {}},
      {"ShowDiastole", pressure, {}},
      {"ShowPulse", pressure, {}},
      {"ShowMAP", pressure, {}},
      {"ShowBattery", graph, {}},
      {"ShowCartridge", graph, {}},
      {"ShowTube", graph, {}},
      {"ShowGlucoseHyperLine", bg | analysis | pressure | graph, {"ShowGlucoseHyperLine", "ShowHyperLine"}},
      {"ShowGlucoseHypoLine", bg | analysis | pressure | graph, {"ShowGlucoseHypoLine", "ShowHypoLine"}},
      {"ShowGlucoseMaxLine", bg | analysis, {}},
      {"ShowGlucoseMinLine", bg | analysis, {}},
      {"ShowGlucoseAVGLine", bg | analysis, {}},
      {"ShowBars", analysis, {}},
      {"ShowDots", analysis, {}},
      {"ConnectBG", bg | analysis, {}},
      {"igAutoscale", graph, {"igAutoScale"}},
      {"Target", lab, {}},
      {"StatInterval", report, {}},
      {"FlipInsulin", bg | pressure | report, {}},
      {"StartTime", analysis, {}},
  };
  QStringList text;
  for (const Key& k : keys) text << QString(k.key) + "=1";

  standin::BgChart bgChart;
  standin::AnalysisChart analysisChart;
  standin::PressureChart pressureChart;
  standin::InsulinGraph insulinGraph;
  standin::LabChart labChart;
  standin::Report reportControl;
  const std::pair<Target, standin::Recorder*> targets[] = {
      {bg, &bgChart},         {analysis, &analysisChart}, {pressure, &pressureChart},
      {graph, &insulinGraph}, {lab, &labChart},           {report, &reportControl},
  };
  for (const auto& [target, control] : targets) {
    ParameterToControl(text.join("|"), control);
    QStringList expected;
    for (const Key& k : keys) {
      const QStringList properties = k.writes.isEmpty() ? QStringList{k.key} : k.writes;
      for (const QString& property : properties) {
        // The general line switches are also published by the insulin graph, which lacks the glucose ones.
        const bool published =
            (k.targets & target) != 0 && !(target == graph && property.startsWith("ShowGlucose"));
        const bool isNumber = property == "Target" || property == "StatInterval" || property == "StartTime";
        if (published) expected << property + (isNumber ? "=1" : "=true");
      }
    }
    EXPECT_EQ(*control->log, expected) << target;
  }
}

TEST(ParameterToControl, NumbersReadInTheUserLocale) {
  standin::LabChart lab;
  ParameterToControl("Target=5,5", &lab);  // the test locale writes a decimal comma
  EXPECT_DOUBLE_EQ(lab.Target(), 5.5);

  standin::Report report;
  ParameterToControl("StatInterval=15|StatInterval=15,5|ShowPressure=0", &report);
  // 15,5 rounds half to even: 16.
  EXPECT_EQ(*report.log, (QStringList{"StatInterval=15", "StatInterval=16", "ShowPressure=false"}));
}

TEST(ParameterToControl, AutoscaleKeyAndGeneralLines) {
  standin::InsulinGraph graph;
  ParameterToControl("igAutoScale=1|igAutoscale=1|ShowGlucoseHyperLine=1|ShowBattery=0", &graph);
  // Only "igAutoscale" is a key; the graph has no glucose line switch, only the general one.
  EXPECT_EQ(*graph.log, (QStringList{"igAutoScale=true", "ShowHyperLine=true", "ShowBattery=false"}));
  ParameterToControl("ShowGlucose=1", nullptr);  // no control: nothing happens
}

TEST(ParseParameter, FindsTheFirstMatchingKeyIgnoringCase) {
  struct Case {
    const char* key;
    const char* text;
    const char* value;
  } cases[] = {
      {"statinterval", "ShowGlucose=1|StatInterval=15", "15"},
      {"StatInterval", "StatInterval=30|STATINTERVAL=60", "30"},
      {"StatInterval", "StatInterval|StatInterval=7", "7"},
      {"Target", "Target=a=b", "a=b"},
      {"Target", "Target=", ""},
      {"StatInterval", "", ""},
      {"StatInterval", "Stat Interval=5", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseParameter(c.key, c.text), c.value) << c.key << " in " << c.text;
}

TEST(SetupControl, HandsTheEntryToTheChartMemberByMember) {
  ReportParams params;
  params.PatientID = 3;
  params.datefrom = toOleDate(QDate(2004, 3, 1));
  params.DateUntil = toOleDate(QDate(2004, 3, 31));
  params.TimeFrom = toOleTime(QTime(6, 0));
  params.TimeUntil = toOleTime(QTime(22, 30));
  params.Days = "2,3";
  params.Criteria = ">100";
  params.bgUnit = 1;

  standin::AnalysisChart chart;
  setup_control(&chart, params);
  EXPECT_EQ(*chart.log, (QStringList{"PatientID=3", "datefrom=2004-03-01 00:00", "DateUntil=2004-03-31 00:00",
                                     "TimeFrom=1899-12-30 06:00", "TimeUntil=1899-12-30 22:30", "Days=2,3",
                                     "Criteria=>100", "bgUnit=1"}));

  // The laboratory chart takes the patient as a 32-bit number and has no glucose unit.
  standin::LabChart lab;
  setup_control(&lab, params);
  EXPECT_EQ(*lab.log, (QStringList{"PatientID=3", "datefrom=2004-03-01 00:00", "DateUntil=2004-03-31 00:00",
                                   "TimeFrom=1899-12-30 06:00", "TimeUntil=1899-12-30 22:30", "Days=2,3",
                                   "Criteria=>100"}));

  // The nutrition analysis takes only what it publishes.
  standin::NutritionAnalysis nutrition;
  setup_control(&nutrition, params);
  EXPECT_EQ(*nutrition.log,
            (QStringList{"datefrom=2004-03-01 00:00", "DateUntil=2004-03-31 00:00",
                         "TimeFrom=1899-12-30 06:00", "TimeUntil=1899-12-30 22:30", "Days=2,3"}));
}
