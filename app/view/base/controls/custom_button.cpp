#include "view/base/controls/custom_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "platform/translate.h"
#include "view/base/layout/spinner.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

CustomButton::CustomButton(const Options& options, QWidget* parent) : QPushButton(parent), options_(options) {
  setObjectName(QStringLiteral("customButton"));
  setCursor(Qt::PointingHandCursor);
  setMaximumWidth(options_.width);
  setMinimumHeight(options_.height);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 0, 8, 0);
  row->setSpacing(0);
  row->addStretch();
  if (!options_.icon.isNull()) {
    iconLabel_ = new QLabel(this);
    iconLabel_->setPixmap(options_.icon.pixmap(20, 20));
    row->addWidget(iconLabel_);
    row->addSpacing(5);
  }
  label_ = new QLabel(options_.label, this);
  label_->setObjectName(QStringLiteral("customButtonLabel"));
  label_->setAlignment(Qt::AlignCenter);
  QFont f = label_->font();
  f.setPixelSize(Dimensions::fontSizeLarge());
  f.setWeight(options_.isBold ? QFont::Bold : QFont::Normal);
  label_->setFont(f);
  setTextRole(label_, "onPrimary");
  row->addWidget(label_);

  spinner_ = new Spinner(Qt::white, 2, this);
  spinner_->setFixedSize(15, 15);
  row->addWidget(spinner_);
  row->addSpacing(10);
  loadingText_ = new QLabel(trKey(QStringLiteral("loading")), this);
  loadingText_->setObjectName(QStringLiteral("customButtonLoading"));
  QFont medium = loadingText_->font();
  medium.setWeight(QFont::Medium);
  loadingText_->setFont(medium);
  setTextRole(loadingText_, "onPrimary");
  row->addWidget(loadingText_);
  row->addStretch();
  for (QWidget* w :
       {static_cast<QWidget*>(label_), static_cast<QWidget*>(spinner_), static_cast<QWidget*>(loadingText_)})
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
  spinner_->hide();
  loadingText_->hide();
}

void CustomButton::setLabel(const QString& label) {
  options_.label = label;
  label_->setText(label);
}

QString CustomButton::label() const { return options_.label; }

void CustomButton::setLoading(bool loading) {
  loading_ = loading;
  // Disabled while it holds the focus, the button would hand the focus on
  // to the next field of the form, and a drop-down there would open by
  // itself over the form: the focus is let go first.
  if (loading && hasFocus()) clearFocus();
  setEnabled(!loading);
  if (iconLabel_) iconLabel_->setVisible(!loading);
  label_->setVisible(!loading);
  spinner_->setVisible(loading);
  loadingText_->setVisible(loading);
}

QSize CustomButton::sizeHint() const { return {options_.width, options_.height}; }

QSize CustomButton::minimumSizeHint() const { return {qMin(options_.width, 120), options_.height}; }

void CustomButton::paintEvent(QPaintEvent*) {
  // Busy or not, the button keeps the primary colour; turned off while not
  // busy, the disabled colour of every button. The focus shows as a ring.
  const ThemeData t = activeTheme();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(hasFocus() ? QPen(QColor(t.focus), 1) : Qt::NoPen);
  p.setBrush(QColor(isEnabled() || loading_ ? t.schemePrimary : t.disabled));
  p.drawRoundedRect(r, options_.radius, options_.radius);
}

}  // namespace mezalo
