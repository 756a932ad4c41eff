#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

#include "records/club/crm_wallet_model.h"
#include "view/base/layout/rounded_box.h"

class QDialog;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace mezalo {

class RestaurantClub;

// One club discount of the list: its description and "مقدار تخفیف: " with
// the amount, on a card that is green when the discount is the chosen one
// and white otherwise. A tap reports tapped().
class WalletCard : public RoundedBox {
  Q_OBJECT
public:
  WalletCard(const CrmWalletModel& discount, bool chosen, QWidget* parent = nullptr);

  bool isChosen() const { return chosen_; }
  QLabel* descriptionLabel() const { return description_; }
  QLabel* amountLabel() const { return amount_; }

Q_SIGNALS:
  void tapped();

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  bool chosen_;
  bool pressed_ = false;
  QLabel* description_;
  QLabel* amount_;
};

// The customer's club discounts that the order may use (eligibleClubDiscounts:
// the customer's, active, within their dates, today on the application's
// clock), in the venue's order, one card each, redrawn whenever the venue
// changes. Tapping a card makes it the venue's chosen club discount and
// reports chosen(); the club switch of the order is not touched.
class WalletList : public QWidget {
  Q_OBJECT
public:
  WalletList(std::int64_t userId, RestaurantClub& venue, QWidget* parent = nullptr);

  // Opens the list for the customer in a dialog over `parent`: a transparent
  // box 600 × 340 (less where the window is smaller) that closes once a
  // card is tapped (deleted once closed).
  static QDialog* openDialog(QWidget* parent, RestaurantClub& venue, std::int64_t userId);

  const std::vector<CrmWalletModel>& entries() const { return entries_; }
  std::vector<WalletCard*> cards() const { return cards_; }
  QLabel* emptyLabel() const { return empty_; }
  QToolButton* closeButton() const { return close_; }
  // A tap on the card at `position`.
  void tap(int position);

Q_SIGNALS:
  void chosen();
  void dismissRequested();

private:
  void redraw();

  std::int64_t userId_;
  RestaurantClub& venue_;
  std::vector<CrmWalletModel> entries_;
  std::vector<WalletCard*> cards_;
  QWidget* listHost_;
  QVBoxLayout* listLayout_;
  QLabel* empty_ = nullptr;
  QToolButton* close_;
};

}  // namespace mezalo
