/*
 * Stateless helpers that turn menu records into what the list pages show and into the JSON bodies
 * their row actions send. Status handling goes through isSwitchedOn, so ordering, text and digits
 * agree on what counts as on. Picture bases come from the loaded configuration and are joined to a
 * file name by pictureAddress.
 */
#include "controllers/menu/menu_lists.h"

#include <algorithm>
#include <numeric>

#include "controllers/auth/splash_controller.h"
#include "controllers/shell/localization_controller.h"
#include "records/venue/venue_codes.h"
#include "util/price_helper.h"

namespace mezalo {

// Returns positions rather than copies of the items. Statuses 0, 1, none, 1 start as positions 0 1
// 2 3 and come out as 1 3 0 2.
std::vector<std::uint32_t> onBeforeOff(const std::vector<ProductModel>& items) {
  std::vector<std::uint32_t> picks(items.size());
  std::iota(picks.begin(), picks.end(), 0u);
  std::stable_partition(picks.begin(), picks.end(), [&](std::uint32_t i) { return isSwitchedOn(items[i].status); });
  return picks;
}

ProductsListWording productsListWording(std::int64_t vendorType) {
  if (vendor_type::usesFoodWording(vendorType))
    return {QStringLiteral("لیست تمام غذا ها"), QStringLiteral("افزودن غذای جدید")};
  return {QStringLiteral("لیست تمام محصولات"), QStringLiteral("افزودن محصول جدید")};
}

QString activeText(const std::optional<std::int64_t>& status) {
  return isSwitchedOn(status) ? QStringLiteral("فعال") : QStringLiteral("غیر فعال");
}

QString onOffDigit(const std::optional<std::int64_t>& status) {
  return isSwitchedOn(status) ? QStringLiteral("1") : QStringLiteral("0");
}

Money shownAmount(Money stored) { return PriceHelper::shown(stored); }

QString pictureAddress(const std::optional<std::string>& base, const std::optional<std::string>& image) {
  if (!base || base->empty() || !image || image->empty()) return {};
  return QString::fromStdString(*base) + QLatin1Char('/') + QString::fromStdString(*image);
}

namespace {

// Points into the configuration, so the callers copy the string out at once and do not keep the
// pointer.
const BaseUrls* baseUrls(const SplashController& splash) {
  const auto& config = splash.configModel();
  return config && config->base_urls ? &*config->base_urls : nullptr;
}

}  // namespace

std::optional<std::string> productPictureBase(const SplashController& splash) {
  const BaseUrls* urls = baseUrls(splash);
  return urls ? urls->product_image_url : std::nullopt;
}

std::optional<std::string> categoryPictureBase(const SplashController& splash) {
  const BaseUrls* urls = baseUrls(splash);
  return urls ? urls->category_image_url : std::nullopt;
}

QString categoryNameOf(const ProductModel& item, const LocalizationController& localization) {
  if (!item.category_id) return {};
  return localization.translate(*item.category_id, item.toJson(), QStringLiteral("catagory"));
}

Json deletionBody(std::int64_t id) { return Json{{"id", id}}; }

// The status must be a JSON boolean: ProductController::switchStatus compares it with true, and a
// number 1 would read as off.
Json statusBody(std::int64_t id, bool on) { return Json{{"id", id}, {"status", on}}; }

}  // namespace mezalo
