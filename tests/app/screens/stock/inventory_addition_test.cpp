// The stock purchase page driven as a user drives it (typing, Enter, picks,
// clicks) against the stand-in service, which writes the purchase, its ledger
// entries and the stock row and brings them back on the live channel; the
// supplier added through the person editor; the two layouts. Screenshots
// under Xvfb (app_stock_purchase_screenshots). Run with TZ=Asia/Tehran.
#include <QCalendarWidget>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>

#include "app/view/pages_fixture.h"
#include "fake_service/purchase_routes.h"
#include "support/fit_check.h"
#include "support/screenshots.h"
#include "support/type_keys.h"
#include "util/price_helper.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/controls/search_dropdown.h"
#include "view/base/dialogs/persian_date_picker.h"
#include "view/base/dialogs/qt_ui_host.h"
#include "view/base/frame/durvan_scaffold.h"
#include "view/screens/accounts/account_editors.h"
#include "view/screens/money/payment_part_block.h"
#include "view/screens/money/payment_parts_editor.h"
#include "view/screens/people/user_add.h"
#include "view/screens/stock/inventory_addition.h"
#include "view/screens/stock/stock_dialogs.h"

namespace stock_purchase_view_test {
namespace {

using mezalo::InventoryAddition;
using mezalo::Json;
using Number = InventoryAddition::Number;

class StockPurchasePage : public view_test::PagesFixture {
protected:
  void SetUp() override {
    PagesFixture::SetUp();
    if (HasFatalFailure()) return;
    // 1403/1/5 10:00 in Tehran, before the report date is first read.
    clock.setNow(QDateTime(QDate(2024, 3, 24), QTime(10, 0), Qt::LocalTime).toMSecsSinceEpoch());
    mezalo::find<mezalo::ReportScope>().setSelectedMoment(QDateTime(QDate(2024, 3, 24), QTime(10, 0), Qt::LocalTime));
    grant({"inventory", "acounting"});
    insertRow("bank_names", Json{{"id", 7}, {"name", "ملت"}});
    both("banks", Json{{"id", 4}, {"type", 0}, {"bank_id", 7}, {"name", "ملت مرکزی"}, {"balance", 5000.0}});
    // A cash box has no bank.
    both("banks", Json{{"id", 5}, {"type", 1}, {"bank_id", nullptr}, {"name", "صندوق اصلی"}, {"balance", 0.0}});
    insertRow("inventory_units", Json{{"id", 1}, {"name", "کیلوگرم"}, {"symbol", "kg"}, {"deleted", 0}});
    insertRow("inventory_brands", Json{{"id", 3}, {"name", "گلستان"}, {"deleted", 0}});
    insertRow("inventory_items", Json{{"id", 12}, {"name", "آرد"}, {"brand_id", 3}, {"unit_id", 1}, {"deleted", 0}});
    insertRow("inventory_items", Json{{"id", 13}, {"name", "شکر"}, {"brand_id", 3}, {"unit_id", 1}, {"deleted", 0}});
    insertRow("users",
              Json{{"id", 34}, {"f_name", "علی"}, {"l_name", "رضایی"}, {"phone", "09120000034"}, {"deleted", 0}});
    insertRow("users",
              Json{{"id", 35}, {"f_name", "سارا"}, {"l_name", "نوری"}, {"phone", "09120000035"}, {"deleted", 0}});
    auto& restaurant = mezalo::find<mezalo::RestaurantController>();
    ASSERT_TRUE(restaurant.money().getBankNames().has_value());
    ASSERT_TRUE(restaurant.money().getBanks().has_value());
    ASSERT_TRUE(restaurant.stock().getInventory().has_value());
    ASSERT_TRUE(mezalo::find<mezalo::UserController>().getUsers().has_value());
  }
  void TearDown() override {
    for (QDialog* d : window->findChildren<QDialog*>()) d->reject();
    mezalo::PriceHelper::setCurrency(mezalo::Currency::toman);
    PagesFixture::TearDown();
  }

  void both(const char* table, Json row) {
    row["deleted"] = 0;
    insertRow(table, row);
    data.putRow(table, row);
  }
  mezalo::RestaurantStock& restaurant() { return mezalo::find<mezalo::RestaurantController>().stock(); }
  mezalo::UserController& people() { return mezalo::find<mezalo::UserController>(); }

  InventoryAddition* open(int width = 1300) {
    return openPage<InventoryAddition>(QStringLiteral("/inventoryAddition"), width, 900);
  }

  // Replaces a field's text by typing, as a person selects it and types over it.
  static void typeOver(mezalo::CustomTextField* field, const QString& text) {
    field->lineEdit()->setFocus();
    field->lineEdit()->selectAll();
    if (text.isEmpty())
      QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    else
      testing_support::typeKeys(field->lineEdit(), text);
  }
  // Types into a picker and clicks the line that reads `line`.
  void pickIn(mezalo::SearchDropdown* picker, const QString& typed, const QString& line) {
    ASSERT_NE(picker, nullptr);
    SCOPED_TRACE(line.toStdString());
    // A dialog closed before leaves the window to be activated again.
    QApplication::setActiveWindow(window.get());
    picker->lineEdit()->setFocus();
    picker->lineEdit()->selectAll();
    testing_support::typeKeys(picker->lineEdit(), typed);
    clock.advance(mezalo::SearchDropdown::kFocusMs);
    testing_support::pumpEvents(3);
    ASSERT_TRUE(picker->isPanelShown());
    const auto items = picker->listView()->findItems(line, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << line.toStdString();
    const QRect at = picker->listView()->visualItemRect(items.front());
    QTest::mouseClick(picker->listView()->viewport(), Qt::LeftButton, {}, at.center());
    clock.advance(mezalo::SearchDropdown::kPickMs + 10);
    settle();
  }
  // Item 12, supplier 34, quantity 3 (Enter to the unit price), unit price
  // 200, one bank part on account 4.
  void fillAcceptanceForm(InventoryAddition* page) {
    pickIn(page->itemPicker(), QStringLiteral("آر"), QStringLiteral("آرد گلستان"));
    pickIn(page->supplierPicker(), QStringLiteral("علی"), QStringLiteral("علی رضایی"));
    typeOver(page->numberField(Number::Quantity), QStringLiteral("3"));
    QTest::keyClick(page->numberField(Number::Quantity)->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(page->numberField(Number::UnitPrice)->lineEdit()->hasFocus());
    typeOver(page->numberField(Number::UnitPrice), QStringLiteral("200"));
    addPart(page->partsEditor(), QStringLiteral("بانک"));
    ASSERT_EQ(page->partsEditor()->blockCount(), 1);
    pickIn(page->partsEditor()->block(0)->accountPicker(), QString(), QStringLiteral("ملت مرکزی"));
  }
  // Presses "افزودن کالا" and waits until the form is no longer sending.
  void pressSend(InventoryAddition* page) {
    click(page->sendButton());
    ASSERT_TRUE(testing_support::waitUntil([&] { return !page->purchase().isSending(); }));
    settle();
  }
  QStringList snackTexts() const {
    QStringList out;
    for (const auto& strip : host->snackBars()) out << strip.text;
    return out;
  }

  fake::PurchaseRoutes purchases{service, data};
};

TEST_F(StockPurchasePage, AcceptancePurchaseEndToEnd) {
  auto* page = open();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->dateButton()->text(), QStringLiteral(" 1403/1/5 "));
  for (Number n : {Number::Quantity, Number::UnitPrice, Number::Total, Number::Discount})
    EXPECT_EQ(page->numberField(n)->text(), QStringLiteral("0"));
  fillAcceptanceForm(page);
  EXPECT_EQ(page->brandField()->text(), QStringLiteral("گلستان"));
  EXPECT_EQ(page->unitField()->text(), QStringLiteral("کیلوگرم"));
  EXPECT_EQ(page->numberField(Number::Total)->text(), QStringLiteral("600"));
  EXPECT_EQ(page->supplierPicker()->text(), QStringLiteral("علی رضایی"));

  pressSend(page);
  ASSERT_EQ(sentBodies("inventory/store").size(), 1);
  EXPECT_EQ(sentBodies("inventory/store")[0],
            R"({"item_id":"12","seller_id":"34","amount":"3","unit_price":"200.0","total_price":"600.0",)"
            R"("total_discount":"0","date":"2024-03-24T10:00:00.000","bank_type":"8","user_id":"34","parts":)"
            R"("[{\"type\":0,\"bank_id\":4,\"bank_name\":\"ملت مرکزی\",\"bank_name_id\":\"7\",\"amount\":600.0,)"
            R"(\"fee\":null,\"reference_number\":null,)"
            R"(\"description\":\"انتقال وجه از ملت مرکزی بابت خرید آرد به علی رضایی\"}]"})");
  EXPECT_TRUE(snackTexts().contains(QStringLiteral("با موفقیت ذخیره شد")));
  EXPECT_FALSE(mezalo::DurvanScaffold::isLoading());

  // The page is empty but for the supplier, still selected and shown.
  EXPECT_EQ(nav->currentPage(), page);
  EXPECT_TRUE(page->itemPicker()->text().isEmpty());
  EXPECT_TRUE(page->brandField()->text().isEmpty());
  for (Number n : {Number::Quantity, Number::UnitPrice, Number::Total, Number::Discount})
    EXPECT_EQ(page->numberField(n)->text(), QStringLiteral("0"));
  EXPECT_EQ(page->partsEditor()->blockCount(), 0);
  EXPECT_EQ(page->supplierPicker()->text(), QStringLiteral("علی رضایی"));
  EXPECT_EQ(people().selectedUser()->id, 34);
  EXPECT_TRUE(restaurant().selectedItem().empty());
  // The emptied form opens no drop-down by itself over its fields: the send
  // button handed its focus to none of them.
  clock.advance(mezalo::SearchDropdown::kFocusMs + 10);
  testing_support::pumpEvents(3);
  EXPECT_FALSE(page->itemPicker()->isPanelShown());
  EXPECT_FALSE(page->supplierPicker()->isPanelShown());
  EXPECT_FALSE(page->itemPicker()->lineEdit()->hasFocus());

  // The live channel brings the purchase, its entry and the new stock amount.
  liveUpdate();
  ASSERT_TRUE(testing_support::waitUntil([&] {
    testing_support::pumpEvents(2);
    return !restaurant().inventoryLists().empty();
  }));
  ASSERT_EQ(restaurant().inventoryLists().size(), 1u);
  EXPECT_EQ(restaurant().inventoryLists()[0].item_id, 12);
  EXPECT_EQ(restaurant().inventoryLists()[0].amount, 3.0);
  // The purchases are read from the database by period, never held.
  const auto stored = restaurant().purchasesAround(QDate(2000, 1, 1), QDate(2100, 1, 1));
  ASSERT_TRUE(stored.has_value());
  ASSERT_EQ(stored->size(), 1u);
  EXPECT_EQ((*stored)[0].total_price, mezalo::Money::whole(600));
  EXPECT_EQ((*stored)[0].seller_id, 34);
}

TEST_F(StockPurchasePage, ChecksRefusalAndOtherForms) {
  auto* page = open();
  ASSERT_NE(page, nullptr);
  click(page->sendButton());  // no item
  EXPECT_TRUE(snackTexts().contains(QStringLiteral("نام کالا نمیتواند خالی باشد")));
  pickIn(page->itemPicker(), QStringLiteral("آر"), QStringLiteral("آرد گلستان"));
  click(page->sendButton());  // quantity 0
  EXPECT_TRUE(snackTexts().contains(QStringLiteral("مقدار نمیتواند خالی باشد")));
  typeOver(page->numberField(Number::Quantity), QStringLiteral("2.5"));
  typeOver(page->numberField(Number::UnitPrice), QStringLiteral("200"));
  EXPECT_EQ(page->numberField(Number::Total)->text(), QStringLiteral("500"));
  // Typing in the total or the discount changes nothing else.
  typeOver(page->numberField(Number::Total), QStringLiteral("480"));
  typeOver(page->numberField(Number::Discount), QString());
  EXPECT_EQ(page->numberField(Number::Quantity)->text(), QStringLiteral("2.5"));
  EXPECT_EQ(page->numberField(Number::UnitPrice)->text(), QStringLiteral("200"));
  click(page->sendButton());
  EXPECT_TRUE(snackTexts().contains(QStringLiteral("تخفیف نمیتواند خالی باشد")));
  typeOver(page->numberField(Number::Discount), QStringLiteral("0"));
  addPart(page->partsEditor(), QStringLiteral("صندوق"));
  click(page->sendButton());  // the part has no account
  EXPECT_TRUE(snackTexts().contains(QStringLiteral("مشخصات را صحیح وارد کنید")));
  EXPECT_TRUE(sentBodies("inventory/store").empty());

  // Refused by the service: every field and the part stay.
  pickIn(page->partsEditor()->block(0)->accountPicker(), QString(), QStringLiteral("صندوق اصلی"));
  service.script("POST", QStringLiteral("/api/v1/vendor/inventory/store"),
                 fake::Reply::json(422, R"({"errors":[{"code":"amount","message":"مقدار نامعتبر است"}]})"));
  pressSend(page);
  ASSERT_EQ(sentBodies("inventory/store").size(), 1);
  EXPECT_TRUE(snackTexts().contains(QStringLiteral("مقدار نامعتبر است")));
  EXPECT_FALSE(mezalo::DurvanScaffold::isLoading());
  EXPECT_EQ(page->itemPicker()->text(), QStringLiteral("آرد"));
  EXPECT_EQ(page->numberField(Number::Quantity)->text(), QStringLiteral("2.5"));
  EXPECT_EQ(page->numberField(Number::Total)->text(), QStringLiteral("480"));
  ASSERT_EQ(page->partsEditor()->blockCount(), 1);
  EXPECT_EQ(page->partsEditor()->block(0)->accountPicker()->text(), QStringLiteral("صندوق اصلی"));
  // Without a supplier: "0", null and no " به " in the description.
  const Json body = Json::parse(sentBodies("inventory/store")[0]);
  EXPECT_EQ(body["seller_id"], "0");
  EXPECT_TRUE(body["user_id"].is_null());
  EXPECT_EQ(body["total_price"], "480.0");
  EXPECT_EQ(Json::parse(body["parts"].get<std::string>())[0]["description"], "انتقال وجه از صندوق اصلی بابت خرید آرد");

  // In rial: "2,000" and a discount of "1,000" go out in stored units.
  mezalo::PriceHelper::setCurrency(mezalo::Currency::rial);
  typeOver(page->numberField(Number::UnitPrice), QStringLiteral("2000"));
  EXPECT_EQ(page->numberField(Number::UnitPrice)->text(), QStringLiteral("2,000"));
  typeOver(page->numberField(Number::Discount), QStringLiteral("1000"));
  pressSend(page);
  ASSERT_EQ(sentBodies("inventory/store").size(), 2);
  const Json rial = Json::parse(sentBodies("inventory/store")[1]);
  EXPECT_EQ(rial["unit_price"], "200.0");
  EXPECT_EQ(rial["total_discount"], "100");
  // The cash box has no bank: the text "null", as the service reads it (the
  // stand-in refuses a JSON null), and the purchase is taken.
  EXPECT_EQ(Json::parse(rial["parts"].get<std::string>())[0]["bank_name_id"], "null");
  EXPECT_TRUE(snackTexts().contains(QStringLiteral("با موفقیت ذخیره شد")));
}

TEST_F(StockPurchasePage, SelectionsDateAndANewSupplier) {
  // An item and a supplier picked on an earlier visit are not selected again.
  auto* first = open();
  ASSERT_NE(first, nullptr);
  pickIn(first->itemPicker(), QStringLiteral("شک"), QStringLiteral("شکر گلستان"));
  pickIn(first->supplierPicker(), QStringLiteral("سارا"), QStringLiteral("سارا نوری"));
  EXPECT_EQ(people().selectedUser()->id, 35);
  auto* page = open();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(restaurant().selectedItem().empty());
  EXPECT_FALSE(people().selectedUser().has_value());
  EXPECT_TRUE(page->supplierPicker()->text().isEmpty());

  // Typing in a picker without picking clears its selection.
  pickIn(page->itemPicker(), QStringLiteral("آر"), QStringLiteral("آرد گلستان"));
  EXPECT_EQ(page->unitField()->text(), QStringLiteral("کیلوگرم"));
  // "+" beside the item opens the item editor for a new item, opened from a
  // form: the purchase keeps its item.
  click(page->addItemButton());
  mezalo::InventoryItemAdd* itemEditor = nullptr;
  ASSERT_TRUE(testing_support::waitUntil([&] {
    itemEditor = window->findChild<mezalo::InventoryItemAdd*>();
    return itemEditor && itemEditor->isVisible();
  }));
  EXPECT_FALSE(itemEditor->editor().isExisting());
  EXPECT_EQ(itemEditor->editor().openedFrom(), mezalo::EditorOpenedFrom::Form);
  for (QDialog* d : window->findChildren<QDialog*>()) d->reject();
  flushDeletes();
  EXPECT_TRUE(page->purchase().hasItem());
  EXPECT_EQ(page->unitField()->text(), QStringLiteral("کیلوگرم"));
  page->itemPicker()->lineEdit()->setFocus();
  QTest::keyClick(page->itemPicker()->lineEdit(), Qt::Key_Backspace);
  settle();
  EXPECT_TRUE(restaurant().selectedItem().empty());
  EXPECT_TRUE(page->unitField()->text().isEmpty());

  // The date box opens the picker; the picked day is the report date, which
  // the transfer dialog then shows too.
  click(page->dateButton());
  QPointer<mezalo::PersianDatePicker> picker = host->openDatePicker();
  ASSERT_TRUE(picker);
  picker->calendar()->setSelectedDate(QDate(2024, 3, 26));
  QTest::mouseClick(picker->okButton(), Qt::LeftButton);
  flushDeletes();
  EXPECT_EQ(page->dateButton()->text(), QStringLiteral(" 1403/1/7 "));
  EXPECT_EQ(mezalo::find<mezalo::ReportScope>().selectedDateTimeText(), "2024-03-26T00:00:00.000");
  QPointer<QDialog> transfer = mezalo::openTransferDialog(page, mezalo::find<mezalo::RestaurantController>().money(),
                                                          mezalo::find<mezalo::ReportScope>(), 0, 0, 0);
  auto* transferView = transfer->findChild<mezalo::TransferDialog*>();
  ASSERT_NE(transferView, nullptr);
  EXPECT_EQ(transferView->dateButton()->text(), QStringLiteral("1403/1/7"));
  transfer->reject();
  flushDeletes();

  // "+" beside the supplier: the person editor opens empty although a
  // supplier was picked; a new person is posted once with "new" and becomes
  // the supplier shown in the picker.
  pickIn(page->supplierPicker(), QStringLiteral("سارا"), QStringLiteral("سارا نوری"));
  click(page->addSupplierButton());
  mezalo::UserAdd* editor = nullptr;
  ASSERT_TRUE(testing_support::waitUntil([&] {
    editor = window->findChild<mezalo::UserAdd*>();
    return editor && editor->isVisible();
  }));
  EXPECT_FALSE(people().selectedUser().has_value());
  EXPECT_TRUE(page->supplierPicker()->text().isEmpty());
  EXPECT_EQ(editor->titleLabel()->text(), QStringLiteral(" افزودن شخص جدید"));
  EXPECT_TRUE(editor->phoneSearch()->text().isEmpty());
  EXPECT_TRUE(editor->lastNameField()->text().isEmpty());
  testing_support::typeKeys(editor->phoneSearch()->lineEdit(), QStringLiteral("09127654321"));
  editor->firstNameField()->lineEdit()->setFocus();
  testing_support::typeKeys(editor->firstNameField()->lineEdit(), QStringLiteral("رضا"));
  click(editor->sendButton());  // no last name
  EXPECT_TRUE(snackTexts().contains(QStringLiteral("نام خانوادگی شخص نمیتواند خالی باشد")));
  editor->lastNameField()->lineEdit()->setFocus();
  testing_support::typeKeys(editor->lastNameField()->lineEdit(), QStringLiteral("کاظمی"));
  QPointer<mezalo::UserAdd> shown(editor);
  click(editor->sendButton());
  ASSERT_TRUE(waitForEvents([&] { return !shown || !shown->isVisible(); }));
  const auto posts = service.requestsTo(QStringLiteral("/api/v1/vendor/add_user"));
  ASSERT_EQ(posts.size(), 1);
  EXPECT_EQ(Json::parse(posts[0].body.toStdString())["type"], "new");
  ASSERT_TRUE(people().selectedUser().has_value());
  EXPECT_EQ(people().selectedUser()->l_name, "کاظمی");
  EXPECT_EQ(page->supplierPicker()->text(), QStringLiteral("رضا کاظمی"));
  EXPECT_EQ(nav->currentPage(), page);
}

TEST_F(StockPurchasePage, NarrowLayoutStacksTheFieldsWithLabels) {
  auto* wide = open(1300);
  ASSERT_NE(wide, nullptr);
  EXPECT_FALSE(wide->isNarrow());
  EXPECT_FALSE(wide->brandField()->titleLabel()->isVisible());
  EXPECT_EQ(wide->numberField(Number::UnitPrice)->titleLabel()->text(), QStringLiteral("قیمت واحد (تومان)"));
  EXPECT_EQ(wide->brandField()->y(), wide->unitField()->y());
  auto* narrow = open(500);
  ASSERT_NE(narrow, nullptr);
  EXPECT_TRUE(narrow->isNarrow());
  EXPECT_TRUE(narrow->brandField()->titleLabel()->isVisible());
  EXPECT_EQ(narrow->numberField(Number::UnitPrice)->titleLabel()->text(), QStringLiteral("قیمت واحد"));
  EXPECT_LT(narrow->brandField()->y(), narrow->unitField()->y());
}

// The purchase page whole in the windows a cashier meets, with a part added:
// every text shown or elided with its hover, no control covered.
TEST_F(StockPurchasePage, ThePageIsWholeAtThreeSizes) {
  for (const QSize size : {QSize(1366, 768), QSize(1024, 768), QSize(500, 800)}) {
    SCOPED_TRACE(size.width());
    auto* page = openPage<InventoryAddition>(QStringLiteral("/inventoryAddition"), size.width(), size.height());
    ASSERT_NE(page, nullptr);
    addPart(page->partsEditor(), QStringLiteral("بانک"));
    settle();
    EXPECT_TRUE(testing_support::isWhole(window.get()));
  }
}

// Enter in the discount, the last of the numbers, presses "افزودن کالا": the
// form's check answers as for a press (no item: nothing posted).
TEST_F(StockPurchasePage, EnterInTheDiscountPressesSend) {
  auto* page = open();
  ASSERT_NE(page, nullptr);
  typeOver(page->numberField(Number::Discount), QStringLiteral("5"));
  QTest::keyClick(page->numberField(Number::Discount)->lineEdit(), Qt::Key_Return);
  settle();
  EXPECT_TRUE(snackTexts().contains(QStringLiteral("نام کالا نمیتواند خالی باشد")));
  EXPECT_TRUE(service.requestsTo(QStringLiteral("/api/v1/vendor/inventory/store")).isEmpty());
}

class StockPurchaseScreenshots : public StockPurchasePage {};

// Under Xvfb (app_stock_purchase_screenshots): the form at 1300 pixels with a
// bank and a cheque part, and at 500; saved under build/screenshots/stock_purchase.
TEST_F(StockPurchaseScreenshots, FormWideWithTwoPartsAndNarrow) {
  if (!testing_support::isScreenshotRun()) GTEST_SKIP() << "runs under Xvfb (app_stock_purchase_screenshots)";
  auto* page = open(1300);
  ASSERT_NE(page, nullptr);
  fillAcceptanceForm(page);
  addPart(page->partsEditor(), QStringLiteral("چک"));
  // The top of the form and, scrolled down, its parts and the send button.
  auto shoot = [&](const QString& name) {
    for (int end = 0; end < 2; ++end) {
      for (auto* area : nav->currentPage()->findChildren<QScrollArea*>())
        area->verticalScrollBar()->setValue(end ? area->verticalScrollBar()->maximum() : 0);
      settle();
      testing_support::saveScreenshot(window.get(), QStringLiteral("stock_purchase"),
                                      name + (end ? QStringLiteral("_bottom") : QStringLiteral("_top")));
    }
  };
  shoot(QStringLiteral("form_1300"));
  for (const QSize size : {QSize(1366, 768), QSize(1024, 768)}) {
    openPage<InventoryAddition>(QStringLiteral("/inventoryAddition"), size.width(), size.height());
    shoot(QStringLiteral("form_%1").arg(size.width()));
  }
  // The person editor of "+" beside the supplier, over the form.
  click(page->addSupplierButton());
  settle();
  if (auto* person = window->findChild<mezalo::UserAdd*>()) {
    person->firstNameField()->lineEdit()->setFocus();
    testing_support::typeKeys(person->firstNameField()->lineEdit(), QStringLiteral("رضا"));
    settle();
  }
  testing_support::saveScreenshot(window.get(), QStringLiteral("stock_purchase"), QStringLiteral("supplier_dialog"));
  for (QDialog* d : window->findChildren<QDialog*>()) d->reject();
  flushDeletes();
  auto* narrow = open(500);
  ASSERT_NE(narrow, nullptr);
  pickIn(narrow->itemPicker(), QStringLiteral("آر"), QStringLiteral("آرد گلستان"));
  typeOver(narrow->numberField(Number::Quantity), QStringLiteral("12.5"));
  typeOver(narrow->numberField(Number::UnitPrice), QStringLiteral("48000"));
  addPart(narrow->partsEditor(), QStringLiteral("صندوق"));
  shoot(QStringLiteral("form_500"));
}

}  // namespace
}  // namespace stock_purchase_view_test
