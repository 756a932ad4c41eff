#include "api/api_checker.h"

#include "controllers/auth/auth_controller.h"
#include "platform/registry.h"
#include "platform/session.h"
#include "platform/ui_host.h"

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
