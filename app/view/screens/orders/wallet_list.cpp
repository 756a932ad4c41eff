/*
 * Shows a customer's eligible club discounts as tappable cards and makes the tapped one the
 * venue's choice. redraw() is the centre: it runs at construction and on each change the venue
 * signals, asks for the eligible discounts again and replaces all cards. entries_ and cards_ are
 * filled in the same order, so a card's tap is reported by position. tap() stores the choice in
 * the venue and then emits chosen; openDialog() turns that into an accepted dialog and the close
 * button into a rejected one.
 */
#include "view/screens/orders/wallet_list.h"

#include <QDialog>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "controllers/orders/club_discount.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "view/base/dialogs/form_card.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/app_icons.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

namespace {

constexpr int kListWidth = 600;
constexpr int kListHeight = 340;

// Text in a fixed colour: the cards are white or green whatever the theme.
void paintText(QLabel* label, const QColor& colour) {
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, colour);
  label->setPalette(p);
}

}  // namespace

// Texts and colours are settled here once; a card is not updated later, but replaced by redraw()
// when the choice moves.
WalletCard::WalletCard(const CrmWalletModel& discount, bool chosen, QWidget* parent)
    : RoundedBox(parent), chosen_(chosen) {
  setObjectName(QStringLiteral("walletCard"));
  setCursor(Qt::PointingHandCursor);
  setFill(chosen ? QColor(activeTheme().canvas) : QColor(Qt::white));
  setRadius(12);
  auto* shadow = new QGraphicsDropShadowEffect(this);
  shadow->setBlurRadius(5 + 2 * 2);  // blur 5 and a spread of 2
  shadow->setOffset(0, 3);
  shadow->setColor(QColor(128, 128, 128, 77));
  setGraphicsEffect(shadow);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(6);
  description_ = new QLabel(club_text::description(discount), this);
  description_->setObjectName(QStringLiteral("walletDescription"));
  description_->setWordWrap(true);
  QFont f = description_->font();
  f.setPixelSize(16);
  f.setBold(true);
  description_->setFont(f);
  amount_ = new QLabel(club_text::amountCaption() + club_text::amount(discount), this);
  amount_->setObjectName(QStringLiteral("walletAmount"));
  const QColor text = chosen ? QColor(Qt::white) : QColor(0x21, 0x21, 0x21);
  paintText(description_, text);
  paintText(amount_, text);
  column->addWidget(description_);
  column->addWidget(amount_);
}

void WalletCard::mousePressEvent(QMouseEvent* event) {
  // Remembers a left press; another button pressed in between clears it again, and the tap with
  // it.
  pressed_ = event->button() == Qt::LeftButton;
  event->accept();
}

void WalletCard::mouseReleaseEvent(QMouseEvent* event) {
  // A tap needs the press and the release of the left button, with the release still over the
  // card: sliding off before letting go cancels it.
  const bool tap = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  event->accept();
  // Emitted last, because the slot can lead through tap() to a redraw that hides this card and
  // schedules its deletion.
  if (tap) Q_EMIT tapped();
}

WalletList::WalletList(std::int64_t userId, RestaurantClub& venue, QWidget* parent)
    : QWidget(parent), userId_(userId), venue_(venue) {
  setObjectName(QStringLiteral("walletList"));
  setLayoutDirection(Qt::RightToLeft);
  setRole(this, "transparent");
  const ThemeData t = activeTheme();

  // The box takes the page's colour, so it reads as one rounded piece also
  // where windows cannot be see-through.
  auto* box = new RoundedBox(this);
  box->setObjectName(QStringLiteral("walletBox"));
  box->setFill(QColor(t.background));
  box->setRadius(10);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(box);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 4, 0, 4);
  column->setSpacing(0);
  close_ = new QToolButton(box);
  close_->setObjectName(QStringLiteral("walletClose"));
  close_->setAutoRaise(true);
  close_->setIcon(AppIcons::icon(AppIcon::Close, 22, QColor(t.schemeSecondary)));
  close_->setToolTip(QStringLiteral("بستن"));
  close_->setCursor(Qt::PointingHandCursor);
  setRole(close_, "bareTool");
  column->addWidget(close_, 0, Qt::AlignLeading);

  auto* scroll = new QScrollArea(box);
  scroll->setObjectName(QStringLiteral("walletScroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setRole(scroll, "transparent");
  setRole(scroll->viewport(), "transparent");
  listHost_ = new QWidget;
  setRole(listHost_, "transparent");
  listLayout_ = new QVBoxLayout(listHost_);
  listLayout_->setContentsMargins(0, 0, 0, 0);
  listLayout_->setSpacing(0);
  scroll->setWidget(listHost_);
  column->addWidget(scroll, 1);

  redraw();
  connect(&venue_, &RestaurantClub::changed, this, &WalletList::redraw);
  connect(close_, &QToolButton::clicked, this, &WalletList::dismissRequested);
}

void WalletList::redraw() {
  // An id of 0 or less counts as no customer and is handed on as nullopt.
  const std::optional<std::int64_t> customer = userId_ > 0 ? std::optional<std::int64_t>(userId_) : std::nullopt;
  entries_ = eligibleClubDiscounts(venue_.crmWallets(), customer, clubToday());
  const auto& selected = venue_.selectedWallet();

  // A redraw may come from a tap (the venue signals its new choice): the old
  // cards go once the event that reached them has ended.
  for (WalletCard* card : cards_) {
    // Hidden at once, since until the deletion runs the old cards would still show in listHost_
    // along with the new ones.
    card->hide();
    card->deleteLater();
  }
  cards_.clear();
  // The layout still holds a sub-layout per card or the empty notice, and the stretch at the end.
  // Deleting a sub-layout does not delete its card, which belongs to listHost_; the notice sends
  // no taps and so can be deleted on the spot.
  while (QLayoutItem* item = listLayout_->takeAt(0)) {
    if (QWidget* w = item->widget(); w && w == empty_) {
      delete w;
      empty_ = nullptr;
    }
    delete item;
  }

  for (std::size_t i = 0; i < entries_.size(); ++i) {
    // The selection's id must be present, or a selection without one would match a discount
    // without one. With 7 selected, only entries whose id is 7 are drawn as chosen.
    const bool chosen = selected && selected->id && selected->id == entries_[i].id;
    auto* card = new WalletCard(entries_[i], chosen, listHost_);
    // Margins of 16 across and 8 down around each card.
    auto* holder = new QVBoxLayout;
    holder->setContentsMargins(16, 8, 16, 8);
    holder->addWidget(card);
    listLayout_->addLayout(holder);
    cards_.push_back(card);
    connect(card, &WalletCard::tapped, this, [this, i] { tap(static_cast<int>(i)); });
  }
  if (entries_.empty()) {
    empty_ = new QLabel(QStringLiteral("تخفیف باشگاه مشتریان فعالی برای این مشتری نیست"), listHost_);
    empty_->setObjectName(QStringLiteral("walletEmpty"));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setWordWrap(true);
    setTextRole(empty_, "muted");
    listLayout_->addWidget(empty_);
  }
  // Takes up the spare height, so that a few cards stay at the top instead of being spread out.
  listLayout_->addStretch();
}

void WalletList::tap(int position) {
  if (position < 0 || position >= static_cast<int>(entries_.size())) return;
  // A copy, not a reference: setWallet() can bring a redraw, which replaces entries_ while the
  // call is still running.
  const std::optional<std::int64_t> id = entries_[position].id;
  venue_.setWallet(id);
  Q_EMIT chosen();
}

QDialog* WalletList::openDialog(QWidget* parent, RestaurantClub& venue, std::int64_t userId) {
  auto* list = new WalletList(userId, venue);
  QDialog* dialog = openFormDialog(parent, list, QSize(kListWidth, kListHeight), QStringLiteral("walletDialog"));
  // chosen comes after setWallet() has returned, so the venue has been given the choice before the
  // dialog is accepted.
  connect(list, &WalletList::chosen, dialog, &QDialog::accept);
  connect(list, &WalletList::dismissRequested, dialog, &QDialog::reject);
  return dialog;
}

}  // namespace mezalo
