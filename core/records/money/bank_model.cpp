/*
 * Holds the field tables for two separate records: the restaurant's own money accounts and the
 * list of banks. They use the same family of rules but share no state, and each table is created
 * when its function is first called.
 */
#include "records/money/bank_model.h"

namespace mezalo {

const FieldTable<BankModel>& BankModel::fieldTable() {
  using R = BankModel;
  // Account, card, IBAN and pos_number values are read as text, so leading zeros and long digit
  // runs survive; a numeric member would lose them. balance is not optional and takes
  // DecimalAmount, unlike the whole-unit prices of the menu.
  static const FieldTable<R> t{field("id", &R::id, rule::TypedWhole{}),
                               field("type", &R::type, rule::TypedWhole{}),
                               field("bank_id", &R::bank_id, rule::TypedWhole{}),
                               field("rest_id", &R::rest_id, rule::TypedWhole{}),
                               field("balance", &R::balance, rule::DecimalAmount{}),
                               field("name", &R::name, rule::TypedText{}),
                               field("branch", &R::branch, rule::TypedText{}),
                               field("account_number", &R::account_number, rule::TypedText{}),
                               field("card_number", &R::card_number, rule::TypedText{}),
                               field("iban", &R::iban, rule::TypedText{}),
                               field("account_owner", &R::account_owner, rule::TypedText{}),
                               field("pos_number", &R::pos_number, rule::TypedText{}),
                               field("descriptions", &R::descriptions, rule::TypedText{}),
                               field("created_at", &R::created_at, rule::StrictDate{}),
                               field("updated_at", &R::updated_at, rule::StrictDate{}),
                               field("deleted", &R::deleted, rule::TypedWhole{}),
                               field("update_code", &R::update_code, rule::TypedWhole{})};
  return t;
}

const FieldTable<BankNameModel>& BankNameModel::fieldTable() {
  using R = BankNameModel;
  // deleted uses the text rule here although BankModel reads its own as a whole number; copying
  // the entry from one table to the other would not match the member's type.
  static const FieldTable<R> t{
      field("id", &R::id, rule::TypedWhole{}),          field("country_id", &R::country_id, rule::TypedWhole{}),
      field("name", &R::name, rule::TypedText{}),       field("name_en", &R::name_en, rule::TypedText{}),
      field("code", &R::code, rule::TypedWhole{}),      field("logo_url", &R::logo_url, rule::TypedText{}),
      field("deleted", &R::deleted, rule::TypedText{}), field("update_code", &R::update_code, rule::TypedWhole{})};
  return t;
}

}  // namespace mezalo
