/*
 * Routes a response to one of two outcomes; the handler slot is shared by the whole process, so
 * installing a handler replaces the one before it.
 */
#include "api/api_checker.h"

#include "platform/logging.h"
#include "platform/ui_host.h"

namespace mezalo {

namespace ApiChecker {

namespace {
// Built on first use, so installing during static initialization works.
std::function<void()>& expiredLoginHandler() {
  static std::function<void()> handler;
  return handler;
}
}  // namespace

void checkApi(const ApiResponse& response) {
  if (response.statusCode == 401) {
    if (const auto& handler = expiredLoginHandler())
      handler();
    else
      qCWarning(lcApi) << "the login has expired and nothing signs it out";
    return;
  }
  showCustomSnackBar(response.statusText, true);
}

void setExpiredLoginHandler(std::function<void()> handler) { expiredLoginHandler() = std::move(handler); }

}  // namespace ApiChecker

}  // namespace mezalo
