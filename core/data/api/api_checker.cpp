/*
 * Reacts to an API response by its status: 401 clears the shared data and replaces all routes with
 * the splash route, and any other status shows its text in a snack bar.
 */
#include "data/api/api_checker.h"

#include "controller/auth_controller.h"
#include "util/registry.h"
#include "util/session.h"
#include "util/ui_host.h"

namespace mezalo {

namespace ApiChecker {

void checkApi(const ApiResponse& response) {
  if (response.statusCode == 401) {
    find<AuthController>().clearSharedData();
    uiHost().replaceAllRoutes(QStringLiteral("/splash?data=null&link=null&rest_id=") +
                              QString::number(currentRestId()));
    return;
  }
  showCustomSnackBar(response.statusText, true);
}

}  // namespace ApiChecker

}  // namespace mezalo
