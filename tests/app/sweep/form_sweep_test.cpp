// Every form of the program with its reply lost after the service committed
// it: the sample café (sweep_fixture.h), the live channel up and caught up;
// the form is opened where the program opens it and filled with a record the
// café does not hold; its send's reply is cut after the stand-in stored it;
// the form reads the lists again and then says where it stands; whatever it
// then offers is pressed, as a cashier would; and then:
// - a form that creates (or changes) a record: the record is on the stand-in
//   once and on the device once, the form does not offer to send it again,
//   and it has closed (or left its page): Escape would not warn of unsaved
//   changes that were saved;
// - a deletion: the row is gone on both, and the page offers nothing again;
// - a form whose repeat is harmless (an update by its id, a sign-in): it
//   offers the send again only once the lists were read, in its page's words,
//   and the second send is answered;
// - a form that offers another way (the registration: the sign-in page): it
//   goes there and never sends twice.
//
// The forms come from where they are registered (kForms, form_ids.h): one
// case per form, its way to open and fill in `driveOf`; a new form fails
// here until it has one.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTextEdit>

#include "app/sweep/sweep_fixture.h"
#include "controllers/auth/splash_controller.h"
#include "controllers/forms/form_ids.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/staff/employee_editor.h"
#include "fake_service/fake_restaurant.h"
#include "fake_service/support_routes.h"
#include "storage/database_schema.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/pop_up.h"
#include "view/base/dialogs/form_card.h"
#include "view/base/tables/management_list_page.h"
#include "view/screens/accounts/account_editors.h"
#include "view/screens/auth/confirm_screen.h"
#include "view/screens/auth/sign_in_widget.h"
#include "view/screens/auth/sign_up_screen.h"
#include "view/screens/cheques/cheque_pages.h"
#include "view/screens/club/crm_config_page.h"
#include "view/screens/expenses/expense_pages.h"
#include "view/screens/menu/menu_dialogs.h"
#include "view/screens/menu/product_screen.h"
#include "view/screens/money/add_user_transaction.h"
#include "view/screens/money/payment_part_block.h"
#include "view/screens/money/payment_parts_editor.h"
#include "view/screens/money/purchase_payment_views.h"
#include "view/screens/people/user_add.h"
#include "view/screens/settings/setting_screen.h"
#include "view/screens/staff/employee_add.h"
#include "view/screens/staff/role_add.h"
#include "view/screens/stock/inventory_addition.h"
#include "view/screens/stock/stock_dialogs.h"
#include "view/screens/stock/stock_levels_page.h"
#include "view/screens/support/support_pages.h"
#include "view/screens/tables/tables_pages.h"

namespace sweep_test {
namespace {

using mezalo::FormCard;
using mezalo::FormEditor;
using mezalo::FormId;
using mezalo::SentRecord;

// A record as the test names it, whatever the form says of it: a table and
// the values of the columns that name it.
struct Named {
  std::string table;
  std::vector<std::pair<std::string, Json>> values;
};

class FormSweep : public SweepFixture, public ::testing::WithParamInterface<mezalo::FormEntry> {
protected:
  // How one form is opened, filled and sent.
  struct Drive {
    // Opens the form and fills it with a record the café does not hold.
    std::function<void()> fill = {};
    // The record the send writes, as the test names it; none for a deletion
    // (the row the page deleted) and for a form whose repeat is harmless.
    std::optional<Named> record = std::nullopt;
    // Presses the send; none: the send button of the form's card.
    std::function<void()> press = {};
    // Checks of its own after the rest.
    std::function<void()> after = {};
  };

  void SetUp() override {
    SweepFixture::SetUp();
    if (HasFatalFailure()) return;
    // The stand-in holds every row the forms number new ones after.
    for (const char* table : {"inventory_items", "inventory_brands", "inventory_units", "inventory", "vendor_expenses",
                              "food", "categories", "add_ons", "bank_names"}) {
      auto rows = db().query(std::string("SELECT * FROM ") + table);
      ASSERT_TRUE(rows.has_value()) << table;
      for (Json row : *rows) {
        row.erase("update_code");
        data.putRow(table, std::move(row));
      }
    }
    window->resize(1366, 768);
    showWindow();
    // The live channel up and caught up: what the lists read again is
    // what the service holds.
    liveUpdate();
    if (HasFatalFailure()) return;
    settle();
  }

  void TearDown() override {
    service.dropRepliesAfterCommit({});
    for (QDialog* d : window->findChildren<QDialog*>()) d->reject();
    flushDeletes();
    SweepFixture::TearDown();
  }

  // ---- Finding what is on screen ----------------------------------------------------

  // The card of the form on top: a dialog's, else the page's.
  FormCard* card() const {
    FormCard* found = nullptr;
    for (QDialog* d : window->findChildren<QDialog*>())
      if (d->isVisible())
        if (auto* c = d->findChild<FormCard*>(); c && c->isVisible()) found = c;
    if (found) return found;
    if (QWidget* page = nav->currentPage()) {
      if (auto* c = qobject_cast<FormCard*>(page)) return c;
      for (auto* c : page->findChildren<FormCard*>())
        if (c->isVisible()) return c;
    }
    return nullptr;
  }
  template <class Card>
  Card* shown() {
    Card* found = nullptr;
    testing_support::waitUntil([&] {
      found = qobject_cast<Card*>(card());
      return found != nullptr;
    });
    EXPECT_NE(found, nullptr) << Card::staticMetaObject.className() << " not shown";
    return found;
  }
  mezalo::ManagementListPage* listPage() const { return qobject_cast<mezalo::ManagementListPage*>(nav->currentPage()); }

  // The editor of the form under test, wherever it is shown.
  FormEditor* editorOf(FormId id) {
    if (FormCard* c = card(); c && c->editor() && c->editor()->form() == id) return c->editor();
    if (auto* page = listPage())
      if (auto* deletion = page->deletion(id)) return deletion;
    if (auto* signIn = signInForm(); signIn && signIn->sender().form() == id) return &signIn->sender();
    if (auto* confirm = qobject_cast<mezalo::Confirm*>(nav->currentPage()); confirm && id == FormId::ConfirmResend)
      return &confirm->flow().resender();
    return nullptr;
  }

  // The sign-in form of the page shown (built once the configuration is
  // there; a page being replaced may still hold its own).
  mezalo::SignInWidget* signInForm() const {
    QWidget* page = nav->currentPage();
    return page ? page->findChild<mezalo::SignInWidget*>() : nullptr;
  }

  // ---- Doing what a user does ------------------------------------------------------

  void go(const QString& route) {
    ASSERT_TRUE(nav->replaceAll(route)) << route.toStdString();
    settle();
  }
  void pressAdd() {
    auto* page = listPage();
    ASSERT_NE(page, nullptr) << nav->currentRoute().toStdString();
    click(page->addButton());
    settle();
  }
  // Picks the first line the picker offers for `typed`.
  void pickFirst(mezalo::SearchDropdown* picker, const QString& typed) {
    ASSERT_NE(picker, nullptr);
    picker->lineEdit()->setText(typed);
    settle();
    ASSERT_FALSE(picker->filtered().empty()) << "nothing found for " << typed.toStdString();
    picker->pick(0);
    clock.advance(mezalo::SearchDropdown::kPickMs + 10);
    settle();
  }
  // One part of `kind` ("صندوق", "بانک") paid from the first account found for `account`.
  void payFrom(mezalo::PaymentPartsEditor* parts, const QString& kind, const QString& account,
               const QString& amount = {}) {
    ASSERT_NE(parts, nullptr);
    addPart(parts, kind);
    ASSERT_GE(parts->blockCount(), 1);
    mezalo::PaymentPartBlock* block = parts->block(parts->blockCount() - 1);
    pickFirst(block->accountPicker(), account);
    if (!amount.isEmpty()) type(block->amountField(), amount);
  }
  void pressSendOf(FormCard* c) {
    ASSERT_NE(c, nullptr);
    click(c->sendButton());
  }
  // The delete button of the list's last row, then "بله".
  void deleteLastRow() {
    auto* page = listPage();
    ASSERT_NE(page, nullptr) << nav->currentRoute().toStdString();
    QAbstractButton* last = nullptr;
    for (auto* b : page->findChildren<QAbstractButton*>(QStringLiteral("listDelete")))
      if (b->isVisible()) last = b;
    ASSERT_NE(last, nullptr) << "no row to delete on " << nav->currentRoute().toStdString();
    click(last);
    mezalo::PopUp* popUp = shownPopUp();
    ASSERT_NE(popUp, nullptr);
    click(popUp->yesButton());
  }
  // Deletes the last row again, as the page offers after a lost reply.
  void deleteAgain() { deleteLastRow(); }

  // ---- Counting ----------------------------------------------------------------------

  // The live rows the stand-in holds of `named` (values compared as text).
  int onService(const Named& named) const {
    const auto text = [](const Json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); };
    int n = 0;
    for (const Json& row : data.rows(named.table)) {
      if (row.value("deleted", Json(0)) == Json(1) || row.value("deleted", Json(0)) == Json("1")) continue;
      bool all = true;
      for (const auto& [column, value] : named.values)
        all = all && row.contains(column) && text(row.at(column)) == text(value);
      n += all ? 1 : 0;
    }
    return n;
  }
  // The live rows the device holds of `named`.
  int onDevice(const Named& named) {
    std::string sql = "SELECT COUNT(*) FROM " + mezalo::quoteIdentifier(named.table) + " WHERE 1";
    const auto columns = db().columnsOf(named.table);
    if (columns && std::find(columns->begin(), columns->end(), "deleted") != columns->end())
      sql += " AND COALESCE(deleted, 0) = 0";
    mezalo::DbParams params;
    for (const auto& [column, value] : named.values) {
      sql += " AND " + mezalo::quoteIdentifier(column) + " = ?";
      params.push_back(value);
    }
    return static_cast<int>(count(sql, params));
  }
  qsizetype posts() const {
    qsizetype n = 0;
    for (const auto& r : service.requests())
      if (r.method != "GET") ++n;
    return n;
  }

  // Lets the send end: the reply handled, the lists read again, the form
  // decided. The manual clock moves only when the lists cannot answer.
  bool waitForTheForm(const QPointer<FormEditor>& editor) {
    for (int round = 0; round < 4; ++round) {
      if (testing_support::waitUntil([&] { return !editor || !editor->isSending(); }, 4000)) break;
      clock.advance(10'000);
    }
    settle();
    flushDeletes();
    settle();
    return !editor || !editor->isSending();
  }

  Drive driveOf(FormId id);

  // The sign-up sent as a user sends it, answered: its confirmation page,
  // the terms agreed to.
  void openConfirm() {
    go(QStringLiteral("/sign-up"));
    auto* f = shown<mezalo::SignUpScreen>();
    ASSERT_NE(f, nullptr);
    type(f->restaurantName(), QStringLiteral("کافه لیمو"));
    type(f->firstName(), QStringLiteral("سارا"));
    type(f->lastName(), QStringLiteral("امینی"));
    type(f->phone(), QStringLiteral("9124445566"));
    type(f->password(), QStringLiteral("limoo12345"));
    type(f->repeatedPassword(), QStringLiteral("limoo12345"));
    click(f->sendButton());
    mezalo::Confirm* page = nullptr;
    ASSERT_TRUE(testing_support::waitUntil([&] {
      page = qobject_cast<mezalo::Confirm*>(nav->currentPage());
      return page != nullptr;
    }));
    settle();
    page->agreeBox()->setChecked(true);
    settle();
  }

  QString noticeAfterLoss_;
  fake::FakeRestaurant restaurant_;

  void sweep() {
    const FormId id = GetParam().id;
    Drive drive = driveOf(id);
    ASSERT_TRUE(drive.fill) << "the form " << GetParam().name << " has no case in the form sweep: add one (driveOf)";
    drive.fill();
    if (HasFatalFailure()) return;
    settle();
    const bool deletes = GetParam().name.starts_with("Delete");
    if (!drive.press)
      drive.press = deletes ? std::function<void()>([this] { deleteLastRow(); })
                            : std::function<void()>([this] { pressSendOf(card()); });
    if (drive.record) {
      ASSERT_EQ(onService(*drive.record), 0) << "the café holds the record already: fill in a new one";
      ASSERT_EQ(onDevice(*drive.record), 0);
    }
    QPointer<FormCard> before = card();
    const qsizetype postsBefore = posts();
    // The form's editor and its record, caught as the send starts (a form
    // the lists show saved may close within the press); a list's deletion
    // is made by the press and outlives it.
    QPointer<FormEditor> editor = editorOf(id);
    std::optional<SentRecord> sent;
    const auto catchSend = [&sent](FormEditor* e) {
      QObject::connect(e, &FormEditor::sendingChanged, e, [&sent, e](bool sending) {
        if (sending && !sent) sent = e->lastSent();
      });
    };
    const bool caught = editor != nullptr;
    if (editor) catchSend(editor);
    // The first reply the form waits for is cut after the stand-in stored its work.
    int dropped = 0;
    service.dropRepliesAfterCommit([&dropped](const fake::RecordedRequest& r) {
      return r.method != "GET" && !r.path.startsWith(QStringLiteral("/api/v1/config")) && dropped++ == 0;
    });
    drive.press();
    if (HasFatalFailure()) return;
    testing_support::pumpEvents(3);
    // Not on screen before the press (a list's deletion is made by it): found
    // now. (One caught before that has gone since has left its page after a
    // save.)
    if (!caught) {
      editor = editorOf(id);
      ASSERT_NE(editor, nullptr) << "no editor of " << GetParam().name << " on screen";
    }
    if (!sent && editor) sent = editor->lastSent();
    ASSERT_TRUE(sent.has_value()) << "nothing was sent";
    const SentRecord record = *sent;
    ASSERT_TRUE(waitForTheForm(editor));
    service.dropRepliesAfterCommit({});
    ASSERT_GE(dropped, 1) << "the send's reply was not lost (nothing posted?)";
    // (A menu row's deletion whose reply was lost is also kept in the request
    // queue, which sends it again: a deletion's repeat deletes nothing more.)
    if (!deletes) {
      ASSERT_EQ(posts(), postsBefore + 1) << "the form sent again by itself";
    }
    const QString notice = editor ? editor->outcomeNotice() : QString();
    noticeAfterLoss_ = notice;
    EXPECT_NE(notice, SentRecord::unknownText()) << "the notice is not worded for the page";
    const QString offer = editor ? editor->offerLabel() : QString();

    switch (record.kind()) {
      case SentRecord::Kind::Created:
      case SentRecord::Kind::Changed:
      case SentRecord::Kind::Deleted: {
        EXPECT_TRUE(offer.isEmpty()) << "offers \"" << offer.toStdString()
                                     << "\" though the lists show what it sent; notice: " << notice.toStdString();
        break;
      }
      case SentRecord::Kind::RepeatHarmless:
        EXPECT_FALSE(drive.record) << "a form that creates says its repeat is harmless";
        EXPECT_EQ(offer, FormEditor::sendAgainLabel()) << "the send is not offered once the lists were read";
        EXPECT_EQ(notice, record.unlistedText());
        break;
      case SentRecord::Kind::Unlisted:
        EXPECT_FALSE(drive.record) << "a form that creates has nothing to look in";
        ASSERT_TRUE(record.instead()) << "a send that must not go twice offers another way";
        EXPECT_EQ(offer, record.instead()->label);
        break;
    }

    // What the form offers, pressed as a cashier would.
    if (editor && !offer.isEmpty()) {
      const qsizetype postsAfterLoss = posts();
      drive.press();
      if (HasFatalFailure()) return;
      ASSERT_TRUE(waitForTheForm(editor));
      if (record.kind() == SentRecord::Kind::RepeatHarmless) {
        EXPECT_EQ(posts(), postsAfterLoss + 1) << "the send offered again was not sent";
        EXPECT_TRUE(!editor || editor->outcomeNotice().isEmpty()) << "the notice stays after the next send";
      } else if (record.kind() == SentRecord::Kind::Unlisted) {
        EXPECT_EQ(posts(), postsAfterLoss) << "sent twice";
      }
    }

    const auto shownWithUnsavedChanges = [&] {
      return before && before->isVisible() && before->window()->isVisible() && before->hasUnsavedChanges();
    };
    if (drive.record) {
      EXPECT_EQ(onService(*drive.record), 1) << "records on the stand-in";
      EXPECT_EQ(onDevice(*drive.record), 1) << "records on the device";
      EXPECT_FALSE(shownWithUnsavedChanges()) << "the form stays, and Escape would warn of changes that were saved";
    }
    if (deletes) {
      ASSERT_TRUE(record.key());
      const Named row{record.key()->table, record.key()->values};
      EXPECT_EQ(onService(row), 0) << "rows on the stand-in";
      EXPECT_EQ(onDevice(row), 0) << "rows on the device";
      EXPECT_TRUE(!editor || editor->outcomeNotice().isEmpty()) << "a notice stands though the row is gone";
    }
    if (drive.after) drive.after();
  }
};

FormSweep::Drive FormSweep::driveOf(FormId id) {
  // The values of a new record: a phone, a name and a number the café does not hold.
  const QString phone = QStringLiteral("9127770011");
  const std::string fullPhone = "+989127770011";
  switch (id) {
    case FormId::Employee:
      return {[this, phone] {
                go(QStringLiteral("/employees"));
                pressAdd();
                auto* f = shown<mezalo::EmployeeAdd>();
                ASSERT_NE(f, nullptr);
                choose(f->roleField(), 0);
                type(f->firstNameField(), QStringLiteral("پویا"));
                type(f->lastNameField(), QStringLiteral("نیک‌نام"));
                type(f->phoneField(), phone);
                type(f->passwordField(), QStringLiteral("narenj1234"));
              },
              Named{"vendor_employees", {{"phone", fullPhone}}}};
    case FormId::OwnProfile:
      return {[this] {
                go(QStringLiteral("/main"));
                mezalo::EmployeeAdd::openOwnProfile(nav->currentPage(), mezalo::services());
                auto* f = shown<mezalo::EmployeeAdd>();
                ASSERT_NE(f, nullptr);
                type(f->firstNameField(), QStringLiteral("رضا"));
                type(f->lastNameField(), QStringLiteral("کریمی نو"));
                type(f->phoneField(), QStringLiteral("9120001122"));
              },
              std::nullopt,
              {},
              [this] {
                // It has no list: it says what a second send does to the account.
                EXPECT_EQ(noticeAfterLoss_, mezalo::EmployeeEditor::ownProfileUnknownText());
              }};
    case FormId::Role:
      return {[this] {
                go(QStringLiteral("/employees_roles"));
                pressAdd();
                auto* f = shown<mezalo::RoleAdd>();
                ASSERT_NE(f, nullptr);
                type(f->nameField(), QStringLiteral("آشپز ارشد"));
              },
              Named{"employee_roles", {{"name", "آشپز ارشد"}}}};
    case FormId::Table:
      return {[this] {
                go(QStringLiteral("/tabels"));
                pressAdd();
                auto* f = shown<mezalo::TableAdd>();
                ASSERT_NE(f, nullptr);
                type(f->numberField(), QStringLiteral("13"));
                type(f->descriptionField(), QStringLiteral("کنار پنجره"));
                type(f->capacityField(), QStringLiteral("4"));
              },
              Named{"rest_tables", {{"table_number", 13}}}};
    case FormId::Ticket:
      return {[this] {
                go(QStringLiteral("/newTicket"));
                auto* f = shown<mezalo::NewTicketScreen>();
                ASSERT_NE(f, nullptr);
                f->subjectField()->setFocus();
                testing_support::typeKeys(f->subjectField(), QStringLiteral("چاپگر آشپزخانه"));
                choose(f->departmentBox(), 1);
                choose(f->priorityBox(), 2);
                f->messageField()->setPlainText(
                    QStringLiteral("چاپگر آشپزخانه سفارش را چاپ نمی‌کند"));
                // With a file, stored with the ticket.
                const QString file = paths.root() + QStringLiteral("/receipt.png");
                QFile out(file);
                ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                out.write("\x89PNG\r\n");
                out.close();
                f->chips()->append({file});
                settle();
              },
              Named{"tickets", {{"ticket_subject", "چاپگر آشپزخانه"}}}};
    case FormId::TicketReply:
      return {[this] {
                const auto& tickets = data.rows("tickets");
                ASSERT_FALSE(tickets.empty());
                const auto ticket = tickets.front().value("ticket_id", std::int64_t{0});
                go(QStringLiteral("/ticket?id=%1").arg(ticket));
                auto* f = shown<mezalo::TicketReplyForm>();
                ASSERT_NE(f, nullptr);
                f->replyField()->setPlainText(QStringLiteral("هنوز چاپ نمی‌کند"));
              },
              Named{"ticket_replies", {{"ticketreply_text", "هنوز چاپ نمی‌کند"}}}};
    case FormId::ChequePass:
      return {[this] {
                go(QStringLiteral("/cheques?type=0"));
                mezalo::openChequePass(nav->currentPage(), mezalo::find<mezalo::RestaurantController>().money(), 3);
                auto* f = shown<mezalo::ChequePassDialog>();
                ASSERT_NE(f, nullptr);
                pickFirst(f->picker(), QStringLiteral("ملت"));
              },
              Named{"cheques", {{"id", 3}, {"status", 1}}}};
    case FormId::Expense:
      return {[this] {
                go(QStringLiteral("/expenses"));
                pressAdd();
                auto* f = shown<mezalo::AddExpense>();
                ASSERT_NE(f, nullptr);
                choose(f->typeBox(), 0);
                type(f->descriptionField(), QStringLiteral("قبض گاز زمستان"));
                type(f->amountField(), QStringLiteral("2500000"));
                payFrom(f->editor(), QStringLiteral("صندوق"), QStringLiteral("صندوق"));
              },
              Named{"vendor_expenses", {{"description", "قبض گاز زمستان"}}}};
    case FormId::Person:
      return {[this, phone] {
                go(QStringLiteral("/users?page=0"));
                pressAdd();
                auto* f = shown<mezalo::UserAdd>();
                ASSERT_NE(f, nullptr);
                f->phoneSearch()->lineEdit()->setFocus();
                testing_support::typeKeys(f->phoneSearch()->lineEdit(), QStringLiteral("0") + phone);
                type(f->firstNameField(), QStringLiteral("کامران"));
                type(f->lastNameField(), QStringLiteral("شایسته"));
              },
              Named{"users", {{"l_name", "شایسته"}}}};
    case FormId::PersonPayment:
      return {[this] {
                go(QStringLiteral("/usersPayment"));
                pressAdd();
                auto* f = shown<mezalo::AddUserTransaction>();
                ASSERT_NE(f, nullptr);
                pickFirst(f->personPicker(), QStringLiteral("نگار"));
                payFrom(f->editor(), QStringLiteral("صندوق"), QStringLiteral("صندوق"), QStringLiteral("777000"));
              },
              Named{"financial_cycle", {{"user_id", 506}}}};
    case FormId::PurchasePayment:
      return {[this] {
                go(QStringLiteral("/main"));
                mezalo::openAddUserPayDetail(nav->currentPage(), mezalo::services(), mezalo::PurchasePayment::Mode::New,
                                             802, -1);
                auto* f = shown<mezalo::AddUserPayDetail>();
                ASSERT_NE(f, nullptr);
                payFrom(f->editor(), QStringLiteral("صندوق"), QStringLiteral("صندوق"), QStringLiteral("333000"));
              },
              Named{"financial_cycle", {{"user_id", 510}, {"bank_id", 2}}}};
    case FormId::Account:
      return {[this] {
                go(QStringLiteral("/bankAdd?type=1&id=0"));
                auto* f = shown<mezalo::AddBankPage>();
                ASSERT_NE(f, nullptr);
                type(f->nameField(), QStringLiteral("صندوق بیرون بر"));
              },
              Named{"banks", {{"name", "صندوق بیرون بر"}}}};
    case FormId::Transfer:
      return {[this] {
                go(QStringLiteral("/bankTrsansitions"));
                pressAdd();
                auto* f = shown<mezalo::TransferDialog>();
                ASSERT_NE(f, nullptr);
                click(f->kindButton(mezalo::TransferEditor::Side::Source, 1));
                pickFirst(f->picker(mezalo::TransferEditor::Side::Source), QStringLiteral("صندوق"));
                click(f->kindButton(mezalo::TransferEditor::Side::Destination, 0));
                pickFirst(f->picker(mezalo::TransferEditor::Side::Destination), QStringLiteral("ملت"));
                type(f->amountField(), QStringLiteral("1250000"));
                type(f->descriptionField(), QStringLiteral("واریز فروش روز"));
              },
              Named{"financial_cycle", {{"description", "واریز فروش روز"}, {"type", 1}}}};
    case FormId::StockBrand:
      return {[this] {
                go(QStringLiteral("/inventoryBrands"));
                pressAdd();
                auto* f = shown<mezalo::StockNameAdd>();
                ASSERT_NE(f, nullptr);
                type(f->nameField(), QStringLiteral("میهن"));
              },
              Named{"inventory_brands", {{"name", "میهن"}}}};
    case FormId::StockUnit:
      return {[this] {
                go(QStringLiteral("/inventoryUnits"));
                pressAdd();
                auto* f = shown<mezalo::StockNameAdd>();
                ASSERT_NE(f, nullptr);
                type(f->nameField(), QStringLiteral("بسته"));
                type(f->symbolField(), QStringLiteral("pk"));
              },
              Named{"inventory_units", {{"name", "بسته"}}}};
    case FormId::StockItem:
      return {[this] {
                go(QStringLiteral("/inventory_items"));
                pressAdd();
                auto* f = shown<mezalo::InventoryItemAdd>();
                ASSERT_NE(f, nullptr);
                type(f->nameField(), QStringLiteral("پودر کاکائو"));
                pickFirst(f->unitPicker(), QStringLiteral("کیلو"));
              },
              Named{"inventory_items", {{"name", "پودر کاکائو"}}}};
    case FormId::StockCount:
      return {[this] {
        go(QStringLiteral("/inventory"));
        auto rows = db().query("SELECT * FROM inventory_list WHERE COALESCE(deleted, 0) = 0 ORDER BY id LIMIT 1");
        ASSERT_TRUE(rows && !rows->empty());
        mezalo::InventoryUpdate::openDialog(nav->currentPage(), mezalo::find<mezalo::RestaurantController>().stock(),
                                            rows->front());
        auto* f = shown<mezalo::InventoryUpdate>();
        ASSERT_NE(f, nullptr);
        type(f->amountField(), QStringLiteral("17"));
      }};
    case FormId::StockPurchase:
      return {[this] {
                go(QStringLiteral("/inventoryAddition"));
                auto* f = shown<mezalo::InventoryAddition>();
                ASSERT_NE(f, nullptr);
                pickFirst(f->itemPicker(), QStringLiteral("شکر"));
                pickFirst(f->supplierPicker(), QStringLiteral("الهام"));
                using N = mezalo::InventoryAddition::Number;
                type(f->numberField(N::Quantity), QStringLiteral("3"));
                type(f->numberField(N::UnitPrice), QStringLiteral("450000"));
                type(f->numberField(N::Discount), QStringLiteral("0"));
                payFrom(f->partsEditor(), QStringLiteral("صندوق"), QStringLiteral("صندوق"), QStringLiteral("1350000"));
              },
              Named{"inventory", {{"item_id", 3}, {"seller_id", 511}}}};
    case FormId::Product:
      return {[this] {
                go(QStringLiteral("/products"));
                pressAdd();
                auto* f = shown<mezalo::ProductsScreen>();
                ASSERT_NE(f, nullptr);
                type(f->nameField(), QStringLiteral("کیک هویج"));
                choose(f->categoryPicker(), 0);
                type(f->priceField(), QStringLiteral("95000"));
              },
              Named{"food", {{"name", "کیک هویج"}}}};
    case FormId::Category:
      return {[this] {
                go(QStringLiteral("/catagories"));
                pressAdd();
                auto* f = shown<mezalo::CategoryAdd>();
                ASSERT_NE(f, nullptr);
                type(f->nameField(), QStringLiteral("دسرها"));
                type(f->priorityField(), QStringLiteral("7"));
              },
              Named{"categories", {{"name", "دسرها"}}}};
    case FormId::AddOn:
      return {[this] {
                go(QStringLiteral("/addOnes"));
                pressAdd();
                auto* f = shown<mezalo::AddOnsAdd>();
                ASSERT_NE(f, nullptr);
                type(f->nameField(), QStringLiteral("سس کارامل"));
                type(f->priceField(), QStringLiteral("18000"));
              },
              Named{"add_ons", {{"name", "سس کارامل"}}}};
    case FormId::ClubSettings:
      return {[this] {
        go(QStringLiteral("/crmConfig"));
        ASSERT_NE(shown<mezalo::CrmConfig>(), nullptr);
      }};
    case FormId::VenueSettings:
      return {[this] {
                go(QStringLiteral("/setting"));
                auto* f = shown<mezalo::SettingScreen>();
                ASSERT_NE(f, nullptr);
                type(f->nameField(), QStringLiteral("کافه نارنج شعبه دو"));
              },
              Named{"restaurants", {{"name", "کافه نارنج شعبه دو"}}}};
    case FormId::SignIn:
      return {[this] {
                // The service's sign-in and configuration, the page's form
                // made from the configuration.
                fake::installAuthRoutes(service, restaurant_);
                std::optional<bool> loaded;
                mezalo::find<mezalo::SplashController>().getConfigData(
                    nullptr, [&](mezalo::Result<bool> r) { loaded = r.has_value() && *r; });
                ASSERT_TRUE(testing_support::waitUntil([&] { return loaded.has_value(); }));
                go(QStringLiteral("/sign-in"));
                mezalo::SignInWidget* f = nullptr;
                testing_support::waitUntil([&] {
                  f = signInForm();
                  return f != nullptr && f->isVisible();
                });
                ASSERT_NE(f, nullptr);
                type(f->phoneField(), QStringLiteral("9121234567"));
                type(f->passwordField(), QStringLiteral("narenj1234"));
              },
              std::nullopt,
              [this] {
                auto* f = signInForm();
                ASSERT_NE(f, nullptr);
                click(f->signInButton());
              }};
    case FormId::SignUp:
      return {[this] {
        go(QStringLiteral("/sign-up"));
        auto* f = shown<mezalo::SignUpScreen>();
        ASSERT_NE(f, nullptr);
        type(f->restaurantName(), QStringLiteral("کافه لیمو"));
        type(f->firstName(), QStringLiteral("سارا"));
        type(f->lastName(), QStringLiteral("امینی"));
        type(f->phone(), QStringLiteral("9124445566"));
        type(f->password(), QStringLiteral("limoo12345"));
        type(f->repeatedPassword(), QStringLiteral("limoo12345"));
      }};
    case FormId::ConfirmResend:
      return {[this] {
                openConfirm();
                ASSERT_FALSE(HasFatalFailure());
              },
              std::nullopt,
              [this] {
                auto* page = qobject_cast<mezalo::Confirm*>(nav->currentPage());
                ASSERT_NE(page, nullptr);
                click(page->resendButton());
              },
              [this] {
                // A lost resend, then the page's registration: the resend's
                // notice goes with the later send.
                auto* page = qobject_cast<mezalo::Confirm*>(nav->currentPage());
                ASSERT_NE(page, nullptr);
                int drops = 0;
                service.dropRepliesAfterCommit([&drops](const fake::RecordedRequest&) { return drops++ == 0; });
                click(page->resendButton());
                ASSERT_TRUE(waitForTheForm(&page->flow().resender()));
                service.dropRepliesAfterCommit({});
                ASSERT_TRUE(page->resendNotice()->isVisible());
                type(page->codeField(), QStringLiteral("0000"));
                click(page->sendButton());
                EXPECT_FALSE(page->resendNotice()->isVisible()) << "the lost resend's notice stays after a later send";
                EXPECT_TRUE(waitForTheForm(&page->flow()));
              }};
    case FormId::Registration:
      return {[this] {
                openConfirm();
                ASSERT_FALSE(HasFatalFailure());
                auto* page = qobject_cast<mezalo::Confirm*>(nav->currentPage());
                type(page->codeField(), fake::kSignUpCode);
              },
              std::nullopt,
              {},
              [this] {
                EXPECT_EQ(nav->currentRoute(), QStringLiteral("/sign-in")) << "not led to the sign-in page";
                EXPECT_EQ(service.requestsTo(QStringLiteral("/api/v1/vendor/register")).size(), 1)
                    << "registered twice";
              }};
    // The deletions: the list's last row.
    case FormId::DeleteEmployee:
      return {[this] { go(QStringLiteral("/employees")); }};
    case FormId::DeleteRole:
      return {[this] { go(QStringLiteral("/employees_roles")); }};
    case FormId::DeleteTable:
      return {[this] { go(QStringLiteral("/tabels")); }};
    case FormId::DeleteCheque:
      return {[this] { go(QStringLiteral("/cheques?type=0")); }};
    case FormId::DeleteExpense:
      return {[this] { go(QStringLiteral("/expenses")); }};
    case FormId::DeletePerson:
      return {[this] { go(QStringLiteral("/users?page=0")); }};
    case FormId::DeletePersonPayment:
      return {[this] { go(QStringLiteral("/usersPayment")); }};
    case FormId::DeleteAccount:
      return {[this] { go(QStringLiteral("/banksList?type=2")); }};
    case FormId::DeleteTransfer:
      return {[this] { go(QStringLiteral("/bankTrsansitions")); }};
    case FormId::DeleteStockItem:
      return {[this] { go(QStringLiteral("/inventory_items")); }};
    case FormId::DeleteStockBrand:
      return {[this] { go(QStringLiteral("/inventoryBrands")); }};
    case FormId::DeleteStockUnit:
      return {[this] { go(QStringLiteral("/inventoryUnits")); }};
    case FormId::DeleteStockLevel:
      return {[this] { go(QStringLiteral("/inventory")); }};
    case FormId::DeleteProduct:
      return {[this] { go(QStringLiteral("/products")); }};
    case FormId::DeleteCategory:
      return {[this] { go(QStringLiteral("/catagories")); }};
    case FormId::DeleteAddOn:
      return {[this] { go(QStringLiteral("/addOnes")); }};
    case FormId::Count:
      break;
  }
  return {};
}

TEST_P(FormSweep, ALostReplyNeverMakesASecondRecord) { sweep(); }

}  // namespace
}  // namespace sweep_test

namespace mezalo {
// The case's name when gtest prints the parameter.
void PrintTo(const FormEntry& entry, std::ostream* out) { *out << entry.name; }
}  // namespace mezalo

namespace sweep_test {
namespace {

INSTANTIATE_TEST_SUITE_P(Forms, FormSweep, ::testing::ValuesIn(mezalo::kForms),
                         [](const ::testing::TestParamInfo<mezalo::FormEntry>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace sweep_test
