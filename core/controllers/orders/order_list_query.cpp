#include "controllers/orders/order_list_query.h"

#include <charconv>
#include <cmath>

#include "storage/database_schema.h"

namespace mezalo {

namespace {

constexpr const char* kNoCustomer = "بدون اطلاعات";
constexpr const char* kIndoor = "درون مجموعه";
constexpr const char* kTakeAway = "بیرون بر";
constexpr const char* kTablePrefix = "شماره میز : ";

// A statement and its values, built together so every value is bound.
struct Sql {
  std::string text;
  DbParams params;
  Sql& operator<<(std::string_view part) {
    text += part;
    return *this;
  }
  Sql& bind(Json value) {
    text += '?';
    params.push_back(std::move(value));
    return *this;
  }
};

const char* tabCondition(int type) {
  static const std::string open(kOpenOrderCondition);
  switch (static_cast<OrderListType>(type)) {
    case OrderListType::Unpaid:
      return "payment_status = 'unpaid' AND order_status IS NOT 'canceled' AND deleted IS NOT 1";
    case OrderListType::Incomplete:
      return open.c_str();
    case OrderListType::All:
      return "deleted IS NOT 1";
    case OrderListType::Canceled:
      return "order_status = 'canceled' AND deleted IS NOT 1";
  }
  return nullptr;
}

bool isNumberColumn(OrderListColumn column) {
  return column == OrderListColumn::Number || column == OrderListColumn::Amount;
}

// A search text read as a number: blanks around it and a leading "+" allowed.
std::optional<double> searchNumber(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The search text as the whole number a number column could equal; none
// when no whole number equals it.
std::optional<std::int64_t> searchWhole(const std::string& text) {
  const auto number = searchNumber(text);
  if (!number || std::trunc(*number) != *number || std::fabs(*number) > 9.0e18) return std::nullopt;
  return static_cast<std::int64_t>(*number);
}

// The SQL of a column's value, the same as orderListValue.
void appendValue(Sql& sql, OrderListColumn column, int multiplier) {
  switch (column) {
    case OrderListColumn::Number:
      sql << "(CASE WHEN order_number IS NOT NULL AND order_number != 0 THEN order_number ELSE id END)";
      return;
    case OrderListColumn::Date:
      sql << "(CASE WHEN created_at IS NULL THEN 'null' ELSE replace(created_at, 'T', ' ') END)";
      return;
    case OrderListColumn::Customer:
      sql << "(COALESCE(CASE WHEN json_valid(delivery_address) THEN json_extract(delivery_address, ";
      sql.bind("$.contact_person_name") << ") END, ";
      sql.bind(kNoCustomer) << ") || ' ' || COALESCE(CASE WHEN json_valid(delivery_address) THEN ";
      sql << "json_extract(delivery_address, ";
      sql.bind("$.contact_person_number") << ") END, ' '))";
      return;
    case OrderListColumn::Amount:
      sql << "(COALESCE(CAST(order_amount AS INTEGER), 0) * ";
      sql.bind(multiplier) << ")";
      return;
    case OrderListColumn::Status:
      sql << "((CASE order_status";
      for (std::string_view status : order_status::kAll) {
        sql << " WHEN ";
        sql.bind(std::string(status)) << " THEN ";
        sql.bind(std::string(order_status::label(status)));
      }
      sql << " ELSE ";
      sql.bind(std::string(order_status::label(std::string_view()))) << " END) || ' ' || ";
      sql << "(CASE WHEN order_type = 'indoor' THEN ";
      sql.bind(kIndoor) << " || ' ' || ";
      sql.bind(kTablePrefix)
          << " || COALESCE(CASE WHEN typeof(table_number) = 'integer' THEN table_number END, 'null')";
      sql << " ELSE ";
      sql.bind(std::string(kTakeAway) + " ") << " END))";
      return;
  }
}

// The list's rows as WHERE conditions: its tab, then each column's search.
// False when no row can match.
bool appendFilter(Sql& sql, const OrderListQuery& query) {
  const char* tab = tabCondition(query.type);
  if (!tab) return false;
  sql << " WHERE " << tab;
  for (std::size_t i = 0; i < kOrderListColumns; ++i) {
    const std::string& text = query.search[i];
    if (text.empty()) continue;
    const auto column = static_cast<OrderListColumn>(i);
    if (isNumberColumn(column)) {
      const auto whole = searchWhole(text);
      if (!whole) return false;
      if (column == OrderListColumn::Number) {
        // Written so that the indexes of order numbers and ids serve.
        sql << " AND ((order_number = ";
        sql.bind(*whole) << " AND order_number != 0) OR ((order_number IS NULL OR order_number = 0) AND id = ";
        sql.bind(*whole) << "))";
      } else {
        sql << " AND ";
        appendValue(sql, column, query.currencyMultiplier);
        sql << " = ";
        sql.bind(*whole);
      }
    } else {
      sql << " AND instr(";
      appendValue(sql, column, query.currencyMultiplier);
      sql << ", ";
      sql.bind(text) << ") > 0";
    }
  }
  return true;
}

std::int64_t firstWhole(const std::optional<Json>& row) {
  if (!row || !row->is_object() || row->empty()) return 0;
  const Json& v = row->begin().value();
  return v.is_number_integer() ? v.get<std::int64_t>() : 0;
}

}  // namespace

OrderListValue orderListValue(const OrderModel& order, OrderListColumn column, int currencyMultiplier) {
  switch (column) {
    case OrderListColumn::Number:
      return order.orderNumber && *order.orderNumber != 0 ? *order.orderNumber : order.id.value_or(0);
    case OrderListColumn::Date: {
      if (!order.createdAt) return std::string("null");
      std::string text = order.createdAt->toIso();
      if (auto t = text.find('T'); t != std::string::npos) text[t] = ' ';
      return text;
    }
    case OrderListColumn::Customer: {
      auto field = [&](const char* key) -> std::optional<std::string> {
        if (!order.deliveryAddress || !order.deliveryAddress->is_object()) return std::nullopt;
        auto it = order.deliveryAddress->find(key);
        if (it == order.deliveryAddress->end() || it->is_null()) return std::nullopt;
        return it->is_string() ? it->get<std::string>() : encodeCompact(*it);
      };
      return field("contact_person_name").value_or(kNoCustomer) + " " + field("contact_person_number").value_or(" ");
    }
    case OrderListColumn::Amount:
      return order.orderAmount * currencyMultiplier;
    case OrderListColumn::Status: {
      std::string text(order_status::label(order.orderStatus));
      if (order.orderType == order_type::kIndoor) {
        text += std::string(" ") + kIndoor + " " + kTablePrefix;
        text += order.tableNumber ? std::to_string(*order.tableNumber) : std::string("null");
      } else {
        text += std::string(" ") + kTakeAway + " ";
      }
      return text;
    }
  }
  return std::int64_t{0};
}

bool matchesSearch(const OrderListValue& value, const std::string& text) {
  if (const auto* number = std::get_if<std::int64_t>(&value)) {
    const auto searched = searchNumber(text);
    return searched && *searched == static_cast<double>(*number);
  }
  return std::get<std::string>(value).find(text) != std::string::npos;
}

bool inOrderList(const OrderModel& order, int type) {
  const bool canceled = order.orderStatus == order_status::kCanceled;
  if (order.isDeleted()) return false;
  switch (static_cast<OrderListType>(type)) {
    case OrderListType::Unpaid:
      return order.paymentStatus == payment_status::kUnpaid && !canceled;
    case OrderListType::Incomplete:
      return order.orderStatus != order_status::kDelivered && !canceled;
    case OrderListType::All:
      return true;
    case OrderListType::Canceled:
      return canceled;
  }
  return false;
}

DbResult<OrderPage> readOrderPage(DatabaseHelper& db, const OrderListQuery& query) {
  OrderPage page;
  Sql filter;
  if (!appendFilter(filter, query)) return page;
  Sql count;
  count << "SELECT COUNT(*) FROM orders" << filter.text;
  count.params = filter.params;
  auto counted = db.queryFirst(count.text, count.params);
  if (!counted) return std::unexpected(counted.error());
  const int size = std::max(1, query.pageSize);
  page.total = firstWhole(*counted);
  page.lastPage = page.total > 0 ? static_cast<int>((page.total - 1) / size) : 0;
  page.page = std::clamp(query.page, 0, page.lastPage);
  if (page.total == 0) return page;

  Sql rows;
  rows << "SELECT * FROM orders" << filter.text;
  rows.params = filter.params;
  rows << " ORDER BY ";
  if (query.sortColumn && query.sortOrder != SortOrder::None) {
    appendValue(rows, *query.sortColumn, query.currencyMultiplier);
    rows << (query.sortOrder == SortOrder::Inc ? " ASC, " : " DESC, ");
  }
  rows << "id DESC LIMIT ";
  rows.bind(size) << " OFFSET ";
  rows.bind(static_cast<std::int64_t>(page.page) * size);
  auto read = db.query(rows.text, rows.params);
  if (!read) return std::unexpected(read.error());
  page.orders.reserve(read->size());
  for (const Json& row : *read) {
    auto order = OrderModel::fromJson(row);
    if (order) page.orders.push_back(std::move(*order));
  }
  return page;
}

DbResult<OrderTabCounts> countOrderTabs(DatabaseHelper& db) {
  OrderTabCounts out;
  std::int64_t* slots[] = {&out.unpaid, &out.incomplete, &out.all, &out.canceled};
  for (int type = 0; type < 4; ++type) {
    auto counted = db.queryFirst(std::string("SELECT COUNT(*) FROM orders WHERE ") + tabCondition(type));
    if (!counted) return std::unexpected(counted.error());
    *slots[type] = firstWhole(*counted);
  }
  return out;
}

}  // namespace mezalo
