#pragma once

namespace mezalo {

// Registers the pages of this folder with the page factory.
void registerSplashPages();

}  // namespace mezalo
