#pragma once

namespace mezalo {

// Registers the pages of this folder with the page factory.
void registerInstallationPages();

}  // namespace mezalo
