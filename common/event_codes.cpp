#include "common/event_codes.h"

#include <QComboBox>
#include <cmath>

#include "common/language_text.h"
#include "common/library_state.h"
#include "common/text_routines.h"
#include "common/trace_log.h"
#include "platform/automation/ole_conversions.h"
#include "platform/language/language_dll.h"

namespace zevaro::common {

namespace {

constexpr EventOrder kDefaultOrder = {0,  1,  2,  3,  4,  5,  6,  16, 17, 18, 19, 12, 7,
                                      13, 14, 15, 8,  9,  10, 11, 77, 70, 71, 72, 73, 74,
                                      75, 76, 28, 29, 50, 51, 52, 53, 54, 55, 56, 57, 58};

// The code of a character in the Western single-byte code page (windows-1252).
// Characters the code page lacks become "?", as the platform's conversion does.
int westernCodePageByte(QChar character) {
  const char16_t unicode = character.unicode();
  if (unicode < 0x80 || (unicode >= 0xA0 && unicode <= 0xFF)) return unicode;
  // The five positions 0x80-0x9F that the code page leaves undefined map to themselves.
  if (unicode == 0x81 || unicode == 0x8D || unicode == 0x8F || unicode == 0x90 || unicode == 0x9D)
    return unicode;
  static constexpr struct {
    char16_t unicode;
    int byte;
  } kHighCharacters[] = {
      {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86},
      {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C},
      {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95},
      {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B},
      {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F},
  };
  for (const auto& entry : kHighCharacters)
    if (entry.unicode == unicode) return entry.byte;
  return '?';
}

// The language text of a number, trimmed; empty when none can be fetched.
QString trimmedLanguageText(int number) {
  return trim(loadres(number).value_or(QString()));
}

// The column caption "Ereignis" of the event lists and grids.
constexpr int kEventCaptionText = 1027;

// The name of the patient's own event with the given index into a list of names.
QString customEventName(double index, const QStringList& names) {
  const double whole = automation::roundHalfEven(index);
  if (whole < 0 || whole >= names.size()) return QString();
  return names.at(static_cast<qsizetype>(whole));
}

bool inRange(double code, double from, double until) {
  return code >= from && code <= until;
}

// The ordered codes that an event list of each kind leaves out.
bool leftOutOfList(qint16 listKind, qint16 code) {
  switch (listKind) {
    case 1:  // glucose
      return code == 57 || code >= 77;
    case 2:  // blood pressure
      return code == 50 || (code >= 53 && code <= 56) || code >= 77;
    case 3:  // insulin
      return code >= 27 && code <= 69;
    case 4:  // meal
      return (code >= 2 && code <= 6) || (code >= 16 && code <= 19) || code >= 77;
    case 5:  // sport
    case 6:  // medication
      return code >= 27;
    default:  // every code
      return false;
  }
}

constexpr int kOfferedCustomEvents = 5;
constexpr qint16 kFirstCustomEvent = 30;

}  // namespace

const EventOrder& defaultEventOrder() {
  return kDefaultOrder;
}

EventOrder decodeUserEventList(const QString& userEventList) {
  EventOrder order = kDefaultOrder;
  const qsizetype positions = std::min<qsizetype>(userEventList.size(), kEventOrderLength);
  for (qsizetype position = 0; position < positions; ++position) {
    int code = westernCodePageByte(userEventList.at(position)) - 40;
    if (code >= 20 && code <= 27) code += 50;
    order[static_cast<size_t>(position)] = static_cast<qint16>(code);
  }
  return order;
}

bool eventListOffers(qint16 listKind, qint16 code) {
  return !leftOutOfList(listKind, code);
}

namespace {

// The language text number of a code of the language ranges; nothing for the
// patient's own events, the fixed texts and codes without a text.
std::optional<int> eventTextNumber(double code) {
  // Code 49 belongs to the patient's own events (30 to 49), tested first.
  if (inRange(code, 0, 29) || (inRange(code, 49, 99) && !inRange(code, 30, 49)))
    return static_cast<int>(automation::roundHalfEven(800 + code));
  if (inRange(code, 103, 170)) return static_cast<int>(automation::roundHalfEven(1800 + code));
  return std::nullopt;
}

// The name of an event code as the language pack, the patient's own events
// (ownNames() gives them, asked for an own event only) and the fixed texts
// give it; empty for a code without a name.
template <class OwnNames>
QString namedEvent(double code, const OwnNames& ownNames) {
  if (code == -10) return QStringLiteral("Alarme");
  if (code == -20) return QStringLiteral("Ereignisse");
  if (code == -30) return QStringLiteral("Nur Basalrate");
  if (code == -40) return QStringLiteral("Nur Boli");
  if (inRange(code, 30, 49)) return customEventName(code - 30, ownNames());
  if (const auto number = eventTextNumber(code)) {
    // Many codes have no text in a pack (the pump's events): asking is how the
    // code learns it, and GetEvent names the rest by their number.
    const language::LanguageDLL::Probe probe;
    return trimmedLanguageText(*number);
  }
  if (code == 101) return QStringLiteral("Hypo-Warning");
  if (code == 102) return QStringLiteral("Hyper-Warning");
  if (code == 1001) return QStringLiteral("Hypo-Alarm");
  if (code == 1002) return QStringLiteral("Hyper-Alarm");
  return QString();
}

}  // namespace

QString eventDisplayText(const QVariant& codeValue, const std::function<const QStringList&()>& ownNames) {
  enterProcedure(QStringLiteral("TypeDefs!GetEvent"));
  const auto converted = automation::cDbl(codeValue);
  if (!converted.ok()) return QString();
  const double code = converted.value();
  const QString name = namedEvent(code, ownNames);
  if (!name.isEmpty() || !eventTextNumber(code) || !library().objLanguage) return name;
  // A code of the language ranges that the pack does not name is shown by its
  // number ("Ereignis 110"), never as an empty cell.
  const QString number = QString::number(automation::roundHalfEven(code));
  const QString caption = trimmedLanguageText(kEventCaptionText);
  return caption.isEmpty() ? number : caption + QLatin1Char(' ') + number;
}

QString GetEvent(const QVariant& code, const QStringList& ownNames) {
  return eventDisplayText(code, [&]() -> const QStringList& { return ownNames; });
}

qint16 TranslateEvent2TimeSlot(qint16 event) {
  enterProcedure(QStringLiteral("TypeDefs!TranslateEvent2TimeSlot"));
  switch (event) {
    case 2:
    case 3:
    case 4:
    case 5:
      return static_cast<qint16>(event - 2);
    case 7:
      return 8;
    case 18:
    case 19:
      return static_cast<qint16>(event - 14);
    case 16:
    case 17:
      return static_cast<qint16>(event - 10);
    default:
      return -1;
  }
}

void addEventItems(QComboBox* list, const QString& userEventList, qint16 kind, const QStringList& ownNames) {
  if (list == nullptr) return;
  const EventOrder order = userEventList.isEmpty() ? kDefaultOrder : decodeUserEventList(userEventList);
  for (qint16 code : order) {
    if (code < 0 || leftOutOfList(kind, code)) continue;
    list->addItem(GetEvent(code, ownNames), QVariant(static_cast<int>(code)));
  }

  for (int n = 0; n < kOfferedCustomEvents && n < ownNames.size(); ++n) {
    if (!ownNames.at(n).isEmpty()) list->addItem(ownNames.at(n), QVariant(kFirstCustomEvent + n));
  }

  if (kind == 3) {
    // Only the codes that the pack or the fixed texts name are offered.
    for (int code = 100; code <= 200; ++code) {
      const QString text = namedEvent(code, [&]() -> const QStringList& { return ownNames; });
      if (!text.isEmpty()) list->addItem(text, QVariant(code));
    }
  }
  // The caller selects what its entry holds; a filled list offers, it does not choose.
  list->setCurrentIndex(-1);
}

void SelectComboItemByData(QComboBox* list, qint16 code) {
  if (list == nullptr) return;
  for (int index = 0; index < list->count(); ++index) {
    bool isNumber = false;
    const int data = list->itemData(index).toInt(&isNumber);
    if (isNumber && data == code) {
      list->setCurrentIndex(index);
      return;
    }
  }
}

}  // namespace zevaro::common
