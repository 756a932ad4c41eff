#include "fake_service/product_routes.h"

namespace fake {

ProductRoutes::ProductRoutes(FakeService& service) {
  for (const char* path : kPaths) {
    const QString p = QString::fromLatin1(path);
    service.route("POST", p, [this, p](const RecordedRequest&) {
      hits_.append(p);
      return Reply::json(200, R"({"message":"با موفقیت ثبت شد"})");
    });
  }
}

}  // namespace fake
