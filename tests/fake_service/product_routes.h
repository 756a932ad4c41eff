#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "fake_service/fake_service.h"
#include "fake_service/multipart.h"
#include "util/json.h"

namespace fake {

class QueueRoutes;

// The stand-in's direct menu endpoints: adding and editing menu items,
// categories and add-ons (the status switches and deletions are the queue's
// endpoints). Each accepts the request and answers {"message": ...}; the
// requests themselves are in FakeService::requests().
//
// Given the restaurant's data, the store and update routes also write the
// row as the service would, so that the live channel brings it back:
// "product/*" the menu item (and its recipe rows) and "category/*" the
// category from the multipart form, "addon/*" the add-on from the JSON body
// (its price rounded to a whole number). An update of a row the service does
// not hold answers 404.
class ProductRoutes {
public:
  static constexpr const char* kPaths[] = {"/api/v1/vendor/product/store",  "/api/v1/vendor/product/update",
                                           "/api/v1/vendor/category/store", "/api/v1/vendor/category/update",
                                           "/api/v1/vendor/addon/store",    "/api/v1/vendor/addon/update"};

  explicit ProductRoutes(FakeService& service, QueueRoutes* data = nullptr);

  // How many requests each path has had.
  int count(const QString& path) const { return int(hits_.count(path)); }
  // The id the next stored menu item gets (9001 at first, always above the held ones).
  void setNextFoodId(std::int64_t id) { nextFoodId_ = id; }

private:
  Reply storeFood(const RecordedRequest& request, bool update);
  Reply storeCategory(const RecordedRequest& request, bool update);
  Reply storeAddOn(const RecordedRequest& request, bool update);
  std::optional<mezalo::Json> heldRow(const std::string& table, std::int64_t id) const;
  std::int64_t nextIdOf(const std::string& table, std::int64_t from) const;

  QList<QString> hits_;
  QueueRoutes* data_;
  std::int64_t nextFoodId_ = 9001;
  std::int64_t nextUsageId_ = 61001;
};

}  // namespace fake
