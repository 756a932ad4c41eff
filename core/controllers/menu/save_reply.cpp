#include "controllers/menu/save_reply.h"

#include "api/api_response.h"
#include "platform/ui_host.h"

namespace mezalo {

namespace {

// The service's own message (the client puts it in the status text), the
// client's text for an unreachable service, otherwise the generic failure
// (never a bare reason phrase).
QString failureText(const ApiResponse& reply) {
  if (reply.isUnreachable() && !reply.statusText.isEmpty()) return reply.statusText;
  const bool serviceMessage =
      reply.body.is_object() && (reply.body.contains("errors") || reply.body.contains("message"));
  if (serviceMessage && !reply.statusText.isEmpty()) return reply.statusText;
  return ErrorSnackBar::genericError();
}

}  // namespace

void showSaveReply(const ApiResponse& reply) {
  if (reply.isOk()) {
    if (!isAccepted(reply) || !reply.bodyString.isEmpty()) ErrorSnackBar::showErrorSnackBar(reply.bodyString);
    return;
  }
  showCustomSnackBar(failureText(reply), true);
}

}  // namespace mezalo
