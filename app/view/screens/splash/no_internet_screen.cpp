/*
 * Builds a column of picture, title, message, detail and round button between two stretches, so
 * the group stays vertically centred. The constructor sets every text and picture once; afterwards
 * setMessage changes only the two message labels, and message() reads back from the label itself,
 * with no separate copy kept. A press on the button is passed on as retryRequested, and no
 * reloading is done here.
 */
#include "view/screens/splash/no_internet_screen.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "controllers/shell/theme_controller.h"
#include "platform/registry.h"
#include "platform/translate.h"
#include "view/base/theme/painted_icons.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

NoInternetScreen::NoInternetScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("noInternetScreen"));
  // A plain QWidget subclass paints no style sheet background unless this attribute is set.
  setAttribute(Qt::WA_StyledBackground);
  const ThemeData theme = mezalo::find<ThemeController>().currentTheme();

  auto* layout = new QVBoxLayout(this);
  layout->addStretch();
  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("noInternetPicture"));
  picture->setPixmap(PaintedIcons::noInternet(150, QColor(theme.disabled)));
  picture->setFixedSize(150, 150);
  layout->addWidget(picture, 0, Qt::AlignHCenter);

  auto* title = new QLabel(trKey(QStringLiteral("oops")), this);
  title->setObjectName(QStringLiteral("noInternetTitle"));
  title->setAlignment(Qt::AlignCenter);
  QFont bold = title->font();
  bold.setPixelSize(30);
  bold.setBold(true);
  title->setFont(bold);
  layout->addWidget(title);

  text_ = new QLabel(trKey(QStringLiteral("no_internet_connection")), this);
  text_->setObjectName(QStringLiteral("noInternetText"));
  text_->setAlignment(Qt::AlignCenter);
  text_->setWordWrap(true);
  setTextRole(text_, "muted");
  layout->addWidget(text_);

  detail_ = new QLabel(this);
  detail_->setObjectName(QStringLiteral("noInternetDetail"));
  detail_->setAlignment(Qt::AlignCenter);
  detail_->setWordWrap(true);
  detail_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Hidden until setMessage brings a detail; a hidden label takes no room in the column.
  detail_->hide();
  layout->addWidget(detail_);
  layout->addSpacing(16);

  retry_ = new QPushButton(this);
  retry_->setObjectName(QStringLiteral("noInternetRetry"));
  retry_->setToolTip(trKey(QStringLiteral("retry")));
  retry_->setAccessibleName(trKey(QStringLiteral("retry")));
  // Painted at 64 but shown at 28, so a display scale of 2, which needs 56 pixels, still gets a
  // sharp icon.
  retry_->setIcon(QIcon(PaintedIcons::refresh(64, Qt::white)));
  retry_->setIconSize(QSize(28, 28));
  retry_->setFixedSize(56, 56);
  // Round: the radius is half the side.
  setRole(retry_, "roundButton");
  layout->addWidget(retry_, 0, Qt::AlignHCenter);
  layout->addStretch();

  connect(retry_, &QPushButton::clicked, this, &NoInternetScreen::retryRequested);
}

// Both labels are replaced on each call: leaving out the detail clears and hides an earlier one.
void NoInternetScreen::setMessage(const QString& text, const QString& detail) {
  text_->setText(text);
  detail_->setText(detail);
  detail_->setVisible(!detail.isEmpty());
}

QString NoInternetScreen::message() const { return text_->text(); }

}  // namespace mezalo
