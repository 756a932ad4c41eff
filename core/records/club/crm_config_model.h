#pragma once

// The restaurant's customer-club settings (table `crm_config`): five campaigns
// (birthday, wedding anniversary, membership anniversary, cash back, miss you),
// each with an on/off flag, a send time, how long the granted credit lasts, a
// reminder flag, a discount type and an amount.

#include <cstdint>
#include <optional>
#include <string>

#include "util/record.h"

namespace mezalo {

struct CrmConfigModel {
  std::optional<std::int64_t> id;
  std::optional<std::int64_t> rest_id;
  std::optional<std::int64_t> sms_count;  // SMS credit left
  std::optional<std::int64_t> birthday;
  Json birthday_time;                           // as stored; the settings page writes "HH:MM"; written as its text form
  std::optional<std::int64_t> birthday_expire;  // days the credit lasts
  std::optional<std::int64_t> birthday_expire_reminder;
  std::optional<std::int64_t> birthday_type;  // WalletDiscountType
  std::optional<Money> birthday_amount;       // a percentage or a fixed amount, by its type; exact
  std::optional<std::int64_t> engament_day;
  Json engament_day_time;
  std::optional<std::int64_t> engament_day_expire;
  std::optional<std::int64_t> engament_day_expire_reminder;
  std::optional<std::int64_t> engament_day_type;
  std::optional<Money> engament_day_amount;
  std::optional<std::int64_t> membership_day;
  Json membership_day_time;  // written as held
  std::optional<std::int64_t> membership_day_expire;
  std::optional<std::int64_t> membership_day_expire_reminder;
  std::optional<std::int64_t> membership_day_type;
  std::optional<Money> membership_day_amount;
  std::optional<std::int64_t> custom_days;
  std::optional<std::int64_t> cash_back;
  std::optional<std::int64_t> cash_back_time;  // minutes after a purchase
  std::optional<std::int64_t> cash_back_expire;
  std::optional<std::int64_t> cash_back_expire_reminder;
  std::optional<std::int64_t> cash_back_purches;  // the smallest purchase that earns cash back
  std::optional<std::int64_t> cash_back_type;
  std::optional<Money> cash_back_amount;
  std::optional<std::int64_t> after_purches_poll;
  std::optional<std::int64_t> miss_you;
  std::optional<std::string> miss_you_time;  // the value's text form
  std::optional<std::int64_t> miss_you_expire;
  std::optional<std::int64_t> miss_you_expire_reminder;
  std::optional<std::int64_t> miss_you_date;  // days of absence
  std::optional<std::int64_t> miss_you_type;
  std::optional<Money> miss_you_amount;
  std::optional<Timestamp> created_at;
  std::optional<Timestamp> updated_at;
  std::optional<std::int64_t> update_code;
  MEZALO_RECORD(CrmConfigModel)

  // The settings as the page posts them: the same keys, every value text or
  // JSON null (an empty field is null, never the word "null"). Decimals keep
  // ".0" ("20.0"); dates are whole milliseconds since the epoch.
  Json toJsonString() const;
};

}  // namespace mezalo
