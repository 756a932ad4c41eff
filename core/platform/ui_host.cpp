/*
 * Gives core code its access to the screen through one replaceable host, with a recording host
 * standing in while none is installed. Loading guards pair each "on" sent to the host with one
 * "off", and LoadingCount turns such overlapping pairs into a single flag. Service replies are
 * first parsed into a list of strips or a failure, and only then shown through showCustomSnackBar,
 * which drops empty texts.
 */
#include "platform/ui_host.h"

#include <QCalendar>
#include <variant>
#include <vector>

#include "platform/logging.h"
#include "util/json.h"

namespace mezalo {

namespace {
UiHost* g_host = nullptr;
}

UiHost& uiHost() {
  static RecordingUiHost silent;
  return g_host ? *g_host : silent;
}

void setUiHost(UiHost* host) { g_host = host; }

UiHost::DateRequest UiHost::DateRequest::formDays(QDate initial) {
  const QCalendar jalali(QCalendar::System::Jalali);
  // The parts are Jalali, but a QDate is independent of any calendar, so these bounds compare
  // directly with Gregorian dates; 1402/1/1 is 2023-03-21.
  return {initial, jalali.dateFromParts(1402, 1, 1), jalali.dateFromParts(1450, 9, 1)};
}

LoadingGuard::LoadingGuard() { uiHost().setLoading(true); }

LoadingGuard::~LoadingGuard() { release(); }

// The source loses its hold, so the one "on" still gets exactly one "off", from the new guard.
LoadingGuard::LoadingGuard(LoadingGuard&& other) noexcept : held_(std::exchange(other.held_, false)) {}

LoadingGuard& LoadingGuard::operator=(LoadingGuard&& other) noexcept {
  if (this != &other) {
    // Closes the operation this guard already held; overwriting held_ alone would leave that
    // operation open in the count.
    release();
    held_ = std::exchange(other.held_, false);
  }
  return *this;
}

void LoadingGuard::release() {
  if (!held_) return;
  // Cleared before the host is called, so a release() reached again from within that call does
  // nothing.
  held_ = false;
  uiHost().setLoading(false);
}

bool LoadingCount::change(bool on) {
  // Two overlapping operations: on gives 1 and true, on gives 2 and false, off gives 1 and false,
  // off gives 0 and true. Only the outer edges report a change.
  if (on) return ++open_ == 1;
  if (open_ == 0) return false;
  return --open_ == 0;
}

void showCustomSnackBar(const QString& text, bool isError) {
  if (text.isEmpty()) return;
  uiHost().showSnackBar(text, isError);
}

void showValidationNotice(const QString& message) {
  if (message.isEmpty()) return;
  uiHost().showValidationNotice(message);
}

namespace ErrorSnackBar {

namespace {

struct Strip {
  QString text;
  bool isError;
};
struct Failure {
  const char* why;
};

// A message value: absent or null shows nothing, text shows, anything else
// breaks the body.
std::variant<std::optional<QString>, Failure> messageOf(const Json& object) {
  const auto it = object.find("message");
  if (it == object.end() || it->is_null()) return std::optional<QString>();
  if (!it->is_string()) return Failure{"a message is no text"};
  return std::optional<QString>(QString::fromStdString(it->get<std::string>()));
}

// The strips a body asks for, or why it cannot be read.
std::variant<std::vector<Strip>, Failure> stripsOf(const QString& text) {
  // Kept in a local because the view passed to decodeJson points into these bytes.
  const QByteArray utf8 = text.toUtf8();
  auto decoded = decodeJson(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
  if (!decoded) return Failure{"the body is no JSON"};
  const Json& body = *decoded;
  if (body.is_null()) return std::vector<Strip>{};
  if (!body.is_object()) return Failure{"the body is no object"};
  std::vector<Strip> strips;
  if (auto errors = body.find("errors"); errors != body.end() && !errors->is_null()) {
    if (!errors->is_array()) return Failure{"\"errors\" is no list"};
    if (errors->empty()) strips.push_back({genericError(), true});
    for (const Json& element : *errors) {
      if (!element.is_object()) return Failure{"an element of \"errors\" is no object"};
      auto message = messageOf(element);
      if (auto* failure = std::get_if<Failure>(&message)) return *failure;
      // An element without a message adds no strip, so [{"message":"a"},{}] yields one.
      if (const auto& m = std::get<std::optional<QString>>(message)) strips.push_back({*m, true});
    }
    return strips;
  }
  auto message = messageOf(body);
  if (auto* failure = std::get_if<Failure>(&message)) return *failure;
  if (const auto& m = std::get<std::optional<QString>>(message)) strips.push_back({*m, false});
  return strips;
}

}  // namespace

QString genericError() { return QStringLiteral("خطایی پیش آمده"); }

void showErrorSnackBar(const QString& text) {
  auto strips = stripsOf(text);
  if (auto* failure = std::get_if<Failure>(&strips)) {
    qCDebug(lcUi).noquote()
        << QStringLiteral("error in error snackbar : %1 %2").arg(QString::fromLatin1(failure->why), text);
    showCustomSnackBar(genericError(), true);
    return;
  }
  for (const Strip& strip : std::get<std::vector<Strip>>(strips)) showCustomSnackBar(strip.text, strip.isError);
}

}  // namespace ErrorSnackBar

}  // namespace mezalo
