#pragma once

namespace mezalo {

// Registers the dashboard ("/", "/main") and the waiter-call page ("/callingWaiter").
void registerDashboardPages();

}  // namespace mezalo
