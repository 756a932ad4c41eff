/*
 * Holds the lines of an order with their add-ons, selection and quantity texts, and keeps the
 * totals in step with them. Lines, links and quantity texts are three lists that run in parallel
 * by position; a link gives its line a lasting key and names the key of the product line above it.
 * Operations on lines change count, price and line total first and then call finish, which
 * recalculates the panel, rewrites the quantity texts and emits changed. A variant choice may come
 * back after the cart has changed, so its callback relies on a copied product or a key, not on a
 * position.
 */
#include "controllers/orders/order_cart.h"

#include <QPointer>
#include <QStringList>
#include <algorithm>
#include <functional>

#include "controllers/orders/club_discount.h"
#include "platform/logging.h"
#include "platform/ui_host.h"
#include "records/orders/order_codes.h"
#include "records/venue/venue_codes.h"
#include "util/json.h"
#include "util/price_helper.h"

namespace mezalo {

const QString& OrderCart::noSelectedRowMessage() {
  static const QString text = QStringLiteral("لطفا یکی از آیتم های انتخاب شده کلیک کنید و سپس امتحان کنید");
  return text;
}

OrderCart::OrderCart(CartContext& context, VariationChooser& chooser, QObject* parent)
    : QObject(parent),
      context_(context),
      chooser_(chooser),
      addOns_(context.addOns()),
      orderType_(order_type::kIndoor),
      orderStatus_(order_status::kConfirmed),
      paymentAccount_(context.defaultBank()) {}

OrderCart::~OrderCart() = default;

// ---- Header values ---------------------------------------------------------------

void OrderCart::setTable(std::int64_t table) {
  table_ = table;
  Q_EMIT changed();
}

void OrderCart::setOrderType(std::string type) {
  orderType_ = std::move(type);
  Q_EMIT changed();
}

void OrderCart::setOrderStatus(std::string status) {
  orderStatus_ = std::move(status);
  Q_EMIT changed();
}

void OrderCart::setPaymentAccount(std::optional<BankModel> account) {
  paymentAccount_ = std::move(account);
  // An explicit pick, even of no account, ends the following of the default account.
  accountSet_ = true;
  Q_EMIT changed();
}

void OrderCart::followDefaultAccount() {
  if (accountSet_) return;
  auto account = context_.defaultBank();
  // Without this test each call would emit changed and make the views read the cart again for
  // nothing.
  if (account == paymentAccount_) return;
  paymentAccount_ = std::move(account);
  Q_EMIT changed();
}

void OrderCart::setTypedDiscount(bool on) {
  // Only the flag changes here; the totals take it up at the next recalculation, for example
  // through _calculate. The same holds for setClubOn.
  typedDiscount_ = on;
  Q_EMIT changed();
}

void OrderCart::setClubOn(bool on) {
  clubOn_ = on;
  Q_EMIT changed();
}

void OrderCart::setLastSeenCustomer(std::optional<UserModel> customer) {
  lastSeenCustomer_ = std::move(customer);
  Q_EMIT changed();
}

void OrderCart::setLastSeenClubDiscount(std::optional<CrmWalletModel> club) {
  lastSeenClubDiscount_ = std::move(club);
  Q_EMIT changed();
}

void OrderCart::setNote(QString note) {
  note_ = std::move(note);
  Q_EMIT changed();
}

void OrderCart::setShownProducts(std::vector<ProductModel> products) {
  shownProducts_ = std::move(products);
  Q_EMIT changed();
}

// ---- Lines -------------------------------------------------------------------------

int OrderCart::productLineOf(int position) const {
  if (!valid(position) || !lines_[position].isAddOnLine()) return -1;
  // Gives -1 as well when the parent key matches no line.
  return positionOfKey(links_[position].parent);
}

std::vector<int> OrderCart::addOnLinesOf(int position) const {
  std::vector<int> out;
  if (!valid(position) || lines_[position].isAddOnLine()) return out;
  const std::uint64_t key = links_[position].key;
  for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
    if (links_[i].parent == key) out.push_back(i);
  }
  return out;
}

int OrderCart::positionOfKey(std::uint64_t key) const {
  // 0 is the parent mark of a product line, so it must never match a line.
  if (key == 0) return -1;
  for (int i = 0; i < static_cast<int>(links_.size()); ++i) {
    if (links_[i].key == key) return i;
  }
  return -1;
}

// Does not check the position, so the caller must pass a valid one. The scan ends at the first
// product line, which relies on add-on lines being inserted right below their product.
bool OrderCart::hasAddOns(int position) const {
  const std::uint64_t key = links_[position].key;
  // A line's add-on lines follow it directly.
  for (int i = position + 1; i < static_cast<int>(lines_.size()) && lines_[i].isAddOnLine(); ++i) {
    if (links_[i].parent == key) return true;
  }
  return false;
}

const ProductModel* OrderCart::shownProduct(int position) const {
  if (position < 0 || position >= static_cast<int>(shownProducts_.size())) return nullptr;
  // Points into shownProducts_, so it must not be kept across setShownProducts.
  return &shownProducts_[position];
}

std::optional<SelectedFood> OrderCart::productLine(const ProductModel& product) const {
  // The line is made from the item's JSON form, so fields that both records name alike carry over;
  // the cart's own fields are then set on top for a single portion.
  Json map = product.toJson();
  map["count"] = 1;
  map["isOption"] = 0;
  map["options"] = 0;
  map["total"] = product.price.wholeUnits();
  // A cart line always has a name and a discount type; the menu row may lack them.
  if (!map["name"].is_string()) map["name"] = "";
  if (!map["discount_type"].is_string()) map["discount_type"] = "";
  auto line = SelectedFood::fromJson(map);
  if (!line) {
    qCDebug(lcOrders).noquote() << "OrderCart: menu item" << QString::fromStdString(product.toString())
                                << "makes no cart line:" << line.error().message;
    return std::nullopt;
  }
  return std::move(*line);
}

void OrderCart::appendProductLine(SelectedFood line) {
  // Parent 0 marks a product line.
  insertLine(static_cast<int>(lines_.size()), std::move(line), 0);
}

void OrderCart::insertLine(int position, SelectedFood line, std::uint64_t parent) {
  // The count is read before the line is moved away on the next step.
  const QString text = QString::number(line.count);
  lines_.insert(lines_.begin() + position, std::move(line));
  // Keys come from a running counter that _reset leaves alone, so a key held by an open dialog
  // cannot come to mean another line.
  links_.insert(links_.begin() + position, Link{nextKey_++, parent});
  quantityTexts_.insert(quantityTexts_.begin() + position, text);
  // Keeps the selection on the same line. Inserting at 2 moves a selected row 2 to 3, while an
  // add-on put at selectedRow_ + 1 leaves it as it is.
  if (selectedRow_ >= position) ++selectedRow_;
}

void OrderCart::removeLine(int position) {
  // A product line takes its add-on lines with it, or they would be left with a parent key that
  // leads nowhere.
  std::vector<int> doomed{position};
  if (!lines_[position].isAddOnLine()) {
    const std::vector<int> addOns = addOnLinesOf(position);
    doomed.insert(doomed.end(), addOns.begin(), addOns.end());
  }
  // The highest position goes first, so each erase leaves the remaining positions valid.
  std::sort(doomed.begin(), doomed.end(), std::greater<>());
  for (const int i : doomed) {
    lines_.erase(lines_.begin() + i);
    links_.erase(links_.begin() + i);
    quantityTexts_.erase(quantityTexts_.begin() + i);
    if (selectedRow_ == i)
      selectedRow_ = -1;
    else if (selectedRow_ > i)
      --selectedRow_;
  }
}

void OrderCart::setQuantityText(int position) { quantityTexts_[position] = QString::number(lines_[position].count); }

// ---- Operations ----------------------------------------------------------------------

void OrderCart::_addProduct(int position, bool force) {
  const ProductModel* product = shownProduct(position);
  if (!product) return;
  // An item with variations needs a choice first; force skips the dialog and adds the item as a
  // line without one.
  if (!force && product->variations && !product->variations->empty()) {
    _addProductVariations(position);
    return;
  }
  for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
    SelectedFood& line = lines_[i];
    // Only a product line with neither a choice nor add-ons takes another portion. One with
    // add-ons is passed over, since a higher count would make it unclear which portion they belong
    // to, so a new line starts instead.
    if (line.isAddOnLine() || line.id != product->id || line.variant || hasAddOns(i)) continue;
    ++line.count;
    line.total = line.price * line.count;
    setQuantityText(i);
    finish(true);
    return;
  }
  auto line = productLine(*product);
  if (!line) return;
  appendProductLine(std::move(*line));
  finish(true);
}

void OrderCart::_addProductVariations(int position) {
  const ProductModel* product = shownProduct(position);
  if (!product) return;
  std::vector<Variations> groups;
  for (const Variations& group : product->variations.value_or(std::vector<Variations>{}))
    groups.push_back(group.clone());
  // The callback holds a copy of the product because the shown products can be replaced while the
  // dialog is open, and a QPointer because the cart itself can be gone by then.
  chooser_.choose(std::move(groups), std::nullopt,
                  [self = QPointer<OrderCart>(this), item = *product](std::optional<VariationChooser::Choice> choice) {
                    if (!self || !choice) return;
                    self->addChosenVariant(item, std::move(choice->groups), std::move(choice->variants));
                  });
}

void OrderCart::_addVariant(int position, std::vector<Variations> groups, std::vector<Variant> variants) {
  const ProductModel* product = shownProduct(position);
  if (!product) return;
  addChosenVariant(*product, std::move(groups), std::move(variants));
}

void OrderCart::addChosenVariant(const ProductModel& product, std::vector<Variations> groups,
                                 std::vector<Variant> variants) {
  // A choice without variants adds no line at all.
  if (variants.empty()) return;
  auto line = productLine(product);
  if (!line) return;
  // A confirmed choice always starts a line of its own: a line's choice is
  // never the very choice the dialog hands back.
  line->price = product.price + choicePrice(variants);
  // productLine sets the count to 1, so the total is the price itself.
  line->total = line->price;
  line->variations = std::move(groups);
  line->variant = std::move(variants);
  appendProductLine(std::move(*line));
  finish(true);
}

// Adds up what the choice costs on top of the item's own price. A value variant adds its option
// prices; another kind adds the discounted menu prices of the items it collects.
Money OrderCart::choicePrice(std::span<const Variant> variants) const {
  Money price;
  for (const Variant& variant : variants) {
    if (variant.type == VariantType::value) {
      for (const VariationValue& value : variant.values.value_or(std::vector<VariationValue>{}))
        price += value.optionPrice.value_or(Money());
      continue;
    }
    for (const VariationCollectionValue& item : variant.collections.value_or(std::vector<VariationCollectionValue>{})) {
      const ProductModel* product = item.food_id ? context_.productById(*item.food_id) : nullptr;
      // An item missing from the menu adds nothing to the price; a missing count below counts as 0
      // and adds nothing either.
      if (!product) continue;
      // price × count × (100 − discount %) / 100, exact, cut toward zero.
      const Money kept = Money::whole(100) - item.discount.value_or(Money());
      // The cut falls on each item, not on the sum. At a price of 1,255, count 1 and 10% off,
      // 1,129.5 becomes 1,129, so two such items add 2,258 and not 2,259.
      price += (product->price * item.count.value_or(0)).percentToWholeTowardZero(kept);
    }
  }
  return price;
}

void OrderCart::_addAddOns(int position, std::int64_t count) {
  // An add-on needs a selected line to belong to, so without a selection nothing is added.
  if (count < 1 || position < 0 || position >= static_cast<int>(addOns_.size()) || !valid(selectedRow_)) return;
  const AddOnModel& addOn = addOns_[position];
  const std::int64_t id = addOn.id.value_or(-1);
  const std::uint64_t parent = links_[selectedRow_].key;
  for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
    SelectedFood& line = lines_[i];
    // Matching the parent as well as the id keeps the same add-on under two products as two
    // separate lines.
    if (links_[i].parent != parent || line.id != id) continue;
    line.count += count;
    line.total = line.count * line.price;
    setQuantityText(i);
    finish(true);
    return;
  }
  // This reference must not be used after insertLine, which can move the lines in memory.
  const SelectedFood& product = lines_[selectedRow_];
  SelectedFood line;
  line.id = id;
  line.count = count;
  // The vendor type decides whether the add-on costs its last item price or the price on its own
  // record.
  line.price = vendor_type::costsAddOnsFromStock(context_.vendorType()) ? context_.lastItemPrice(id) : addOn.price;
  line.total = count * line.price;
  line.isOption = 1;
  line.options = 1;
  line.variant = std::vector<Variant>{};
  line.name = addOn.name.value_or("");
  line.food_id = product.id;
  line.discount = Money();
  line.discount_type = std::string(discount_type::kPercent);
  // Goes directly below the product, which hasAddOns relies on. A newer add-on therefore stands
  // above the older ones, and the selection stays on the product.
  insertLine(selectedRow_ + 1, std::move(line), parent);
  finish(true);
}

// Returns whether the tap met a selected line and a known add-on. Without a selected line only the
// wide layout shows the message; other layouts just get false.
bool OrderCart::addOnTapped(int position, PickerLayout layout) {
  if (!valid(selectedRow_)) {
    if (layout == PickerLayout::wide) showCustomSnackBar(noSelectedRowMessage(), true);
    return false;
  }
  if (position < 0 || position >= static_cast<int>(addOns_.size())) return false;
  _addAddOns(position);
  return true;
}

// Adds one to the line at this position, whether it is a product or an add-on.
void OrderCart::_addProductAddon(int position) {
  if (!valid(position)) return;
  SelectedFood& line = lines_[position];
  ++line.count;
  line.total = line.price * line.count;
  setQuantityText(position);
  finish(true);
}

void OrderCart::_removeProductAddon(int position) {
  if (!valid(position)) return;
  SelectedFood& line = lines_[position];
  // Taking one from a count of 1 removes the line, and for a product line its add-ons too.
  if (line.count < 2) {
    removeLine(position);
  } else {
    --line.count;
    line.total = line.price * line.count;
    setQuantityText(position);
  }
  finish(true);
}

int OrderCart::choiceLineOf(int position) const {
  if (!valid(position)) return -1;
  // A product line needs a choice already made, while an add-on line looks at whether its product
  // line has groups to choose from.
  if (!lines_[position].isAddOnLine()) return lines_[position].variant ? position : -1;
  const int product = productLineOf(position);
  if (product < 0) return -1;
  return lines_[product].variations.empty() ? -1 : product;
}

void OrderCart::_changeProductVariations(int position) {
  // An add-on line changes the choice of the line it was added under.
  if (valid(position) && lines_[position].isAddOnLine()) position = choiceLineOf(position);
  // Also stops the -1 that choiceLineOf gives for an add-on whose product has no groups.
  if (!valid(position) || lines_[position].isAddOnLine()) return;
  const SelectedFood& line = lines_[position];
  // Stays empty when the line never had a choice, which the chooser can tell apart from a present
  // but empty list.
  std::optional<std::vector<Variant>> preset;
  if (line.variant) {
    preset.emplace();
    for (const Variant& variant : *line.variant) preset->push_back(variant.copy());
  }
  // The key is captured instead of the position, since lines may be added or removed before the
  // answer comes.
  chooser_.choose(line.variations, std::move(preset),
                  [self = QPointer<OrderCart>(this), key = links_[position].key](auto choice) {
                    if (!self || !choice) return;
                    const int at = self->positionOfKey(key);
                    if (at < 0) return;  // the line went while the dialog was open
                    self->_changeVariant(at, std::move(choice->groups), std::move(choice->variants));
                  });
}

void OrderCart::_changeVariant(int position, std::vector<Variations> groups, std::vector<Variant> variants) {
  if (!valid(position) || lines_[position].isAddOnLine()) return;
  SelectedFood& line = lines_[position];
  const ProductModel* product = context_.productById(line.id);
  // Without the menu item there is no base price to start from, so the line keeps its old choice
  // and price.
  if (!product) return;
  // Only choices that still have a group on the menu item count.
  const std::size_t priced = std::min(variants.size(), product->variations ? product->variations->size() : 0);
  // With three variants and two groups on the menu item, only the first two are priced, though all
  // three are stored. This must run before the variants are moved into the line.
  line.price = product->price + choicePrice(std::span<const Variant>(variants.data(), priced));
  line.variations = std::move(groups);
  line.variant = std::move(variants);
  line.total = line.price * line.count;
  finish(true, true);
}

QString OrderCart::_setVariantLabel(const std::vector<Variant>& variants) const {
  QStringList parts;
  for (const Variant& variant : variants) {
    QStringList names;
    if (variant.type == VariantType::value) {
      for (const VariationValue& value : variant.values.value_or(std::vector<VariationValue>{}))
        names << QString::fromStdString(value.label.value_or(""));
    } else {
      for (const auto& item : variant.collections.value_or(std::vector<VariationCollectionValue>{})) {
        // An item no longer on the menu has no name to show.
        const ProductModel* product = item.food_id ? context_.productById(*item.food_id) : nullptr;
        if (product) names << QString::fromStdString(product->name.value_or(""));
      }
    }
    // Names within one variant are joined by a comma and a space, the variants themselves by a
    // bare comma: a and b in the first, c in the second, give "a, b,c".
    parts << names.join(QStringLiteral(", "));
  }
  return parts.join(QLatin1Char(','));
}

void OrderCart::_selectRow(int position) {
  if (!valid(position) || lines_[position].isAddOnLine()) return;
  // Selecting the selected row again clears the selection. The totals do not depend on it, so
  // changed is enough.
  selectedRow_ = selectedRow_ == position ? -1 : position;
  Q_EMIT changed();
}

void OrderCart::_syncControllers() {
  // Every recalculation comes through here, so any half-typed quantity is replaced by its line's
  // real count.
  quantityTexts_.resize(lines_.size());
  for (int i = 0; i < static_cast<int>(lines_.size()); ++i) setQuantityText(i);
}

// Empties the lines, selection and note and recalculates over no lines. Order type, status,
// account, discount and club switch are not reset here.
void OrderCart::_reset() {
  lines_.clear();
  links_.clear();
  quantityTexts_.clear();
  selectedRow_ = -1;
  note_.clear();
  finish(true);
}

void OrderCart::_calculate(bool keepDiscountText) { finish(true, keepDiscountText); }

// ---- Customer club -----------------------------------------------------------------------

std::int64_t OrderCart::clubCustomerId() const {
  const UserModel* customer = context_.chosenCustomer();
  // 0 stands both for no customer and for a customer without an id.
  return customer ? customer->id.value_or(0) : 0;
}

const CrmWalletModel* OrderCart::appliedClubDiscount() const {
  const CrmWalletModel* chosen = context_.chosenClubDiscount();
  const UserModel* customer = context_.chosenCustomer();
  // Eligibility is tested anew at each calculation, so a discount that has run out or belongs to
  // an earlier customer stops counting even while it is still chosen.
  if (!chosen || !customer || !isEligibleClubDiscount(*chosen, customer->id, clubToday())) return nullptr;
  return chosen;
}

void OrderCart::_changeCrmWallet(bool turnOn) {
  const UserModel* customer = context_.chosenCustomer();
  if (!customer) return;
  // With turnOn the switch always ends on; without it the switch flips.
  clubOn_ = !clubOn_ || turnOn;
  const CrmWalletModel* latest = latestEligibleClubDiscount(context_.clubDiscounts(), customer->id, clubToday());
  // The latest discount is picked whichever way the switch went; finish passes clubOn_ on
  // separately. It is noted before the context is told, so a syncClubDiscount that finds this same
  // discount chosen does nothing.
  lastSeenClubDiscount_ = latest ? std::optional<CrmWalletModel>(*latest) : std::nullopt;
  context_.chooseClubDiscount(lastSeenClubDiscount_ ? lastSeenClubDiscount_->id : std::nullopt);
  finish(true, true);
}

void OrderCart::_walletList() {
  if (!clubList_) {
    qCWarning(lcOrders) << "OrderCart: no club discount list to open";
    return;
  }
  clubList_->open(clubCustomerId());
}

bool OrderCart::syncClubDiscount() {
  const CrmWalletModel* chosen = context_.chosenClubDiscount();
  // Compares copies rather than pointers, so a discount whose contents changed in place is noticed
  // too. Returns true only when the totals were recalculated.
  const std::optional<CrmWalletModel> now = chosen ? std::optional<CrmWalletModel>(*chosen) : std::nullopt;
  if (now == lastSeenClubDiscount_) return false;
  lastSeenClubDiscount_ = now;
  finish(true, true);
  return true;
}

void OrderCart::finish(bool recalculate, bool keepDiscountText) {
  if (recalculate) {
    TotalsInput input;
    input.discount = discountValue_;
    input.serviceCharge = serviceCharge_;
    input.paid = paid_;
    input.taxRate = context_.taxRate();
    input.club = appliedClubDiscount();
    input.percentMode = percentDiscount_;
    input.typedDiscount = typedDiscount_;
    input.clubOn = clubOn_;
    input.keepDiscountText = keepDiscountText;
    // The old panel is moved in and must be replaced by the returned one; the discount value is
    // taken back as well, since the calculation may give another.
    TotalsResult result = calculateTotals(lines_, input, std::move(totals_));
    totals_ = std::move(result.panel);
    discountValue_ = result.discountField;
    _syncControllers();
  }
  Q_EMIT changed();
}

// ---- Typing and switches of the totals panel -----------------------------------------

void OrderCart::typeDiscount(const QString& text) {
  typedDiscount_ = true;
  totals_.discount = text;
  // A percentage is kept whole, its fraction cut.
  discountValue_ = percentDiscount_ ? Money::whole(PriceHelper::typedNumber(text).wholeUnits())
                                    : PriceHelper::toStoredWholeMoney(text);
  finish(true, true);
}

void OrderCart::setPercentDiscount(bool on) {
  percentDiscount_ = on;
  if (on) {
    // A former amount makes no sense as a percentage, so percent mode starts from 0.
    discountValue_ = Money();
    totals_.discount = QStringLiteral("0");
  } else {
    // The percentage typed stays in the field and now counts as an amount.
    discountValue_ = PriceHelper::toStoredWholeMoney(totals_.discount);
  }
  finish(true, true);
}

void OrderCart::typeQuantity(int position, const QString& text) {
  if (!valid(position)) return;
  SelectedFood& line = lines_[position];
  quantityTexts_[position] = text;
  // Text that is no whole number becomes 0 and is treated like an empty field.
  const std::int64_t count = parseWhole(text.toStdString()).value_or(0);
  if (count < 1) {
    // Cleared to type anew, or 0: the line keeps its count until a count
    // comes or the field is left.
    Q_EMIT changed();
    return;
  }
  line.count = count;
  line.total = line.price * line.count;
  finish(true);
}

void OrderCart::quantityEditFinished(int position) {
  if (!valid(position)) return;
  // Leaving the field empty on a line with count 3 puts "3" back; a text that already matches
  // emits nothing.
  if (quantityTexts_[position] == QString::number(lines_[position].count)) return;
  setQuantityText(position);
  Q_EMIT changed();
}

void OrderCart::appendRestoredLine(SelectedFood line, std::vector<SelectedFood> addOns) {
  const int at = static_cast<int>(lines_.size());
  insertLine(at, std::move(line), 0);
  // The key is read after the insertion that creates it, and each add-on is then appended below in
  // its given order. Nothing is recalculated or emitted here, so the caller needs _calculate once
  // the lines are in.
  const std::uint64_t parent = links_[at].key;
  for (SelectedFood& addOn : addOns) insertLine(static_cast<int>(lines_.size()), std::move(addOn), parent);
}

void OrderCart::setServiceCharge(Money amount) {
  // Sets the value and its text without recalculating, as setPaid and setDiscountValue do, so
  // several can be restored before one _calculate.
  serviceCharge_ = amount;
  totals_.serviceCharge = PriceHelper::format(amount);
  Q_EMIT changed();
}

void OrderCart::setPaid(Money amount) {
  paid_ = amount;
  totals_.paid = PriceHelper::format(amount);
  Q_EMIT changed();
}

void OrderCart::setDiscountValue(Money value) {
  discountValue_ = value;
  // The mode decides the form of the text, so it must be set before the value;
  // setPercentDiscount(true) would also put the value back to 0.
  totals_.discount = percentDiscount_ ? QString::fromStdString(value.text()) : PriceHelper::format(value);
  Q_EMIT changed();
}

}  // namespace mezalo
