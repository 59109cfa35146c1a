// The value range and ticks of the chart, and the pixels of the written
// bitmap.

#include "densimap/chart_renderer.h"

#include <gtest/gtest.h>

#include <QImage>

#include "densimap/batch_run.h"
#include "densimap/bitmap_file.h"
#include "densimap_support.h"

namespace densimap::test {
namespace {

const QColor kWhite(255, 255, 255), kBlack(0, 0, 0), kRed(255, 0, 0), kGreen(0, 128, 0), kBlue(0, 0, 255),
    kYellow(255, 255, 0);

Chart_Record rangeOf(float low, float high) {
  Chart_Record r;
  r.y_min = low;
  r.y_max = high;
  return r;
}

TEST(DensimapTicks, CandidatesAndFallbacks) {
  struct Case {
    float low, high;
    int height;
    float count, step, first;
    bool two_decimals;
  };
  const Case cases[] = {
      {50, 150, 160, 4, 30, 60, false},          // the fewest ticks win
      {10, 109, 160, 4, 25, 25, false},          // 25 and 30 both give 4: the smaller step
      {7, 10, 160, 4, 1, 7, false},              //
      {7, 9, 160, 5, 0.5f, 7, true},             //
      {1.2f, 1.7f, 160, 4, 0.15f, 1.35f, true},  // in hundredths
      {3, 4.2f, 160, 10, 0.12f, 3, true},        // no candidate fits
      {0, 300, 120, 5, 60, 0, true},             // would be 7 ticks of 50; low image
      {0, 300, 160, 7, 50, 0, false},
  };
  for (const Case& c : cases) {
    Chart_Record r = rangeOf(c.low, c.high);
    const Value_Ticks t = Y_Ticks(r, c.height);
    SCOPED_TRACE(testing::Message() << c.low << " to " << c.high);
    EXPECT_EQ(t.count, c.count);
    EXPECT_NEAR(t.step, c.step, 1e-5);
    EXPECT_NEAR(t.first, c.first, 1e-5);
    EXPECT_EQ(t.two_decimals, c.two_decimals);
    EXPECT_EQ(r.y_tick_count, t.count);
    EXPECT_EQ(r.y_tick_step, t.step);
    EXPECT_EQ(r.y_first_tick, t.first);
  }
}

Chart_Record pointsOf(std::vector<Chart_Point> points) {
  Chart_Record r;
  r.points = std::move(points);
  r.point_count = static_cast<int>(r.points.size());
  return r;
}

TEST(DensimapRanges, ComputeRanges) {
  Chart_Record one = pointsOf({{1000, 50}});
  Compute_Ranges(one);
  EXPECT_EQ(one.y_min, 50);
  EXPECT_EQ(one.y_max, 60);
  EXPECT_EQ(one.x_first, 1000);
  EXPECT_EQ(one.x_last, 1000);

  Chart_Record two = pointsOf({{1000, 50}, {2000, 40}});
  two.reference_line = -5;
  two.lower_bound = 45;  // above the lowest value: no effect
  Compute_Ranges(two);
  EXPECT_EQ(two.y_min, -5);
  EXPECT_EQ(two.y_max, 50);
  EXPECT_EQ(two.x_last, 2000);

  Chart_Record three = pointsOf({{0, 50}, {100, 52}, {200, 55}});
  three.y_min = 51;  // as the smoother left it
  three.y_max = 54;
  three.reference_line = 60;
  three.lower_bound = 30;
  Compute_Ranges(three);
  EXPECT_EQ(three.y_min, 30);
  EXPECT_EQ(three.y_max, 60);
}

// Runs the program on `input` and loads the bitmap it writes.
QImage runChart(const WorkFolder& folder, const InputText& input, QByteArray* file = nullptr) {
  folder.write("in.txt", input.text());
  EXPECT_EQ(Run_Densimap({folder.path("in.txt"), "chart"}), 0);
  if (file) *file = folder.read("chart.bmp");
  return QImage(folder.path("chart.bmp"));
}

// Whether a pixel of `color` lies within `radius` of (x, y).
bool colorNear(const QImage& image, int x, int y, const QColor& color, int radius = 1) {
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx)
      if (image.valid(x + dx, y + dy) && image.pixelColor(x + dx, y + dy) == color) return true;
  return false;
}

int countColor(const QImage& image, const QColor& color) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == color;
  return n;
}

quint32 le32(const QByteArray& b, int at) {
  return quint8(b[at]) | quint8(b[at + 1]) << 8 | quint8(b[at + 2]) << 16 | quint32(quint8(b[at + 3])) << 24;
}

TEST(DensimapBitmap, FileIsFourBitsWithTheSystemPalette) {
  WorkFolder folder;
  InputText input;
  input.width = "0";  // the default 320 x 160
  QByteArray bytes;
  const QImage image = runChart(folder, input, &bytes);
  ASSERT_GE(bytes.size(), 118);
  EXPECT_EQ(bytes.left(2), QByteArray("BM"));
  EXPECT_EQ(le32(bytes, 2), quint32(bytes.size()));
  EXPECT_EQ(le32(bytes, 10), 118u);
  EXPECT_EQ(le32(bytes, 18), 320u);
  EXPECT_EQ(le32(bytes, 22), 160u);
  EXPECT_EQ(quint8(bytes[28]), 4);  // bits per pixel
  EXPECT_EQ(le32(bytes, 30), 0u);   // uncompressed
  EXPECT_EQ(bytes.size(), 118 + 160 * 160);
  const auto& palette = System_Palette();
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(quint8(bytes[54 + 4 * i]), palette[i].blue());
    EXPECT_EQ(quint8(bytes[54 + 4 * i + 1]), palette[i].green());
    EXPECT_EQ(quint8(bytes[54 + 4 * i + 2]), palette[i].red());
  }
  ASSERT_EQ(image.size(), QSize(320, 160));
}

TEST(DensimapBitmap, AxesOfTheDefaultImage) {
  WorkFolder folder;
  InputText input;
  input.title = "";
  input.caption = "";
  input.pairs = "1000:50\n2000:150\n";  // two points: range 50 to 150
  const QImage image = runChart(folder, input);
  // x axis on row 136 from 29 to 296, arrow to (292, 132) and (292, 140).
  for (const int x : {29, 100, 200, 296}) EXPECT_EQ(image.pixelColor(x, 136), kBlack) << x;
  EXPECT_EQ(image.pixelColor(27, 136), kWhite);
  EXPECT_EQ(image.pixelColor(292, 132), kBlack);
  EXPECT_EQ(image.pixelColor(292, 140), kBlack);
  // y axis on column 32 from row 143 up to row 16, arrow to (28, 21) and (36, 21).
  for (const int y : {16, 60, 143}) EXPECT_EQ(image.pixelColor(32, y), kBlack) << y;
  EXPECT_EQ(image.pixelColor(28, 21), kBlack);
  EXPECT_EQ(image.pixelColor(36, 21), kBlack);
  // Year ticks: window 2 to 7 years, a tick every 51.2 pixels from x = 32.
  for (const int x : {83, 134, 185, 236, 288}) {
    EXPECT_EQ(image.pixelColor(x, 131), kBlack) << x;
    EXPECT_EQ(image.pixelColor(x, 141), kBlack) << x;
  }
  // Value ticks 60, 90, 120, 150: the last on row 24 (y_max).
  for (const int y : {24, 57, 91, 124}) EXPECT_EQ(image.pixelColor(29, y), kBlack) << y;
  EXPECT_EQ(image.pixelColor(5, 155), kWhite);
}

TEST(DensimapBitmap, LongWindowTicksEveryFourthYear) {
  WorkFolder folder;
  InputText input;
  input.title = "";
  input.caption = "";
  input.pairs = "0:50\n5475:150\n";  // window 0 to 17 years
  const QImage image = runChart(folder, input);
  const double year = 256.0 / 17;
  auto tickX = [&](int k) { return static_cast<int>(32 + k * year); };
  for (const int k : {4, 8, 12, 16}) EXPECT_EQ(image.pixelColor(tickX(k), 131), kBlack) << k;  // long
  for (const int k : {2, 6, 10, 14}) {
    EXPECT_EQ(image.pixelColor(tickX(k), 139), kBlack) << k;  // short
    EXPECT_EQ(image.pixelColor(tickX(k), 131), kWhite) << k;
  }
  for (const int k : {1, 3, 5}) EXPECT_EQ(image.pixelColor(tickX(k), 139), kWhite) << k;  // none
}

TEST(DensimapBitmap, LayersAtTheirPlaces) {
  WorkFolder folder;
  InputText input;
  input.quantile = "3";
  input.parameter = "groesse";
  input.reference = "130";
  input.width = "640";
  input.height = "400";
  input.event = "E\n2190:2920:Kur\n";
  QByteArray pairs;
  for (int i = 0; i < 20; ++i)
    pairs += QByteArray::number(1460 + i * 91) + ":" + QByteArray::number(100 + i * 1.6) + "\n";
  input.pairs = pairs;
  const QImage image = runChart(folder, input);
  ASSERT_EQ(image.size(), QSize(640, 400));
  // Window 4 to 10 years; value range from the reference rows and the line.
  const double d0 = 4 * 365.0, d1 = 10 * 365.0;
  auto X = [&](double t) { return 64 + 512 * (t - d0) / (d1 - d0); };
  // The first data circle: red outline, white inside; the first blue curve dot beside it.
  const int x0 = static_cast<int>(0.1 * 640 + 0.8 * 640 * (1460 - d0) / (d1 - d0));
  EXPECT_EQ(x0, 64);
  EXPECT_TRUE(countColor(image, kRed) > 100);
  EXPECT_TRUE(countColor(image, kGreen) > 500);
  EXPECT_TRUE(countColor(image, kBlue) > 200);
  // Event bar: row trunc(1.2 * 40) = 48 from X(2190) to X(2920), ticks at both ends.
  const int xs = static_cast<int>(X(2190)), xe = static_cast<int>(X(2920));
  EXPECT_TRUE(colorNear(image, (xs + xe) / 2, 48, kYellow));
  EXPECT_TRUE(colorNear(image, xs, 44, kYellow));
  EXPECT_TRUE(colorNear(image, xe, 52, kYellow));
  EXPECT_FALSE(colorNear(image, (xs + xe) / 2, 44, kYellow, 0));
  // Reference line: red from x = 63 to 576, nothing red beyond.
  int red_row = -1;
  for (int y = 0; y < 400 && red_row < 0; ++y)
    if (image.pixelColor(400, y) == kRed && image.pixelColor(560, y) == kRed) red_row = y;
  ASSERT_GE(red_row, 0);
  EXPECT_NE(image.pixelColor(590, red_row), kRed);
}

TEST(DensimapBitmap, DataCircleIsRedRingWhiteInside) {
  WorkFolder folder;
  InputText input;
  input.pairs = "1825:100\n";  // one point: range 100 to 120, window 5 to 9 years
  const QImage image = runChart(folder, input);
  // x = trunc(32 + 256 * 0) = 32, y = 160 - trunc(Y(100)) = 160 - 24 = 136.
  EXPECT_EQ(image.pixelColor(32, 136), kWhite);
  EXPECT_TRUE(colorNear(image, 36, 136, kRed));
  EXPECT_TRUE(colorNear(image, 32, 132, kRed));
  EXPECT_EQ(countColor(image, kBlue), 0);
  EXPECT_EQ(countColor(image, kGreen), 0);
}

TEST(DensimapBitmap, TwoPointsGiveABlueLine) {
  WorkFolder folder;
  InputText input;
  input.pairs = "1825:100\n2555:110\n";
  const QImage image = runChart(folder, input);
  // From (32, 136) to (32 + 256 * 2 / 4, 24); the middle lies on (96, 80).
  EXPECT_TRUE(colorNear(image, 96, 80, kBlue));
  EXPECT_EQ(countColor(image, kGreen), 0);
}

TEST(DensimapBitmap, AllEqualValuesStillDraw) {
  WorkFolder folder;
  InputText input;
  input.pairs = "1000:100\n1100:100\n1200:100\n1300:100\n";
  const QImage image = runChart(folder, input);
  EXPECT_GT(countColor(image, kBlue), 0);
  EXPECT_GT(countColor(image, kRed), 0);
}

TEST(DensimapBitmap, OddInputsStillDraw) {
  const QByteArray cases[] = {
      "3000:120\n1000:100\n2000:110\n1500:104\n",  // ages out of order
      "1e30:120\n2e30:130\n3e30:125\n",            // ages beyond any lifetime
      "1000:1e-7\n1100:2e-7\n1200:3e-7\n",         // a tiny range
      "1000:100\n1100:-50\n1200:3e30\n",           // values far apart
  };
  for (const QByteArray& pairs : cases) {
    SCOPED_TRACE(pairs.constData());
    WorkFolder folder;
    InputText input;
    input.quantile = "3";
    input.event = "E\n-100000:100000:Lang\n";
    input.reference = "105";
    input.pairs = pairs;
    const QImage image = runChart(folder, input);
    EXPECT_EQ(image.size(), QSize(320, 160));
  }
}

TEST(DensimapBitmap, ReferenceSetErrorsStopBeforeTheBitmap) {
  WorkFolder folder;
  InputText input;
  input.quantile = "2";
  input.parameter = "laenge";
  folder.write("in.txt", input.text());
  EXPECT_EQ(Run_Densimap({folder.path("in.txt"), "chart"}), 1);
  EXPECT_EQ(folder.read("chart.err"), QByteArray("MALE: Falsche Quantile\r\n"));
  EXPECT_FALSE(folder.exists("chart.bmp"));

  // Set 4 says so too, in place of ending without a word.
  input.quantile = "4";
  folder.write("in4.txt", input.text());
  WorkFolder other;
  EXPECT_EQ(Run_Densimap({folder.path("in4.txt"), "chart"}), 1);
  EXPECT_EQ(other.read("chart.err"), QByteArray("MALE: Falsche Quantile\r\n"));
  EXPECT_FALSE(other.exists("chart.bmp"));
}

TEST(DensimapBitmap, UnwritableOrOversizedBitmapIsAnError) {
  WorkFolder folder;
  folder.write("in.txt", InputText().text());
  EXPECT_EQ(Run_Densimap({folder.path("in.txt"), folder.path("missing/chart")}), 1);
  InputText big;
  big.width = "20000";
  folder.write("in.txt", big.text());
  EXPECT_EQ(Run_Densimap({folder.path("in.txt"), "chart"}), 1);
  EXPECT_EQ(folder.read("chart.err"), QByteArray("Render_Chart: Bildgroesse ungueltig\r\n"));
}

}  // namespace
}  // namespace densimap::test
