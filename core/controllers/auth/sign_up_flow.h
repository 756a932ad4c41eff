#pragma once

// Registering a new restaurant: the sign-up form's checks and registration
// body, the confirmation request, and the phone confirmation page's state
// (the count-up ring, the resend rule, the terms, the register request).
// The registration body holds the password in the clear: it lives in
// RestaurantController's sign-up details only while a sign-up page is open
// and is cleared after a registration the service accepted. It never goes
// into a route or a log line.

#include <QObject>
#include <QString>
#include <functional>

#include "controllers/forms/form_editor.h"
#include "platform/clock.h"
#include "util/json.h"

namespace mezalo {

class RestaurantController;
struct ApiResponse;

struct SignUpFields {
  QString restaurantName;
  QString address;
  QString firstName;
  QString lastName;
  QString phone;
  QString password;
  QString repeatedPassword;
};

namespace SignUpSteps {

inline constexpr int kMinPassword = 8;
inline constexpr int kShortTermsChars = 300;
inline constexpr const char* kRegisterKey = "register";
inline constexpr const char* kTermsKey = "vendor_term_and_services";
inline constexpr const char* kShortTermsKey = "vendor_term_and_services_short";

// The message of the first check the trimmed fields fail, or "" when the
// form may be sent. The password comes first (it must match its repeat and
// have at least 8 characters, as sign-in asks), then the restaurant's name,
// the owner's names, the phone. The address may stay empty.
QString check(const SignUpFields& fields);
// `f_name`, `l_name`, `name`, `phone` (the one phone rule), `password`,
// `address`, in this order, every value trimmed.
Json registrationBody(const SignUpFields& fields, const QString& dialCode);
// The first paragraph of `terms`, at most 300 characters.
QString shortTerms(const QString& terms);
// Fills the sign-up details' two terms entries ({"value": text}) from the
// configuration's terms; removes them when there are none.
void storeTerms(RestaurantController& restaurant, const QString& terms);

// The registration body kept for the confirmation page lives while a sign-up
// page is open: each page counts itself in and out, and the last one out
// clears it.
void pageOpened();
void pageClosed(RestaurantController& restaurant);
void clearRegistration(RestaurantController& restaurant);
bool hasRegistration(const RestaurantController& restaurant);

}  // namespace SignUpSteps

// The sign-up form's send: the checks (the first failure in a red snack
// bar), the body kept under "register", the confirmation request with its
// reply shown, and on 200 the confirmation page pushed with the local number;
// through the form protocol (`FormEditor::runSend`).
class SignUpFlow : public FormEditor {
  Q_OBJECT
public:
  explicit SignUpFlow(RestaurantController& restaurant, QObject* parent = nullptr);

  bool isBusy() const { return isSending(); }
  // Ignored while a request runs.
  void send(const SignUpFields& fields, const QString& dialCode);

private:
  RestaurantController& restaurant_;
};

// Seconds elapsed from a start up to a bound, on the application clock: the
// confirmation page's ring. It ticks once a second and stops at the bound.
class CountUpTimer : public QObject {
  Q_OBJECT
public:
  explicit CountUpTimer(int durationSeconds, QObject* parent = nullptr);
  ~CountUpTimer() override;

  void restart();
  int elapsed() const { return elapsed_; }
  int duration() const { return duration_; }
  bool isFinished() const { return elapsed_ >= duration_; }

Q_SIGNALS:
  void ticked(int elapsed);

private:
  void schedule();

  int duration_;
  int elapsed_ = 0;
  std::int64_t startMs_ = 0;
  Clock::TimerId timer_ = 0;
};

// The lasting notices of a lost reply on the sign-up pages: the sign-up
// form's (the code may have been sent), a resend's and a registration's (the
// restaurant may be registered: sign in).
QString unknownSignUpText();
QString unknownResendText();
QString unknownRegistrationText();
// What the confirmation page offers after a lost registration reply, in
// place of a second registration.
QString signInInsteadLabel();

// The confirmation page's request for a new code, through the form protocol:
// a press while one is asked is ignored, a 200 restarts the ring, an
// unreachable service is said in red, and a lost reply stands on the page in
// its own words (unknownResendText) until the next press.
class ConfirmResend : public FormEditor {
  Q_OBJECT
public:
  explicit ConfirmResend(RestaurantController& restaurant, QObject* parent = nullptr);
  // Asks at `phone`; `restarted` runs after a 200.
  void send(const QString& phone, std::function<void()> restarted);

private:
  RestaurantController& restaurant_;
};

// The phone confirmation page's state. Its registration goes through the
// form protocol (`FormEditor::runSend`, this editor), its resend through
// `resender()`: each ignores presses while it runs, and each says a lost
// reply in a notice of its own that stands until its next press.
class ConfirmFlow : public FormEditor {
  Q_OBJECT
public:
  static constexpr int kResendSeconds = 180;

  ConfirmFlow(RestaurantController& restaurant, QString phoneNumber, QObject* parent = nullptr);

  QString phoneNumber() const { return phone_; }
  QString instruction() const;
  CountUpTimer& timer() { return timer_; }

  // The terms shown and the toggle's label ("مطالعه بیشتر" / "نمایش کمتر").
  QString termsShown() const;
  QString toggleLabel() const;
  void toggleTerms();

  bool agreed() const { return agreed_; }
  void setAgreed(bool agreed);
  bool isBusy() const { return isSending(); }
  bool canRegister() const { return agreed_ && !isSending(); }
  // Whether a new code is being asked for (a press meanwhile is ignored).
  bool isResending() const { return resend_.isSending(); }
  // The resend's editor: its outcome and notice (a lost resend's).
  FormEditor& resender() { return resend_; }

  // Asks for a new code, whether or not the ring has run its course, at the
  // local number the page was opened with (without its dial code); a 200
  // restarts the ring. Ignored while one is asked.
  void resend();
  // Sends the kept body with `otp` = `code` as typed. On 200 the body is
  // cleared and the whole stack becomes the sign-in page. Nothing without a
  // body or the terms agreed to, or while a registration runs.
  void registerVendor(const QString& code);

private:
  RestaurantController& restaurant_;
  QString phone_;
  CountUpTimer timer_;
  ConfirmResend resend_;
  QString shortTerms_;
  QString fullTerms_;
  bool agreed_ = false;
};

}  // namespace mezalo
