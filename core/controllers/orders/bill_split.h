#pragma once

// The bill payment dialog's state, without a window: the payers of one order
// (each a SpendModel: its receiving account, its amount and the order units it
// chose), what is still to be paid, and the check before the order is
// completed as paid.
//
// Units: a line of quantity n is n units, told apart by their position in
// units(), never by value. Each unit weighs its line's unit price less the
// line's discount per unit, plus its part of the line's add-ons (the add-ons
// divided evenly over the line's units, the odd units going to the earlier
// ones). The order's amount, which already holds every discount, tax, club
// wallet and service charge, is spread over the units in proportion to their
// weights in whole stored units by largest remainder (ties to the earlier
// unit; equal parts when every weight is 0), so the units add up to the
// order's amount exactly. A unit chosen by several payers is divided among
// them the same way (ties to the earlier payer).
//
// Two modes: typed amounts while no payer has chosen a unit, amounts by units
// once one has. In the second mode every payer's amount is its share of the
// units it chose; the remaining amount is then exactly what nobody chose.
//
// Money is whole stored units (toman) held as Money; typed text comes back
// through PriceHelper::toStoredWholeMoney and amounts are shown through PriceHelper.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "records/money/bank_model.h"
#include "records/orders/order_detail_model.h"
#include "records/orders/order_model.h"
#include "records/orders/spend_model.h"
#include "util/json.h"

namespace mezalo {

// Splits the whole units of `total` (its fraction cut toward zero; an
// order's amounts have none) into parts of whole units in proportion to the
// weights' exact amounts, by largest remainder: each part is the floor of its
// exact share, and what the floors leave goes one unit at a time to the
// largest fractions, ties to the earlier weight. Every weight 0 (or none
// above 0: negative weights count as 0) gives equal parts, the odd units to
// the earlier ones. A negative total is split as its opposite and negated.
// The parts add up to those whole units exactly.
std::vector<Money> splitByWeights(Money total, std::span<const Money> weights);

class BillSplit {
public:
  // One unit of the order: the line it is a copy of.
  struct Unit {
    std::size_t line = 0;  // position in lines()
    Money weight{};
    Money amount{};  // its part of the order's amount
  };

  // `lines` may hold lines of other orders and detached ones; only the
  // order's own lines (quantity above 0) are kept. The accounts are those a
  // payer may pick (bank accounts, then cash boxes); `defaultAccount` is given
  // to each new payer when it is one of them.
  BillSplit(OrderModel order, std::vector<OrderDetailModel> lines, std::vector<BankModel> accounts,
            std::optional<BankModel> defaultAccount);

  const OrderModel& order() const { return order_; }
  Money orderAmount() const { return order_.orderAmount; }
  const std::vector<OrderDetailModel>& lines() const { return lines_; }

  // ---- Units -----------------------------------------------------------------
  const std::vector<Unit>& units() const { return units_; }
  std::size_t unitCount() const { return units_.size(); }
  // The product's name of a unit ("" without a product).
  QString unitName(std::size_t unit) const;
  // How many payers chose the unit.
  int chosenCount(std::size_t unit) const;
  // The line of the unit list: "پیتزا (انتخاب شده با 2 نفر)".
  QString unitLabel(std::size_t unit) const;

  // ---- Payers ------------------------------------------------------------------
  const std::vector<SpendModel>& payers() const { return payers_; }
  std::size_t payerCount() const { return payers_.size(); }
  const SpendModel& payer(std::size_t index) const { return payers_.at(index); }
  // Appends a payer: type 0, the default account, and the remaining amount
  // (never below 0) while amounts are typed, its share (0) while they come
  // from units.
  void addPayer();
  // Removes a payer (its choices with it); those behind move up one place.
  void removePayer(std::size_t index);
  void removeLastPayer();

  // The units a payer chose, in the order chosen, and those it may still choose.
  const std::vector<std::size_t>& chosenUnits(std::size_t payer) const { return chosen_.at(payer); }
  std::vector<std::size_t> offeredUnits(std::size_t payer) const;
  // Adds a unit to a payer's choice (once); false when it is already there
  // or either index is out of range.
  bool chooseUnit(std::size_t payer, std::size_t unit);
  void unchooseUnit(std::size_t payer, std::size_t unit);

  // ---- Amounts -------------------------------------------------------------------
  // True while amounts are typed: no payer has chosen a unit.
  bool canEdit() const;
  // A typed amount (only while canEdit): the text through PriceHelper's way
  // back; text that is no number gives 0. Kept as typed while it still means
  // the payer's amount.
  void typeAmount(std::size_t payer, const QString& text);
  // What the payer's amount field shows: the typed text while it means the
  // amount, else the amount formatted (grouped, without the symbol).
  QString amountText(std::size_t payer) const;
  // The order's amount less the payers' amounts; below 0 when overpaid.
  Money remaining() const;
  // "12,500 تومان".
  QString remainingText() const;
  // Sending needs at least one payer and exactly nothing remaining.
  bool canSend() const;

  // ---- Accounts ------------------------------------------------------------------
  const std::vector<BankModel>& accounts() const { return accounts_; }
  void setAccounts(std::vector<BankModel> accounts) { accounts_ = std::move(accounts); }
  // The account picked in a payer's own field: its id, name and bank (as text).
  void setAccount(std::size_t payer, const BankModel& account);
  // Typing in the field without a pick leaves the payer without an account.
  void clearAccount(std::size_t payer);
  // Whether the payer's account is one of accounts().
  bool hasOfferedAccount(std::size_t payer) const;

  // ---- Sending ---------------------------------------------------------------------
  // Why the order cannot be completed now (none when it can): nothing to
  // complete, something still remaining or overpaid, a payer without an account.
  std::optional<QString> sendRefusal() const;
  static QString remainingNotice();  // "باقی مانده صفر نیست"
  static QString accountNotice();    // a payer has no receiving account
  static QString noPayerNotice();
  static QString noOrderNotice();
  // The payers' maps (SpendModel::toMap; the units are not part of them).
  Json payersMap() const;

private:
  void buildUnits();
  // In the units mode: every payer's amount becomes its share.
  void refreshShares();
  std::optional<BankModel> offered(std::optional<std::int64_t> id) const;

  OrderModel order_;
  std::vector<OrderDetailModel> lines_;
  std::vector<Unit> units_;
  std::vector<BankModel> accounts_;
  std::optional<BankModel> defaultAccount_;
  std::vector<SpendModel> payers_;
  std::vector<std::vector<std::size_t>> chosen_;  // per payer, unit positions
  std::vector<std::optional<QString>> typed_;     // per payer, the amount text as typed
};

}  // namespace mezalo
