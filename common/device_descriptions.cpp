/*
 * Resolves an entry's kind and method code to a device name, trying each source only while the
 * earlier ones gave nothing. GetImportDesc maps the code through the built-in tables and hands
 * that name to GetModuleDesc, which looks it up among the registered modules; next comes
 * import.ini, and last the code itself as a module name. The registry root is taken from the
 * shared library state, so the root set there decides which modules are found. Nothing is kept
 * between calls.
 */
#include "common/device_descriptions.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "common/library_state.h"
#include "common/registry_access.h"
#include "common/text_routines.h"
#include "common/trace_log.h"
#include "platform/ini/profile_file.h"

namespace zevaro::common {

namespace {

// One row of a built-in table. Codes have to be unique within a table, because lookUp returns the
// first match, and names must stay within Latin-1, because it decodes them that way.
struct DeviceName {
  qint16 code;
  const char* name;
};

// Blood-pressure monitors (entry kind 1).
constexpr DeviceName kPressureMonitors[] = {
    {1, "Visomat Handy PC"},  {2, "mediwatch PC"},    {3, "boso medicus PC"},
    {4, "boso medilife PC"},  {5, "TM2430-PC"},       {6, "NAIS Diagnostec Professional"},
    {7, "NAIS memory PC"},    {8, "NAIS EW3041"},     {11, "ActiVita Mobil"},
    {12, "ActiVita Station"}, {19, "ActiVita Combi"}, {33, "OMRON 705 IT"},
    {34, "OMRON 637 IT"},     {35, "OMRON M9"},
};

// Glucose meters (entry kinds 0 and 2 to 6).
constexpr DeviceName kGlucoseMeters[] = {
    {1, "Ascensia DEX"},
    {2, "Glucoval Compact"},
    {3, "Omnitest Sensor"},
    {4, "MediSense QID"},
    {5, "MediSense Card Sensor"},
    {6, "MediSense Pen Sensor"},
    {7, "OneTouch II"},
    {8, "OneTouch Profile"},
    {9, "GlucoTouch"},
    {10, "EuroFlash"},
    {11, "Accutrend DM"},
    {12, "Accutrend Sensor"},
    {13, "Accutrend Sensor Complete"},
    {14, "Reflolux S"},
    {15, "Accutrend G/ GC"},
    {16, "Glucotrend Premium"},
    {17, "Accutrend Comfort"},
    {18, "GlucoCard PC"},
    {19, "ActiVita Combi"},
    {20, "Sensimac"},
    {21, "Ascensia Elite XL"},
    {22, "MediSense Precision Xtra"},
    {23, "FreeStyle"},
    {24, "Accutrend Compact"},
    {25, "OneTouch Ultra"},
    {26, "MediSense SoftSense"},
    {27, "OneTouch BasicPlus"},
    {28, "Accu-Chek Active"},
    {29, "Glucomen PC"},
    {30, "InDuo"},
    {31, "Papillon"},
    {32, "Medisense Precision XtraOK"},
    {33, "Ascensia Contour"},
    {34, "Ascensia Breeze"},
    {35, "IME"},
    {36, "OneTouch UltraSmart"},
    {37, "BD Latitude"},
    {38, "Imcarmed"},
    {39, "Medisense Precision Easy"},
    {40, "Prestige IQ"},
    {41, "HemoCue HomeGlucose"},
    {42, "Omnitest EZ"},
    {43, "STADA Glucose Control"},
    {44, "Ascensia Confirm"},
    {45, "HypoGuard Advance"},
    {46, "FreeStyle Flash"},
    {47, "Accu-Chek Go"},
    {48, "Medical Watchdog"},
    {49, "Accutrend Sensor III"},
    {50, "MediSense Precision Xceed"},
    {51, "Sensolite"},
    {52, "GlucoTalk"},
    {53, "SensoLite Nova"},
    {54, "SensoCard"},
    {55, "SensoCard Plus"},
    {56, "SensoLite Nova Plus"},
    {57, "D Cont Personal Plussz Voice"},
    {58, "GlucoSmart"},
    {59, "EasyGluco"},
    {60, "IME-DC"},
    {61, "FreeStyle Cozmonitor"},
    {62, "GlUCOSTADA"},
    {63, "FreeStyle Papillon Mini"},
    {64, "BD Logic"},
    {65, "Balance Olympia"},
    {66, "TrueTrack SmartSystem"},
    {67, "Major II"},
    {68, "Bionime GM 300"},
    {69, "MultiCare"},
    {70, "Optium"},
    {71, "Optium Xceed"},
    {72, "Senova"},
    {73, "Accu-Chek Aviva"},
    {74, "Accu-Chek Compact Plus I"},
    {75, "Omnitest Plus"},
    {76, "Finetouch"},
    {77, "Glucolab"},
    {78, "EasyGlyco TM15"},
    {79, "GlucoDr"},
    {80, "GlucoSurrir"},
    {81, "FreeStyle Freedom"},
    {82, "FreeStyle Navigator"},
    {83, "smartLAB smile"},
    {84, "Paradigm Link"},
    {85, "GlucoCard X-meter"},
    {86, "X-meter"},
    {87, "OneTouch Ultra2"},
    {88, "Smart-X"},
    {89, "MicroDot"},
    {90, "Wellion Linus"},
    {91, "Glucomen Visio"},
    {92, "Ascensia Contour2"},
    {93, "Agamatrix Keynote"},
    {94, "Gluco-test"},
    {95, "Finetest"},
    {96, "Smartlab Sprint"},
    {97, "IME Fidelity"},
    {98, "FreeStyle Lite"},
    {99, "Ascensia BREEZE 2"},
    {100, "Smartlab Genius"},
    {101, "Klinion GM211"},
    {102, "GlucoSure STAR"},
    {103, "Accu-Chek Compact Plus"},
    {104, "Accu-Chek Performa"},
    {105, "Accu-Chek Voicemate Plus"},
    {106, "FreeStyle Freedom Lite"},
    {107, "OneTouch UltraMini"},
    {108, "OneTouch UltraEasy"},
    {109, "Ascensia CONTOURLINK"},
    {110, "MWD PenSensor"},
    {111, "GlucoHexal"},
    {112, "SmartLab Global"},
    {113, "OneTouch Vita"},
    {114, "GlucoSure Voice"},
};

// Searches by code rather than by position, since the codes have gaps: the pressure table goes
// from 8 to 11 and from 12 to 19. A code without a row, such as 0, gives a null string, which
// GetImportDesc tests with isEmpty().
template <size_t N>
QString lookUp(const DeviceName (&table)[N], qint16 code) {
  const auto found = std::find_if(std::begin(table), std::end(table),
                                  [code](const DeviceName& d) { return d.code == code; });
  return found == std::end(table) ? QString() : QString::fromLatin1(found->name);
}

// The file a normalised path names on this machine: backslashes are folder
// separators. A path that begins with two backslashes names a network share
// (or, without a program folder, no folder at all) and is not looked up.
std::optional<QString> localFile(QString path) {
  if (path.startsWith(QLatin1String("\\\\"))) return std::nullopt;
  // The path was taken by value, so replacing in place leaves the caller's string alone:
  // C:\app\import.ini becomes C:/app/import.ini.
  return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// Kinds such as 10 for a doctor's visit or -1 for none fail here, so they reach neither the tables
// nor the registry.
bool isKnownKind(qint16 kind) {
  return kind >= 0 && kind <= 6;
}

constexpr qint16 kPressureKind = 1;
// Values of "import.ini" are read into a buffer of 255 characters.
constexpr qsizetype kIniValueLimit = 254;

}  // namespace

QString builtInDeviceName(qint16 kind, qint16 method) {
  if (!isKnownKind(kind)) return QString();
  // The same code names different devices in the two tables: 12 is ActiVita Station for kind 1 and
  // Accutrend Sensor for the other kinds.
  return kind == kPressureKind ? lookUp(kPressureMonitors, method) : lookUp(kGlucoseMeters, method);
}

QString GetModuleDesc(const QString& moduleName, bool fallBackToName) {
  enterProcedure(QStringLiteral("TypeDefs!GetModuleDesc"));
  const QString key = library().sRegRoot + QStringLiteral("\\modules\\") + moduleName;
  QString description;
  if (RegKeyExists(HKEY_LOCAL_MACHINE, key)) {
    // Seeded with the module name, so that a read that leaves the variant alone yields the name
    // instead of an empty text.
    QVariant value = moduleName;
    RegReadValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("Desc"), value);
    description = value.toString();
  }
  // Covers both an unregistered module and a registered one whose Desc is empty.
  if (fallBackToName && description.isEmpty()) description = moduleName;
  return description;
}

QString GetImportDesc(qint16 kind, qint16 method, bool useBuiltInName) {
  enterProcedure(QStringLiteral("TypeDefs!GetImportDesc"));
  if (!isKnownKind(kind)) return QString();
  const QString section = kind == kPressureKind ? QStringLiteral("BP") : QStringLiteral("BG");
  // Serves as the key in import.ini and later as a module name. For kind 0 and method 23 the
  // lookups are modules\FreeStyle, then key 23 in section BG, then modules\23.
  const QString code = QString::number(method);

  QString result;
  const QString builtIn = builtInDeviceName(kind, method);
  // With useBuiltInName set, this result cannot be empty, so import.ini and the numbered module
  // are then consulted only for codes the tables lack.
  if (!builtIn.isEmpty()) result = GetModuleDesc(builtIn, useBuiltInName);

  if (result.isEmpty()) {
    QVariant folder = QString();
    RegReadValue(HKEY_LOCAL_MACHINE, library().sRegRoot, QStringLiteral("path"), folder);
    QString iniPath = folder.toString() + QStringLiteral("\\import.ini");
    RemoveSlashes(iniPath);
    if (const auto file = localFile(iniPath))
      result = ini::readProfileString(section, code, QString(), *file, kIniValueLimit);
  }

  // Passing false keeps an unregistered number from being returned as if it were a device name.
  if (result.isEmpty()) result = GetModuleDesc(code, false);
  return result;
}

}  // namespace zevaro::common
