#pragma once

// The payments of one stock purchase, without a window:
// - PurchasePayments: what the purchase's payments dialog lists (PayDetails):
//   the ledger entries its `cycle_ids` names, read again at every change, as
//   the grid's rows, and the delete of one of them;
// - PurchasePayment: the purchase-payment form (AddUserPayDetail), a new
//   payment in parts or the change of one paying entry, on the split-payment
//   editor in its purchase-payment settings;
// - SaleDetails: the purchase-details page's type-8 entries of a CycleIdList
//   text (route "/selldetails").
// Nothing here stores a row: the service writes the entries and extends the
// purchase's `cycle_ids`, and they come back through the live channel.

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controllers/forms/form_editor.h"
#include "controllers/money/payment_parts.h"
#include "controllers/money/payment_parts_context.h"
#include "controllers/shell/data_grid.h"
#include "records/money/financial_cycle_model.h"
#include "records/orders/order_codes.h"
#include "records/stock/inventory_model.h"

namespace mezalo {

class RestaurantMoney;
class RestaurantStock;
class UserController;
struct ApiResponse;

// The date cell of a ledger entry in the grids: empty without `date`;
// otherwise the Jalali day of `created_at` (today's without one) and, on a
// second line, its time "HH:mm:ss" or "آفلاین".
QString ledgerDateCell(const FinancialCycleModel& entry);
// What the date column sorts and filters by: the entry's `date` as
// "yyyy/MM/dd HH:mm:ss" in the Jalali calendar, local time ("" without one).
QString ledgerDateValue(const FinancialCycleModel& entry);

class PurchasePayments : public QObject {
  Q_OBJECT
public:
  // `openerCycleIds` is the purchase's `cycle_ids` as the opener saw it; the
  // purchase's stored text is read at every rebuild, the opener's only when
  // the purchase is not stored any more.
  PurchasePayments(RestaurantMoney& money, RestaurantStock& stock, std::int64_t purchaseId,
                   std::optional<std::string> openerCycleIds, QObject* parent = nullptr);

  std::int64_t purchaseId() const { return purchaseId_; }
  // The ids the purchase names now.
  CycleIdList ids() const;
  // Its entries: stored, not deleted, in ledger order (ascending id).
  std::vector<FinancialCycleModel> entries() const;

  // The grid: "شرح", "مبلغ", "نام بانک", "تاریخ", "عملیاات" (edit, delete).
  static std::vector<DataGridColumnOf<FinancialCycleModel>> columns();
  DataGridRows rows() const;

  // Posts {"id": "<entryId>"} to "delete_transaction" and shows the reply;
  // `done` hears it. The entry stays listed until the live update removes it.
  void deletePayment(std::int64_t entryId, std::function<void(const ApiResponse&)> done = {});

Q_SIGNALS:
  // The ledger or the purchases changed: read the rows again.
  void changed();

private:
  RestaurantMoney& money_;
  RestaurantStock& stock_;
  std::int64_t purchaseId_;
  std::optional<std::string> openerCycleIds_;
};

// The split-payment context of a purchase payment: the people's controller's
// context, but the person the descriptions name is the purchase's supplier
// (the selected person when the purchase names none that is loaded).
class PurchasePaymentContext : public ControllerPaymentPartsContext {
public:
  PurchasePaymentContext(RestaurantMoney& money, UserController& people);
  void setSupplier(std::optional<UserModel> supplier) { supplier_ = std::move(supplier); }
  const UserModel* chosenPerson() const override;

private:
  std::optional<UserModel> supplier_;
};

class PurchasePayment : public FormEditor {
  Q_OBJECT
public:
  enum class Mode { New = 0, Change = 1 };

  // A change prefills its one part from the stored entry `entryId` (with its
  // fee); a new payment starts without parts.
  PurchasePayment(RestaurantMoney& money, RestaurantStock& stock, UserController& people, Mode mode,
                  std::int64_t purchaseId, std::int64_t entryId, QObject* parent = nullptr);
  ~PurchasePayment() override;

  Mode mode() const { return mode_; }
  bool isChange() const { return mode_ == Mode::Change; }
  std::int64_t purchaseId() const { return purchaseId_; }
  std::int64_t entryId() const { return entryId_; }

  QString title() const;      // " افزودن پرداخت جدید" / "به روز رسانی پرداخت "
  QString sendLabel() const;  // "افزودن  " / "به روز رسانی  "

  PaymentParts& parts() { return *parts_; }
  const PaymentParts& parts() const { return *parts_; }

  // The purchase as stored now, or none.
  std::optional<InventoryModel> purchase() const;
  // Why nothing may be sent: the purchase is not stored ("خرید مورد نظر یافت
  // نشد", a red snack bar); a new payment without parts, a part without an
  // account or amount, or a change whose entry is not stored (the check's
  // notice). None when the form may send.
  std::optional<FormRefusal> refusal() const;
  static QString noPurchaseNotice();  // "خرید مورد نظر یافت نشد"

  // A new payment's body: bank_type "8", user_id (the supplier), item_id (the
  // purchase), parts (JSON text), each empty description generated. A
  // change's body: its one part.
  Json body() const;
  // Checks, then posts ("inventory/update_cycles" or "add_transaction")
  // under the loading layer; presses while a send runs are ignored. An
  // accepted reply finishes with sendFinished(true) (the dialog closes); a
  // refusal keeps the parts as typed.
  void send();

private:
  // How the send is found after a lost reply.
  SentRecord sentRecord() const;
  RestaurantMoney& money_;
  RestaurantStock& stock_;
  UserController& people_;
  Mode mode_;
  std::int64_t purchaseId_;
  std::int64_t entryId_;
  PurchasePaymentContext context_;
  std::unique_ptr<PaymentParts> parts_;
};

class SaleDetails : public QObject {
  Q_OBJECT
public:
  // `cycleIdText` is the route's `cycleId` ("0" when absent).
  SaleDetails(RestaurantMoney& money, QString cycleIdText, QObject* parent = nullptr);

  static QString title();      // "جزیات خرید"
  static QString emptyText();  // "جزییاتی وجود ندارد"
  CycleIdList ids() const;
  // The stored type-8 entries among the ids, ascending id.
  std::vector<FinancialCycleModel> entries() const;
  // "id", "description", "amount", "bankname", "cyclebalance", "date".
  static std::vector<DataGridColumnOf<FinancialCycleModel>> columns();
  DataGridRows rows() const;

Q_SIGNALS:
  void changed();

private:
  RestaurantMoney& money_;
  QString text_;
};

}  // namespace mezalo
