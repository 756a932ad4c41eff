// Saving the order screen's cart on a full disk.
#include <memory>

#include "core/controllers/orders/order_entry_fixture.h"
#include "storage/storage_space.h"
#include "support/full_disk.h"

namespace order_entry_test {
namespace {

class OrderEntryFullDiskTest : public OrderEntryFixture {
protected:
  // In place before the fixture's database opens, and until it closed.
  static void SetUpTestSuite() { disk = std::make_unique<testing_support::FullDisk>(); }
  static void TearDownTestSuite() { disk.reset(); }
  void TearDown() override {
    disk->setFull(false);
    OrderEntryFixture::TearDown();
  }
  static inline std::unique_ptr<testing_support::FullDisk> disk;
};

TEST_F(OrderEntryFullDiskTest, TheCashierIsToldTheDiskIsFullAndTheCartStaysUntilItIsSavedOnce) {
  OrderEntry& e = open();
  tap(kTea, 2);
  tap(kPizza);
  e.cart().typeDiscount(QStringLiteral("500"));
  disk->setFull(true);
  e.save();

  ASSERT_EQ(ui.snacks.size(), 1);
  EXPECT_TRUE(ui.snacks[0].isError);
  EXPECT_EQ(ui.snacks[0].text, outOfSpaceMessage() + QStringLiteral(" ") + OrderEntry::diskFullKeptMessage());
  EXPECT_TRUE(ui.snacks[0].text.contains(QStringLiteral("دیسک پر است")));
  EXPECT_TRUE(ui.snacks[0].text.contains(QStringLiteral("4 مگابایت")));
  // Nothing saved, the screen and its cart as they were.
  EXPECT_TRUE(ui.routes.isEmpty());
  ASSERT_EQ(e.cart().lines().size(), 2u);
  EXPECT_EQ(e.cart().lines()[0].count, 2);
  EXPECT_EQ(e.cart().totals().discount, QStringLiteral("500"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM requests"), 0);

  // Room again: the same cart is saved once, with its request.
  disk->setFull(false);
  ui.snacks.clear();
  e.save();
  EXPECT_TRUE(ui.snacks.isEmpty());
  EXPECT_EQ(count("SELECT COUNT(*) FROM orders"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM order_details WHERE quantity <> -1"), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM requests WHERE name = 'add_new_order'"), 1);
  EXPECT_FALSE(db.outOfSpace());
  EXPECT_EQ((*db.queryFirst("PRAGMA integrity_check"))->begin()->get<std::string>(), "ok");
}

}  // namespace
}  // namespace order_entry_test
