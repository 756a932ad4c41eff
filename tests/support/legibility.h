#pragma once

// What a user can read and learn from a screen, beyond its fit
// (support/fit_check.h): text drawn in a colour that stands out from the
// ground it is drawn on, a button that shows when it cannot be pressed, and
// an icon without words that says what it does when the pointer rests on it.
//
//   EXPECT_GE(testing_support::inkContrast(tab), 3.0);            // drawn pixels
//   EXPECT_TRUE(testing_support::everyIconButtonHasAHover(page)); // all listed on failure

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <utility>

namespace testing_support {

// The relative luminance of a colour (sRGB), 0 for black to 1 for white.
inline double luminance(const QColor& c) {
  const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The contrast ratio of two colours: 1 (the same) to 21 (black on white).
inline double contrast(const QColor& a, const QColor& b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How well what is drawn in `area` of `image` stands out: the contrast of the
// ground (the commonest colour there) with the ink (the pixel whose luminance
// differs from the ground's most). 1 when nothing is drawn there.
inline double inkContrast(const QImage& image, const QRect& area) {
  const QRect inside = area.intersected(image.rect());
  QHash<QRgb, int> counts;
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) ++counts[image.pixel(x, y) | 0xFF000000u];
  if (counts.isEmpty()) return 1.0;
  QRgb ground = counts.begin().key();
  for (auto it = counts.begin(); it != counts.end(); ++it)
    if (it.value() > counts.value(ground)) ground = it.key();
  double best = 1.0;
  for (auto it = counts.begin(); it != counts.end(); ++it)
    best = std::max(best, contrast(QColor(ground), QColor(it.key())));
  return best;
}

// The same for a widget as its window draws it (the grounds of its parents
// included), over `area` in the widget's coordinates (all of it by default).
inline double inkContrast(QWidget* w, QRect area = {}) {
  if (!area.isValid()) area = w->rect();
  QWidget* top = w->window();
  const QImage image = top->grab().toImage();
  const qreal ratio = image.devicePixelRatio();
  const QRect inWindow(w->mapTo(top, area.topLeft()), area.size());
  const QRect scaled(std::lround(inWindow.x() * ratio), std::lround(inWindow.y() * ratio),
                     std::lround(inWindow.width() * ratio), std::lround(inWindow.height() * ratio));
  return inkContrast(image, scaled);
}

// The colour most of `w`'s pixels have as its window draws it.
inline QColor groundOf(QWidget* w) {
  const QImage image = w->window()->grab().toImage().copy(QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()));
  QHash<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y) | 0xFF000000u];
  QRgb ground = 0;
  int most = -1;
  for (auto it = counts.begin(); it != counts.end(); ++it)
    if (it.value() > most) {
      most = it.value();
      ground = it.key();
    }
  return QColor(ground);
}

// The columns (in `w`'s coordinates) between which something stands out
// from `w`'s ground (contrast of at least `least`) as its window draws it;
// an empty pair when nothing does.
inline std::pair<int, int> inkColumns(QWidget* w, double least = 1.5) {
  const QColor ground = groundOf(w);
  QWidget* top = w->window();
  const QImage image = top->grab().toImage();
  const qreal ratio = image.devicePixelRatio();
  const QPoint origin = w->mapTo(top, QPoint(0, 0));
  int first = -1;
  int last = -1;
  for (int x = 0; x < w->width(); ++x)
    for (int y = 0; y < w->height(); ++y) {
      const QPoint at(std::lround((origin.x() + x) * ratio), std::lround((origin.y() + y) * ratio));
      if (!image.rect().contains(at)) continue;
      if (contrast(QColor(image.pixel(at)), ground) >= least) {
        if (first < 0) first = x;
        last = x;
        break;
      }
    }
  return {first, last};
}

// The buttons shown under `root` that show an icon and no words, and have no
// hover text to say what they do.
inline QStringList iconButtonsWithoutHover(QWidget* root) {
  QStringList out;
  QList<QAbstractButton*> buttons = root->findChildren<QAbstractButton*>();
  if (auto* self = qobject_cast<QAbstractButton*>(root)) buttons.prepend(self);
  for (QAbstractButton* b : buttons) {
    if (!b->isVisible() || b->icon().isNull() || !b->text().trimmed().isEmpty()) continue;
    if (b->objectName().startsWith(QLatin1String("qt_"))) continue;  // Qt's own parts
    if (b->toolTip().trimmed().isEmpty()) {
      QStringList path;
      for (const QWidget* p = b; p; p = p->parentWidget()) {
        path.prepend(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName());
        if (p == root) break;
      }
      out << path.join(QLatin1Char('/'));
    }
  }
  return out;
}

inline ::testing::AssertionResult everyIconButtonHasAHover(QWidget* root) {
  const QStringList bare = iconButtonsWithoutHover(root);
  if (bare.isEmpty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << bare.size() << " icon button(s) without a hover:\n"
                                       << bare.join(QLatin1Char('\n')).toStdString();
}

}  // namespace testing_support
