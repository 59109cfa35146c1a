// The screen grids, checked on the operations they record.
#include "drawing/screen_grid.h"

#include <gtest/gtest.h>

#include <QLocale>

#include "drawing_test_util.h"

using namespace zevaro::drawing;
using namespace drawing_test;
using zevaro::canvas::Canvas;

namespace {

constexpr quint32 kGrey = 0x00A0A0A0;

// Drawing writes xextent, yfactor and in some layouts scalemax back into p. The helpers read those
// fields afterwards, so they are called between a draw and the next change to p.
class ScreenGridTest : public ::testing::Test {
 protected:
  Canvas pic{600, 300};
  GridParams p;

  void SetUp() override {
    // Must come before drawing, or the picture would record no operations for the helpers to
    // search.
    pic.setRecording(true);
    p.scalemax = 300;
    p.BackColorGraph = 0x00FFFFFF;
    p.datefrom = p.DateUntil = ole(2004, 3, 15);
  }

  void period(const QDate& from, const QDate& until) {
    p.datefrom = zevaro::automation::toOleDate(from);
    p.DateUntil = zevaro::automation::toOleDate(until);
  }

  GridMode draw(GridMode mode, bool fromMidnight = true) {
    // The mode is passed by reference, so what is returned may differ from what was asked for.
    draw_grid(p, pic, mode, fromMidnight);
    return mode;
  }

  // Vertical lines that reach the plot's top: the time lines.
  QList<DrawOp> timeLines(double top = 200) const {
    // The glucose grid is 200 picture units high whatever the scale maximum is, because values are
    // multiplied by yfactor = 200 / scalemax. That makes 200 a fitting default for the top.
    QList<DrawOp> out;
    for (const DrawOp& op : opsOf(pic, DrawOp::Kind::Line))
      if (op.x1 == op.x2 && op.y2 == top) out.append(op);
    return out;
  }

  // Horizontal lines across the plot: the value lines.
  QList<DrawOp> valueLines() const {
    QList<DrawOp> out;
    for (const DrawOp& op : opsOf(pic, DrawOp::Kind::Line))
      if (op.y1 == op.y2 && op.x1 == 0 && op.x2 == p.xextent) out.append(op);
    return out;
  }

  // Texts written at one y (the time labels sit at -0.5 yfactor).
  QList<DrawOp> textsAt(double y) const {
    // The caller computes y with the same expression as the grid, which is what makes the exact
    // comparison hold.
    QList<DrawOp> out;
    for (const DrawOp& op : opsOf(pic, DrawOp::Kind::Text))
      if (op.y1 == y) out.append(op);
    return out;
  }

  static QStringList textsOf(const QList<DrawOp>& ops) {
    QStringList out;
    for (const DrawOp& op : ops) out.append(op.text);
    return out;
  }
  static QList<double> xsOf(const QList<DrawOp>& ops) {
    QList<double> out;
    for (const DrawOp& op : ops) out.append(op.x1);
    return out;
  }
};

}  // namespace

TEST_F(ScreenGridTest, OneDayDrawsHourLinesAndLabelsBelowTheZeroLine) {
  EXPECT_EQ(draw(gridPeriod), gridPeriod);
  EXPECT_EQ(p.xextent, 1440);
  // Values are stretched to the plot's 200 units; at a maximum of 300 one mg/dl takes two thirds
  // of a unit.
  EXPECT_FLOAT_EQ(p.yfactor, 200.0f / 300);
  EXPECT_DOUBLE_EQ(pic.ScaleLeft(), -180);
  EXPECT_DOUBLE_EQ(pic.ScaleWidth(), 1800);
  EXPECT_DOUBLE_EQ(pic.ScaleTop(), 200);
  // The negative height makes y grow upwards: the picture runs from 200 at the top down to -30,
  // which leaves 30 units below the zero line for labels.
  EXPECT_DOUBLE_EQ(pic.ScaleHeight(), -230);
  const auto lines = timeLines();
  ASSERT_EQ(lines.size(), 24);
  EXPECT_EQ(lines[23].x1, 60 * 23);
  EXPECT_FLOAT_EQ(lines[0].y1, -0.1f * p.yfactor);
  const auto labels = textsAt(-0.5 * p.yfactor);
  // All 24 hours get a line, but hour 0 gets no label.
  ASSERT_EQ(labels.size(), 23);
  EXPECT_EQ(labels.first().text, "01");
  EXPECT_EQ(labels.first().x1, 60);
  EXPECT_EQ(labels.last().text, "23");
}

TEST_F(ScreenGridTest, PeriodLayoutsByLength) {
  struct Case {
    QDate from;
    QDate until;
    QStringList labels;
    QList<double> labelXs;
    int greyLines;
    int foreLines;
  };
  const QDate d0(2004, 3, 15);
  // Labels are listed in the order they are drawn, not from left to right: in the 100-day case
  // April is written before the March label at 0. The x positions are minutes from the start, so 1
  // April stands at 17 * 1440.
  const Case cases[] = {
      {d0, d0.addDays(1), {"15.03", "16.03"}, {0, 1440}, 0, 2},
      {d0, d0.addDays(8), {"15.03", "17.03", "19.03", "21.03", "23.03"}, {0, 2880, 5760, 8640, 11520}, 0, 9},
      {d0,
       d0.addDays(29),
       {shortDate(d0), shortDate(d0.addDays(7)), shortDate(d0.addDays(14)), shortDate(d0.addDays(21)),
        shortDate(d0.addDays(28))},
       {0, 7 * 1440, 14 * 1440, 21 * 1440, 28 * 1440},
       30,
       5},
      // 100 days from 15 March: the month of the first day is labelled at 0 when there is room.
      {d0,
       QDate(2004, 6, 22),
       {"Apr 04", "Mär 04", "Mai 04", "Jun 04"},
       {17 * 1440, 0, 47 * 1440, 78 * 1440},
       0,
       3},
      // 400 days: grey month lines, labelled quarter lines.
      {QDate(2004, 1, 15),
       QDate(2005, 2, 18),
       {"Apr 04", "Jul 04", "Okt 04", "Jan 05"},
       {77 * 1440, 168 * 1440, 260 * 1440, 352 * 1440},
       13,
       4},
      // Exactly 270 days takes the quarter layout.
      {QDate(2004, 1, 1),
       QDate(2004, 1, 1).addDays(270),
       {"Apr 04", "Jul 04"},
       {91 * 1440, 182 * 1440},
       8,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from.daysTo(c.until));
    // Drops the operations of the previous case, which would otherwise be counted again.
    pic.clearRecorded();
    period(c.from, c.until);
    draw(gridPeriod);
    // The last day counts in full, hence the added 1.
    EXPECT_EQ(p.xextent, 1440 * (c.from.daysTo(c.until) + 1));
    const auto labels = textsAt(-0.5 * p.yfactor);
    EXPECT_EQ(textsOf(labels), c.labels);
    EXPECT_EQ(xsOf(labels), c.labelXs);
    int grey = 0, fore = 0;
    // Grey lines are the unlabelled day or month lines of the longer layouts; the others use the
    // picture's drawing colour.
    for (const DrawOp& line : timeLines()) (line.color == kGrey ? grey : fore)++;
    EXPECT_EQ(grey, c.greyLines);
    EXPECT_EQ(fore, c.foreLines);
  }
}

TEST_F(ScreenGridTest, PeriodEndingBeforeItsStartIsDrawnAsOneDay) {
  period(QDate(2004, 3, 15), QDate(2004, 3, 14));
  // The caller learns of the fallback through the mode, and the extent is that of one day, not a
  // negative number.
  EXPECT_EQ(draw(gridPeriod), gridDay);
  EXPECT_EQ(p.xextent, 1440);
  EXPECT_EQ(textsAt(pic.TextHeight("XXX")).size(), 24);
}

TEST_F(ScreenGridTest, PeriodTooLongForTheExtentIsDrawnAsOneDay) {
  // About 3.6 million days, or 5.2 billion minutes, which is more than a 32-bit integer can hold.
  period(QDate(100, 1, 1), QDate(9999, 12, 31));
  EXPECT_EQ(draw(gridPeriod), gridDay);
  EXPECT_EQ(p.xextent, 1440);
}

TEST_F(ScreenGridTest, MgdlValueLinesAndLabelsThinOutWithTheScale) {
  struct Case {
    qint16 scalemax;
    int lineStep;
    QStringList labels;
  };
  const Case cases[] = {
      {160,
       10,
       {"10", "20", "30", "40", "50", "60", "70", "80", "90", "100", "110", "120", "130", "140", "150",
        "160"}},
      {161, 20, {"40", "80", "120", "160"}},
      {301, 30, {"90", "180", "270"}},
      {401, 40, {"160", "320"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scalemax);
    pic.clearRecorded();
    p.scalemax = c.scalemax;
    draw(gridPeriod);
    const auto lines = valueLines();
    // Whole-number division drops the part above the last line; the 1 is the line at 0. For 161
    // this is 161 / 20 + 1 = 9.
    ASSERT_EQ(lines.size(), c.scalemax / c.lineStep + 1);
    EXPECT_FLOAT_EQ(lines[1].y1, c.lineStep * p.yfactor);
    // Texts with a negative x stand left of the axis, where the value labels are.
    QStringList labels;
    for (const DrawOp& text : opsOf(pic, DrawOp::Kind::Text))
      if (text.x1 < 0) labels.append(text.text);
    EXPECT_EQ(labels, c.labels);
  }
}

TEST_F(ScreenGridTest, MmolLabelsEveryDisplayedUnitStep) {
  p.unit = kUnitMmol;
  draw(gridPeriod);
  const auto lines = valueLines();
  ASSERT_EQ(lines.size(), 8);
  // The first line is one step up at 36 mg/dl, labelled 2,0; no line is drawn at 0. The eighth, at
  // 288, is the last below 300.
  EXPECT_FLOAT_EQ(lines[0].y1, 36 * p.yfactor);
  EXPECT_FLOAT_EQ(lines[7].y1, 288 * p.yfactor);
  QStringList labels;
  for (const DrawOp& text : opsOf(pic, DrawOp::Kind::Text))
    if (text.x1 < 0) labels.append(text.text);
  EXPECT_EQ(labels, (QStringList{"2,0", "4,0", "6,0", "8,0", "10,0", "12,0", "14,0", "16,0"}));
  EXPECT_DOUBLE_EQ(opsOf(pic, DrawOp::Kind::Text)[0].x1, -pic.TextWidth("XXX"));
}

TEST_F(ScreenGridTest, InsulinUnitsLabelEveryStepFromTheFirst) {
  p.unit = kUnitInsulin;
  p.scalemax = 12;
  draw(gridDay);
  QStringList labels;
  for (const DrawOp& text : opsOf(pic, DrawOp::Kind::Text))
    if (text.x1 < 0) labels.append(text.text);
  // The step is 1,5 units, so a maximum of 12 gives eight lines, each with a label and none at 0.
  EXPECT_EQ(labels, (QStringList{"1,5", "3,0", "4,5", "6,0", "7,5", "9,0", "10,5", "12,0"}));
  EXPECT_EQ(valueLines().size(), 8);
}

TEST_F(ScreenGridTest, ScaleMaximumWithoutRoomForLabelsDrawsNoValueAxis) {
  for (qint16 scalemax : {qint16(0), qint16(-5)}) {
    for (qint16 unit : {kUnitMgdl, kUnitMmol, kUnitInsulin}) {
      SCOPED_TRACE(testing::Message() << scalemax << " unit " << unit);
      pic.clearRecorded();
      // Neither value can hold a line step in any of the three units; the value axis is dropped
      // while the time lines are drawn as usual.
      p.scalemax = scalemax;
      p.unit = unit;
      draw(gridPeriod);
      EXPECT_TRUE(valueLines().isEmpty());
      EXPECT_EQ(timeLines().size(), 24) << "the rest of the grid is drawn";
    }
  }
  // The largest scale still ends, with about 18 mg/dl a displayed unit.
  pic.clearRecorded();
  p.scalemax = 32767;
  p.unit = kUnitMmol;
  draw(gridPeriod);
  // One line for every four displayed units: 32767 / 18 is 1820, and a quarter of that is 455
  // lines.
  EXPECT_EQ(valueLines().size(), 32767 / 18 / 4);
}

TEST_F(ScreenGridTest, TargetBandRightScaleAndAxisTitles) {
  p.ShowTargetArea = true;
  p.targetmin = 80;
  p.targetmax = 160;
  p.colorTargetArea = 0x00C0FFC0;
  p.BackColorGraph = 0x00F0F0F0;
  p.AxisTitleLeft = "Blutzucker";
  p.AxisTitleRight = "BE";
  draw(gridPeriod);
  const auto fills = opsOf(pic, DrawOp::Kind::FilledBox);
  // The background is filled first and the band over it; the other way round the background would
  // hide the band.
  ASSERT_EQ(fills.size(), 2);
  EXPECT_EQ(fills[0].color, 0x00F0F0F0u);
  EXPECT_EQ(fills[1].color, 0x00C0FFC0u);
  EXPECT_FLOAT_EQ(fills[1].y1, 80 * p.yfactor);
  EXPECT_FLOAT_EQ(fills[1].y2, 160 * p.yfactor);
  // A point inside the band and clear of the grid: 700 lies between the hour lines at 660 and 720,
  // and 110 between the value lines at 100 and 120.
  EXPECT_EQ(pic.Point(700, 110 * p.yfactor), 0x00C0FFC0);

  QStringList right;
  // The right scale's labels start 10 units past the extent of 1440. They run in steps of 5 from
  // 05 to 70, padded to two digits.
  for (const DrawOp& text : opsOf(pic, DrawOp::Kind::Text))
    if (text.x1 == 1450) right.append(text.text);
  ASSERT_EQ(right.size(), 14);
  EXPECT_EQ(right.first(), "05");
  EXPECT_EQ(right.last(), "70");

  const auto titles = opsOf(pic, DrawOp::Kind::RotatedText);
  ASSERT_EQ(titles.size(), 2);
  EXPECT_EQ(titles[0].text, "Blutzucker");
  // The picture takes whole degrees, so 90 is a quarter turn; the right title is turned the other
  // way with 270.
  EXPECT_EQ(titles[0].angle, 90);
  EXPECT_EQ(titles[0].x1, 0);
  // Rotated titles are placed in pixels and not in picture units. The zero line lies 200 of 230
  // units down, which on 300 pixels is 260.87, rounded to 261.
  EXPECT_EQ(titles[0].y1, std::nearbyint(200.0 * 300 / 230));
  EXPECT_EQ(titles[0].fontSize, 10);
  EXPECT_EQ(titles[1].angle, 270);
  EXPECT_EQ(titles[1].x1, 600);
}

TEST_F(ScreenGridTest, DayLabelsOnANarrowPictureAndFromNoon) {
  // At 150 pixels wide there is no room for 24 labels, so only every second hour is written.
  // Passing false for the last argument starts the row at noon, and it wraps past midnight to 10.
  Canvas narrow(150, 100);
  narrow.setRecording(true);
  GridMode mode = gridDay;
  draw_grid(p, narrow, mode, false);
  QStringList labels;
  for (const DrawOp& text : opsOf(narrow, DrawOp::Kind::Text))
    if (text.y1 == narrow.TextHeight("XXX")) labels.append(text.text);
  EXPECT_EQ(labels, (QStringList{"12", "14", "16", "18", "20", "22", "00", "02", "04", "06", "08", "10"}));
}

TEST_F(ScreenGridTest, WeekdayColumnsSundayFirst) {
  EXPECT_EQ(draw(gridWeekdays), gridWeekdays);
  // Seven columns of 30 units. Monday's runs from 30 to 60, and its name is centred in it.
  EXPECT_EQ(p.xextent, 210);
  const auto labels = textsAt(-0.5 * p.yfactor);
  EXPECT_EQ(textsOf(labels), (QStringList{"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"}));
  EXPECT_DOUBLE_EQ(labels[1].x1, 30 + (30 - pic.TextWidth("Mo")) / 2);
}

TEST_F(ScreenGridTest, ValueClassesLabelCountsByThinning) {
  p.scalemax = 120;
  // This layout takes the extent from the caller and does not derive it, so it must be set
  // beforehand.
  p.xextent = 300;
  p.caption = "mg/dl";
  draw(gridValueClasses);
  EXPECT_EQ(p.xextent, 300) << "the caller's extent is kept";
  EXPECT_DOUBLE_EQ(pic.ScaleLeft(), -40);
  // One tenth of the scale maximum is kept free above the plot: 120 + 12. Counts are drawn in
  // their own units here, without the stretch to 200.
  EXPECT_DOUBLE_EQ(pic.ScaleTop(), 132);
  EXPECT_EQ(pic.fontsize(), 7);
  QStringList counts;
  for (const DrawOp& text : opsOf(pic, DrawOp::Kind::Text))
    if (text.x1 < 0 && text.text != "mg/dl") counts.append(text.text);
  EXPECT_EQ(counts, QStringList{"90"});
  EXPECT_TRUE(drawing_test::textsOf(pic).contains("mg/dl"));
}

TEST_F(ScreenGridTest, PercentGridReplacesTheCurrentRecord) {
  // Clears what an earlier test may have left in the shared record, so the values checked below
  // can only come from this call.
  CurrentGridParams() = GridParams();
  p.caption = "Uhrzeit";
  draw(gridPercent);
  // The 300 from SetUp is replaced, because this layout has a fixed scale of 0 to 100 percent.
  EXPECT_EQ(p.scalemax, 100);
  EXPECT_EQ(p.xextent, 1440);
  EXPECT_EQ(CurrentGridParams().scalemax, 100);
  EXPECT_EQ(CurrentGridParams().caption, "Uhrzeit");
  const QStringList texts = drawing_test::textsOf(pic);
  EXPECT_TRUE(texts.contains("00"));
  EXPECT_TRUE(texts.contains("23"));
  EXPECT_TRUE(texts.contains("100%"));
  EXPECT_FALSE(texts.contains("00%"));
}

TEST_F(ScreenGridTest, PressureGridPlotsMmhgWithBothBands) {
  p.scalemax = 200;
  p.bpShowTargetArea = true;
  p.diatargetmin = 60;
  p.diatargetmax = 90;
  // Below the diastolic maximum of 90 on purpose: the two bands overlap from 85 to 90, and the
  // point at 87 shows which one is drawn last.
  p.systargetmin = 85;
  p.systargetmax = 140;
  p.colorTargetArea = 0x00E0FFE0;
  // An arbitrary mark that would be lost if the pressure grid set the factor as the glucose grid
  // does.
  p.yfactor = 7;
  GridMode mode = gridPeriod;
  draw_bpgrid(p, pic, mode, false);
  EXPECT_EQ(p.yfactor, 7) << "not written by the pressure grid";
  // Pressures are plotted unscaled, so the top of the picture is the scale maximum itself, and the
  // fills below start at 60 and 85 directly.
  EXPECT_DOUBLE_EQ(pic.ScaleTop(), 200);
  const auto fills = opsOf(pic, DrawOp::Kind::FilledBox);
  ASSERT_EQ(fills.size(), 3);
  EXPECT_EQ(fills[1].y1, 60);
  EXPECT_EQ(fills[2].y1, 85);
  EXPECT_EQ(pic.Point(700, 87), 0x00E0FFE0) << "the systolic band covers the overlap";
  const auto lines = valueLines();
  ASSERT_EQ(lines.size(), 11);
  QStringList labels;
  for (const DrawOp& text : opsOf(pic, DrawOp::Kind::Text))
    if (text.x1 < 0) labels.append(text.text);
  EXPECT_EQ(labels.first(), "20");
  EXPECT_EQ(labels.last(), "200");
  EXPECT_EQ(labels.size(), 10);
  EXPECT_EQ(textsAt(-0.5).first().text, "00") << "the hour label at 0 is written too";

  pic.clearRecorded();
  // With true as the last argument the background, both bands and the frame are left out, while
  // the value lines are still drawn.
  draw_bpgrid(p, pic, mode, true);
  EXPECT_TRUE(opsOf(pic, DrawOp::Kind::FilledBox).isEmpty());
  EXPECT_TRUE(opsOf(pic, DrawOp::Kind::Box).isEmpty());
  EXPECT_EQ(valueLines().size(), 11);
}
