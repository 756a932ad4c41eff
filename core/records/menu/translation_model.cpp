/*
 * Maps translated-text rows to records.
 */
#include "records/menu/translation_model.h"

namespace mezalo {

const FieldTable<TranslationModel>& TranslationModel::fieldTable() {
  using R = TranslationModel;
  // translationable_type and translationable_id together name the entry, while locale and key pick
  // the language and the field. The entry's id is read as a whole number, the other three as text,
  // so each rule has to match its member's type.
  static const FieldTable<R> t{
      field("id", &R::id, rule::TypedWhole{}),
      field("rest_id", &R::rest_id, rule::TypedWhole{}),
      field("translationable_type", &R::translationable_type, rule::TypedText{}),
      field("translationable_id", &R::translationable_id, rule::TypedWhole{}),
      field("locale", &R::locale, rule::TypedText{}),
      field("key", &R::key, rule::TypedText{}),
      field("value", &R::value, rule::TypedText{}),
      field("deleted", &R::deleted, rule::TypedWhole{}),
      field("created_at", &R::created_at, rule::StrictDate{}),
      field("updated_at", &R::updated_at, rule::StrictDate{}),
      field("update_code", &R::update_code, rule::TypedWhole{}),
  };
  return t;
}

}  // namespace mezalo
