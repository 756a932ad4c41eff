/*
 * Table tests for the decisions around the sign-in form, with no service or fixture: which field
 * error to show, which phone number to send and where each answer leads. Each function maps plain
 * values to a result, so a new rule needs only a new row.
 */
#include <gtest/gtest.h>

#include "controllers/auth/sign_in_steps.h"
#include "routes/route_helper.h"

using namespace mezalo;
using Kind = SignInSteps::Outcome::Kind;

// The result is the key of the first problem, or empty when there is none; with both fields blank
// the phone is named. Seven characters are refused and eight accepted, while a phone of "0" passes
// because only emptiness is checked here.
TEST(SignInSteps, FieldChecksInOrder) {
  struct Case {
    QString phone, password, key;
  };
  const Case cases[] = {
      {"", "", "enter_phone_number"},       {"", "12345678", "enter_phone_number"},
      {"9121234567", "", "enter_password"}, {"9121234567", "1234567", "password_should_be"},
      {"9121234567", "12345678", ""},       {"0", "رمز‌عبور۱۲", ""},  // characters, not bytes, are counted
  };
  for (const Case& c : cases)
    EXPECT_EQ(SignInSteps::checkFields(c.phone, c.password), c.key) << c.password.toStdString();
}

// Sign-in, sign-up and the staff editor send the same number for the same
// typing: one leading 0 goes, blanks go, "+98" stands in for no code.
TEST(SignInSteps, OnePhoneRule) {
  // Just one zero goes: "009121234567" becomes "09121234567" and is sent as "+9809121234567". An
  // empty number leaves the bare dial code.
  const struct {
    const char *dialCode, *typed, *sent;
  } cases[] = {
      {"+98", "09121234567", "+989121234567"},   {"+98", " 9121234567 ", "+989121234567"},
      {"+98", "009121234567", "+9809121234567"}, {"", "09121234567", "+989121234567"},
      {"+44", "07700900123", "+447700900123"},   {"+98", "", "+98"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SignInSteps::fullPhone(QString::fromUtf8(c.dialCode), QString::fromUtf8(c.typed)),
              QString::fromUtf8(c.sent))
        << c.typed;
  EXPECT_EQ(SignInSteps::localPhone(QStringLiteral(" 09121234567")), QStringLiteral("9121234567"));
}

TEST(SignInSteps, WhereEachResultLeads) {
  const QString phone = QStringLiteral("+989121234567");
  const QString backup =
      QStringLiteral(R"({"is_phone_verified":1,"download_url":"https://files.example/b 1.zip?x=1&y=2"})");
  // The plus sign is escaped as %2B because a bare one in a query may be read as a space.
  const QString verification = QStringLiteral("/verification?page=%2Fsign-up&number=%2B989121234567&token=&rest_id=7");
  struct Case {
    const char* name;
    ResponseModel result;
    bool customerVerification;
    SignInSteps::Outcome expected;
  };
  // An expected outcome lists kind, text, route and a flag that is true only in the dashboard
  // rows. With verification off, even a backup leads to the verification page.
  const Case cases[] = {
      {"failure shows the service's text",
       {false, "رمز عبور اشتباه است"},
       true,
       {Kind::ShowError, "رمز عبور اشتباه است", {}, false}},
      {"406 stays", {true, "signUp"}, true, {}},
      {"backup with verification on: the first-run import",
       {true, backup},
       true,
       {Kind::Leave, {}, RouteHelper::getInstallationRoute("https://files.example/b 1.zip?x=1&y=2"), false}},
      {"backup with verification off", {true, backup}, false, {Kind::Leave, {}, verification, false}},
      {"no backup, verification on: the dashboard",
       {true, "1"},
       true,
       {Kind::Leave, {}, "/?from-splash=false&rest_id=7&first_launch=true", true}},
      {"a message that is no JSON at all",
       {true, "true-ish"},
       true,
       {Kind::Leave, {}, "/?from-splash=false&rest_id=7&first_launch=true", true}},
      {"a JSON list is no object",
       {true, "[1]"},
       true,
       {Kind::Leave, {}, "/?from-splash=false&rest_id=7&first_launch=true", true}},
      {"no backup, verification off", {true, "0"}, false, {Kind::Leave, {}, verification, false}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SignInSteps::afterSignIn(c.result, c.customerVerification, phone, 7), c.expected) << c.name;
  // The route of the first-run page decodes back to the address as sent.
  const auto parsed = RouteHelper::parseRoute(SignInSteps::afterSignIn({true, backup}, true, phone, 7).route);
  // The address contains its own "?" and "&", so without escaping "y=2" would split off as a
  // separate parameter.
  EXPECT_EQ(parsed.path, QStringLiteral("/installation"));
  EXPECT_EQ(parsed.text(QStringLiteral("download_url")), QStringLiteral("https://files.example/b 1.zip?x=1&y=2"));
}
