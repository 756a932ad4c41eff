#pragma once

namespace mezalo {

struct Services;

// Registers the dashboard ("/", "/main") and the waiter-call page ("/callingWaiter").
void registerDashboardPages(const Services& services);

}  // namespace mezalo
