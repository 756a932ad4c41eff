#pragma once

// A signed-in device whose restaurant has four money accounts, and a small
// host form per configuration of the split-payment editor: a total field
// where the form has one, the editor, and a send button that does what the
// money forms do before they post (refuse while the check fails or an
// edited part is missing, then fill the descriptions and encode the list).

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <optional>
#include <string>

#include "app/view/view_fixture.h"
#include "controllers/money/payment_parts.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/restaurant/user_controller.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "support/type_keys.h"
#include "util/price_helper.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/controls/search_dropdown.h"
#include "view/screens/money/payment_part_block.h"
#include "view/screens/money/payment_parts_editor.h"

namespace money_view_test {

using namespace mezalo;

// 2024-03-24 10:00 in Tehran: 1403/1/5.
inline const std::int64_t kNow = QDateTime(QDate(2024, 3, 24), QTime(6, 30), Qt::UTC).toMSecsSinceEpoch();

// One host form: its total field (none without a total), the editor, and
// what its last send posted.
class TestHost : public QWidget {
public:
  TestHost(PaymentPartsSettings settings, QString subject, QWidget* parent)
      : QWidget(parent), parts(settings, context), subject_(std::move(subject)) {
    setObjectName(QStringLiteral("paymentTestHost"));
    auto* column = new QVBoxLayout(this);
    if (settings.hasTotal) {
      CustomTextField::Options o;
      o.title = QStringLiteral("قیمت کل");
      o.hintText = QStringLiteral("قیمت کل را وارد کنید");
      o.isAmount = true;
      total = new CustomTextField(o, this);
      column->addWidget(total);
      parts.setTotalSource([this] { return total->text(); });
    }
    editor = new PaymentPartsEditor(parts,
                                    mezalo::Registry::instance().isRegistered<mezalo::RestaurantController>()
                                        ? &mezalo::find<mezalo::RestaurantController>().money()
                                        : nullptr,
                                    this);
    column->addWidget(editor, 1);
    sendButton = new QPushButton(QStringLiteral("ثبت"), this);
    column->addWidget(sendButton);
    connect(sendButton, &QPushButton::clicked, this, [this] { send(); });
  }

  void send() {
    if (auto refusal = parts.sendRefusal()) {
      // A missing edited part is a red snack bar; the check is the forms' notice.
      if (*refusal == PaymentParts::unbuiltNotice())
        showCustomSnackBar(*refusal, true);
      else
        showValidationNotice(*refusal);
      return;
    }
    parts.fillDescriptions(subject_);
    sent = parts.encode();
  }

  ControllerPaymentPartsContext context{mezalo::find<mezalo::RestaurantController>().money(),
                                        mezalo::find<mezalo::UserController>()};
  PaymentParts parts;
  CustomTextField* total = nullptr;
  PaymentPartsEditor* editor = nullptr;
  QPushButton* sendButton = nullptr;
  std::optional<std::string> sent;

private:
  QString subject_;
};

class PaymentPartsFixture : public view_test::SignedInViewFixture {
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
    ASSERT_TRUE(find<RestaurantController>().money().getBanks().has_value());
    (new QVBoxLayout(window.get()))->setContentsMargins(0, 0, 0, 0);
  }
  void TearDown() override {
    PriceHelper::setCurrency(Currency::toman);
    SignedInViewFixture::TearDown();
  }

  TestHost* makeHost(const PaymentPartsSettings& settings, const QString& subject = QStringLiteral("آرد")) {
    auto* form = new TestHost(settings, subject, window.get());
    window->layout()->addWidget(form);
    if (window->isVisible()) form->show();
    return form;
  }

  // Shows the window (active, so fields take the focus) and lets layouts settle.
  void show(int width = 1000, int height = 800) {
    window->resize(width, height);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QApplication::setActiveWindow(window.get());
    testing_support::pumpEvents(5);
  }

  // Deletes what was handed to deleteLater, as the event loop would.
  static void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    testing_support::pumpEvents(3);
  }

  // Opens the pop-up with a click on "نوع پرداخت" and clicks the entry named `name`.
  void addByClicks(PaymentPartsEditor* editor, const QString& name) {
    QTest::mouseClick(editor->kindButton(), Qt::LeftButton);
    ASSERT_TRUE(editor->popUp()->isVisible());
    const auto items = editor->kindList()->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << name.toStdString();
    const QRect at = editor->kindList()->visualItemRect(items.front());
    QTest::mouseClick(editor->kindList()->viewport(), Qt::LeftButton, {}, at.center());
    testing_support::pumpEvents(3);
  }

  // Types into a field as a person does (appended at the end of its text).
  static void type(CustomTextField* field, const QString& text) {
    field->lineEdit()->setFocus();
    field->lineEdit()->end(false);
    testing_support::typeKeys(field->lineEdit(), text);
  }
  static void clear(CustomTextField* field) {
    field->lineEdit()->setFocus();
    field->lineEdit()->selectAll();
    QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
  }

  // Picks the account named `name` in a block's picker: focus, the panel
  // after 350 ms, a click on its line, the text 350 ms later.
  void pickAccount(PaymentPartBlock* block, const QString& name) {
    SearchDropdown* picker = block->accountPicker();
    ASSERT_NE(picker, nullptr);
    picker->lineEdit()->setFocus();
    clock.advance(SearchDropdown::kFocusMs);
    ASSERT_TRUE(picker->isPanelShown());
    const auto items = picker->listView()->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << name.toStdString();
    const QRect at = picker->listView()->visualItemRect(items.front());
    QTest::mouseClick(picker->listView()->viewport(), Qt::LeftButton, {}, at.center());
    clock.advance(SearchDropdown::kPickMs);
    testing_support::pumpEvents(3);
  }
};

}  // namespace money_view_test
