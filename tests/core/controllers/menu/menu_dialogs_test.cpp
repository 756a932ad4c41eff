// The category and add-on dialogs' forms against the stand-in service: the
// checks before sending, the bodies sent, and what each reply leaves; and
// what the menu lists show of a row.
#include <gtest/gtest.h>

#include <QFile>

#include "api/product_repo.h"
#include "controllers/menu/add_on_editor.h"
#include "controllers/menu/category_editor.h"
#include "controllers/menu/menu_lists.h"
#include "controllers/menu/product_controller.h"
#include "controllers/shell/column_values.h"
#include "fake_service/fake_service.h"
#include "fake_service/multipart.h"
#include "fake_service/product_routes.h"
#include "platform/file_dialog.h"
#include "platform/preferences.h"
#include "platform/ui_host.h"
#include "support/temp_paths.h"
#include "support/wait.h"
#include "util/price_helper.h"

using namespace mezalo;

namespace {

// The tests use these paths both to script replies and to look up recorded requests, so each must
// equal the path the repository really posts to; with another path the lookup finds no request.
constexpr const char* kCategoryStore = "/api/v1/vendor/category/store";
constexpr const char* kCategoryUpdate = "/api/v1/vendor/category/update";
constexpr const char* kAddOnStore = "/api/v1/vendor/addon/store";
constexpr const char* kAddOnUpdate = "/api/v1/vendor/addon/update";

class MenuDialogsTest : public ::testing::Test {
protected:
  // The service has to be started before its base URL is handed to the client. A start result of 0
  // counts as failure and ends the set-up there.
  void SetUp() override {
    setUiHost(&ui_);
    setFileDialog(&files_);
    ASSERT_NE(service_.start(), 0);
    client_.setBaseUrl(service_.baseUrl());
    ASSERT_TRUE(db_.initializeDatabase().has_value());
  }
  // The currency is global and some tests switch it to rial; it is put back here so that a test
  // stopped early by a failed ASSERT does not change the prices of the next one. The two hooks are
  // cleared because the objects they point to die with the fixture.
  void TearDown() override {
    PriceHelper::setCurrency(Currency::toman);
    setFileDialog(nullptr);
    setUiHost(nullptr);
  }

  // Sends and waits for the reply to be handled; whether it was accepted.
  template <class Editor>
  std::optional<bool> send(Editor& editor) {
    // Stays empty until the signal comes, so a timeout is told apart from a refusal: comparing the
    // result with true or with false fails in both cases when no reply arrived.
    std::optional<bool> accepted;
    // Ends the connection when this call returns. Without it the lambda would stay connected to a
    // longer-living editor and write to a local that no longer exists at the next send.
    QObject context;
    // Connected before the send, since a refused check may finish inside send() itself.
    QObject::connect(&editor, &Editor::sendFinished, &context, [&](bool ok) { accepted = ok; });
    editor.send();
    if (!testing_support::waitUntil([&] { return accepted.has_value(); })) return std::nullopt;
    return accepted;
  }
  // Gives the text fields of the newest request in the order they were sent. No request and a body
  // that does not read as multipart both give an empty list, which then fails the comparison in
  // the caller.
  QList<QPair<QString, QString>> lastFields(const char* path) {
    const auto sent = service_.requestsTo(QString::fromLatin1(path));
    if (sent.isEmpty()) return {};
    return fake::multipartFields(fake::readMultipart(sent.last()).value_or(QList<fake::MultipartPart>{}));
  }
  // A picture file on disk; its path.
  QString picture(const char* name) {
    // Placed under the fixture's temporary root. The file is flushed and closed when the QFile
    // goes out of scope, so the caller gets the path of a complete file.
    const QString path = paths_.root() + QLatin1Char('/') + QString::fromLatin1(name);
    QFile file(path);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and works only in void
    // functions.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG-bytes");
    return path;
  }
  // Gives a null Json when nothing was sent to the path, so a comparison with an expected object
  // fails instead of reading from an empty list.
  Json lastJson(const char* path) {
    const auto sent = service_.requestsTo(QString::fromLatin1(path));
    return sent.isEmpty() ? Json() : Json::parse(sent.last().body.toStdString());
  }

  // The order of these members matters: each is built from ones above it (the database path from
  // the temporary root, the client from the preferences, the controller from the database and the
  // repository) and they are destroyed in reverse.
  testing_support::TempPaths paths_;
  RecordingUiHost ui_;
  ScriptedFileDialog files_;
  std::unique_ptr<Preferences> prefs_ = makeMemoryPreferences();
  fake::FakeService service_;
  fake::ProductRoutes routes_{service_};
  ApiClient client_{*prefs_};
  ProductRepo repo_{client_};
  DatabaseHelper db_{paths_.root() + QStringLiteral("/menu.db")};
  ProductController products_{db_, repo_};
};

TEST(MenuDialogChecks, ThePriorityIsAWholeNumberOnceTrimmed) {
  // A nullptr on the right means the input is refused. Spaces are cut only at the ends, so " 5 "
  // gives "5" but "5 5" is refused; signs, points, exponents and Persian digits are refused too,
  // and the twenty-digit number because it is beyond 64 bits.
  const std::pair<const char*, const char*> cases[] = {
      {"5", "5"},      {" 5 ", "5"},     {"12", "12"},     {"", nullptr},
      {"  ", nullptr}, {"۵", nullptr},   {"5.5", nullptr}, {"-5", nullptr},
      {"+5", nullptr}, {"1e1", nullptr}, {"5 5", nullptr}, {"99999999999999999999", nullptr}};
  for (const auto& [typed, sent] : cases) {
    // Read as UTF-8 because the table holds Persian digits, which take two bytes each; Latin-1
    // would turn one digit into two other characters.
    const auto got = CategoryEditor::sentPriority(QString::fromUtf8(typed));
    if (sent)
      EXPECT_EQ(got, QString::fromUtf8(sent)) << typed;
    else
      EXPECT_EQ(got, std::nullopt) << typed;
  }
}

TEST(MenuDialogChecks, TheAddOnPriceIsPlainDigitsWithAtMostOnePoint) {
  // A point without digits on one side is filled with a zero (".5" gives "0.5", "5." gives "5.0"),
  // while "250" gets no point at this stage. A lone point, grouping commas, signs, exponents and
  // the words for infinity and not-a-number are refused.
  const std::pair<const char*, const char*> cases[] = {
      {"250", "250"},     {" 12.5 ", "12.5"}, {"0", "0"},       {".5", "0.5"},    {"5.", "5.0"},
      {"1,000", nullptr}, {"-5", nullptr},    {"1e3", nullptr}, {"۲۵۰", nullptr}, {"inf", nullptr},
      {"nan", nullptr},   {"1.2.3", nullptr}, {".", nullptr},   {"12a", nullptr}, {"+5", nullptr}};
  for (const auto& [typed, sent] : cases) {
    const auto got = AddOnEditor::checkedPrice(QString::fromUtf8(typed));
    if (sent)
      EXPECT_EQ(got, QString::fromUtf8(sent)) << typed;
    else
      EXPECT_EQ(got, std::nullopt) << typed;
  }
}

TEST_F(MenuDialogsTest, ACategoryIsSentTrimmedWithItsPictureAndUpdateAddsItsIdLast) {
  CategoryEditor add(products_);
  add.texts() = {QStringLiteral("نوشیدنی گرم"), QStringLiteral(" 5 ")};
  // The scripted dialog answers with this path, so it must be set before pickPicture() asks.
  files_.setNextFileName(picture("hot.png"));
  add.pickPicture();
  ASSERT_EQ(send(add), true);
  // Compared as a list, so the order of the fields counts as well as their values. The
  // translations travel as one text field holding JSON.
  const QList<QPair<QString, QString>> expected{
      {QStringLiteral("name"), QStringLiteral("نوشیدنی گرم")},
      {QStringLiteral("priority"), QStringLiteral("5")},
      {QStringLiteral("translations"), QStringLiteral(R"([{"key":"name","locale":"fa","value":"نوشیدنی گرم"}])")}};
  EXPECT_EQ(lastFields(kCategoryStore), expected);
  const auto files =
      fake::multipartFiles(*fake::readMultipart(service_.requestsTo(QString::fromLatin1(kCategoryStore)).last()));
  ASSERT_EQ(files.size(), 1);
  EXPECT_EQ(files[0].name, QStringLiteral("image"));
  // Only the file's own name is sent, not the temporary folder it was read from.
  EXPECT_EQ(files[0].fileName, QStringLiteral("hot.png"));
  // Accepted: the form is empty again, the picture forgotten, nothing noticed.
  EXPECT_EQ(add.texts().name, QString());
  EXPECT_FALSE(add.picture().has_value());
  EXPECT_TRUE(ui_.notices.isEmpty());

  CategoryModel held;
  held.id = 4;
  held.name = "کیک";
  held.priority = 2;
  CategoryEditor update(products_, held);
  EXPECT_EQ(update.texts().name, QStringLiteral("کیک"));
  EXPECT_EQ(update.texts().priority, QStringLiteral("2"));
  ASSERT_EQ(send(update), true);
  // The three fields of a new category come first and the id is the fourth.
  auto fields = lastFields(kCategoryUpdate);
  ASSERT_EQ(fields.size(), 4);
  EXPECT_EQ(fields.last(), (QPair<QString, QString>{QStringLiteral("id"), QStringLiteral("4")}));
  // No picture picked: no file part.
  const auto sent = service_.requestsTo(QString::fromLatin1(kCategoryUpdate));
  EXPECT_TRUE(fake::multipartFiles(*fake::readMultipart(sent.last())).isEmpty());
}

TEST_F(MenuDialogsTest, ACategoryThatFailsTheCheckOrIsRefusedKeepsEverything) {
  CategoryEditor editor(products_);
  // One editor serves every round: a refused check leaves it free to send again.
  for (const char* priority : {"۵", "5.5", "-5", "1e1", ""}) {
    editor.texts() = {QStringLiteral("کیک"), QString::fromUtf8(priority)};
    EXPECT_EQ(send(editor), false) << priority;
  }
  editor.texts() = {QStringLiteral("   "), QStringLiteral("3")};
  EXPECT_EQ(send(editor), false);
  // Five bad priorities and one name of spaces alone make six notices, all with the same wording.
  EXPECT_EQ(ui_.notices, QList<QString>(6, QStringLiteral("مشخصات را صحیح وارد کنید")));
  EXPECT_TRUE(service_.requests().isEmpty());

  // From here the check passes and it is the service that refuses, so the message comes from the
  // reply and appears as a snack bar, not as a notice.
  service_.script("POST", QString::fromLatin1(kCategoryStore),
                  fake::Reply::json(422, R"({"errors":[{"code":"name","message":"نام تکراری است"}]})"));
  editor.texts() = {QStringLiteral("کیک"), QStringLiteral("3")};
  files_.setNextFileName(picture("cake.png"));
  editor.pickPicture();
  EXPECT_EQ(send(editor), false);
  EXPECT_EQ(editor.texts().name, QStringLiteral("کیک"));
  EXPECT_EQ(editor.texts().priority, QStringLiteral("3"));
  ASSERT_TRUE(editor.picture().has_value());
  ASSERT_FALSE(ui_.snacks.isEmpty());
  EXPECT_EQ(ui_.snacks.last().text, QStringLiteral("نام تکراری است"));
  EXPECT_FALSE(editor.isSending());

  // A closed file dialog forgets the picked picture.
  files_.setNextCancelled();
  editor.pickPicture();
  EXPECT_FALSE(editor.picture().has_value());
  // The request is recorded even though the dialog was cancelled.
  EXPECT_EQ(files_.requests.last().title, QStringLiteral("تصویر دسته بندی"));
}

TEST_F(MenuDialogsTest, TheAddOnPriceIsSentInTheStoredUnit) {
  struct Case {
    Currency currency;
    const char* typed;
    const char* sent;
  };
  // The stored unit is toman, ten rial each: 2500 typed in rial is sent as "250.0", the same as
  // 250 typed in toman. A whole amount gets ".0", and "12.5" stays as it is.
  const Case cases[] = {{Currency::toman, "250", "250.0"},
                        {Currency::toman, "12.5", "12.5"},
                        {Currency::rial, "2500", "250.0"},
                        {Currency::toman, " 40 ", "40.0"}};
  for (const Case& c : cases) {
    PriceHelper::setCurrency(c.currency);
    AddOnEditor editor(products_);
    editor.texts() = {QStringLiteral("پنیر"), QString::fromUtf8(c.typed)};
    ASSERT_EQ(send(editor), true) << c.typed;
    // The price is expected as JSON text, not as a number, so 250.0 without quotes would fail
    // here.
    EXPECT_EQ(lastJson(kAddOnStore),
              (Json{{"name", "پنیر"},
                    {"price", c.sent},
                    {"translations", ProductRepo::translationsOf(QStringLiteral("پنیر"), QStringLiteral("fa"))}}))
        << c.typed;
    // Accepted: emptied, and the list opens anew.
    EXPECT_EQ(editor.texts().price, QString());
    // The same host records all rounds, hence the last route and not the whole list.
    EXPECT_EQ(ui_.routes.last(), QStringLiteral("replaceAll:/addOnes"));
  }
}

TEST_F(MenuDialogsTest, AnAddOnUpdateShowsTheShownPriceAndSendsItsIdAsTextLast) {
  AddOnModel held;
  held.id = 7;
  held.name = "پنیر";
  // A held price is in toman: 120 fills the field with "120", and with "1200" once the currency is
  // rial.
  held.price = Money::whole(120);
  AddOnEditor editor(products_, held);
  EXPECT_EQ(editor.texts().price, QStringLiteral("120"));
  ASSERT_EQ(send(editor), true);
  const auto sent = service_.requestsTo(QString::fromLatin1(kAddOnUpdate));
  ASSERT_EQ(sent.size(), 1);
  // Checked on the raw body, since the text shows both that the id is last and that it is quoted.
  EXPECT_TRUE(sent[0].body.endsWith(R"("id":"7"})")) << sent[0].body.toStdString();

  PriceHelper::setCurrency(Currency::rial);
  // Needs a new editor, built after the currency was switched.
  EXPECT_EQ(AddOnEditor(products_, held).texts().price, QStringLiteral("1200"));
}

TEST_F(MenuDialogsTest, AnAddOnThatFailsTheCheckOrIsRefusedKeepsTheDialog) {
  AddOnEditor editor(products_);
  editor.texts() = {QStringLiteral("پنیر"), QString()};
  EXPECT_EQ(send(editor), false);
  editor.texts() = {QStringLiteral(" "), QStringLiteral("250")};
  EXPECT_EQ(send(editor), false);
  for (const char* price : {"1,000", "-5", "1e3", "۲۵۰"}) {
    editor.texts() = {QStringLiteral("پنیر"), QString::fromUtf8(price)};
    EXPECT_EQ(send(editor), false) << price;
  }
  // An empty price or a blank name gets the general message; a price that is there but not plain
  // digits gets the price message. That makes two of the first and four of the second, in the
  // order of the sends.
  EXPECT_EQ(ui_.notices,
            (QList<QString>{QStringLiteral("مشخصات را صحیح وارد کنید"), QStringLiteral("مشخصات را صحیح وارد کنید"),
                            AddOnEditor::priceMessage(), AddOnEditor::priceMessage(), AddOnEditor::priceMessage(),
                            AddOnEditor::priceMessage()}));
  EXPECT_TRUE(service_.requests().isEmpty());

  service_.script("POST", QString::fromLatin1(kAddOnStore),
                  fake::Reply::json(422, R"({"errors":[{"code":"price","message":"قیمت نامعتبر"}]})"));
  editor.texts() = {QStringLiteral("پنیر"), QStringLiteral("250")};
  EXPECT_EQ(send(editor), false);
  EXPECT_EQ(editor.texts().name, QStringLiteral("پنیر"));
  EXPECT_EQ(editor.texts().price, QStringLiteral("250"));
  // An accepted add-on opens the list anew, so an empty route list shows that the dialog stayed.
  EXPECT_TRUE(ui_.routes.isEmpty());
  EXPECT_EQ(ui_.snacks.last().text, QStringLiteral("قیمت نامعتبر"));
}

TEST_F(MenuDialogsTest, APressWhileASendRunsIsIgnored) {
  AddOnEditor editor(products_);
  editor.texts() = {QStringLiteral("پنیر"), QStringLiteral("250")};
  // Called directly, not through the helper, so that the reply is still outstanding when the next
  // press comes.
  editor.send();
  EXPECT_TRUE(editor.isSending());
  // The helper's own press posts nothing; its connection catches the finished signal of the first
  // send.
  EXPECT_EQ(send(editor), true);  // the second press waits for the first reply
  EXPECT_EQ(routes_.count(QString::fromLatin1(kAddOnStore)), 1);
}

// ---- What the lists show of a row ----

ProductModel itemWithStatus(std::int64_t id, std::optional<std::int64_t> status) {
  ProductModel p;
  p.id = id;
  p.status = status;
  return p;
}

TEST(MenuLists, ItemsThatAreOnComeFirstInTheListsOrder) {
  const std::vector<ProductModel> items{itemWithStatus(1, 0), itemWithStatus(2, 1), itemWithStatus(3, std::nullopt),
                                        itemWithStatus(4, 1), itemWithStatus(5, 2), itemWithStatus(6, 1),
                                        itemWithStatus(7, 0)};
  // The result holds positions in the list, not ids: ids 2, 4 and 6 have status 1 and sit at 1, 3
  // and 5. A missing status and the value 2 count as off, and both groups keep their original
  // order.
  EXPECT_EQ(onBeforeOff(items), (std::vector<std::uint32_t>{1, 3, 5, 0, 2, 4, 6}));
}

TEST(MenuLists, WordingFollowsTheRestaurantsKind) {
  EXPECT_EQ(productsListWording(0).title, QStringLiteral("لیست تمام غذا ها"));
  EXPECT_EQ(productsListWording(0).addLabel, QStringLiteral("افزودن غذای جدید"));
  // Kind 0 speaks of foods; 1 and 2 share the wording for products.
  for (std::int64_t kind : {1, 2}) {
    EXPECT_EQ(productsListWording(kind).title, QStringLiteral("لیست تمام محصولات"));
    EXPECT_EQ(productsListWording(kind).addLabel, QStringLiteral("افزودن محصول جدید"));
  }
}

TEST(MenuLists, StatusAndPriceSearchesMatchWhatTheColumnsHold) {
  const std::vector<std::optional<std::int64_t>> statuses{1, 0, std::nullopt};
  ColumnValues words = ColumnValues::texts();
  ColumnValues digits = ColumnValues::texts();
  for (const auto& s : statuses) {
    words.appendText(activeText(s));
    digits.appendText(onOffDigit(s));
  }
  auto kept = [](const ColumnValues& values, const char* search) {
    // Every row starts as kept, and the filter clears the ones that do not match.
    std::vector<std::uint8_t> keep(values.size(), 1);
    values.filter(QString::fromUtf8(search), keep);
    return keep;
  };
  // The search matches parts of a text: the word for active is also inside the one for inactive,
  // so all three rows stay. The row without a status reads as inactive.
  EXPECT_EQ(kept(words, "فعال"), (std::vector<std::uint8_t>{1, 1, 1}));
  EXPECT_EQ(kept(words, "غیر"), (std::vector<std::uint8_t>{0, 1, 1}));
  // The digits column answers only to digits, and a missing status does not match "1".
  EXPECT_EQ(kept(digits, "1"), (std::vector<std::uint8_t>{1, 0, 0}));
  EXPECT_EQ(kept(digits, "فعال"), (std::vector<std::uint8_t>{0, 0, 0}));

  PriceHelper::setCurrency(Currency::rial);
  ColumnValues prices = ColumnValues::numbers();
  // In rial 12500 toman is shown as 125000 and 1250 toman as 12500, so the search for 125000 keeps
  // just the first row.
  prices.appendNumber(searchKeyOf(shownAmount(Money::whole(12500))));
  prices.appendNumber(searchKeyOf(shownAmount(Money::whole(1250))));
  EXPECT_EQ(kept(prices, "125000"), (std::vector<std::uint8_t>{1, 0}));
  // This test has no fixture whose TearDown would do it, so the global currency is put back by
  // hand.
  PriceHelper::setCurrency(Currency::toman);
}

TEST(MenuLists, APictureNeedsTheBaseAndTheFileName) {
  // The slash between base and file name is added here. A missing base, a missing name and an
  // empty name each give an empty address.
  EXPECT_EQ(pictureAddress(std::string("https://cdn/p"), std::string("a.png")), QStringLiteral("https://cdn/p/a.png"));
  EXPECT_EQ(pictureAddress(std::nullopt, std::string("a.png")), QString());
  EXPECT_EQ(pictureAddress(std::string("https://cdn/p"), std::nullopt), QString());
  EXPECT_EQ(pictureAddress(std::string("https://cdn/p"), std::string()), QString());
  EXPECT_EQ(deletionBody(5).dump(), R"({"id":5})");
  // The status goes out as a JSON boolean, although rows hold it as a number.
  EXPECT_EQ(statusBody(5, false).dump(), R"({"id":5,"status":false})");
}

}  // namespace
