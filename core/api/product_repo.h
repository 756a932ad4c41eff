#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "api/api_client.h"
#include "util/json.h"

namespace mezalo {

struct NewFood;

// The service's endpoints for the menu: one method per endpoint, every reply
// handed back unchanged. Paths are under "/api/v1/vendor/".
class ProductRepo : public QObject {
  Q_OBJECT
public:
  explicit ProductRepo(ApiClient& client, QObject* parent = nullptr);

  ApiClient& apiClient() { return client_; }

  // Multipart: the item's text form as fields, its picture as the file part.
  void addNewProduct(const NewFood& food, QObject* context, ApiClient::Callback done);
  void updateProduct(const NewFood& food, QObject* context, ApiClient::Callback done);
  // Multipart: "name", "priority" ("0" when empty), "translations", ["id"], picture.
  void addCategory(const QString& name, const QString& priority, const std::optional<QString>& imagePath,
                   QObject* context, ApiClient::Callback done);
  void updateCategory(std::int64_t id, const QString& name, const QString& priority,
                      const std::optional<QString>& imagePath, QObject* context, ApiClient::Callback done);
  // JSON: "name", "price" (decimal text), "translations", ["id" as text].
  void addAddOn(const QString& name, const QString& price, QObject* context, ApiClient::Callback done);
  void updateAddOn(std::int64_t id, const QString& name, const QString& price, QObject* context,
                   ApiClient::Callback done);

  // JSON {"id": id}.
  void deleteProduct(const Json& body, QObject* context, ApiClient::Callback done);
  void deleteCategory(const Json& body, QObject* context, ApiClient::Callback done);
  void deleteAddOn(const Json& body, QObject* context, ApiClient::Callback done);

  // JSON text of [{"key": "name", "locale": language, "value": name}].
  static std::string translationsOf(const QString& name, const QString& language);
  // The locale of the translations every menu body sends (the client's language).
  QString language() const { return client_.language(); }

private:
  void post(const char* path, const Json& body, QObject* context, ApiClient::Callback done);

  ApiClient& client_;
};

}  // namespace mezalo
