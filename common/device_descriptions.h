#pragma once

#include <QString>

namespace zevaro::common {

// Names of the measuring devices that diary entries were read from. An entry's
// method code (0: typed by hand) gets its device name from the built-in tables
// of blood-pressure monitors and glucose meters, from the description of an
// import module registered in the machine hive, or from the "import.ini" file
// in the program folder.

// The built-in name of a device: the blood-pressure table for entry kind 1,
// the glucose-meter table for kinds 0 and 2 to 6; empty for any other kind or
// a code the table lacks.
QString builtInDeviceName(qint16 kind, qint16 method);

// The description of a registered import module: its "Desc" value, or the
// module name when the module is registered without one. An unregistered
// module gives the empty text, or the module name when fallBackToName is true.
QString GetModuleDesc(const QString& moduleName, bool fallBackToName);

// The device name of a method code for an entry kind, or the empty text when
// none is known. useBuiltInName shows a built-in name even when no module for
// it is registered.
QString GetImportDesc(qint16 kind, qint16 method, bool useBuiltInName);

}  // namespace zevaro::common
