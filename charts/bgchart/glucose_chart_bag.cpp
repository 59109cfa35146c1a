// Defaults of a new glucose chart and its saved form in the host's property bag.
#include <QApplication>
#include <QBuffer>
#include <QMetaProperty>
#include <array>

#include "charts/bgchart/glucose_chart.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/property_bag.h"

namespace zevaro::charts {

namespace {

// Gives a new chart its default properties, loads them from the host's property bag and writes
// them back. The table in bagEntries() drives all three: a row ties a property name to its bag
// key, its fallback and a saving rule, and values pass by name through setByName and the Qt
// meta-object. A few properties are handled by hand after the table loops. When saving, the keys
// in kAlwaysFirst go out first and the table pass then adds the rest that differ from their
// fallback. While table values are assigned, loading_ is raised.
enum class Saved { Always, IfNotDefault, NeverWritten };

// One row of the table. The property name must match the meta-object's spelling exactly, case
// included, while the key is the spelling used in the bag, so the two may differ, as in bgHypo and
// BGHypo.
struct BagEntry {
  const char* property;
  const char* key;
  QVariant fallback;  // the bag default
  Saved saved;
};

// Makes a variant that holds a short, not an int. The cast cuts to 16 bits, so table values must
// lie between -32768 and 32767.
QVariant i16(int v) {
  return QVariant::fromValue<short>(short(v));
}
// Kept unsigned so that a value with the top bit set, such as kButtonFace, does not turn negative.
QVariant colour(quint32 v) {
  return QVariant::fromValue<quint32>(v);
}
QVariant date(double v) {
  return QVariant(v);
}

// A date is a count of days whose fraction is the time of day, so this is 86399 / 86400. As the
// fallback of TimeUntil it lets the daily window run to the last second.
constexpr double kEndOfDay = 0.999988425925926;  // 23:59:59
// The high bit marks an OLE system colour, not an RGB value, which is why readProperties sends the
// surface colour through translateColor before it reaches the palette.
constexpr quint32 kButtonFace = 0x8000000F;

// Every saved property in the order of the control's interface. AxisY2,
// AllowAddBG, Font, Picture, BackColor and vsp have rules of their own and are
// handled apart.
const std::vector<BagEntry>& bagEntries() {
  // Built on the first call and kept for the life of the program, so references to its rows stay
  // valid. A fallback is part of the saved format: a BGDotSize of 1 is left out of the bag, so
  // changing that fallback to 2 would make charts saved earlier load with 2.
  static const std::vector<BagEntry> entries = {
      {"bgShowTargetArea", "bgShowTargetArea", true, Saved::Always},
      {"ShowGridX", "ShowGridX", true, Saved::Always},
      {"ShowGridY", "ShowGridY", true, Saved::Always},
      {"ShowMarquee", "ShowMarquee", true, Saved::Always},
      {"bgHypo", "BGHypo", i16(50), Saved::Always},
      {"bgHyper", "BGHyper", i16(170), Saved::Always},
      {"datefrom", "DateFrom", date(0), Saved::Always},
      {"DateUntil", "DateUntil", date(0), Saved::Always},
      {"bgTargetmin", "BGTargetMin", i16(70), Saved::Always},
      {"bgTargetmax", "BGTargetMax", i16(140), Saved::Always},
      {"colorBGTargetArea", "colorBGTargetArea", colour(0x08000000), Saved::Always},
      {"CurrentDate", "CurrentDate", date(0), Saved::IfNotDefault},
      {"DisplayMaxBG", "DisplayMaxBG", i16(0), Saved::IfNotDefault},
      {"colorBGHypo", "colorBGHypo", colour(0x00FFFF00), Saved::IfNotDefault},
      {"colorBGHyper", "colorBGHyper", colour(0x000000FF), Saved::IfNotDefault},
      {"colorBGTarget", "colorBGTarget", colour(0x0000FFFF), Saved::IfNotDefault},
      {"DatabaseName", "DatabaseName", QString(), Saved::Always},
      {"ConnectBG", "ConnectBG", true, Saved::IfNotDefault},
      {"colorBGLine", "colorBGLine", colour(0), Saved::IfNotDefault},
      {"ShowDataToolTip", "ShowDataToolTip", true, Saved::IfNotDefault},
      {"AxisY", "AxisY", 0, Saved::IfNotDefault},
      {"BackColorGraph", "BackColorGraph", colour(0x00C0C0C0), Saved::IfNotDefault},
      {"Zoom", "Zoom", true, Saved::IfNotDefault},
      {"PatientID", "PatientID", i16(0), Saved::IfNotDefault},
      {"ShowGlucose", "ShowGlucose", true, Saved::IfNotDefault},
      {"ShowIntakes", "ShowIntakes", true, Saved::IfNotDefault},
      {"ShowMedicalData", "ShowMedicalData", true, Saved::IfNotDefault},
      {"ShowActivities", "ShowActivities", i16(0), Saved::IfNotDefault},
      {"ShowInsulin1", "ShowInsulin1", true, Saved::IfNotDefault},
      {"ShowInsulin2", "ShowInsulin2", true, Saved::IfNotDefault},
      {"ShowInsulinRapid", "ShowInsulinRapid", true, Saved::IfNotDefault},
      {"colorInsulin1", "colorInsulin1", colour(0x0000FF00), Saved::IfNotDefault},
      {"colorInsulin2", "colorInsulin2", colour(0x00FFFFFF), Saved::IfNotDefault},
      {"colorInsulinRapid", "colorInsulinRapid", colour(0x00FF00FF), Saved::IfNotDefault},
      {"bgUnit", "bgUnit", 0, Saved::IfNotDefault},
      {"colorIntakes", "colorIntakes", colour(0x00FF0000), Saved::IfNotDefault},
      {"fontname", "FontName", QString(), Saved::IfNotDefault},
      {"fontsize", "FontSize", QVariant(0.0f), Saved::IfNotDefault},
      {"ChartTypeBG", "ChartTypeBG", 0, Saved::IfNotDefault},
      {"ShowGlucoseHypoLine", "ShowGlucoseHypoLine", true, Saved::IfNotDefault},
      {"ShowGlucoseHyperLine", "ShowGlucoseHyperLine", true, Saved::IfNotDefault},
      {"ShowSD", "ShowSD", false, Saved::IfNotDefault},
      {"nBG", "nBG", i16(0), Saved::IfNotDefault},
      {"BGAVG", "BGAVG", i16(0), Saved::IfNotDefault},
      {"sd", "SD", i16(0), Saved::IfNotDefault},
      {"nBGHyper", "nBGHyper", i16(0), Saved::NeverWritten},
      {"nBGTarget", "nBGTarget", i16(0), Saved::NeverWritten},
      {"nBGHypo", "nBGHypo", i16(0), Saved::NeverWritten},
      {"BGDotSize", "BGDotSize", i16(1), Saved::IfNotDefault},
      {"bgAutoScale", "bgAutoScale", false, Saved::IfNotDefault},
      {"bgscalemax", "bgScaleMax", i16(300), Saved::IfNotDefault},
      {"TimeFrom", "TimeFrom", date(0), Saved::IfNotDefault},
      {"TimeUntil", "TimeUntil", date(kEndOfDay), Saved::IfNotDefault},
      {"Criteria", "Criteria", QString(), Saved::IfNotDefault},
      {"Days", "Days", QString(), Saved::IfNotDefault},
      {"ActionOnRightMouseClick", "ActionOnRightMouseClick", 0, Saved::IfNotDefault},
      {"IGBUAvg", "IGBUAvg", false, Saved::IfNotDefault},
      {"CurrentID", "CurrentID", 0, Saved::IfNotDefault},
      {"CurrentDataType", "CurrentDataType", 0, Saved::IfNotDefault},
      {"AllowCustomize", "AllowCustomize", true, Saved::IfNotDefault},
      {"AllowDelete", "AllowDelete", true, Saved::IfNotDefault},
      {"AllowEdit", "AllowEdit", true, Saved::IfNotDefault},
      {"AllowAddNew", "AllowAddNew", true, Saved::IfNotDefault},
      {"ConfirmDelete", "ConfirmDelete", true, Saved::IfNotDefault},
      {"AllowAddInsulin", "AllowAddInsulin", true, Saved::IfNotDefault},
      {"AllowAddIntakes", "AllowAddIntakes", true, Saved::IfNotDefault},
      {"AllowAddSport", "AllowAddSport", true, Saved::IfNotDefault},
      {"AllowAddPressure", "AllowAddPressure", false, Saved::IfNotDefault},
      {"AllowAddMedical", "AllowAddMedical", true, Saved::IfNotDefault},
      {"EditOnClick", "EditOnClick", true, Saved::IfNotDefault},
      {"EditOnDblclick", "EditOnDblclick", true, Saved::IfNotDefault},
      {"AllowFullScreen", "AllowFullscreen", false, Saved::IfNotDefault},
      {"lstEvents", "lstEvents", QString(), Saved::IfNotDefault},
      {"ShowGlucoseMaxLine", "ShowGlucoseMaxLine", false, Saved::IfNotDefault},
      {"ShowGlucoseMinLine", "ShowGlucoseMinLine", false, Saved::IfNotDefault},
      {"ShowGlucoseAVGLine", "ShowGlucoseAVGLine", false, Saved::IfNotDefault},
      {"FlipInsulin", "FlipInsulin", false, Saved::IfNotDefault},
  };
  return entries;
}

// The twelve keys written first, each with its value whatever it is.
constexpr std::array<const char*, 12> kAlwaysFirst = {
    "DateFrom",     "DateUntil", "ColorBGTargetArea", "bgShowTargetArea", "BGTargetMin", "BGTargetMax",
    "DatabaseName", "BGHypo",    "BGHyper",           "ShowMarquee",      "ShowGridX",   "ShowGridY"};

// A value read back for the bag: enumerations as their number.
QVariant bagValue(const QObject* object, const char* name) {
  // Finds the property by its exact name; an unknown name gives an invalid variant, not an error.
  // Enumerations become an int so that they can be compared with plain fallbacks such as the 0 of
  // bgUnit.
  const QMetaObject* meta = object->metaObject();
  const QMetaProperty property = meta->property(meta->indexOfProperty(name));
  QVariant value = property.read(object);
  if (property.isEnumType()) return QVariant(value.toInt());
  return value;
}

// A write that leaves the bag as it is when the value equals its default (a
// value already written under the key stays).
void writeUnlessDefault(automation::PropertyBag& bag, const QString& key, const QVariant& value,
                        const QVariant& fallback) {
  if (!automation::PropertyBag::equalsDefault(value, fallback)) bag.write(key, value, fallback);
}

}  // namespace

// Sends the table fallbacks through setByName, then sets the special properties directly in their
// fields. The graph colour comes last because it uses BackColorGraph_, whose default of 0x00C0C0C0
// is assigned in the loop.
void GlucoseChart::initProperties() {
  for (const BagEntry& entry : bagEntries()) {
    if (entry.saved == Saved::NeverWritten) continue;  // they stay empty in a new instance
    loading_ = true;
    automation::setByName(this, QLatin1String(entry.property), entry.fallback);
    loading_ = false;
  }
  AxisY2_ = 2;
  AllowAddBG_ = 255;
  Font_ = QApplication::font();
  storedPicture_ = QImage();
  BackColor_ = 0x00FFFFFF;
  graph().setBackColor(BackColorGraph_);
}

// Loads every row, with the fallback standing in for an absent key. Unlike initProperties it does
// not skip the NeverWritten rows, so nBGHyper, nBGTarget and nBGHypo receive 0 here when the bag
// lacks them, while in a new chart they stay empty.
void GlucoseChart::readProperties(const automation::PropertyBag& bag) {
  loading_ = true;
  for (const BagEntry& entry : bagEntries())
    automation::setByName(this, QLatin1String(entry.property),
                          bag.read(QLatin1String(entry.key), entry.fallback));

  // A value that cannot be converted leaves the field as it was.
  if (const auto axis = automation::cLng(bag.read(QStringLiteral("AxisY2"), 2))) AxisY2_ = axis.value();
  // The bag may hold a boolean or a number. An absent key reads as true and gives 255, a stored
  // false gives 0, and a number that cByte accepts, say 7, is kept as 7. Anything else leaves the
  // field unchanged.
  const QVariant addBG = bag.read(QStringLiteral("AllowAddBG"), true);
  if (addBG.metaType().id() == QMetaType::Bool) {
    AllowAddBG_ = addBG.toBool() ? 255 : 0;
  } else if (const auto byte = automation::cByte(addBG)) {
    AllowAddBG_ = byte.value();
  }
  // Accepts an image object as well as the PNG bytes that writeProperties stores. An absent key
  // leaves the stored picture alone, but bytes that do not decode replace it with a null image.
  const QVariant picture = bag.read(QStringLiteral("Picture"));
  if (picture.metaType().id() == QMetaType::QImage) {
    storedPicture_ = picture.value<QImage>();
  } else if (picture.metaType().id() == QMetaType::QByteArray) {
    storedPicture_ = QImage::fromData(picture.toByteArray(), "PNG");
  }
  // Only the pointer is taken over. writeProperties has no counterpart for this key.
  const QVariant printer = bag.read(QStringLiteral("vsp"));
  if (printer.canConvert<QObject*>()) vsp_ = printer.value<QObject*>();
  // The control's own surface, then the property.
  if (const auto surface = automation::cOleColor(bag.read(QStringLiteral("BackColor"), colour(kButtonFace))))
    setPalette(QPalette(canvas::toQColor(canvas::translateColor(surface.value()))));
  // The same key is read a second time with another fallback. If it is absent, the palette gets
  // the button face while BackColor_ becomes white; if it is present, both follow the stored
  // colour.
  if (const auto back = automation::cOleColor(bag.read(QStringLiteral("BackColor"), colour(0x00FFFFFF))))
    BackColor_ = back.value();
  loading_ = false;

  // The font is assigned through its write, which marks it changed.
  const QVariant font = bag.read(QStringLiteral("Font"), QApplication::font());
  if (font.canConvert<QFont>()) setFont(font.value<QFont>());
}

// Writes in three steps: the fixed first keys, the table rows, then the special properties. The
// Always rule is not tested here; a row is written regardless of its value because its key stands
// in kAlwaysFirst, so a new Always row needs an entry there too.
void GlucoseChart::writeProperties(automation::PropertyBag& bag) const {
  const GlucoseChart* self = this;
  for (const char* key : kAlwaysFirst) {
    for (const BagEntry& entry : bagEntries()) {
      // Case is ignored because the list says ColorBGTargetArea where the table says
      // colorBGTargetArea; an exact match would drop that key from this pass. The list's spelling
      // is the one written.
      if (QLatin1String(entry.key).compare(QLatin1String(key), Qt::CaseInsensitive) == 0)
        bag.write(QLatin1String(key), bagValue(self, entry.property), QVariant());
    }
  }
  for (const BagEntry& entry : bagEntries()) {
    if (entry.saved == Saved::NeverWritten) continue;
    // The twelve first keys come round again. A BGHypo of 50 equals its fallback and keeps the
    // value from the first pass, while 60 is written a second time with the same value.
    writeUnlessDefault(bag, QLatin1String(entry.key), bagValue(self, entry.property), entry.fallback);
  }
  // AxisY2 is saved as the number it is stored as.
  writeUnlessDefault(bag, QStringLiteral("AxisY2"), QVariant(AxisY2_), QVariant(qint32(2)));
  // Value and fallback are both bytes, so like is compared with like. Leaving out 255 is sound
  // because readProperties turns an absent key into 255.
  writeUnlessDefault(bag, QStringLiteral("AllowAddBG"), QVariant::fromValue<uchar>(AllowAddBG_),
                     QVariant::fromValue<uchar>(255));
  bag.write(QStringLiteral("Font"), Font_, QVariant());
  // The picture goes into the bag as the bytes of a PNG image, a value every bag can keep.
  if (!storedPicture_.isNull()) {
    // The buffer writes into this array without owning it, so the array is declared first and
    // outlives it.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    storedPicture_.save(&buffer, "PNG");
    bag.write(QStringLiteral("Picture"), png, QVariant());
  }
  // Two writes mirror the two reads of this key. White equals the second fallback but not the
  // button face, so this first call still hands it to the bag; without it a white chart would load
  // with a button-face surface.
  bag.write(QStringLiteral("BackColor"), colour(BackColor_), colour(kButtonFace));
  writeUnlessDefault(bag, QStringLiteral("BackColor"), colour(BackColor_), colour(0x00FFFFFF));
}

}  // namespace zevaro::charts
