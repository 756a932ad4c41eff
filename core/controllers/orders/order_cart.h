#pragma once

// The cart of the order screen and the order's header values: the lines
// being sold, their quantity texts, the selected row, the note, the totals
// panel and the discount, service charge and paid amounts behind it.
//
// Every operation that changes the lines ends with a run of the totals
// (`_calculate`) and signals `changed()`; the screen redraws from the state.
// An add-on line belongs to the product line it was added under: it sits
// right after that line (ahead of the line's earlier add-ons), goes with it
// when the line is removed, and is looked up under that line only.
//
// Its size (about 75 methods, most of them one-line reads) is the screen's one
// state: the lines and the header values share the rule that every change
// runs the totals, which splitting them over objects would break apart. The
// totals (order_totals.h), the seams (cart_context.h) and the variation and
// club choices (variation_choice.h, club_discount.h) are already its own.

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "controllers/orders/cart_context.h"
#include "controllers/orders/order_totals.h"
#include "records/club/crm_wallet_model.h"
#include "records/menu/add_on_model.h"
#include "records/menu/product_model.h"
#include "records/money/bank_model.h"
#include "records/orders/selected_food.h"
#include "records/people/user_model.h"

namespace mezalo {

// The layout the add-on picker is shown in: narrow windows ignore a tap
// without a selected row, wide ones say why nothing happened.
enum class PickerLayout { narrow, wide };

class OrderCart : public QObject {
  Q_OBJECT
public:
  // The snack bar of a wide add-on picker tapped without a selected row.
  static const QString& noSelectedRowMessage();

  // The add-ons are taken from the context now, as the picker shows them;
  // the payment account starts as the restaurant's default account.
  OrderCart(CartContext& context, VariationChooser& chooser, QObject* parent = nullptr);
  ~OrderCart() override;

  // ---- Header values -----------------------------------------------------------
  std::int64_t table() const { return table_; }  // -1 take-away, 0 none, else a table number
  void setTable(std::int64_t table);
  const std::string& orderType() const { return orderType_; }  // "indoor" at first
  void setOrderType(std::string type);
  const std::string& orderStatus() const { return orderStatus_; }  // "confirmed" at first
  void setOrderStatus(std::string status);
  const std::optional<BankModel>& paymentAccount() const { return paymentAccount_; }
  void setPaymentAccount(std::optional<BankModel> account);
  // Until an account is set, the cart's account is the restaurant's default
  // one as it is now (the accounts or the restaurant's row may arrive later).
  void followDefaultAccount();
  bool percentDiscount() const { return percentDiscount_; }
  bool typedDiscount() const { return typedDiscount_; }
  void setTypedDiscount(bool on);
  bool clubOn() const { return clubOn_; }
  void setClubOn(bool on);
  const std::optional<UserModel>& lastSeenCustomer() const { return lastSeenCustomer_; }
  void setLastSeenCustomer(std::optional<UserModel> customer);
  const std::optional<CrmWalletModel>& lastSeenClubDiscount() const { return lastSeenClubDiscount_; }
  void setLastSeenClubDiscount(std::optional<CrmWalletModel> club);
  const QString& note() const { return note_; }
  void setNote(QString note);

  // ---- Menu side -----------------------------------------------------------------
  // The menu items the grid shows; `_addProduct` addresses them by position.
  const std::vector<ProductModel>& shownProducts() const { return shownProducts_; }
  void setShownProducts(std::vector<ProductModel> products);
  // The add-ons the picker shows; `_addAddOns` addresses them by position.
  const std::vector<AddOnModel>& addOns() const { return addOns_; }

  // ---- Lines -----------------------------------------------------------------------
  const std::vector<SelectedFood>& lines() const { return lines_; }
  // One text per line, at the line's position: the count as the quantity field shows it.
  const std::vector<QString>& quantityTexts() const { return quantityTexts_; }
  int selectedRow() const { return selectedRow_; }  // -1 when none; always a product line
  // The product line an add-on line belongs to; -1 for a product line or a bad position.
  int productLineOf(int position) const;
  // The add-on lines of a product line, in cart order.
  std::vector<int> addOnLinesOf(int position) const;
  // A key that stays with a line while it is in the cart (positions move as
  // lines come and go); 0 for a bad position.
  std::uint64_t lineKey(int position) const { return valid(position) ? links_[position].key : 0; }
  bool isEmpty() const { return lines_.empty(); }

  // ---- Operations ------------------------------------------------------------------
  // One more unit of the shown item at `position`. An item with variation
  // groups asks for a choice first unless `force`. A tap adds to the item's
  // first plain line without a choice and without add-ons; when there is
  // none, a new plain line is appended.
  void _addProduct(int position, bool force = false);
  // Asks the chooser for a choice on copies of the item's groups; a
  // confirmed choice becomes a new line, a dismissed one changes nothing.
  void _addProductVariations(int position);
  // A new line of the shown item at `position` with that choice, priced as
  // the item's price plus the choice's price. Nothing for an empty choice.
  // A choice confirmed twice gives two lines.
  void _addVariant(int position, std::vector<Variations> groups, std::vector<Variant> variants);
  // `count` units of the add-on at `position` under the selected row: added
  // to that line's add-on line of the same add-on, else a new add-on line
  // right after the selected row. Nothing without a selected row or for a
  // count below 1. With stock-costed add-ons (vendor type 2) the price is
  // the add-on's last purchase price.
  void _addAddOns(int position, std::int64_t count = 1);
  // A tap on the picker's tile at `position`: adds it under the selected row;
  // without one, the wide picker shows noSelectedRowMessage() and the narrow
  // one does nothing. True when something was added.
  bool addOnTapped(int position, PickerLayout layout);
  // Plus and minus of a cart row, on any line. Minus at a count of 1 removes
  // the line, with its add-on lines when it is a product line.
  void _addProductAddon(int position);
  void _removeProductAddon(int position);
  // The line whose choice the "تغییر" of a cart row changes: a product line
  // with a choice its own, an add-on line the product line it was added under
  // when that line's item has variation groups; -1 for none (no link shown).
  int choiceLineOf(int position) const;
  // Asks the chooser to change a product line's choice, with copies of the
  // line's groups and choice; only a confirmed choice reaches the line. On an
  // add-on line: the choice of choiceLineOf, nothing without one.
  void _changeProductVariations(int position);
  // Re-prices a product line with a new choice from the item as the menu now
  // has it; nothing for an add-on line or an item no longer on the menu.
  // Recalculates keeping the discount text.
  void _changeVariant(int position, std::vector<Variations> groups, std::vector<Variant> variants);
  // The text of a choice: a value choice lists its labels joined by ", ", a
  // tray choice the names of its items still on the menu joined by ", "; the
  // choices are joined by ",".
  QString _setVariantLabel(const std::vector<Variant>& variants) const;
  // Selects a product line, or clears the selection when it is the selected
  // one; taps on add-on lines change nothing. No recalculation.
  void _selectRow(int position);
  // Rewrites every quantity text from its line's count. No recalculation.
  void _syncControllers();
  // Empties the lines and the note and clears the selection; the table,
  // customer, account and flags stay.
  void _reset();
  // Runs the totals over the lines and writes the panel, the quantity texts
  // and the discount field's value. The chosen club discount counts only
  // while it is eligible for the order's customer (appliedClubDiscount).
  void _calculate(bool keepDiscountText);

  // ---- Customer club ---------------------------------------------------------------
  // The club switch. Nothing without a chosen customer. Otherwise the club
  // flag flips (`turnOn` forces it on); the customer's latest eligible club
  // discount becomes the last seen one and the venue's chosen one (none
  // clears the choice), also when the flag went off; the totals run keeping
  // the discount text.
  void _changeCrmWallet(bool turnOn = false);
  // Opens the club discount list for the chosen customer (clubCustomerId()).
  // Nothing when no list is set.
  void _walletList();
  void setClubDiscountList(ClubDiscountList* list) { clubList_ = list; }
  // The chosen customer's id; 0 without a customer or an id.
  std::int64_t clubCustomerId() const;
  // The venue's chosen club discount when it is eligible for the chosen
  // customer today; otherwise nullptr, and the totals count no club discount.
  const CrmWalletModel* appliedClubDiscount() const;
  // Follows a club discount chosen elsewhere (the list): when the venue's
  // chosen one differs from the last seen one, it becomes the last seen one
  // and the totals run keeping the discount text. True when it did.
  bool syncClubDiscount();

  // ---- Loading a stored order (order_edit_loader.h) ------------------------------
  // A plain line of the menu item: count 1, its groups and no choice; none
  // when the item makes no cart line.
  std::optional<SelectedFood> productLine(const ProductModel& product) const;
  // Appends a product line with its add-on lines right after it, as one
  // line and the add-ons under it, without a run of the totals.
  void appendRestoredLine(SelectedFood line, std::vector<SelectedFood> addOns);

  // The price the choice adds to an item's price: options add their option
  // prices, and each tray item adds price × count × (100 − discount) / 100,
  // cut toward zero to whole units (Money::percentToWholeTowardZero; an item
  // no longer on the menu adds 0).
  Money choicePrice(std::span<const Variant> variants) const;

  // ---- Typing and switches of the totals panel ------------------------------------
  // The cashier types in the discount field: the typed-discount flag goes on;
  // in percent mode the text is a whole percentage, otherwise a shown amount
  // read back into the stored unit. Recalculates keeping the text.
  void typeDiscount(const QString& text);
  // Percent mode on sets the field to "0"; off reads the field's text back as
  // an amount. Recalculates keeping the text.
  void setPercentDiscount(bool on);
  // The cashier types in a quantity field (digits only): a count above 0
  // becomes the line's count at once, the total follows and the totals run.
  // An empty text or 0 changes nothing yet: the field shows what was typed
  // while the line keeps its count (lines are removed with minus).
  void typeQuantity(int position, const QString& text);
  // The cashier left a quantity field: it shows the line's count again, so
  // an empty field or 0 brings the previous count back.
  void quantityEditFinished(int position);
  // Stored amounts (an order loaded for editing); shown through PriceHelper.
  void setServiceCharge(Money amount);
  void setPaid(Money amount);
  // The discount field's value: a stored amount, or a whole percentage in percent mode.
  void setDiscountValue(Money value);

  Money discountValue() const { return discountValue_; }
  Money serviceCharge() const { return serviceCharge_; }
  Money paid() const { return paid_; }
  // The nine field texts and the amounts of the last run.
  const TotalsPanel& totals() const { return totals_; }

Q_SIGNALS:
  void changed();

private:
  struct Link {
    std::uint64_t key = 0;
    std::uint64_t parent = 0;  // the key of the product line of an add-on line; 0 for a product line
  };

  bool valid(int position) const { return position >= 0 && position < static_cast<int>(lines_.size()); }
  const ProductModel* shownProduct(int position) const;
  void appendProductLine(SelectedFood line);
  void insertLine(int position, SelectedFood line, std::uint64_t parent);
  // Removes the line (with its add-on lines for a product line) and keeps
  // the selection on the same line, or clears it when that line went.
  void removeLine(int position);
  void addChosenVariant(const ProductModel& product, std::vector<Variations> groups, std::vector<Variant> variants);
  int positionOfKey(std::uint64_t key) const;
  bool hasAddOns(int position) const;
  void setQuantityText(int position);
  void finish(bool recalculate, bool keepDiscountText = false);

  CartContext& context_;
  VariationChooser& chooser_;
  ClubDiscountList* clubList_ = nullptr;

  std::vector<SelectedFood> lines_;
  std::vector<Link> links_;             // parallel to lines_
  std::vector<QString> quantityTexts_;  // parallel to lines_
  std::uint64_t nextKey_ = 1;
  int selectedRow_ = -1;

  std::vector<ProductModel> shownProducts_;
  std::vector<AddOnModel> addOns_;

  std::int64_t table_ = 0;
  std::string orderType_;
  std::string orderStatus_;
  std::optional<BankModel> paymentAccount_;
  bool accountSet_ = false;
  bool percentDiscount_ = false;
  bool typedDiscount_ = false;
  bool clubOn_ = false;
  std::optional<UserModel> lastSeenCustomer_;
  std::optional<CrmWalletModel> lastSeenClubDiscount_;
  QString note_;

  Money discountValue_{};
  Money serviceCharge_{};
  Money paid_{};
  TotalsPanel totals_;
};

}  // namespace mezalo
