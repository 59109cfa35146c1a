// The insulin graph's published face: creation by ProgID, defaults, property
// writes and their side effects, the saved form.
#include <QSignalSpy>

#include "iggraph_fixture.h"
#include "platform/automation/automation_error.h"

namespace iggraph_test {
namespace {

using zevaro::automation::MemoryPropertyBag;
using zevaro::automation::setByName;

// EXPECT rather than ASSERT in the loop lets the run go on past a wrong default, and the streamed
// property name tells which row failed.
TEST(IGGraphInterface, NewInstanceTakesItsDefaults) {
  auto graph = newGraph();
  ASSERT_TRUE(graph);
  struct Case {
    const char* property;
    QVariant value;
  };
  const Case cases[] = {
      {"ShowInsulin1", true},
      {"ShowIntakes", true},
      {"ShowMedicalData", true},
      {"ShowActivities", 0},
      {"ShowTube", false},
      {"ShowBattery", true},
      {"igAutoScale", false},
      {"AllowAddInsulin", false},
      {"AllowAddBG", false},
      {"AllowAddSport", true},
      {"AxisY2", true},
      {"TimeFrom", 0.0},
      {"TimeUntil", 0.999988425925926},
      {"BackColorGraph", 0xC0C0C0u},
      {"colorInsulin1", 0xFF00u},
      {"colorInsulin2", 0xFFFFFFu},
      {"colorInsulinRapid", 0xFF00FFu},
      {"colorIntakes", 0xFF0000u},
      {"BackColor", 0xFFFFFFu},
      {"ChartTypeIG", 0},
      {"igScaleMax", 0},
      {"PumpProfileNo", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(get(graph.get(), c.property), c.value) << c.property;
  // Nothing has been drawn yet, so a graph with all its defaults in place still counts as not
  // ready.
  EXPECT_FALSE(graph->GraphReady());
}

TEST(IGGraphInterface, WritesMarkTheBagKeyAndNeverRedraw) {
  auto graph = newGraph();
  // Recording starts before the first write, so the empty list checked at the end covers all the
  // writes in between.
  graph->graph().setRecording(true);
  QSignalSpy marks(graph.get(), &InsulinGraph::propertyChanged);
  struct Case {
    const char* property;
    QVariant value;
    const char* key;
  };
  // The mark carries the key of the saved form, which may differ from the property's name in case:
  // writing datefrom marks DateFrom, and AllowFullScreen marks AllowFullscreen.
  const Case cases[] = {
      {"datefrom", 38000.0, "DateFrom"},
      {"fontname", "Arial", "FontName"},
      {"fontsize", 9.5, "FontSize"},
      {"sd", 12.5, "SD"},
      {"AllowFullScreen", true, "AllowFullscreen"},
      {"ChartTypeIG", 3, "ChartTypeIG"},
      {"ShowInsulinRapid", false, "ShowInsulinRapid"},
      {"PumpProfileNo", 2, "PumpProfileNo"},
      {"igScaleMax", 80, "igScaleMax"},
      {"ShowMarquee", true, "ShowMarquee"},
  };
  for (const Case& c : cases) {
    // Emptied for each row, so that a size of 1 counts this write alone and first() is its own
    // mark. The ASSERT on the size also keeps first() off an empty list.
    marks.clear();
    ASSERT_TRUE(setByName(graph.get(), c.property, c.value).ok()) << c.property;
    ASSERT_EQ(marks.size(), 1) << c.property;
    EXPECT_EQ(marks.first().first().toString(), QLatin1String(c.key));
  }
  // The next three writes succeed without a mark. DBPW gets the value the library already holds.
  marks.clear();
  set(graph.get(), "LanguageDLL", "de");
  set(graph.get(), "DBPW", zevaro::common::library().sDBPassword);
  set(graph.get(), "nDays", 3);
  EXPECT_TRUE(marks.isEmpty());
  EXPECT_TRUE(graph->graph().recorded().isEmpty());

  // The table above left AllowFullScreen true and this spy starts only now, so the one signal it
  // counts belongs to the change to false.
  QSignalSpy fullScreen(graph.get(), &InsulinGraph::FullScreenOnOff);
  set(graph.get(), "AllowFullScreen", false);
  EXPECT_EQ(fullScreen.size(), 1);
  set(graph.get(), "LockImportedData", true);
  // The write lands in the library object that all graphs of the process share. It is set back to
  // false below, or later tests would run with the lock on.
  EXPECT_TRUE(zevaro::common::library().bLockImported);
  set(graph.get(), "LockImportedData", false);
}

TEST(IGGraphInterface, CurrentDateIsRefusedInDesignMode) {
  auto graph = newGraph();
  graph->setAmbientUserMode(false);
  // The refusal comes back as a result with an error number, and the read after it shows that the
  // old value 0 stayed.
  const auto refused = setByName(graph.get(), "CurrentDate", 38000.5);
  EXPECT_EQ(refused.errorNumber(), 382);
  EXPECT_EQ(get(graph.get(), "CurrentDate").toDouble(), 0);
  graph->setAmbientUserMode(true);
  // The same value as before is now accepted, so the refusal hung on the user mode and not on the
  // date.
  EXPECT_TRUE(setByName(graph.get(), "CurrentDate", 38000.5).ok());
  EXPECT_EQ(get(graph.get(), "CurrentDate").toDouble(), 38000.5);
}

TEST(IGGraphInterface, SavedFormRoundTripsWithoutThePassword) {
  auto graph = newGraph();
  MemoryPropertyBag fresh;
  graph->writeProperties(fresh);
  // A new instance stores only what its defaults cannot give back.
  EXPECT_FALSE(fresh.contains("AxisY2"));
  EXPECT_FALSE(fresh.contains("ShowInsulin1"));
  // BackColor is stored although nobody changed it, unlike the two switches above, which are left
  // out while they hold their defaults.
  EXPECT_TRUE(fresh.contains("BackColor"));

  set(graph.get(), "DBPW", "never-saved");
  set(graph.get(), "datefrom", 38000.0);
  set(graph.get(), "ShowTube", true);
  set(graph.get(), "ShowActivities", true);
  set(graph.get(), "igScaleMax", 120);
  set(graph.get(), "ChartTypeIG", 4);
  set(graph.get(), "AxisY2", false);
  set(graph.get(), "AllowFullScreen", true);
  set(graph.get(), "PumpProfileNo", 3);
  set(graph.get(), "colorIntakes", 0x123456u);
  // A second bag, empty at the start, so that the absent keys checked below cannot be confused
  // with what the first save stored.
  MemoryPropertyBag bag;
  graph->writeProperties(bag);
  EXPECT_EQ(bag.read("DateFrom").toDouble(), 38000.0);
  EXPECT_TRUE(bag.contains("AllowFullscreen"));
  // PumpProfileNo was set to 3 and marks a change when written, yet it is not saved. The restored
  // graph therefore reads 0, its default.
  EXPECT_FALSE(bag.contains("PumpProfileNo"));
  EXPECT_FALSE(bag.contains("DBPW"));

  auto restored = newGraph();
  // The spy must be connected before readProperties, or it would miss the marks made while
  // loading.
  QSignalSpy marks(restored.get(), &InsulinGraph::propertyChanged);
  restored->readProperties(bag);
  for (const char* name : {"datefrom", "ShowTube", "ShowActivities", "igScaleMax", "ChartTypeIG", "AxisY2",
                           "AllowFullScreen", "colorIntakes"})
    EXPECT_EQ(get(restored.get(), name), get(graph.get(), name)) << name;
  EXPECT_EQ(get(restored.get(), "PumpProfileNo").toInt(), 0);
  // Only the font's write marks a change while loading.
  ASSERT_EQ(marks.size(), 1);
  EXPECT_EQ(marks.first().first().toString(), "Font");
  // The password sits in the shared library object, not only in this graph, so it is emptied for
  // the tests that follow.
  zevaro::common::library().sDBPassword.clear();
}

}  // namespace
}  // namespace iggraph_test
