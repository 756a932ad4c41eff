#include "controllers/forms/sent_record.h"

#include <algorithm>

#include "storage/database_helper.h"
#include "storage/database_schema.h"

namespace mezalo {

namespace {

// The highest value of `expression` in `table` (0 for none).
std::int64_t highest(DatabaseHelper& db, const std::string& table, const std::string& expression) {
  auto top = db.queryFirst("SELECT MAX(" + expression + ") AS top FROM " + quoteIdentifier(table));
  if (!top || !*top) return 0;
  const Json& value = (**top)["top"];
  return value.is_number_integer() ? value.get<std::int64_t>() : 0;
}

// Whether a live row of `key` is held, among those `extra` (an SQL condition
// on one bound value) admits: a query built now over the schema's names. A
// key naming what the schema does not hold finds nothing.
std::function<bool()> rowProbe(DatabaseHelper& db, const RecordKey& key, const std::string& extra = {},
                               std::optional<std::int64_t> bound = std::nullopt) {
  const auto columns = db.columnsOf(key.table);
  const auto known = [&](const std::string& name) {
    return columns && std::find(columns->begin(), columns->end(), name) != columns->end();
  };
  bool valid = known(key.idColumn);
  for (const auto& [column, value] : key.values) valid = valid && known(column);
  if (!valid) return [] { return false; };
  std::string sql = "SELECT " + quoteIdentifier(key.idColumn) + " FROM " + quoteIdentifier(key.table) + " WHERE 1";
  DbParams params;
  if (!extra.empty()) {
    sql += " AND " + extra;
    if (bound) params.push_back(*bound);
  }
  if (known("deleted")) sql += " AND COALESCE(deleted, 0) = 0";
  for (const auto& [column, value] : key.values) {
    sql += " AND " + quoteIdentifier(column) + " = ?";
    params.push_back(value);
  }
  sql += " LIMIT 1";
  return [&db, sql = std::move(sql), params = std::move(params)] {
    auto row = db.queryFirst(sql, params);
    return row && row->has_value();
  };
}

bool hasColumn(DatabaseHelper& db, const std::string& table, const std::string& column) {
  const auto columns = db.columnsOf(table);
  return columns && std::find(columns->begin(), columns->end(), column) != columns->end();
}

}  // namespace

SentRecord SentRecord::created(DatabaseHelper& db, RecordKey key) {
  SentRecord r(Kind::Created);
  // A row the service wrote after the send: an id above the highest held now.
  const std::string id = quoteIdentifier(key.idColumn);
  const std::int64_t top = hasColumn(db, key.table, key.idColumn) ? highest(db, key.table, id) : 0;
  r.probe_ = rowProbe(db, key, id + " > ?", top);
  r.key_ = std::move(key);
  return r;
}

SentRecord SentRecord::changed(DatabaseHelper& db, RecordKey key) {
  SentRecord r(Kind::Changed);
  // Written after the send: an update code above every one held now (the
  // service numbers its writes in one rising sequence).
  if (hasColumn(db, key.table, "update_code")) {
    const std::int64_t top = highest(db, key.table, "COALESCE(update_code, 0)");
    r.probe_ = rowProbe(db, key, "COALESCE(update_code, 0) > ?", top);
  } else {
    r.probe_ = rowProbe(db, key);
  }
  r.key_ = std::move(key);
  return r;
}

SentRecord SentRecord::deleted(DatabaseHelper& db, RecordKey key) {
  SentRecord r(Kind::Deleted);
  auto held = rowProbe(db, key);
  // Gone: no live row holds the key (a key the schema does not hold is
  // never found gone).
  const bool valid = hasColumn(db, key.table, key.idColumn);
  r.probe_ = [held = std::move(held), valid] { return valid && !held(); };
  r.key_ = std::move(key);
  return r;
}

SentRecord SentRecord::repeatHarmless(QString words) {
  SentRecord r(Kind::RepeatHarmless);
  r.words_ = std::move(words);
  return r;
}

SentRecord SentRecord::unlisted(QString words, std::optional<Instead> instead) {
  SentRecord r(Kind::Unlisted);
  r.words_ = std::move(words);
  r.instead_ = std::move(instead);
  return r;
}

bool SentRecord::found() const { return probe_ && probe_(); }

QString SentRecord::unknownText() {
  return QStringLiteral("پاسخ سرور نرسید و معلوم نیست ذخیره شد یا نه. پیش از ارسال دوباره، فهرست را ببینید.");
}

QString SentRecord::repeatHarmlessText() {
  return QStringLiteral(
      "پاسخ سرور نرسید و معلوم نیست ذخیره شد یا نه. ارسال دوباره همین مقدارها را دوباره می‌نشاند و چیزی را دو بار "
      "نمی‌سازد.");
}

QString SentRecord::checkingText() const {
  const QString list = key_ ? key_->list : QString();
  if (kind_ == Kind::Deleted)
    return QStringLiteral(
               "پاسخ سرور نرسید و معلوم نیست حذف شد یا نه. %1 دوباره خوانده می‌شود؛ تا آن زمان دوباره "
               "حذف نکنید.")
        .arg(list);
  return QStringLiteral(
             "پاسخ سرور نرسید و معلوم نیست ذخیره شد یا نه. %1 دوباره خوانده می‌شود؛ تا آن زمان دوباره "
             "نفرستید.")
      .arg(list);
}

QString SentRecord::notFoundText() const {
  const QString list = key_ ? key_->list : QString();
  if (kind_ == Kind::Deleted)
    return QStringLiteral(
               "پاسخ سرور نرسید و این ردیف هنوز در %1 است که دوباره خوانده شد. اگر باید حذف شود، دوباره "
               "حذف کنید.")
        .arg(list);
  return QStringLiteral(
             "پاسخ سرور نرسید و %1، که دوباره خوانده شد، آن را نشان نمی‌دهد. اگر ذخیره نشده است، دوباره "
             "بفرستید.")
      .arg(list);
}

QString SentRecord::foundText() const {
  const QString list = key_ ? key_->list : QString();
  if (kind_ == Kind::Deleted)
    return QStringLiteral("پاسخ سرور نرسید، ولی %1 نشان می‌دهد حذف شده است.")
        .arg(list);
  return QStringLiteral("پاسخ سرور نرسید، ولی %1 نشان می‌دهد ذخیره شده است.")
      .arg(list);
}

QString SentRecord::unlistedText() const {
  if (!words_.isEmpty()) return words_;
  return kind_ == Kind::RepeatHarmless ? repeatHarmlessText() : unknownText();
}

}  // namespace mezalo
