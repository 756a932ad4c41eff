#pragma once

// Small pieces the product editor's sections share: titles, cards, check
// boxes, icon buttons and tiles that keep their width-to-height ratio.

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QString>
#include <QToolButton>

#include "view/base/layout/rounded_box.h"
#include "view/base/theme/app_icons.h"

namespace mezalo {

// A rounded card in the theme's card colour.
RoundedBox* formCard(QWidget* parent, const char* objectName);
// A check box with its text, named `objectName`.
QCheckBox* formCheck(const QString& text, bool checked, QWidget* parent, const QString& objectName);
// A flat button showing an icon (and a text when not empty).
QToolButton* iconButton(AppIcon icon, const QString& text, QWidget* parent, const QString& objectName,
                        const QColor& ink = {});
// A thin line across.
QWidget* formDivider(QWidget* parent);

// A rounded tile whose height follows its width (`ratio` = width / height,
// kept between `minimumHeight` and `maximumHeight`, so a wide window does
// not turn a tile into a tall empty box): it takes its height again at each
// resize.
class RatioTile : public RoundedBox {
  Q_OBJECT
public:
  RatioTile(double ratio, int minimumHeight, int maximumHeight, QWidget* parent = nullptr);
  int heightFor(int width) const;
  QSize sizeHint() const override;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  double ratio_;
  int minimumHeight_;
  int maximumHeight_;
};

// The availability tiles: a clock, the label and the time in force.
class TimeTile : public QAbstractButton {
  Q_OBJECT
public:
  TimeTile(const QString& label, const QString& time, bool dark, QWidget* parent = nullptr);
  QString label() const { return label_; }
  QString time() const { return time_; }
  void setTime(const QString& time);
  QSize sizeHint() const override { return {260, 50}; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QString label_;
  QString time_;
  bool dark_;
};

}  // namespace mezalo
