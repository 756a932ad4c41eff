// What the registration does with a stored update type: the holder of the
// type's rows reads them again, for every synced table of the schema's list.
#include <map>

#include "controllers/menu/product_controller.h"
#include "controllers/orders/order_controller.h"
#include "controllers/venue/restaurant_controller.h"
#include "shell_fixture.h"
#include "storage/database_schema.h"
#include "sync/sync_events.h"
#include "sync/update_types.h"

namespace shell_test {
namespace {

using mezalo::Json;

class StoredUpdateReloadTest : public ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    // Every holder is made; a holder nobody asked for reads its tables when made.
    mezalo::find<mezalo::OrderController>();
    mezalo::find<mezalo::ProductController>();
    mezalo::find<mezalo::RestaurantController>();
    mezalo::find<mezalo::UserController>();
  }

  void emptySyncedTables() {
    for (const mezalo::TableEntry& entry : mezalo::kTables)
      if (entry.synced()) ASSERT_TRUE(db().execute("DELETE FROM " + mezalo::quoteIdentifier(entry.name)));
  }

  // The rows read when the type is announced as stored.
  std::uint64_t rowsReadOnReload(const std::string& type) {
    const std::uint64_t before = db().rowsRead();
    Q_EMIT mezalo::syncEvents().typeReloaded(type);
    return db().rowsRead() - before;
  }
};

// Announced as stored, a type's rows are read again by its holder: one row
// more in the table is one more row read. A type read at the next start
// reads nothing.
TEST_F(StoredUpdateReloadTest, EveryStoredTypeIsReadAgainByItsHolder) {
  // What a row needs to be among the rows its holder holds.
  const std::map<std::string, std::vector<std::pair<std::string, Json>>> rowsOf = {
      {"order_details", {{"orders", Json{{"id", 1}, {"order_status", "pending"}}}}},
  };
  for (const mezalo::UpdateType& type : mezalo::updateTypes()) {
    SCOPED_TRACE(type.type);
    emptySyncedTables();
    if (auto others = rowsOf.find(type.type); others != rowsOf.end())
      for (const auto& [table, row] : others->second) insert(table.c_str(), row);
    const std::uint64_t empty = rowsReadOnReload(type.type);
    // One row, with what the holders' reads filter on where the table has it.
    const mezalo::TableDef* def = mezalo::findTableDef(type.table);
    ASSERT_NE(def, nullptr);
    Json row = Json::object();
    for (const auto& [column, value] :
         Json{{"id", 2}, {"order_id", 1}, {"status", 1}, {"deleted", 0}, {"update_code", 1}}.items())
      if (def->hasColumn(column)) row[column] = value;
    insert(type.table.c_str(), row);
    const std::uint64_t withRow = rowsReadOnReload(type.type);
    if (type.reload == mezalo::Reload::NextStart) {
      EXPECT_EQ(withRow, 0u);
    } else {
      EXPECT_GT(withRow, empty);
    }
  }
}

}  // namespace
}  // namespace shell_test
