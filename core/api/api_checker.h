#pragma once

#include <functional>

#include "api/api_response.h"

namespace mezalo {

// The shared reaction to a failed response (the start-up configuration
// request uses it).
namespace ApiChecker {
// 401: the login has expired; reported to the installed handler (the
// registration installs the sign-in controller's
// AuthController::signOutExpiredLogin). Any other status: the status text in
// a red snack bar (nothing when empty).
void checkApi(const ApiResponse& response);

// What a 401 runs; none: it is only logged.
void setExpiredLoginHandler(std::function<void()> handler);
}  // namespace ApiChecker

}  // namespace mezalo
