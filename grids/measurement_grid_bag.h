#pragma once

#include <QFont>
#include <QScopeGuard>
#include <QString>
#include <QVariant>
#include <cstdint>

#include "platform/automation/ole_date.h"
#include "platform/automation/property_bag.h"

// Reading and writing the measurement grids' saved properties. A value that
// does not convert to its member's type ends the load with its automation
// error, as the host expects of a load.
namespace zevaro::grids {

// The system window colour: the grid's back colour unless the host set one.
constexpr quint32 kSystemWindowColour = 0x80000005;

class BagReader {
 public:
  explicit BagReader(const automation::PropertyBag& bag) : bag_(bag) {}
  qint32 lng(const char* key, qint32 fallback) const;
  short integer(const char* key, short fallback) const;
  bool boolean(const char* key, bool fallback) const;
  quint32 colour(const char* key, quint32 fallback) const;
  automation::OleDate date(const char* key) const;
  QString text(const char* key, const QString& fallback) const;
  QFont font(const char* key, const QFont& fallback) const;
  // The value as held (number or text).
  QVariant held(const char* key, const QVariant& fallback) const;
  // The library password: the saved one, or the placeholder without one.
  void password() const;

 private:
  const automation::PropertyBag& bag_;
};

class BagWriter {
 public:
  explicit BagWriter(automation::PropertyBag& bag) : bag_(bag) {}
  void lng(const char* key, qint32 value, qint32 fallback);
  void integer(const char* key, short value, short fallback);
  void boolean(const char* key, bool value, bool fallback);
  void colour(const char* key, quint32 value, quint32 fallback);
  void date(const char* key, automation::OleDate value);
  void text(const char* key, const QString& value, const QString& fallback);
  void font(const char* key, const QFont& value, const QFont& fallback);
  void held(const char* key, const QVariant& value, const QVariant& fallback);

 private:
  automation::PropertyBag& bag_;
};

}  // namespace zevaro::grids
