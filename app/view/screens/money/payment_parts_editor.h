#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

#include "controllers/money/payment_parts.h"

class QGridLayout;
class QListWidget;
class QPushButton;

namespace mezalo {

class RestaurantMoney;

class PaymentPartBlock;
class RoundedBox;

// The split-payment editor of the money forms: the "نوع پرداخت" control (add
// icon, text, arrow) with its pop-up list of kinds below it, then one block
// per part. The host form owns the parts (PaymentParts, configured for the
// form) and sends them; this widget lays them out. Adding, deleting, a
// picked cheque date and a prefill rebuild the blocks; typing never does.
// The blocks stand two a row on desktop-like windows where the form wants a
// grid, one a row otherwise, 8 pixels apart. When the restaurant's accounts
// change, every account picker takes the new list without a rebuild.
class PaymentPartsEditor : public QWidget {
  Q_OBJECT
public:
  static constexpr int kSpacing = 8;

  // The accounts offered follow `money`'s changes (none: they stay as made).
  PaymentPartsEditor(PaymentParts& parts, RestaurantMoney* money, QWidget* parent = nullptr);

  PaymentParts& parts() const { return parts_; }
  QPushButton* kindButton() const { return kindButton_; }
  // The pop-up (shown while open) and its list of kinds.
  RoundedBox* popUp() const { return popUp_; }
  QListWidget* kindList() const { return kindList_; }
  int blockCount() const { return static_cast<int>(blocks_.size()); }
  PaymentPartBlock* block(int index) const;
  // Blocks a row as laid out now.
  int columns() const { return columns_; }

  // Builds every block again from the parts.
  void rebuild();
  // The account pickers take the accounts as they are loaded now.
  void refreshAccounts();

protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void togglePopUp();
  void pick(std::int64_t entryId);
  void remove(std::size_t index);
  void askDate(std::size_t index);
  void placeBlocks();
  int wantedColumns() const;

  PaymentParts& parts_;
  QPushButton* kindButton_;
  RoundedBox* popUp_;
  QListWidget* kindList_;
  QWidget* blockArea_;
  QGridLayout* grid_;
  std::vector<PaymentPartBlock*> blocks_;
  int columns_ = 1;
};

}  // namespace mezalo
