#pragma once

// The menu: items, categories, add-ons and recipe rows, loaded from the local
// tables. Adding and editing are posted to the service (the rows come back
// through live updates); switching on or off is written locally and queued;
// a deletion is posted at once and queued only when the service could not
// be reached.

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "api/api_client.h"
#include "records/menu/add_on_model.h"
#include "records/menu/category_model.h"
#include "records/menu/product_model.h"
#include "records/menu/product_usage_model.h"
#include "storage/database_helper.h"
#include "sync/queue_operations.h"
#include "util/json.h"

namespace mezalo {

class ProductRepo;
struct NewFood;

class ProductController : public QObject {
  Q_OBJECT
public:
  // The database its lists are read from (what a form looks in after a lost reply).
  DatabaseHelper& database() const { return db_; }
  // What a status switch or a deletion applies to.
  enum class MenuKind { Product, Category, AddOn };
  static const char* tableOf(MenuKind kind);
  static QueueOperation statusOperationOf(MenuKind kind);
  static QueueOperation deleteOperationOf(MenuKind kind);

  ProductController(DatabaseHelper& db, ProductRepo& repo, QObject* parent = nullptr);
  ~ProductController() override;

  const std::vector<ProductModel>& products() const { return products_; }
  // Every item, those not deleted first.
  const std::vector<ProductModel>& allProducts() const { return allProducts_; }
  const std::vector<CategoryModel>& categories() const { return categories_; }  // by priority
  const std::vector<AddOnModel>& addOns() const { return addOns_; }
  const std::vector<ProductUsageModel>& productUsages() const { return productUsages_; }
  const std::vector<ProductModel>& categoryProducts() const { return categoryProducts_; }
  // The item open in the product editor, as its map (empty map at first).
  const Json& product() const { return product_; }
  // The stock item chosen for a new recipe row (empty map at first).
  const Json& usageItem() const { return usageItem_; }

  DbResult<void> init() { return getProducts(); }
  // Reloads the five lists; notifies.
  DbResult<void> getProducts();
  void selectCategory(std::int64_t categoryId);
  // 0 opens the empty editor; another id selects that item (and opens the
  // editor with `open`); an unknown id selects and opens nothing.
  void getProduct(std::int64_t id, bool open);
  void setItem(Json stockItem);

  // Posted at once; the lists reload afterwards. `done` gets the reply.
  void addProduct(const NewFood& food, ApiClient::Callback done);
  void updateProduct(const NewFood& food, ApiClient::Callback done);
  void addCategory(const QString& name, const QString& priority, const std::optional<QString>& imagePath,
                   ApiClient::Callback done);
  void updateCategory(std::int64_t id, const QString& name, const QString& priority,
                      const std::optional<QString>& imagePath, ApiClient::Callback done);
  // `typedPrice` as typed (with "," separators) in the display currency;
  // sent in the stored unit (PriceHelper's way back).
  void addAddOn(const QString& name, const QString& typedPrice, ApiClient::Callback done);
  void updateAddon(std::int64_t id, const QString& name, const QString& typedPrice, ApiClient::Callback done);

  // {"id", "status" (true/false)}: the row's status and the queued request,
  // in one transaction. Nothing is posted here.
  DbResult<void> switchStatus(MenuKind kind, const Json& body);

  // {"id"}: posted at once. Accepted (or already gone on the service): the
  // row is marked deleted. Unreachable: marked deleted and queued. Refused:
  // the service's message is shown and the row stays. `done` gets the reply.
  void deleteProduct(const Json& body, ApiClient::Callback done) {
    deleteItem(MenuKind::Product, body, std::move(done));
  }
  void deleteCategory(const Json& body, ApiClient::Callback done) {
    deleteItem(MenuKind::Category, body, std::move(done));
  }
  void deleteAddOn(const Json& body, ApiClient::Callback done) { deleteItem(MenuKind::AddOn, body, std::move(done)); }
  void deleteItem(MenuKind kind, const Json& body, ApiClient::Callback done);

  // The price sent for an add-on: the typed text in the stored unit, as decimal text.
  static QString sentPrice(const QString& typedPrice);

  ProductRepo& repo() { return repo_; }

  // Menu item -> category of the items not deleted (first item of an id wins).
  std::unordered_map<std::int64_t, std::int64_t> categoryOfFood() const;
  // The request queue's refresh after a request was added (filled in by the registration).
  void setQueueRefresh(std::function<void()> refresh) { queueRefresh_ = std::move(refresh); }

Q_SIGNALS:
  void changed();

private:
  DbResult<void> applyDeletion(MenuKind kind, std::int64_t id, const Json& body, bool queue);
  ApiClient::Callback reloadThen(ApiClient::Callback done);
  void refreshQueue();

  DatabaseHelper& db_;
  ProductRepo& repo_;
  std::vector<ProductModel> products_;
  std::vector<ProductModel> allProducts_;
  std::vector<CategoryModel> categories_;
  std::vector<AddOnModel> addOns_;
  std::vector<ProductUsageModel> productUsages_;
  std::vector<ProductModel> categoryProducts_;
  Json product_ = Json::object();
  Json usageItem_ = Json::object();
  std::function<void()> queueRefresh_;
};

}  // namespace mezalo
