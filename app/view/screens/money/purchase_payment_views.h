#pragma once

// The payments of one stock purchase: the list dialog (PayDetails), the
// purchase-payment form (AddUserPayDetail) and the purchase-details page
// (SellDetails, "/selldetails?cycleId="). What they show and send is
// core's (controllers/money/purchase_payments.h).

#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>

#include "controllers/money/purchase_payments.h"
#include "registration.h"
#include "view/base/dialogs/form_card.h"

class QDialog;
class QLabel;
class QToolButton;

namespace mezalo {

struct Services;

class CustomButton;
class DataGrid;
class DurvanScaffold;
class PaymentPartsEditor;
class SideBarPanel;

// The purchase's payments, 600 by 500: the plus button (a new payment), the
// close icon, the grid of its paying entries with edit and delete on each
// row. Its dialog closes at the close icon, at Escape wherever the focus is,
// and at a tap beside it.
class PayDetails : public QWidget {
  Q_OBJECT
public:
  static constexpr QSize kSize{600, 500};

  PayDetails(const Services& services, std::int64_t purchaseId, std::optional<std::string> cycleIds,
             QWidget* parent = nullptr);

  PurchasePayments& payments() { return payments_; }
  QToolButton* addButton() const { return add_; }
  QToolButton* closeButton() const { return close_; }
  DataGrid* grid() const { return grid_; }

Q_SIGNALS:
  void closeRequested();

private:
  void rebuild();
  void editPayment(std::int64_t entryId);
  void deletePayment(std::int64_t entryId);

  Services services_;
  PurchasePayments payments_;
  QToolButton* add_ = nullptr;
  QToolButton* close_ = nullptr;
  DataGrid* grid_ = nullptr;
};

// Opens the purchase's payments over `parent`'s window (deleted once closed).
QDialog* openPayDetails(QWidget* parent, const Services& services, std::int64_t purchaseId,
                        std::optional<std::string> cycleIds);

// The purchase-payment form's card: the title, the split-payment editor
// ("نوع پرداخت" and one block per part) and the send button. An accepted
// reply closes it; a refused one keeps its parts.
class AddUserPayDetail : public FormCard {
  Q_OBJECT
public:
  static constexpr QSize kSize{600, 500};

  AddUserPayDetail(const Services& services, PurchasePayment::Mode mode, std::int64_t purchaseId, std::int64_t entryId,
                   QWidget* parent = nullptr);

  PurchasePayment& form() { return form_; }
  PaymentPartsEditor* editor() const { return editor_; }

protected:
  void onSend() override { form_.send(); }
  void onCancel() override { Q_EMIT closeRequested(); }

private:
  PurchasePayment form_;
  PaymentPartsEditor* editor_ = nullptr;
};

// Opens the form over `parent`'s window (deleted once closed). Mode New
// takes entry -1.
QDialog* openAddUserPayDetail(QWidget* parent, const Services& services, PurchasePayment::Mode mode,
                              std::int64_t purchaseId, std::int64_t entryId);

// The purchase-details page: "جزیات خرید" with the back arrow, then the grid
// of the type-8 entries the route's `cycleId` names, or "جزییاتی وجود ندارد".
class SellDetails : public QWidget {
  Q_OBJECT
public:
  SellDetails(const Services& services, QString cycleIdText, QWidget* parent = nullptr);

  SaleDetails& details() { return details_; }
  DurvanScaffold* frame() const { return frame_; }
  SideBarPanel* sideBar() const { return sideBar_; }
  QLabel* titleLabel() const { return title_; }
  QToolButton* backButton() const { return back_; }
  QLabel* emptyLabel() const { return empty_; }
  DataGrid* grid() const { return grid_; }

private:
  void rebuild();

  SaleDetails details_;
  DurvanScaffold* frame_ = nullptr;
  SideBarPanel* sideBar_ = nullptr;
  QLabel* title_ = nullptr;
  QToolButton* back_ = nullptr;
  QLabel* empty_ = nullptr;
  DataGrid* grid_ = nullptr;
};

void registerPurchasePaymentPages(const Services& services);

}  // namespace mezalo
