// The icon lookup by our own ids: the bundled icon font and our own drawings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <cstdlib>

#include "view/base/theme/app_icons.h"

namespace {

using mezalo::AppIcon;
namespace AppIcons = mezalo::AppIcons;

constexpr int kSize = 32;

// How many pixels the icon covers, and whether every covered pixel is of `colour`.
struct Ink {
  int covered = 0;
  bool onlyColour = true;
};

Ink inkOf(AppIcon icon, const QColor& colour) {
  const QImage image = AppIcons::pixmap(icon, kSize, colour).toImage().convertToFormat(QImage::Format_ARGB32);
  Ink ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.alpha() < 40) continue;
      ++ink.covered;
      // Edges are blended; a solid pixel is the colour itself.
      const bool near = std::abs(c.red() - colour.red()) <= 8 && std::abs(c.green() - colour.green()) <= 8 &&
                        std::abs(c.blue() - colour.blue()) <= 8;
      if (c.alpha() == 255 && !near) ink.onlyColour = false;
    }
  return ink;
}

TEST(AppIconsTest, EveryIdDrawsInTheColourAskedFor) {
  ASSERT_FALSE(AppIcons::fontFamily().isEmpty()) << "the bundled icon font did not load";
  const QColor colour(0x21, 0x96, 0xF3);
  for (int i = 0; i <= static_cast<int>(mezalo::kLastAppIcon); ++i) {
    const auto icon = static_cast<AppIcon>(i);
    const QPixmap pm = AppIcons::pixmap(icon, kSize, colour);
    EXPECT_EQ(pm.deviceIndependentSize().toSize(), QSize(kSize, kSize)) << i;
    const Ink ink = inkOf(icon, colour);
    // Something shows, and not a filled square (a missing glyph's box).
    EXPECT_GT(ink.covered, 10) << i;
    EXPECT_LT(ink.covered, kSize * kSize * 3 / 4) << i;
    EXPECT_TRUE(ink.onlyColour) << i;
  }
}

TEST(AppIconsTest, ThePagerMarksFollowTheReadingDirection) {
  const QColor colour(Qt::black);
  const auto image = [&](AppIcon icon) { return AppIcons::pixmap(icon, kSize, colour).toImage(); };
  QApplication::setLayoutDirection(Qt::LeftToRight);
  const QImage nextLtr = image(AppIcon::NextPage);
  const QImage firstLtr = image(AppIcon::FirstPage);
  QApplication::setLayoutDirection(Qt::RightToLeft);
  EXPECT_EQ(image(AppIcon::PreviousPage), nextLtr);
  // A way back points against the reading direction: right in right-to-left,
  // as the arrow forward does in left-to-right, and never as the forward one.
  EXPECT_NE(image(AppIcon::Back), image(AppIcon::ArrowForward));
  QApplication::setLayoutDirection(Qt::LeftToRight);
  const QImage forwardLtr = image(AppIcon::ArrowForward);
  QApplication::setLayoutDirection(Qt::RightToLeft);
  EXPECT_EQ(image(AppIcon::Back), forwardLtr);
  EXPECT_EQ(image(AppIcon::LastPage), firstLtr);
  EXPECT_NE(image(AppIcon::SortAscending), image(AppIcon::SortDescending));
}

}  // namespace
