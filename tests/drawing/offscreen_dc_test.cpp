// The off-screen surface: cells, captions, 3-D edges, inverting and the copy.
#include "drawing/offscreen_dc.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

#include "platform/canvas/ole_color.h"

using zevaro::drawing::OffScreenDC;

namespace {

constexpr quint32 kWhite = 0x00FFFFFF;
constexpr quint32 kBlack = 0;

// QImage gives 0xAARRGGBB, while the surface is filled with colours that hold red in the lowest
// byte. Converting here lets the tests compare with the very numbers they pass in, for example
// 0x000000FF for red.
quint32 at(const QImage& image, int x, int y) {
  return zevaro::canvas::fromRgb32(image.pixel(x, y));
}

// The bounding box of the pixels that differ from the colour.
QRect inkOf(const QImage& image, quint32 background) {
  // Starts as a null rectangle, which leaves the other side of a union unchanged, so the first
  // differing pixel sets the box. If no pixel differs it stays empty, which callers can test with
  // isEmpty.
  QRect ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (at(image, x, y) != background) ink |= QRect(x, y, 1, 1);
  return ink;
}

// The target is grey and the surface white, so a test can tell whether a pixel has been copied.
// The target is declared before dc and thus destroyed after it; dc later copies to this image
// without being handed it again, so that order has to stay.
class OffScreenDCTest : public ::testing::Test {
 protected:
  QImage target{120, 80, QImage::Format_RGB32};
  OffScreenDC dc;
  void SetUp() override {
    target.fill(Qt::gray);
    dc.Initialize(&target, 120, 80);
    dc.FillRect(0, 0, 120, 80, kWhite);
  }
};

}  // namespace

TEST_F(OffScreenDCTest, FillRectSetsTheBackColourAndCoversExactlyItsPixels) {
  // The far edges are exclusive: columns 10 to 14 and rows 20 to 23 are filled, so (14, 23) is the
  // last red pixel, and column 15 and row 24 are still white.
  dc.FillRect(10, 20, 5, 4, 0x000000FF);
  EXPECT_EQ(dc.BackColor(), 0x000000FFu);
  const QImage& s = dc.surface();
  EXPECT_EQ(at(s, 10, 20), 0x000000FFu);
  EXPECT_EQ(at(s, 14, 23), 0x000000FFu);
  EXPECT_EQ(at(s, 15, 23), kWhite);
  EXPECT_EQ(at(s, 14, 24), kWhite);
}

TEST_F(OffScreenDCTest, CaptionsAreAlignedInsideTheirRectangle) {
  QFont font("Liberation Sans");
  font.setPixelSize(12);
  dc.setFont(font);
  dc.setTextColor(kBlack);
  const QRect cell(20, 10, 80, 60);
  // The width is measured for the surface itself, so that its resolution counts. It only widens
  // the tolerance of the centred case below.
  const int tw = QFontMetrics(font, const_cast<QImage*>(&dc.surface())).horizontalAdvance("28");
  struct Case {
    int align;
    bool left, right, top, bottom;
  };
  // Left-aligned ink starts 3 pixels in; right-aligned ink ends 3 pixels in.
  for (const Case c : {Case{1, true, false, false, false}, Case{2, false, true, false, false},
                       Case{4, true, false, true, false}, Case{8, false, true, false, true},
                       Case{0, false, false, false, false}}) {
    SCOPED_TRACE(c.align);
    // Wipes the caption of the previous case. inkOf searches the whole surface, so leftovers would
    // enlarge the box it finds.
    dc.FillRect(0, 0, 120, 80, kWhite);
    dc.FillRect(cell.x(), cell.y(), cell.width(), cell.height(), kWhite, "28", c.align);
    const QRect ink = inkOf(dc.surface(), kWhite);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(cell.contains(ink));
    if (c.left) {
      // Ink rarely starts exactly at the text's origin because glyphs have side bearings; two
      // pixels of tolerance cover that.
      EXPECT_NEAR(ink.left(), cell.x() + 3, 2);
    }
    if (c.right) {
      // For this cell the expected last ink column is 20 + 80 - 3 - 1 = 96; the final 1 turns the
      // exclusive edge into a pixel index.
      EXPECT_NEAR(ink.right(), cell.x() + cell.width() - 3 - 1, 2);
    }
    if (c.top) {
      EXPECT_LT(ink.top(), cell.y() + 10);
    }
    if (c.bottom) {
      EXPECT_GT(ink.bottom(), cell.y() + cell.height() - 10);
    }
    if (c.align == 0) {
      // The middle of the cell is x = 60. The tolerance grows with the text width, since the ink's
      // centre need not be the centre of the advance width.
      EXPECT_NEAR(ink.center().x(), cell.x() + cell.width() / 2, 2 + tw / 4);
    }
  }
  // Out of range: written at the surface's origin, clipped to a rectangle that
  // does not hold it, so only the fill shows.
  dc.FillRect(0, 0, 120, 80, kWhite);
  dc.FillRect(60, 40, 40, 30, 0x0000FF00, "28", 9);
  EXPECT_EQ(inkOf(dc.surface(), kWhite), QRect(60, 40, 40, 30));
}

TEST_F(OffScreenDCTest, FlatCellsAndTheHighlightedCell) {
  dc.DrawRect(0, 0, 20, 16, 0x00FFEEDD, QString(), 0, 0);
  EXPECT_EQ(at(dc.surface(), 19, 15), 0x00FFEEDDu);
  // The last argument selects the appearance. With 3 the highlight colour replaces the one passed
  // in, which both opposite corners show.
  dc.DrawRect(30, 0, 20, 16, 0x00FFEEDD, "7", 0, 3);
  EXPECT_EQ(at(dc.surface(), 30, 0), 0x0000BEFFu) << "orange: RGB(255, 190, 0)";
  EXPECT_EQ(at(dc.surface(), 49, 15), 0x0000BEFFu);
}

TEST_F(OffScreenDCTest, ThreeDEdgesByAppearance) {
  dc.setThreeDFaceColor(0x00808080);
  dc.setThreeDHighlightColor(kWhite);
  dc.setThreeDShadowColor(0x00404040);
  dc.Draw3DRect(0, 0, 10, 10, QString(), 0, 0);
  const QImage& s = dc.surface();
  // The highlight stops at 8 while the shadow runs to 9, so the corners (9, 0) and (0, 9), where
  // the edges meet, belong to the shadow. Drawing the edges in the other order or one pixel longer
  // would break this.
  for (int i = 0; i <= 8; ++i) {
    EXPECT_EQ(at(s, i, 0), kWhite);
    EXPECT_EQ(at(s, 0, i), kWhite);
  }
  for (int i = 0; i <= 9; ++i) {
    EXPECT_EQ(at(s, 9, i), 0x00404040u);
    EXPECT_EQ(at(s, i, 9), 0x00404040u);
  }
  // The face fills what the one-pixel edges leave, from (1, 1) to (8, 8).
  EXPECT_EQ(at(s, 1, 1), 0x00808080u);
  EXPECT_EQ(at(s, 8, 8), 0x00808080u);

  dc.Draw3DRect(20, 0, 10, 10, QString(), 0, 3);  // pressed: inner face inverted
  EXPECT_EQ(at(s, 20, 0), kBlack);
  EXPECT_EQ(at(s, 29, 9), kWhite);
  // Inverting takes each colour byte from 0xFF: 0xFF - 0x80 = 0x7F.
  EXPECT_EQ(at(s, 25, 5), 0x007F7F7Fu);
}

TEST(OffScreenDCFreshTest, TakesTheSystemButtonColoursWhenNoFaceIsSet) {
  QImage target(20, 20, QImage::Format_RGB32);
  OffScreenDC dc;
  dc.Initialize(&target, 20, 20);
  dc.Draw3DRect(0, 0, 10, 10);
  const quint32 face = zevaro::canvas::systemColor(zevaro::canvas::kColorButtonFace);
  // No face colour was set before the call, so drawing the first 3-D cell has to store the
  // system's colour in the property as well as use it.
  EXPECT_EQ(dc.ThreeDFaceColor(), face);
  EXPECT_EQ(at(dc.surface(), 5, 5), face);

  OffScreenDC uninitialised;
  // Without Initialize there is no target image, so drawing and copying must both return without
  // touching one.
  uninitialised.FillRect(0, 0, 5, 5, 0xFF, "x");
  uninitialised.BlastToScreen();
  EXPECT_FALSE(uninitialised.initialized());
}

TEST_F(OffScreenDCTest, FontIsNoneUntilAssignedAndNoneSelectsTheInitialFontAgain) {
  EXPECT_FALSE(dc.Font().has_value());
  dc.setTextColor(kBlack);
  dc.FillRect(0, 0, 120, 80, kWhite, "Montag", 4);
  // Ink drawn before a font was ever assigned: the reference for the comparison after the font has
  // been taken away again.
  const QRect plain = inkOf(dc.surface(), kWhite);
  QFont large("Liberation Sans");
  large.setPixelSize(30);
  dc.setFont(large);
  dc.FillRect(0, 0, 120, 80, kWhite, "Montag", 4);
  EXPECT_GT(inkOf(dc.surface(), kWhite).height(), plain.height());
  dc.setFont(std::nullopt);
  EXPECT_FALSE(dc.Font().has_value());
  dc.FillRect(0, 0, 120, 80, kWhite, "Montag", 4);
  // The same font at the same place gives the same ink, so the boxes are compared without
  // tolerance. A leftover of the 30-pixel font would make the box taller.
  EXPECT_EQ(inkOf(dc.surface(), kWhite), plain);
}

TEST_F(OffScreenDCTest, InvertAndCopyToTheTarget) {
  dc.FillRect(0, 0, 10, 10, 0x00102030);
  dc.InvertRect(0, 0, 5, 5);
  // Each byte is inverted on its own: 0x10 becomes 0xEF, 0x20 becomes 0xDF and 0x30 becomes 0xCF.
  // The inverted area ends at pixel 4, so (5, 5) keeps its colour.
  EXPECT_EQ(at(dc.surface(), 4, 4), 0x00EFDFCFu);
  EXPECT_EQ(at(dc.surface(), 5, 5), 0x00102030u);

  const quint32 grey = zevaro::canvas::fromRgb32(QColor(Qt::gray).rgb());
  // Copying a part must leave the rest of the target alone: (50, 50) is white on the surface but
  // still grey on the target until the full copy.
  dc.BlastToScreen(0, 0, 10, 10);  // one cell
  EXPECT_EQ(at(target, 4, 4), 0x00EFDFCFu);
  EXPECT_EQ(at(target, 50, 50), grey);
  dc.BlastToScreen();  // the whole surface
  EXPECT_EQ(at(target, 50, 50), kWhite);
}
