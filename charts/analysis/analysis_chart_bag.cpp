// Defaults of a new analysis chart and its saved form in the host's property bag.
#include <QApplication>
#include <QBuffer>
#include <QMetaProperty>
#include <optional>
#include <vector>

#include "charts/analysis/analysis_chart.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/property_bag.h"

namespace zevaro::charts {

namespace {

// Gives an analysis chart its starting property values and moves its settings to and from a
// property bag. One static table, bagKeys(), drives all three passes: initProperties applies
// starting values, readProperties applies stored values or defaults, and writeProperties saves the
// current ones. Entries tagged with a Special kind get a branch of their own in the switches where
// their handling differs. Table order counts, since BackColor and Font occur twice and the later
// entry follows up on the earlier one. loading_ is up while properties are set by name and down
// again afterwards.
struct BagEntry {
  // Must match the declared property exactly, case included, because bagValue looks it up with
  // indexOfProperty. Empty for entries whose branch needs no property name.
  const char* property;
  // Can differ from the property by more than case: EditOnClick is stored as EditOnPopup. Changing
  // a key cuts the link to bags already saved.
  const char* key;
  // Show24hMode is the one Special::None entry without a value here, so initProperties passes over
  // it.
  std::optional<QVariant> initial;  // value of a new instance; none: not set
  // Differs from initial for BackColorGraph: a new chart has 0x00C0C0C0, while a bag without the
  // key yields kWindow.
  QVariant fallback;                // the bag default
};

// Holds a short, not an int, so the variant keeps a 16-bit type; v must fit in that range.
QVariant i16(int v) {
  return QVariant::fromValue<short>(short(v));
}
// Unsigned, so system colours with the high bit set do not turn negative. Red sits in the low
// byte: 0x000000FF is red and 0x00FF0000 is blue.
QVariant colour(quint32 v) {
  return QVariant::fromValue<quint32>(v);
}

// A time is a fraction of a day: 86399 of 86400 seconds gives this value.
constexpr double kEndOfDay = 0.999988425925926;  // 23:59:59
// The high bit marks a system colour index instead of an RGB value, so it has to go through
// translateColor before it can be painted.
constexpr quint32 kButtonFace = 0x8000000F;
constexpr quint32 kWindow = 0x80000005;
constexpr quint32 kWhite = 0x00FFFFFF;

// Special keys: the control's own background (first "BackColor"), the font
// keys, the picture and the printer are handled apart, at their places.
enum class Special { None, Surface, Font, FontName, FontSize, BorderStyle, Picture, Printer };

// A row written with the inner braces alone keeps special at None and is handled by property name.
struct Key {
  BagEntry entry;
  Special special = Special::None;
};

// Every saved key in reading order, with its value of a new instance and its default.
const std::vector<Key>& bagKeys() {
  // Built on the first call and shared by every chart, so nothing that can change at run time
  // belongs in it; the font default is therefore left empty here.
  static const std::vector<Key> keys = {
      {{"bgShowTargetArea", "bgShowTargetArea", true, true}},
      {{"ShowGridX", "ShowGridX", true, true}},
      {{"ShowGridY", "ShowGridY", true, true}},
      {{"ShowMarquee", "ShowMarquee", true, true}},
      {{"bgHypo", "BGHypo", i16(50), i16(50)}},
      {{"bgHyper", "BGHyper", i16(170), i16(170)}},
      {{"datefrom", "DateFrom", 0.0, 0.0}},
      {{"DateUntil", "DateUntil", 0.0, 0.0}},
      {{"bgTargetmin", "BGTargetMin", i16(70), i16(70)}},
      {{"bgTargetmax", "BGTargetMax", i16(140), i16(140)}},
      {{"colorBGTargetArea", "colorBGTargetArea", colour(0x08000000), colour(0x08000000)}},
      {{"CurrentDate", "CurrentDate", 0.0, 0.0}},
      {{"DisplayMaxBG", "DisplayMaxBG", i16(0), i16(0)}},
      {{"", "BackColor", std::nullopt, colour(kButtonFace)}, Special::Surface},
      {{"AxisY2", "AxisY2", 2, 2}},
      {{"colorBGHypo", "colorBGHypo", colour(0x00FFFF00), colour(0x00FFFF00)}},
      {{"colorBGHyper", "colorBGHyper", colour(0x000000FF), colour(0x000000FF)}},
      {{"colorBGTarget", "colorBGTarget", colour(0x0000FFFF), colour(0x0000FFFF)}},
      {{"ConnectBG", "ConnectBG", true, true}},
      {{"colorBGLine", "colorBGLine", colour(0), colour(0)}},
      {{"Font", "Font", std::nullopt, QVariant()}, Special::Font},
      {{"ShowDataToolTip", "ShowDataToolTip", true, true}},
      {{"AxisY", "AxisY", 0, 0}},
      {{"Zoom", "Zoom", true, true}},
      {{"PatientID", "PatientID", i16(0), i16(0)}},
      {{"ShowGlucose", "ShowGlucose", true, true}},
      {{"ShowIntakes", "ShowIntakes", true, true}},
      {{"ShowMedicalData", "ShowMedicalData", true, true}},
      {{"ShowActivities", "ShowActivities", i16(0), i16(0)}},
      {{"ShowInsulin1", "ShowInsulin1", true, true}},
      {{"ShowInsulin2", "ShowInsulin2", true, true}},
      {{"ShowInsulinRapid", "ShowInsulinRapid", true, true}},
      {{"colorInsulin1", "colorInsulin1", colour(0x0000FF00), colour(0x0000FF00)}},
      {{"colorInsulin2", "colorInsulin2", colour(0x00FFFFFF), colour(0x00FFFFFF)}},
      {{"colorInsulinRapid", "colorInsulinRapid", colour(0x00FF00FF), colour(0x00FF00FF)}},
      {{"colorIntakes", "colorIntakes", colour(0x00FF0000), colour(0x00FF0000)}},
      {{"", "Picture", std::nullopt, QVariant()}, Special::Picture},
      {{"BackColor", "BackColor", colour(kWhite), colour(kWhite)}},
      {{"graphtype", "GraphType", i16(0), i16(0)}},
      {{"Days", "Days", QStringLiteral("0"), QStringLiteral("0")}},
      {{"TimeFrom", "TimeFrom", 0.0, 0.0}},
      {{"TimeUntil", "TimeUntil", kEndOfDay, kEndOfDay}},
      {{"colorGrid", "colorGrid", colour(0), colour(0)}},
      {{"", "Printer", std::nullopt, QVariant()}, Special::Printer},
      {{"bgUnit", "BGUnit", i16(0), i16(0)}},
      {{"nBG", "nBG", i16(0), i16(0)}},
      {{"sd", "SD", i16(0), i16(0)}},
      {{"nBGHypo", "nBGHypo", i16(0), i16(0)}},
      {{"nBGHyper", "nBGHyper", i16(0), i16(0)}},
      {{"nBGTarget", "nBGTarget", i16(0), i16(0)}},
      {{"BGAVG", "BGAVG", i16(0), i16(0)}},
      {{"ShowGlucoseHypoLine", "ShowGlucoseHypoLine", true, true}},
      {{"ShowGlucoseHyperLine", "ShowGlucoseHyperLine", true, true}},
      {{"BackColorGraph", "BackColorGraph", colour(0x00C0C0C0), colour(kWindow)}},
      {{"BorderStyle", "BorderStyle", std::nullopt, i16(0)}, Special::BorderStyle},
      {{"fontname", "FontName", std::nullopt, QString()}, Special::FontName},
      {{"fontsize", "FontSize", std::nullopt, QVariant(0.0f)}, Special::FontSize},
      {{"Font", "Font", std::nullopt, QVariant()}, Special::Font},
      {{"DatabaseName", "DatabaseName", QString(), QString()}},
      {{"bgscalemax", "bgScaleMax", i16(300), i16(300)}},
      {{"bgAutoScale", "bgAutoScale", false, false}},
      {{"Criteria", "Criteria", QString(), QString()}},
      {{"CurrentID", "CurrentID", 0, 0}},
      {{"CurrentDataType", "CurrentDataType", i16(0), i16(0)}},
      {{"AllowCustomize", "AllowCustomize", true, true}},
      {{"AllowAddNew", "AllowAddNew", false, false}},
      {{"AllowEdit", "AllowEdit", true, true}},
      {{"AllowDelete", "AllowDelete", true, true}},
      {{"ConfirmDelete", "ConfirmDelete", true, true}},
      {{"EditOnClick", "EditOnPopup", true, true}},
      {{"ShowGlucoseAVGLine", "ShowGlucoseAVGLine", false, false}},
      {{"AllowFullScreen", "AllowFullScreen", false, false}},
      {{"ShowHypoLine", "ShowHypoLine", false, false}},
      {{"ShowHyperLine", "ShowHyperline", false, false}},
      {{"lstEvents", "lstEvents", QString(), QString()}},
      {{"ShowGlucoseMinLine", "ShowGlucoseMinLine", false, false}},
      {{"ShowGlucoseMaxLine", "ShowGlucoseMaxLine", false, false}},
      {{"ProfiMode", "ProfiMode", false, false}},
      {{"Show24hMode", "Show24hMode", std::nullopt, true}},
  };
  return keys;
}

// A value read back for the bag: enumerations as their number.
QVariant bagValue(const QObject* object, const char* name) {
  // An unknown name gives index -1, an invalid property and so an empty value rather than an
  // error.
  const QMetaObject* meta = object->metaObject();
  const QMetaProperty property = meta->property(meta->indexOfProperty(name));
  QVariant value = property.read(object);
  if (property.isEnumType()) return QVariant(value.toInt());
  return value;
}

// Asked for at each use, so the default follows the application's font at that moment.
QVariant ambientFont() {
  return QApplication::font();
}

}  // namespace

void AnalyzingChart::initProperties() {
  loading_ = true;
  // Special entries are left alone here, even those that readProperties sets by name.
  for (const Key& key : bagKeys())
    if (key.special == Special::None && key.entry.initial)
      automation::setByName(this, QLatin1String(key.entry.property), *key.entry.initial);
  loading_ = false;
  // Properties without a key.
  ShowGlucoseCont_ = false;
  ShowDots_ = true;
  ShowBars_ = false;
  StartTime_ = 0;
  UserEventList_.clear();
  LockImportedData_ = false;
  CurrentBG_ = 0;
  nDays_ = 0;
  storedPicture_ = QImage();
}

void AnalyzingChart::readProperties(const automation::PropertyBag& bag) {
  for (const Key& key : bagKeys()) {
    const QString name = QLatin1String(key.entry.key);
    // The table's font fallback is empty, so the application's font stands in for it when the key
    // is missing.
    const QVariant value = bag.read(name, key.special == Special::Font ? ambientFont() : key.entry.fallback);
    // Raised anew for each key, because the font branch lowers it midway.
    loading_ = true;
    switch (key.special) {
      case Special::None:
      case Special::BorderStyle:
      case Special::FontName:
      case Special::FontSize:
        // A stored value that does not convert leaves its property as it is.
        automation::setByName(this, QLatin1String(key.entry.property), value);
        break;
      case Special::Surface:
        // Changes the palette alone; BackColor_ is left to the second BackColor entry. Without a
        // stored key the two part ways: the palette gets the button face colour, the property
        // white.
        if (const auto surface = automation::cOleColor(value))
          setPalette(QPalette(canvas::toQColor(canvas::translateColor(surface.value()))));
        break;
      case Special::Picture:
        // Accepts an image as it is or the PNG bytes that writeProperties stores. Any other type,
        // such as the empty fallback, keeps the present picture; bytes that cannot be decoded give
        // a null image.
        if (value.metaType().id() == QMetaType::QImage)
          storedPicture_ = value.value<QImage>();
        else if (value.metaType().id() == QMetaType::QByteArray)
          storedPicture_ = QImage::fromData(value.toByteArray(), "PNG");
        break;
      case Special::Printer:
        // The empty fallback does not convert, so a missing key keeps the present printer.
        if (value.canConvert<QObject*>()) Printer_ = value.value<QObject*>();
        break;
      case Special::Font:
        // Unlike the other branches, setFont runs with the flag down. The second Font entry comes
        // after FontName and FontSize, so the whole font is applied last.
        loading_ = false;
        if (value.canConvert<QFont>()) setFont(value.value<QFont>());
        break;
    }
    loading_ = false;
  }
}

void AnalyzingChart::writeProperties(automation::PropertyBag& bag) const {
  bool fontWritten = false;
  for (const Key& key : bagKeys()) {
    const QString name = QLatin1String(key.entry.key);
    switch (key.special) {
      case Special::None:
        // The clock of the axis is read but never written.
        if (name == QLatin1String("Show24hMode")) break;
        // The second "BackColor" would take away the first one's value when it
        // equals this default: the key always holds the colour.
        if (name == QLatin1String("BackColor") &&
            automation::PropertyBag::equalsDefault(colour(BackColor_), key.entry.fallback))
          break;
        // A value equal to the fallback does not stay in the bag, so the fallback here has to be
        // the one readProperties uses.
        bag.write(name, bagValue(this, key.entry.property), key.entry.fallback);
        break;
      case Special::Surface:
        // With a white BackColor_, this call stores it and the second entry is skipped. With
        // kButtonFace, this call stores nothing, and the second entry does, since the colour is
        // not white.
        bag.write(name, colour(BackColor_), colour(kButtonFace));
        break;
      case Special::Font:
        // Compared with the application's font at saving time: a chart that uses that font takes
        // up whatever font the application has when it is loaded.
        bag.write(name, Font(), ambientFont());
        // The first font key is followed by the picture's font name and size.
        if (!fontWritten) {
          // The same two keys are written again at their own table entries, from the same getters.
          bag.write(QStringLiteral("FontName"), fontname(), QString());
          bag.write(QStringLiteral("FontSize"), fontsize(), QVariant(0.0f));
          fontWritten = true;
        }
        break;
      case Special::FontName:
        bag.write(name, fontname(), QString());
        break;
      case Special::FontSize:
        bag.write(name, fontsize(), QVariant(0.0f));
        break;
      case Special::BorderStyle:
        // Taken from the member and narrowed to a short, to match the type of the default.
        bag.write(name, i16(BorderStyle_), i16(0));
        break;
      case Special::Picture:
        // A null picture writes no key, which readProperties takes as no change.
        if (!storedPicture_.isNull()) {
          QByteArray png;
          QBuffer buffer(&png);
          buffer.open(QIODevice::WriteOnly);
          storedPicture_.save(&buffer, "PNG");
          bag.write(name, png, QVariant());
        }
        break;
      case Special::Printer:
        // Stores the object pointer itself, not the printer's settings, so it has meaning only
        // while that object lives.
        if (Printer_) bag.write(name, QVariant::fromValue<QObject*>(Printer_.data()), QVariant());
        break;
    }
  }
}

}  // namespace zevaro::charts
