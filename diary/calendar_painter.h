#pragma once

#include <QFont>
#include <QString>

#include "drawing/offscreen_dc.h"

class QPaintDevice;

namespace zevaro::diary {

class Calendar;

// Paints the calendar's month sheet onto an off-screen surface and copies it
// to the target in one step: the full paint (header labels, weekday names,
// footer, 42 day cells) and the two-cell repaint of a day change within the
// shown month. One painter serves one paint.
class CalendarPainter {
 public:
  CalendarPainter(Calendar& calendar, QPaintDevice* target);

  // The whole sheet; refreshes the day marks first.
  void paintFull();
  // The cells of the old and the new day of the repaint pair.
  void paintTwoDays(int oldDay, int newDay);
  // The dotted frame around the selected day's cell, drawn on the target.
  void drawFocusRect();

 private:
  void drawHeaderLabels();
  void DrawDayNames();
  void DrawFooter();
  void drawShownMonthCell(int day, int left, int top, bool selected);
  QFont dayFont(bool bold) const;
  quint32 otherMonthTextColor() const;

  Calendar& cal_;
  QPaintDevice* target_;
  drawing::OffScreenDC dc_;
  int width_;
  int height_;
};

}  // namespace zevaro::diary
