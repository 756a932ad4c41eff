/*
 * Turns the menu's writes into POST requests through the shared ApiClient. Products and categories
 * go out as multipart forms, since they may carry a picture, while add-ons and deletions go out as
 * JSON through post(). Both routes build their address with path() and pass the context and
 * callback on to the client, so replies are not looked at here. Categories and add-ons also carry
 * their name a second time, as the text translationsOf() makes for the client's current language.
 */
#include "api/product_repo.h"

#include "platform/registry.h"
#include "records/menu/new_food.h"

namespace mezalo {

namespace {

// The tail has no leading slash, as the prefix ends in one: "addon/store" gives
// "/api/v1/vendor/addon/store".
QString path(const char* tail) { return QStringLiteral("/api/v1/vendor/") + QString::fromLatin1(tail); }

// The text form of each value of the item's map, as form fields.
ApiClient::Fields fieldsOf(const NewFood& food) {
  ApiClient::Fields fields;
  // Held in a local because the loop's iterators point into it.
  const Json map = food.toJson();
  // Iterators rather than a range-for, which would give the values without their keys.
  for (auto it = map.begin(); it != map.end(); ++it)
    fields.append({QString::fromStdString(it.key()), QString::fromStdString(textForm(it.value()))});
  return fields;
}

}  // namespace

ProductRepo::ProductRepo(ApiClient& client, QObject* parent) : QObject(parent), client_(client) {}

// Returns encoded text, not a Json value, so the same result fits a form field and a string inside
// a JSON body.
std::string ProductRepo::translationsOf(const QString& name, const QString& language) {
  return encodeCompact(
      Json::array({Json{{"key", "name"}, {"locale", language.toStdString()}, {"value", name.toStdString()}}}));
}

void ProductRepo::post(const char* tail, const Json& body, QObject* context, ApiClient::Callback done) {
  client_.postData(path(tail), body, context, std::move(done));
}

void ProductRepo::addNewProduct(const NewFood& food, QObject* context, ApiClient::Callback done) {
  std::optional<QString> image;
  // Without a picture the optional stays empty and the client gets no path.
  if (food.imagePath) image = QString::fromStdString(*food.imagePath);
  client_.postDataWithFile(path("product/store"), fieldsOf(food), image, context, std::move(done));
}

void ProductRepo::updateProduct(const NewFood& food, QObject* context, ApiClient::Callback done) {
  std::optional<QString> image;
  if (food.imagePath) image = QString::fromStdString(*food.imagePath);
  client_.postDataWithFile(path("product/update"), fieldsOf(food), image, context, std::move(done));
}

void ProductRepo::addCategory(const QString& name, const QString& priority, const std::optional<QString>& imagePath,
                              QObject* context, ApiClient::Callback done) {
  // The trimming only decides whether the priority is blank: "  " is sent as "0", but " 3 " goes
  // out with its spaces.
  const ApiClient::Fields fields{
      {QStringLiteral("name"), name},
      {QStringLiteral("priority"), priority.trimmed().isEmpty() ? QStringLiteral("0") : priority},
      {QStringLiteral("translations"), QString::fromStdString(translationsOf(name, language()))}};
  client_.postDataWithFile(path("category/store"), fields, imagePath, context, std::move(done));
}

void ProductRepo::updateCategory(std::int64_t id, const QString& name, const QString& priority,
                                 const std::optional<QString>& imagePath, QObject* context, ApiClient::Callback done) {
  ApiClient::Fields fields{{QStringLiteral("name"), name},
                           {QStringLiteral("priority"), priority.trimmed().isEmpty() ? QStringLiteral("0") : priority},
                           {QStringLiteral("translations"), QString::fromStdString(translationsOf(name, language()))},
                           {QStringLiteral("id"), QString::number(id)}};
  client_.postDataWithFile(path("category/update"), fields, imagePath, context, std::move(done));
}

void ProductRepo::addAddOn(const QString& name, const QString& price, QObject* context, ApiClient::Callback done) {
  // The translations are a string inside this body, so they are encoded twice and the receiver has
  // to parse them separately. The price stays the text it was given, with no number conversion
  // here.
  post("addon/store",
       Json{{"name", name.toStdString()},
            {"price", price.toStdString()},
            {"translations", translationsOf(name, language())}},
       context, std::move(done));
}

void ProductRepo::updateAddOn(std::int64_t id, const QString& name, const QString& price, QObject* context,
                              ApiClient::Callback done) {
  // The id travels as text here: 12 is sent as "12".
  post("addon/update",
       Json{{"name", name.toStdString()},
            {"price", price.toStdString()},
            {"translations", translationsOf(name, language())},
            {"id", std::to_string(id)}},
       context, std::move(done));
}

// The deletions send the caller's body as it is; nothing here checks that it holds an id.
void ProductRepo::deleteProduct(const Json& body, QObject* context, ApiClient::Callback done) {
  post("product/delete", body, context, std::move(done));
}
void ProductRepo::deleteCategory(const Json& body, QObject* context, ApiClient::Callback done) {
  post("category/delete", body, context, std::move(done));
}
void ProductRepo::deleteAddOn(const Json& body, QObject* context, ApiClient::Callback done) {
  post("addon/delete", body, context, std::move(done));
}

}  // namespace mezalo
