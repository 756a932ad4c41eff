#include "helper/get_di.h"

#include "controller/localization_controller.h"
#include "controller/table_page_controller.h"
#include "controller/theme_controller.h"
#include "util/preferences.h"
#include "util/registry.h"

namespace mezalo {

void registerServices() {
  Registry& r = Registry::instance();
  // One line per service; each is made on its first lookup.
  r.lazyPut<ThemeController>([] { return std::make_unique<ThemeController>(appPreferences()); });
  r.lazyPut<LocalizationController>([] { return std::make_unique<LocalizationController>(appPreferences()); });
  r.lazyPut<TablePageController>();
}

std::expected<TranslationTables, QString> getDiInit() {
  appPreferences();  // open the store before anything asks for it
  registerServices();
  auto tables = loadTranslationTables();
  if (!tables) return std::unexpected(tables.error());
  installTranslationLookup(*tables);
  return tables;
}

}  // namespace mezalo
