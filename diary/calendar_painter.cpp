/*
 * Draws the month sheet from the state of the calendar it is given, reading its fields directly
 * and keeping just the surface, the target and the size. A full paint fills the background, draws
 * the header, weekday names and footer, refreshes the day marks, lays out 42 cells and copies the
 * result over once. A day change draws and copies two cells. The surface's current font and text
 * colour carry over from one step to the next, so the order of the steps matters.
 */
#include "diary/calendar_painter.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>

#include "common/language_text.h"
#include "diary/calendar.h"
#include "diary/calendar_dates.h"
#include "platform/automation/locale_conventions.h"
#include "platform/automation/ole_format.h"
#include "platform/canvas/ole_color.h"

namespace zevaro::diary {

namespace {

constexpr quint32 kGrey = 0x808080;  // RGB(128, 128, 128)
constexpr int kCentred = 0;
constexpr int kPlainCell = 0;
constexpr int kSelectedCell = 3;
constexpr int kFooterPointSize = 8;

}  // namespace

CalendarPainter::CalendarPainter(Calendar& calendar, QPaintDevice* target)
    : cal_(calendar), target_(target), width_(calendar.width()), height_(calendar.height()) {
  dc_.Initialize(target_, width_, height_);
  // The header labels, weekday names and footer set no text colour of their own and rely on this
  // one. paintFull changes it only after they are drawn.
  dc_.setTextColor(canvas::translateColor(cal_.DayNameColor_));
}

QFont CalendarPainter::dayFont(bool bold) const {
  QFont font = cal_.DayFont_;
  font.setBold(bold);
  return font;
}

// In the Windows 2000 design the neighbouring months share the day colour, and the shown month
// stands out by its bold font. The other designs use no bold and set the neighbours apart in grey.
quint32 CalendarPainter::otherMonthTextColor() const {
  return cal_.Design_ == Calendar::calWindows2000 ? canvas::translateColor(cal_.DayColor_) : kGrey;
}

void CalendarPainter::paintFull() {
  const quint32 background = cal_.background_;
  dc_.FillRect(0, 0, width_, height_, background);
  drawHeaderLabels();
  DrawDayNames();
  DrawFooter();
  dc_.setTextColor(otherMonthTextColor());

  // Must come before the cells, which read marked_. paintTwoDays does not refresh and draws with
  // the marks as they are.
  cal_.UpdateDayMarkers();

  // The 42 cells, row by row: the trailing days of the previous month, the
  // shown month, then the leading days of the next month.
  enum class Phase { Previous, Shown, Next };
  // With 29 and 31 here and a shown month of 30 days, the first 3 cells read 29 to 31, the next 30
  // read 1 to 30 and the last 9 read 1 to 9.
  const auto [firstShown, lastPrevious] = cal_.PreviousMonthDays(cal_.Month_, cal_.Year_);
  Phase phase = Phase::Previous;
  int running = firstShown;
  int last = lastPrevious;
  dc_.setFont(dayFont(false));
  const Calendar::Area& grid = cal_.dates_;
  for (int row = 0; row < 6; ++row) {
    for (int column = 0; column < 7; ++column) {
      // Tested before each cell is drawn, so when the first number is already past the last one
      // the sheet opens with day 1 of the shown month. In the Next phase nothing stops the count
      // but the end of the grid.
      while (phase != Phase::Next && running > last) {
        if (phase == Phase::Previous) {
          phase = Phase::Shown;
          dc_.setFont(dayFont(cal_.Design_ == Calendar::calWindows2000));
          dc_.setTextColor(canvas::translateColor(cal_.DayColor_));
          running = 1;
          last = DaysInMonth(cal_.Month_, cal_.Year_);
        } else {
          phase = Phase::Next;
          dc_.setFont(dayFont(false));
          dc_.setTextColor(otherMonthTextColor());
          running = 1;
        }
      }
      quint32 fill = background;
      // The range test keeps the number a legal index. The phase test is needed because
      // neighbouring cells can carry the same number as a marked day.
      if (phase == Phase::Shown && running >= 0 && running < 33 && cal_.marked_.test(std::size_t(running)) &&
          cal_.MarkDays_ != Calendar::marknone)
        fill = cal_.markColor();
      const bool selected = phase == Phase::Shown && running == cal_.Day_;
      dc_.DrawRect(grid.left + column * cal_.cellWidth_, grid.top + row * cal_.cellHeight_, cal_.cellWidth_,
                   cal_.cellHeight_, fill, QString::number(running), kCentred,
                   selected ? kSelectedCell : kPlainCell);
      ++running;
    }
  }
  dc_.BlastToScreen(0, 0, -1, -1);
}

// Follows the same fill, font and colour rules as the shown month in paintFull; a change to one
// must be made in the other, or a day would change its look when selected.
void CalendarPainter::drawShownMonthCell(int day, int left, int top, bool selected) {
  quint32 fill = cal_.background_;
  if (day >= 1 && day <= 31 && cal_.marked_.test(std::size_t(day)) && cal_.MarkDays_ != Calendar::marknone)
    fill = cal_.markColor();
  dc_.setFont(dayFont(cal_.Design_ == Calendar::calWindows2000));
  dc_.setTextColor(canvas::translateColor(cal_.DayColor_));
  dc_.DrawRect(left, top, cal_.cellWidth_, cal_.cellHeight_, fill, QString::number(day), kCentred,
               selected ? kSelectedCell : kPlainCell);
}

// The old day is drawn plain and the new one selected, in that order, so if both are the same day
// it ends up selected. Just the two cell areas are copied, because the rest of this painter's
// surface has not been drawn.
void CalendarPainter::paintTwoDays(int oldDay, int newDay) {
  const int days[2] = {oldDay, newDay};
  for (int i = 0; i < 2; ++i) {
    const int left = cal_.DayCellLeft(days[i]);
    const int top = cal_.DayCellTop(days[i]);
    drawShownMonthCell(days[i], left, top, i == 1);
    dc_.BlastToScreen(left, top, cal_.cellWidth_, cal_.cellHeight_);
  }
}

void CalendarPainter::drawHeaderLabels() {
  const QComboBox* month = cal_.cbxMonth_;
  const QLineEdit* year = cal_.txtYear_;
  const std::optional<QFont> previous = dc_.Font();
  if (cal_.MonthReadOnly_) {
    dc_.setFont(month->font());
    dc_.DrawRect(month->x(), month->y(), month->width() - 1, month->height(), cal_.background_,
                 month->currentText(), kCentred, kPlainCell);
  }
  if (cal_.YearReadOnly_) {
    dc_.setFont(year->font());
    dc_.DrawRect(year->x(), year->y(), year->width(), year->height(), cal_.background_, year->text(),
                 kCentred, kPlainCell);
  }
  // Drawn last and across both widths, so the joint caption covers the separate month and year
  // texts painted just before. A date that cannot be formed gives an empty caption.
  if (cal_.MonthReadOnly_ && cal_.YearReadOnly_) {
    dc_.setFont(month->font());
    const std::optional<QDate> first = dateFromNumbers(cal_.Year_, cal_.Month_, 1);
    const QString caption =
        first ? automation::oleFormat(QVariant(*first), QStringLiteral("mmmm yyyy")) : QString();
    dc_.DrawRect(month->x(), month->y(), month->width() + year->width(), month->height(), cal_.background_,
                 caption, kCentred, kPlainCell);
  }
  if (previous) dc_.setFont(previous);
}

void CalendarPainter::DrawDayNames() {
  const Calendar::Area& names = cal_.dayNames_;
  const std::optional<QFont> previous = dc_.Font();
  dc_.setFont(cal_.DayNameFont_);
  // A one-pixel rule along the bottom of the area; the name cells start one pixel below the top
  // and end just above the rule.
  dc_.FillRect(names.left, names.bottom - 1, width_ - names.left, 1, 0);
  int weekday = firstDayOfWeek(cal_.StartOfWeek_);
  const int top = names.top + 1;
  const int height = (names.bottom - 1) - top;
  for (int i = 0; i < 7; ++i) {
    // dayNames7_ begins with Sunday at index 0. With a week from Monday the indexes run 1 to 6 and
    // then wrap to 0.
    dc_.DrawRect(names.left + i * cal_.cellWidth_, top, cal_.cellWidth_, height, cal_.background_,
                 cal_.dayNames7_.value(weekday - 1), kCentred, kPlainCell);
    weekday = weekday == 7 ? 1 : weekday + 1;
  }
  if (previous) dc_.setFont(previous);
}

void CalendarPainter::DrawFooter() {
  const Calendar::Area& footer = cal_.currentDay_;
  const std::optional<QFont> previous = dc_.Font();
  QFont font(cal_.DayNameFont_);
  font.setPointSize(kFooterPointSize);
  dc_.setFont(font);
  const QString today = automation::LocaleConventions::current().shortDate(QDate::currentDate());
  // A missing text leaves the footer empty, while one too wide for the space is replaced by the
  // bare date.
  QString text = common::loadres(492, {today}).value_or(QString());
  if (!text.isEmpty() && QFontMetrics(cal_.font()).horizontalAdvance(text) > width_ - footer.left - 6)
    text = today;
  dc_.DrawRect(footer.left, footer.top + 1, width_ - footer.left - 1, footer.bottom - footer.top - 2,
               cal_.background_, text, kCentred, kPlainCell);
  if (previous) dc_.setFont(previous);
}

void CalendarPainter::drawFocusRect() {
  const int left = cal_.DayCellLeft(cal_.Day_);
  const int top = cal_.DayCellTop(cal_.Day_);
  // Paints straight on the target, so it has to follow the copy from the surface, which would
  // cover it.
  QPainter painter(target_);
  if (!painter.isActive()) return;
  painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
  painter.setBrush(Qt::NoBrush);
  // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle. In a cell 20
  // wide at left 0 the rectangle covers 1 to 18, and the frame runs from 1 to 19, the cell's last
  // column.
  painter.drawRect(
      QRect(QPoint(left + 1, top + 1), QPoint(left + cal_.cellWidth_ - 2, top + cal_.cellHeight_ - 2)));
}

}  // namespace zevaro::diary
