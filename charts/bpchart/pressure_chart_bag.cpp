// Defaults of a new blood-pressure chart and its saved form in the host's
// property bag.
#include <QApplication>
#include <QMetaProperty>

#include "charts/bpchart/pressure_chart.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/property_bag.h"

namespace zevaro::charts {

namespace {

// Keeps the chart's saved properties in one table of property name, bag key and default, and uses
// that table for three jobs: giving a new instance its defaults, loading from a property bag and
// saving to one. Properties are set and read by name through the Qt meta-object, so an entry works
// only while its name matches a declared property. A few properties that need other defaults or
// type checks are handled beside the table loops. Both filling routines hold loading_ true while
// they call the setters by name.
struct BagEntry {
  const char* property;
  const char* key;
  QVariant fallback;  // the new-instance value and the bag default
  bool loadOnly;      // read from the bag, never written to it
};

// The variant must carry a 16-bit type: a plain literal such as 120 would make it an int. The
// value is narrowed to short, so it has to lie between -32768 and 32767.
QVariant i16(int v) {
  return QVariant::fromValue<short>(short(v));
}
// Keeps the colour unsigned, so a value with the top bit set, such as kButtonFace, does not turn
// into a negative number.
QVariant colour(quint32 v) {
  return QVariant::fromValue<quint32>(v);
}

// Times are fractions of a day: 23:59:59 is second 86399 of 86400, and 86399 / 86400 =
// 0.999988425925926. A value of 1.0 would already be the next midnight.
constexpr double kEndOfDay = 0.999988425925926;  // 23:59:59
constexpr quint32 kButtonFace = 0x8000000F;
constexpr quint32 kWhite = 0x00FFFFFF;

// The saved properties in the order they are loaded. AxisY2, Font, Picture,
// BackColor and vsp have rules of their own and are handled apart.
const std::vector<BagEntry>& bagEntries() {
  // Built on the first call and shared from then on, so the returned reference stays valid between
  // calls. The literal's type decides the variant's type: true gives a bool, 0.0 a double and 0 an
  // int, so a changed literal can change the type handed to the setter and the bag.
  static const std::vector<BagEntry> entries = {
      {"ShowGridX", "ShowGridX", true, false},
      {"ShowGridY", "ShowGridY", true, false},
      {"ShowMarquee", "ShowMarquee", true, false},
      {"datefrom", "DateFrom", 0.0, false},
      {"DateUntil", "DateUntil", 0.0, false},
      {"CurrentDate", "CurrentDate", 0.0, false},
      {"DisplayMaxBG", "DisplayMaxBG", i16(0), false},
      {"DatabaseName", "DatabaseName", QString(), false},
      {"ShowDataToolTip", "ShowDataToolTip", true, false},
      {"AxisY", "AxisY", 0, false},
      {"BackColorGraph", "BackColorGraph", colour(0x00C0C0C0), false},
      {"Zoom", "Zoom", true, false},
      {"PatientID", "PatientID", i16(0), false},
      {"ShowMedicalData", "ShowMedicalData", true, false},
      {"fontname", "FontName", QString(), false},
      {"fontsize", "FontSize", QVariant(0.0f), false},
      {"ChartTypeBP", "ChartTypeBP", 0, false},
      {"ShowGlucoseHypoLine", "ShowGlucoseHypoLine", true, false},
      {"ShowGlucoseHyperLine", "ShowGlucoseHyperLine", true, false},
      {"ShowSD", "ShowSD", false, false},
      {"sd", "SD", i16(0), false},
      {"nBGHyper", "nBGHyper", i16(0), true},
      {"nBGTarget", "nBGTarget", i16(0), true},
      {"nBGHypo", "nBGHypo", i16(0), true},
      {"TimeFrom", "TimeFrom", 0.0, false},
      {"TimeUntil", "TimeUntil", kEndOfDay, false},
      {"Criteria", "Criteria", QString(), false},
      {"Days", "Days", QString(), false},
      {"bpAutoScale", "bpAutoScale", true, false},
      {"nBP", "nBP", i16(0), false},
      {"colorBPSys", "colorBPSys", colour(0x000000FF), false},
      {"colorBPDia", "colorBPDia", colour(0x00FF0000), false},
      {"colorBPMAP", "colorBPMAP", colour(0x0000FFFF), false},
      {"colorPulse", "colorPulse", colour(0x0000FF00), false},
      {"ShowDiastole", "ShowDiastole", true, false},
      {"ShowSystole", "ShowSystole", true, false},
      {"ShowMAP", "ShowMAP", true, false},
      {"ShowPulse", "ShowPulse", true, false},
      {"colorBPTargetArea", "colorBPTargetArea", colour(0x08000000), false},
      {"bpSysTargetMin", "bpSysTargetMin", i16(120), false},
      {"bpSysTargetMax", "bpSysTargetMax", i16(130), false},
      {"bpDiaTargetMin", "bpDiaTargetMin", i16(80), false},
      {"bpDiaTargetMax", "bpDiaTargetMax", i16(90), false},
      {"bpShowTargetArea", "bpShowTargetArea", true, false},
      {"bpScaleMax", "bpScaleMax", i16(0), false},
      {"ConfirmDelete", "ConfirmDelete", true, false},
      {"CurrentDataType", "CurrentDataType", i16(1), false},
      {"AllowAddNew", "AllowAddNew", true, false},
      {"AllowEdit", "AllowEdit", true, false},
      {"AllowAddBG", "AllowAddBG", false, false},
      {"AllowAddInsulin", "AllowAddInsulin", false, false},
      {"AllowAddIntakes", "AllowAddIntakes", false, false},
      {"AllowAddSport", "AllowAddSport", false, false},
      {"AllowAddMedical", "AllowAddMedical", false, false},
      {"AllowAddDoc", "AllowAddDoc", false, false},
      {"CurrentID", "CurrentID", 0, false},
      {"AllowAddPressure", "AllowAddPressure", true, false},
      {"AllowCustomize", "AllowCustomize", true, false},
      {"ShowInsulin1", "ShowInsulin1", false, false},
      {"ShowPressure", "ShowPressure", true, false},
      {"ShowGlucose", "ShowGlucose", false, false},
      {"ShowIntakes", "ShowIntakes", false, false},
      {"ShowInsulin2", "ShowInsulin2", false, false},
      {"ShowInsulinRapid", "ShowInsulinRapid", false, false},
      {"colorInsulin1", "colorInsulin1", colour(0x0000FF00), false},
      {"colorInsulin2", "colorInsulin2", colour(0x00FFFFFF), false},
      {"colorInsulinRapid", "colorInsulinRapid", colour(0x00FF00FF), false},
      {"colorIntakes", "colorIntakes", colour(0x00FF0000), false},
      {"AllowCustomizePressure", "AllowCustomizePressure", true, false},
      {"AllowCustomizeInsulin1", "AllowCustomizeInsulin1", false, false},
      {"AllowCustomizeInsulin2", "AllowCustomizeInsulin2", false, false},
      {"AllowCustomizeInsulinRapid", "AllowCustomizeInsulinRapid", false, false},
      {"AllowCustomizeIntakes", "AllowCustomizeIntakes", false, false},
      {"AllowCustomizeMedicalData", "AllowCustomizeMedicalData", false, false},
      {"AllowCustomizeActivities", "AllowCustomizeActivities", false, false},
      {"AllowCustomizeGlucose", "AllowCustomizeGlucose", false, false},
      {"EditOnClick", "EditOnClick", true, false},
      {"AllowFullScreen", "AllowFullScreen", false, false},
      {"lstEvents", "lstEvents", QString(), false},
      {"ShowActivities", "ShowActivities", true, false},
      {"FlipInsulin", "FlipInsulin", false, false},
  };
  return entries;
}

// A value read back for the bag: enumerations as their number.
QVariant bagValue(const QObject* object, const char* name) {
  // The lookup is case-sensitive: "datefrom" is found only under that spelling, although its bag
  // key is "DateFrom". An unknown name gives index -1, an invalid property and in the end an empty
  // variant, with no error raised.
  const QMetaObject* meta = object->metaObject();
  const QMetaProperty property = meta->property(meta->indexOfProperty(name));
  QVariant value = property.read(object);
  // As a plain int the value has the same type as an integer fallback such as 0, and the bag needs
  // no knowledge of the enumeration.
  if (property.isEnumType()) return QVariant(value.toInt());
  return value;
}

}  // namespace

// Sends the table's fallbacks through the named setters, then assigns the remaining members
// directly. The second part runs with loading_ already false, so it must not be turned into setter
// calls without moving that line.
void PressureChart::initProperties() {
  loading_ = true;
  for (const BagEntry& entry : bagEntries()) {
    if (entry.loadOnly) continue;  // they stay empty in a new instance
    automation::setByName(this, QLatin1String(entry.property), entry.fallback);
  }
  loading_ = false;
  // The same 2 is the default in readProperties and writeProperties. The three must change
  // together, or a chart saved with the default would load with another value.
  AxisY2_ = 2;
  Font_ = QApplication::font();
  storedPicture_ = QImage();
  BackColor_ = kWhite;
  // Has to follow the loop, which gives BackColorGraph_ its default from the table.
  graph().setBackColor(BackColorGraph_);
}

// Fills the chart from the bag. Where a key is absent the default passed to read stands in, and
// for the members handled outside the table a value that does not convert leaves the member as it
// was.
void PressureChart::readProperties(const automation::PropertyBag& bag) {
  loading_ = true;
  // Row 8: the control's own surface, behind the chart picture.
  if (const auto surface = automation::cOleColor(bag.read(QStringLiteral("BackColor"), colour(kButtonFace))))
    setPalette(QPalette(canvas::toQColor(canvas::translateColor(surface.value()))));
  if (const auto axis = automation::cLng(bag.read(QStringLiteral("AxisY2"), 2))) AxisY2_ = axis.value();
  for (const BagEntry& entry : bagEntries())
    automation::setByName(this, QLatin1String(entry.property),
                          bag.read(QLatin1String(entry.key), entry.fallback));
  // Read without a default, so a bag with no picture yields nothing that converts to an image and
  // storedPicture_ stays unchanged.
  const QVariant picture = bag.read(QStringLiteral("Picture"));
  if (picture.canConvert<QImage>()) storedPicture_ = picture.value<QImage>();
  const QVariant printer = bag.read(QStringLiteral("vsp"));
  if (printer.canConvert<QObject*>()) vsp_ = printer.value<QObject*>();
  // The key is read a second time with another default. A stored colour reaches both the palette
  // and BackColor_, while a bag without the key gives the surface kButtonFace and BackColor_
  // white.
  if (const auto back = automation::cOleColor(bag.read(QStringLiteral("BackColor"), colour(kWhite))))
    BackColor_ = back.value();
  const QVariant font = bag.read(QStringLiteral("Font"), QApplication::font());
  if (font.canConvert<QFont>()) Font_ = font.value<QFont>();
  // Cleared only after the last member is in place, so the whole load counts as one loading phase.
  loading_ = false;
}

// The counterpart of readProperties: keys and defaults have to match those used there, because a
// value left out as equal to its default comes back as the default of the load.
void PressureChart::writeProperties(automation::PropertyBag& bag) const {
  // "BackColor" has two defaults: its value equals at most one, so it is always stored.
  bag.write(QStringLiteral("BackColor"), colour(BackColor_), QVariant());
  bag.write(QStringLiteral("AxisY2"), QVariant(AxisY2_), QVariant(qint32(2)));
  // No default is passed, because the load falls back on the application font, which can differ
  // from one host to another.
  bag.write(QStringLiteral("Font"), Font_, QVariant());
  // A null picture or printer is left out altogether; the load then finds no convertible value and
  // keeps what the member holds.
  if (!storedPicture_.isNull()) bag.write(QStringLiteral("Picture"), storedPicture_, QVariant());
  if (vsp_) bag.write(QStringLiteral("vsp"), QVariant::fromValue<QObject*>(vsp_.data()), QVariant());
  for (const BagEntry& entry : bagEntries()) {
    if (entry.loadOnly) continue;
    // Writes under the bag key but reads under the property name; the two differ in case for
    // entries such as "sd" and "SD".
    bag.write(QLatin1String(entry.key), bagValue(this, entry.property), entry.fallback);
  }
}

}  // namespace zevaro::charts
