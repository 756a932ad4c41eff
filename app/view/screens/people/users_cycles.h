#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>

class QAbstractButton;
class QHBoxLayout;
class QLabel;

namespace mezalo {

struct Services;

class DataGrid;
class DurvanScaffold;
class RestaurantMoney;
class SideBarPanel;

// "/userCycles?id=" (the page UsersCycles): one money account's entries in
// the data grid ("تاریخ", "شرح", "بدهکار", "بستانکار", "تراز", "ارجاع",
// "عملیات"), the same debit, credit and balance as "/bankTurnover", newest
// first, 20 rows a page under a filter row. Below 600 pixels the head shows
// the title "گردش حساب بانک" beside a round plus, otherwise the button
// "ثبت انتقال "; either opens a new transfer. The action column's choices,
// Enter and a double tap change nothing. The side bar marks nothing.
class UsersCycles : public QWidget {
  Q_OBJECT
public:
  using TransferOpener = std::function<void(QWidget* parent)>;
  static QString title() { return QStringLiteral("گردش حساب بانک"); }

  UsersCycles(const Services& services, std::int64_t accountId, QWidget* parent = nullptr);

  std::int64_t accountId() const { return accountId_; }
  DataGrid* grid() const { return grid_; }
  DurvanScaffold* frame() const { return frame_; }
  SideBarPanel* sideBar() const { return sideBar_; }
  // None on windows of 600 pixels and wider.
  QLabel* titleLabel() const { return title_; }
  QAbstractButton* addButton() const { return add_; }
  bool showsRoundAdd() const { return round_ == 1; }
  // Replaces the transfer dialog's entry point (tests record the calls).
  void setTransferOpener(TransferOpener opener) { openTransfer_ = std::move(opener); }

protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void rebuild();
  void buildHead();
  void addTransaction();

  std::int64_t accountId_;
  RestaurantMoney& money_;
  DurvanScaffold* frame_ = nullptr;
  SideBarPanel* sideBar_ = nullptr;
  QWidget* head_ = nullptr;
  QPointer<QLabel> title_;
  QPointer<QAbstractButton> add_;
  DataGrid* grid_ = nullptr;
  int round_ = -1;
  bool rebuildPending_ = false;
  TransferOpener openTransfer_;
};

}  // namespace mezalo
