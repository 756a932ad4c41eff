#pragma once

// The venue settings and the printer settings as the application shows
// them: a signed-in device with the "setting" right, the stand-in service
// storing "update-business-setup" (and bringing the rows back on the live
// channel), two money accounts, a restaurant profile with opening hours on
// two days, a scripted file dialog and a printer seam in memory.

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "api/idle_limit.h"
#include "app/view/pages_fixture.h"
#include "controllers/menu/product_controller.h"
#include "controllers/settings/opening_hours.h"
#include "fake_service/restaurant_routes.h"
#include "platform/file_dialog.h"
#include "printing/printer_service.h"
#include "support/fit_check.h"
#include "support/screenshots.h"
#include "support/type_keys.h"
#include "util/price_helper.h"
#include "util/short_time.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/controls/durvan_switch.h"
#include "view/base/controls/pop_up.h"
#include "view/base/dialogs/time_picker.h"
#include "view/screens/menu/product_form_parts.h"
#include "view/screens/settings/printer_setting.h"
#include "view/screens/settings/restaurant_time.h"
#include "view/screens/settings/setting_screen.h"

namespace settings_view_test {

using mezalo::Json;

class SettingsFixture : public view_test::PagesFixture {
protected:
  static constexpr const char* kSetup = "update-business-setup";
  // The signed-in restaurant: not 1, the id a stray row would take.
  static constexpr std::int64_t kRestaurantId = 12;

  void SetUp() override {
    PagesFixture::SetUp();
    if (HasFatalFailure()) return;
    fake::installRestaurantRoutes(service, &data, kRestaurantId);
    mezalo::setFileDialog(&files);
    mezalo::setPrinterService(&printers);
    mezalo::setCurrentRestId(kRestaurantId);
    grant({"setting", "acounting", "reports", "orders"});
    both("banks", Json{{"id", 3}, {"type", 1}, {"name", "صندوق"}, {"balance", 0.0}, {"deleted", 0}});
    both("banks", Json{{"id", 4}, {"type", 0}, {"name", "ملت"}, {"balance", 0.0}, {"deleted", 0}});
    QObject::connect(host.get(), &mezalo::QtUiHost::snackBarShown, host.get(), [this](mezalo::SnackBar* bar) {
      strips.append({bar->text(), bar->look() != mezalo::SnackBar::Look::FloatingSuccess});
    });
  }
  void TearDown() override {
    for (QDialog* d : window->findChildren<QDialog*>()) d->reject();
    mezalo::PriceHelper::setCurrency(mezalo::Currency::toman);
    mezalo::setCurrentRestId(0);
    mezalo::setPrinterService(nullptr);
    mezalo::setFileDialog(nullptr);
    service.setOverride({});
    PagesFixture::TearDown();
  }

  // A row held by the service and, under the same update code, locally (so
  // the live channel brings only later changes).
  void both(const char* table, Json row) {
    row["update_code"] = data.putRow(table, row);
    insertRow(table, row);
  }
  // The sample profile (`extra` replaces its keys), an interval on Monday and
  // one on Wednesday, read by the restaurant controller.
  void profile(const Json& extra = Json::object()) {
    Json row{{"id", kRestaurantId},
             {"vendor_type", 1},
             {"name", "رستوران نمونه"},
             {"phone", "02188776655"},
             {"address", "تهران، خیابان ولیعصر، پلاک ۱۲"},
             {"tax", 9},
             {"opening_time", "08:00:00"},
             {"closeing_time", "02:30:00"},
             {"take_away", 1},
             {"indoor", nullptr},
             {"active", nullptr},
             {"default_bank", 4},
             {"additional_data", "از خرید شما سپاسگزاریم"},
             {"logo", "logo.png"}};
    for (const auto& [k, v] : extra.items()) row[k] = v;
    both("restaurants", row);
    both("restaurant_schedule", Json{{"id", 21},
                                     {"restaurant_id", kRestaurantId},
                                     {"day", 2},
                                     {"opening_time", "08:00:00"},
                                     {"closing_time", "10:00:00"},
                                     {"deleted", 0}});
    both("restaurant_schedule", Json{{"id", 22},
                                     {"restaurant_id", kRestaurantId},
                                     {"day", 4},
                                     {"opening_time", "17:30:00"},
                                     {"closing_time", "23:00:00"},
                                     {"deleted", 0}});
    ASSERT_TRUE(restaurant().init().has_value());
  }
  mezalo::RestaurantController& restaurant() { return mezalo::find<mezalo::RestaurantController>(); }

  mezalo::SettingScreen* openSetting(int width = 1300, int height = 800) {
    return openPage<mezalo::SettingScreen>(QStringLiteral("/setting"), width, height);
  }
  mezalo::PrinterSetting* openPrinters(int width = 1300, int height = 800) {
    return openPage<mezalo::PrinterSetting>(QStringLiteral("/printerSetting"), width, height);
  }

  // Types into a field as a user does (its text replaced).
  void type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    testing_support::typeKeys(edit, text);
    testing_support::pumpEvents(2);
  }
  void type(QPlainTextEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    testing_support::typeKeys(edit, text);
    testing_support::pumpEvents(2);
  }

  // Presses a time box or tile and picks `time` in the time picker it opens.
  void pickTime(QAbstractButton* button, mezalo::TimeOfDay time) {
    click(button);
    mezalo::TimePickerDialog* picker = host->openTimePicker();
    ASSERT_NE(picker, nullptr);
    picker->setTime(time);
    click(picker->okButton());
    flushDeletes();
  }

  // Opens a drop-down and picks its entry `index`.
  void choose(QComboBox* box, int index) {
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box, Qt::LeftButton);
    QPointer<QAbstractItemView> list(box->view());
    ASSERT_TRUE(testing_support::waitUntil([&] { return list->isVisible(); }));
    list->setCurrentIndex(box->model()->index(index, 0));
    QTest::keyClick(list, Qt::Key_Return);
    settle();
  }
  void choose(QComboBox* box, const QString& text) {
    ASSERT_NE(box, nullptr);
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    choose(box, index);
  }

  // The add dialog of a weekday, its times picked, then "ذخیره".
  void addInterval(mezalo::SettingScreen* page, int day, mezalo::TimeOfDay start, mezalo::TimeOfDay end) {
    click(page->restaurantTime()->addButton(day));
    auto* card = dialog<mezalo::AddTimeDialog>();
    ASSERT_NE(card, nullptr);
    pickTime(card->startBox(), start);
    pickTime(card->endBox(), end);
    click(card->saveButton());
    flushDeletes();
  }

  // A small picture on disk to pick as the logo.
  QString logoFile(const QString& name = QStringLiteral("logo.png")) {
    const QString path = paths.root() + QLatin1Char('/') + name;
    QImage picture(120, 120, QImage::Format_ARGB32);
    picture.fill(QColor(0xF2, 0x8C, 0x28));
    EXPECT_TRUE(picture.save(path));
    return path;
  }

  // What the stand-in received at "update-business-setup", oldest first.
  QList<fake::BusinessSetup> setups() const {
    QList<fake::BusinessSetup> out;
    for (const auto& r : service.requestsTo(vendorPath(kSetup)))
      out << fake::readBusinessSetup(r).value_or(fake::BusinessSetup{});
    return out;
  }
  // Presses "ارسال" and waits for the send to end.
  std::optional<bool> send(mezalo::SettingScreen* page) {
    std::optional<bool> accepted;
    QObject context;
    QObject::connect(&page->settings(), &mezalo::VenueSettings::sendFinished, &context,
                     [&](bool ok) { accepted = ok; });
    click(page->sendButton());
    if (!testing_support::waitUntil([&] { return accepted.has_value(); })) return std::nullopt;
    settle();
    return accepted;
  }

  // The strip on screen, then those waiting behind it (a strip waits for
  // the one before it to end): texts, and whether each is red.
  QStringList queued() const {
    QStringList out;
    for (const auto& strip : host->snackBars()) out << strip.text;
    return out;
  }
  bool lastQueuedIsError() const { return !host->snackBars().isEmpty() && host->snackBars().last().isError(); }

  struct Strip {
    QString text;
    bool isError;
  };
  QList<Strip> strips;
  mezalo::ScriptedFileDialog files;
  mezalo::FakePrinterService printers;
};

}  // namespace settings_view_test
