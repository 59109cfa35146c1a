// The blood-pressure chart's published face: creation by ProgID, new-instance
// defaults, property writes and their side effects, the saved form.
#include <QSignalSpy>

#include "bpchart_fixture.h"
#include "charts/framework/chart_line.h"
#include "charts/framework/chart_overlays.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/memory_property_bag.h"

namespace bpchart_test {
namespace {

using zevaro::automation::getByName;
using zevaro::automation::setByName;

// The case table reaches every property by its published name through the by-name helper, so a
// renamed property fails here as well as a changed default.
TEST(BpChartInterface, NewInstanceDefaults) {
  auto chart = newChart();
  ASSERT_TRUE(chart);
  struct Case {
    const char* property;
    QVariant expected;
  };
  // Times of day are fractions of a day: 0.999988425925926 is 86399/86400, or 23:59:59. Colours
  // hold red in the lowest byte, so 0x000000FF is red and 0x00FF0000 is blue.
  const Case cases[] = {
      {"datefrom", 0.0},
      {"DateUntil", 0.0},
      {"CurrentDate", 0.0},
      {"TimeFrom", 0.0},
      {"TimeUntil", 0.999988425925926},
      {"AxisY2", true},
      {"BackColorGraph", 0x00C0C0C0u},
      {"BackColor", 0x00FFFFFFu},
      {"colorBPSys", 0x000000FFu},
      {"colorBPDia", 0x00FF0000u},
      {"colorBPMAP", 0x0000FFFFu},
      {"colorPulse", 0x0000FF00u},
      {"colorBPTargetArea", 0x08000000u},
      {"bpSysTargetMin", 120},
      {"bpSysTargetMax", 130},
      {"bpDiaTargetMin", 80},
      {"bpDiaTargetMax", 90},
      {"bpAutoScale", true},
      {"bpScaleMax", 0},
      {"ConfirmDelete", true},
      {"CurrentDataType", 1},
      {"AllowAddPressure", true},
      {"AllowAddBG", false},
      {"ShowPressure", true},
      {"ShowInsulin1", false},
      {"ShowActivities", true},
      {"ShowMedicalData", true},
      {"ChartTypeBP", QStringLiteral("bpChartLine")},
      {"PatientID", 0},
      {"EditOnClick", true},
  };
  for (const Case& c : cases) {
    const QVariant v = get(chart.get(), c.property);
    // Doubles get a tolerance because the time is a rounded fraction. The rest is compared as
    // text, so the integer type a property returns does not matter: 0x000000FFu and a signed 255
    // both read "255".
    if (c.expected.metaType().id() == QMetaType::Double) {
      EXPECT_NEAR(v.toDouble(), c.expected.toDouble(), 1e-9) << c.property;
    } else {
      EXPECT_EQ(v.toString(), c.expected.toString()) << c.property;
    }
  }
  // Statistics that never ran are empty, not 0.
  EXPECT_FALSE(get(chart.get(), "nBGHypo").isValid());
  // As text, an unset value and an empty string look the same, so this accepts either, unlike the
  // isValid check before it.
  EXPECT_EQ(get(chart.get(), "LanguageDLL").toString(), QString());
}

TEST(BpChartInterface, WritesKeepWhatTheHostPassesAndMarkTheBagKey) {
  auto chart = newChart();
  // The spy is attached after newChart, so marks raised while the control is being set up are not
  // counted.
  QSignalSpy marks(chart.get(), &PressureChart::propertyChanged);
  set(chart.get(), "AxisY2", false);
  EXPECT_FALSE(get(chart.get(), "AxisY2").toBool());
  set(chart.get(), "AxisY2", true);
  EXPECT_TRUE(get(chart.get(), "AxisY2").toBool());
  set(chart.get(), "PatientID", QStringLiteral("A7"));
  EXPECT_EQ(get(chart.get(), "PatientID"), QVariant(QStringLiteral("A7")));
  set(chart.get(), "datefrom", 38000.0);
  set(chart.get(), "fontname", QStringLiteral("Arial"));
  QStringList keys;
  for (const auto& mark : marks) keys << mark.at(0).toString();
  // Each write leaves one mark, in the order of the writes, and AxisY2 appears twice because it
  // was set twice. The mark carries the key's own spelling, not the caller's: a write to
  // "datefrom" is reported as "DateFrom".
  EXPECT_EQ(keys, (QStringList{"AxisY2", "AxisY2", "PatientID", "DateFrom", "FontName"}));

  // The library-wide settings are written without a mark.
  marks.clear();
  set(chart.get(), "DBPW", QStringLiteral("secret"));
  set(chart.get(), "UserEventList", QStringLiteral("30;31"));
  EXPECT_TRUE(marks.isEmpty());
  // The password was written through the first chart only; reading it back from a second one shows
  // that the setting belongs to the library and not to the instance.
  auto other = newChart();
  EXPECT_EQ(get(other.get(), "DBPW").toString(), QStringLiteral("secret"));
  // The setting outlives both charts, so it is cleared by hand to keep it out of later tests in
  // the same process.
  zevaro::common::library().sDBPassword.clear();
}

TEST(BpChartInterface, CurrentDateIsRefusedInDesignMode) {
  auto chart = newChart();
  chart->setAmbientUserMode(false);
  // setByName is called directly because the test needs the result object with its error number.
  const auto refused = setByName(chart.get(), QStringLiteral("CurrentDate"), 38000.0);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.errorNumber(), 382);
  // A refused write must leave the old value alone; the same write succeeds once user mode is back
  // on.
  EXPECT_EQ(get(chart.get(), "CurrentDate").toDouble(), 0.0);
  chart->setAmbientUserMode(true);
  set(chart.get(), "CurrentDate", 38000.0);
  EXPECT_EQ(get(chart.get(), "CurrentDate").toDouble(), 38000.0);
}

TEST(BpChartInterface, LineAndHighlightSwitches) {
  auto chart = newChart();
  // isVisible is true only when the parents are shown too. Without this call the hypo line check
  // would fail, and the checks for hidden parts would pass without proving anything.
  chart->show();
  set(chart.get(), "ShowGlucoseHypoLine", true);
  EXPECT_TRUE(chart->lineHypo()->isVisible());
  // The glucose switch shows the line without touching the separate ShowHypoLine property.
  EXPECT_FALSE(get(chart.get(), "ShowHypoLine").toBool());
  set(chart.get(), "ShowGlucoseHyperLine", false);
  EXPECT_FALSE(chart->lineHyper()->isVisible());
  // The marquee is made visible first so that the next write has something to hide: setting
  // ShowMarquee takes the overlay away even when the value is true.
  chart->marquee()->show();
  set(chart.get(), "ShowMarquee", true);
  EXPECT_FALSE(chart->marquee()->isVisible());
}

TEST(BpChartInterface, SavedPropertiesComeBack) {
  auto chart = newChart();
  set(chart.get(), "datefrom", 38047.0);
  set(chart.get(), "ChartTypeBP", 3);
  set(chart.get(), "colorBPSys", 0x00123456u);
  set(chart.get(), "ShowPulse", false);
  set(chart.get(), "AxisY2", false);
  set(chart.get(), "bpScaleMax", 180);
  set(chart.get(), "Criteria", QStringLiteral(">100"));
  set(chart.get(), "sd", 12.5);
  set(chart.get(), "nBGHypo", 4);
  zevaro::automation::MemoryPropertyBag bag;
  chart->writeProperties(bag);
  // Unchanged defaults are not stored; BackColor always is.
  EXPECT_FALSE(bag.contains(QStringLiteral("bpSysTargetMin")));
  EXPECT_TRUE(bag.contains(QStringLiteral("BackColor")));
  // The statistic was set to 4 but is a result, not a setting, so it stays out of the bag.
  EXPECT_FALSE(bag.contains(QStringLiteral("nBGHypo")));

  // The control comes straight from the factory, without newChart's new-instance set-up, so its
  // values have to come from readProperties. The unique_ptr takes ownership of the created object.
  auto loaded = std::unique_ptr<PressureChart>(qobject_cast<PressureChart*>(
      zevaro::automation::ControlFactory::instance().create(QStringLiteral("ZEVARO4OCX.bpChart"))));
  QSignalSpy marks(loaded.get(), &PressureChart::propertyChanged);
  loaded->readProperties(bag);
  // Loading must not mark properties as changed.
  EXPECT_TRUE(marks.isEmpty());
  // The list mixes changed values with untouched ones such as bpSysTargetMin, which is missing
  // from the bag. Those match only if the default used on reading equals the new-instance default,
  // so the two must be changed together.
  for (const char* name : {"datefrom", "ChartTypeBP", "colorBPSys", "ShowPulse", "AxisY2", "bpScaleMax",
                           "Criteria", "sd", "TimeUntil", "bpSysTargetMin", "BackColor", "ShowActivities"})
    EXPECT_EQ(get(loaded.get(), name), get(chart.get(), name)) << name;
  // Never saved: loaded as 0.
  EXPECT_EQ(get(loaded.get(), "nBGHypo").toInt(), 0);
  // A loaded chart differs from a new one here: the statistic is a valid 0 instead of empty.
  EXPECT_TRUE(get(loaded.get(), "nBGHypo").isValid());
}

// Nothing is stored, so each value read back is the fallback that readProperties supplies for a
// missing key.
TEST(BpChartInterface, EmptyBagGivesTheBagDefaults) {
  auto chart = std::unique_ptr<PressureChart>(qobject_cast<PressureChart*>(
      zevaro::automation::ControlFactory::instance().create(QStringLiteral("ZEVARO4OCX.bpChart"))));
  zevaro::automation::MemoryPropertyBag bag;
  chart->readProperties(bag);
  EXPECT_EQ(get(chart.get(), "BackColor").toUInt(), 0x00FFFFFFu);
  EXPECT_TRUE(get(chart.get(), "AxisY2").toBool());
  EXPECT_NEAR(get(chart.get(), "TimeUntil").toDouble(), 0.999988425925926, 1e-12);
}

}  // namespace
}  // namespace bpchart_test
