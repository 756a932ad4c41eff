#pragma once

// What every management list page (menu items, categories, add-ons, the
// stock lists, accounts, transfers, cheques, orders, the sales report's tabs) shares without a window: where
// each list remembers its table page and scroll offset, and the two routines
// of its rows, deleting and switching on or off.

#include <QString>
#include <functional>
#include <optional>

#include "controllers/shell/table_page_controller.h"
#include "routes/page_table.h"

namespace mezalo {

struct ApiResponse;

// The entries of TablePageController a list kind uses, each list its own.
struct ListPlaceEntries {
  int TablePageController::*page = nullptr;
  double TablePageController::*offset = nullptr;
};
ListPlaceEntries listPlaceEntries(ListKind kind);

// The page and scroll offset of one list. A list without a kind (a route
// parameter outside the known ones) starts at page 0 and the top and
// remembers nothing. Reading and writing notify nobody.
class ListPlace {
public:
  // Over no places: starts at page 0 and the top and remembers nothing.
  explicit ListPlace(std::optional<ListKind> kind);
  // Over `places`, which outlives this.
  ListPlace(TablePageController& places, std::optional<ListKind> kind);
  // Over the places `reach` gives at each use (a sign-out makes them again).
  ListPlace(std::function<TablePageController&()> reach, std::optional<ListKind> kind);

  std::optional<ListKind> kind() const { return kind_; }
  int page() const;
  void storePage(int page);
  double offset() const;
  void storeOffset(double offset);

private:
  TablePageController* places() const;

  TablePageController* places_ = nullptr;
  std::function<TablePageController&()> reach_;
  std::optional<ListKind> kind_;
};

// What a list's delete routine shows for the reply. The menu's controller
// shows a refusal itself (the row stays), so its lists show only an accepted
// reply's body (a green message) and, for an unreachable service (the row is
// queued), the generic failure; lists whose controller shows nothing pass
// every reply's body text, "" when it has none. A lost reply is the deletion's
// to say (RowDeletion: a notice that stands on the page).
enum class RefusalShown { ByController, ByList };
void showDeleteReply(const ApiResponse& reply, RefusalShown refusal);

// A status switch's routine: `start` runs (and is not awaited) with the
// loading overlay on around it when `overlay`.
void startStatusChange(bool overlay, const std::function<void()>& start);

}  // namespace mezalo
