#pragma once

// The order the receipt tests print: a café's order 57 on table 5 of the
// hall, with a choice, an add-on, a discount, tax and a service charge, and
// the document model read back as text lines.

#include <QDir>
#include <QStringList>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "printing/document.h"
#include "printing/receipt.h"
#include "records/orders/order_detail_model.h"
#include "records/orders/order_model.h"

namespace testing_support {

struct ReceiptCase {
  mezalo::OrderModel order;
  std::vector<mezalo::OrderDetailModel> lines;
  mezalo::ReceiptSources sources;
  std::map<std::int64_t, std::string> menu;  // menu item id -> name
  std::map<std::int64_t, std::string> tables;

  // Re-points the sources at this case's menu and tables (after a copy).
  void bindSources() {
    sources.menuItemName = [this](std::int64_t id) -> std::optional<std::string> {
      const auto it = menu.find(id);
      if (it == menu.end()) return std::nullopt;
      return it->second;
    };
    sources.tableDescription = [this](std::int64_t n) -> std::optional<std::string> {
      const auto it = tables.find(n);
      if (it == tables.end()) return std::nullopt;
      return it->second;
    };
  }
};

inline mezalo::OrderDetailModel orderLine(std::int64_t foodId, const std::string& name, std::int64_t price,
                                          std::int64_t quantity) {
  mezalo::OrderDetailModel line;
  line.food_id = foodId;
  line.price = mezalo::Money::whole(price);
  line.quantity = quantity;
  mezalo::Product product;
  product.id = foodId;
  product.name = name;
  product.price = mezalo::Money::whole(price);
  line.food_details = product;
  return line;
}

// Gives the line a size group and chooses the options with these labels.
inline void chooseOptions(mezalo::OrderDetailModel& line, const std::vector<std::string>& labels) {
  mezalo::Variations group;
  group.name = "اندازه";
  mezalo::Variant choice;
  choice.type = mezalo::VariantType::value;
  choice.values.emplace();
  for (const std::string& label : labels) {
    mezalo::VariationValue v;
    v.label = label;
    group.values.push_back(v);
    choice.values->push_back(v);
  }
  line.variation = std::vector<mezalo::Variations>{group};
  line.variant = std::vector<mezalo::Variant>{choice};
}

inline mezalo::AddOns addOn(const std::string& name, std::int64_t price, std::optional<std::int64_t> quantity) {
  mezalo::AddOns a;
  a.id = 1;
  a.name = name;
  a.price = mezalo::Money::whole(price);
  a.quantity = quantity;
  return a;
}

// Call bindSources() on the object that is kept.
inline ReceiptCase cafeOrder() {
  ReceiptCase c;
  c.sources.restaurantName = "کافه نمونه";
  c.sources.restaurantAddress = "تهران، خیابان آزادی، پلاک 12";
  c.sources.restaurantPhone = "02188776655";
  c.sources.now = [] { return QDateTime(QDate(2024, 3, 24), QTime(9, 7), Qt::LocalTime); };
  c.menu = {{1, "پیتزا مخصوص"}, {2, "سالاد"}};
  c.tables = {{5, "سالن"}};

  c.order.id = 9001;
  c.order.orderNumber = 57;
  c.order.tableNumber = 5;
  c.order.orderAmount = mezalo::Money::whole(36065);
  c.order.restaurantDiscountAmount = mezalo::Money::whole(2500);
  c.order.totalTaxAmount = mezalo::Money::whole(2565);
  c.order.deliveryCharge = mezalo::Money::whole(5000);
  c.order.orderNote = "بدون پیاز";
  c.order.createdAt = mezalo::Timestamp::parse("2024-03-24T05:37:00Z");
  c.order.deliveryAddress = mezalo::Json{{"contact_person_name", "مریم"}};

  auto pizza = orderLine(1, "پیتزا مخصوص", 12000, 2);
  chooseOptions(pizza, {"بزرگ"});
  auto salad = orderLine(2, "سالاد", 6000, 1);
  salad.add_ons = std::vector<mezalo::AddOns>{addOn("سس اضافه", 1000, 1)};
  c.lines = {pizza, salad};
  return c;
}

// The model of a page as text lines: a paragraph's runs joined, a labelled or
// spread row's items joined, a table row's cells joined by " | " (left to
// right), "---" for a divider, "[image <path>]" for a picture, the parts of a
// side-by-side row from left to right, then the footer; gaps left out.
inline void appendLines(const std::vector<mezalo::doc::Block>& blocks, QStringList& out) {
  using namespace mezalo::doc;
  for (const Block& block : blocks) {
    if (const auto* p = std::get_if<Paragraph>(&block)) out << plainText(p->runs);
    if (const auto* r = std::get_if<LabelledRow>(&block)) out << r->label.text + r->value.text;
    if (const auto* s = std::get_if<SpreadRow>(&block)) out << plainText(s->items);
    if (const auto* t = std::get_if<Table>(&block))
      for (const TableRow& row : t->rows) {
        QStringList cells;
        for (const Cell& c : row.cells) cells << plainText(c.runs);
        out << cells.join(QStringLiteral(" | "));
      }
    if (std::holds_alternative<Divider>(block)) out << QStringLiteral("---");
    if (const auto* i = std::get_if<Image>(&block))
      out << QStringLiteral("[image ") + (i->data.isEmpty() ? i->path : QStringLiteral("in memory")) + QLatin1Char(']');
    if (const auto* b = std::get_if<Box>(&block)) appendLines(b->children, out);
    if (const auto* s = std::get_if<SideBySide>(&block))
      for (const Part& part : s->parts) appendLines(part.blocks, out);
  }
}

inline QStringList pageLines(const mezalo::doc::Page& page) {
  QStringList out;
  appendLines(page.blocks, out);
  appendLines(page.footer, out);
  return out;
}

}  // namespace testing_support
