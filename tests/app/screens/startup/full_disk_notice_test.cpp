// The lasting notice of a full disk in the whole application, fed by real
// writes on a disk that fills (an SQLite file system that refuses every write
// while full): it stands whatever could not be stored, with nothing queued,
// across a restart on the disk still full, and goes with the first write that
// stores.
#include <QLabel>

#include "app/screens/startup/startup_fixture.h"
#include "support/full_disk.h"
#include "sync/live_channel.h"

namespace startup_test {
namespace {

class FullDiskNoticeTest : public StartupFixture {
protected:
  void TearDown() override {
    disk.setFull(false);
    StartupFixture::TearDown();
  }

  // The service pushes a menu row of its own on the live channel.
  void pushFood(std::int64_t id) {
    const mezalo::Json row{
        {"id", id}, {"name", "دوغ"}, {"price", 1'500'000}, {"avg_rating", 0.0}, {"update_code", 500 + id}};
    const mezalo::Json frame{{"event", "new_update"},
                             {"data", mezalo::Json::array({mezalo::Json{{"type", "food"}, {"data", {row}}}})}};
    service.sendToAll(QString::fromStdString(frame.dump()));
  }

  // The application as it starts with the stored login, up to its first page
  // and its live channel.
  void startToTheDashboard() {
    startSession();
    ASSERT_TRUE(waitForStartup());
    ASSERT_FALSE(root().isShowingFailure()) << root().lastResult()->error.toStdString();
    ASSERT_TRUE(run([&] { return mezalo::find<mezalo::SocketController>().hasChannel(); }));
  }

  // The program stops; its database closes.
  void stopProgram() {
    session.reset();
    testing_support::pumpEvents();
    mezalo::Registry::instance().clear();
    mezalo::DatabaseHelper::resetInstance();
  }

  QLabel& notice() { return *root().storageNotice(); }

  // In place before the database opens, and until it closed (TearDown).
  testing_support::FullDisk disk;
};

TEST_F(FullDiskNoticeTest, StandsForWhatCouldNotBeStoredAcrossARestartAndGoesWithAWriteThatStores) {
  storeLogin(true, restaurant.token);
  startToTheDashboard();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(notice().isHidden());

  // Nothing queued: the service's row is what cannot be stored.
  disk.setFull(true);
  pushFood(70);
  ASSERT_TRUE(run([&] { return notice().isVisible(); }, 10000));
  EXPECT_EQ(notice().text(), mezalo::RootView::storageNoticeText());
  EXPECT_EQ(rows("requests"), 0);
  EXPECT_EQ(rows("food"), 0);

  // Stopped and started again on the disk still full: the notice stands as
  // the first page shows, before anything else is tried.
  stopProgram();
  startToTheDashboard();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(notice().isVisible());
  saveShot(session->window(), QStringLiteral("mezalo_full_disk_after_restart.png"));
  pushFood(71);
  settle(20);
  EXPECT_TRUE(notice().isVisible());

  // Room again: the next write that stores ends it.
  disk.setFull(false);
  pushFood(72);
  ASSERT_TRUE(run([&] { return notice().isHidden(); }, 10000));
  EXPECT_GE(rows("food"), 1);
}

}  // namespace
}  // namespace startup_test
