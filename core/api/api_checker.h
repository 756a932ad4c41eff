#pragma once

#include "api/api_response.h"

namespace mezalo {

// The shared reaction to a failed response (the start-up configuration
// request uses it).
namespace ApiChecker {
// 401: clears the login (AuthController::clearSharedData) and replaces the
// whole navigation stack with the splash route for the current restaurant.
// Any other status: the status text in a red snack bar (nothing when empty).
void checkApi(const ApiResponse& response);
}  // namespace ApiChecker

}  // namespace mezalo
