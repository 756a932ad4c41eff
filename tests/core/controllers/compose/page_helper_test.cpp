#include <gtest/gtest.h>

#include <QObject>

#include "controllers/compose/page_helper.h"
#include "core/controllers/compose/shell_fixture.h"

using namespace mezalo;

namespace {

class PageHelperTest : public shell_test::ShellFixture {
protected:
  DbRows rows() { return *db().query("SELECT * FROM local_configs WHERE name = ?", {"default_page_index"}); }
  void storeRow(const char* settings) {
    ASSERT_TRUE(db().saveLocalConfig(PageHelper::kConfigName, Json(settings)).has_value());
  }
};

}  // namespace

TEST_F(PageHelperTest, OneRowHoldsTheLastChoice) {
  PageHelper pages(db());
  // A fresh device: no row, no start page.
  ASSERT_TRUE(pages.read().has_value());
  EXPECT_EQ(*pages.read(), std::nullopt);
  int changes = 0;
  QObject::connect(&pages, &PageHelper::changed, [&] { ++changes; });

  ASSERT_TRUE(pages.setPageIndex(5));
  EXPECT_EQ(pages.pageIndex(), 5);
  ASSERT_TRUE(pages.setPageIndex(9));
  EXPECT_EQ(changes, 2);
  ASSERT_EQ(rows().size(), 1u);
  EXPECT_EQ(rows()[0]["settings"], "9");

  // Another run reads it back.
  PageHelper next(db());
  EXPECT_EQ(*next.init(), 9);
}

TEST_F(PageHelperTest, TextThatIsNoWholeNumberReadsAsNone) {
  PageHelper pages(db());
  for (const char* text : {"abc", "5a", "", "4.5"}) {
    ASSERT_TRUE(pages.setPageIndex(3));
    storeRow(text);
    auto read = pages.read();
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, std::nullopt) << text;
    EXPECT_EQ(pages.pageIndex(), std::nullopt) << text;
  }
  storeRow(" 12 ");
  EXPECT_EQ(*pages.read(), 12);
}

class StartPageTest : public shell_test::ShellFixture {
protected:
  void choose(int page) { ASSERT_TRUE(find<PageHelper>().setPageIndex(page)); }
};

TEST_F(StartPageTest, OpensTheSavedGroupOncePerSignIn) {
  choose(5);
  grantRights({"inventory"});
  QObject dashboard;
  find<StartPageStep>().run(&dashboard);
  EXPECT_EQ(ui.routes, (QList<QString>{"replaceAll:/inventory"}));
  // Back on the dashboard: it stays.
  find<StartPageStep>().run(&dashboard);
  EXPECT_EQ(ui.routes.size(), 1);

  // Sign-out makes every service again; the device's row stays, and the next
  // sign-in opens the start page once more.
  Registry::instance().reset();
  grantRights({"inventory"});
  find<StartPageStep>().run(&dashboard);
  EXPECT_EQ(ui.routes, (QList<QString>{"replaceAll:/inventory", "replaceAll:/inventory"}));
}

TEST_F(StartPageTest, AGroupTheUserMayNotSeeOrNoChoiceOpensNothing) {
  const struct {
    std::optional<int> page;
    const char* right;
    QList<QString> routes;
  } cases[] = {
      {4, "inventory", {}},  // the orders group without pos
      {std::nullopt, "pos", {}},
      {77, "pos", {}},
      {4, "pos", {"replaceAll:/orders-first"}},
      {0, "pos", {"replaceAll:/?from-splash=false&rest_id=0&first_launch=false"}},
  };
  for (const auto& c : cases) {
    ui.routes.clear();
    Registry::instance().reset();
    ASSERT_TRUE(db().execute("DELETE FROM local_configs").has_value());
    ASSERT_TRUE(db().execute("DELETE FROM employee_roles").has_value());
    ASSERT_TRUE(db().execute("DELETE FROM vendors").has_value());
    if (c.page) choose(*c.page);
    grantRights({c.right});
    QObject dashboard;
    find<StartPageStep>().run(&dashboard);
    EXPECT_EQ(ui.routes, c.routes) << c.page.value_or(-1);
  }
}

TEST_F(StartPageTest, WaitsForTheRightsWhileTheDashboardLives) {
  choose(5);
  {
    // Rights not loaded yet: nothing now, the page once they arrive.
    QObject dashboard;
    find<StartPageStep>().run(&dashboard);
    EXPECT_TRUE(ui.routes.isEmpty());
    EXPECT_FALSE(find<StartPageStep>().pending());
    grantRights({"inventory"});
    EXPECT_EQ(ui.routes, (QList<QString>{"replaceAll:/inventory"}));
    // Later changes of the rights open nothing more.
    ASSERT_TRUE(find<UserController>().getRoles().has_value());
    EXPECT_EQ(ui.routes.size(), 1);
  }
  // The dashboard went away before the rights came: nothing opens.
  Registry::instance().reset();
  ui.routes.clear();
  {
    QObject dashboard;
    find<StartPageStep>().run(&dashboard);
  }
  grantRights({"inventory"});
  EXPECT_TRUE(ui.routes.isEmpty());
}
