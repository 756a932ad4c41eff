// The side bar panel driven with clicks: where each entry leads, the
// narrow and expanded widths, the fold in small windows, the automatic-
// printing buttons and the connection dot.
#include <QScrollArea>
#include <QScrollBar>

#include "app/view/pages_fixture.h"
#include "controllers/orders/waiter_calls.h"
#include "controllers/shell/theme_controller.h"
#include "sync/live_channel.h"
#include "view/base/frame/durvan_scaffold.h"
#include "view/base/theme/active_theme.h"
#include "view/screens/dashboard/waiter_call_screen.h"

namespace view_test {
namespace {

using mezalo::MenuItemView;
using mezalo::SideBarPanel;
using mezalo::SideBarShared;

class SideBarTest : public PagesFixture {
protected:
  void openPage(const QString& route) {
    ASSERT_TRUE(nav->replaceAll(route));
    showWindow();
    testing_support::pumpEvents(3);
  }
  MenuItemView* group(int id) {
    auto* p = panel();
    return p ? p->groupView(id) : nullptr;
  }
  QWidget* entry(int id) {
    auto* p = panel();
    return p ? p->findChild<QWidget*>(QStringLiteral("sideBarEntry%1").arg(id)) : nullptr;
  }
  // The row of a sub-entry (its view holds the row) or of a sub-sub-entry (it is one).
  QAbstractButton* entryRow(int id) {
    QWidget* w = entry(id);
    if (auto* sub = qobject_cast<mezalo::SubItemView*>(w)) return sub->row();
    return qobject_cast<QAbstractButton*>(w);
  }
  QStringList stack() const {
    QStringList out;
    out << QString::number(nav->depth()) << nav->currentRoute();
    return out;
  }
};

}  // namespace

TEST_F(SideBarTest, EveryEntryLeavesOnlyItsOwnPage) {
  grant({"pos", "waiter", "orders", "acounting", "reports", "customers", "inventory", "setting", "food"});
  SideBarShared::instance().setExpanded(true);
  const struct {
    std::vector<int> path;  // group, then the entries opened on the way
    const char* route;
  } cases[] = {
      {{9, 94, 942}, "/banksList?type=0"},
      {{9, 94, 944}, "/cheques?type=0"},
      {{9, 91, 911}, "/expenses"},
      {{9, 93, 932}, "/usersPayment"},
      {{4, 43}, "/orders?type=0"},
      {{4, 41}, "/orders-first"},
      {{2, 22}, "/catagories"},
      {{5, 53}, "/inventoryUnits"},
      {{3, 34, 342}, "/smses"},
      {{3, 31}, "/tabels"},
      {{12, 121}, "/tickets?type=0"},
  };
  for (const auto& c : cases) {
    openPage(QStringLiteral("/setting"));
    nav->push(QStringLiteral("/inventory"));  // two pages: the entry must leave one
    testing_support::pumpEvents(3);
    // The wide panel: the group opens, each entry with children opens, the last one navigates.
    for (std::size_t i = 0; i < c.path.size(); ++i) {
      QAbstractButton* row = i == 0 ? (group(c.path[0]) ? group(c.path[0])->row() : nullptr) : entryRow(c.path[i]);
      ASSERT_NE(row, nullptr) << c.route << " step " << i;
      // A group the page already opened stays open: only closed ones are tapped.
      if (i == 0 && group(c.path[0])->isExpanded()) continue;
      click(row);
      settle();
    }
    EXPECT_EQ(stack(), (QStringList{"1", QString::fromUtf8(c.route)})) << c.route;
  }
}

TEST_F(SideBarTest, WithEveryGroupOpenTheFootCoversNoEntry) {
  grant({"pos", "waiter", "orders", "acounting", "reports", "customers", "inventory", "setting", "food"});
  SideBarShared::instance().setExpanded(true);
  window->resize(1024, 768);
  openPage(QStringLiteral("/setting"));
  // Every group with entries, and their entries with entries, opened.
  for (const int id : {9, 91, 93, 94, 4, 2, 5, 3, 34, 12}) {
    QAbstractButton* row = id < 10 || id == 12 ? (group(id) ? group(id)->row() : nullptr) : entryRow(id);
    ASSERT_NE(row, nullptr) << id;
    if (id < 10 || id == 12) {
      if (group(id)->isExpanded()) continue;
    }
    click(row);
    settle();
    ASSERT_EQ(nav->currentRoute(), QStringLiteral("/setting")) << id;
  }
  auto* list = panel()->findChild<QScrollArea*>(QStringLiteral("sideBarList"));
  auto* foot = panel()->findChild<QWidget*>(QStringLiteral("sideBarFooterHolder"));
  ASSERT_NE(list, nullptr);
  ASSERT_NE(foot, nullptr);
  ASSERT_TRUE(foot->isVisible());
  const QRect footRect(foot->mapTo(panel(), QPoint()), foot->size());
  const QRect listRect(list->viewport()->mapTo(panel(), QPoint()), list->viewport()->size());
  EXPECT_FALSE(footRect.intersects(listRect));
  // The open groups hold more than the height: each entry, the last one too,
  // scrolls into the part of the list above the foot.
  EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
  const QList<QAbstractButton*> rows = list->widget()->findChildren<QAbstractButton*>();
  ASSERT_GT(rows.size(), 20);
  for (QAbstractButton* row : rows) {
    if (!row->isVisible()) continue;
    list->ensureWidgetVisible(row, 0, 0);
    testing_support::pumpEvents(1);
    const QRect r(row->mapTo(panel(), QPoint()), row->size());
    EXPECT_TRUE(listRect.contains(r)) << row->text().toStdString();
    EXPECT_FALSE(r.intersects(footRect)) << row->text().toStdString();
  }
}

TEST_F(SideBarTest, NewProductGoesOnTopAndTableTrackingReloadsTheCalls) {
  grant({"pos", "waiter", "food"}, 1);
  SideBarShared::instance().setExpanded(true);
  openPage(QStringLiteral("/tickets?type=0"));
  click(group(2)->row());
  settle();
  click(entryRow(20));
  EXPECT_EQ(stack(), (QStringList{"2", "/product?type=0"}));

  // "پیگیری میز ها": the calls are read again, then the waiter page is all there is.
  insertRow("calling_waiters", mezalo::Json{{"id", 5}, {"table_id", 2}, {"status", "pending"}});
  openPage(QStringLiteral("/tickets?type=0"));
  click(group(4)->row());
  settle();
  click(entryRow(42));
  EXPECT_EQ(stack(), (QStringList{"1", "/callingWaiter?type=0"}));
  EXPECT_NE(qobject_cast<mezalo::WaiterCallScreen*>(nav->currentPage()), nullptr);
  EXPECT_EQ(mezalo::find<mezalo::WaiterCalls>().waiterCalls().size(), 1u);
  // The waiter page highlights its own entries.
  EXPECT_TRUE(group(4)->isSelected());
  EXPECT_TRUE(group(4)->isExpanded());
}

TEST_F(SideBarTest, TheOrdersIconOpensTheCounterOnlyInTheNarrowPanel) {
  grant({"pos", "waiter"});
  auto& orders = mezalo::find<mezalo::OrderController>();
  openPage(QStringLiteral("/tickets?type=0"));
  ASSERT_EQ(panel()->width(), SideBarPanel::kNarrowWidth);
  EXPECT_FALSE(panel()->isWide());
  orders.setUser(mezalo::Json{{"id", 3}});
  click(group(4)->row());
  EXPECT_TRUE(orders.user().is_null());
  EXPECT_EQ(stack(), (QStringList{"1", "/orders-first"}));

  // Wide, the same tap only opens and closes the group.
  SideBarShared::instance().setExpanded(true);
  openPage(QStringLiteral("/tickets?type=0"));
  orders.setUser(mezalo::Json{{"id", 3}});
  ASSERT_TRUE(panel()->isWide());
  EXPECT_FALSE(group(4)->isExpanded());
  click(group(4)->row());
  EXPECT_TRUE(group(4)->isExpanded());
  click(group(4)->row());
  EXPECT_FALSE(group(4)->isExpanded());
  EXPECT_EQ(stack(), (QStringList{"1", "/tickets?type=0"}));
  EXPECT_FALSE(orders.user().is_null());
}

TEST_F(SideBarTest, SelectionOfABankPageAndAnEmptyPanelBeforeRights) {
  // No rights loaded yet: the panel is empty; it fills in when they come.
  openPage(QStringLiteral("/tickets?type=0"));
  ASSERT_NE(panel(), nullptr);
  EXPECT_TRUE(panel()->isEmptyPanel());
  EXPECT_TRUE(panel()->groupViews().isEmpty());
  grant({"acounting", "customers"});
  EXPECT_FALSE(panel()->isEmptyPanel());
  EXPECT_EQ(panel()->groupViews().size(), 3);
  SideBarShared::instance().setExpanded(true);
  openPage(QStringLiteral("/banksList?type=0"));
  settle();
  MenuItemView* finance = group(9);
  ASSERT_NE(finance, nullptr);
  EXPECT_TRUE(finance->isSelected());
  EXPECT_TRUE(finance->isExpanded());
  auto* banking = qobject_cast<mezalo::SubItemView*>(entry(94));
  ASSERT_NE(banking, nullptr);
  EXPECT_TRUE(banking->isActive());
  auto* list = qobject_cast<mezalo::SubSubItemView*>(entry(942));
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->isSelected());
  EXPECT_FALSE(qobject_cast<mezalo::SubSubItemView*>(entry(943))->isSelected());
  EXPECT_FALSE(qobject_cast<mezalo::SubItemView*>(entry(93))->isActive());
  // Highlighted in the secondary colour, the others in the tertiary one.
  const mezalo::ThemeData t = mezalo::activeTheme();
  EXPECT_EQ(list->look().text, QColor(t.schemeSecondary));
  EXPECT_EQ(qobject_cast<mezalo::SubSubItemView*>(entry(943))->look().text, QColor(t.schemeTertiary));
}

TEST_F(SideBarTest, NarrowAtStartThenEveryPageFollowsTheToggle) {
  grant({"pos"});
  openPage(QStringLiteral("/tickets?type=0"));
  EXPECT_EQ(panel()->width(), SideBarPanel::kNarrowWidth);
  EXPECT_NE(panel()->roundAutoPrintButton(), nullptr);
  EXPECT_EQ(panel()->autoPrintButton(), nullptr);
  click(panel()->toggleButton());
  // 150 ms of easing.
  settle(75);
  EXPECT_GT(panel()->width(), SideBarPanel::kNarrowWidth);
  EXPECT_LT(panel()->width(), SideBarPanel::kExpandedWidth);
  settle(100);
  EXPECT_EQ(panel()->width(), SideBarPanel::kExpandedWidth);
  EXPECT_TRUE(panel()->isWide());
  EXPECT_NE(panel()->autoPrintButton(), nullptr);
  EXPECT_EQ(panel()->roundAutoPrintButton(), nullptr);
  ASSERT_NE(panel()->nameLabel(), nullptr);
  EXPECT_EQ(panel()->versionLabel()->text(), QStringLiteral("نسخه : 1.7"));
  // Another page shows the expanded panel at once.
  openPage(QStringLiteral("/"));
  EXPECT_EQ(panel()->width(), SideBarPanel::kExpandedWidth);
  click(panel()->toggleButton());
  settle(200);
  openPage(QStringLiteral("/tickets?type=0"));
  EXPECT_EQ(panel()->width(), SideBarPanel::kNarrowWidth);
}

TEST_F(SideBarTest, ASmallWindowFoldsAnExpandedPanelAfterOneFrame) {
  grant({"pos", "customers"});
  window->resize(599, 700);
  // A page in its frame (a placeholder is the frame itself).
  openPage(QStringLiteral("/usersPayment"));
  auto* frame = qobject_cast<mezalo::DurvanScaffold*>(nav->currentPage());
  if (!frame && nav->currentPage()) frame = nav->currentPage()->findChild<mezalo::DurvanScaffold*>();
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(frame->sideBarBesideBody());
  SideBarShared::instance().setExpanded(true);
  frame->openDrawer();
  EXPECT_TRUE(frame->drawer()->isOpen());
  EXPECT_TRUE(panel()->isInDrawer());
  EXPECT_TRUE(panel()->isWide());  // the drawer's width
  testing_support::pumpEvents(3);
  EXPECT_FALSE(SideBarShared::instance().expanded());
  EXPECT_FALSE(frame->drawer()->isOpen());
  // Opened again, it stays open.
  settle();
  frame->openDrawer();
  testing_support::pumpEvents(3);
  EXPECT_TRUE(frame->drawer()->isOpen());
}

TEST_F(SideBarTest, AutoPrintButtonsFollowTheSwitchAtOnce) {
  grant({"pos"});
  openPage(QStringLiteral("/tickets?type=0"));
  const mezalo::ThemeData t = mezalo::activeTheme();
  auto* round = panel()->roundAutoPrintButton();
  ASSERT_NE(round, nullptr);
  EXPECT_EQ(round->fillColour(), QColor(t.secondaryHeader));
  click(round);
  EXPECT_TRUE(mezalo::PrintHelper::autoPrintStatus());
  EXPECT_EQ(round->fillColour(), QColor(t.canvas));
  SideBarShared::instance().setExpanded(true);
  settle();
  auto* wide = panel()->autoPrintButton();
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->fillColour(), QColor(t.canvas));
  click(wide);
  EXPECT_FALSE(mezalo::PrintHelper::autoPrintStatus());
  EXPECT_EQ(wide->fillColour(), QColor(t.secondaryHeader));
}

TEST_F(SideBarTest, TheConnectionDotFollowsTheLiveChannel) {
  grant({"pos"});
  openPage(QStringLiteral("/tickets?type=0"));
  EXPECT_FALSE(panel()->showsConnected());
  auto& socket = mezalo::find<mezalo::SocketController>();
  socket.initSocket();
  ASSERT_TRUE(testing_support::waitUntil([&] { return socket.hasChannel(); }));
  live.notify(QStringLiteral("سلام"));
  ASSERT_TRUE(testing_support::waitUntil([&] { return panel()->showsConnected(); }));
  service.closeAllSockets();
  ASSERT_TRUE(testing_support::waitUntil([&] { return !panel()->showsConnected(); }));
  // Reopened five seconds later; green again at the next message.
  clock.advance(mezalo::SocketController::kReconnectDelayMs);
  ASSERT_TRUE(testing_support::waitUntil([&] { return socket.hasChannel(); }));
  EXPECT_FALSE(panel()->showsConnected());
  live.notify(QStringLiteral("دوباره"));
  ASSERT_TRUE(testing_support::waitUntil([&] { return panel()->showsConnected(); }));
}

}  // namespace view_test
