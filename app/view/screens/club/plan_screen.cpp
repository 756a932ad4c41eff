/*
 * Draws a sideways-scrolling strip of SMS packages, each a coloured card with its price texts and
 * a buy button. PlanScreen reads the packages once and makes one PlanCard for each. A card leaves
 * the rules on counts and prices to its SmsPlanCard and only shows the result through showCard().
 * When a typed count is accepted, the card emits planChanged and the strip stores the new package,
 * so plans() matches what the cards hold.
 */
#include "view/screens/club/plan_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "controllers/restaurant/restaurant_controller.h"
#include "platform/app_settings.h"
#include "platform/registry.h"
#include "platform/session.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/controls/fitted_label.h"
#include "view/base/controls/text_label.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

namespace {

constexpr int kCardRadius = 16;

}  // namespace

PlanCard::PlanCard(SmsPlan plan, QWidget* parent) : QFrame(parent), card_(plan) {
  setObjectName(QStringLiteral("planCard%1").arg(plan.planNumber));
  setFixedWidth(kWidth);
  // A package without its own colour takes the theme's primary colour. It is read once here, so an
  // existing card keeps it.
  colour_ = plan.argb ? QColor::fromRgba(*plan.argb) : QColor(activeTheme().schemePrimary);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(14, 16, 14, 16);
  column->setSpacing(8);
  title_ = styledText(new FittedLabel(card_.title(), this), 20, true, "onPrimary");
  title_->setObjectName(QStringLiteral("planTitle"));
  count_label_ = styledText(new FittedLabel({}, this), 14, false, "onPrimary");
  price_ = styledText(new FittedLabel({}, this), 14, false, "onPrimary");
  total_ = styledText(new FittedLabel({}, this), 14, false, "onPrimary");
  total_->setObjectName(QStringLiteral("planTotal"));
  for (QLabel* l : {title_, count_label_, price_, total_}) column->addWidget(l);
  // Only a custom package gets the count field and the minimum note. For the others count_ and
  // minimum_ stay null, which users of countField() and minimumLabel() have to allow for.
  if (plan.isCustom) {
    count_ = new QLineEdit(card_.typedCount(), this);
    count_->setObjectName(QStringLiteral("planCount"));
    count_->setPlaceholderText(SmsPlanCard::countHint());
    count_->setValidator(makeDigitsOnlyFilter(count_));
    count_->setInputMethodHints(Qt::ImhDigitsOnly);
    count_->setFixedHeight(36);
    setRole(count_, "planCount");
    column->addWidget(count_);
    minimum_ = styledText(new FittedLabel(SmsPlanCard::minimumText(), this), 12, false, "onPrimary");
    minimum_->setObjectName(QStringLiteral("planMinimum"));
    column->addWidget(minimum_);
    // The field already has its text when this is connected, so the initial count doesn't count as
    // a change. The signal goes out only if setTypedCount() accepts the text, but showCard() runs
    // either way, since a refused count may have to bring up the minimum note.
    connect(count_, &QLineEdit::textChanged, this, [this](const QString& text) {
      if (card_.setTypedCount(text)) Q_EMIT planChanged(card_.plan());
      showCard();
    });
  }
  column->addStretch(1);
  buy_ = new QPushButton(SmsPlanCard::buyText(), this);
  buy_->setObjectName(QStringLiteral("planBuy"));
  buy_->setCursor(Qt::PointingHandCursor);
  buy_->setFixedHeight(36);
  setRole(buy_, "planBuy");
  // The site address and restaurant id are read at the press, not when the card is made, so the
  // current values are used.
  connect(buy_, &QPushButton::clicked, this, [this] { card_.buy(serviceSettings().webSite, currentRestId()); });
  column->addWidget(buy_);
  showCard();
}

// Rereads the texts that depend on the count; the title is set once in the constructor.
void PlanCard::showCard() {
  count_label_->setText(card_.countText());
  price_->setText(card_.priceText());
  total_->setText(card_.totalText());
  // Below the minimum the package keeps its last count, which "خرید" buys.
  if (minimum_) minimum_->setVisible(card_.typedBelowMinimum());
}

// Replaces QFrame's own painting. Only the rounded shape is filled, so the corners outside the 16
// pixel radius show what lies behind the card.
void PlanCard::paintEvent(QPaintEvent* event) {
  (void)event;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()), kCardRadius, kCardRadius);
  p.fillPath(path, colour_);
}

PlanScreen::PlanScreen(const RestaurantClub& club, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("planScreen"));
  setFixedHeight(kHeight);
  plans_ = readSmsPlans(club.infoAreas());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("planScroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  row_ = new QWidget;
  setRole(row_, "transparent");
  // The strip shows what it stands on (the settings' card).
  setRole(scroll_, "transparent");
  setRole(scroll_->viewport(), "transparent");
  scroll_->viewport()->setAutoFillBackground(false);
  auto* cards = new QHBoxLayout(row_);
  cards->setContentsMargins(0, 0, 0, 0);
  cards->setSpacing(12);
  for (std::size_t i = 0; i < plans_.size(); ++i) {
    auto* card = new PlanCard(plans_[i], row_);
    // The index stays valid because plans_ isn't resized after this loop; the handler only
    // replaces the entry in place.
    connect(card, &PlanCard::planChanged, this, [this, i](const SmsPlan& plan) { plans_[i] = plan; });
    cards->addWidget(card);
  }
  // Takes up the spare width, so a few cards stay together at the row's start.
  cards->addStretch(1);
  scroll_->setWidget(row_);
  layout->addWidget(scroll_);
}

// Looks at direct children only, which is enough because the constructor makes each card with row_
// as its parent.
std::vector<PlanCard*> PlanScreen::cards() const {
  std::vector<PlanCard*> out;
  for (PlanCard* card : row_->findChildren<PlanCard*>(Qt::FindDirectChildrenOnly)) out.push_back(card);
  return out;
}

}  // namespace mezalo
