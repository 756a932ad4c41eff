#pragma once

#include <QLabel>

namespace mezalo {

// A one-line label whose text is drawn smaller when it does not fit its
// width, never cut; its font and colour are the label's own (roles apply).
class FittedLabel : public QLabel {
  Q_OBJECT
public:
  explicit FittedLabel(const QString& text = {}, QWidget* parent = nullptr);
  QSize minimumSizeHint() const override;
  // The font the text is drawn in at the present width.
  QFont fittedFont() const;

protected:
  void paintEvent(QPaintEvent* event) override;
};

// The font `font` shrunk so that `text` fits `width` (never below 6 pixels);
// unchanged when it fits.
QFont fittedFont(const QFont& font, const QString& text, int width);

}  // namespace mezalo
