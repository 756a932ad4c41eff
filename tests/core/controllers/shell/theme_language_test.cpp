/*
 * Checks the theme, layout widths, font sizes, service registration and the two sources of
 * translated text. Interface text goes from JSON tables through an installed lookup to trKey,
 * which follows the current locale; menu names come from stored rows that the localization
 * controller reads through a row source. Preferences, the registry, the lookups and the width
 * source are process-wide, so the fixture clears them after a test. Stored choices are written to
 * the preferences before the controller that reads them is made.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "controllers/shell/localization_controller.h"
#include "controllers/shell/table_page_controller.h"
#include "controllers/shell/theme_controller.h"
#include "platform/preferences.h"
#include "platform/registry.h"
#include "platform/translate.h"
#include "registration.h"

using namespace mezalo;

namespace {

// A memory preferences store installed for one test.
class ShellFixture : public ::testing::Test {
protected:
  void SetUp() override {
    prefs = makeMemoryPreferences();
    setAppPreferences(prefs.get());
    Registry::instance().clear();
  }
  // The registry is cleared while the preferences still exist, and the global pointer is dropped
  // before prefs is destroyed. The sources are cleared because a test's function may refer to its
  // locals, as the width source does.
  void TearDown() override {
    Registry::instance().clear();
    setAppPreferences(nullptr);
    setTranslationLookup({});
    LocalizationController::setRowSource({});
    LocalizationController::setCategoryNameLookup({});
    Dimensions::setWidthSource({});
    Dimensions::resetForTests();
  }
  std::unique_ptr<Preferences> prefs;
};

// Rows of one entry share a row id here (entry 7 gives 70), so they differ by type, locale, key
// and the deleted mark.
Json row(const char* type, std::int64_t id, const char* locale, const char* key, const char* value, int deleted = 0) {
  return Json{{"id", id * 10},
              {"translationable_type", type},
              {"translationable_id", id},
              {"locale", locale},
              {"key", key},
              {"value", value},
              {"deleted", deleted}};
}

}  // namespace

TEST_F(ShellFixture, ThemeChoiceIsStoredAndToggled) {
  {
    // With nothing stored the theme is dark, and the themes stay pending until getTheme is called.
    ThemeController absent(*prefs);
    EXPECT_TRUE(absent.isDarkTheme());
    EXPECT_TRUE(absent.themesPending());
  }
  prefs->setValue(QStringLiteral("theme"), false);
  ThemeController theme(*prefs);
  EXPECT_FALSE(theme.isDarkTheme());
  EXPECT_EQ(theme.currentTheme().background, QStringLiteral("#F2F2F2"));

  int changes = 0;
  QObject::connect(&theme, &ThemeController::changed, [&changes] { ++changes; });
  theme.getTheme();
  EXPECT_FALSE(theme.themesPending());
  ASSERT_TRUE(theme.darkThemeData().has_value());
  EXPECT_EQ(theme.darkThemeData()->primary, QStringLiteral("#FE9522"));
  EXPECT_EQ(theme.lightThemeData()->schemeError, QStringLiteral("#E84D4F"));

  theme.toggleTheme();
  EXPECT_TRUE(theme.isDarkTheme());
  EXPECT_TRUE(prefs->value(QStringLiteral("theme")).toBool());
  EXPECT_EQ(theme.currentTheme().card, QStringLiteral("#2A2A2A"));
  EXPECT_EQ(changes, 2);
}

TEST(LayoutClasses, ByWidth) {
  // The widths sit on both sides of the two limits: mobile ends at 599, desktop begins at 950, and
  // between them both tests are false.
  const std::vector<std::tuple<int, bool, bool, LayoutClass>> cases = {
      {599, true, false, LayoutClass::MobileLike},
      {600, false, false, LayoutClass::Medium},
      {949, false, false, LayoutClass::Medium},
      {950, false, true, LayoutClass::DesktopLike},
  };
  for (const auto& [width, mobile, desktop, cls] : cases) {
    EXPECT_EQ(PlatformHelper::isMobileLike(width), mobile) << width;
    EXPECT_EQ(PlatformHelper::isDesktopLike(width), desktop) << width;
    EXPECT_EQ(PlatformHelper::layoutClass(width), cls) << width;
  }
}

TEST_F(ShellFixture, FontSizesAreFixedAtFirstRead) {
  int width = 1300;
  Dimensions::setWidthSource([&width] { return width; });
  EXPECT_EQ(Dimensions::fontSizeDefault(), 16);
  // The large size is first asked for at width 800 yet gives 18, the step that goes with 16, so
  // the first read fixes the whole set. After a reset, 1299 is narrow enough to start from 14.
  width = 800;
  EXPECT_EQ(Dimensions::fontSizeDefault(), 16);
  EXPECT_EQ(Dimensions::fontSizeLarge(), 18);
  EXPECT_EQ(Dimensions::fontSizeExtraLarge(), 20);
  EXPECT_EQ(styles::robotoMedium().weight, 500);

  Dimensions::resetForTests();
  width = 1299;
  EXPECT_EQ(Dimensions::fontSizeDefault(), 14);
  EXPECT_EQ(Dimensions::fontSizeLarge(), 16);
  EXPECT_EQ(Dimensions::fontSizeExtraLarge(), 18);
}

TEST_F(ShellFixture, RegistrationIsLazyAndLoadsTheTables) {
  auto tables = getDiInit();
  ASSERT_TRUE(tables.has_value()) << tables.error().message.toStdString();
  // Registration makes no service yet. The count reaches 2 below because the theme controller and
  // the table pages are asked for; asking twice for the theme gives the same instance.
  EXPECT_EQ(Registry::instance().instanceCount(), 0u);
  EXPECT_TRUE(tables->contains(QStringLiteral("fa_IR")));
  EXPECT_TRUE(tables->contains(QStringLiteral("en_US")));
  EXPECT_TRUE(tables->contains(QStringLiteral("ar_SA")));

  ThemeController& theme = find<ThemeController>();
  EXPECT_EQ(&theme, &find<ThemeController>());
  const TablePageController& pages = find<TablePageController>();
  EXPECT_EQ(pages.ordersPage3, 0);
  EXPECT_EQ(pages.inventoryBrandsOffset, 0.0);
  EXPECT_EQ(Registry::instance().instanceCount(), 2u);

  // The lookup is installed: Persian by default.
  find<LocalizationController>();
  EXPECT_EQ(trKey(QStringLiteral("yes")), QStringLiteral("بله"));

  // The reset drops the instances but keeps the registrations, so find can make a theme controller
  // again. The references taken above belong to the dropped instances and must not be used from
  // here on.
  Registry::instance().reset();
  EXPECT_EQ(Registry::instance().instanceCount(), 0u);
  EXPECT_NE(&find<ThemeController>(), nullptr);
}

TEST_F(ShellFixture, InterfaceTextLookupFallsBack) {
  auto tables = loadTranslationTables();
  ASSERT_TRUE(tables.has_value());
  // A key the English table lacks (the bundled tables leave one out).
  ASSERT_FALSE((*tables)[QStringLiteral("en_US")].contains(QStringLiteral("page_in_progress")));

  // The controller takes its locale from these two values when it is made, so they are set first.
  prefs->setValue(QStringLiteral("language_code"), QStringLiteral("en"));
  prefs->setValue(QStringLiteral("country_code"), QStringLiteral("US"));
  LocalizationController loc(*prefs);
  EXPECT_EQ(LocalizationController::locale().key(), QStringLiteral("en_US"));
  installTranslationLookup(*tables);
  EXPECT_EQ(trKey(QStringLiteral("yes")), QStringLiteral("Yes"));
  // English lacks this key, as asserted above, so the Persian table answers. A key found in no
  // table comes back as itself.
  EXPECT_EQ(trKey(QStringLiteral("page_in_progress")),
            (*tables)[QStringLiteral("fa_IR")][QStringLiteral("page_in_progress")]);
  EXPECT_EQ(trKey(QStringLiteral("no_such_key")), QStringLiteral("no_such_key"));

  // Same language, another country: the language's own table serves.
  EXPECT_EQ(lookupText(*tables, {QStringLiteral("en"), QStringLiteral("GB")}, QStringLiteral("yes")),
            QStringLiteral("Yes"));

  // The language choice is stored and switches the lookup.
  EXPECT_TRUE(loc.setLanguage(QStringLiteral("ar")));
  // Only the language was passed; the matching country is stored with it, and the lookup installed
  // earlier follows without being installed again.
  EXPECT_EQ(prefs->string(QStringLiteral("country_code")), QStringLiteral("SA"));
  EXPECT_EQ(trKey(QStringLiteral("yes")), QStringLiteral("نعم"));
  EXPECT_FALSE(loc.setLanguage(QStringLiteral("de")));
  EXPECT_TRUE(loc.setLanguage(QStringLiteral("fa")));
}

TEST_F(ShellFixture, TablesMustBeJsonObjects) {
  QTemporaryDir dir;
  // Opening for writing truncates, so a later write replaces the text, and the file is closed when
  // f goes out of scope, before the loader reads it.
  auto write = [&](const char* name, const QByteArray& text) {
    QFile f(dir.filePath(QString::fromUtf8(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  };
  write("fa.json", R"({"a": 5, "b": 1.5, "c": "x"})");
  write("en.json", "{}");
  EXPECT_FALSE(loadTranslationTables(dir.path()).has_value());  // ar.json missing
  // Valid JSON is not enough: an array at the top makes the whole load fail, even with the other
  // two files in order.
  write("ar.json", "[1]");
  EXPECT_FALSE(loadTranslationTables(dir.path()).has_value());
  write("ar.json", "{}");
  auto tables = loadTranslationTables(dir.path());
  ASSERT_TRUE(tables.has_value());
  EXPECT_EQ((*tables)[QStringLiteral("fa_IR")][QStringLiteral("a")], QStringLiteral("5"));
  EXPECT_EQ((*tables)[QStringLiteral("fa_IR")][QStringLiteral("b")], QStringLiteral("1.5"));
}

TEST_F(ShellFixture, MenuNamesFollowTheLanguageAndSkipDeletedRows) {
  LocalizationController loc(*prefs);
  ASSERT_TRUE(loc.setLanguage(QStringLiteral("fa")));
  // The deleted row stands first and the description comes before the name, so a lookup that took
  // the entry's first row would give the wrong text. Four Food rows less the deleted one leave the
  // 3 counted below, the English row included.
  LocalizationController::setRowSource([] {
    return mezalo::Result<std::vector<Json>>(std::vector<Json>{
        row("App\\Models\\Food", 7, "fa", "name", "old deleted", 1),
        row("App\\Models\\Food", 7, "fa", "description", "desc"),
        row("App\\Models\\Food", 7, "en", "name", "Pizza"),
        row("App\\Models\\Food", 7, "fa", "name", "پیتزا"),
        row("App\\Models\\category", 3, "fa", "name", "نوشیدنی"),
        row("App\\Models\\AddOne", 9, "fa", "name", "سس"),
    });
  });
  ASSERT_TRUE(loc.init().has_value());
  EXPECT_EQ(loc.foodTranslate().size(), 3u);
  EXPECT_EQ(loc.categoryTranslate().size(), 1u);

  const Json item = {{"id", 7}, {"name", "Own name"}, {"category_id", 3}};
  EXPECT_EQ(loc.translate(7, item, QStringLiteral("food")), QStringLiteral("پیتزا"));
  EXPECT_EQ(loc.translate(9, Json{{"name", "x"}}, QStringLiteral("addOne")), QStringLiteral("سس"));
  EXPECT_EQ(loc.translate(3, item, QStringLiteral("catagory")), QStringLiteral("نوشیدنی"));
  // An unknown kind gives an empty text even though the item has a name. An entry with neither a
  // row nor a name gives the same.
  EXPECT_EQ(loc.translate(7, item, QStringLiteral("other")), QString());
  EXPECT_EQ(loc.translate(8, Json::object(), QStringLiteral("food")), QString());

  // A category without a row: the product controller's name, "" when unknown.
  LocalizationController::setCategoryNameLookup(
      [](std::int64_t id) { return id == 4 ? QStringLiteral("غذای اصلی") : QString(); });
  EXPECT_EQ(loc.translate(4, Json{{"category_id", 4}}, QStringLiteral("catagory")), QStringLiteral("غذای اصلی"));
  EXPECT_EQ(loc.translate(5, Json{{"category_id", 5}}, QStringLiteral("catagory")), QString());
  EXPECT_EQ(loc.translate(5, Json{{"name", "Cat"}}, QStringLiteral("catagory")), QStringLiteral("Cat"));

  ASSERT_TRUE(loc.setLanguage(QStringLiteral("en")));
  EXPECT_EQ(loc.translate(7, item, QStringLiteral("food")), QStringLiteral("Pizza"));
  // Add-on 9 has only a Persian row, so in English the name on the entry itself is used.
  EXPECT_EQ(loc.translate(9, Json{{"name", "Sauce"}}, QStringLiteral("addOne")), QStringLiteral("Sauce"));

  // Only deleted rows for an entry: its own name.
  loc.setTranslationRows({row("Food", 11, "en", "name", "gone", 1)});
  EXPECT_EQ(loc.translate(11, Json{{"name", "Soup"}}, QStringLiteral("food")), QStringLiteral("Soup"));

  LocalizationController::setRowSource([] {
    return mezalo::Result<std::vector<Json>>(mezalo::failure(mezalo::Error::Kind::Io, QStringLiteral("no table")));
  });
  EXPECT_FALSE(loc.getTranslate().has_value());
}
