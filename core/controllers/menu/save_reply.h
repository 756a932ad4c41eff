#pragma once

// How the menu's editors show the reply of a save (an item, a category, an
// add-on): an accepted reply's message in green; a refusal the service
// answered with 200 and an "errors" list, one red strip per message; any
// other refusal the service's own message, the client's text for an
// unreachable service, or the generic failure, in red.

namespace mezalo {

struct ApiResponse;

void showSaveReply(const ApiResponse& reply);

}  // namespace mezalo
