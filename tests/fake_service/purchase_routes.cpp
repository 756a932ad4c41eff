/*
 * Carries out a new stock purchase in three writes: the ledger rows of its parts, the purchase
 * itself, and the item's raised stock. The whole body is checked first, so a refused purchase
 * leaves no rows behind. The ledger has to come before the purchase, because the ids it returns go
 * into the purchase's cycle_ids.
 */
#include "fake_service/purchase_routes.h"

#include <QString>
#include <algorithm>
#include <cmath>

#include "fake_service/queue_routes.h"

namespace fake {

using mezalo::Json;

PurchaseRoutes::PurchaseRoutes(FakeService& service, QueueRoutes& data) : data_(data), ledger_(data, {8, 73001, 9501}) {
  service.routeFirst("POST", QStringLiteral("/api/v1/vendor/inventory/store"),
                     [this](const RecordedRequest& r) { return store(r); });
}

void PurchaseRoutes::raiseStock(std::int64_t itemId, double quantity) {
  // The item's stock row, or a new one; a deleted row starts again from 0.
  Json row = data_.stockRowOf(itemId);
  // A row without a `deleted` column counts as live. Buying 2 takes a live row from 4.5 to 6.5,
  // but a deleted one to 2.
  const bool live = row.value("deleted", Json(0)) != Json(1);
  row["amount"] = (live ? bodyDecimal(row, "amount").value_or(0) : 0) + quantity;
  // Raised from its own old value, so a gap between the two amounts survives the purchase.
  row["ghost_amount"] = (live ? bodyDecimal(row, "ghost_amount").value_or(0) : 0) + quantity;
  row["deleted"] = 0;
  if (!row.contains("created_at")) row["created_at"] = kPaidStoredAt;
  row["updated_at"] = kPaidStoredAt;
  data_.putRow("inventory_list", row);
}

Reply PurchaseRoutes::store(const RecordedRequest& request) {
  auto decoded = mezalo::decodeJson(request.body.toStdString());
  if (!decoded || !decoded->is_object()) return validationRefusal("بدنه نامعتبر است");
  const Json& body = *decoded;
  const auto itemId = bodyWhole(body, "item_id");
  const auto quantity = bodyDecimal(body, "amount");
  if (!itemId) return validationRefusal("فیلد item_id الزامی است");
  // The negated comparison also refuses NaN.
  if (!quantity || !(*quantity > 0)) return validationRefusal("فیلد amount الزامی است");
  const auto parts = bodyParts(body);
  if (!parts) return validationRefusal("فیلد parts نامعتبر است");
  // A part paid from an account names that account's bank as text: its id,
  // or "null" for an account without a bank (a cash box). A JSON null or a
  // number there is refused, as the service refuses it.
  for (const Json& part : *parts) {
    // A part without bank_id passes whatever its bank_name_id holds.
    const Json account = bodyValue(part, "bank_id");
    const Json bank = bodyValue(part, "bank_name_id");
    if (!account.is_null() && !bank.is_string()) return validationRefusal("فیلد bank_name_id نامعتبر است");
  }
  const auto sellerId = bodyWhole(body, "seller_id");
  // A seller id of 0 or below is stored as null, in the ledger rows as well as on the purchase.
  const Json seller = sellerId && *sellerId > 0 ? Json(*sellerId) : Json();
  const Json date = bodyValue(body, "date");

  // First write of the request; any new refusal belongs above this line.
  const Json cycleIds = ledger_.write(*parts, seller, date);

  // The row's `id` is the purchase's own, numbered from 9001 or above the held ones; the bought
  // item is in `item_id`.
  data_.putRow("inventory", Json{{"id", ledger_.nextIdIn("inventory", 9001)},
                                 {"item_id", *itemId},
                                 {"seller_id", seller},
                                 {"amount", *quantity},
                                 {"unit_price", wholeOrNull(bodyWhole(body, "unit_price"))},
                                 {"total_price", wholeOrNull(bodyWhole(body, "total_price"))},
                                 {"total_discount", wholeOrNull(bodyWhole(body, "total_discount"))},
                                 {"date", date},
                                 {"cycle_ids", mezalo::encodeCompact(cycleIds)},
                                 {"deleted", 0},
                                 {"created_at", kPaidStoredAt},
                                 {"updated_at", kPaidStoredAt}});
  // Comes last, so the stock row carries the highest update code of the three writes.
  raiseStock(*itemId, *quantity);
  return Reply::json(200, compactBody(Json{{"message", "با موفقیت ذخیره شد"}}));
}

}  // namespace fake
