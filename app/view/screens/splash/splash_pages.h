#pragma once

namespace mezalo {

struct Services;

// Registers the pages of this folder with the page factory.
void registerSplashPages(const Services& services);

}  // namespace mezalo
