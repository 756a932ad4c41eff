#pragma once

// What the menu's three list pages (items, categories, add-ons) show of a
// row, worked out without a window: their order, wording, column values and
// picture addresses, and the bodies their row actions send.

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/menu/product_model.h"
#include "util/json.h"

namespace mezalo {

class LocalizationController;
class SplashController;

// Whether a record's status reads as on (1; anything else is off).
inline bool isSwitchedOn(const std::optional<std::int64_t>& status) { return status == 1; }

// The positions of `items` with every item that is on before every item that
// is off, keeping the list's order among equals (a stable sort).
std::vector<std::uint32_t> onBeforeOff(const std::vector<ProductModel>& items);

// The menu item list's title and add label by the restaurant's kind: a
// restaurant (kind 0) speaks of food, every other kind of products.
struct ProductsListWording {
  QString title;
  QString addLabel;
};
ProductsListWording productsListWording(std::int64_t vendorType);

// The status column's search value: "فعال" or "غیر فعال" for menu items,
// "1" or "0" for categories and add-ons.
QString activeText(const std::optional<std::int64_t>& status);
QString onOffDigit(const std::optional<std::int64_t>& status);

// A stored amount as the price column shows and searches it: times the
// display currency's factor.
Money shownAmount(Money stored);

// The address of a picture: the base address, "/" and the file name; empty
// when either is missing or empty.
QString pictureAddress(const std::optional<std::string>& base, const std::optional<std::string>& image);
// The configured base addresses of menu-item and category pictures (none
// while the configuration is not loaded or names none).
std::optional<std::string> productPictureBase(const SplashController& splash);
std::optional<std::string> categoryPictureBase(const SplashController& splash);

// The category column of a menu item: the category's name in the current
// language from the stored translations, else the listed category's name,
// else empty (an item without a category shows an empty cell too).
QString categoryNameOf(const ProductModel& item, const LocalizationController& localization);

// The body of a row's deletion: {"id": id}, the id as a number.
Json deletionBody(std::int64_t id);
// The body of a row's status switch: {"id": id, "status": on}.
Json statusBody(std::int64_t id, bool on);

}  // namespace mezalo
