/*
 * Posts through each part of the restaurant controller to a fake service and compares what arrived
 * there, and what came back, with what was expected. Methods that simply hand their reply to the
 * caller are rows of one table, walked by a single test; those that show snack bars or send files
 * have tests of their own. The service's recorded requests and the host's snack bars and routes
 * pile up during a test, so later counts include the earlier calls and the order of the calls
 * matters.
 */
#include <QFile>

#include "controllers/forms/form_editor.h"
#include "restaurant_fixture.h"

using namespace restaurant_test;

namespace {

// A post of one part of the controller.
using Post = std::function<void(RestaurantController&, const Json&, ApiClient::Callback)>;
// Two member pointers are needed because the methods belong to the parts, not to the controller:
// the first fetches the part, the second is called on it. Part is deduced from both, so pairing
// the venue accessor with a money method does not compile.
template <class Part>
Post post(Part& (RestaurantController::*part)(), void (Part::*method)(const Json&, ApiClient::Callback)) {
  // Only the pointers are captured and the controller comes in at call time, so the table can be
  // built at start-up, before a fixture exists.
  return [part, method](RestaurantController& c, const Json& body, ApiClient::Callback done) {
    ((c.*part)().*method)(body, std::move(done));
  };
}

struct Endpoint {
  Post method;
  // Relative, without a leading slash: "table/store" is expected at "/api/v1/vendor/table/store".
  const char* path;
  const char* body;  // as the screens build it: every value text, keys in order
};

// Nested lists travel as text too: "parts" is a string that holds a JSON array, hence the escaped
// quotes. Methods that show their own failures (statusTable, updateList, createTicket) are not
// rows here but are tested below.
const Endpoint kEndpoints[] = {
    {post(&RestaurantController::venue, &RestaurantVenue::addTable), "table/store",
     R"({"table_number":"12","table_description":"کنار پنجره","capacity":"4"})"},
    {post(&RestaurantController::venue, &RestaurantVenue::updateTable), "table/update",
     R"({"table_number":"12","table_description":"","capacity":"6","id":"3","status":"1"})"},
    {post(&RestaurantController::venue, &RestaurantVenue::deleteTable), "table/delete", R"({"id":"3"})"},
    {post(&RestaurantController::money, &RestaurantMoney::addBank), "add_bank",
     R"({"type":"0","bank_id":"4","name":"حساب جاری","branch":"مرکزی","account_number":"123","card_number":"6104","iban":"IR12","account_owner":"رضا"})"},
    {post(&RestaurantController::money, &RestaurantMoney::deleteBank), "delete_bank", R"({"id":"9"})"},
    {post(&RestaurantController::money, &RestaurantMoney::addBankTransaction), "add_transaction",
     R"({"type":"1","bank_name":"ملت","bank_name_id":"4","bank_id":"1","to_bank_id":"2","description":"","reference_number":"77","amount":"150000","date":"2024-05-10T10:00:00.000"})"},
    {post(&RestaurantController::money, &RestaurantMoney::deleteCycle), "delete_transaction", R"({"id":"15"})"},
    {post(&RestaurantController::money, &RestaurantMoney::addUserTransaction), "add_user_transaction",
     R"({"type":"2","user_id":"5","description":"","amount":"50000","parts":"[{\"type\":1,\"amount\":50000}]","date":"2024-05-10T10:00:00.000"})"},
    {post(&RestaurantController::money, &RestaurantMoney::deleteCheque), "delete_cheque", R"({"id":"2"})"},
    {post(&RestaurantController::money, &RestaurantMoney::statusCheque), "status_cheque",
     R"({"id":"2","status":"1","bank_name":"ملت","bank_name_id":"4","bank_id":"1","date":"2024-05-10T10:00:00.000"})"},
    {post(&RestaurantController::money, &RestaurantMoney::addExpense), "accounting/store_expense",
     R"({"type":"0","lifetime":"0","expense_type":"1","description":"اجاره","amount":"500000","date":"2024-05-10T10:00:00.000","bank_type":"7","user_id":"0","parts":"[]"})"},
    {post(&RestaurantController::money, &RestaurantMoney::deleteExpense), "accounting/delete_expense", R"({"id":"5"})"},
    {post(&RestaurantController::stock, &RestaurantStock::addInventory), "inventory/store",
     R"({"item_id":"3","seller_id":"0","amount":"2.5","unit_price":"90000","total_price":"225000","total_discount":"0","date":"2024-05-10T10:00:00.000","bank_type":"8","user_id":"0","parts":"[]"})"},
    {post(&RestaurantController::stock, &RestaurantStock::updateInventoryCycles), "inventory/update_cycles",
     R"({"bank_type":"8","user_id":"5","item_id":"3","parts":"[]"})"},
    {post(&RestaurantController::stock, &RestaurantStock::addItem), "inventory/store_item",
     R"({"name":"پنیر","brand_id":"1","unit_id":"2","id":"3"})"},
    {post(&RestaurantController::stock, &RestaurantStock::deleteItem), "inventory/delete_item", R"({"id":"3"})"},
    {post(&RestaurantController::stock, &RestaurantStock::addBrand), "inventory/store_brand", R"({"name":"کاله"})"},
    {post(&RestaurantController::stock, &RestaurantStock::editBrand), "inventory/update_brand",
     R"({"id":"1","name":"کاله"})"},
    {post(&RestaurantController::stock, &RestaurantStock::deleteBrand), "inventory/delete_brand", R"({"id":"1"})"},
    {post(&RestaurantController::stock, &RestaurantStock::addUnit), "inventory/store_unit",
     R"({"name":"کیلوگرم","symbol":"kg"})"},
    {post(&RestaurantController::stock, &RestaurantStock::editUnit), "inventory/update_unit",
     R"({"id":"2","name":"کیلوگرم","symbol":"kg"})"},
    {post(&RestaurantController::stock, &RestaurantStock::deleteUnit), "inventory/delete_unit", R"({"id":"2"})"},
    {post(&RestaurantController::stock, &RestaurantStock::deleteList), "inventory/delete_list", R"({"item_id":"3"})"},
    {post(&RestaurantController::club, &RestaurantClub::updateCrmConfig), "update-crm-config", R"({"new":"true"})"},
};

}  // namespace

TEST_F(RestaurantFixture, EveryEndpointPostsItsPathAndBodyAndReturnsTheReply) {
  for (const auto& e : kEndpoints) {
    // Emptied for every row, so the single request expected below is this row's own; otherwise the
    // second row would already find two.
    service_.clearRecord();
    const Json body = Json::parse(e.body);
    // call supplies the callback and returns the response given to it, so the checks below run
    // after the exchange has ended.
    const ApiResponse r = call([&](auto done) { e.method(c(), body, done); });
    EXPECT_EQ(r.statusCode, 200) << e.path;
    EXPECT_TRUE(r.body.is_object() && r.body["message"].is_string()) << e.path;  // the reply as it came
    const auto requests = service_.requests();
    // An assertion, since requests[0] needs an entry. It ends the whole test, so the rows after a
    // failing one are not tried.
    ASSERT_EQ(requests.size(), 1) << e.path;
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, QStringLiteral("/api/v1/vendor/") + QString::fromLatin1(e.path));
    // Both sides are parsed, so spacing or a different escaping of the Persian text does not fail
    // a row.
    EXPECT_EQ(Json::parse(requests[0].body.toStdString()), body) << e.path;  // keys in order
  }
}

TEST_F(RestaurantFixture, FailuresReachTheCaller) {
  // A body the service refuses: its message becomes the status text.
  const ApiResponse refused = call([&](auto done) { c().money().addBank(Json{{"type", "1"}}, done); });
  EXPECT_EQ(refused.statusCode, 422);
  EXPECT_EQ(refused.statusText, QStringLiteral("فیلد name الزامی است"));
  EXPECT_TRUE(ui_.snacks.isEmpty());  // the screen decides what to show

  // Unreachable.
  client_.setBaseUrl(QUrl(QStringLiteral("http://127.0.0.1:1")));
  // The base URL stays changed until the end of the test, so this case has to follow the refusal,
  // which needs the service to answer.
  const ApiResponse down = call([&](auto done) { c().venue().deleteTable(Json{{"id", "3"}}, done); });
  // Not an HTTP status: no reply came, and the caller can tell this from a refusal such as the 422
  // above.
  EXPECT_EQ(down.statusCode, 1);
}

// Unlike the methods in the table, these two show a refusal themselves as well as passing it to
// the callback; a success shows nothing.
TEST_F(RestaurantFixture, TableStatusAndStockCountShowTheirFailures) {
  const ApiResponse ok = call([&](auto done) { c().venue().statusTable(Json{{"id", "3"}, {"status", "0"}}, done); });
  EXPECT_EQ(ok.statusCode, 200);
  EXPECT_TRUE(ui_.snacks.isEmpty());
  // Counted before the refused call below, which goes to the same path.
  EXPECT_EQ(service_.requestsTo(QStringLiteral("/api/v1/vendor/table/status")).size(), 1);

  const ApiResponse bad = call([&](auto done) { c().venue().statusTable(Json{{"id", "3"}}, done); });
  EXPECT_EQ(bad.statusCode, 422);
  ASSERT_EQ(ui_.snacks.size(), 1);
  EXPECT_TRUE(ui_.snacks[0].isError);
  EXPECT_EQ(ui_.snacks[0].text, QStringLiteral("فیلد status الزامی است"));

  // Without a callback the failure still shows.
  c().stock().updateList(Json{{"item_id", "3"}});
  // With no callback there is nothing for call to wait on, so the second snack bar itself marks
  // the end of the exchange.
  ASSERT_TRUE(testing_support::waitUntil([&] { return ui_.snacks.size() == 2; }));
  EXPECT_EQ(ui_.snacks[1].text, QStringLiteral("فیلد amount الزامی است"));
  const ApiResponse counted = call([&](auto done) {
    c().stock().updateList(Json{{"item_id", "3"}, {"amount", "12"}}, done);
  });
  EXPECT_EQ(counted.statusCode, 200);
  // Still the two refusals: the accepted count added none.
  EXPECT_EQ(ui_.snacks.size(), 2);
}

// Where a saved ticket leads is its form's (SupportSender): the controller
// shows only a refusal.
TEST_F(RestaurantFixture, NewTicketShowsOnlyARefusal) {
  const Json ticket{{"ticket_subject", "چاپگر"},
                    {"ticket_categoryid", "1"},
                    {"ticket_priority", "2"},
                    {"ticket_message", "چاپگر آشپزخانه چاپ نمی‌کند"}};
  const ApiResponse saved = call([&](auto done) { c().support().createTicket(ticket, done); });
  EXPECT_EQ(saved.statusCode, 200);
  // Saving must not navigate from here, or it would compete with the form's own choice of where to
  // go.
  EXPECT_TRUE(ui_.routes.isEmpty());
  EXPECT_TRUE(ui_.snacks.isEmpty());
  EXPECT_EQ(Json::parse(service_.requestsTo(QStringLiteral("/api/v1/vendor/create-ticket"))[0].body.toStdString()),
            ticket);

  const ApiResponse refused = call([&](auto done) { c().support().createTicket(Json{{"ticket_subject", "x"}}, done); });
  EXPECT_EQ(refused.statusCode, 422);
  EXPECT_TRUE(ui_.routes.isEmpty());  // the form stays with what was typed
  ASSERT_EQ(ui_.snacks.size(), 1);
  EXPECT_TRUE(ui_.snacks[0].isError);

  // The reply lost after the service took the ticket: its outcome is not
  // known, which is not a failure to connect. The form says so in a notice
  // that stands (its editor's outcome), not here in a snack bar that fades.
  fake::Reply dropped;
  dropped.dropAfterCommit = true;
  // Scripted only now, because the two calls above need the service's ordinary replies.
  service_.script("POST", QStringLiteral("/api/v1/vendor/create-ticket"), dropped);
  const ApiResponse lost = call([&](auto done) { c().support().createTicket(ticket, done); });
  EXPECT_TRUE(lost.isUnreachable());
  // Both flags hold: no reply came, yet the ticket may be stored. A caller that looked at
  // isUnreachable alone could take it for never sent and post it twice.
  EXPECT_TRUE(lost.outcomeUnknown());
  EXPECT_TRUE(ui_.routes.isEmpty());
  // The one from the refusal above; the lost reply added none.
  EXPECT_EQ(ui_.snacks.size(), 1);
  // Saved, refused and lost make three, one request per call. A fourth would mean the lost post
  // was sent again, which could store the ticket twice.
  EXPECT_EQ(service_.requestsTo(QStringLiteral("/api/v1/vendor/create-ticket")).size(), 3u);
}

TEST_F(RestaurantFixture, MultipartEndpoints) {
  const QString image = paths_.root() + QStringLiteral("/logo.png");
  {
    // The inner scope closes the file before the upload: QFile buffers its writes, so a file still
    // open could be read back empty.
    QFile f(image);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\x89PNG fake");
  }
  const ApiClient::Fields fields{
      {QStringLiteral("name"), QStringLiteral("کافه نارنج")},
      {QStringLiteral("opening_time"), QStringLiteral("8:0")},
      {QStringLiteral("schedules"), QString::fromStdString(c().venue().getSchedualesForSend())},
      {QStringLiteral("default_bank"), QStringLiteral("0")}};
  const ApiResponse r = call([&](auto done) { c().venue().updateRestaurant(fields, image, done); });
  EXPECT_EQ(r.statusCode, 200);
  auto sent = service_.requestsTo(QStringLiteral("/api/v1/vendor/update-business-setup"));
  ASSERT_EQ(sent.size(), 1);
  // Only the start is compared, because a boundary follows the type in this header.
  EXPECT_TRUE(sent[0].header("Content-Type").startsWith("multipart/form-data"));
  const QByteArray body = sent[0].body;
  EXPECT_TRUE(body.contains("name=\"name\""));
  EXPECT_TRUE(body.contains(QStringLiteral("کافه نارنج").toUtf8()));
  EXPECT_TRUE(body.contains("name=\"schedules\""));
  // The name alone, though a full path was passed in: the local directory is not part of it.
  EXPECT_TRUE(body.contains("filename=\"logo.png\""));

  const ApiClient::Fields reply{{QStringLiteral("ticketreply_ticketid"), QStringLiteral("11")},
                                {QStringLiteral("ticketreply_text"), QStringLiteral("پیوست شد")}};
  const ApiResponse sentReply = call([&](auto done) { c().support().createTicketReply(reply, {image}, done); });
  EXPECT_EQ(sentReply.statusCode, 200);
  auto replies = service_.requestsTo(QStringLiteral("/api/v1/vendor/create-reply"));
  ASSERT_EQ(replies.size(), 1);
  EXPECT_TRUE(replies[0].body.contains("name=\"ticketreply_text\""));
  // Attachments are sent as a list, so the name is checked up to the bracket and the index is left
  // open.
  EXPECT_TRUE(replies[0].body.contains("attachments_files["));
  EXPECT_TRUE(ui_.snacks.isEmpty());
}

TEST_F(RestaurantFixture, RegistrationShowsTheServicesReplyWhateverItsStatus) {
  // Asking for a code stays quiet unless told otherwise.
  const ApiResponse code = call([&](auto done) { repo_.confirmPhone(Json{{"phone", "+989121234567"}}, &c(), done); });
  EXPECT_EQ(code.statusCode, 200);
  EXPECT_TRUE(ui_.snacks.isEmpty());
  EXPECT_EQ(service_.requestsTo(QStringLiteral("/api/v1/vendor/confirm")).size(), 1);

  // The same number that asked for a code above. That call has to come first, since the service
  // refuses a number that never asked, as the second body below shows.
  const Json form{{"f_name", "رضا"}, {"phone", "+989121234567"}, {"otp", "1234"}};
  const ApiResponse registered = call([&](auto done) { repo_.registerVendor(form, &c(), done); });
  EXPECT_EQ(registered.statusCode, 200);
  EXPECT_EQ(Json::parse(service_.requestsTo(QStringLiteral("/api/v1/vendor/register"))[0].body.toStdString()), form);
  ASSERT_EQ(ui_.snacks.size(), 1);
  // A success is shown as well, here as a plain notice; table status and stock count stay silent
  // on theirs.
  EXPECT_FALSE(ui_.snacks[0].isError);

  // A wrong code, and a number that never asked for one.
  for (const Json& body :
       {Json{{"phone", "+989121234567"}, {"otp", "9999"}}, Json{{"phone", "+98912"}, {"otp", "1234"}}}) {
    const ApiResponse refused = call([&](auto done) { repo_.registerVendor(body, &c(), done); });
    EXPECT_EQ(refused.statusCode, 422);
    // The list grows with each pass, so the newest entry is the one for this body.
    EXPECT_TRUE(ui_.snacks.last().isError);
  }
  // One success and two refusals.
  EXPECT_EQ(ui_.snacks.size(), 3);
}
