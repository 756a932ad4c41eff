#pragma once

// Every list the program defines, as its pages show it over the sample café
// with the sweep's hard data (app/sweep/sweep_fixture.h): one case per page
// of the page table (one per list of a listing page), whatever lists it
// holds, of either engine (DurvanTable, DataGrid), as it arrives and after
// each of its own tabs that shows another list in place; and the lists a
// dialog holds (the payments of a stock purchase), by the page that opens
// them. A new page with a list is checked without a change here.
//
// The checks themselves are support/list_check.h's, which any test that
// opens a page or a dialog can run (the page sweep too).

#include <QPainter>

#include "app/sweep/sweep_fixture.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/restaurant_support.h"
#include "routes/page_table.h"
#include "support/list_check.h"
#include "support/screenshots.h"
#include "view/base/frame/durvan_scaffold.h"
#include "view/base/frame/navigator.h"
#include "view/base/tables/data_grid.h"
#include "view/base/tables/durvan_table.h"
#include "view/base/tables/durvan_table_parts.h"
#include "view/base/tables/management_list_page.h"
#include "view/screens/money/purchase_payment_views.h"

namespace lists_test {

using mezalo::PageEntry;
using mezalo::PageId;

// One page of the page table, with the list its route's "type" names (-1:
// the route has no such key).
struct ListPage {
  std::size_t entry;  // index in PageTable::pages()
  int type;
};

inline std::vector<ListPage> listPages() {
  std::vector<ListPage> out;
  const auto& pages = mezalo::PageTable::pages();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const PageEntry& page = pages[i];
    if (page.routes.empty()) continue;
    const bool typed = page.routes.front().queryKeys.contains(QStringLiteral("type"));
    const int lists = typed ? std::max<int>(1, static_cast<int>(page.lists.size())) : 1;
    for (int type = 0; type < lists; ++type) out.push_back({i, typed ? type : -1});
  }
  return out;
}

inline std::string caseName(const ListPage& page) {
  std::string name = mezalo::PageTable::pages()[page.entry].name;
  if (page.type >= 0) name += "_" + std::to_string(page.type);
  return name;
}

// The sizes a list is looked at, and whether the side bar stands open beside it.
struct View {
  int width;
  int height;
  bool sideBarOpen;
  const char* name;
};
inline constexpr View kViews[] = {{1366, 768, false, "1366x768"},
                                  {1024, 768, false, "1024x768"},
                                  {1024, 768, true, "1024x768_side_bar_open"},
                                  {500, 800, false, "500x800"}};

// ---- The fixture -------------------------------------------------------------------------

class ListsFixture : public sweep_test::SweepFixture, public ::testing::WithParamInterface<ListPage> {
protected:
  void SetUp() override {
    SweepFixture::SetUp();
    if (HasFatalFailure()) return;
    // The support tickets, which the backup does not hold, as the live
    // channel would store them: the tickets' lists have rows too.
    const auto storage = mezalo::updateTypeStorage(db());
    std::vector<mezalo::Json> tickets = data.rows("tickets");
    ASSERT_FALSE(tickets.empty());
    ASSERT_TRUE(storage.storeBatch("tickets", mezalo::Json(tickets)).has_value());
    storage.afterType("tickets");
    ASSERT_TRUE(mezalo::services().restaurant().support().getTickets().has_value());
  }

  const PageEntry& entry() const { return mezalo::PageTable::pages()[GetParam().entry]; }

  // The value the sample data gives a query key of this page.
  std::optional<QString> sampleValue(const QString& key) {
    const PageId page = entry().page;
    const auto number = [](std::int64_t n) { return std::optional<QString>(QString::number(n)); };
    if (key == QLatin1String("type")) return number(std::max(0, GetParam().type));
    if (key == QLatin1String("page")) return number(0);
    if (key == QLatin1String("order_id")) return number(sweep_test::kHardOrder);
    if (key == QLatin1String("table")) return number(0);
    if (key == QLatin1String("user_id")) return number(sweep_test::kHardPerson);
    if (key == QLatin1String("rest_id")) return number(7);
    if (key == QLatin1String("cycleId")) return number(count("SELECT id FROM financial_cycle WHERE type = 8 LIMIT 1"));
    if (key == QLatin1String("phoneNumber") || key == QLatin1String("number"))
      return QString::fromUtf8(sweep_test::kPhone);
    if (key == QLatin1String("token")) return QStringLiteral("tok-1");
    if (key == QLatin1String("update")) return number(0);
    if (key == QLatin1String("data") || key == QLatin1String("link") || key == QLatin1String("download_url"))
      return QString();
    if (key == QLatin1String("id")) {
      if (page == PageId::BankTurnover || page == PageId::AddBank || page == PageId::UsersCycles)
        return number(sweep_test::kHardAccount);
      if (page == PageId::TicketPage) {
        const auto& tickets = data.rows("tickets");
        return number(tickets.empty() ? 1 : tickets.front().value("ticket_id", std::int64_t{1}));
      }
    }
    return std::nullopt;
  }

  QString routeText() {
    const mezalo::RouteEntry& route = entry().routes.front();
    QList<std::pair<QString, QString>> query;
    for (const QString& key : route.queryKeys) {
      const auto value = sampleValue(key);
      if (!value) {
        ADD_FAILURE() << "no sample value for the query key \"" << key.toStdString() << "\" of " << entry().name;
        continue;
      }
      query.append({key, *value});
    }
    return mezalo::RouteHelper::buildRoute(route.path, query);
  }

  void settleReplies() {
    settle();
    testing_support::waitUntil([] { return mezalo::find<mezalo::ApiClient>().pendingRequests() == 0; }, 10000);
    settle();
    flushDeletes();
    settle(700);
  }

  mezalo::DurvanScaffold* frame() const {
    QWidget* page = nav->currentPage();
    if (!page) return nullptr;
    if (auto* f = qobject_cast<mezalo::DurvanScaffold*>(page)) return f;
    return page->findChild<mezalo::DurvanScaffold*>();
  }

  // Opens the page's route afresh at `view` and lets it settle.
  void arrive(const View& view) {
    clock.advance(10'000);
    testing_support::pumpEvents(3);
    mezalo::SideBarShared::instance().setExpanded(view.sideBarOpen);
    window->resize(view.width, view.height);
    ASSERT_TRUE(nav->replaceAll(route_)) << route_.toStdString();
    if (!window->isVisible()) showWindow();
    settleReplies();
    for (int step = 0; step < 3 && window->size() != QSize(view.width, view.height); ++step) {
      window->resize(view.width, view.height);
      settle();
    }
    if (auto* f = frame(); f && view.sideBarOpen && !f->sideBarBesideBody()) {
      f->openDrawer();
      settle();
    }
  }

  // The windows over the test window that a page opened (its dialogs).
  QList<QWidget*> overWindow() const {
    QList<QWidget*> out;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top != window.get() && top->isVisible() && !top->inherits("QTipLabel")) out.append(top);
    return out;
  }

  // The dialogs holding a list that this page opens, opened over it: the
  // payments of the hard supplier's stock purchase over a person's account.
  QList<QWidget*> openListDialogs() {
    QList<QWidget*> out;
    if (entry().page != PageId::UsersOrders) return out;
    const auto purchase = db().queryFirst(
        "SELECT id, cycle_ids FROM inventory WHERE cycle_ids IS NOT NULL AND cycle_ids != '' "
        "AND cycle_ids != '[]' ORDER BY id LIMIT 1");
    if (!purchase || !purchase->has_value()) {
      ADD_FAILURE() << "the sample café has no stock purchase with payments";
      return out;
    }
    const mezalo::Json& row = **purchase;
    const std::optional<std::string> ids = row.at("cycle_ids").is_string()
                                               ? std::optional<std::string>(row.at("cycle_ids").get<std::string>())
                                               : std::nullopt;
    QDialog* dialog =
        mezalo::openPayDetails(nav->currentPage(), mezalo::services(), row.at("id").get<std::int64_t>(), ids);
    settleReplies();
    if (dialog) out << dialog;
    return out;
  }

  // The page's own tabs that show another list in place ("tab" role: a
  // person's account's purchases and expenses, the sales report's
  // categories), by name.
  QStringList pageTabs() const {
    QStringList out;
    QWidget* page = nav->currentPage();
    if (!page) return out;
    for (QAbstractButton* b : page->findChildren<QAbstractButton*>())
      if (b->isVisible() && b->property("role").toString() == QLatin1String("tab") && !b->objectName().isEmpty())
        out << b->objectName();
    return out;
  }

  // Presses the page's tab `name`; false when it is not there or leads to
  // another page (that list has a case of its own). A tab may show its list
  // in place or open the same page again with another query (a person's
  // account's purchases and expenses: "page=1", "page=2").
  bool pressTab(const QString& name) {
    QWidget* page = nav->currentPage();
    auto* tab = page ? page->findChild<QAbstractButton*>(name) : nullptr;
    if (!tab || !tab->isVisible()) return false;
    const QString path = [](const QString& route) {
      return route.section(QLatin1Char('?'), 0, 0);
    }(nav->currentRoute());
    QTest::mouseClick(tab, Qt::LeftButton);
    settleReplies();
    return nav->currentPage() && nav->currentRoute().section(QLatin1Char('?'), 0, 0) == path;
  }

  void closeOverWindow() {
    for (int round = 0; round < 4; ++round) {
      const QList<QWidget*> open = overWindow();
      if (open.isEmpty()) return;
      for (QWidget* w : open) {
        if (auto* d = qobject_cast<QDialog*>(w))
          d->reject();
        else
          w->close();
      }
      flushDeletes();
      settle();
    }
  }

  // How many lists stand under `root`.
  static int listsIn(QWidget* root) {
    int n = 0;
    for (auto* t : root->findChildren<mezalo::DurvanTable*>()) n += t->isVisible() ? 1 : 0;
    for (auto* g : root->findChildren<mezalo::DataGrid*>()) n += g->isVisible() ? 1 : 0;
    return n;
  }

  // The window as it shows, the windows over it painted in, saved under
  // <build>/screenshots/lists/<case>/<name>.png.
  void savePicture(const QString& name) {
    QPixmap shot = window->grab();
    QPainter painter(&shot);
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    for (QWidget* top : overWindow()) painter.drawPixmap(top->mapToGlobal(QPoint(0, 0)) - origin, top->grab());
    painter.end();
    const QDir dir =
        testing_support::screenshotDir(QStringLiteral("lists/") + QString::fromStdString(caseName(GetParam())));
    EXPECT_TRUE(shot.save(dir.filePath(name + QStringLiteral(".png"))));
  }

  void TearDown() override {
    mezalo::SideBarShared::instance().setExpanded(false);
    closeOverWindow();
    SweepFixture::TearDown();
  }

  QString route_;
};

}  // namespace lists_test
