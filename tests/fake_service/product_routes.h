#pragma once

#include <QList>
#include <QString>

#include "fake_service/fake_service.h"

namespace fake {

// The stand-in's direct menu endpoints: adding and editing menu items,
// categories and add-ons (the status switches and deletions are the queue's
// endpoints). Each accepts the request and answers {"message": ...}; the
// requests themselves are in FakeService::requests().
class ProductRoutes {
public:
  static constexpr const char* kPaths[] = {"/api/v1/vendor/product/store",  "/api/v1/vendor/product/update",
                                           "/api/v1/vendor/category/store", "/api/v1/vendor/category/update",
                                           "/api/v1/vendor/addon/store",    "/api/v1/vendor/addon/update"};

  explicit ProductRoutes(FakeService& service);

  // How many requests each path has had.
  int count(const QString& path) const { return int(hits_.count(path)); }

private:
  QList<QString> hits_;
};

}  // namespace fake
