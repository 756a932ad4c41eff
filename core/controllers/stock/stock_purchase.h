#pragma once

// The stock purchase form (InventoryAddition) without a window: one purchase
// of a stock item from a supplier, its numbers, its date and how it was paid
// (the split-payment editor's parts), the checks before sending, the body of
// "inventory/store" and what a reply leaves.
//
// The picked item (with its brand and unit), the supplier and the date are
// the long-lived controllers' selections: RestaurantStock's selected
// item, UserController's selected person, ReportScope's date.
// Opening the form clears the item and the supplier, so nothing picked on an
// earlier page is sent while the pickers are empty; the date stays, it is the
// date of every money form.
//
// The form is emptied only after an accepted reply (the supplier stays, shown
// in its picker); a refused or unreachable send keeps every field and part.

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "controllers/forms/form_editor.h"
#include "controllers/money/payment_parts.h"
#include "util/json.h"

namespace mezalo {

class ReportScope;
class RestaurantStock;
class UserController;
struct ApiResponse;

class StockPurchase : public FormEditor {
  Q_OBJECT
public:
  // What the fields show, as typed.
  struct Texts {
    QString item;      // the item picker
    QString supplier;  // the supplier picker
    QString quantity = QStringLiteral("0");
    QString unitPrice = QStringLiteral("0");
    QString total = QStringLiteral("0");
    QString discount = QStringLiteral("0");
    bool operator==(const Texts&) const = default;
  };

  StockPurchase(RestaurantStock& restaurant, UserController& people, ReportScope& report,
                const PaymentPartsContext& context, QObject* parent = nullptr);

  const Texts& texts() const { return texts_; }
  PaymentParts& parts() { return parts_; }
  const PaymentParts& parts() const { return parts_; }

  // ---- The item ------------------------------------------------------------
  // The picker's rows: every stock item held, as its map.
  std::vector<Json> itemRows() const;
  // Typing without picking clears the item (its own name keeps it, as the
  // picker writes it back after a pick).
  void typeItem(const QString& text);
  // A picked row becomes the selected item (with its brand and unit).
  void pickItem(const Json& item);
  bool hasItem() const;
  QString itemName() const;
  // The read-only fields: the names of the selected item's brand and unit.
  QString brandText() const;
  QString unitText() const;

  // ---- The supplier ----------------------------------------------------------
  std::vector<Json> supplierRows() const;
  void typeSupplier(const QString& text);
  void pickSupplier(const Json& person);
  // The "+" beside the picker: the selected person is cleared, so the person
  // editor opens empty and saves a new person.
  void clearSupplierForNewPerson();
  // The person editor saved: its person (now the selected one) is the
  // supplier, shown in the picker.
  void adoptSelectedSupplier();
  // The picker's text for a person: the alias, else first and last name.
  static QString supplierText(const UserModel& person);

  // ---- The numbers -------------------------------------------------------------
  // A non-empty quantity or unit price sets the total to their product when
  // both read as numbers; the total and the discount change nothing else.
  void setQuantity(const QString& text);
  void setUnitPrice(const QString& text);
  void setTotal(const QString& text);
  void setDiscount(const QString& text);
  // quantity × unit price (separators dropped, decimals allowed), rounded
  // half away from zero to a whole number written without separators; none
  // when either does not read as a number.
  static std::optional<QString> productText(const QString& quantity, const QString& unitPrice);

  // ---- The date ------------------------------------------------------------------
  // " 1403/1/5 ": the report date with a blank on each side.
  QString dateText() const;
  // Opens the Persian date picker at the report date; a picked day becomes
  // the report date.
  void pickDate();

  // ---- Sending ---------------------------------------------------------------------
  // The first failing check's message ("" when all pass): the item, the
  // quantity (empty or 0), the unit price, the total, the discount, the parts.
  QString checkMessage() const;
  // The body of "inventory/store" in its key order, the parts' empty
  // descriptions filled (the form's own parts are left as typed).
  Json body() const;
  // Checks (a red snack bar when one fails) and posts under the loading
  // overlay; presses while a send runs are ignored. The reply is shown; an
  // accepted one empties the form but for the supplier.
  void send();

Q_SIGNALS:
  // The total was computed from the quantity and unit price.
  void totalComputed(const QString& total);
  // An accepted send emptied the form: every field and the parts.
  void formEmptied();

private:
  void empty(bool keepSupplier);
  void recomputeTotal();

  RestaurantStock& restaurant_;
  UserController& people_;
  ReportScope& report_;
  PaymentParts parts_;
  Texts texts_;
};

}  // namespace mezalo
