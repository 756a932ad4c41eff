#pragma once

#include <QFrame>
#include <QWidget>
#include <vector>

#include "controllers/club/sms_plans.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace mezalo {

class RestaurantClub;

// One SMS package: a card 200 wide in the package's colour with its texts in
// white, the custom count field for a custom package and "خرید".
class PlanCard : public QFrame {
  Q_OBJECT
public:
  static constexpr int kWidth = 200;

  explicit PlanCard(SmsPlan plan, QWidget* parent = nullptr);

  const SmsPlanCard& card() const { return card_; }
  QColor colour() const { return colour_; }
  QLabel* titleLabel() const { return title_; }
  QLabel* totalLabel() const { return total_; }
  QLineEdit* countField() const { return count_; }
  QLabel* minimumLabel() const { return minimum_; }
  QPushButton* buyButton() const { return buy_; }

Q_SIGNALS:
  // The package changed (a custom count of 2000 or more was taken).
  void planChanged(const mezalo::SmsPlan& plan);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void showCard();

  SmsPlanCard card_;
  QColor colour_;
  QLabel* title_ = nullptr;
  QLabel* count_label_ = nullptr;
  QLabel* price_ = nullptr;
  QLabel* total_ = nullptr;
  QLineEdit* count_ = nullptr;
  QLabel* minimum_ = nullptr;
  QPushButton* buy_ = nullptr;
};

// The strip of SMS packages at the top of the customer-club settings: a
// horizontal scrolling row 320 high of one PlanCard per package, read once
// from the club's info areas when the strip is made.
class PlanScreen : public QWidget {
  Q_OBJECT
public:
  static constexpr int kHeight = 320;

  explicit PlanScreen(const RestaurantClub& club, QWidget* parent = nullptr);

  const std::vector<SmsPlan>& plans() const { return plans_; }
  std::vector<PlanCard*> cards() const;

private:
  std::vector<SmsPlan> plans_;
  QScrollArea* scroll_ = nullptr;
  QWidget* row_ = nullptr;
};

}  // namespace mezalo
