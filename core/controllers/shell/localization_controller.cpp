/*
 * Keeps the interface language and supplies texts in it from two sources: JSON tables, one file
 * per language, and rows of menu names held in memory. The current locale, the row source and the
 * category lookup are function-local statics shared by the whole process, while the menu rows
 * belong to one controller. Constructing a controller sets the shared locale from the preferences,
 * and setLanguage replaces it later. Texts are looked up against that locale at each call, so a
 * switch needs no reload. The row source has to be set before getTranslate runs, or the menu lists
 * end up empty.
 */
#include "controllers/shell/localization_controller.h"

#include <QDebug>
#include <QFile>

#include "platform/preferences.h"
#include "platform/translate.h"
#include "util/json_keys.h"

namespace mezalo {

namespace AppConstants {
const QList<LanguageModel>& languages() {
  static const QList<LanguageModel> list = {
      {QStringLiteral("fa"), QStringLiteral("IR")},
      {QStringLiteral("en"), QStringLiteral("US")},
      {QStringLiteral("ar"), QStringLiteral("SA")},
  };
  return list;
}
}  // namespace AppConstants

Result<TranslationTables> loadTranslationTables(const QString& dir) {
  TranslationTables tables;
  for (const LanguageModel& lang : AppConstants::languages()) {
    const QString path = dir + QLatin1Char('/') + lang.languageCode + QStringLiteral(".json");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return failure(Error::Kind::Io, QStringLiteral("cannot read ") + path);
    const QByteArray bytes = file.readAll();
    // The view points into `bytes`, which therefore has to stay alive until decoding is done.
    auto decoded = decodeJson(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!decoded || !decoded->is_object())
      return failure(Error::Kind::Format, path + QStringLiteral(" is not a JSON object"));
    QMap<QString, QString> table;
    for (auto it = decoded->begin(); it != decoded->end(); ++it)
      table.insert(QString::fromStdString(it.key()), QString::fromStdString(textForm(it.value())));
    // The file is named by language alone but the table is stored under language and country:
    // "fa.json" lands under "fa_IR". A failure on a later language returns the error and drops the
    // tables already read.
    tables.insert(lang.key(), std::move(table));
  }
  return tables;
}

QString lookupText(const TranslationTables& tables, const LanguageModel& locale, const QString& key) {
  if (auto t = tables.constFind(locale.key()); t != tables.cend()) {
    // A key that is present counts as found even when its text is empty; only an absent key moves
    // on to the next table.
    if (auto v = t->constFind(key); v != t->cend()) return *v;
  }
  // The underscore ends the language code, so a longer code that merely begins with the same
  // letters does not match. With locale "en_IR" and no such table, the prefix "en_" still finds
  // "en_US".
  const QString prefix = locale.languageCode + QLatin1Char('_');
  for (auto t = tables.cbegin(); t != tables.cend(); ++t) {
    if (!t.key().startsWith(prefix)) continue;
    if (auto v = t->constFind(key); v != t->cend()) return *v;
  }
  const QString fallback = AppConstants::languages().first().key();
  if (auto t = tables.constFind(fallback); t != tables.cend()) {
    if (auto v = t->constFind(key); v != t->cend()) return *v;
  }
  return key;
}

namespace {

// Starts as the first language, so locale() has an answer before any controller exists.
LanguageModel& sharedLocale() {
  static LanguageModel locale = AppConstants::languages().first();
  return locale;
}

LocalizationController::RowSource& rowSource() {
  static LocalizationController::RowSource f;
  return f;
}

LocalizationController::CategoryNameLookup& categoryLookup() {
  static LocalizationController::CategoryNameLookup f;
  return f;
}

bool isDeleted(const Json& row) {
  // A missing or null mark means the row is live; otherwise any text but "0" counts as deleted.
  auto it = row.find("deleted");
  if (it == row.end() || it->is_null()) return false;
  return textForm(*it) != "0";
}

}  // namespace

LocalizationController::LocalizationController(Preferences& preferences, QObject* parent)
    : QObject(parent), preferences_(preferences) {
  const LanguageModel& first = AppConstants::languages().first();
  const QString language = preferences_.string(QStringLiteral("language_code"), first.languageCode);
  const QString country = preferences_.string(QStringLiteral("country_code"), first.countryCode);
  // Each code falls back on its own: a stored "en" with an empty country becomes "en_IR", a pair
  // outside the language list that lookupText resolves by its prefix. No signal is sent from here.
  sharedLocale() = LanguageModel{language.isEmpty() ? first.languageCode : language,
                                 country.isEmpty() ? first.countryCode : country};
  languages_ = AppConstants::languages();
}

LanguageModel LocalizationController::locale() { return sharedLocale(); }

bool LocalizationController::setLanguage(const QString& languageCode) {
  for (const LanguageModel& lang : languages_) {
    if (lang.languageCode != languageCode) continue;
    preferences_.setValue(QStringLiteral("language_code"), lang.languageCode);
    preferences_.setValue(QStringLiteral("country_code"), lang.countryCode);
    // The locale is replaced before the signal, so a directly connected slot that calls locale()
    // already gets the new language.
    sharedLocale() = lang;
    Q_EMIT changed();
    return true;
  }
  return false;
}

Result<void> LocalizationController::getTranslate() {
  const RowSource& source = rowSource();
  if (!source) {
    setTranslationRows({});
    return {};
  }
  auto rows = source();
  // A failed read returns before the lists are touched, so the earlier names stay and no change is
  // signalled.
  if (!rows) return std::unexpected(rows.error());
  setTranslationRows(*rows);
  return {};
}

void LocalizationController::setTranslationRows(const std::vector<Json>& rows) {
  // `rows` must not be one of this controller's own lists, such as the one foodTranslate()
  // returns, since clearing would empty the input before it is read.
  food_.clear();
  category_.clear();
  addOn_.clear();
  for (const Json& row : rows) {
    if (!row.is_object() || isDeleted(row)) continue;
    const QString type = textAt(row, "translationable_type");
    // The tests are independent, so a type containing two of the words puts its row in both lists.
    if (type.contains(QStringLiteral("Food"), Qt::CaseInsensitive)) food_.push_back(row);
    if (type.contains(QStringLiteral("Category"), Qt::CaseInsensitive)) category_.push_back(row);
    if (type.contains(QStringLiteral("AddOne"), Qt::CaseInsensitive)) addOn_.push_back(row);
  }
  Q_EMIT changed();
}

QString LocalizationController::translate(std::int64_t id, const Json& map, const QString& kind) const {
  const std::vector<Json>* rows = nullptr;
  if (kind == QStringLiteral("food"))
    rows = &food_;
  else if (kind == QStringLiteral("catagory"))
    rows = &category_;
  else if (kind == QStringLiteral("addOne"))
    rows = &addOn_;
  else
    return {};

  const QString language = locale().languageCode;
  const QString idText = QString::number(id);
  for (const Json& row : *rows) {
    // Only the language code is compared, not the country, and the first matching row wins.
    if (textAt(row, "locale") == language && textAt(row, "key") == QStringLiteral("name") &&
        textAt(row, "translationable_id") == idText)
      return textAt(row, "value");
  }
  // Once the map has a non-null category_id, the lookup's answer is final: even an empty one is
  // returned without trying the map's own name.
  if (kind == QStringLiteral("catagory") && map.is_object()) {
    auto it = map.find("category_id");
    if (it != map.end() && !it->is_null()) {
      const auto& lookup = categoryLookup();
      return lookup ? lookup(id) : QString();
    }
  }
  return textAt(map, "name");
}

void LocalizationController::setRowSource(RowSource source) { rowSource() = std::move(source); }
void LocalizationController::setCategoryNameLookup(CategoryNameLookup lookup) { categoryLookup() = std::move(lookup); }

void installTranslationLookup(TranslationTables tables) {
  // The lambda owns the tables and asks for the locale at every call, so one installation serves
  // later language switches.
  setTranslationLookup([tables = std::move(tables)](const QString& key) {
    return lookupText(tables, LocalizationController::locale(), key);
  });
}

}  // namespace mezalo
