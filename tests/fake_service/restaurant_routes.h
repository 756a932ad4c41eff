#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "fake_service/fake_service.h"
#include "util/json.h"

namespace fake {

class QueueRoutes;

// The venue, money, stock, customer-club, registration and support endpoints
// under "/api/v1/vendor/". Each answers 200 {"message": ...}; a JSON body that
// lacks one of the endpoint's required keys gets 422 with the service's error
// body. Multipart endpoints answer 200 to any form ("update-business-setup"
// 400 to a body that is no form; with `data` it stores what it was sent). With `data`, the stock
// item, brand and unit endpoints also write or delete their rows there, and
// a stock count or a stock row's deletion changes the item's stock row
// ("inventory_list"), and the four table endpoints write "rest_tables", so
// the live channel brings them back. `restaurantId` is the signed-in
// restaurant's: the profile a setup changes and the tables' `rest_id`.
void installRestaurantRoutes(FakeService& service, QueueRoutes* data = nullptr, std::int64_t restaurantId = 7);

// The people, employee and role endpoints. "add_user" stores the person
// (a new one gets the next id) and answers with the stored row as JSON text
// under "data"; "store_employee" with an "id" answers with the saved account
// under "vendor", as the service does. With `data`, "store_employee",
// "delete_employee", "store_role" and "delete_role" also write their rows
// ("vendor_employees", never a password; "employee_roles"), so the live
// channel brings them back.
void installUserRoutes(FakeService& service, QueueRoutes* data = nullptr);

// One "update-business-setup" as the stand-in read it: the text fields in
// order, and the file part "image" (its name and size) when there was one.
struct BusinessSetup {
  QList<QPair<QString, QString>> fields;
  std::optional<QString> imageName;
  qint64 imageSize = 0;
  QString field(const QString& key) const;
};
// None when the request is not a multipart form.
std::optional<BusinessSetup> readBusinessSetup(const RecordedRequest& request);
// Writes the profile ("restaurants") and the schedule ("restaurant_schedule")
// an accepted setup leaves, so the live channel brings them back. The
// profile is the restaurant's own row (`restaurantId`), changed in place as
// the service does: the columns a setup does not send (the logo when no
// picture came, the vendor type...) stay; a row is made only when none is held.
void storeBusinessSetup(QueueRoutes& data, const BusinessSetup& setup, std::int64_t restaurantId);

// A POST route that checks the required keys of a JSON body (helper of both).
void routeJson(FakeService& service, const QString& tail, const QStringList& required, const QString& message);

// A route checked as routeJson does whose accepted body, with `data`, also
// changes a row of `table`: the row named by the body's "id" (a new one,
// numbered after the held rows, when there is none) handed to `change` and
// stored, or with `removes` marked deleted. A body naming `refusedId` (a row
// the service keeps out of reach) is refused with 422.
using RowChange = std::function<void(mezalo::Json& row, const mezalo::Json& body)>;
void rowRoute(FakeService& service, QueueRoutes* data, const QString& tail, const std::string& table,
              const QStringList& required, const QString& message, bool removes, RowChange change = {},
              std::int64_t refusedId = 0);

}  // namespace fake
