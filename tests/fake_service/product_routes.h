#pragma once

#include <QList>
#include <QString>
#include <cstdint>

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
// Given the restaurant's data, "product/store" and "product/update" also
// write the menu item (and its recipe rows) as the service would, read from
// the multipart form, so that the live channel brings them back.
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

  QList<QString> hits_;
  QueueRoutes* data_;
  std::int64_t nextFoodId_ = 9001;
  std::int64_t nextUsageId_ = 61001;
};

}  // namespace fake
