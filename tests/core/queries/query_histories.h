#pragma once

// The two histories of one shape the query tests read (2,000 and 20,000
// orders, tests/support/list_history.h), written once per test program, and
// what a read costs on them: the virtual machine's steps of every statement
// it ran (exact whatever the machine's load).

#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/api_client.h"
#include "api/restaurant_repo.h"
#include "api/user_repo.h"
#include "controllers/compose/paged_lists.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/user_controller.h"
#include "platform/preferences.h"
#include "platform/session.h"
#include "support/list_history.h"

namespace query_test {

using namespace mezalo;

inline constexpr std::int64_t kSmall = 2'000;
inline constexpr std::int64_t kLarge = 20'000;
// The most a read's steps may grow from the smaller history to the larger.
inline constexpr double kMostGrowth = 1.3;

struct History {
  History(const QString& path, std::int64_t n) : orders(n), db(path) {}
  std::int64_t orders;
  DatabaseHelper db;
  std::unique_ptr<Preferences> prefs = makeMemoryPreferences();
  ApiClient client{*prefs};
  RestaurantRepo repo{client};
  UserRepo userRepo{client};
  std::unique_ptr<RestaurantController> restaurant;
  std::unique_ptr<UserController> users;
  PagedListSources sources() {
    return {db, restaurant->money(), restaurant->club(), *users, testing_support::kListHistoryFirstPerson, 1, 1};
  }
};

// The smaller history first; empty when one could not be written.
inline std::vector<History*>& histories() {
  static QTemporaryDir dir;
  static std::vector<std::unique_ptr<History>> made;
  static std::vector<History*> out;
  if (made.empty()) {
    setCurrentRestId(7);
    for (std::int64_t orders : {kSmall, kLarge}) {
      auto h = std::make_unique<History>(dir.path() + QStringLiteral("/h%1.db").arg(orders), orders);
      if (!h->db.initializeDatabase() || !testing_support::writeListHistory(h->db, orders)) return out;
      h->restaurant = std::make_unique<RestaurantController>(h->repo, h->db);
      h->users = std::make_unique<UserController>(h->userRepo, h->db);
      made.push_back(std::move(h));
    }
    for (auto& h : made) out.push_back(h.get());
  }
  return out;
}

// What `read` ran on `db`: the statements with their steps.
struct Cost {
  std::uint64_t steps = 0;
  std::vector<DatabaseHelper::StatementRun> runs;
  std::string listing() const {
    std::string out;
    for (const auto& r : runs) out += "  " + std::to_string(r.vmSteps) + " steps: " + r.sql + "\n";
    return out;
  }
};

inline Cost costOf(DatabaseHelper& db, const std::function<void()>& read) {
  Cost cost;
  db.setStatementLog(&cost.runs);
  read();
  db.setStatementLog(nullptr);
  for (const auto& r : cost.runs) cost.steps += r.vmSteps;
  return cost;
}

}  // namespace query_test
