/*
 * Checks the conversion between Qt dates and times and OLE day numbers, whose whole part counts
 * days from 30 Dec 1899.
 */
#include "platform/automation/ole_date.h"

#include <gtest/gtest.h>

using namespace zevaro::automation;

TEST(OleDate, CalendarDatesRoundTrip) {
  // The cases straddle day 0, so an origin off by one or a wrong sign before it fails.
  struct Case {
    QDate date;
    double ole;
  } cases[] = {
      {QDate(1899, 12, 30), 0},   {QDate(1899, 12, 31), 1},  {QDate(1900, 1, 1), 2},
      {QDate(2004, 3, 7), 38053}, {QDate(1899, 12, 29), -1}, {QDate(2026, 12, 17), 46373},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(toOleDate(c.date), c.ole) << c.date.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(oleToDate(c.ole), c.date) << c.ole;
  }
}

TEST(OleDate, TimeIsTheFractionInWholeSeconds) {
  EXPECT_DOUBLE_EQ(toOleTime(QTime(12, 0)), 0.5);
  EXPECT_DOUBLE_EQ(toOleTime(QTime(6, 0, 0, 700)), 0.25);  // milliseconds dropped
  EXPECT_EQ(oleToTime(0.5), QTime(12, 0));
  EXPECT_EQ(oleToTime(toOleTime(QTime(7, 30))), QTime(7, 30));
  // Just below midnight rounds to the next day.
  EXPECT_EQ(oleToDateTime(38053.9999999), QDateTime(QDate(2004, 3, 8), QTime(0, 0)));
  // Negative days keep the fraction as time of day: -1.25 is 29 Dec 1899 06:00.
  EXPECT_EQ(oleToDateTime(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
  // Before day 0 the time is subtracted: 06:00 gives -1 - 0.25, whereas adding would give -0.75,
  // which is 18:00 on 30 Dec.
  EXPECT_DOUBLE_EQ(toOleDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25);
}
