// Defaults of a new insulin graph and its saved form in the host's property bag.
#include <QApplication>
#include <QBuffer>
#include <QMetaProperty>
#include <vector>

#include "charts/iggraph/insulin_graph.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/property_bag.h"

namespace zevaro::charts {

namespace {

struct BagEntry {
  const char* property;
  const char* key;
  QVariant fallback;  // value of a new instance and the bag default
};

QVariant i16(int v) {
  return QVariant::fromValue<short>(short(v));
}
QVariant colour(quint32 v) {
  return QVariant::fromValue<quint32>(v);
}

constexpr double kEndOfDay = 0.999988425925926;  // 23:59:59
constexpr quint32 kButtonFace = 0x8000000F;
constexpr quint32 kWhite = 0x00FFFFFF;
constexpr qint32 kAxisY2Default = 2;

// Every saved property in the order of the control's interface. AxisY2, Font,
// Picture, BackColor and vsp have rules of their own and are handled apart.
const std::vector<BagEntry>& bagEntries() {
  static const std::vector<BagEntry> entries = {
      {"ShowGridX", "ShowGridX", true},
      {"ShowGridY", "ShowGridY", true},
      {"ShowMarquee", "ShowMarquee", true},
      {"datefrom", "DateFrom", 0.0},
      {"DateUntil", "DateUntil", 0.0},
      {"CurrentDate", "CurrentDate", 0.0},
      {"DatabaseName", "DatabaseName", QString()},
      {"ShowDataToolTip", "ShowDataToolTip", true},
      {"AxisY", "AxisY", 0},
      {"BackColorGraph", "BackColorGraph", colour(0x00C0C0C0)},
      {"Zoom", "Zoom", true},
      {"PatientID", "PatientID", i16(0)},
      {"ShowIntakes", "ShowIntakes", true},
      {"ShowMedicalData", "ShowMedicalData", true},
      {"ShowActivities", "ShowActivities", i16(0)},
      {"ShowInsulin1", "ShowInsulin1", true},
      {"ShowInsulin2", "ShowInsulin2", true},
      {"ShowInsulinRapid", "ShowInsulinRapid", true},
      {"colorInsulin1", "colorInsulin1", colour(0x0000FF00)},
      {"colorInsulin2", "colorInsulin2", colour(0x00FFFFFF)},
      {"colorInsulinRapid", "colorInsulinRapid", colour(0x00FF00FF)},
      {"colorIntakes", "colorIntakes", colour(0x00FF0000)},
      {"fontname", "FontName", QString()},
      {"fontsize", "FontSize", QVariant(0.0f)},
      {"ShowCartridge", "ShowCartridge", true},
      {"ShowBattery", "ShowBattery", true},
      {"ShowSD", "ShowSD", false},
      {"nIG", "nIG", i16(0)},
      {"IGAVG", "IGAVG", i16(0)},
      {"sd", "SD", i16(0)},
      {"TimeFrom", "TimeFrom", 0.0},
      {"TimeUntil", "TimeUntil", kEndOfDay},
      {"Criteria", "Criteria", QString()},
      {"Days", "Days", QString()},
      {"ActionOnRightMouseClick", "ActionOnRightMouseClick", 0},
      {"IGBUAvg", "IGBUAvg", false},
      {"CurrentID", "CurrentID", 0},
      {"CurrentDataType", "CurrentDataType", 0},
      {"AllowCustomize", "AllowCustomize", true},
      {"AllowDelete", "AllowDelete", true},
      {"AllowEdit", "AllowEdit", true},
      {"AllowAddNew", "AllowAddNew", true},
      {"ConfirmDelete", "ConfirmDelete", true},
      {"AllowAddIntakes", "AllowAddIntakes", true},
      {"AllowAddSport", "AllowAddSport", true},
      {"AllowAddPressure", "AllowAddPressure", false},
      {"AllowAddMedical", "AllowAddMedical", true},
      {"EditOnClick", "EditOnClick", true},
      {"EditOnDblclick", "EditOnDblclick", true},
      {"AllowFullScreen", "AllowFullscreen", false},
      {"lstEvents", "lstEvents", QString()},
      {"AllowAddBG", "AllowAddBG", false},
      {"AllowAddInsulin", "AllowAddInsulin", false},
      {"ChartTypeIG", "ChartTypeIG", i16(0)},
      {"igUnit", "igUnit", i16(0)},
      {"DisplayMaxIG", "DisplayMaxIG", i16(0)},
      {"colorIGLine", "colorIGLine", i16(0)},
      {"IGDotSize", "IGDotSize", i16(0)},
      {"igScaleMax", "igScaleMax", i16(0)},
      {"igAutoScale", "igAutoScale", false},
      {"ShowTube", "ShowTube", false},
  };
  return entries;
}

// A value read back for the bag: enumerations as their number.
QVariant bagValue(const QObject* object, const char* name) {
  const QMetaObject* meta = object->metaObject();
  const QMetaProperty property = meta->property(meta->indexOfProperty(name));
  QVariant value = property.read(object);
  if (property.isEnumType()) return QVariant(value.toInt());
  return value;
}

}  // namespace

void InsulinGraph::initProperties() {
  loading_ = true;
  for (const BagEntry& entry : bagEntries())
    automation::setByName(this, QLatin1String(entry.property), entry.fallback);
  loading_ = false;
  AxisY2_ = kAxisY2Default;
  Font_ = QApplication::font();
  storedPicture_ = QImage();
  BackColor_ = kWhite;
  graph().setBackColor(BackColorGraph_);
}

void InsulinGraph::readProperties(const automation::PropertyBag& bag) {
  loading_ = true;
  // A stored value that does not convert leaves its property as it is.
  for (const BagEntry& entry : bagEntries())
    automation::setByName(this, QLatin1String(entry.property),
                          bag.read(QLatin1String(entry.key), entry.fallback));
  if (const auto axis = automation::cLng(bag.read(QStringLiteral("AxisY2"), kAxisY2Default)))
    AxisY2_ = axis.value();
  const QVariant picture = bag.read(QStringLiteral("Picture"));
  if (picture.metaType().id() == QMetaType::QImage) {
    storedPicture_ = picture.value<QImage>();
  } else if (picture.metaType().id() == QMetaType::QByteArray) {
    storedPicture_ = QImage::fromData(picture.toByteArray(), "PNG");
  }
  const QVariant printer = bag.read(QStringLiteral("vsp"));
  if (printer.canConvert<QObject*>()) vsp_ = printer.value<QObject*>();
  // The control's own surface, then the property.
  if (const auto surface = automation::cOleColor(bag.read(QStringLiteral("BackColor"), colour(kButtonFace))))
    setPalette(QPalette(canvas::toQColor(canvas::translateColor(surface.value()))));
  if (const auto back = automation::cOleColor(bag.read(QStringLiteral("BackColor"), colour(kWhite))))
    BackColor_ = back.value();
  loading_ = false;

  // The font is assigned through its write, which marks it changed.
  const QVariant font = bag.read(QStringLiteral("Font"), QApplication::font());
  if (font.canConvert<QFont>()) setFont(font.value<QFont>());
}

void InsulinGraph::writeProperties(automation::PropertyBag& bag) const {
  for (const BagEntry& entry : bagEntries())
    bag.write(QLatin1String(entry.key), bagValue(this, entry.property), entry.fallback);
  bag.write(QStringLiteral("AxisY2"), QVariant(AxisY2_), QVariant(kAxisY2Default));
  bag.write(QStringLiteral("Font"), Font_, QApplication::font());
  // The picture goes into the bag as the bytes of a PNG image, a value every bag can keep.
  if (!storedPicture_.isNull()) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    storedPicture_.save(&buffer, "PNG");
    bag.write(QStringLiteral("Picture"), png, QVariant());
  }
  // Written twice with the two defaults it is read with, so it is always stored.
  bag.write(QStringLiteral("BackColor"), colour(BackColor_), colour(kButtonFace));
  // The second write leaves the first one's value stored when it equals its default.
  if (!automation::PropertyBag::equalsDefault(colour(BackColor_), colour(kWhite)))
    bag.write(QStringLiteral("BackColor"), colour(BackColor_), colour(kWhite));
}

}  // namespace zevaro::charts
