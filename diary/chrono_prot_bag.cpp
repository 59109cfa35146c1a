// Defaults of a new protocol and its saved form in the host's property bag.
#include <QApplication>

#include "diary/chrono_prot.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/property_bag.h"
#include "platform/canvas/ole_color.h"
#include "platform/grid/unbound_grid.h"

namespace zevaro::diary {

namespace {

using automation::PropertyBag;

// Fixes the variant's type for field and default alike: a literal such as 0x00FFFF is an int by
// itself, so without this the two could reach the bag as different types.
QVariant colour(quint32 v) {
  return QVariant::fromValue<quint32>(v);
}
// The same for 16-bit numbers, which would otherwise become int variants. Only values from -32768
// to 32767 keep their number in the cast.
QVariant i16(int v) {
  return QVariant::fromValue<short>(short(v));
}

// An OLE colour with the high bit set names an entry of the system palette, so this default
// follows the desktop's colours, while the two below are fixed.
constexpr quint32 kButtonFace = 0x8000000F;
constexpr quint32 kSelectedBack = 0x808080;
constexpr quint32 kSelectedFore = 0xFFFFFF;

// Reads one property into a field of whatever type accepts the converter's result. The assignment
// comes after orThrow returns, so a value that can't be converted leaves the field as it was.
template <typename T, typename Convert>
void readPlain(const PropertyBag& bag, const char* key, const QVariant& fallback, T& field, Convert convert) {
  const auto converted = convert(bag.read(QString::fromLatin1(key), fallback));
  // A value of the wrong kind is an error passed to the host.
  field = converted.orThrow();
}

}  // namespace

// The font depends on the running application and so is asked for here. readProperties and
// writeProperties use the same call as their default, and the three must stay in step.
void ChronoProt::initProperties() {
  Font_ = QApplication::font();
}

// Loads the properties in turn and stops at the first that fails to convert: those before it
// already hold their new values, those after it keep the old ones.
void ChronoProt::readProperties(const PropertyBag& bag) {
  using namespace automation;
  const auto asBool = [](const QVariant& v) { return cBool(v); };
  const auto asShort = [](const QVariant& v) { return cInt(v); };
  const auto asColour = [](const QVariant& v) { return cOleColor(v); };
  const auto asText = [](const QVariant& v) { return cStr(v); };
  const auto asDate = [](const QVariant& v) { return cDate(v); };

  readPlain(bag, "ForeColor", colour(0), ForeColor_, asColour);
  readPlain(bag, "Enabled", false, Enabled_, asBool);
  {
    // The font bypasses readPlain because it may arrive in two forms: as a QFont, taken as it is,
    // or as text in the format of QFont::toString. Text that fromString refuses raises the type
    // mismatch error.
    const QVariant font = bag.read(QStringLiteral("Font"), QApplication::font());
    if (font.typeId() == QMetaType::QFont) {
      Font_ = font.value<QFont>();
    } else if (!Font_.fromString(font.toString())) {
      throw AutomationError(AutomationError::kTypeMismatch);
    }
  }
  readPlain(bag, "DatabaseName", QString(), DatabaseName_, asText);
  readPlain(bag, "ShowInsulin2", true, ShowInsulin2_, asBool);
  readPlain(bag, "ShowInsulinRapid", true, ShowInsulinRapid_, asBool);
  // Dates and times are OLE day counts: the whole part is the day, the fraction the time, so 0.5
  // stands for noon. The default 0.0 is midnight on 30 December 1899.
  readPlain(bag, "DateFrom", 0.0, datefrom_, asDate);
  readPlain(bag, "DateUntil", 0.0, DateUntil_, asDate);
  readPlain(bag, "TimeFrom", 0.0, TimeFrom_, asDate);
  readPlain(bag, "TimeUntil", 0.0, TimeUntil_, asDate);
  readPlain(bag, "PatientID", i16(0), PatientID_, asShort);
  readPlain(bag, "colorBGTarget", colour(0x00FFFF), colorBGTarget_, asColour);
  // The key has a small w, unlike the member; writeProperties spells it the same way, and the two
  // must change together.
  readPlain(bag, "colorweekend", colour(0xFFFFC0), colorWeekend_, asColour);
  // OLE colours run blue, green, red from the high byte down, so 0x0000FF is red and the 0xFFFF00
  // below is cyan, not yellow.
  readPlain(bag, "colorBGHyper", colour(0x0000FF), colorBGHyper_, asColour);
  readPlain(bag, "colorBGHypo", colour(0xFFFF00), colorBGHypo_, asColour);
  readPlain(bag, "colorInsulin1", colour(0x00FF00), colorInsulin1_, asColour);
  readPlain(bag, "colorInsulin2", colour(0xFFFFFF), colorInsulin2_, asColour);
  readPlain(bag, "colorInsulinRapid", colour(0xFF00FF), colorInsulinRapid_, asColour);
  readPlain(bag, "colorIntakes", colour(0xFF0000), colorIntakes_, asColour);
  readPlain(bag, "DisplayCellPictures", true, DisplayCellPictures_, asBool);
  // A local is needed because the colour is applied through setBackColor. Its starting value never
  // gets there: readPlain either replaces it or throws, and then the setter isn't called.
  quint32 back = kButtonFace;
  readPlain(bag, "BackColor", colour(kButtonFace), back, asColour);
  setBackColor(back);
  readPlain(bag, "BackStyle", i16(0), BackStyle_, asShort);
  readPlain(bag, "BorderStyle", i16(0), BorderStyle_, asShort);
  // Both colours are read before either setter runs, so an error in the second leaves the pair
  // unchanged.
  quint32 selectedBack = kSelectedBack, selectedFore = kSelectedFore;
  readPlain(bag, "SelectedBackColor", colour(kSelectedBack), selectedBack, asColour);
  readPlain(bag, "SelectedForeColor", colour(kSelectedFore), selectedFore, asColour);
  setSelectedBackColor(selectedBack);
  setSelectedForeColor(selectedFore);
  readPlain(bag, "BGUnit", i16(0), bgUnit_, asShort);
  readPlain(bag, "BGHyper", i16(160), bgHyper_, asShort);
  readPlain(bag, "BGHypo", i16(60), bgHypo_, asShort);
  readPlain(bag, "Criteria", QStringLiteral("0"), Criteria_, asText);
  // No converter runs here: Days_ takes what the bag returns, so a value of another kind isn't
  // turned away by readPlain.
  Days_ = bag.read(QStringLiteral("Days"), 0);
  readPlain(bag, "ShowMarquee", true, ShowMarquee_, asBool);
  readPlain(bag, "ShowGlucose", true, ShowGlucose_, asBool);
  readPlain(bag, "ShowInsulin1", true, ShowInsulin1_, asBool);
  readPlain(bag, "ShowIntakes", true, ShowIntakes_, asBool);
  readPlain(bag, "ShowActivities", true, ShowActivities_, asBool);
  readPlain(bag, "ShowMedicalData", true, ShowMedicalData_, asBool);
  readPlain(bag, "ShowPressure", true, ShowPressure_, asBool);
  readPlain(bag, "ShowDoctor", true, ShowDoctor_, asBool);
  readPlain(bag, "colorDaySeparator", colour(0xE0E0E0), colorDaySeparator_, asColour);
  bool multiLine = false;
  readPlain(bag, "MultiLine", false, multiLine, asBool);
  setMultiLine(multiLine);
  // True by default, so a bag without these keys leaves the commands in the context menu;
  // UpdateMenus hides an entry whose flag is false.
  readPlain(bag, "AllowDelete", true, AllowDelete_, asBool);
  readPlain(bag, "AllowEdit", true, AllowEdit_, asBool);
  readPlain(bag, "AllowAddNew", true, AllowAddNew_, asBool);
  readPlain(bag, "AllowCustomize", true, AllowCustomize_, asBool);
  readPlain(bag, "ConfirmDelete", true, ConfirmDelete_, asBool);
  readPlain(bag, "AllowAddBG", true, AllowAddBG_, asBool);
  readPlain(bag, "AllowAddInsulin", true, AllowAddInsulin_, asBool);
  readPlain(bag, "AllowAddIntakes", true, AllowAddIntakes_, asBool);
  readPlain(bag, "AllowAddSport", true, AllowAddSport_, asBool);
  readPlain(bag, "AllowAddPressure", true, AllowAddPressure_, asBool);
  readPlain(bag, "AllowAddMedical", true, AllowAddMedical_, asBool);
  // While this is true, editCurrent opens a row as locked if its bManual is false and its iKind
  // isn't -1.
  readPlain(bag, "LockImportedData", true, LockImportedData_, asBool);
}

// Key and default must match readProperties line by line. If only the reader's default for BGHyper
// moved from 160 to 180, a saved bag without that key would come back as 180.
void ChronoProt::writeProperties(PropertyBag& bag) const {
  const auto write = [&bag](const char* key, const QVariant& value, const QVariant& fallback) {
    bag.write(QString::fromLatin1(key), value, fallback);
  };
  write("ForeColor", colour(ForeColor_), colour(0));
  write("Enabled", Enabled_, false);
  write("Font", Font_, QApplication::font());
  write("DatabaseName", DatabaseName_, QString());
  write("ShowInsulin2", ShowInsulin2_, true);
  write("ShowInsulinRapid", ShowInsulinRapid_, true);
  write("DateFrom", datefrom_, 0.0);
  write("DateUntil", DateUntil_, 0.0);
  write("TimeFrom", TimeFrom_, 0.0);
  write("TimeUntil", TimeUntil_, 0.0);
  write("PatientID", i16(PatientID_), i16(0));
  write("colorBGTarget", colour(colorBGTarget_), colour(0x00FFFF));
  write("colorweekend", colour(colorWeekend_), colour(0xFFFFC0));
  write("colorBGHyper", colour(colorBGHyper_), colour(0x0000FF));
  write("colorBGHypo", colour(colorBGHypo_), colour(0xFFFF00));
  write("colorInsulin1", colour(colorInsulin1_), colour(0x00FF00));
  write("colorInsulin2", colour(colorInsulin2_), colour(0xFFFFFF));
  write("colorInsulinRapid", colour(colorInsulinRapid_), colour(0xFF00FF));
  write("colorIntakes", colour(colorIntakes_), colour(0xFF0000));
  write("DisplayCellPictures", DisplayCellPictures_, true);
  write("BackColor", colour(BackColor_), colour(kButtonFace));
  write("BackStyle", i16(BackStyle_), i16(0));
  write("BorderStyle", i16(BorderStyle_), i16(0));
  // Written with the default it is read with, so that a saved value comes back.
  write("SelectedBackColor", colour(SelectedBackColor()), colour(kSelectedBack));
  write("SelectedForeColor", colour(SelectedForeColor()), colour(kSelectedFore));
  write("BGUnit", i16(bgUnit_), i16(0));
  write("BGHyper", i16(bgHyper_), i16(160));
  write("BGHypo", i16(bgHypo_), i16(60));
  write("Criteria", Criteria_, QStringLiteral("0"));
  write("Days", Days_, 0);
  write("ShowMarquee", ShowMarquee_, true);
  write("ShowGlucose", ShowGlucose_, true);
  write("ShowInsulin1", ShowInsulin1_, true);
  write("ShowIntakes", ShowIntakes_, true);
  write("ShowActivities", ShowActivities_, true);
  write("ShowMedicalData", ShowMedicalData_, true);
  write("ShowPressure", ShowPressure_, true);
  write("ShowDoctor", ShowDoctor_, true);
  write("colorDaySeparator", colour(colorDaySeparator_), colour(0xE0E0E0));
  write("MultiLine", MultiLine_, false);
  write("AllowDelete", AllowDelete_, true);
  write("AllowEdit", AllowEdit_, true);
  write("AllowAddNew", AllowAddNew_, true);
  write("AllowCustomize", AllowCustomize_, true);
  write("ConfirmDelete", ConfirmDelete_, true);
  write("AllowAddBG", AllowAddBG_, true);
  write("AllowAddInsulin", AllowAddInsulin_, true);
  write("AllowAddIntakes", AllowAddIntakes_, true);
  write("AllowAddSport", AllowAddSport_, true);
  write("AllowAddPressure", AllowAddPressure_, true);
  write("AllowAddMedical", AllowAddMedical_, true);
  write("LockImportedData", LockImportedData_, true);
}

}  // namespace zevaro::diary
