#pragma once

// The payment dialog over a signed-in device: the restaurant's money accounts
// (its default the first bank account), the counter's order (kebab 12000 × 2,
// salad 6000 with one add-on of 1000; 36065 with discount, tax and service
// charge) stored locally and held by the stand-in service, and helpers that
// click and type as a cashier does.

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/view/view_fixture.h"
#include "controllers/orders/order_controller.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "platform/registry.h"
#include "registration.h"
#include "support/type_keys.h"
#include "util/price_helper.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/controls/search_dropdown.h"
#include "view/base/layout/modal_barrier.h"
#include "view/screens/order_details/pay_add.h"
#include "view/screens/order_details/pay_add_card.h"

namespace pay_add_test {

using namespace mezalo;

// 2024-03-24 10:00 in Tehran.
inline const std::int64_t kNow = QDateTime(QDate(2024, 3, 24), QTime(6, 30), Qt::UTC).toMSecsSinceEpoch();
inline constexpr std::int64_t kOrderId = 9001;

class PayAddFixture : public view_test::SignedInViewFixture {
protected:
  void SetUp() override {
    SignedInViewFixture::SetUp();
    if (HasFatalFailure()) return;
    clock.setNow(kNow);
    PriceHelper::setCurrency(Currency::toman);
    for (const Json& row : {Json{{"id", 4}, {"type", 0}, {"bank_id", 7}, {"name", "ملت مرکزی"}, {"balance", 2500000}},
                            Json{{"id", 5}, {"type", 1}, {"name", "صندوق سالن"}, {"balance", 380000}},
                            Json{{"id", 6}, {"type", 2}, {"name", "تنخواه آشپزخانه"}, {"balance", -12000}},
                            Json{{"id", 8}, {"type", 0}, {"bank_id", 9}, {"name", "ملی ونک"}, {"balance", 0}}}) {
      Json full = row;
      full["deleted"] = 0;
      ASSERT_TRUE(db().insert("banks", full).has_value());
    }
    auto& restaurant = find<RestaurantController>();
    ASSERT_TRUE(restaurant.money().getBanks().has_value());
    restaurant.money().setDefaultBank(restaurant.money().getBankById(4));

    // The order as the counter saved it, confirmed and held by the service.
    Json row{{"id", kOrderId},
             {"order_amount", 36065},
             {"restaurant_discount_amount", 2500},
             {"total_tax_amount", 2565},
             {"delivery_charge", 5000},
             {"payment_status", "unpaid"},
             {"order_status", "pending"},
             {"order_type", "indoor"},
             {"restaurant_id", 1},
             {"timestamp", kNow - 60000},
             {"deleted", 0}};
    row["update_code"] = data.putRow("orders", row);
    ASSERT_TRUE(db().insert("orders", row).has_value());
    auto read = OrderModel::fromJson(row);
    ASSERT_TRUE(read.has_value());
    order = *read;
    lines = {line(1, "کباب", 12000, 2, {}), line(2, "سالاد", 6000, 1, {{"سس", 1000, 1}})};
    (new QVBoxLayout(window.get()))->setContentsMargins(0, 0, 0, 0);
  }
  void TearDown() override {
    dialog.clear();
    PriceHelper::setCurrency(Currency::toman);
    SignedInViewFixture::TearDown();
  }

  struct AddOnText {
    const char* name;
    std::int64_t price;
    std::int64_t quantity;
  };
  static OrderDetailModel line(std::int64_t id, const char* name, std::int64_t price, std::int64_t quantity,
                               std::vector<AddOnText> addOns) {
    OrderDetailModel l;
    l.id = id;
    l.order_id = kOrderId;
    l.food_id = id;
    l.price = Money::whole(price);
    l.quantity = quantity;
    Product p;
    p.name = name;
    p.price = Money::whole(price);
    l.food_details = p;
    if (!addOns.empty()) {
      std::vector<AddOns> list;
      for (const AddOnText& a : addOns) {
        AddOns addOn;
        addOn.name = a.name;
        addOn.price = Money::whole(a.price);
        addOn.quantity = a.quantity;
        list.push_back(addOn);
      }
      l.add_ons = list;
    }
    return l;
  }

  // The status operation as the order details page binds it.
  static PayAddOperation orderStatus() {
    return [](const std::string& status, std::int64_t id, const std::optional<Json>& cycleIds,
              const std::optional<std::int64_t>& remaining) {
      return find<OrderController>().orderStatus(status, id, cycleIds, remaining);
    };
  }

  // Opens the dialog over the window, shown and active.
  PayAdd* open(int width = 1000, int height = 800) {
    window->resize(width, height);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    dialog = openPayAdd(window.get(), mezalo::services(), order, lines, orderStatus());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(frame()));
    QApplication::setActiveWindow(frame());
    testing_support::pumpEvents(5);
    return dialog;
  }

  // The dialog the card is open in.
  QDialog* frame() const { return dialog ? qobject_cast<QDialog*>(dialog->window()) : nullptr; }

  // Deletes what was handed to deleteLater, as the event loop would.
  static void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    testing_support::pumpEvents(3);
  }

  void click(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    flushDeletes();
  }

  // "افزودن غذا" on a payer's card, then the line `row` of its list.
  void chooseUnit(int payer, int row) {
    PayerCard* card = dialog->card(payer);
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->addUnitButton(), nullptr);
    click(card->addUnitButton());
    ASSERT_TRUE(card->unitList()->isVisible());
    QListWidgetItem* item = card->unitList()->item(row);
    ASSERT_NE(item, nullptr);
    const QRect at = card->unitList()->visualItemRect(item);
    QTest::mouseClick(card->unitList()->viewport(), Qt::LeftButton, {}, at.center());
    flushDeletes();
  }

  QStringList unitLines(int payer) const {
    QStringList out;
    QListWidget* list = dialog->card(payer)->unitList();
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
  }

  // Types into a field as a person does (appended at the end of its text).
  static void type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->end(false);
    testing_support::typeKeys(edit, text);
  }
  static void retype(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    type(edit, text);
  }
  QLineEdit* amountEdit(int payer) const { return dialog->card(payer)->amountField()->lineEdit(); }
  QLineEdit* accountEdit(int payer) const { return dialog->card(payer)->accountField()->lineEdit(); }

  // Focus on a payer's account field, the list after 350 ms; leaves it open.
  void openAccountList(int payer) {
    SearchDropdown* field = dialog->card(payer)->accountField();
    field->lineEdit()->setFocus();
    clock.advance(SearchDropdown::kFocusMs);
    testing_support::pumpEvents(3);
    ASSERT_TRUE(field->isPanelShown());
  }
  // Picks the account named `name` in a payer's field: the field emptied
  // (the list offers every account), a click on its line, the text 350 ms later.
  void pickAccount(int payer, const QString& name) {
    SearchDropdown* field = dialog->card(payer)->accountField();
    field->lineEdit()->setFocus();
    field->lineEdit()->selectAll();
    QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    openAccountList(payer);
    const auto items = field->listView()->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << name.toStdString();
    const QRect at = field->listView()->visualItemRect(items.front());
    QTest::mouseClick(field->listView()->viewport(), Qt::LeftButton, {}, at.center());
    clock.advance(SearchDropdown::kPickMs);
    testing_support::pumpEvents(3);
  }

  QString sendText() const { return dialog->sendButton()->label(); }
  std::int64_t queued() { return count("SELECT COUNT(*) FROM requests"); }
  Json storedOrder() { return **db().queryFirst("SELECT * FROM orders WHERE id = ?", {kOrderId}); }

  OrderModel order;
  std::vector<OrderDetailModel> lines;
  QPointer<PayAdd> dialog;
};

}  // namespace pay_add_test
