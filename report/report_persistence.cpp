// The report control's entries in the host's property bag.
#include "platform/automation/error_state.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/property_bag.h"
#include "platform/printer/printer.h"
#include "report/report_control.h"

namespace zevaro::report {

namespace {

using automation::PropertyBag;
using printer::Printer;

// Member ids of the print surface, resolved through Printer::dispatchTable(). They are plain
// numbers to the compiler, so one that does not match the table shows up at run time and not in
// the build.
constexpr qint32 kVspDevice = 27;
constexpr qint32 kVspPreviewPage = 88;
constexpr qint32 kVspPreview = 126;

// Reads an entry through a converter; a value that does not convert leaves the
// target as it is.
template <typename T, typename Convert>
void readInto(const PropertyBag& bag, const char* key, const QVariant& fallback, T& target, Convert convert) {
  // The fallback goes through the same converter as a stored value, so it has to be convertible
  // too; otherwise the target keeps its old value even for an absent key.
  const auto converted = convert(bag.read(QString::fromLatin1(key), fallback));
  // The cast fits the converter's result to the member's own type, which lets one template serve
  // texts, flags, numbers, dates and colours.
  if (converted) target = static_cast<T>(converted.value());
}

void readText(const PropertyBag& bag, const char* key, const QString& fallback, QString& target) {
  readInto(bag, key, fallback, target, automation::cStr);
}

void readBool(const PropertyBag& bag, const char* key, bool fallback, bool& target) {
  readInto(bag, key, fallback, target, automation::cBool);
}

// cInt yields 16 bits, so the value fits a short without being cut. A stored 40000 does not
// convert and the member keeps what it held before, not the fallback.
void readShort(const PropertyBag& bag, const char* key, int fallback, short& target) {
  readInto(bag, key, fallback, target, automation::cInt);
}

// Colours are OLE colours with red in the lowest byte: 0x0000FF is red, 0x00FF00 green and
// 0xFF0000 blue, the reverse of the usual RRGGBB notation.
void readColour(const PropertyBag& bag, const char* key, quint32 fallback, quint32& target) {
  readInto(bag, key, fallback, target, automation::cOleColor);
}

}  // namespace

// Restores the control from a saved bag, filling the members directly and passing the preview
// page, preview flag and device on to the print surface by member id. A bad entry does not stop
// the loading: each one is converted on its own and the rest are still read. Where writeProperties
// has the same key, its fallback must stay equal to the one here, or a value left at its default
// could come back as another. The surface's page is the exception, since it falls back to
// "PreviewPage" first.
void Report::readProperties(const PropertyBag& bag) {
  const auto& ids = Printer::dispatchTable();
  readBool(bag, "Enabled", false, Enabled_);
  const QVariant font = bag.read(QStringLiteral("Font"), QFont());
  // A value of a type that cannot become a font leaves the present font in place.
  if (font.canConvert<QFont>()) Font_ = font.value<QFont>();
  readShort(bag, "BackStyle", 0, BackStyle_);
  readShort(bag, "BorderStyle", 0, BorderStyle_);
  // Dates and times are OLE numbers, whole days with the time of day as a fraction. 0 is also what
  // ReportEntry::hasPeriod takes for no day.
  readInto(bag, "DateFrom", 0, datefrom_, automation::cDate);
  readInto(bag, "DateUntil", 0, DateUntil_, automation::cDate);
  readInto(bag, "TimeFrom", 0, TimeFrom_, automation::cDate);
  readInto(bag, "TimeUntil", 0, TimeUntil_, automation::cDate);
  readShort(bag, "ReportType", 0, ReportType_);
  readText(bag, "Days", QString(), Days_);
  readText(bag, "BGSelCriteria", QString(), BGSelCriteria_);
  // Kept as the variant the bag gives, with no conversion here, so a value that is no number is
  // not replaced by 0 or by the earlier patient. The fallback is a 16-bit 0.
  PatientID_ = bag.read(QStringLiteral("PatientID"), QVariant::fromValue<qint16>(0));
  readText(bag, "DatabaseName", QString(), DatabaseName_);
  readShort(bag, "Zoom", 100, Zoom_);
  // The surface's preview page has a key of its own beside the control's
  // "PreviewPage" (a bag keeps one value per key); a bag saved before it was
  // kept apart gives the surface the "PreviewPage" value.
  // The page is saved as an Integer: a value beyond one leaves the surface's
  // page as it is, so the form saves again.
  const auto surfacePage = automation::cInt(
      bag.read(QStringLiteral("SurfacePreviewPage"), bag.read(QStringLiteral("PreviewPage"), 0)));
  // The result of the call is not looked at: a surface that refuses the page does not stop the
  // remaining entries from loading.
  if (surfacePage) automation::setById(vsp_, ids, kVspPreviewPage, int(surfacePage.value()));
  readShort(bag, "PreviewPages", 0, PreviewPages_);
  // Goes to the surface unconverted; writeProperties turns the surface's answer into a bool when
  // saving.
  automation::setById(vsp_, ids, kVspPreview, bag.read(QStringLiteral("Preview"), true));
  readText(bag, "HTMLFilename", QStringLiteral("report.html"), HTMLFilename_);
  readText(bag, "HTMLOutputPath", QString(), HTMLOutputPath_);
  readInto(bag, "BGUnit", 0, bgUnit_, automation::cByte);
  // "LogoPicture" is kept twice: the control's background, then the logo.
  const QVariant logo = bag.read(QStringLiteral("LogoPicture"), QImage());
  // One stored image fills both members. If the value cannot become an image, both keep what they
  // had.
  if (logo.canConvert<QImage>()) BackgroundPicture_ = LogoPicture_ = logo.value<QImage>();
  readShort(bag, "BGHyper", 170, bgHyper_);
  // The lower limit and the two target bounds are held as variants and taken as they come, while
  // the upper limit above passes through cInt into a short. Code that uses these three has to
  // convert them itself.
  bgHypo_ = bag.read(QStringLiteral("BGHypo"), QVariant::fromValue<qint16>(50));
  bgTargetmin_ = bag.read(QStringLiteral("BGTargetMin"), QVariant::fromValue<qint16>(70));
  bgTargetmax_ = bag.read(QStringLiteral("BGTargetMax"), QVariant::fromValue<qint16>(140));
  readText(bag, "sCustomerName", QString(), sCustomerName_);
  readText(bag, "sCustomerStreet", QString(), sCustomerStreet_);
  readText(bag, "sCustomerCity", QString(), sCustomerCity_);
  readText(bag, "sCustomerPhone", QString(), sCustomerPhone_);
  readText(bag, "sCustomerLogo", QString(), sCustomerLogo_);
  readText(bag, "sWerbeLogo", QString(), sWerbeLogo_);
  readText(bag, "sWerbePic", QString(), sWerbePic_);
  // The default is the text "0", not an empty text; writeProperties names the same one.
  readText(bag, "sTemplateFile", QStringLiteral("0"), sTemplateFile_);
  readColour(bag, "BackColor", 0, BackColor_);
  readText(bag, "Criteria", QString(), Criteria_);
  readColour(bag, "ForeColor", 0, ForeColor_);
  readColour(bag, "colorInsulin1", 0x00FF00, colorInsulin1_);
  readColour(bag, "colorInsulin2", 0xFFFFFF, colorInsulin2_);
  readColour(bag, "colorInsulinRapid", 0xFF00FF, colorInsulinRapid_);
  readColour(bag, "colorIntakes", 0xFF0000, colorIntakes_);
  readColour(bag, "colorBGHypo", 0xFFFF00, colorBGHypo_);
  readColour(bag, "colorBGHyper", 0x0000FF, colorBGHyper_);
  readColour(bag, "colorBGTarget", 0x00FFFF, colorBGTarget_);
  readText(bag, "sReportTitle", QString(), sReportTitle_);
  readColour(bag, "colorBPSys", 0, colorBPSys_);
  readColour(bag, "colorBPDia", 0, colorBPDia_);
  readColour(bag, "colorPulse", 0, colorPulse_);
  readColour(bag, "colorMAP", 0, colorMAP_);
  // The four nutrient colours take their defaults from named constants that writeProperties uses
  // too, so changing a constant changes both sides together.
  readColour(bag, "colorCarbs", kDefaultColorCarbs, colorCarbs_);
  readColour(bag, "colorFat", kDefaultColorFat, colorFat_);
  readColour(bag, "colorChol", kDefaultColorChol, colorChol_);
  readColour(bag, "colorProtein", kDefaultColorProtein, colorProtein_);
  readBool(bag, "bpShowTargetArea", true, bpShowTargetArea_);
  readShort(bag, "bpDiaTargetFrom", 0, bpDiaTargetFrom_);
  readShort(bag, "bpDiaTargetUntil", 0, bpDiaTargetUntil_);
  readShort(bag, "bpSysTargetFrom", 0, bpSysTargetFrom_);
  readShort(bag, "bpSysTargetUntil", 0, bpSysTargetUntil_);
  readBool(bag, "bgShowTargetArea", true, bgShowTargetArea_);
  readShort(bag, "bgScaleMax", 0, bgscalemax_);
  readShort(bag, "bpScaleMax", 0, bpScaleMax_);
  readText(bag, "Status", QString(), status_);
  readColour(bag, "colorLine", 0x00FFFF, colorLine_);
  readText(bag, "ParameterIG", QString(), ParameterIG_);
  readText(bag, "ParameterBP", QString(), ParameterBP_);
  readText(bag, "ParameterBG", QString(), ParameterBG_);
  readText(bag, "ParameterMZ", QString(), ParameterMZ_);
  readText(bag, "ParameterProt", QString(), ParameterProt_);
  readText(bag, "ParameterLab", QString(), ParameterLab_);
  readBool(bag, "ShowInsulinRapid", true, ShowInsulinRapid_);
  const QVariant device = bag.read(QStringLiteral("Device"), QString());
  // The surface receives the device as stored, while Device_ gets the text form from the next
  // read.
  automation::setById(vsp_, ids, kVspDevice, device);
  readText(bag, "Device", QString(), Device_);
  readBool(bag, "Print24hTable", true, Print24hTable_);
  readShort(bag, "PreviewPage", 0, PreviewPage_);
  readShort(bag, "QualityMode", 0, QualityMode_);
  readBool(bag, "PrintOnlyDaysWithData", false, PrintOnlyDaysWithData_);
  // In the date-of-print format the entry run replaces %d with the short date and %t with the
  // short time of printing.
  readText(bag, "ShowDateOfPrint", QStringLiteral("%d %t"), ShowDateOfPrint_);
  readInto(bag, "SortOrder", 0, SortOrder_, automation::cByte);
  readText(bag, "IndexDataBase", QString(), IndexDataBase_);
  readBool(bag, "FlipInsulin", false, FlipInsulin_);
  // Whatever error the reads and surface calls above have left in the shared error state ends
  // here, so that later code asking for an error description does not report one from loading.
  automation::errorState().clear();
}

// Saves the control's members, and asks the print surface for its page and preview flag, which are
// not taken from members here. Unlike reading, this stops at a failure: if the surface does not
// answer, an exception leaves the method with the entries before that point already written. A
// caller must therefore not take a bag as complete after an exception.
void Report::writeProperties(PropertyBag& bag) const {
  const auto& ids = Printer::dispatchTable();
  // Takes key, value and default in one call, so each line below can be compared with the read of
  // the same key.
  auto write = [&bag](const char* key, const QVariant& value, const QVariant& fallback) {
    bag.write(QString::fromLatin1(key), value, fallback);
  };
  write("Enabled", Enabled_, false);
  write("Font", Font_, QFont());
  write("BackStyle", BackStyle_, 0);
  write("BorderStyle", BorderStyle_, 0);
  write("DateFrom", datefrom_, 0);
  write("DateUntil", DateUntil_, 0);
  write("TimeFrom", TimeFrom_, 0);
  write("TimeUntil", TimeUntil_, 0);
  write("ReportType", ReportType_, 0);
  write("Days", Days_, QString());
  write("BGSelCriteria", BGSelCriteria_, QString());
  write("PatientID", PatientID_, 0);
  write("DatabaseName", DatabaseName_, QString());
  write("Zoom", Zoom_, 100);
  const auto previewPage = automation::getById(vsp_, ids, kVspPreviewPage);
  previewPage.throwIfFailed();
  // Saved as a 16-bit number like the other pages: a surface page of 40000 throws here instead of
  // being stored cut off. The key differs from "PreviewPage" below, which would otherwise replace
  // this value with the control's own page.
  write("SurfacePreviewPage", automation::cInt(previewPage.value()).orThrow(), 0);
  write("PreviewPages", PreviewPages_, 0);
  const auto preview = automation::getById(vsp_, ids, kVspPreview);
  // Checked before value() is used, so a failed call cannot be saved as a preview that is switched
  // off.
  preview.throwIfFailed();
  write("Preview", preview.value().toBool(), true);
  write("HTMLFilename", HTMLFilename_, QStringLiteral("report.html"));
  write("HTMLOutputPath", HTMLOutputPath_, QString());
  // Naming uchar makes the variant hold a byte, matching the cByte conversion on reading;
  // SortOrder below is handled the same way.
  write("BGUnit", QVariant::fromValue<uchar>(bgUnit_), 0);
  write("LogoPicture", BackgroundPicture_, QImage());
  write("LogoPicture", LogoPicture_, QImage());
  write("BGHyper", bgHyper_, 170);
  write("BGHypo", bgHypo_, 50);
  write("BGTargetMin", bgTargetmin_, 70);
  write("BGTargetMax", bgTargetmax_, 140);
  write("sCustomerName", sCustomerName_, QString());
  write("sCustomerStreet", sCustomerStreet_, QString());
  write("sCustomerCity", sCustomerCity_, QString());
  write("sCustomerPhone", sCustomerPhone_, QString());
  write("sCustomerLogo", sCustomerLogo_, QString());
  write("sWerbeLogo", sWerbeLogo_, QString());
  write("sWerbePic", sWerbePic_, QString());
  write("sTemplateFile", sTemplateFile_, QStringLiteral("0"));
  write("BackColor", BackColor_, 0);
  write("Criteria", Criteria_, QString());
  write("ForeColor", ForeColor_, 0);
  write("colorInsulin1", colorInsulin1_, 0x00FF00);
  write("colorInsulin2", colorInsulin2_, 0xFFFFFF);
  write("colorInsulinRapid", colorInsulinRapid_, 0xFF00FF);
  write("colorIntakes", colorIntakes_, 0xFF0000);
  write("colorBGHypo", colorBGHypo_, 0xFFFF00);
  write("colorBGHyper", colorBGHyper_, 0x0000FF);
  write("colorBGTarget", colorBGTarget_, 0x00FFFF);
  write("sReportTitle", sReportTitle_, QString());
  write("colorBPSys", colorBPSys_, 0);
  write("colorBPDia", colorBPDia_, 0);
  write("colorPulse", colorPulse_, 0);
  write("colorMAP", colorMAP_, 0);
  write("colorCarbs", colorCarbs_, kDefaultColorCarbs);
  write("colorFat", colorFat_, kDefaultColorFat);
  write("colorChol", colorChol_, kDefaultColorChol);
  write("colorProtein", colorProtein_, kDefaultColorProtein);
  write("bpShowTargetArea", bpShowTargetArea_, true);
  write("bpDiaTargetFrom", bpDiaTargetFrom_, 0);
  write("bpDiaTargetUntil", bpDiaTargetUntil_, 0);
  write("bpSysTargetFrom", bpSysTargetFrom_, 0);
  write("bpSysTargetUntil", bpSysTargetUntil_, 0);
  write("bgShowTargetArea", bgShowTargetArea_, true);
  write("bgScaleMax", bgscalemax_, 0);
  write("bpScaleMax", bpScaleMax_, 0);
  write("Status", status_, QString());
  write("colorLine", colorLine_, 0x00FFFF);
  write("ParameterIG", ParameterIG_, QString());
  write("ParameterBP", ParameterBP_, QString());
  write("ParameterBG", ParameterBG_, QString());
  write("ParameterMZ", ParameterMZ_, QString());
  write("ParameterProt", ParameterProt_, QString());
  write("ParameterLab", ParameterLab_, QString());
  write("ShowInsulinRapid", ShowInsulinRapid_, true);
  write("Print24hTable", Print24hTable_, true);
  write("PreviewPage", PreviewPage_, 0);
  write("QualityMode", QualityMode_, 0);
  write("PrintOnlyDaysWithData", PrintOnlyDaysWithData_, false);
  write("ShowDateOfPrint", ShowDateOfPrint_, QStringLiteral("%d %t"));
  write("SortOrder", QVariant::fromValue<uchar>(SortOrder_), 0);
  write("IndexDataBase", IndexDataBase_, QString());
  write("FlipInsulin", FlipInsulin_, false);
}

}  // namespace zevaro::report
