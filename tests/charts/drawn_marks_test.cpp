// What a chart drew where: the mark under a chart position, told apart by its
// geometry, with the pixel colour only choosing between marks at one spot.
#include "charts/framework/drawn_marks.h"

#include <gtest/gtest.h>

#include "charts/framework/data_point.h"
#include "platform/canvas/canvas.h"

namespace {

using zevaro::canvas::Canvas;
using zevaro::charts::DrawnMark;
using zevaro::charts::DrawnMarks;
using namespace zevaro::charts;

constexpr quint32 kGreen = 0x0000FF00;
constexpr quint32 kBlue = 0x00FF0000;
constexpr quint32 kWhite = 0x00FFFFFF;

DrawnMark mark(qint16 series, qint32 id, quint32 colour) {
  DrawnMark m;
  m.series = series;
  m.id = id;
  m.color = colour;
  return m;
}

// A picture of 1440 x 200 chart units on 720 x 200 pixels, y upwards.
class DrawnMarksTest : public ::testing::Test {
 protected:
  void SetUp() override { picture.Scale(0, 200, 1440, 0); }
  Canvas picture{720, 200};
  DrawnMarks marks{picture};
};

TEST_F(DrawnMarksTest, TheMarkUnderThePointerIsToldByWhereItWasDrawn) {
  // A bolus bar and a pulse dot of the same green, a meal bar of the
  // diastolic blue, a basal bar in the white of the background.
  marks.addBox(picture, 365, 0, 375, 20, mark(kSeriesBolus, 11, kGreen));
  marks.addDot(picture, 720, 70, 6, mark(kSeriesPulse, 21, kGreen));
  marks.addDot(picture, 720, 80, 6, mark(kSeriesDiastolic, 21, kBlue));
  marks.addBox(picture, 1080, 0, 1090, 10, mark(kSeriesMeal, 31, kBlue));
  marks.addBox(picture, 200, 0, 210, 30, mark(kSeriesBasal, 41, kWhite));
  struct Case {
    double x, y;
    qint64 pixel;
    qint16 series;  // kSeriesNone: nothing
    qint32 id;
  } cases[] = {
      {370, 10, kGreen, kSeriesBolus, 11},    {720, 70, kGreen, kSeriesPulse, 21},
      {720, 80, kBlue, kSeriesDiastolic, 21}, {1085, 5, kBlue, kSeriesMeal, 31},
      {205, 15, kWhite, kSeriesBasal, 41},    {900, 150, kWhite, kSeriesNone, 0},
      {370, 60, kGreen, kSeriesNone, 0},      {1085, 40, kBlue, kSeriesNone, 0},
      {600, 70, kGreen, kSeriesNone, 0},      {205, 100, kWhite, kSeriesNone, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    const DrawnMark* found = marks.at(c.x, c.y, c.pixel);
    if (c.series == kSeriesNone) {
      EXPECT_EQ(found, nullptr);
      continue;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->series, c.series);
    EXPECT_EQ(found->id, c.id);
  }
}

TEST_F(DrawnMarksTest, TheColourOnlyChoosesBetweenMarksAtOneSpot) {
  marks.addBox(picture, 100, 0, 200, 50, mark(kSeriesBasal, 1, kWhite));
  marks.addBox(picture, 100, 50, 200, 80, mark(kSeriesBolus, 1, kGreen));
  marks.addBox(picture, 100, 0, 200, 80, mark(kSeriesRapid, 1, kBlue));  // the outline, drawn last
  marks.addDot(picture, 150, 20, 6, mark(kSeriesSystolic, 7, kGreen));   // over the bar
  EXPECT_EQ(marks.at(150, 60, kGreen)->series, kSeriesBolus);
  EXPECT_EQ(marks.at(150, 60, kBlue)->series, kSeriesRapid);
  // A pixel of no mark's colour: the covering mark whose centre is nearest.
  EXPECT_EQ(marks.at(150, 60, 0x123456)->series, kSeriesBolus);
  EXPECT_EQ(marks.at(150, 40, 0x123456)->series, kSeriesRapid);
  EXPECT_EQ(marks.at(150, 20, 0x123456)->series, kSeriesSystolic);
  EXPECT_EQ(marks.at(150, 20, kGreen)->series, kSeriesSystolic);
  EXPECT_EQ(marks.at(150, 20, kWhite)->series, kSeriesBasal);
}

// Of overlapping marks the one whose centre is nearest to the pointer wins,
// whichever was drawn last; of two equally near the one added first.
TEST_F(DrawnMarksTest, OfOverlappingMarksTheNearestCentreWinsAndTiesGoToTheEarlier) {
  marks.addDot(picture, 480, 120, 8, mark(kSeriesGlucose, 1, kGreen));
  marks.addDot(picture, 490, 120, 8, mark(kSeriesGlucose, 2, kGreen));
  marks.addDot(picture, 500, 120, 8, mark(kSeriesGlucose, 3, kGreen));
  struct Case {
    double x;
    qint32 id;
  } cases[] = {{476, 1}, {480, 1}, {484, 1}, {485, 1}, {486, 2}, {490, 2}, {495, 2}, {496, 3}, {500, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    const DrawnMark* found = marks.at(c.x, 120, kGreen);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->id, c.id);
  }
}

TEST_F(DrawnMarksTest, OnlyTheScreenPictureIsKeptAndANewDrawingStartsEmpty) {
  Canvas other(720, 200);
  other.Scale(0, 200, 1440, 0);
  marks.addBox(other, 0, 0, 1440, 200, mark(kSeriesMeal, 5, kBlue));
  EXPECT_EQ(marks.at(700, 100, kBlue), nullptr);
  marks.addBox(picture, 0, 0, 1440, 200, mark(kSeriesMeal, 5, kBlue));
  EXPECT_NE(marks.at(700, 100, kBlue), nullptr);
  marks.clear(zevaro::database::EntryFile(QStringLiteral("/b.db"), QStringLiteral("pw")));
  EXPECT_EQ(marks.at(700, 100, kBlue), nullptr);
  EXPECT_EQ(marks.file().path, QStringLiteral("/b.db"));
}

}  // namespace
