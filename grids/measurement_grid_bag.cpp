/*
 * Moves the measurement grids' saved members between a host's property bag and their C++ types. A
 * read asks the bag for a key together with a default; numbers, flags, colours, dates and texts
 * then pass through an automation conversion whose orThrow ends the load on a value that does not
 * convert. Fonts are checked by their variant type, and held values pass through as they are. A
 * write hands the bag the value beside its default, so a member's read and write must name the
 * same key and default.
 */
#include "grids/measurement_grid_bag.h"

#include "common/library_state.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/ole_conversions.h"

namespace zevaro::grids {

using automation::AutomationError;

namespace {

QString key(const char* name) {
  return QLatin1String(name);
}

// Colours are stored in the 32-bit signed form hosts hold them in.
QVariant colourValue(quint32 colour) {
  // The bits stay the same, but a colour with its top bit set turns negative: 0x80000005 is held
  // as -2147483643.
  return QVariant::fromValue<qint32>(static_cast<qint32>(colour));
}

}  // namespace

qint32 BagReader::lng(const char* name, qint32 fallback) const {
  return automation::cLng(bag_.read(key(name), fallback)).orThrow();
}

short BagReader::integer(const char* name, short fallback) const {
  // fromValue keeps the default a 16-bit variant; a bare short would be promoted and held as an
  // int.
  return automation::cInt(bag_.read(key(name), QVariant::fromValue<short>(fallback))).orThrow();
}

bool BagReader::boolean(const char* name, bool fallback) const {
  return automation::cBool(bag_.read(key(name), fallback)).orThrow();
}

quint32 BagReader::colour(const char* name, quint32 fallback) const {
  return automation::cOleColor(bag_.read(key(name), colourValue(fallback))).orThrow();
}

automation::OleDate BagReader::date(const char* name) const {
  // A key without a date reads as 0.0, the same default BagWriter::date passes.
  return automation::cDate(bag_.read(key(name), 0.0)).orThrow();
}

QString BagReader::text(const char* name, const QString& fallback) const {
  return automation::cStr(bag_.read(key(name), fallback)).orThrow();
}

QFont BagReader::font(const char* name, const QFont& fallback) const {
  const QVariant value = bag_.read(key(name), fallback);
  // A font arrives either as a font variant or as the text form QFont::fromString reads. A text it
  // refuses falls through to the type mismatch, like a value of another type.
  if (value.metaType().id() == QMetaType::QFont) return value.value<QFont>();
  if (value.metaType().id() == QMetaType::QString) {
    QFont font;
    if (font.fromString(value.toString())) return font;
  }
  throw AutomationError(AutomationError::kTypeMismatch);
}

QVariant BagReader::held(const char* name, const QVariant& fallback) const {
  return bag_.read(key(name), fallback);
}

void BagReader::password() const {
  // Asked first because a missing key must reach loadGridPassword as a null pointer, which a
  // default text could not express.
  if (bag_.contains(QStringLiteral("DBPW"))) {
    const QString saved = automation::cStr(bag_.read(QStringLiteral("DBPW"), QStringLiteral("0"))).orThrow();
    common::loadGridPassword(&saved);
  } else {
    common::loadGridPassword(nullptr);
  }
}

void BagWriter::lng(const char* name, qint32 value, qint32 fallback) {
  bag_.write(key(name), value, fallback);
}

void BagWriter::integer(const char* name, short value, short fallback) {
  bag_.write(key(name), QVariant::fromValue<short>(value), QVariant::fromValue<short>(fallback));
}

void BagWriter::boolean(const char* name, bool value, bool fallback) {
  bag_.write(key(name), value, fallback);
}

void BagWriter::colour(const char* name, quint32 value, quint32 fallback) {
  bag_.write(key(name), colourValue(value), colourValue(fallback));
}

void BagWriter::date(const char* name, automation::OleDate value) {
  bag_.write(key(name), double(value), 0.0);
}

void BagWriter::text(const char* name, const QString& value, const QString& fallback) {
  bag_.write(key(name), value, fallback);
}

void BagWriter::font(const char* name, const QFont& value, const QFont& fallback) {
  bag_.write(key(name), value, fallback);
}

void BagWriter::held(const char* name, const QVariant& value, const QVariant& fallback) {
  bag_.write(key(name), value, fallback);
}

}  // namespace zevaro::grids
