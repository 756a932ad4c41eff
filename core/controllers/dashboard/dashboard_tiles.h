#pragma once

// What the dashboard and the waiter-call page show, computed from the
// controllers' state without a window: table tiles, counters, the update
// banner, the best sellers, the greeting and picture addresses.

#include <QString>
#include <QUrl>
#include <cstdint>
#include <optional>
#include <vector>

#include "controllers/dashboard/dashboard_model.h"
#include "records/menu/product_model.h"
#include "records/people/user_model.h"
#include "records/people/vendor_model.h"
#include "records/venue/app_update_model.h"
#include "records/venue/rest_table_model.h"

namespace mezalo {

// The application's own version and how the side bar and the dashboard write it.
inline constexpr double kAppVersion = 1.7;
QString sideBarVersionText();    // "نسخه : 1.7"
QString dashboardVersionText();  // "نسخه: 1.7"

// ---- Dashboard table tiles ---------------------------------------------------

enum class TileState { Free, OpenOrder, Calling };
enum class TileTap { None, OpenOrder, WaiterCalls };

struct DashboardTile {
  std::int64_t tableNumber = 0;
  QString description;  // empty when the table has none
  TileState state = TileState::Free;
  QString elapsed;  // empty on a free table
  TileTap tap = TileTap::None;
  std::int64_t orderId = 0;  // the order a tap opens (0 when it has no id)
  bool operator==(const DashboardTile&) const = default;
};

// One tile per table, in the table list's order. A table's open order is its
// newest (highest id), for the time shown and for the tap, as the order hub
// does. A calling table is red with the time of its first pending call; a
// tap opens its order when it has one, else the waiter-call page.
std::vector<DashboardTile> dashboardTiles(const std::vector<RestTableModel>& tables, const OrdersSnapshot& orders,
                                          std::int64_t nowMs);

// ---- Counters ---------------------------------------------------------------

struct DashboardCounters {
  int customers = 0;   // people of the customer kind
  int inProgress = 0;  // distinct tables among open orders, plus each open order without a table
  int tableNeeds = 0;  // pending waiter calls (several of one table each count)
  bool operator==(const DashboardCounters&) const = default;
};

DashboardCounters dashboardCounters(const std::vector<UserModel>& people, const OrdersSnapshot& orders);

// ---- Update banner ----------------------------------------------------------

// "نسخه: " and the published version when it is newer than this one (a
// whole number written with ".0"); none otherwise (no record, no version).
std::optional<QString> updateBannerText(const std::optional<AppUpdateModel>& update);
// The address the banner's button opens: the record's link, or `webSite` when it has none.
QUrl updateAddress(const std::optional<AppUpdateModel>& update, const QUrl& webSite);
// Opens it: a link of the service only when it is https (else nothing, and
// the debug line "cant launch"); the maker's address as set. False when nothing opened.
bool openUpdateAddress(const std::optional<AppUpdateModel>& update, const QUrl& webSite);

// ---- Best sellers -----------------------------------------------------------

struct BestSeller {
  std::int64_t foodId = 0;
  std::int64_t quantity = 0;
  bool found = false;  // false: "Product not found"
  QString name;
  QString image;  // the picture's address; empty when a part is missing
  bool operator==(const BestSeller&) const = default;
};

std::vector<BestSeller> bestSellers(const OrderedCounts& bestSelling, const std::vector<ProductModel>& products,
                                    const std::optional<std::string>& productImageBase);

// ---- Small texts ------------------------------------------------------------

// "سلام " and the parts of the name that exist ("سلام " alone with neither).
QString greeting(const std::optional<VendorModel>& vendor);
// base + "/" + file; empty when either part is missing or empty.
QString imageAddress(const std::optional<std::string>& base, const std::optional<std::string>& file);

// ---- Waiter-call grid -------------------------------------------------------

struct WaiterTile {
  std::int64_t tableNumber = 0;
  QString description;
  bool calling = false;
  int callIndex = -1;  // the shown call's place in the reversed call list
  std::int64_t callId = 0;
  QString elapsed;  // empty when not calling
  bool operator==(const WaiterTile&) const = default;
};

// The calls newest-listed first: the order controller's list reversed.
std::vector<PendingCall> reversedCalls(const OrdersSnapshot& orders);
// One tile per table of `tables`, in order; a calling table shows the first of
// its calls in `reversed` (the one the controller lists last).
std::vector<WaiterTile> waiterTiles(const std::vector<RestTableModel>& tables, const std::vector<PendingCall>& reversed,
                                    std::int64_t nowMs);

}  // namespace mezalo
