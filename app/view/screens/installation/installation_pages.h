#pragma once

namespace mezalo {

struct Services;

// Registers the pages of this folder with the page factory.
void registerInstallationPages(const Services& services);

}  // namespace mezalo
