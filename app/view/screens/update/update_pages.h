#pragma once

namespace mezalo {

struct Services;

// Registers the pages of this folder with the page factory.
void registerUpdatePages(const Services& services);

}  // namespace mezalo
