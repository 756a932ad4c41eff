#pragma once

// The stock list ("/inventory") and its count dialog without a window: which
// stock rows show, what each cell reads and what a column searches and sorts
// by, the body of a row's deletion, and the count form with its check, its
// body and what its reply leaves. The amounts are the service's: nothing
// here computes one.

#include <QObject>
#include <QString>
#include <cstdint>
#include <vector>

#include "controllers/forms/form_editor.h"
#include "controllers/shell/column_values.h"
#include "records/stock/inventory_list_model.h"
#include "util/json.h"

namespace mezalo {

class RestaurantStock;
struct ApiResponse;

// The list's wording.
struct StockListWording {
  static QString title() { return QStringLiteral("لیست موجودی"); }
  static QString addLabel() { return QStringLiteral("افزودن موجودی "); }
  // The route the add control replaces the stack with (the purchase form).
  static QString addRoute() { return QStringLiteral("/inventoryAddition"); }
  static QString listRoute() { return QStringLiteral("/inventory"); }
};

// The positions of the rows the list shows: every stock row the service has
// not marked deleted, in stored order.
std::vector<std::uint32_t> shownStockRows(const std::vector<InventoryListModel>& rows);

// An amount as the list writes it: the decimal's shortest plain text, which
// always keeps a decimal part ("12.0", "10.5").
QString stockAmountText(double amount);
// The amount's text, a blank and the unit's name; the text alone when the
// unit is not known.
QString stockAmountWithUnit(double amount, const QString& unit);

// What one row shows: the item's name, its brand's name and the two amounts
// with the item's unit, each name "" when the item (or its brand or unit) is
// not among the restaurant's current records.
struct StockRowTexts {
  QString name;
  QString brand;
  QString amount;
  QString relative;
};
StockRowTexts stockRowTexts(const RestaurantStock& restaurant, const InventoryListModel& row);

// The columns with a value: the names search by part and sort by text, the
// amounts search by an equal number and sort by value.
enum class StockColumn { Name, Brand, Amount, Relative };
ColumnValue<InventoryListModel> stockColumnValue(StockColumn column, const RestaurantStock& restaurant);

// The item id of a row as the service takes it: its text, "0" when the row
// has none.
std::string stockItemIdText(const Json& itemId);
// The body of a row's deletion: {"item_id": the id as text}.
Json stockListDeletionBody(const InventoryListModel& row);

// The count dialog (InventoryUpdate): made with the row's map, it holds the
// counted amount as typed (digits and one ".", see formatDecimalEdit). The
// count is the quantity on the shelf now, not a difference.
class StockCount : public FormEditor {
  Q_OBJECT
public:
  struct Wording {
    static QString title() { return QStringLiteral("بروزرسانی انبار "); }
    static QString amountLead() { return QStringLiteral("موجودی "); }
    static QString relativeLead() { return QStringLiteral("موجودی نسبی "); }
    static QString fieldLabel() { return QStringLiteral("میزان موجودی"); }
    static QString fieldHint() { return QStringLiteral("میزان موجودی فعلی را وارد کنید"); }
    static QString sendLabel() { return QStringLiteral("بروزرسانی انبار "); }
    // An empty or unreadable count.
    static QString checkMessage() { return QStringLiteral("مشخصات را صحیح وارد کنید"); }
  };

  StockCount(RestaurantStock& restaurant, Json row, QObject* parent = nullptr);

  const Json& row() const { return row_; }
  // "موجودی 12.0 " and "موجودی نسبی 10.5 ": the lead, the row's amount and a blank.
  QString amountLine() const;
  QString relativeLine() const;

  QString& typed() { return typed_; }
  const QString& typed() const { return typed_; }

  // Whether the typed text is a count (a plain decimal number, 0 or more).
  bool checkValuesToSend() const;
  // {"item_id": the id as text, "amount": the text as typed}.
  Json body() const;
  // Checks (a wrong count shows the check message and sends nothing) and
  // posts it (postCount); presses while a send runs are ignored. The
  // reply: accepted shows its message, emits sendFinished(true) and reopens
  // the list (at its remembered page and offset); a refusal shows why
  // (the form's one reply policy) and keeps the typed count.
  void send();

private:
  RestaurantStock& restaurant_;
  Json row_;
  QString typed_;
};

}  // namespace mezalo
