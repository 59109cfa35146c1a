#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QComboBox;

namespace zevaro::common {

// Event codes are the situation a diary value was recorded in (meal times,
// illness, pump events, alarms, the patient's own events 30 to 49). Their texts
// come from the language component, from the patient's own event names or, for
// a few headings and alarms, from fixed texts.

// The number of positions of an event drop-down's ordered part.
inline constexpr int kEventOrderLength = 39;
using EventOrder = std::array<qint16, kEventOrderLength>;

// The codes in the order the event lists show them when the user set no order.
const EventOrder& defaultEventOrder();

// The order a control's `UserEventList` text asks for: each character stands
// for one position of the default order. Its code in the single-byte Western
// code page minus 40 is the event code ("(" is 0); results from 20 to 27 stand
// for 70 to 77 and a result below 0 hides the position (returned as -1 or
// lower). Positions without a character keep their default code; characters
// beyond the last position are ignored.
EventOrder decodeUserEventList(const QString& userEventList);

// Whether an event list of the given kind (the entry kind plus 1 for the edit
// dialogs; 0 or any unknown value offers everything) offers the code among its
// ordered entries.
bool eventListOffers(qint16 listKind, qint16 code);

// The display text of an event code (compared as a number, whatever the
// variant holds) with the own event names an operation holds (a report run
// reads those of its file once, at its start); nothing is read or kept by it.
// The empty text for codes without a text.
QString GetEvent(const QVariant& code, const QStringList& ownNames);
// The same, asking ownNames for the names only for one of the patient's own
// events (30 to 49).
QString eventDisplayText(const QVariant& code, const std::function<const QStringList&()>& ownNames);

// The meal time slot (0 to 8 of the patient settings) of a meal-related event,
// -1 for every other event.
qint16 TranslateEvent2TimeSlot(qint16 event);

// Adds the entries of an event drop-down: the ordered codes (the user's order
// when given) that the list kind offers, then the patient's first five own
// events of ownNames, and for insulin lists (kind 3) the pump and alarm codes
// 100 to 200 that have a text. Each entry's item data is its code. No entry is
// selected afterwards.
void addEventItems(QComboBox* list, const QString& userEventList, qint16 kind, const QStringList& ownNames);

// Selects the first entry whose item data equals the code; with no such entry
// the selection stays as it was.
void SelectComboItemByData(QComboBox* list, qint16 code);

}  // namespace zevaro::common
