// Defaults of a new glucose chart and its saved form.
#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "chart_fixture.h"
#include "charts/framework/chart_line.h"
#include "platform/automation/file_property_bag.h"
#include "platform/automation/memory_property_bag.h"

namespace chart_test {
namespace {

using zevaro::automation::MemoryPropertyBag;

// Reads the properties by name through get() and compares them as QVariant. Qt 6 compares numeric
// variants by value, so a row may use a plain int where the property holds a narrower type:
// ShowActivities expects 0 here, and the load test below reads the same property as a short.
TEST(GlucoseChartBag, NewInstanceTakesItsDefaults) {
  auto chart = newChart();
  struct Case {
    const char* property;
    QVariant value;
  };
  const Case cases[] = {
      {"bgShowTargetArea", true},
      {"bgHypo", 50},
      {"bgHyper", 170},
      {"bgTargetmin", 70},
      {"bgTargetmax", 140},
      {"colorBGTargetArea", 0x08000000u},
      {"colorBGHypo", 0x00FFFF00u},
      {"colorBGHyper", 0x000000FFu},
      {"colorBGTarget", 0x0000FFFFu},
      {"ConnectBG", true},
      {"BackColorGraph", 0x00C0C0C0u},
      {"PatientID", 0},
      {"ShowGlucose", true},
      {"ShowGlucoseCont", false},
      {"ShowActivities", 0},
      {"colorInsulin1", 0x0000FF00u},
      {"colorInsulin2", 0x00FFFFFFu},
      {"colorInsulinRapid", 0x00FF00FFu},
      {"colorIntakes", 0x00FF0000u},
      {"BackColor", 0x00FFFFFFu},
      {"BGDotSize", 1},
      {"bgAutoScale", false},
      {"bgscalemax", 300},
      {"TimeUntil", 0.999988425925926},
      {"AllowAddBG", 255},
      {"AllowAddPressure", false},
      {"EditOnClick", true},
      {"AxisY2", true},
  };
  for (const Case& c : cases) EXPECT_EQ(get(chart.get(), c.property), c.value) << c.property;
  // The property has no value at all until a load: here it is an invalid QVariant, while the round
  // trip below finds a short 0 after readProperties().
  EXPECT_FALSE(get(chart.get(), "nBGHypo").isValid());
  // The default has to reach the graph object as well, not just the chart's own BackColorGraph
  // property checked in the table.
  EXPECT_EQ(chart->graph().BackColor(), 0x00C0C0C0u);
  EXPECT_EQ(chart->Font(), QApplication::font());
}

// Pins the exact key set of an untouched chart. Properties that still hold their default are left
// out, except for these fourteen, which are written regardless; a new property that is saved
// unconditionally makes this test fail.
TEST(GlucoseChartBag, NewInstanceSavesOnlyTheKeysAlwaysWritten) {
  auto chart = newChart();
  MemoryPropertyBag bag;
  chart->writeProperties(bag);
  QStringList keys = bag.keys();
  // Lower case takes the spelling of the keys out of the comparison. It has to come before the
  // sort, because QString orders upper case ahead of lower case.
  for (QString& key : keys) key = key.toLower();
  QStringList expected = {"datefrom",    "dateuntil",   "colorbgtargetarea", "bgshowtargetarea",
                          "bgtargetmin", "bgtargetmax", "databasename",      "bghypo",
                          "bghyper",     "showmarquee", "showgridx",         "showgridy",
                          "backcolor",   "font"};
  expected.sort();
  keys.sort();
  EXPECT_EQ(keys, expected);
  // BackColor is written although it still holds its default, so the stored value is checked as
  // well as the key.
  EXPECT_EQ(bag.read("BackColor").toUInt(), 0x00FFFFFFu);
}

// Sets properties to new values, saves them through a file, loads them into a second control and
// compares there. A property that is to survive saving needs a row in this table.
TEST(GlucoseChartBag, EveryKeyRoundTrips) {
  auto chart = newChart();
  struct Case {
    const char* property;
    QVariant value;
    // The name in the bag is kept apart from the property name because the spelling can differ:
    // bgHypo is saved as BGHypo, sd as SD.
    const char* key;
  };
  // Values should differ from the defaults, since a value left at its default may not be written
  // and the key check would then fail: bgHypo uses 60 against 50, AllowAddBG 0 against 255. AxisY2
  // is the exception: 1 is as true as its default, yet its key is expected too.
  const Case cases[] = {
      {"bgShowTargetArea", false, "bgShowTargetArea"},
      {"ShowGridX", false, "ShowGridX"},
      {"ShowGridY", false, "ShowGridY"},
      {"ShowMarquee", false, "ShowMarquee"},
      {"bgHypo", 60, "BGHypo"},
      {"bgHyper", 180, "BGHyper"},
      {"datefrom", 38047.0, "DateFrom"},
      {"DateUntil", 38060.0, "DateUntil"},
      {"bgTargetmin", 80, "BGTargetMin"},
      {"bgTargetmax", 150, "BGTargetMax"},
      {"colorBGTargetArea", 0x00DDEEFFu, "colorBGTargetArea"},
      {"CurrentDate", 38050.25, "CurrentDate"},
      {"DisplayMaxBG", 400, "DisplayMaxBG"},
      {"colorBGHypo", 1u, "colorBGHypo"},
      {"colorBGHyper", 2u, "colorBGHyper"},
      {"colorBGTarget", 3u, "colorBGTarget"},
      {"DatabaseName", "/data/p.mdb", "DatabaseName"},
      {"ConnectBG", false, "ConnectBG"},
      {"colorBGLine", 4u, "colorBGLine"},
      {"ShowDataToolTip", false, "ShowDataToolTip"},
      {"AxisY", 1, "AxisY"},
      {"BackColorGraph", 5u, "BackColorGraph"},
      {"Zoom", false, "Zoom"},
      {"PatientID", 12, "PatientID"},
      {"ShowGlucose", false, "ShowGlucose"},
      {"ShowIntakes", false, "ShowIntakes"},
      {"ShowMedicalData", false, "ShowMedicalData"},
      {"ShowActivities", -1, "ShowActivities"},
      {"ShowInsulin1", false, "ShowInsulin1"},
      {"ShowInsulin2", false, "ShowInsulin2"},
      {"ShowInsulinRapid", false, "ShowInsulinRapid"},
      {"colorInsulin1", 6u, "colorInsulin1"},
      {"colorInsulin2", 7u, "colorInsulin2"},
      {"colorInsulinRapid", 8u, "colorInsulinRapid"},
      {"bgUnit", 1, "bgUnit"},
      {"colorIntakes", 9u, "colorIntakes"},
      {"fontname", "Liberation Sans", "FontName"},
      {"fontsize", 9.5f, "FontSize"},
      {"BackColor", 0x00F0F0F0u, "BackColor"},
      {"ChartTypeBG", 1, "ChartTypeBG"},
      {"ShowGlucoseHypoLine", false, "ShowGlucoseHypoLine"},
      {"ShowGlucoseHyperLine", false, "ShowGlucoseHyperLine"},
      {"ShowSD", true, "ShowSD"},
      {"nBG", 17, "nBG"},
      {"BGAVG", 133.5, "BGAVG"},
      {"sd", 22.25, "SD"},
      {"BGDotSize", 3, "BGDotSize"},
      {"bgAutoScale", true, "bgAutoScale"},
      {"bgscalemax", 250, "bgScaleMax"},
      {"TimeFrom", 0.25, "TimeFrom"},
      {"TimeUntil", 0.75, "TimeUntil"},
      {"Criteria", "> 100", "Criteria"},
      {"Days", "2,3", "Days"},
      {"ActionOnRightMouseClick", 2, "ActionOnRightMouseClick"},
      {"IGBUAvg", true, "IGBUAvg"},
      {"CurrentID", 4711, "CurrentID"},
      {"CurrentDataType", 3, "CurrentDataType"},
      {"AllowCustomize", false, "AllowCustomize"},
      {"AllowDelete", false, "AllowDelete"},
      {"AllowEdit", false, "AllowEdit"},
      {"AllowAddNew", false, "AllowAddNew"},
      {"ConfirmDelete", false, "ConfirmDelete"},
      {"AllowAddBG", 0, "AllowAddBG"},
      {"AllowAddInsulin", false, "AllowAddInsulin"},
      {"AllowAddIntakes", false, "AllowAddIntakes"},
      {"AllowAddSport", false, "AllowAddSport"},
      {"AllowAddPressure", true, "AllowAddPressure"},
      {"AllowAddMedical", false, "AllowAddMedical"},
      {"EditOnClick", false, "EditOnClick"},
      {"EditOnDblclick", false, "EditOnDblclick"},
      {"AllowFullScreen", true, "AllowFullscreen"},
      {"lstEvents", "1,2", "lstEvents"},
      {"ShowGlucoseMaxLine", true, "ShowGlucoseMaxLine"},
      {"ShowGlucoseMinLine", true, "ShowGlucoseMinLine"},
      {"ShowGlucoseAVGLine", true, "ShowGlucoseAVGLine"},
      {"FlipInsulin", true, "FlipInsulin"},
      {"AxisY2", 1, "AxisY2"},
  };
  // The three properties set after this loop stay out of the table because they are expected not
  // to come back from the bag.
  for (const Case& c : cases) set(chart.get(), c.property, c.value);
  set(chart.get(), "ShowGlucoseCont", true);
  set(chart.get(), "UserEventList", "30");
  set(chart.get(), "DBPW", "not-in-the-bag");
  // Uses another family than the fontname row on purpose. After loading, fontname must still read
  // Liberation Sans while Font() reports Liberation Serif, so the two are stored independently.
  QFont font(QStringLiteral("Liberation Serif"), 11);
  chart->setFont(font);
  QImage picture(3, 2, QImage::Format_RGB32);
  picture.fill(Qt::red);
  chart->setPicture(picture);

  // Through a host's file: every value keeps its type.
  QTemporaryDir dir;
  zevaro::automation::FilePropertyBag saved(dir.filePath("form.bag"));
  chart->writeProperties(saved);
  ASSERT_TRUE(saved.save());
  // A second bag object reads the file back, so the values come from disk and not from the memory
  // of the bag that wrote them.
  zevaro::automation::FilePropertyBag bag(dir.filePath("form.bag"));
  ASSERT_TRUE(bag.load());
  EXPECT_TRUE(bag.contains("Picture"));
  for (const Case& c : cases) EXPECT_TRUE(bag.contains(c.key)) << c.key;
  // Searches the values under all keys, not just one named DBPW, so the password is also noticed
  // if it is stored under another name. Values without a text form convert to an empty string and
  // pass.
  for (const QString& key : bag.keys())
    EXPECT_NE(bag.read(key).toString(), "not-in-the-bag") << key.toStdString();

  // The control comes from the factory and not from newChart(), so what it holds afterwards is due
  // to readProperties(). The unique_ptr takes ownership.
  auto loaded = std::unique_ptr<GlucoseChart>(qobject_cast<GlucoseChart*>(
      zevaro::automation::ControlFactory::instance().create("ZEVARO4OCX.bgChart")));
  // The spy must be connected before readProperties(), or signals sent during the load would be
  // missed.
  QSignalSpy marks(loaded.get(), &GlucoseChart::propertyChanged);
  loaded->readProperties(bag);
  // AxisY2 is compared by truth, text as text, and the rest as double, so false matches 0 and 60
  // matches 60.0 whatever type the property returns. The fractions in the table, such as 9.5 and
  // 22.25, are exact in binary; one like 0.1 could fail here after passing through a float.
  for (const Case& c : cases) {
    const QVariant value = get(loaded.get(), c.property);
    if (QLatin1String(c.property) == QLatin1String("AxisY2"))
      EXPECT_TRUE(value.toBool());
    else if (c.value.metaType().id() == QMetaType::QString)
      EXPECT_EQ(value.toString(), c.value.toString()) << c.property;
    else
      EXPECT_EQ(value.toDouble(), c.value.toDouble()) << c.property;
  }
  EXPECT_EQ(loaded->Font().family(), font.family());
  // Only the font's write marks a change; lost on the way: the sensor switch and the event list.
  ASSERT_EQ(marks.size(), 1);
  EXPECT_EQ(marks.first().first().toString(), "Font");
  EXPECT_FALSE(get(loaded.get(), "ShowGlucoseCont").toBool());
  EXPECT_EQ(get(loaded.get(), "UserEventList").toString(), QString());
  EXPECT_EQ(get(loaded.get(), "nBGHypo"), QVariant(short(0)));
  // The hypo line stays hidden until the property is written.
  EXPECT_FALSE(loaded->lineHypo()->isVisibleTo(loaded.get()));
  // The password sits in a library object shared by the whole process, so it is emptied before
  // other tests run.
  zevaro::common::library().sDBPassword.clear();
}

TEST(GlucoseChartBag, LoadReadsKeysWithoutRegardToCaseAndItsOwnDefaults) {
  MemoryPropertyBag bag;
  bag.write("bgunit", 1);
  bag.write("AXISY2", 2);
  // Text under a numeric key, to show that a failed conversion is handled differently from a
  // missing key.
  bag.write("bghypo", "kein Wert");
  auto chart = std::unique_ptr<GlucoseChart>(qobject_cast<GlucoseChart*>(
      zevaro::automation::ControlFactory::instance().create("ZEVARO4OCX.bgChart")));
  chart->readProperties(bag);
  EXPECT_EQ(get(chart.get(), "bgUnit").toInt(), 1);
  EXPECT_TRUE(get(chart.get(), "AxisY2").toBool());
  // The 0 is what the factory's control held before loading. The default of 50 is not used,
  // because the key exists; bgHyper has no key and therefore gets its 170.
  EXPECT_EQ(get(chart.get(), "bgHypo").toInt(), 0);  // not convertible: left as it was
  EXPECT_EQ(get(chart.get(), "bgHyper").toInt(), 170);
  EXPECT_EQ(get(chart.get(), "AllowAddBG").toInt(), 255);
  EXPECT_EQ(get(chart.get(), "ShowActivities"), QVariant(short(0)));
  EXPECT_EQ(get(chart.get(), "BackColor").toUInt(), 0x00FFFFFFu);
}

}  // namespace
}  // namespace chart_test
