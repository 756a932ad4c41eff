/*
 * Carries a new restaurant from the sign-up form to its registration. `SignUpFlow` keeps the
 * registration body in the restaurant's sign-up details and asks for a confirmation code;
 * `ConfirmFlow` reads that body back, adds the code and sends it. The body is the state the two
 * pages share, and a count of open pages decides when it is dropped. `CountUpTimer` drives the
 * ring, which a successful `ConfirmResend` starts over.
 */
#include "controllers/auth/sign_up_flow.h"

#include <algorithm>

#include "api/api_client.h"
#include "api/api_response.h"
#include "api/restaurant_repo.h"
#include "controllers/auth/sign_in_steps.h"
#include "controllers/forms/form_editor.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "platform/ui_host.h"
#include "routes/route_helper.h"
#include "util/bidi_text.h"

namespace mezalo {

namespace {

// One count for the whole process, so each `pageOpened` needs its matching `pageClosed`; a missed
// close would keep the password in memory.
int g_openPages = 0;

std::string utf8(const QString& text) { return text.toStdString(); }

// Reads the {"value": text} shape that `storeTerms` writes. A missing entry, a null one or a value
// that is not text gives an empty string, so callers need no check of their own.
QString detailValue(const RestaurantController& restaurant, const char* key) {
  const Json& details = restaurant.venue().signUpDetails();
  const auto entry = details.find(key);
  if (entry == details.end() || !entry->is_object()) return {};
  const auto value = entry->find("value");
  if (value == entry->end() || !value->is_string()) return {};
  return QString::fromStdString(value->get<std::string>());
}

// The service was not reached (a reply lost on the way is the protocol's to
// say, in a notice that stands).
void showUnreachable(const ApiResponse&) { showCustomSnackBar(ApiClient::noInternetMessage(), true); }

}  // namespace

QString unknownSignUpText() {
  return QStringLiteral(
      "پاسخ سرور نرسید و معلوم نیست کد تایید فرستاده شد یا نه. اگر پیامکی رسید، آن را در صفحه "
      "بعد وارد کنید؛ وگرنه دوباره بفرستید.");
}

QString unknownResendText() {
  return QStringLiteral(
      "پاسخ سرور نرسید و معلوم نیست کد دوباره فرستاده شد یا نه. چند لحظه پیامک‌ها را ببینید، "
      "پیش از آنکه دوباره بخواهید.");
}

// Tells the user to sign in with the same number and password first, because registering again
// would create another restaurant.
QString unknownRegistrationText() {
  return QStringLiteral(
      "پاسخ سرور نرسید و معلوم نیست ثبت نام انجام شد یا نه. ثبت نام دوباره رستوران دیگری می‌سازد: با همین "
      "شماره و رمز عبور وارد شوید، و اگر ورود نشد از صفحه ورود دوباره ثبت نام کنید.");
}

QString signInInsteadLabel() { return QStringLiteral("رفتن به صفحه ورود"); }

// Returns the message itself, not a translation key as `SignInSteps::checkFields` does. A mismatch
// and a short password share one message; both entries are trimmed before they are compared, so
// "secret12 " matches "secret12".
QString SignUpSteps::check(const SignUpFields& f) {
  const QString password = f.password.trimmed();
  if (password != f.repeatedPassword.trimmed() || password.size() < kMinPassword)
    return QStringLiteral("رمز عبور را به درستی وارد کنید");
  if (f.restaurantName.trimmed().isEmpty()) return QStringLiteral("نام رستوران را به درستی وارد کنید");
  if (f.firstName.trimmed().isEmpty() || f.lastName.trimmed().isEmpty())
    return QStringLiteral("نام و نام خانوادگی را به درستی وارد کنید");
  // Tests the number after the phone rule, so a lone "0", which that rule reduces to nothing, is
  // refused too.
  if (SignInSteps::localPhone(f.phone).isEmpty()) return QStringLiteral("شماره موبایل را به درستی وارد کنید");
  return {};
}

// Does not validate: `SignUpFlow::send` builds the body before the check has run and stores it
// only when the request is posted. The repeated password is left out.
Json SignUpSteps::registrationBody(const SignUpFields& f, const QString& dialCode) {
  Json body = Json::object();
  body["f_name"] = utf8(f.firstName.trimmed());
  body["l_name"] = utf8(f.lastName.trimmed());
  body["name"] = utf8(f.restaurantName.trimmed());
  body["phone"] = utf8(SignInSteps::fullPhone(dialCode, f.phone));
  body["password"] = utf8(f.password.trimmed());
  body["address"] = utf8(f.address.trimmed());
  return body;
}

// Trimming before the search keeps leading blank lines from giving an empty paragraph, and
// trimming again removes what stood before the line break: "\n\nA \nB" gives "A". A first
// paragraph of 301 characters is cut to 300.
QString SignUpSteps::shortTerms(const QString& terms) {
  QString first = terms.trimmed();
  const qsizetype end = first.indexOf(QLatin1Char('\n'));
  if (end >= 0) first = first.left(end).trimmed();
  if (first.size() > kShortTermsChars) first = first.left(kShortTermsChars);
  return first;
}

// Both entries are written or removed together, so the short text cannot outlast the full one.
// Terms made only of blanks count as none.
void SignUpSteps::storeTerms(RestaurantController& restaurant, const QString& terms) {
  if (terms.trimmed().isEmpty()) {
    restaurant.venue().setSignUpDetails(kTermsKey, Json());
    restaurant.venue().setSignUpDetails(kShortTermsKey, Json());
    return;
  }
  restaurant.venue().setSignUpDetails(kTermsKey, Json{{"value", utf8(terms)}});
  restaurant.venue().setSignUpDetails(kShortTermsKey, Json{{"value", utf8(shortTerms(terms))}});
}

void SignUpSteps::pageOpened() { ++g_openPages; }

// With the sign-up and confirmation pages both open the count is 2: closing one leaves 1 and the
// body stays, closing the other clears it. The guard keeps an unmatched close from making the
// count negative, which would upset later pages.
void SignUpSteps::pageClosed(RestaurantController& restaurant) {
  if (g_openPages > 0) --g_openPages;
  if (g_openPages == 0) clearRegistration(restaurant);
}

void SignUpSteps::clearRegistration(RestaurantController& restaurant) {
  restaurant.venue().setSignUpDetails(kRegisterKey, Json());
}

// Asks for an object and not just for the key, so a null entry also counts as no registration.
bool SignUpSteps::hasRegistration(const RestaurantController& restaurant) {
  const Json& details = restaurant.venue().signUpDetails();
  const auto entry = details.find(kRegisterKey);
  return entry != details.end() && entry->is_object();
}

// ---- Sign-up ------------------------------------------------------------------

SignUpFlow::SignUpFlow(RestaurantController& restaurant, QObject* parent)
    : FormEditor(FormId::SignUp, parent), restaurant_(restaurant) {}

// The check refers to the caller's `fields` and so must run before this call returns; the later
// handlers own copies of the body and the local number.
void SignUpFlow::send(const SignUpFields& fields, const QString& dialCode) {
  const QString local = SignInSteps::localPhone(fields.phone);
  runSend({
      .check = [&fields] { return FormRefusal::snackBar(SignUpSteps::check(fields)); },
      .post =
          [this, body = SignUpSteps::registrationBody(fields, dialCode)](ReplyHandler done) {
            // Stored before the request goes out, so the confirmation page finds it as soon as it
            // opens. A refused request leaves it in place until the next send overwrites it or the
            // last page closes. The request uses the full number from the body, while the route
            // gets the local one.
            restaurant_.venue().setSignUpDetails(SignUpSteps::kRegisterKey, body);
            restaurant_.repo().confirmPhone(Json{{"phone", body["phone"]}}, this, std::move(done),
                                            /*showResponce=*/true);
          },
      .leave = [local] { uiHost().pushRoute(RouteHelper::getConfirmRoute(local)); },
      // The repository shows the service's answer; here only a reply that
      // never came.
      .show =
          [](const ApiResponse& response) {
            if (response.isUnreachable()) showUnreachable(response);
          },
      .accepts = [](const ApiResponse& response) { return response.isOk(); },
      // A second request sends another code: harmless.
      .record = SentRecord::repeatHarmless(unknownSignUpText()),
  });
}

// ---- The ring -------------------------------------------------------------------

CountUpTimer::CountUpTimer(int durationSeconds, QObject* parent) : QObject(parent), duration_(durationSeconds) {
  // Starts the count at construction. The `ticked(0)` sent here comes before anyone can connect,
  // so a view has to read `elapsed()` for its first value.
  restart();
}

CountUpTimer::~CountUpTimer() {
  // A `timer_` of 0 means that no tick is pending.
  if (timer_) appClock().cancel(timer_);
}

// Cancels the pending tick first, otherwise the old chain of ticks would run beside the new one.
// The start time has to be set before `schedule`, which computes each due time from it.
void CountUpTimer::restart() {
  if (timer_) appClock().cancel(timer_);
  timer_ = 0;
  startMs_ = appClock().nowMs();
  elapsed_ = 0;
  Q_EMIT ticked(elapsed_);
  schedule();
}

void CountUpTimer::schedule() {
  // Ends the chain at the bound; a duration of 0 or less never ticks and is finished at once.
  if (elapsed_ >= duration_) return;
  // The next whole second from the start, so late ticks never drift.
  const std::int64_t due = startMs_ + std::int64_t(elapsed_ + 1) * 1000;
  // With a start at 10000 ms and 2 seconds elapsed, the next tick is due at 13000; asked at 12050,
  // it waits 950 ms. An overdue tick gets a delay of 0, not a negative one.
  timer_ = appClock().callLater(std::max<std::int64_t>(0, due - appClock().nowMs()), this, [this] {
    // This id is used up, so a later restart or the destructor must not cancel it.
    timer_ = 0;
    const std::int64_t passed = (appClock().nowMs() - startMs_) / 1000;
    // A late tick catches up: 5400 ms after the start, a count of 2 jumps to 5. An early one at
    // 2990 ms still moves on to 3, so the count grows with each tick. The bound caps the result,
    // so the last tick equals the duration exactly, which `ConfirmFlow` relies on.
    elapsed_ = int(std::min<std::int64_t>(duration_, std::max<std::int64_t>(elapsed_ + 1, passed)));
    Q_EMIT ticked(elapsed_);
    schedule();
  });
}

// ---- Confirmation ------------------------------------------------------------------

ConfirmResend::ConfirmResend(RestaurantController& restaurant, QObject* parent)
    : FormEditor(FormId::ConfirmResend, parent), restaurant_(restaurant) {}

// Sends `phone` as given, without applying the phone rule. `restarted` is tied to an accepted
// reply, so a refused or lost one leaves the ring as it was.
void ConfirmResend::send(const QString& phone, std::function<void()> restarted) {
  runSend({
      .post =
          [this, phone](ReplyHandler done) {
            restaurant_.repo().confirmPhone(Json{{"phone", utf8(phone)}}, this, std::move(done));
          },
      .accepted = std::move(restarted),
      .show =
          [](const ApiResponse& response) {
            if (response.isUnreachable()) showUnreachable(response);
          },
      .accepts = [](const ApiResponse& response) { return response.isOk(); },
      .record = SentRecord::repeatHarmless(unknownResendText()),
  });
}

// The ring starts counting as soon as this object exists. The short terms are read once here,
// whereas the full ones are looked up when the user opens them.
ConfirmFlow::ConfirmFlow(RestaurantController& restaurant, QString phoneNumber, QObject* parent)
    : FormEditor(FormId::Registration, parent),
      restaurant_(restaurant),
      phone_(std::move(phoneNumber)),
      timer_(kResendSeconds),
      resend_(restaurant),
      shortTerms_(detailValue(restaurant, SignUpSteps::kShortTermsKey)) {
  // Only the tick that reaches the bound, 180, is passed on as `changed`; a view that draws each
  // second has to connect to `timer()` itself.
  connect(&timer_, &CountUpTimer::ticked, this, [this](int elapsed) {
    if (elapsed == timer_.duration()) Q_EMIT changed();
  });
  // Lets a view that listens only to this object notice when `isResending` turns on or off.
  connect(&resend_, &FormEditor::changed, this, &FormEditor::changed);
}

QString ConfirmFlow::instruction() const {
  // The number as typed ("+98..." too) reads left to right in the sentence.
  return QStringLiteral("کد ارسال شده به شماره ") + leftToRightRun(phone_) + QStringLiteral(" را وارد کنید");
}

// An empty `fullTerms_` doubles as the flag for the short view; `toggleLabel` and `toggleTerms`
// test the same thing, so text and label stay in step.
QString ConfirmFlow::termsShown() const { return fullTerms_.isEmpty() ? shortTerms_ : fullTerms_; }

QString ConfirmFlow::toggleLabel() const {
  return fullTerms_.isEmpty() ? QStringLiteral("مطالعه بیشتر") : QStringLiteral("نمایش کمتر");
}

// When no full terms are stored the lookup gives an empty text, so the page stays on the short
// view with its label unchanged.
void ConfirmFlow::toggleTerms() {
  if (!fullTerms_.isEmpty())
    fullTerms_.clear();
  else
    fullTerms_ = detailValue(restaurant_, SignUpSteps::kTermsKey);
  Q_EMIT changed();
}

void ConfirmFlow::setAgreed(bool agreed) {
  // An unchanged value sends no signal, so a checkbox that writes back what it was just given
  // cannot start a loop.
  if (agreed_ == agreed) return;
  agreed_ = agreed;
  Q_EMIT changed();
}

void ConfirmFlow::resend() {
  // The local number, as the page shows it; the sign-up form's first request
  // sent the full one.
  resend_.send(phone_, [this] { timer_.restart(); });
}

void ConfirmFlow::registerVendor(const QString& code) {
  // Repeats the button's condition, so a call that bypasses the button can neither skip the
  // agreement nor start a second registration.
  if (!canRegister()) return;
  const Json& details = restaurant_.venue().signUpDetails();
  const auto kept = details.find(SignUpSteps::kRegisterKey);
  if (kept == details.end() || !kept->is_object()) return;
  // A copy, so the code never enters the kept body. After a refusal the body is still there
  // without `otp`, and another code can be tried; it is cleared only once the service has accepted
  // the registration.
  Json body = *kept;
  body["otp"] = utf8(code);
  // A later send of the page ends what a lost resend said.
  resend_.endOutcome();
  runSend({
      .post = [this, body = std::move(body)](
                  ReplyHandler done) { restaurant_.repo().registerVendor(body, this, std::move(done)); },
      .accepted = [this] { SignUpSteps::clearRegistration(restaurant_); },
      .leave = [] { uiHost().replaceAllRoutes(QStringLiteral("/sign-in")); },
      // The repository shows the service's answer; here only a reply that
      // never came.
      .show =
          [](const ApiResponse& response) {
            if (response.isUnreachable()) showUnreachable(response);
          },
      .accepts = [](const ApiResponse& response) { return response.isOk(); },
      // The restaurant may be registered: signing in tells, a second
      // registration would not. No list to look in before sign-in: the
      // page offers the sign-in page, not a second registration.
      .record = SentRecord::unlisted(
          unknownRegistrationText(),
          SentRecord::Instead{signInInsteadLabel(), [] { uiHost().replaceAllRoutes(QStringLiteral("/sign-in")); }}),
  });
}

}  // namespace mezalo
