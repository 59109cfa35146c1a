// Defaults of a new calendar and its saved form in the host's property bag.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include "diary/calendar.h"
#include "diary/calendar_dates.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/property_bag.h"

namespace zevaro::diary {

namespace {

using automation::PropertyBag;

constexpr quint32 kButtonFace = 0x8000000F;
constexpr quint32 kButtonText = 0x80000012;

// Reads and writes both wrap colours here, so a value and its fallback reach the bag in the same
// unsigned type.
QVariant colour(quint32 v) {
  return QVariant::fromValue<quint32>(v);
}

// Each read hands its value to `apply` when it converts; a read that fails
// is skipped and the next one goes on.
template <typename Convert, typename Apply>
void readInto(const PropertyBag& bag, const char* key, const QVariant& fallback, Convert convert,
              Apply apply) {
  // The try spans the read, the conversion and the setter that `apply` may call, so a
  // std::exception from any of the three ends just this one property. A field not yet assigned
  // keeps the value it had.
  try {
    const auto converted = convert(bag.read(QString::fromLatin1(key), fallback));
    if (converted.ok()) apply(converted.value());
  } catch (const std::exception&) {
    // A value the control refuses is skipped like one that does not convert.
  }
}

// Takes a font either as a QFont or in the text form that QFont::fromString reads. Any other type,
// an invalid value or a text that does not parse gives `fallback`, so the caller gets a usable
// font without a check.
QFont fontOf(const QVariant& value, const QFont& fallback) {
  if (value.typeId() == QMetaType::QFont) return value.value<QFont>();
  if (value.typeId() == QMetaType::QString) {
    QFont font;
    if (font.fromString(value.toString())) return font;
  }
  return fallback;
}

}  // namespace

void Calendar::initProperties() {
  const QDate today = QDate::currentDate();
  Day_ = today.day();
  Month_ = today.month();
  Year_ = today.year();
  // setCurrentIndex and setText emit change signals. The flag is up for just these two calls, so
  // the fill can be told from a user's input; the three date fields are already set by then.
  suppressEvents_ = true;
  // The box counts its entries from 0 and Month_ from 1: August, 8, is index 7.
  cbxMonth_->setCurrentIndex(Month_ - 1);
  txtYear_->setText(QString::number(Year_));
  suppressEvents_ = false;

  DayFont_ = QApplication::font();
  DayNameFont_ = QApplication::font();
  DayNameFont_.setBold(true);
  applyDesign();
  LoadDayNames();
}

// Restores the properties in a fixed order, because some fallbacks and layout steps depend on what
// was read before them. A value that is absent or does not convert does not stop the rest.
void Calendar::readProperties(const PropertyBag& bag) {
  using namespace automation;
  const auto asInt = [](const QVariant& v) { return cLng(v); };
  const auto asBool = [](const QVariant& v) { return cBool(v); };
  const auto asColour = [](const QVariant& v) { return cOleColor(v); };
  const auto asShort = [](const QVariant& v) { return cInt(v); };
  const auto asText = [](const QVariant& v) { return cStr(v); };

  // The number is stored without a range check. firstDayOfWeek later takes anything outside 1..7
  // as a request for the locale's first day.
  readInto(bag, "StartOfWeek", int(calUseSystem), asInt, [this](int v) { StartOfWeek_ = v; });

  const QDate today = QDate::currentDate();
  // Today's numbers are both the bag's fallback and the starting values, so each part that is
  // skipped keeps today's. With a saved 40, 2 and 2020 read on the 15th of a month, SetDate gets
  // 15, 2 and 2020.
  int day = today.day(), month = today.month(), year = today.year();
  // A saved day, month or year outside the calendar's range is a bad value
  // and is skipped like one that does not convert.
  readInto(bag, "Day", day, asInt, [&day](int v) {
    // Each part is checked alone, so day 31 with month 2 passes here; whether the three fit
    // together is left to SetDate.
    if (v >= 1 && v <= 31) day = v;
  });
  readInto(bag, "Month", month, asInt, [&month](int v) {
    if (v >= 1 && v <= 12) month = v;
  });
  readInto(bag, "Year", year, asInt, [&year](int v) {
    if (v >= 0 && v <= 9999) year = v;
  });
  try {
    // The three parts go in together once all are read. Set one at a time, a valid saved date
    // could pass through an impossible one, such as 31 February on the way from 31 January to 28
    // February.
    SetDate(day, month, year);
  } catch (const AutomationError&) {
    // The saved date is skipped; the control keeps today's.
  }

  // font() is the widget's font before the saved "Font" is applied further down. A bag without
  // these two keys therefore gives the sheet that earlier font.
  DayNameFont_ = fontOf(bag.read(QStringLiteral("DayNameFont"), font()), font());
  DayFont_ = fontOf(bag.read(QStringLiteral("DayFont"), font()), font());
  readInto(bag, "DayColor", colour(0), asColour, [this](quint32 v) { DayColor_ = v; });
  readInto(bag, "DayNameColor", colour(0), asColour, [this](quint32 v) { DayNameColor_ = v; });
  readInto(bag, "DayNameFormat", int(calMediumName), asInt, [this](int v) { DayNameFormat_ = v; });
  // Stands after the reads of the name font, colour and format, so that it runs with the saved
  // values in place.
  LoadDayNames();

  // These four go through setters and not straight to the fields, so whatever a setter does
  // besides storing happens here too. The layout pass follows once all four are in.
  readInto(bag, "ShowIterrationButtons", true, asBool, [this](bool v) { setShowIterrationButtons(v); });
  readInto(bag, "MonthReadOnly", false, asBool, [this](bool v) { setMonthReadOnly(v); });
  readInto(bag, "YearReadOnly", false, asBool, [this](bool v) { setYearReadOnly(v); });
  readInto(bag, "Locked", false, asBool, [this](bool v) { setLocked(v); });
  resizeLayout();

  readInto(bag, "BackColor", colour(kButtonFace), asColour, [this](quint32 v) { setBackColor(v); });
  // The fallback is a short, as in writeProperties, to match the type of the field.
  readInto(bag, "BackStyle", short(1), asShort, [this](short v) { BackStyle_ = v; });
  readInto(bag, "BorderStyle", short(0), asShort, [this](short v) { BorderStyle_ = v; });
  {
    const QFont saved = fontOf(bag.read(QStringLiteral("Font"), QApplication::font()), QApplication::font());
    // The qualified name calls the base class directly, past any setFont of Calendar's own. The
    // layout is then started again, since the size of the texts depends on the font.
    QWidget::setFont(saved);
    startUpLayout();
  }
  readInto(bag, "ForeColor", colour(kButtonText), asColour, [this](quint32 v) { ForeColor_ = v; });
  {
    const QVariant picture = bag.read(QStringLiteral("Picture"));
    // An absent picture comes back as an invalid value, which converts to nothing, so Picture_
    // stays as it is.
    if (picture.canConvert<QPixmap>()) Picture_ = picture.value<QPixmap>();
  }

  readInto(bag, "ThreeDFaceColor", colour(0), asColour, [this](quint32 v) { ThreeDFaceColor_ = v; });
  readInto(bag, "ThreeDHighlightColor", colour(0), asColour,
           [this](quint32 v) { ThreeDHighlightColor_ = v; });
  readInto(bag, "ThreeDShadowColor", colour(0), asColour, [this](quint32 v) { ThreeDShadowColor_ = v; });
  readInto(bag, "Appearance", short(0), asShort, [this](short v) { Appearance_ = v; });
  readInto(bag, "MarkDays", int(markall), asInt, [this](int v) { MarkDays_ = v; });
  readInto(bag, "colorMarkGlucose", colour(0x00FFFF), asColour, [this](quint32 v) { colorMarkGlucose_ = v; });
  readInto(bag, "colorMarkDoctor", colour(0xC0C0C0), asColour, [this](quint32 v) { colorMarkDoctor_ = v; });
  readInto(bag, "colorMarkInsulin", colour(0x00FF00), asColour, [this](quint32 v) { colorMarkInsulin_ = v; });
  readInto(bag, "colorMarkOtherData", colour(0xFFFFFF), asColour,
           [this](quint32 v) { colorMarkOtherData_ = v; });
  readInto(bag, "colorMarkMedicalData", colour(0xFF00FF), asColour,
           [this](quint32 v) { colorMarkMedicalData_ = v; });
  readInto(bag, "colorMarkIntakes", colour(0xFF0000), asColour, [this](quint32 v) { colorMarkIntakes_ = v; });
  readInto(bag, "colorMarkActivities", colour(0xFFFF00), asColour,
           [this](quint32 v) { colorMarkActivities_ = v; });
  DatabaseName_ = bag.read(QStringLiteral("DatabaseName"), QString());
  readInto(bag, "colorMarkEntries", colour(0xE4E4E4), asColour, [this](quint32 v) { colorMarkEntries_ = v; });

  readInto(bag, "Design", int(calNormal), asInt, [this](int v) { setDesign(v); });
  // font() is asked after the saved font was applied, so the fallback family is that of the
  // restored font and not of the application's default.
  readInto(bag, "DefaultFontName", font().family(), asText,
           [this](const QString& v) { setDefaultFontName(v); });
  readInto(bag, "colorMarkPressure", colour(0), asColour, [this](quint32 v) { colorMarkPressure_ = v; });
}

// Each fallback given here must equal the one readProperties passes for the same key. If they
// differed, a property left out of the bag because it had its default would come back with another
// value.
void Calendar::writeProperties(PropertyBag& bag) const {
  const auto write = [&bag](const char* key, const QVariant& value, const QVariant& fallback = QVariant()) {
    bag.write(QString::fromLatin1(key), value, fallback);
  };
  // The date has no fallback because its default is today, which changes: a date left out on one
  // day would be read back as the date of another.
  write("Day", Day_);
  write("Month", Month_);
  write("Year", Year_);
  write("StartOfWeek", StartOfWeek_, int(calUseSystem));
  write("DayNameFont", DayNameFont_);
  write("DayFont", DayFont_);
  write("DayNameFormat", DayNameFormat_, int(calMediumName));
  write("DayColor", colour(DayColor_), colour(0));
  write("DayNameColor", colour(DayNameColor_), colour(0));
  write("ShowIterrationButtons", ShowIterrationButtons_, true);
  write("MonthReadOnly", MonthReadOnly_, false);
  write("YearReadOnly", YearReadOnly_, false);
  write("Locked", Locked_, false);
  write("BackColor", colour(BackColor_), colour(kButtonFace));
  write("BackStyle", BackStyle_, short(1));
  write("BorderStyle", BorderStyle_, short(0));
  write("Font", font(), QApplication::font());
  write("ForeColor", colour(ForeColor_), colour(kButtonText));
  // A null picture is not written at all; readProperties copes with the missing key.
  if (!Picture_.isNull()) write("Picture", Picture_);
  write("ThreeDFaceColor", colour(ThreeDFaceColor_), colour(0));
  write("ThreeDHighlightColor", colour(ThreeDHighlightColor_), colour(0));
  write("ThreeDShadowColor", colour(ThreeDShadowColor_), colour(0));
  write("Appearance", Appearance_, short(0));
  write("MarkDays", MarkDays_, int(markall));
  write("colorMarkGlucose", colour(colorMarkGlucose_), colour(0x00FFFF));
  write("colorMarkDoctor", colour(colorMarkDoctor_), colour(0xC0C0C0));
  write("colorMarkInsulin", colour(colorMarkInsulin_), colour(0x00FF00));
  write("colorMarkOtherData", colour(colorMarkOtherData_), colour(0xFFFFFF));
  write("colorMarkMedicalData", colour(colorMarkMedicalData_), colour(0xFF00FF));
  write("colorMarkIntakes", colour(colorMarkIntakes_), colour(0xFF0000));
  write("colorMarkActivities", colour(colorMarkActivities_), colour(0xFFFF00));
  write("DatabaseName", DatabaseName_, QString());
  write("colorMarkEntries", colour(colorMarkEntries_), colour(0xE4E4E4));
  write("Design", Design_, int(calNormal));
  write("colorMarkPressure", colour(colorMarkPressure_), colour(0));
}

}  // namespace zevaro::diary
