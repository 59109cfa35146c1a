#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <QTime>
#include <ostream>
#include <string>

#include "platform/automation/ole_date.h"

namespace zevaro::database::testing {

inline double day(int year, int month, int dayOfMonth) {
  return automation::toOleDate(QDate(year, month, dayOfMonth));
}

inline double at(int hour, int minute, int second = 0) {
  return automation::toOleTime(QTime(hour, minute, second));
}

// One golden text: what a builder returned and the text it must return.
struct Golden {
  const char* name;
  QString actual;
  QString expected;
};

inline void PrintTo(const Golden& golden, std::ostream* out) {
  *out << golden.name;
}

// Names the parameterised golden tests after their cases.
inline std::string goldenName(const ::testing::TestParamInfo<Golden>& info) {
  return info.param.name;
}

}  // namespace zevaro::database::testing

// Shows a QString in assertion messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE
