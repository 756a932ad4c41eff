/*
 * Computes what the dashboard and the waiter-call page show from a table list, an OrdersSnapshot
 * and the current time in milliseconds. The functions keep no state: each call rebuilds its tiles
 * or counters from its arguments, matching orders and calls to tables by table number. Only
 * openUpdateAddress acts outside, by opening an address.
 */
#include "controllers/dashboard/dashboard_tiles.h"

#include <set>

#include "platform/logging.h"
#include "platform/url_opener.h"
#include "records/orders/order_codes.h"
#include "util/elapsed_text.h"
#include "util/text_forms.h"

namespace mezalo {

QString sideBarVersionText() { return QStringLiteral("نسخه : ") + QString::fromStdString(decimalText(kAppVersion)); }

QString dashboardVersionText() { return QStringLiteral("نسخه: ") + QString::fromStdString(decimalText(kAppVersion)); }

namespace {

// A table number an order or a call can match (0 means no table).
bool hasTable(const std::optional<std::int64_t>& table) { return table && *table != 0; }

QString descriptionOf(const RestTableModel& table) {
  return QString::fromStdString(table.table_description.value_or(std::string()));
}

}  // namespace

std::vector<DashboardTile> dashboardTiles(const std::vector<RestTableModel>& tables, const OrdersSnapshot& orders,
                                          std::int64_t nowMs) {
  std::vector<DashboardTile> out;
  out.reserve(tables.size());
  for (const RestTableModel& table : tables) {
    DashboardTile tile;
    tile.tableNumber = table.table_number.value_or(0);
    tile.description = descriptionOf(table);
    // A missing id counts as 0 and the comparison is strict, so on equal ids the first listed
    // order stays. With ids 12, none and 15 on table 4, the tile takes 15.
    const OpenOrder* newest = nullptr;
    if (table.table_number) {
      for (const OpenOrder& o : orders.openOrders) {
        if (!hasTable(o.table) || *o.table != tile.tableNumber) continue;
        if (!newest || o.id.value_or(0) > newest->id.value_or(0)) newest = &o;
      }
    }
    const PendingCall* call = nullptr;
    // A table without a number has tileNumber 0 by now; this check keeps it from matching a call
    // whose table is 0.
    if (table.table_number) {
      for (const PendingCall& c : orders.calls)
        if (c.table && *c.table == tile.tableNumber) {
          call = &c;
          break;
        }
    }
    if (newest) {
      tile.state = TileState::OpenOrder;
      tile.elapsed = elapsedText(newest->createdAt, nowMs, ElapsedStyle::Dashboard);
      tile.tap = TileTap::OpenOrder;
      tile.orderId = newest->id.value_or(0);
    }
    // Runs after the order's block on purpose: the call overrides state and elapsed time, but the
    // tap and orderId of an open order stay. A table with both shows Calling and still opens its
    // order.
    if (call) {
      tile.state = TileState::Calling;
      tile.elapsed = elapsedText(call->createdAt, nowMs, ElapsedStyle::Dashboard);
      if (!newest) tile.tap = TileTap::WaiterCalls;
    }
    out.push_back(std::move(tile));
  }
  return out;
}

DashboardCounters dashboardCounters(const std::vector<UserModel>& people, const OrdersSnapshot& orders) {
  DashboardCounters c;
  for (const UserModel& person : people)
    if (person.type == static_cast<std::int64_t>(PersonType::Customer)) ++c.customers;
  // The set counts a table once however many orders it has. Open orders on tables 3, 3, 5, none
  // and 0 give two tables plus two orders without one, so inProgress is 4.
  std::set<std::int64_t> tables;
  for (const OpenOrder& o : orders.openOrders) {
    if (hasTable(o.table))
      tables.insert(*o.table);
    else
      ++c.inProgress;
  }
  c.inProgress += static_cast<int>(tables.size());
  c.tableNeeds = static_cast<int>(orders.calls.size());
  return c;
}

std::optional<QString> updateBannerText(const std::optional<AppUpdateModel>& update) {
  // A missing record or version becomes 0.0, which is never newer than kAppVersion, so no banner
  // appears.
  const double version = update && update->version ? *update->version : 0.0;
  if (!(kAppVersion < version)) return std::nullopt;
  return QStringLiteral("نسخه: ") + QString::fromStdString(decimalText(version));
}

QUrl updateAddress(const std::optional<AppUpdateModel>& update, const QUrl& webSite) {
  // StrictMode makes a malformed link an invalid QUrl instead of a silently corrected one.
  if (update && update->link && !update->link->empty())
    return QUrl(QString::fromStdString(*update->link), QUrl::StrictMode);
  return webSite;
}

bool openUpdateAddress(const std::optional<AppUpdateModel>& update, const QUrl& webSite) {
  // This must stay the same test as in updateAddress: it decides whether the address goes through
  // openServiceLink or straight to the opener.
  const bool fromService = update && update->link && !update->link->empty();
  const QUrl address = updateAddress(update, webSite);
  if (fromService) return openServiceLink(address);
  if (!address.isValid() || address.isEmpty() || !urlOpener().openUrl(address)) {
    qCDebug(lcPlatform) << "cant launch";
    return false;
  }
  return true;
}

std::vector<BestSeller> bestSellers(const OrderedCounts& bestSelling, const std::vector<ProductModel>& products,
                                    const std::optional<std::string>& productImageBase) {
  std::vector<BestSeller> out;
  // A sold item whose product is no longer in the list keeps its entry and quantity with found
  // false, so the result has one entry for each entry of bestSelling, in the same order.
  for (const auto& [foodId, quantity] : bestSelling.entries()) {
    BestSeller b;
    b.foodId = foodId;
    b.quantity = quantity;
    for (const ProductModel& p : products) {
      if (p.id != foodId) continue;
      b.found = true;
      b.name = QString::fromStdString(p.name.value_or(std::string()));
      b.image = imageAddress(productImageBase, p.image);
      break;
    }
    out.push_back(std::move(b));
  }
  return out;
}

QString greeting(const std::optional<VendorModel>& vendor) {
  QStringList parts;
  if (vendor) {
    // Blank parts are dropped before joining, so a missing first name leaves no double space.
    for (const auto& part : {vendor->f_name, vendor->l_name})
      if (part && !QString::fromStdString(*part).trimmed().isEmpty()) parts << QString::fromStdString(*part).trimmed();
  }
  return QStringLiteral("سلام ") + parts.join(QLatin1Char(' '));
}

// The slash is added without looking at base, so a base that already ends in one gives two.
QString imageAddress(const std::optional<std::string>& base, const std::optional<std::string>& file) {
  if (!base || base->empty() || !file || file->empty()) return {};
  return QString::fromStdString(*base) + QLatin1Char('/') + QString::fromStdString(*file);
}

std::vector<PendingCall> reversedCalls(const OrdersSnapshot& orders) {
  return {orders.calls.rbegin(), orders.calls.rend()};
}

std::vector<WaiterTile> waiterTiles(const std::vector<RestTableModel>& tables, const std::vector<PendingCall>& reversed,
                                    std::int64_t nowMs) {
  std::vector<WaiterTile> out;
  out.reserve(tables.size());
  for (const RestTableModel& table : tables) {
    WaiterTile tile;
    tile.tableNumber = table.table_number.value_or(0);
    tile.description = descriptionOf(table);
    if (table.table_number) {
      // The first match in the reversed list wins, unlike dashboardTiles, which takes the first in
      // controller order. With calls 1 (table 4), 2 (table 7) and 3 (table 4), the list is 3, 2, 1
      // and table 4 gets callId 3 at callIndex 0. The index holds only for the same reversed list.
      for (std::size_t i = 0; i < reversed.size(); ++i) {
        if (!reversed[i].table || *reversed[i].table != tile.tableNumber) continue;
        tile.calling = true;
        tile.callIndex = static_cast<int>(i);
        tile.callId = reversed[i].id;
        tile.elapsed = elapsedText(reversed[i].createdAt, nowMs, ElapsedStyle::TableGrid);
        break;
      }
    }
    out.push_back(std::move(tile));
  }
  return out;
}

}  // namespace mezalo
