#pragma once

namespace mezalo {

// Registers the sign-in page and the small pages around it (forgotten and
// new password, verification, the order reload test page) with the page factory.
void registerSignInPages();

}  // namespace mezalo
