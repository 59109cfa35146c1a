// Fonts by name, turned text and colour shading.
#include "drawing/text_routines.h"

#include <gtest/gtest.h>

#include "drawing_test_util.h"

using namespace zevaro::drawing;
using namespace drawing_test;
using zevaro::canvas::Canvas;

// The expected values follow the colour's hex text without leading zeros, scanned from the left,
// so a pair may straddle two colour bytes: 0xF0FF0 reads F-0-FF-0 and gives 0xF0C00, while
// 0xFFF000 loses only its first two digits to C0. With the top bit set, the result is also
// negated: 0xFFFFFFFF becomes C0C0C0C0, whose two's complement is 0x3F3F3F40. 0x80000000 is
// expected to give 0.
TEST(ShadeColorTest, EveryFullPairOfTheHexTextBecomesC0) {
  const struct {
    quint32 color;
    quint32 shaded;
  } cases[] = {
      {0x0, 0x0},
      {0xC0C0C0, 0xC0C0C0},
      {0xFFFF00, 0xC0C000},
      {0xFFF000, 0xC0F000},
      {0xFFF0, 0xC0F0},
      {0xFFFF0, 0xC0C00},
      {0xFFF00, 0xC0F00},
      {0xF0FF0, 0xF0C00},
      {0x8000000, 0x8000000},
      {0x8000000F, 0x7FFFFFF1},
      {0xFFFFFFFF, 0x3F3F3F40},
      {0x80000000, 0x0},
      {0xFFFFFF, 0xC0C0C0},
      {0xFF00FF, 0xC000C0},
      {0xFF, 0xC0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(quint32(ShadeColor(qint32(c.color))), c.shaded) << std::hex << c.color;
}

TEST(ObjSetFontTest, SetsOnlyTheValuesGivenOnPicturesAndPages) {
  Canvas pic;
  pic.setFontname("Liberation Serif");
  pic.setFontsize(12);
  pic.setFontBold(true);
  objSetFont(&pic, QStringLiteral("arial"));
  EXPECT_EQ(pic.fontname(), "arial");
  EXPECT_EQ(pic.fontsize(), 12);
  EXPECT_TRUE(pic.FontBold());
  // An omitted name must keep "arial", while an explicit false must still switch bold off, so "not
  // given" and "false" stay distinct.
  objSetFont(&pic, std::nullopt, 8, false, true);
  EXPECT_EQ(pic.fontname(), "arial");
  EXPECT_EQ(pic.fontsize(), 8);
  EXPECT_FALSE(pic.FontBold());
  EXPECT_TRUE(pic.FontItalic());

  zevaro::printer::Printer vsp;
  // Bold arrives as the text "True" here and must still end up as a boolean.
  objSetFont(&vsp, QStringLiteral("arial"), 9.5, QStringLiteral("True"), false);
  EXPECT_EQ(vsp.fontname(), "arial");
  EXPECT_EQ(vsp.fontsize(), 9.5);
  EXPECT_TRUE(vsp.FontBold());

  // An object without font members is left as it was, with no new properties.
  QObject plain;
  // QObject::setProperty creates a dynamic property for an undeclared name, so an empty list shows
  // that none was written.
  objSetFont(&plain, QStringLiteral("arial"), 8, true, true);
  EXPECT_TRUE(plain.dynamicPropertyNames().isEmpty());
  objSetFont(nullptr, QStringLiteral("arial"));
}

TEST(DrawTextTest, WritesTurnedTextInAFontOfItsOwn) {
  Canvas pic(200, 200);
  pic.setRecording(true);
  pic.setFontname("arial");
  pic.setFontsize(8);
  Draw_Text(&pic, 10, 20, 90, 11, QString());
  EXPECT_TRUE(pic.recorded().isEmpty()) << "an empty text draws nothing";

  Draw_Text(&pic, 100, 150, 90, 14, "Blutzucker");
  ASSERT_EQ(pic.recorded().size(), 1);
  const DrawOp& op = pic.recorded()[0];
  EXPECT_EQ(op.kind, DrawOp::Kind::RotatedText);
  EXPECT_EQ(op.angle, 90);
  EXPECT_EQ(op.x1, 100);
  EXPECT_EQ(op.y1, 150);
  EXPECT_EQ(op.fontSize, 14);
  EXPECT_FALSE(op.bold);
  EXPECT_EQ(pic.fontsize(), 8) << "the picture's own font is left as it was";

  // Reading upwards: the ink lies above (150) and right of x 100, taller than wide.
  QRect ink;
  // The mask drops alpha, and uniting one-pixel rectangles grows ink into the bounding box of all
  // non-white pixels.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x)
      if ((pic.image().pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ink |= QRect(x, y, 1, 1);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_GT(ink.height(), 2 * ink.width());
  EXPECT_LE(ink.bottom(), 150);
  EXPECT_GE(ink.left(), 100);

  // Emptying the record makes index 0 below the 270 degree text.
  pic.clearRecorded();
  pic.setFontBold(true);
  Draw_Text(&pic, 100, 10, 270, 10, "Puls");
  // Draw_Text is given no weight, so bold follows the picture's own setting, unlike the size.
  EXPECT_TRUE(pic.recorded()[0].bold);
  EXPECT_EQ(pic.recorded()[0].angle, 270);
}
