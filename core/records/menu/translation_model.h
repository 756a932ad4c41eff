#pragma once

// One translated text of a menu entry (table `translations`).

#include <cstdint>
#include <optional>
#include <string>

#include "util/record.h"

namespace mezalo {

struct TranslationModel {
  std::optional<std::int64_t> id;
  std::optional<std::int64_t> rest_id;
  std::optional<std::string> translationable_type;  // the kind of entry translated
  std::optional<std::int64_t> translationable_id;
  std::optional<std::string> locale;
  std::optional<std::string> key;  // the field translated: "name", "description"
  std::optional<std::string> value;
  std::optional<std::int64_t> deleted;
  std::optional<Timestamp> created_at;
  std::optional<Timestamp> updated_at;
  std::optional<std::int64_t> update_code;
  MEZALO_RECORD(TranslationModel)
};

}  // namespace mezalo
