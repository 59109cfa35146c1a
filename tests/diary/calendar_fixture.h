#pragma once

// A calendar made as a host makes it: by ProgID, with the new-instance
// defaults, the library password and the language pack, shown at a fixed
// size on 15 March 2004 with weeks starting on Monday.
#include <gtest/gtest.h>

#include <QDate>
#include <QImage>
#include <QLineEdit>
#include <QList>
#include <QTest>
#include <memory>

#include "common/language_text.h"
#include "common/library_state.h"
#include "diary/calendar.h"
#include "fixtures/patient_db.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/ole_date.h"
#include "platform/canvas/ole_color.h"

namespace calendar_test {

using zevaro::diary::Calendar;
using zevaro::testing::PatientDb;

inline std::unique_ptr<Calendar> newCalendar() {
  QWidget* widget =
      zevaro::automation::ControlFactory::instance().create(QStringLiteral("ZEVARO4OCX.Calendar"));
  auto calendar = std::unique_ptr<Calendar>(qobject_cast<Calendar*>(widget));
  if (calendar) calendar->initProperties();
  return calendar;
}

inline double ole(int year, int month, int day) {
  return zevaro::automation::toOleDate(QDate(year, month, day));
}

inline QDate dateOf(const QVariant& value) {
  return zevaro::automation::oleToDate(value.toDouble());
}

// The events of one calendar, in order.
struct EventLog {
  QList<double> willChange;
  QList<std::pair<double, double>> changes;
  int monthNameClicks = 0;
  int clicks = 0;
  bool cancelNext = false;

  void attach(Calendar* calendar) {
    QObject::connect(calendar, &Calendar::WillChangeDate, calendar, [this](double newDate, bool& cancel) {
      willChange.append(newDate);
      if (cancelNext) cancel = true;
    });
    QObject::connect(calendar, &Calendar::DateChange, calendar, [this](double oldDate, double newDate) {
      changes.append({oldDate, newDate});
    });
    QObject::connect(calendar, &Calendar::MonthNameClick, calendar, [this] { ++monthNameClicks; });
    QObject::connect(calendar, &Calendar::Click, calendar, [this] { ++clicks; });
  }
};

class CalendarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zevaro::common::library().sDBPassword = db.password();
    zevaro::common::createLanguageComponent(QStringLiteral("de"));
    calendar = newCalendar();
    ASSERT_TRUE(calendar);
    calendar->setStartOfWeek(Calendar::calMonday);
    calendar->setValue(ole(2004, 3, 15));
    calendar->resize(282, 230);
    calendar->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(calendar.get()));
    log.attach(calendar.get());
  }

  // The centre of the cell of a day of the shown month.
  QPoint cellCentre(int day) const {
    return QPoint(calendar->DayCellLeft(day) + calendar->cellWidth() / 2,
                  calendar->DayCellTop(day) + calendar->cellHeight() / 2);
  }

  // The fill colour of grid cell (row, column) on a fresh picture of the control.
  static quint32 fillAt(const QImage& picture, const Calendar& cal, int row, int column) {
    const int x = cal.dateArea().left + column * cal.cellWidth() + 1;
    const int y = cal.dateArea().top + row * cal.cellHeight() + 1;
    return zevaro::canvas::fromRgb32(picture.pixel(x, y));
  }
  quint32 dayFill(const QImage& picture, int day) const {
    return zevaro::canvas::fromRgb32(
        picture.pixel(calendar->DayCellLeft(day) + 1, calendar->DayCellTop(day) + 1));
  }
  QImage picture() const { return calendar->grab().toImage(); }

  void click(QPoint at) { QTest::mouseClick(calendar.get(), Qt::LeftButton, Qt::NoModifier, at); }
  void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(calendar->focusBox(), k, modifiers);
  }
  QDate selected() const { return dateOf(calendar->value()); }

  PatientDb db;
  std::unique_ptr<Calendar> calendar;
  EventLog log;
};

}  // namespace calendar_test
