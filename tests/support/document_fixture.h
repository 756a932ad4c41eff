#pragma once

#include <algorithm>
#include <functional>
#include <span>

// What the A4 documents read, for the café of the receipt tests: its profile
// with the owner's phone and its additional text, the customer "علی رضایی"
// of order 57 with a wallet balance of 1000, a supplier, ledger entries,
// stock names, and stored order lines; and the tables of a page model.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "printing/document_sources.h"
#include "records/money/financial_cycle_model.h"
#include "records/people/user_model.h"
#include "support/receipt_fixture.h"

namespace testing_support {

struct DocumentCase {
  ReceiptCase receipt;
  std::map<std::int64_t, mezalo::UserModel> people;
  // item id -> item, brand and unit names ("" when not held)
  std::map<std::int64_t, std::array<std::string, 3>> items;
  // The stored lines of every order, in stored order.
  std::vector<mezalo::OrderDetailModel> storedLines;
  mezalo::DocumentSources sources;

  // Re-points the sources at this case (after a copy).
  void bind() {
    receipt.bindSources();
    static_cast<mezalo::ReceiptSources&>(sources) = receipt.sources;
    sources.personById = [this](std::int64_t id) -> std::optional<mezalo::UserModel> {
      const auto it = people.find(id);
      if (it == people.end()) return std::nullopt;
      return it->second;
    };
    sources.walletBalanceOf = [this](std::int64_t id) -> mezalo::Money {
      const auto it = people.find(id);
      return it == people.end() ? mezalo::Money() : it->second.wallet_balance;
    };
    sources.inventoryName = [this](std::int64_t id, std::string_view kind) -> std::string {
      const auto it = items.find(id);
      if (it == items.end()) return "";
      return it->second[kind == "item" ? 0 : kind == "brand" ? 1 : 2];
    };
    sources.linesOfOrders = [this](const std::vector<std::int64_t>& ids) {
      std::vector<mezalo::OrderDetailModel> out;
      for (const auto& line : storedLines)
        if (line.order_id && std::find(ids.begin(), ids.end(), *line.order_id) != ids.end()) out.push_back(line);
      return out;
    };
  }

  mezalo::OrderModel& order() { return receipt.order; }
  std::vector<mezalo::OrderDetailModel>& lines() { return receipt.lines; }
};

inline mezalo::FinancialCycleModel ledgerEntry(std::int64_t id, std::int64_t type, std::int64_t amount) {
  mezalo::FinancialCycleModel e;
  e.id = id;
  e.type = type;
  e.amount = mezalo::Money::whole(amount);
  e.deleted = 0;
  return e;
}

// The documents' look-up of ledger entries by id over a fixed list (the
// program reads them from the database, LedgerQuery::entries).
inline std::function<std::vector<mezalo::FinancialCycleModel>(std::span<const std::int64_t>)> ledgerOf(
    std::vector<mezalo::FinancialCycleModel> entries) {
  return [entries = std::move(entries)](std::span<const std::int64_t> ids) {
    std::vector<mezalo::FinancialCycleModel> out;
    for (const auto& e : entries)
      if (e.id && std::find(ids.begin(), ids.end(), *e.id) != ids.end()) out.push_back(e);
    return out;
  };
}

// Call bind() on the object that is kept.
inline DocumentCase cafeDocuments() {
  DocumentCase c;
  c.receipt = cafeOrder();
  c.receipt.order.userId = 31;
  c.receipt.order.paymentStatus = "unpaid";

  mezalo::RestaurantModel r;
  r.id = 5;
  r.name = "کافه نمونه";
  r.address = "تهران، خیابان آزادی، پلاک 12";
  r.phone = "02188776655";
  r.additional_data = "شماره حساب 1234-5678 نزد بانک نمونه";
  c.sources.restaurant = r;
  c.sources.ownerPhone = "+989121234567";
  c.sources.configLoaded = true;
  c.sources.restaurantImageUrl = "https://files.example.com/restaurant";

  mezalo::UserModel ali;
  ali.id = 31;
  ali.f_name = "علی";
  ali.l_name = "رضایی";
  ali.phone = "09351112233";
  ali.land_phone = "02144556677";
  ali.address = "تهران، ونک";
  ali.social_id = "0012345678";
  ali.wallet_balance = mezalo::Money::whole(1000);
  c.people[31] = ali;

  mezalo::UserModel supplier;
  supplier.id = 40;
  supplier.f_name = "حسن";
  supplier.l_name = "کشاورز";
  supplier.phone = "09120001122";
  supplier.zone_id = "1234567890";
  c.people[40] = supplier;

  c.items[7] = {"آرد", "گلستان", "کیلوگرم"};
  c.items[8] = {"شکر", "", ""};
  return c;
}

// The tables of a page model, each as its rows of cells joined by " | ".
inline std::vector<QStringList> tablesOf(const std::vector<mezalo::doc::Block>& blocks) {
  using namespace mezalo::doc;
  std::vector<QStringList> out;
  for (const Block& b : blocks) {
    if (const auto* t = std::get_if<Table>(&b)) {
      QStringList rows;
      for (const TableRow& row : t->rows) {
        QStringList cells;
        for (const Cell& cell : row.cells) cells << plainText(cell.runs);
        rows << cells.join(QStringLiteral(" | "));
      }
      out.push_back(rows);
    }
    if (const auto* s = std::get_if<SideBySide>(&b))
      for (const Part& p : s->parts) {
        auto inner = tablesOf(p.blocks);
        out.insert(out.end(), inner.begin(), inner.end());
      }
  }
  return out;
}

}  // namespace testing_support
