#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <cstdint>
#include <expected>

#include <functional>
#include <vector>
#include "util/error.h"

#include "util/json.h"

namespace mezalo {

class Preferences;

struct LanguageModel {
  QString languageCode;
  QString countryCode;
  QString key() const { return languageCode + QLatin1Char('_') + countryCode; }
  bool operator==(const LanguageModel&) const = default;
};

namespace AppConstants {
// The application's languages; the first is the default wherever one is missing.
const QList<LanguageModel>& languages();
}  // namespace AppConstants

// Language key ("fa_IR") -> translation key -> text.
using TranslationTables = QMap<QString, QMap<QString, QString>>;

// Reads "<dir>/<code>.json" for every language (the bundled tables by
// default). A missing file or one that is not a JSON object is an error.
Result<TranslationTables> loadTranslationTables(const QString& dir = QStringLiteral(":/assets/language"));

// The text of `key` for `locale`: its own table, then a table of the same
// language, then Persian, then the key itself.
QString lookupText(const TranslationTables& tables, const LanguageModel& locale, const QString& key);

// The interface language and the menu-name translations of the local
// `translations` table.
class LocalizationController : public QObject {
  Q_OBJECT
public:
  // Reads the rows of `translations` (every row; the controller sorts them).
  using RowSource = std::function<Result<std::vector<Json>>()>;
  // The name of a category by id from the product controller's list ("" when none).
  using CategoryNameLookup = std::function<QString(std::int64_t)>;

  explicit LocalizationController(Preferences& preferences, QObject* parent = nullptr);

  // The current locale, shared by the whole application.
  static LanguageModel locale();
  const QList<LanguageModel>& languages() const { return languages_; }

  // Chooses a language from AppConstants::languages: stores it and switches.
  bool setLanguage(const QString& languageCode);

  // Loads the menu-name rows (from the installed row source) and signals a change.
  Result<void> init() { return getTranslate(); }
  Result<void> getTranslate();
  // Takes the rows directly: split by kind, deleted rows left out.
  void setTranslationRows(const std::vector<Json>& rows);

  // The name of a menu entry in the current language; kinds "food", "catagory", "addOne".
  QString translate(std::int64_t id, const Json& map, const QString& kind) const;

  const std::vector<Json>& foodTranslate() const { return food_; }
  const std::vector<Json>& categoryTranslate() const { return category_; }

  static void setRowSource(RowSource source);
  static void setCategoryNameLookup(CategoryNameLookup lookup);

Q_SIGNALS:
  void changed();

private:
  Preferences& preferences_;
  QList<LanguageModel> languages_;
  std::vector<Json> food_, category_, addOn_;
};

// Installs the trKey lookup over `tables` and the controller's current locale.
void installTranslationLookup(TranslationTables tables);

}  // namespace mezalo
