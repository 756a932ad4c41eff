// The printer settings page driven as a user drives it, with a printer seam
// offering "Kitchen-1" and "Front" and a stored assignment of "Old", which
// is not installed.
#include <QImage>
#include "api/restaurant_repo.h"
#include "controllers/settings/printer_settings.h"
#include "printing/print_helper.h"
#include "printing/printer_dispatch.h"
#include "settings_fixture.h"
#include "support/screenshots.h"

#include <QScrollArea>
#include <QScrollBar>

namespace settings_view_test {
namespace {

using mezalo::PrinterSetting;

mezalo::InstalledPrinter installed(const char* name) {
  mezalo::InstalledPrinter p;
  p.name = name;
  return p;
}

class PrinterSettingView : public SettingsFixture {
protected:
  void SetUp() override {
    SettingsFixture::SetUp();
    if (HasFatalFailure()) return;
    printers.printers = {installed("Kitchen-1"), installed("Front")};
    insertRow("categories", Json{{"id", 7}, {"name", "نوشیدنی"}, {"priority", 1}, {"status", 1}, {"deleted", 0}});
    insertRow("categories", Json{{"id", 8}, {"name", "کیک"}, {"priority", 2}, {"status", 1}, {"deleted", 0}});
    ASSERT_TRUE(mezalo::find<mezalo::ProductController>().getProducts().has_value());
    ASSERT_TRUE(db().saveLocalConfig("printer_setting", Json::parse(R"([{"id":1,"name":"Old","category_id":null}])"))
                    .has_value());
    ASSERT_TRUE(restaurant().init().has_value());
    saved_ = mezalo::PrintHelper::autoPrinters();
  }
  void TearDown() override {
    mezalo::PrintHelper::setAutoPrinters(saved_);
    SettingsFixture::TearDown();
  }

  Json stored(const char* name) {
    auto rows = db().localConfigRows(name);
    EXPECT_TRUE(rows.has_value());
    if (!rows || rows->empty()) return Json();
    EXPECT_EQ(rows->size(), 1u) << name;
    const Json& settings = rows->front()["settings"];
    return settings.is_string() ? mezalo::decodeJson(settings.get<std::string>()).value_or(settings) : settings;
  }
  // The add dialog of a printing type: a printer and a category by text (empty: none chosen), then "ذخیره".
  void add(PrinterSetting* page, int type, const QString& printer, const QString& category = {}) {
    click(page->addButton(type));
    auto* card = dialog<mezalo::AddPrinter>();
    ASSERT_NE(card, nullptr);
    if (!printer.isEmpty()) choose(card->printerBox(), printer);
    if (!category.isEmpty()) choose(card->categoryBox(), category);
    click(card->saveButton());
    flushDeletes();
    EXPECT_EQ(window->findChild<mezalo::AddPrinter*>(), nullptr);  // closed in every case
  }
  QStringList rowTexts(PrinterSetting* page, int type) {
    QStringList out;
    for (QWidget* row : page->assignmentRows(type)) {
      QString text = row->findChild<QLabel*>(QStringLiteral("printerRowName"))->text();
      if (auto* category = row->findChild<QLabel*>(QStringLiteral("printerRowCategory")))
        text += QLatin1Char('/') + category->text();
      out << text;
    }
    return out;
  }

  std::vector<mezalo::AutoPrinter> saved_;
};

TEST_F(PrinterSettingView, TheDefaultPrintKindIsOneRowAndSurvivesARestart) {
  auto* page = openPrinters();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->titleLabel()->text(), QStringLiteral("تنظیمات پرینتر"));
  EXPECT_EQ(page->kindBox()->count(), 6);
  EXPECT_EQ(page->kindBox()->currentText(), QStringLiteral("هربار بپرس"));
  choose(page->kindBox(), QStringLiteral("پرینت A4"));
  EXPECT_EQ(stored("printer_type"), Json(3));
  choose(page->kindBox(), QStringLiteral("هربار بپرس"));
  EXPECT_EQ(stored("printer_type"), Json(-1));
  choose(page->kindBox(), QStringLiteral("پرینت بر اساس دسته بندی"));
  EXPECT_EQ(stored("printer_type"), Json(4));
  EXPECT_EQ(restaurant().venue().printerType(), 4);
  // A new controller over the same database reads it back.
  mezalo::RestaurantController fresh(mezalo::find<mezalo::RestaurantRepo>(), mezalo::DatabaseHelper::instance());
  ASSERT_TRUE(fresh.init().has_value());
  EXPECT_EQ(fresh.venue().printerType(), 4);
}

TEST_F(PrinterSettingView, AKindsSwitchStoresTheWholeListAndTheMasterSwitchIsNeverStored) {
  auto* page = openPrinters();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->masterSwitch()->status());
  click(page->autoSwitch(1));
  settle();
  EXPECT_EQ(stored("print_helper"), Json::parse(R"([{"type":0,"status":true},{"type":1,"status":false},
                                                    {"type":2,"status":true}])"));
  ASSERT_NE(page->autoSwitch(1), nullptr);
  EXPECT_FALSE(page->autoSwitch(1)->status());
  // After a restart the switches are read back.
  mezalo::PrintHelper::setAutoPrinters({});
  ASSERT_TRUE(mezalo::PrintHelper::init(db()).has_value());
  ASSERT_EQ(mezalo::PrintHelper::autoPrinters().size(), 3u);
  EXPECT_FALSE(mezalo::PrintHelper::autoPrinters()[1].status);
  EXPECT_TRUE(mezalo::PrintHelper::autoPrinters()[2].status);

  click(page->masterSwitch());
  EXPECT_TRUE(mezalo::PrintHelper::autoPrintStatus());
  EXPECT_TRUE(page->masterSwitch()->status());
  auto rows = db().query("SELECT name FROM local_configs");
  ASSERT_TRUE(rows.has_value());
  for (const Json& row : *rows) EXPECT_NE(row["name"], Json("auto_print_status"));
  EXPECT_EQ(stored("print_helper").size(), 3u);
}

TEST_F(PrinterSettingView, AssignmentsAreAddedOnceAndDeletedOneRowAtATime) {
  auto* page = openPrinters();
  ASSERT_NE(page, nullptr);
  // Not installed: listed by its stored name, start-up went on.
  EXPECT_EQ(rowTexts(page, 1), QStringList{QStringLiteral("Old")});

  add(page, 0, QStringLiteral("Front"));
  add(page, 2, QStringLiteral("Kitchen-1"), QStringLiteral("نوشیدنی"));
  add(page, 2, QStringLiteral("Kitchen-1"), QStringLiteral("کیک"));
  EXPECT_EQ(rowTexts(page, 2), (QStringList{QStringLiteral("Kitchen-1/نوشیدنی"), QStringLiteral("Kitchen-1/کیک")}));
  // A Latin name still starts where the page reads from: drawn in the right
  // half of its label, beside the row's start, not at the far left.
  settle();
  auto* name = page->assignmentRows(0).first()->findChild<QLabel*>(QStringLiteral("printerRowName"));
  ASSERT_NE(name, nullptr);
  const QImage drawn = name->grab().toImage();
  const QRgb ground = drawn.pixel(drawn.width() / 2, 1);
  int leftmostInk = drawn.width();
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x)
      if (drawn.pixel(x, y) != ground) leftmostInk = std::min(leftmostInk, x);
  EXPECT_GT(leftmostInk, drawn.width() / 2) << "ink from x " << leftmostInk << " of " << drawn.width();
  // The same assignment again changes nothing; incomplete choices add nothing.
  add(page, 2, QStringLiteral("Kitchen-1"), QStringLiteral("نوشیدنی"));
  add(page, 2, QStringLiteral("Front"));
  add(page, 0, QString());
  EXPECT_EQ(stored("printer_setting"), Json::parse(R"([{"id":1,"name":"Old","category_id":null},
                                                       {"id":0,"name":"Front","category_id":null},
                                                       {"id":2,"name":"Kitchen-1","category_id":7},
                                                       {"id":2,"name":"Kitchen-1","category_id":8}])"));

  // Deleting the category-7 row leaves the category-8 row and the customer printer.
  click(page->assignmentRows(2).first()->findChild<QPushButton*>(QStringLiteral("printerRowDelete")));
  settle();
  EXPECT_EQ(rowTexts(page, 2), QStringList{QStringLiteral("Kitchen-1/کیک")});
  EXPECT_EQ(rowTexts(page, 0), QStringList{QStringLiteral("Front")});
  // The one not installed is deleted by its row too.
  click(page->assignmentRows(1).first()->findChild<QPushButton*>(QStringLiteral("printerRowDelete")));
  settle();
  EXPECT_EQ(stored("printer_setting"), Json::parse(R"([{"id":0,"name":"Front","category_id":null},
                                                       {"id":2,"name":"Kitchen-1","category_id":8}])"));
}

// The roles as their groups and switches read them: the second is the
// restaurant's own copy.
TEST_F(PrinterSettingView, TheRolesReadCustomerRestaurantAndCategory) {
  auto* page = openPrinters();
  ASSERT_NE(page, nullptr);
  QStringList titles;
  for (QLabel* label : page->findChildren<QLabel*>())
    if (label->text().startsWith(QStringLiteral("فاکتور ")) && label->text().endsWith(QLatin1Char(':')))
      titles << label->text();
  EXPECT_EQ(titles, (QStringList{QStringLiteral("فاکتور مشتری:"), QStringLiteral("فاکتور رستوران:"),
                                 QStringLiteral("فاکتور دسته بندی:")}));
  for (QLabel* label : page->findChildren<QLabel*>()) EXPECT_FALSE(label->text().contains(QStringLiteral("آشپزخانه")));
}

// Adding a printer from a "+" far down the page leaves the page where it
// was: the rebuilt rows take the focus's place without scrolling.
TEST_F(PrinterSettingView, AddingAPrinterKeepsThePageWhereItWas) {
  ASSERT_TRUE(restaurant().venue().addPrinter(0, installed("Front"), std::nullopt).has_value());
  ASSERT_TRUE(restaurant().venue().addPrinter(2, installed("Kitchen-1"), 7).has_value());
  // Enough rows for the page to scroll at these sizes.
  for (const char* name : {"Bar", "Hall", "Terrace", "Office"}) {
    ASSERT_TRUE(restaurant().venue().addPrinter(1, installed(name), std::nullopt).has_value());
    ASSERT_TRUE(restaurant().venue().addPrinter(2, installed(name), 8).has_value());
  }
  for (const QSize size : {QSize(1024, 768), QSize(500, 800)}) {
    SCOPED_TRACE(size.width());
    auto* page = openPrinters(size.width(), size.height());
    ASSERT_NE(page, nullptr);
    QScrollArea* scroll = nullptr;
    for (auto* area : page->findChildren<QScrollArea*>())
      if (area->widget() && area->widget()->isAncestorOf(page->addButton(0))) scroll = area;
    ASSERT_NE(scroll, nullptr);
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the page scrolls at this size";
    QAbstractButton* plus = page->addButton(0);
    ASSERT_NE(plus, nullptr);
    // The first group's "+" in view, part way down.
    scroll->ensureWidgetVisible(plus);
    bar->setValue(std::min(bar->maximum(), plus->mapTo(scroll->widget(), QPoint()).y() - 40));
    settle();
    const int before = bar->value();
    ASSERT_GT(before, 0);
    add(page, 0, QStringLiteral("Kitchen-1"));
    settle();
    EXPECT_EQ(rowTexts(page, 0), (QStringList{QStringLiteral("Front"), QStringLiteral("Kitchen-1")}));
    EXPECT_EQ(bar->value(), before);
    // Again with the keyboard's focus on the "+" as the dialog closes.
    page->addButton(0)->setFocus();
    add(page, 0, QStringLiteral("Kitchen-1"), QString());
    settle();
    EXPECT_EQ(bar->value(), before);
  }
}

TEST_F(PrinterSettingView, FitsAtThreeSizes) {
  ASSERT_TRUE(restaurant().venue().addPrinter(0, installed("Front"), std::nullopt).has_value());
  ASSERT_TRUE(restaurant().venue().addPrinter(2, installed("Kitchen-1"), 7).has_value());
  struct Size {
    int width, height;
  };
  for (const Size s : {Size{1366, 768}, Size{1024, 768}, Size{500, 800}}) {
    SCOPED_TRACE(s.width);
    auto* page = openPrinters(s.width, s.height);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(testing_support::isWhole(window.get()));
    click(page->addButton(2));
    auto* card = dialog<mezalo::AddPrinter>();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(testing_support::isWhole(card->window()));
    click(card->saveButton());
    flushDeletes();
  }
}

TEST_F(PrinterSettingView, AKindOfBusinessThatPrintsNothingSaysSoWherePrintersAreAssigned) {
  // A restaurant prints: nothing to say.
  auto* page = openPrinters();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->kindNotice()->isVisible());

  profile();  // vendor type 1: a shop
  ASSERT_EQ(restaurant().venue().vendorType(), 1);
  for (const auto& [width, height] : {std::pair{1366, 768}, std::pair{1024, 768}, std::pair{500, 800}}) {
    SCOPED_TRACE(width);
    page = openPrinters(width, height);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->kindNotice()->isVisible());
    EXPECT_EQ(page->kindNotice()->text(), mezalo::print_text::kindPrintsNothingOnPrinters());
    // Above the assignments, whole.
    EXPECT_LT(page->kindNotice()->mapTo(window.get(), QPoint(0, 0)).y(),
              page->addButton(0)->mapTo(window.get(), QPoint(0, 0)).y());
    EXPECT_TRUE(testing_support::isWhole(window.get()));
    window->grab().save(testing_support::screenshotDir(QStringLiteral("settings"))
                            .filePath(QStringLiteral("printers-shop-%1.png").arg(width)));
  }
}

}  // namespace
}  // namespace settings_view_test
