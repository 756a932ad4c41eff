/*
 * Maps the columns of a currency to its record members, through a table made once.
 */
#include "records/venue/currency_model.h"

namespace mezalo {

const FieldTable<CurrencyModel>& CurrencyModel::fieldTable() {
  using R = CurrencyModel;
  // `exchange_rate` is bound as text, so a caller must convert it before calculating. The dates
  // stay raw Json and cannot be compared as Timestamps.
  static const FieldTable<R> t{
      field("id", &R::id, rule::TypedWhole{}),
      field("country", &R::country, rule::TypedText{}),
      field("currency_code", &R::currency_code, rule::TypedText{}),
      field("currency_symbol", &R::currency_symbol, rule::TypedText{}),
      field("exchange_rate", &R::exchange_rate, rule::TypedText{}),
      field("created_at", &R::created_at, rule::Loose{}),
      field("updated_at", &R::updated_at, rule::Loose{}),
      field("update_code", &R::update_code, rule::TypedWhole{}),
  };
  return t;
}

}  // namespace mezalo
