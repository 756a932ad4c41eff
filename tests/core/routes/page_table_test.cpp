// The page table names each page once: every page has one entry, every path
// one page, and each side bar place opens a route of its own page, so the
// route table, the side bar and a screen's selection cannot disagree.

#include <gtest/gtest.h>

#include <QSet>

#include "routes/page_table.h"

using namespace mezalo;

TEST(PageTable, EachPageOnceAndEachPathOnce) {
  QSet<int> pages;
  QSet<QString> paths;
  for (const PageEntry& entry : PageTable::pages()) {
    EXPECT_FALSE(pages.contains(static_cast<int>(entry.page))) << pageName(entry.page).toStdString();
    pages.insert(static_cast<int>(entry.page));
    EXPECT_FALSE(entry.routes.empty()) << pageName(entry.page).toStdString();
    for (const RouteEntry& route : entry.routes) {
      EXPECT_EQ(route.page, entry.page) << route.path.toStdString();
      EXPECT_FALSE(paths.contains(route.path)) << route.path.toStdString();
      paths.insert(route.path);
      const RouteEntry* found = RouteHelper::findRoute(route.path);
      ASSERT_NE(found, nullptr) << route.path.toStdString();
      EXPECT_EQ(found->page, entry.page) << route.path.toStdString();
    }
  }
  // Every page id has its entry (the ids run from Dashboard to UpdateScreen).
  for (int id = 0; id <= static_cast<int>(PageId::UpdateScreen); ++id)
    EXPECT_TRUE(pages.contains(id)) << pageName(static_cast<PageId>(id)).toStdString();
  EXPECT_EQ(paths.size(), RouteHelper::routes().size());
}

TEST(PageTable, EveryPlaceOpensARouteOfItsOwnPageAndSlotsAreDistinct) {
  QSet<QString> seenSlots;
  for (const PageEntry& entry : PageTable::pages()) {
    for (const SideBarPlace& place : entry.places) {
      SCOPED_TRACE(place.title);
      const QString path = RouteHelper::parseRoute(QString::fromUtf8(place.route)).path;
      const RouteEntry* route = RouteHelper::findRoute(path);
      ASSERT_NE(route, nullptr);
      EXPECT_EQ(route->page, entry.page);
      const QString slot =
          QStringLiteral("%1/%2/%3").arg(static_cast<int>(place.group)).arg(place.parent).arg(place.slot);
      EXPECT_FALSE(seenSlots.contains(slot)) << slot.toStdString();
      seenSlots.insert(slot);
    }
  }
}

// A page selects its own first place, or the entry it is shown as (an editor
// under its list); a page with neither selects nothing.
TEST(PageTable, TheSelectionOfAPage) {
  const struct {
    PageId page;
    SideBarSelection selected;
  } cases[] = {
      {PageId::OrdersScreen, {4, 43, -1}},      {PageId::Smses, {3, 34, 342}},
      {PageId::Cheques, {9, 94, 944}},          {PageId::ProductsList, {2, 21, -1}},
      {PageId::AddBank, {9, 94, 942}},          {PageId::ProductsScreen, {2, 21, -1}},
      {PageId::InventoryAddition, {5, 51, -1}}, {PageId::SignInScreen, {-1, -1, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(pageName(c.page).toStdString());
    EXPECT_EQ(PageTable::selectionFor(c.page), c.selected);
  }
}

// Every management list belongs to one page, so no two pages keep their place
// in the same entries; a page with a "type" key has one list per type.
TEST(PageTable, EachListIsNamedByOnePage) {
  QSet<int> seen;
  for (const PageEntry& entry : PageTable::pages()) {
    SCOPED_TRACE(entry.name);
    for (std::size_t type = 0; type < entry.lists.size(); ++type) {
      const int kind = static_cast<int>(entry.lists[type]);
      EXPECT_FALSE(seen.contains(kind)) << kind;
      seen.insert(kind);
      EXPECT_EQ(PageTable::listKind(entry.page, static_cast<int>(type)), entry.lists[type]);
    }
    if (entry.lists.size() > 1) {
      ASSERT_FALSE(entry.routes.empty());
      EXPECT_TRUE(entry.routes.front().queryKeys.contains(QStringLiteral("type")));
    }
    EXPECT_EQ(PageTable::listKind(entry.page, static_cast<int>(entry.lists.size())), std::nullopt);
  }
  // Every kind but the sales report's two tabs, which the report page keeps
  // itself, is a list page's.
  for (int kind = 0; kind <= static_cast<int>(ListKind::UsersIncomes); ++kind) {
    if (kind == static_cast<int>(ListKind::SalesByItem) || kind == static_cast<int>(ListKind::SalesByCategory))
      continue;
    EXPECT_TRUE(seen.contains(kind)) << "list kind " << kind << " is named by no page";
  }
  EXPECT_EQ(PageTable::listKind(PageId::OrdersScreen, 2), ListKind::AllOrders);
  EXPECT_EQ(PageTable::listKind(PageId::Cheques, 1), ListKind::IssuedCheques);
}
