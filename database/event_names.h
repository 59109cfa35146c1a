#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <optional>

#include "common/event_codes.h"

class QComboBox;

// The event codes' texts as a patient file names its own events (30 to 49).
// They keep the names of the event codes (common/event_codes.h) that their
// callers know them by, and sit here, above the common layer, because they
// read the file.
namespace zevaro::common {

// The patient's own event names are kept per patient file. Reads the names
// of the file anew (a control loading its rows from it does); false when the
// file could not be read, which leaves the names kept of it as they were.
bool readCustomEventNames(const QString& databaseName);
// The own event names of a file as last read; a file not read yet is read
// now (none while it cannot be read). Entry n names the own event 30 + n.
const QStringList& customEventNames(const QString& databaseName);

// The display text of an event code (compared as a number, whatever the
// variant holds) in the patient file the entry was read from (its own
// events are named with that file's names); the empty text for codes without
// a text.
QString GetEvent(const QVariant& code, const QString& databaseName);
// The display text of an entry's event; the empty text for an entry without
// one (an empty variant would read as code 0).
QString eventText(const std::optional<std::int16_t>& code, const QString& databaseName);

// Fills an event drop-down: the ordered codes (the user's order when given)
// that the list kind offers, then the patient's first five own events, and
// for insulin lists (kind 3) the pump and alarm codes 100 to 200 that have a
// text. Each entry's item data is its code. The patient's own event names are
// read anew from the database named first, and are those of that file. No entry is selected afterwards.
void FillEventCombo(const QString& databaseName, QComboBox* list, const QString& userEventList, qint16 kind);

}  // namespace zevaro::common
