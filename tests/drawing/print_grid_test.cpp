// The paper grids, checked on the page operations they record.
#include "drawing/print_grid.h"

#include <gtest/gtest.h>

#include <QLocale>

#include "drawing_test_util.h"

using namespace zevaro::drawing;
using namespace drawing_test;
using zevaro::printer::Printer;

namespace {

constexpr quint32 kGrey = 0x00A0A0A0;

// p lives through a whole test, and printing writes results into it, such as xextent, the box's
// scale and a lowered targetmax. A second print in the same test therefore starts from the record
// the first one left, and StartDoc is called before it so that the counts cover one grid only.
class PrintGridTest : public ::testing::Test {
 protected:
  Printer vsp;
  GridParams p;

  void SetUp() override {
    vsp.StartDoc();
    p.scalemax = 300;
    p.box.left = 1000;
    p.box.top = 1000;
    p.box.width = 9000;
    p.box.height = 4000;
    period(QDate(2004, 3, 15), QDate(2004, 3, 15));
  }

  // Both days belong to the period: the same date twice is one day, or 1440 minutes.
  void period(const QDate& from, const QDate& until) {
    p.datefrom = zevaro::automation::toOleDate(from);
    p.DateUntil = zevaro::automation::toOleDate(until);
  }

  // print_grid may replace the mode through its reference. Here it changes the by-value parameter,
  // which is returned so that a test can see which layout was really used.
  GridMode print(GridMode mode, qint16 startHour = 0) {
    print_grid(p, vsp, mode, startHour);
    return mode;
  }

  // Vertical lines from the tick below the axis to the plot's top.
  QList<PageOp> timeLines() const {
    // The mapping uses the parameters of the last print, so these helpers are called after
    // printing and before p is changed. Lines and expectations pass through the same rounding,
    // which is why exact comparison works.
    const double bottom = tyValue(-0.1);
    return pageOpsOf(vsp, PageOp::Kind::Line, [&](const PageOp& op) {
      return op.x1 == op.x2 && op.y1 == bottom && op.y2 == tyValue(p.scalemax);
    });
  }
  // Requiring both ends at the plot's edges leaves out shorter horizontal strokes.
  QList<PageOp> valueLines() const {
    return pageOpsOf(vsp, PageOp::Kind::Line, [&](const PageOp& op) {
      return op.y1 == op.y2 && op.x1 == tx(0) && op.x2 == tx(p.xextent);
    });
  }
  QList<PageOp> textsAt(double y) const {
    return pageOpsOf(vsp, PageOp::Kind::Text, [&](const PageOp& op) { return op.y1 == y; });
  }
  QStringList valueLabels() const {
    QStringList out;
    // Value labels are the upright texts left of the axis. The left axis title stands there as
    // well but is turned, so the angle tells them apart.
    for (const PageOp& op : pageOpsOf(vsp, PageOp::Kind::Text))
      if (op.x1 < tx(0) && op.textAngle == 0) out.append(op.text);
    return out;
  }
  static QStringList textsOf(const QList<PageOp>& ops) {
    QStringList out;
    for (const PageOp& op : ops) out.append(op.text);
    return out;
  }
};

}  // namespace

TEST_F(PrintGridTest, OneDayPrintsHourLinesAndEverySecondHour) {
  EXPECT_EQ(print(gridPeriod), gridPeriod);
  EXPECT_EQ(p.xextent, 1440);
  // A margin of one eighth of the extent lies on the left: 1440 / 8 = 180. With another 180 on the
  // right the box spans 1800 minutes, which gives 5 twips a minute on a width of 9000.
  EXPECT_EQ(p.box.originX, -180);
  EXPECT_EQ(p.box.scaleX, 9000.0f / 1800.0f);
  // The height covers 300 units and one eighth more below zero, 337.5 in all.
  EXPECT_EQ(p.box.scaleY, 4000.0f / 337.5f);
  EXPECT_EQ(CurrentGridParams().box.scaleX, p.box.scaleX);
  EXPECT_EQ(timeLines().size(), 24);
  // "00" is wider than 60 twips in any readable font.
  EXPECT_EQ(textsOf(textsAt(tyValue(-0.5))),
            (QStringList{"02", "04", "06", "08", "10", "12", "14", "16", "18", "20", "22"}));
  // The page settings the grid leaves behind.
  EXPECT_EQ(vsp.fontsize(), 6);
  EXPECT_EQ(vsp.fontname(), "arial");
  EXPECT_EQ(vsp.penWidth(), 0);
  EXPECT_EQ(vsp.BrushStyle(), zevaro::printer::kBrushTransparent);
  EXPECT_EQ(vsp.TextAngle(), 0);
}

TEST_F(PrintGridTest, LayoutSwitchesExactlyAtTheDayBounds) {
  struct Case {
    int span;
    int labels;
    int blackLines;
    int greyLines;
  };
  // The span is the difference between the dates, so the period has one day more. Up to 7 each day
  // is labelled, from 8 every other day, from 15 every week over grey day lines, from 61 the
  // months and from 270 the quarters over grey month lines. Each bound is tested on both sides. At
  // 270 the January label at the left edge has no black line, hence 3 labels but 2 lines.
  const Case cases[] = {
      {1, 2, 2, 0},   {7, 8, 8, 0},  {8, 5, 9, 0},   {14, 8, 15, 0}, {15, 3, 3, 16},
      {60, 9, 9, 61}, {61, 2, 2, 0}, {269, 8, 8, 0}, {270, 3, 2, 8}, {271, 3, 2, 8},
  };
  const QDate from(2004, 1, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.span);
    // Begins a new document, so the counts below belong to this case and not to the sum of all
    // cases so far.
    vsp.StartDoc();
    period(from, from.addDays(c.span));
    print(gridPeriod);
    EXPECT_EQ(textsAt(tyValue(-0.5)).size(), c.labels);
    int grey = 0, black = 0;
    // Counts each time line by its pen colour; whatever is not grey goes into black.
    for (const PageOp& line : timeLines()) (line.penColor == kGrey ? grey : black)++;
    EXPECT_EQ(black, c.blackLines);
    EXPECT_EQ(grey, c.greyLines);
  }
}

TEST_F(PrintGridTest, TenDaysLabelEveryOtherDay) {
  const QDate from(2004, 3, 1);
  period(from, from.addDays(9));
  print(gridPeriod);
  EXPECT_EQ(p.xextent, 14400);
  EXPECT_EQ(p.box.originX, -1800);
  // Ten days are 14400 minutes; with 1800 on either side the box spans 18000, or half a twip a
  // minute.
  EXPECT_EQ(p.box.scaleX, 9000.0f / 18000.0f);
  EXPECT_EQ(timeLines().size(), 10);
  const auto labels = textsAt(tyValue(-0.5));
  EXPECT_EQ(textsOf(labels),
            (QStringList{shortDate(from), shortDate(from.addDays(2)), shortDate(from.addDays(4)),
                         shortDate(from.addDays(6)), shortDate(from.addDays(8))}));
  EXPECT_EQ(labels[1].x1, tx(2880));
}

TEST_F(PrintGridTest, LongPeriodsLabelMonthsAndQuarters) {
  period(QDate(2004, 3, 15), QDate(2004, 6, 22));
  print(gridPeriod);
  // Only months that begin inside the period are labelled, so March, which starts before the 15th,
  // is missing.
  EXPECT_EQ(textsOf(textsAt(tyValue(-0.5))), (QStringList{"Apr 04", "Mai 04", "Jun 04"}));

  vsp.StartDoc();
  period(QDate(2004, 1, 15), QDate(2005, 2, 18));
  print(gridPeriod);
  const auto labels = textsAt(tyValue(-0.5));
  EXPECT_EQ(textsOf(labels), (QStringList{"Jan 04", "Apr 04", "Jul 04", "Okt 04", "Jan 05"}));
  // The quarter layout does label the month the period starts in, at the left edge, although 1
  // January lies before the 15th.
  EXPECT_EQ(labels[0].x1, tx(0));
  // 1 April is 77 days after 15 January 2004: 16 days left in January, 29 in the leap February, 31
  // in March and one more.
  EXPECT_EQ(labels[1].x1, tx(77 * 1440));
}

TEST_F(PrintGridTest, MgdlValueAxisByScaleAndBoxHeight) {
  struct Case {
    qint16 scalemax;
    float height;
    int lines;
    QStringList labels;
  };
  // The line step is 10, 20, 30 or 40, and every first, second, third or fourth line gets a label.
  // At 400 the step is 30, so 0 to 390 make 14 lines and the labels stand 90 apart. At 150 in a
  // height of 1000 there are only 1000 / 168.75 = 5.9 twips a unit, so the step rises from 10 to
  // 20.
  const Case cases[] = {
      {150,
       4000,
       16,
       {"10", "20", "30", "40", "50", "60", "70", "80", "90", "100", "110", "120", "130", "140", "150"}},
      {150, 1000, 8, {"40", "80", "120"}},  // under 10 twips a unit
      {300, 4000, 16, {"40", "80", "120", "160", "200", "240", "280"}},
      {400, 4000, 14, {"90", "180", "270", "360"}},
      {450, 4000, 12, {"160", "320"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scalemax << " in " << c.height);
    vsp.StartDoc();
    p.scalemax = c.scalemax;
    p.box.height = c.height;
    print(gridPeriod);
    EXPECT_EQ(valueLines().size(), c.lines);
    EXPECT_EQ(valueLabels(), c.labels);
  }
}

// A chart about 25 mm high (the rows of the week pages): its value labels,
// left and right, stand at least a text height apart instead of on each other.
TEST_F(PrintGridTest, ShortAxesLabelFewerLinesWithoutOverprint) {
  struct Case {
    const char* name;
    bool pressure;
    qint16 scalemax;
    int unit;
    QString rightTitle;
    int firstLabel;  // the lowest labelled value
  };
  const Case cases[] = {
      {"glucose 0-100 with insulin axis", false, 100, kUnitMgdl, "IE", 20},
      {"glucose mmol/l", false, 150, kUnitMmol, "", 0},
      {"pressure 0-150 with pulse axis", true, 150, kUnitMgdl, "Puls", 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vsp.StartDoc();
    p.scalemax = c.scalemax;
    p.unit = c.unit;
    p.AxisTitleRight = c.rightTitle;
    p.box.height = 1417;  // 25 mm
    GridMode mode = gridPeriod;
    if (c.pressure)
      print_bpgrid(p, vsp, mode);
    else
      print(gridPeriod);
    // Read after printing, so it is measured in the font the grid has left set, the one its labels
    // used.
    const double height = vsp.TextHeight("XXX");
    QList<double> left, right;
    for (const PageOp& op : pageOpsOf(vsp, PageOp::Kind::Text)) {
      // Skips the turned titles and the time labels. On paper y grows downwards, so positions from
      // tyValue(0) on are at or below the zero line.
      if (op.textAngle != 0 || op.y1 >= tyValue(0)) continue;
      (op.x1 < tx(0) ? left : right).append(op.y1);
    }
    // With fewer than two labels the distance check would compare nothing and pass. The right list
    // may be empty, as in the case without a right title.
    ASSERT_GE(left.size(), 2);
    for (const QList<double>& axis : {left, right})
      for (qsizetype i = 1; i < axis.size(); ++i)
        EXPECT_GE(std::abs(axis[i] - axis[i - 1]), height) << "label " << i;
    // 0 marks a case whose lowest label is not checked.
    if (c.firstLabel > 0) {
      EXPECT_EQ(valueLabels().first(), QString::number(c.firstLabel));
    }
    if (c.unit == kUnitMgdl) {
      EXPECT_EQ(valueLines().size(), c.scalemax / 10 + 1) << "every value line is still drawn";
    }
  }
}

TEST_F(PrintGridTest, MmolAndInsulinUnits) {
  p.unit = kUnitMmol;
  print(gridPeriod);
  // The labels use a decimal comma. Each step of 2,0 is 36 mg/dl, so eight steps fit below 300 and
  // the last is 16,0 at 288. Unlike the mg/dl axis there is no line at 0.
  EXPECT_EQ(valueLabels(), (QStringList{"2,0", "4,0", "6,0", "8,0", "10,0", "12,0", "14,0", "16,0"}));
  const auto lines = valueLines();
  ASSERT_EQ(lines.size(), 8);
  EXPECT_EQ(lines[0].y1, tyValue(36));

  vsp.StartDoc();
  p.unit = kUnitInsulin;
  print(gridPeriod);
  // In this unit the paper grid prints no value axis at all, while the time lines and the frame
  // stay.
  EXPECT_TRUE(valueLines().isEmpty());
  EXPECT_TRUE(valueLabels().isEmpty());
  EXPECT_EQ(timeLines().size(), 24);
  EXPECT_EQ(pageOpsOf(vsp, PageOp::Kind::Rectangle).size(), 1) << "the frame";
}

TEST_F(PrintGridTest, NoGridKeepsFrameBandLabelsAndTitlesOnly) {
  p.NoGrid = true;
  p.ShowTargetArea = true;
  p.targetmin = 80;
  p.targetmax = 180;
  p.caption = "Zeitraum";
  p.AxisTitleLeft = "mg/dl";
  p.AxisTitleRight = "BE";
  const QDate from(2004, 3, 1);
  // 31 days select the weekly layout, whose last label stands 28 days after the first.
  period(from, from.addDays(30));
  print(gridPeriod);
  EXPECT_TRUE(pageOpsOf(vsp, PageOp::Kind::Line).isEmpty());
  // The target band and the frame are what remains of the shapes.
  EXPECT_EQ(pageOpsOf(vsp, PageOp::Kind::Rectangle).size(), 2);
  const QStringList texts = pageTextsOf(vsp);
  EXPECT_TRUE(texts.contains("Zeitraum"));
  EXPECT_TRUE(texts.contains("mg/dl"));
  EXPECT_TRUE(texts.contains("BE"));
  EXPECT_TRUE(texts.contains(shortDate(from.addDays(28))));
  EXPECT_TRUE(texts.contains("280"));

  // The pressure grid ignores NoGrid.
  vsp.StartDoc();
  GridMode mode = gridPeriod;
  print_bpgrid(p, vsp, mode);
  EXPECT_FALSE(pageOpsOf(vsp, PageOp::Kind::Line).isEmpty());
}

TEST_F(PrintGridTest, TargetBandIsCutAtScaleMaxAndTitlesTurned) {
  p.ShowTargetArea = true;
  p.targetmin = 70;
  // Above the scale maximum on purpose, so that the band has to be cut.
  p.targetmax = 350;
  p.AxisTitleLeft = "Blutzucker";
  print(gridPeriod);
  // The cut is written into the caller's record, so whoever prints with the same p again starts
  // from 300 and not from 350.
  EXPECT_EQ(p.targetmax, 300) << "lowered to the scale maximum";
  const auto rects = pageOpsOf(vsp, PageOp::Kind::Rectangle);
  // The order matters: the filled band comes first and the frame second. The frame's transparent
  // brush leaves the band visible.
  ASSERT_EQ(rects.size(), 2);
  EXPECT_EQ(rects[0].brushColor, 0x00E0E0E0u);
  EXPECT_EQ(rects[0].brushStyle, zevaro::printer::kBrushSolid);
  EXPECT_EQ(rects[0].y1, tyValue(300));
  EXPECT_EQ(rects[0].y2, tyValue(70));
  EXPECT_EQ(rects[1].brushStyle, zevaro::printer::kBrushTransparent);
  const auto title =
      pageOpsOf(vsp, PageOp::Kind::Text, [](const PageOp& op) { return op.text == "Blutzucker"; });
  ASSERT_EQ(title.size(), 1);
  // The printer counts angles in tenths of a degree, so 900 is a quarter turn; the title starts at
  // the height of the zero line.
  EXPECT_EQ(title[0].textAngle, 900);
  EXPECT_EQ(title[0].y1, tyValue(0));
  EXPECT_TRUE(pageOpsOf(vsp, PageOp::Kind::Text, [](const PageOp& op) { return op.text == "05"; }).isEmpty())
      << "an empty right title prints no right axis";
}

TEST_F(PrintGridTest, DayLayoutStartsAtTheGivenHour) {
  struct Case {
    qint16 startHour;
    QString first;
    QString last;
  };
  // Hours wrap at 24: from 6 the row ends with 05, and 25 starts at 01. A negative start hour
  // counts as 0.
  for (const Case& c :
       {Case{0, "00", "23"}, Case{6, "06", "05"}, Case{25, "01", "00"}, Case{-3, "00", "23"}}) {
    SCOPED_TRACE(c.startHour);
    vsp.StartDoc();
    print(gridDay, c.startHour);
    // The day layout writes its hours one text height below the zero line, not at -0.5 like the
    // period layouts. The height is taken after printing so that it fits the font in use.
    const auto labels = textsAt(tyValue(0) + vsp.TextHeight("XXX"));
    ASSERT_EQ(labels.size(), 24);
    EXPECT_EQ(labels.first().text, c.first);
    EXPECT_EQ(labels.last().text, c.last);
  }
  vsp.StartDoc();
  // The end lies before the start, so the period falls back to the day layout. The mode reports
  // this, and the start hour, which a normal period does not show, takes effect.
  period(QDate(2004, 3, 15), QDate(2004, 3, 14));
  EXPECT_EQ(print(gridPeriod, 6), gridDay);
  EXPECT_EQ(p.xextent, 1440);
  EXPECT_EQ(textsAt(tyValue(0) + vsp.TextHeight("XXX")).first().text, "06");
}

TEST_F(PrintGridTest, WeekdaysValueClassesAndPercent) {
  print(gridWeekdays);
  const auto days = textsAt(tyValue(-0.5));
  EXPECT_EQ(textsOf(days), (QStringList{"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"}));
  // A weekday column is 30 units wide; the name is centred by putting half the free width before
  // it.
  EXPECT_DOUBLE_EQ(days[0].x1, tx(0) + ((tx(30) - tx(0)) - vsp.TextWidth("So")) / 2);

  vsp.StartDoc();
  // The value class layout keeps the extent it is given, unlike the period and weekday layouts, so
  // it has to be set before the call.
  p.xextent = 30;
  p.scalemax = 120;
  p.caption = "";
  print(gridValueClasses);
  EXPECT_EQ(p.box.originX, -20);
  EXPECT_EQ(vsp.fontsize(), 7);
  EXPECT_EQ(textsOf(textsAt(tyValue(-0.6))), QStringList{"30"});
  QStringList counts;
  // The counts on the left are found by their exact x, 1.2 text widths before the axis; for a
  // maximum of 120 the value 90 is the only one labelled.
  for (const PageOp& op : pageOpsOf(vsp, PageOp::Kind::Text))
    if (op.x1 == tx(0) - 1.2 * vsp.TextWidth("XXX")) counts.append(op.text);
  EXPECT_EQ(counts, QStringList{"90"});

  vsp.StartDoc();
  p.caption = "0";
  print(gridPercent);
  // The percent layout overwrites the 120 set above.
  EXPECT_EQ(p.scalemax, 100);
  // Here the left margin is a tenth of the extent, 1440 / 10, and not the eighth of the period
  // layout.
  EXPECT_EQ(p.box.originX, -144);
  const QStringList texts = pageTextsOf(vsp);
  EXPECT_TRUE(texts.contains("0")) << "a caption \"0\" is printed";
  EXPECT_TRUE(texts.contains("01"));
  EXPECT_TRUE(texts.contains("23"));
  EXPECT_FALSE(texts.contains("00"));
  EXPECT_TRUE(texts.contains("100%"));
  EXPECT_FALSE(texts.contains("00%"));
}

TEST_F(PrintGridTest, ScaleMaximumWithoutRoomForLabelsEnds) {
  for (qint16 unit : {kUnitMgdl, kUnitMmol}) {
    // A scale of zero or less has no place for a label step; printing must still return, and
    // without value labels.
    for (qint16 scalemax : {qint16(0), qint16(-10)}) {
      vsp.StartDoc();
      p.unit = unit;
      p.scalemax = scalemax;
      print(gridPeriod);
      EXPECT_TRUE(valueLabels().isEmpty());
    }
  }
}

TEST_F(PrintGridTest, PressureGridBandsScaleAndRightAxis) {
  p.scalemax = 200;
  p.bpShowTargetArea = true;
  p.diatargetmin = 60;
  p.diatargetmax = 90;
  p.systargetmin = 100;
  p.systargetmax = 140;
  p.AxisTitleRight = "Puls";
  p.box.height = 1000;  // the box height plays no part
  GridMode mode = gridPeriod;
  print_bpgrid(p, vsp, mode);
  const auto rects = pageOpsOf(vsp, PageOp::Kind::Rectangle);
  // Diastolic band, systolic band and frame, in this order.
  ASSERT_EQ(rects.size(), 3);
  EXPECT_EQ(rects[0].brushColor, 0x00E4E4E4u);
  EXPECT_EQ(rects[0].y2, tyValue(60));
  // y2 is the lower edge of a band on the page, so it belongs to the minimum of the target range.
  EXPECT_EQ(rects[1].y2, tyValue(100));
  EXPECT_EQ(valueLines().size(), 11);
  EXPECT_EQ(valueLabels(), (QStringList{"40", "80", "120", "160", "200"}));
  QStringList right;
  // Right axis labels start 10 time units past the plot's end, which sets them apart from the
  // other texts.
  for (const PageOp& op : pageOpsOf(vsp, PageOp::Kind::Text))
    if (op.x1 == tx(p.xextent + 10)) right.append(op.text);
  // 17 mm high: every second mark of the pulse axis is labelled, so that the
  // labels stand a text height apart.
  EXPECT_EQ(right, (QStringList{"10", "20", "30", "40"}));

  // Months: the first month start is labelled without a line.
  vsp.StartDoc();
  period(QDate(2004, 3, 15), QDate(2004, 6, 22));
  mode = gridPeriod;
  print_bpgrid(p, vsp, mode);
  EXPECT_EQ(textsOf(textsAt(tyValue(-0.5))), (QStringList{"Apr 04", "Mai 04", "Jun 04"}));
  EXPECT_EQ(timeLines().size(), 2);

  vsp.StartDoc();
  mode = gridDay;
  print_bpgrid(p, vsp, mode);
  // The pressure grid leaves out the label at hour 0, so the day starts with 02, where the glucose
  // grid prints 00.
  EXPECT_EQ(textsOf(textsAt(tyValue(0) + vsp.TextHeight("XXX"))).first(), "02");
}

TEST_F(PrintGridTest, PrintTextPassesUnitTextsThrough) {
  PrintText(vsp, "30mm", "145mm", "Bericht");
  PrintText(vsp, 500, 700, "Seite");
  const auto texts = pageOpsOf(vsp, PageOp::Kind::Text);
  ASSERT_EQ(texts.size(), 2);
  // Text coordinates carry their unit and are converted at 1440 / 25.4 twips a millimetre, so 30mm
  // is about 1700.8; plain numbers are taken as twips already.
  EXPECT_NEAR(texts[0].x1, 30 * 1440 / 25.4, 1e-9);
  EXPECT_NEAR(texts[0].y1, 145 * 1440 / 25.4, 1e-9);
  EXPECT_EQ(texts[1].x1, 500);
  EXPECT_EQ(texts[1].y1, 700);
}
