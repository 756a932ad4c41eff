#pragma once

#include "controllers/shell/theme_controller.h"
#include "platform/registry.h"

namespace mezalo {

// The theme in use; the light colours while no theme controller is registered.
inline ThemeData activeTheme() {
  Registry& registry = Registry::instance();
  return registry.isRegistered<ThemeController>() ? registry.find<ThemeController>().currentTheme() : lightTheme();
}

}  // namespace mezalo
