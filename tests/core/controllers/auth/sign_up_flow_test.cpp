#include "controllers/auth/sign_up_flow.h"
#include "controllers/forms/form_editor.h"
#include "core/controllers/restaurant/restaurant_fixture.h"
#include "util/bidi_text.h"

using namespace restaurant_test;

namespace {

const QString kConfirm = QStringLiteral("/api/v1/vendor/confirm");
const QString kRegister = QStringLiteral("/api/v1/vendor/register");

SignUpFields filled() {
  return {QStringLiteral(" کافه نارنج "), QStringLiteral("تهران"),       QStringLiteral("رضا"),
          QStringLiteral("احمدی"),        QStringLiteral("09121234567"), QStringLiteral("narenj1234"),
          QStringLiteral("narenj1234")};
}

class SignUpFlowTest : public RestaurantFixture {
protected:
  void SetUp() override {
    RestaurantFixture::SetUp();
    setAppClock(&clock_);
  }
  void TearDown() override {
    setAppClock(nullptr);
    RestaurantFixture::TearDown();
  }
  Json lastBody(const QString& path) {
    const auto sent = service_.requestsTo(path);
    return sent.isEmpty() ? Json() : Json::parse(sent.last().body.toStdString());
  }
  // Sends the form and waits for the end of its request.
  void signUp(SignUpFlow& flow, const SignUpFields& fields, const QString& dialCode = QStringLiteral("+98")) {
    flow.send(fields, dialCode);
    ASSERT_TRUE(testing_support::waitUntil([&] { return !flow.isBusy(); }));
  }
  ManualClock clock_;
};

}  // namespace

TEST(SignUpSteps, ChecksInOrderAndTheBody) {
  auto with = [](auto change) {
    SignUpFields f = filled();
    change(f);
    return f;
  };
  const struct {
    const char* name;
    SignUpFields fields;
    const char* message;
  } cases[] = {
      {"differing passwords come first", with([](SignUpFields& f) {
         f.repeatedPassword = QStringLiteral("narenj12345");
         f.restaurantName.clear();
         f.phone.clear();
       }),
       "رمز عبور را به درستی وارد کنید"},
      {"a short password as sign-in refuses it",
       with([](SignUpFields& f) { f.password = f.repeatedPassword = "1234567"; }), "رمز عبور را به درستی وارد کنید"},
      {"no restaurant name", with([](SignUpFields& f) { f.restaurantName = QStringLiteral("  "); }),
       "نام رستوران را به درستی وارد کنید"},
      {"no last name", with([](SignUpFields& f) { f.lastName.clear(); }), "نام و نام خانوادگی را به درستی وارد کنید"},
      {"a phone of a lone 0", with([](SignUpFields& f) { f.phone = QStringLiteral(" 0 "); }),
       "شماره موبایل را به درستی وارد کنید"},
      {"no address is fine", with([](SignUpFields& f) { f.address.clear(); }), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SignUpSteps::check(c.fields), QString::fromUtf8(c.message)) << c.name;

  EXPECT_EQ(
      encodeCompact(SignUpSteps::registrationBody(filled(), QStringLiteral("+98"))),
      R"({"f_name":"رضا","l_name":"احمدی","name":"کافه نارنج","phone":"+989121234567","password":"narenj1234","address":"تهران"})");
  EXPECT_EQ(SignUpSteps::shortTerms(QStringLiteral(" اول\nدوم")), QStringLiteral("اول"));
  EXPECT_EQ(SignUpSteps::shortTerms(QString(400, QLatin1Char('x'))).size(), 300);
}

TEST_F(SignUpFlowTest, SendsTheFullPhoneAndOpensTheConfirmationWithTheLocalNumber) {
  SignUpFlow flow(c());
  signUp(flow, filled());
  EXPECT_EQ(lastBody(kConfirm), Json({{"phone", "+989121234567"}}));
  EXPECT_EQ(ui_.routes, QList<QString>{QStringLiteral("push:/confirm?phoneNumber=9121234567")});
  EXPECT_EQ(c().venue().signUpDetails()["register"]["phone"], "+989121234567");
  ASSERT_EQ(ui_.snacks.size(), 1);  // the service's message
  EXPECT_FALSE(ui_.snacks[0].isError);

  // A second press while the request runs sends nothing.
  flow.send(filled(), QStringLiteral("+98"));
  flow.send(filled(), QStringLiteral("+98"));
  ASSERT_TRUE(testing_support::waitUntil([&] { return !flow.isBusy(); }));
  EXPECT_EQ(service_.requestsTo(kConfirm).size(), 2);

  // The reply is lost after the service took the request: the outcome is
  // unknown, said in red; nothing is sent again and the page stays.
  ui_.routes.clear();
  ui_.snacks.clear();
  service_.setOverride([](const fake::RecordedRequest&) {
    fake::Reply dropped;
    dropped.dropAfterCommit = true;
    return std::optional<fake::Reply>(dropped);
  });
  const auto before = service_.requests().size();
  signUp(flow, filled());
  // It stands on the form in the page's words, not in a fading strip.
  EXPECT_TRUE(ui_.snacks.isEmpty());
  EXPECT_EQ(flow.outcome(), FormEditor::Outcome::Unlisted);
  EXPECT_EQ(flow.outcomeNotice(), unknownSignUpText());
  EXPECT_EQ(service_.requests().size(), before + 1);
  EXPECT_TRUE(ui_.routes.isEmpty());
}

TEST_F(SignUpFlowTest, ConfirmationRingResendTermsAndRegistration) {
  SignUpSteps::storeTerms(c(), QStringLiteral("بند اول\nبند دوم"));
  SignUpFlow signUpFlow(c());
  signUp(signUpFlow, filled());
  SignUpSteps::pageOpened();

  ConfirmFlow flow(c(), QStringLiteral("9121234567"));
  // The number is one left-to-right run in the sentence.
  EXPECT_EQ(flow.instruction(), QStringLiteral("کد ارسال شده به شماره ") +
                                    mezalo::leftToRightRun(QStringLiteral("9121234567")) +
                                    QStringLiteral(" را وارد کنید"));
  // The ring on the clock: 0 at opening, 45 after 45 s.
  EXPECT_EQ(flow.timer().elapsed(), 0);
  clock_.advance(45'000);
  EXPECT_EQ(flow.timer().elapsed(), 45);

  // A new code may be asked for before the ring has run its course: at the
  // local number (the sign-up form sent the full one), once while a request
  // is out; a 200 restarts the ring.
  EXPECT_EQ(service_.requestsTo(kConfirm).size(), 1);
  EXPECT_EQ(lastBody(kConfirm), Json({{"phone", "+989121234567"}}));
  flow.resend();
  EXPECT_TRUE(flow.isResending());
  flow.resend();
  ASSERT_TRUE(testing_support::waitUntil([&] { return !flow.isResending(); }));
  EXPECT_EQ(flow.timer().elapsed(), 0);
  EXPECT_EQ(service_.requestsTo(kConfirm).size(), 2);
  EXPECT_EQ(lastBody(kConfirm), Json({{"phone", "9121234567"}}));

  // 180 at 180 s and no further; a resend then restarts it as well.
  clock_.advance(180'000);
  EXPECT_EQ(flow.timer().elapsed(), 180);
  clock_.advance(60'000);
  EXPECT_EQ(flow.timer().elapsed(), 180);
  EXPECT_EQ(clock_.pendingTimers(), 0u);
  flow.resend();
  ASSERT_TRUE(testing_support::waitUntil([&] { return flow.timer().elapsed() == 0; }));
  EXPECT_EQ(service_.requestsTo(kConfirm).size(), 3);
  EXPECT_EQ(lastBody(kConfirm), Json({{"phone", "9121234567"}}));

  // The terms: the short one, then the whole, then the short again.
  EXPECT_EQ(flow.termsShown(), QStringLiteral("بند اول"));
  EXPECT_EQ(flow.toggleLabel(), QStringLiteral("مطالعه بیشتر"));
  flow.toggleTerms();
  EXPECT_EQ(flow.termsShown(), QStringLiteral("بند اول\nبند دوم"));
  EXPECT_EQ(flow.toggleLabel(), QStringLiteral("نمایش کمتر"));
  flow.toggleTerms();
  EXPECT_EQ(flow.termsShown(), QStringLiteral("بند اول"));

  // Registering needs the box ticked.
  EXPECT_FALSE(flow.canRegister());
  flow.registerVendor(QStringLiteral("1234"));
  EXPECT_TRUE(service_.requestsTo(kRegister).isEmpty());
  flow.setAgreed(true);
  EXPECT_TRUE(flow.canRegister());

  // A wrong code: the service's messages, the tick kept, nothing cleared.
  ui_.snacks.clear();
  flow.registerVendor(QStringLiteral("9999"));
  ASSERT_TRUE(testing_support::waitUntil([&] { return !flow.isBusy(); }));
  ASSERT_FALSE(ui_.snacks.isEmpty());
  EXPECT_TRUE(ui_.snacks.last().isError);
  EXPECT_TRUE(flow.agreed());
  EXPECT_TRUE(SignUpSteps::hasRegistration(c()));

  // Lost replies: a resend's and a registration's notices stand on the page
  // (the restaurant may be registered: sign in first), nothing is sent again
  // and the page stays; a resend's next press ends its notice, and the
  // registration's button then leads to the sign-in page.
  service_.setOverride([](const fake::RecordedRequest&) {
    fake::Reply dropped;
    dropped.dropAfterCommit = true;
    return std::optional<fake::Reply>(dropped);
  });
  ui_.snacks.clear();
  ui_.routes.clear();
  const auto confirms = service_.requestsTo(kConfirm).size();
  flow.resend();
  flow.resend();  // ignored while the first one runs
  ASSERT_TRUE(testing_support::waitUntil([&] { return !flow.isResending(); }));
  EXPECT_EQ(flow.resender().outcome(), FormEditor::Outcome::Unlisted);
  EXPECT_EQ(flow.resender().outcomeNotice(), unknownResendText());
  EXPECT_EQ(service_.requestsTo(kConfirm).size(), confirms + 1);
  const auto registrations = service_.requestsTo(kRegister).size();
  flow.registerVendor(QStringLiteral("1234"));
  EXPECT_FALSE(flow.canRegister()) << "busy: a second press sends nothing";
  flow.registerVendor(QStringLiteral("1234"));
  ASSERT_TRUE(testing_support::waitUntil([&] { return !flow.isBusy(); }));
  EXPECT_EQ(flow.outcome(), FormEditor::Outcome::Unlisted);
  EXPECT_EQ(flow.outcomeNotice(), unknownRegistrationText());
  EXPECT_TRUE(flow.outcomeNotice().contains(QStringLiteral("وارد شوید")));
  EXPECT_EQ(service_.requestsTo(kRegister).size(), registrations + 1);
  EXPECT_TRUE(ui_.snacks.isEmpty());
  EXPECT_TRUE(ui_.routes.isEmpty());
  EXPECT_TRUE(SignUpSteps::hasRegistration(c()));
  // A resend's notice stands until its own next press, the registration's too.
  flow.resend();
  EXPECT_TRUE(flow.resender().outcomeNotice().isEmpty()) << "a press ends its last notice";
  EXPECT_EQ(flow.outcomeNotice(), unknownRegistrationText());
  ASSERT_TRUE(testing_support::waitUntil([&] { return !flow.isResending(); }));
  service_.setOverride({});
  // The page then offers the sign-in page, never a second registration.
  EXPECT_EQ(flow.offerLabel(), signInInsteadLabel());
  flow.registerVendor(QStringLiteral("1234"));
  EXPECT_EQ(service_.requestsTo(kRegister).size(), registrations + 1);
  EXPECT_EQ(ui_.routes, QList<QString>{QStringLiteral("replaceAll:/sign-in")});

  // The code is sent as typed, after the kept body's keys in order.
  ui_.routes.clear();
  ConfirmFlow fresh(c(), QStringLiteral("9121234567"));
  fresh.setAgreed(true);
  fresh.registerVendor(QStringLiteral(" 1234 "));
  ASSERT_TRUE(testing_support::waitUntil([&] { return !fresh.isBusy(); }));
  EXPECT_EQ(
      service_.requestsTo(kRegister).last().body.toStdString(),
      R"({"f_name":"رضا","l_name":"احمدی","name":"کافه نارنج","phone":"+989121234567","password":"narenj1234","address":"تهران","otp":" 1234 "})");
  EXPECT_EQ(ui_.routes, QList<QString>{QStringLiteral("replaceAll:/sign-in")});
  EXPECT_FALSE(SignUpSteps::hasRegistration(c()));

  // A reopened confirmation page has nothing to send.
  ConfirmFlow again(c(), QStringLiteral("9121234567"));
  again.setAgreed(true);
  again.registerVendor(QStringLiteral("1234"));
  EXPECT_FALSE(again.isBusy());
  EXPECT_EQ(service_.requestsTo(kRegister).size(), 3);
  SignUpSteps::pageClosed(c());
}

TEST_F(SignUpFlowTest, LeavingTheSignUpPagesClearsTheBody) {
  SignUpSteps::pageOpened();  // the sign-up page
  SignUpSteps::pageOpened();  // the confirmation page above it
  c().venue().setSignUpDetails(SignUpSteps::kRegisterKey, Json{{"password", "narenj1234"}});
  SignUpSteps::pageClosed(c());  // back from the confirmation page
  EXPECT_TRUE(SignUpSteps::hasRegistration(c()));
  SignUpSteps::pageClosed(c());  // away from the sign-up page
  EXPECT_FALSE(SignUpSteps::hasRegistration(c()));
  EXPECT_EQ(c().venue().signUpDetails().dump().find("narenj1234"), std::string::npos);
}
