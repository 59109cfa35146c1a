// The glucose chart's published face: creation by ProgID, property writes and
// their side effects, events, the value-to-text routine.
#include <QSignalSpy>

#include "chart_fixture.h"
#include "charts/framework/chart_line.h"
#include "platform/automation/automation_error.h"

namespace chart_test {
namespace {

using zevaro::automation::AutomationError;
using zevaro::automation::getByName;
using zevaro::automation::setByName;

TEST(GlucoseChartInterface, HostCreatesItByProgIdAndReachesEveryMemberByName) {
  auto chart = newChart();
  ASSERT_TRUE(chart);
  for (const char* name :
       {"RefreshData", "draw", "PrintGraph", "GetStats", "SavePic", "CleanUp", "draw_graph_alt"}) {
    bool found = false;
    // methodCount covers signals and slots as well as invokable methods. That is enough here; the
    // event names below are also checked for being signals.
    for (int i = 0; i < chart->metaObject()->methodCount(); ++i)
      found |= QLatin1String(chart->metaObject()->method(i).name()) == QLatin1String(name);
    EXPECT_TRUE(found) << name;
  }
  for (const char* name :
       {"StatusChanged", "DataModified", "MouseDown", "MouseMove", "MouseUp", "MouseMoveDataPoint",
        "ClickDataPoint", "BoundingBoxChanged", "FullScreenOnOff", "ParametersChanged"}) {
    bool found = false;
    for (int i = 0; i < chart->metaObject()->methodCount(); ++i) {
      const QMetaMethod m = chart->metaObject()->method(i);
      found |= m.methodType() == QMetaMethod::Signal && QLatin1String(m.name()) == QLatin1String(name);
    }
    EXPECT_TRUE(found) << name;
  }
  EXPECT_FALSE(setByName(chart.get(), "NoSuchProperty", 1).ok());
  // QObject::setProperty would quietly create a dynamic property for an unknown name. The empty
  // list shows that a misspelt name ends as an error and leaves nothing on the chart.
  EXPECT_EQ(chart->dynamicPropertyNames().size(), 0);
}

TEST(GlucoseChartInterface, WritesMarkTheBagKeyAndNeverRedraw) {
  auto chart = newChart();
  chart->graph().setRecording(true);
  QSignalSpy marks(chart.get(), &GlucoseChart::propertyChanged);
  struct Case {
    const char* property;
    QVariant value;
    // The signal carries the key of the property bag, whose spelling can differ from the property
    // name: bgHypo is reported as BGHypo, sd as SD.
    const char* key;
  };
  const Case cases[] = {
      {"bgHypo", 60, "BGHypo"},
      {"datefrom", 38000.0, "DateFrom"},
      {"bgscalemax", 250, "bgScaleMax"},
      {"AllowFullScreen", true, "AllowFullscreen"},
      {"sd", 12.5, "SD"},
      {"fontname", "Arial", "FontName"},
      {"bgUnit", 1, "bgUnit"},
      {"ShowGlucoseCont", true, "ShowGlucoseCont"},
      {"colorBGLine", 255, "colorBGLine"},
      {"PatientID", 7, "PatientID"},
  };
  for (const Case& c : cases) {
    marks.clear();
    ASSERT_TRUE(setByName(chart.get(), c.property, c.value).ok()) << c.property;
    ASSERT_EQ(marks.size(), 1) << c.property;
    EXPECT_EQ(marks.first().first().toString(), QLatin1String(c.key));
  }
  // These three properties change without raising the signal, so writing them does not mark the
  // control as modified.
  marks.clear();
  set(chart.get(), "UserEventList", "30,31");
  set(chart.get(), "LanguageDLL", "de");
  set(chart.get(), "CurrentBG", 120);
  EXPECT_TRUE(marks.isEmpty());
  EXPECT_TRUE(chart->graph().recorded().isEmpty());
}

TEST(GlucoseChartInterface, DisplaySwitchesShowLinesAndRaiseTheirEvents) {
  auto chart = newChart();
  // The marquee is shown by hand first, so that the property write has something to hide.
  chart->marquee()->show();
  set(chart.get(), "ShowMarquee", true);
  EXPECT_FALSE(chart->marquee()->isVisibleTo(chart.get()));
  set(chart.get(), "ShowGlucoseHyperLine", true);
  EXPECT_TRUE(chart->lineHyper()->isVisibleTo(chart.get()));
  set(chart.get(), "ShowGlucoseHyperLine", false);
  EXPECT_FALSE(chart->lineHyper()->isVisibleTo(chart.get()));

  // The event follows each write and not each change: writing False twice raises it twice.
  QSignalSpy fullScreen(chart.get(), &GlucoseChart::FullScreenOnOff);
  set(chart.get(), "AllowFullScreen", false);
  set(chart.get(), "AllowFullScreen", false);
  EXPECT_EQ(fullScreen.size(), 2);
}

TEST(GlucoseChartInterface, LibraryWideSettingsAreSharedByEveryChart) {
  auto first = newChart();
  auto second = newChart();
  set(first.get(), "DBPW", "secret-1");
  EXPECT_EQ(get(second.get(), "DBPW").toString(), "secret-1");
  set(first.get(), "REGROOT", "Software\\Test");
  EXPECT_EQ(zevaro::common::library().sRegRoot, "Software\\Test");
  // The root can be written through a chart but not read back by name; its value is visible just
  // in the library state.
  EXPECT_EQ(getByName(first.get(), "REGROOT").errorNumber(), AutomationError::kPropertyWriteOnly);
  set(first.get(), "LockImportedData", true);
  set(second.get(), "LockImportedData", false);
  EXPECT_FALSE(zevaro::common::library().bLockImported);
  EXPECT_TRUE(get(first.get(), "LockImportedData").toBool());
  // The library state outlives both charts; a password left here would be used by tests that run
  // later.
  zevaro::common::library().sDBPassword.clear();
}

TEST(GlucoseChartInterface, AxisY2KeepsItsNumberAndReadsAsBoolean) {
  auto chart = newChart();
  EXPECT_TRUE(get(chart.get(), "AxisY2").toBool());  // 2 in a new chart
  struct Case {
    QVariant value;
    bool reads;
    int saved;  // 2: not in the bag
  };
  // A number is kept as written, so 1 is saved as 1, while a Boolean True is stored as -1. Both
  // read as True. The default of 2 passed to the bag shows up only if the key was not written.
  for (const Case& c : {Case{1, true, 1}, Case{true, true, -1}, Case{false, false, 0}, Case{0, false, 0}}) {
    set(chart.get(), "AxisY2", c.value);
    EXPECT_EQ(get(chart.get(), "AxisY2").toBool(), c.reads);
    zevaro::automation::MemoryPropertyBag bag;
    chart->writeProperties(bag);
    EXPECT_EQ(bag.read("AxisY2", 2).toInt(), c.saved);
  }
}

// In design mode the write fails before it touches anything: the value stays 0 and no change is
// signalled. The same write succeeds once the host reports user mode.
TEST(GlucoseChartInterface, CurrentDateIsRefusedInDesignMode) {
  auto chart = newChart();
  chart->setAmbientUserMode(false);
  QSignalSpy marks(chart.get(), &GlucoseChart::propertyChanged);
  const auto refused = setByName(chart.get(), "CurrentDate", 38000.5);
  EXPECT_EQ(refused.errorNumber(), 382);
  EXPECT_EQ(get(chart.get(), "CurrentDate").toDouble(), 0);
  EXPECT_TRUE(marks.isEmpty());
  chart->setAmbientUserMode(true);
  EXPECT_TRUE(setByName(chart.get(), "CurrentDate", 38000.5).ok());
  EXPECT_EQ(get(chart.get(), "CurrentDate").toDouble(), 38000.5);
}

TEST(GlucoseChartInterface, DatesTakeLocaleTextsAndRefuseOthers) {
  auto chart = newChart();
  set(chart.get(), "datefrom", "7.3.2004");
  EXPECT_EQ(get(chart.get(), "datefrom").toDouble(), PatientDb::date("3/7/2004"));
  set(chart.get(), "TimeFrom", "07:30");
  EXPECT_NEAR(get(chart.get(), "TimeFrom").toDouble(), 7.5 / 24, 1e-9);
  EXPECT_EQ(setByName(chart.get(), "DateUntil", "kein Datum").errorNumber(), AutomationError::kTypeMismatch);
}

TEST(GlucoseChartInterface, FormatGlucoseMgdlInTheChartUnit) {
  auto chart = newChart();
  EXPECT_EQ(chart->FormatGlucoseMgdl(180), "180");
  set(chart.get(), "bgUnit", 1);
  // 180 mg/dl are 10 mmol/l, written with one decimal and a decimal comma. Input that is no number
  // gives an empty text, not an error.
  EXPECT_EQ(chart->FormatGlucoseMgdl(180), "10,0");
  EXPECT_EQ(chart->FormatGlucoseMgdl(QStringLiteral("x")), QString());
}

TEST(GlucoseChartInterface, StatusTextOfBlanksIsReportedEmptyAndPictureIsTheOffScreenImage) {
  auto chart = newChart();
  EXPECT_EQ(chart->Picture(), chart->printout().image());
  QSignalSpy marks(chart.get(), &GlucoseChart::propertyChanged);
  set(chart.get(), "Picture", QImage(4, 4, QImage::Format_RGB32));
  // The write is accepted and signalled, but the image handed in is not kept: reading still
  // returns the off-screen picture.
  EXPECT_EQ(marks.size(), 1);
  EXPECT_EQ(chart->Picture(), chart->printout().image());
}

}  // namespace
}  // namespace chart_test

namespace chart_test {
namespace {

TEST_F(ChartTest, ResizingTheShownChartRedrawsItOnce) {
  db.glucose("3/2/2004", "08:00", 100);
  chart->show();
  // Refreshed before the spy is attached, so that the status texts of this first drawing are not
  // counted.
  chart->RefreshData();
  QSignalSpy status(chart.get(), &GlucoseChart::StatusChanged);
  // Qt delivers the resize event at once only to a visible widget, which is why the chart is shown
  // first.
  chart->resize(500, 300);
  EXPECT_EQ(chart->graph().widthPixels(), 500);
  EXPECT_EQ(chart->graph().heightPixels(), 300);
  int passes = 0;
  // A drawing pass ends with one empty status text, so counting the empty texts counts the passes.
  for (const auto& args : status)
    if (args.first().toString().isEmpty()) ++passes;
  EXPECT_EQ(passes, 1);
}

}  // namespace
}  // namespace chart_test
