#pragma once

#include "controller/theme_controller.h"
#include "util/registry.h"

namespace mezalo {

// The theme in use; the light colours while no theme controller is registered.
inline ThemeData activeTheme() {
  Registry& registry = Registry::instance();
  return registry.isRegistered<ThemeController>() ? registry.find<ThemeController>().currentTheme() : lightTheme();
}

}  // namespace mezalo
