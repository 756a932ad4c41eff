// The SMS packages offered on the customer-club page, and the sent SMS list.

#include "api/user_repo.h"
#include "controllers/club/sent_sms_list.h"
#include "controllers/club/sms_plans.h"
#include "controllers/restaurant/user_controller.h"
#include "core/controllers/restaurant/restaurant_fixture.h"
#include "platform/url_opener.h"
#include "reports/order_reports.h"
#include "util/text.h"

namespace restaurant_test {

namespace {

// Passing nullopt as the body makes an area with no text at all, which is a different case from an
// empty list.
InfoAreaModel area(const char* page, std::optional<std::string> body) {
  InfoAreaModel a;
  a.page = page;
  a.josn_body = std::move(body);
  return a;
}

// Five elements of which three are usable: the bare string is skipped, and so is the object
// without sms_count, so plan number 2 comes from the last element. "blue" is not a readable colour
// but does not cost its plan.
const char* kPlans =
    R"([{"plan_number":0,"sms_count":1000,"sms_price":30,"total_price":30000,"color":"#1E88E5","is_custom":false},)"
    R"({"plan_number":1,"sms_count":5000,"sms_price":27,"total_price":135000.5,"color":"blue"},)"
    R"("no plan",{"plan_number":2,"sms_price":25},)"
    R"({"plan_number":2,"sms_count":2000,"sms_price":25,"total_price":50000,"color":"#8e24aa","is_custom":true}])";

}  // namespace

TEST(SmsPlans, TheOfferIsReadFromTheFirstAreaOfTheSettingsPage) {
  struct Case {
    const char* name;
    std::vector<InfoAreaModel> areas;
    std::vector<std::int64_t> planNumbers;
  };
  // The first row holds two crmConfig areas. The empty list in the second would give no plans, so
  // getting 0, 1 and 2 proves that the first is used. The other rows each break one step of the
  // reading and must give an empty offer, not an error.
  const std::vector<Case> cases{
      {"plans", {area("dashboard", "[]"), area("crmConfig", kPlans), area("crmConfig", "[]")}, {0, 1, 2}},
      {"no area", {area("dashboard", kPlans)}, {}},
      {"no text", {area("crmConfig", std::nullopt)}, {}},
      {"not a list", {area("crmConfig", R"({"plan_number":0})")}, {}},
      {"not JSON", {area("crmConfig", "[{")}, {}},
  };
  for (const Case& k : cases) {
    std::vector<std::int64_t> numbers;
    for (const SmsPlan& p : readSmsPlans(k.areas)) numbers.push_back(p.planNumber);
    EXPECT_EQ(numbers, k.planNumbers) << k.name;
  }
  const auto plans = readSmsPlans({area("crmConfig", kPlans)});
  ASSERT_EQ(plans.size(), 3u);
  // The six hex digits become the lower three bytes and FF is put in front as full opacity. Letter
  // case does not matter, as the third plan shows.
  EXPECT_EQ(plans[0].argb, 0xFF1E88E5u);
  EXPECT_EQ(plans[1].argb, std::nullopt);  // the card takes the theme's primary colour
  EXPECT_EQ(plans[2].argb, 0xFF8E24AAu);
  EXPECT_FALSE(plans[1].isCustom);  // is_custom missing
  EXPECT_TRUE(plans[2].isCustom);
  EXPECT_EQ(plans[1].totalPrice, Money::parse("135000.5"));
  // These have five digits, no hash, a letter that is not hex, and eight digits. Only a hash
  // followed by exactly six hex digits is accepted.
  for (const char* bad : {"#1E88E", "1E88E5", "#1E88EG", "#1E88E5FF"})
    EXPECT_EQ(planColour(Json(bad)), std::nullopt) << bad;
}

TEST(SmsPlans, ACardShowsItsPackageAndBuysWhatItShows) {
  const QUrl site(QStringLiteral("https://mezalo.example/"));
  RecordingUrlOpener opener;
  RecordingUiHost ui;
  // The opener and the UI host are global pointers to locals of this test, so both are reset to
  // null before the locals go away.
  setUrlOpener(&opener);
  setUiHost(&ui);
  const auto plans = readSmsPlans({area("crmConfig", kPlans)});

  SmsPlanCard fixed(plans[0]);
  // The title counts from one while plan_number counts from zero, so plan 0 is shown as 1. The
  // purchase link below keeps the 0.
  EXPECT_EQ(fixed.title(), QStringLiteral("طرح 1"));
  EXPECT_EQ(fixed.countText(), QStringLiteral("تعداد پیامک : 1000"));
  EXPECT_EQ(fixed.priceText(), QStringLiteral("قیمت هر پیامک: 30"));
  EXPECT_EQ(fixed.totalText(), QStringLiteral("قیمت کل: 30,000 تومان"));
  EXPECT_FALSE(fixed.setTypedCount(QStringLiteral("9000")));  // not custom: its own count
  EXPECT_TRUE(fixed.buy(site, 12));

  EXPECT_EQ(opener.opened,
            QList<QUrl>{QUrl(QStringLiteral("https://mezalo.example/api/sms_purches?plan=0&count=1000&rest_id=12"))});
  EXPECT_TRUE(ui.snacks.isEmpty());

  // The opener now reports failure, so buy returns false and tells the user through an error snack
  // bar.
  opener.answer = false;
  EXPECT_FALSE(fixed.buy(site, 12));
  ASSERT_EQ(ui.snacks.size(), 1);
  EXPECT_EQ(ui.snacks.front().text, QStringLiteral("امکان باز کردن آدرس وجود ندارد"));
  EXPECT_TRUE(ui.snacks.front().isError);
  setUrlOpener(nullptr);
  setUiHost(nullptr);
}

// The custom count, typed one text after another: 2000 and more is taken
// (the count and the total, the price of one message 25); below 2000 the
// package keeps the last count taken, and "خرید" buys that count.
TEST(SmsPlans, ACustomCountFromTwoThousandIsTakenAndASmallerOneKeepsTheLast) {
  const QUrl site(QStringLiteral("https://mezalo.example/"));
  RecordingUrlOpener opener;
  RecordingUiHost ui;
  setUrlOpener(&opener);
  setUiHost(&ui);
  // Index 2 is the plan marked is_custom. The field starts with the package's own count, 2000,
  // which is exactly the minimum and so not below it.
  SmsPlanCard custom(readSmsPlans({area("crmConfig", kPlans)})[2]);
  EXPECT_EQ(custom.typedCount(), QStringLiteral("2000"));
  EXPECT_FALSE(custom.typedBelowMinimum());
  struct Step {
    const char* typed;
    bool taken;
    std::int64_t count;  // the package's count afterwards
    const char* total;
    bool belowMinimum;
  };
  // The steps run in order on one card, so a refused text shows the count left by an earlier step:
  // 2500 gives 2500 × 25 = 62,500, and 1999 leaves both figures standing. Empty text and "0" count
  // as below the minimum.
  const Step steps[] = {
      {"2500", true, 2500, "62,500", false},           {"1999", false, 2500, "62,500", true},
      {"2000", true, 2000, "50,000", false},           {"1500", false, 2000, "50,000", true},
      {"3000000", true, 3000000, "75,000,000", false}, {"", false, 3000000, "75,000,000", true},
      {"0", false, 3000000, "75,000,000", true},       {"2001", true, 2001, "50,025", false},
  };
  QList<QUrl> bought;
  for (const Step& k : steps) {
    SCOPED_TRACE(k.typed);
    EXPECT_EQ(custom.setTypedCount(QString::fromUtf8(k.typed)), k.taken);
    // The field keeps what was typed even when it is refused; only the plan's count holds back.
    EXPECT_EQ(custom.typedCount(), QString::fromUtf8(k.typed));
    EXPECT_EQ(custom.plan().smsCount, k.count);
    EXPECT_EQ(custom.countText(), QStringLiteral("تعداد پیامک : ") + QString::number(k.count));
    EXPECT_EQ(custom.totalText(), QStringLiteral("قیمت کل: ") + QString::fromUtf8(k.total) + QStringLiteral(" تومان"));
    EXPECT_EQ(custom.typedBelowMinimum(), k.belowMinimum);
    // Buying is always offered: it buys the count the package holds.
    EXPECT_TRUE(custom.buy(site, 12));
    bought << QUrl(QStringLiteral("https://mezalo.example/api/sms_purches?plan=2&count=%1&rest_id=12").arg(k.count));
  }
  EXPECT_EQ(opener.opened, bought);
  EXPECT_TRUE(ui.snacks.isEmpty());
  setUrlOpener(nullptr);
  setUiHost(nullptr);
}

// Fixture with three people and four messages, each odd in its own way: 305 went to a deleted
// person, 303 has no sending time and 302 has no text.
class SentSmsList : public RestaurantFixture {
protected:
  void SetUp() override {
    RestaurantFixture::SetUp();
    // A fatal failure in the base set-up only returns from that function, so it is checked here
    // before its database and client are used.
    if (HasFatalFailure()) return;
    people_ = std::make_unique<UserController>(userRepo_, db_);
    insert("users", Json{{"id", 501}, {"f_name", "مریم"}, {"l_name", "احمدی"}, {"deleted", 0}});
    insert("users", Json{{"id", 502}, {"f_name", "علی"}, {"deleted", 0}});
    insert("users", Json{{"id", 503}, {"f_name", "سارا"}, {"l_name", "نوری"}, {"deleted", 1}});
    ASSERT_TRUE(people_->getUsers().has_value());
    // The rows are inserted out of id order, so the order the tests expect has to come from the
    // list itself.
    const std::vector<Json> rows{
        Json{{"id", 301}, {"user_id", 501}, {"message", "تولدتان مبارک"}, {"created_at", "2024-03-19T20:00:00.000Z"}},
        Json{{"id", 305}, {"user_id", 503}, {"message", "دلتنگ شما هستیم"}, {"created_at", "2024-03-20T08:30:15.000Z"}},
        Json{{"id", 303}, {"user_id", 502}, {"message", "بازگشت پول"}},
        Json{{"id", 302}, {"user_id", 501}, {"created_at", "2024-03-21T09:00:00.000Z"}},
    };
    for (const Json& r : rows) insert("smses", r);
  }
  // Returns the ids of one page in shown order. A failed query records a failure and gives an
  // empty list, so the comparison in the caller fails too.
  std::vector<std::int64_t> ids(const ListPageQuery& q) {
    auto page = sentSmsPage(c().club(), *people_, q);
    EXPECT_TRUE(page.has_value());
    std::vector<std::int64_t> out;
    if (page)
      for (const auto& r : page->rows) out.push_back(r.sms.id.value_or(0));
    return out;
  }
  UserRepo userRepo_{client_};
  std::unique_ptr<UserController> people_;
};

TEST_F(SentSmsList, NewestFirstWithNamesDatesAndMessages) {
  auto page = sentSmsPage(c().club(), *people_, {});
  ASSERT_TRUE(page.has_value());
  ASSERT_EQ(page->rows.size(), 4u);
  EXPECT_EQ(page->total, 4);
  const auto& rows = page->rows;
  // Newest means highest id, not latest time: 302 was sent a day after 305 yet comes third.
  EXPECT_EQ(rows[0].sms.id, 305);
  EXPECT_EQ(rows[0].person, QStringLiteral("کاربر وجود ندارد"));  // deleted
  EXPECT_EQ(rows[0].date, QStringLiteral("1403/1/1"));
  EXPECT_EQ(rows[1].sms.id, 303);
  // This person has no last name, and the space that joins the two names remains.
  EXPECT_EQ(rows[1].person, QStringLiteral("علی "));
  // A message without created_at shows today's date, with the offline text in place of a time.
  EXPECT_EQ(rows[1].date, qstr(jalaliText(jalaliToday())));
  EXPECT_EQ(rows[1].time, QStringLiteral("آفلاین"));
  EXPECT_EQ(rows[2].message, QString());
  EXPECT_EQ(rows[3].person, QStringLiteral("مریم احمدی"));
  EXPECT_EQ(rows[3].message, QStringLiteral("تولدتان مبارک"));
}

TEST_F(SentSmsList, SearchAndSortFollowTheShownTexts) {
  using C = SentSmsColumn;
  // Builds a query that searches or sorts one column. The search list has one slot per column,
  // indexed by the enum value, and a slot left empty does not filter.
  auto query = [](C column, const char* search, SortOrder order) {
    ListPageQuery q;
    q.search = {QString(), QString(), QString()};
    if (search) q.search[static_cast<std::size_t>(column)] = QString::fromUtf8(search);
    if (order != SortOrder::none) {
      q.sortColumn = static_cast<int>(column);
      q.sortOrder = order;
    }
    return q;
  };
  struct Case {
    const char* name;
    ListPageQuery q;
    std::vector<std::int64_t> ids;
  };
  // By time the dated rows run 19, 20 and 21 March, giving 301, 305 and 302, and undated 303 comes
  // last. When names are sorted, 302 stays before 301 in both directions, so descending is not
  // simply the ascending list reversed.
  const std::vector<Case> cases{
      {"part of a name", query(C::Person, "مریم", SortOrder::none), {302, 301}},
      {"the missing person's text", query(C::Person, "وجود", SortOrder::none), {305}},
      // Texts sort by character code, as every list does (ک, U+06A9, comes
      // after م, U+0645); the missing person sorts by its shown text, and the
      // two messages to one person keep the list's order.
      {"names ascending", query(C::Person, nullptr, SortOrder::inc), {303, 302, 301, 305}},
      {"names descending", query(C::Person, nullptr, SortOrder::dec), {305, 302, 301, 303}},
      {"time ascending, undated last", query(C::Sent, nullptr, SortOrder::inc), {301, 305, 302, 303}},
      {"message", query(C::Message, "مبارک", SortOrder::none), {301}},
  };
  for (const Case& k : cases) EXPECT_EQ(ids(k.q), k.ids) << k.name;
}

}  // namespace restaurant_test
