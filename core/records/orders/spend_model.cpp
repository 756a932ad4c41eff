/*
 * Writes one payer's part of a bill as a JSON object, giving absent bank values as null instead of
 * dropping their keys.
 */
#include "records/orders/spend_model.h"
#include "util/money.h"

namespace mezalo {

Json SpendModel::toMap() const {
  Json out = Json::object();
  out["type"] = type;
  out["bankId"] = bankId ? Json(*bankId) : Json();
  out["bankName"] = bankName ? Json(*bankName) : Json();
  out["bankNameId"] = bankNameId ? Json(*bankNameId) : Json();
  out["amount"] = amount.json();  // a decimal, as the service takes it
  out["fee"] = fee;
  out["referenceNumber"] = referenceNumber;
  return out;
}

}  // namespace mezalo
