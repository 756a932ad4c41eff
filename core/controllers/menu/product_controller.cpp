/*
 * Keeps the menu's lists in memory as copies of local database rows and carries out changes to
 * them. getProducts fills the main lists, and a completed write ends in a call to it. Adding and
 * editing go to the service through repo_ and reload when the reply comes. A status switch is
 * stored locally and queued at once, while a deletion asks the service first and is queued only if
 * it can't be reached. Listeners learn of new state through changed.
 */
#include "controllers/menu/product_controller.h"
#include "routes/route_helper.h"
#include "sync/request_store.h"
#include "util/price_helper.h"

#include "api/product_repo.h"
#include "platform/logging.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "records/menu/new_food.h"

namespace mezalo {

namespace {

// A failed query is passed on as an error, but a single unreadable row is logged and skipped, so
// the result can be shorter than the table.
template <class R>
DbResult<std::vector<R>> readList(DatabaseHelper& db, std::string_view sql) {
  auto rows = db.query(sql);
  if (!rows) return std::unexpected(rows.error());
  std::vector<R> out;
  out.reserve(rows->size());
  for (const Json& row : *rows) {
    auto r = R::fromJson(row);
    if (!r) {
      qCDebug(lcMenu).noquote() << "ProductController: an unreadable row:" << r.error().message;
      continue;
    }
    out.push_back(std::move(*r));
  }
  return out;
}

// Accepts only a JSON integer: {"id": 7} gives 7, while "7", 7.0, a missing id or a body that is
// not an object give none.
std::optional<std::int64_t> idOf(const Json& body) {
  if (!body.is_object()) return std::nullopt;
  auto it = body.find("id");
  if (it == body.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<std::int64_t>();
}

DbError badBody(const char* what) {
  DbError e;
  e.kind = DbError::Kind::BadRow;
  e.message = QString::fromUtf8(what);
  return e;
}

// The service answers a deletion of something it no longer has with 404.
bool alreadyGone(const ApiResponse& r) { return r.statusCode == 404; }

}  // namespace

const char* ProductController::tableOf(MenuKind kind) {
  switch (kind) {
    case MenuKind::Product:
      return "food";
    case MenuKind::Category:
      return "categories";
    case MenuKind::AddOn:
      return "add_ons";
  }
  return "food";
}

QueueOperation ProductController::statusOperationOf(MenuKind kind) {
  switch (kind) {
    case MenuKind::Category:
      return QueueOperation::CategoryStatus;
    case MenuKind::AddOn:
      return QueueOperation::AddOnStatus;
    case MenuKind::Product:
      break;
  }
  return QueueOperation::ProductStatus;
}

QueueOperation ProductController::deleteOperationOf(MenuKind kind) {
  switch (kind) {
    case MenuKind::Category:
      return QueueOperation::CategoryDelete;
    case MenuKind::AddOn:
      return QueueOperation::AddOnDelete;
    case MenuKind::Product:
      break;
  }
  return QueueOperation::ProductDelete;
}

ProductController::ProductController(DatabaseHelper& db, ProductRepo& repo, QObject* parent)
    : QObject(parent), db_(db), repo_(repo) {}

ProductController::~ProductController() = default;

// Reads all five lists before assigning any, so a failed query leaves the previous lists in place
// and emits nothing. categoryProducts_ is not rebuilt here; it keeps its copies until
// selectCategory runs again.
DbResult<void> ProductController::getProducts() {
  auto products = readList<ProductModel>(db_, "SELECT * FROM food WHERE deleted = 0");
  if (!products) return std::unexpected(products.error());
  // Includes deleted items, sorted after the live ones.
  auto all = readList<ProductModel>(db_, "SELECT * FROM food ORDER BY deleted ASC");
  if (!all) return std::unexpected(all.error());
  auto categories = readList<CategoryModel>(db_, "SELECT * FROM categories WHERE deleted = 0 ORDER BY priority ASC");
  if (!categories) return std::unexpected(categories.error());
  auto addOns = readList<AddOnModel>(db_, "SELECT * FROM add_ons WHERE deleted = 0");
  if (!addOns) return std::unexpected(addOns.error());
  auto usages = readList<ProductUsageModel>(db_, "SELECT * FROM product_usage WHERE deleted = 0");
  if (!usages) return std::unexpected(usages.error());
  products_ = std::move(*products);
  allProducts_ = std::move(*all);
  categories_ = std::move(*categories);
  addOns_ = std::move(*addOns);
  productUsages_ = std::move(*usages);
  Q_EMIT changed();
  return {};
}

void ProductController::selectCategory(std::int64_t categoryId) {
  categoryProducts_.clear();
  for (const ProductModel& p : products_) {
    if (p.category_id == categoryId) categoryProducts_.push_back(p);
  }
  Q_EMIT changed();
}

// An id of 0 opens the route without touching product_. An id not among the live items leaves
// product_ as it was, though changed is still emitted.
void ProductController::getProduct(std::int64_t id, bool open) {
  if (id == 0) {
    uiHost().pushRoute(RouteHelper::getProductRoute(0));
    return;
  }
  for (const ProductModel& p : products_) {
    if (p.id != id) continue;
    product_ = p.toJson();
    Q_EMIT changed();
    if (open) uiHost().pushRoute(RouteHelper::getProductRoute(id));
    break;
  }
  Q_EMIT changed();
}

void ProductController::setItem(Json stockItem) {
  usageItem_ = std::move(stockItem);
  Q_EMIT changed();
}

void ProductController::refreshQueue() {
  if (queueRefresh_) queueRefresh_();
}

// Covers live items only: one without a category maps to 0, one without an id is left out, and the
// first wins if an id repeats.
std::unordered_map<std::int64_t, std::int64_t> ProductController::categoryOfFood() const {
  std::unordered_map<std::int64_t, std::int64_t> out;
  for (const ProductModel& p : products_) {
    if (p.id) out.try_emplace(*p.id, p.category_id.value_or(0));
  }
  return out;
}

// Wraps a caller's callback so the lists are read again before it runs. This happens for refused
// replies too, and a failed reload is logged without holding back done.
ApiClient::Callback ProductController::reloadThen(ApiClient::Callback done) {
  return [this, done = std::move(done)](const ApiResponse& r) {
    if (auto reloaded = getProducts(); !reloaded)
      qCDebug(lcMenu).noquote() << "ProductController: reload failed:" << reloaded.error().message;
    if (done) done(r);
  };
}

void ProductController::addProduct(const NewFood& food, ApiClient::Callback done) {
  repo_.addNewProduct(food, this, reloadThen(std::move(done)));
}

void ProductController::updateProduct(const NewFood& food, ApiClient::Callback done) {
  repo_.updateProduct(food, this, reloadThen(std::move(done)));
}

void ProductController::addCategory(const QString& name, const QString& priority,
                                    const std::optional<QString>& imagePath, ApiClient::Callback done) {
  repo_.addCategory(name, priority, imagePath, this, reloadThen(std::move(done)));
}

void ProductController::updateCategory(std::int64_t id, const QString& name, const QString& priority,
                                       const std::optional<QString>& imagePath, ApiClient::Callback done) {
  repo_.updateCategory(id, name, priority, imagePath, this, reloadThen(std::move(done)));
}

// Converts from display currency to the stored amount, then to JSON text. Callers pass the price
// as typed; converting it beforehand would apply the currency factor twice.
QString ProductController::sentPrice(const QString& typedPrice) {
  return QString::fromStdString(PriceHelper::toStoredMoney(typedPrice).json().dump());
}

void ProductController::addAddOn(const QString& name, const QString& typedPrice, ApiClient::Callback done) {
  repo_.addAddOn(name, sentPrice(typedPrice), this, reloadThen(std::move(done)));
}

void ProductController::updateAddon(std::int64_t id, const QString& name, const QString& typedPrice,
                                    ApiClient::Callback done) {
  repo_.updateAddOn(id, name, sentPrice(typedPrice), this, reloadThen(std::move(done)));
}

// Applies the switch without waiting for the service: {"id": 7, "status": true} sets row 7 to 1
// and queues the same body. An error from the closing reload comes after the commit, so it does
// not mean the switch was undone.
DbResult<void> ProductController::switchStatus(MenuKind kind, const Json& body) {
  const auto id = idOf(body);
  if (!id) return std::unexpected(badBody("a status switch without a whole-number id"));
  // A missing status, or one that is not the boolean true, counts as off. idOf has already
  // established that the body is an object, which value() needs.
  const bool on = body.value("status", Json(false)) == Json(true);
  {
    // The column and the queued request share a transaction, so neither is committed without the
    // other.
    auto tx = db_.transaction();
    if (!tx) return std::unexpected(tx.error());
    if (auto r = db_.updateColumn(tableOf(kind), *id, "status", on ? 1 : 0); !r) return std::unexpected(r.error());
    if (auto r = RequestStore(db_).addRequest(statusOperationOf(kind), *id, body); !r)
      return std::unexpected(r.error());
    if (auto r = tx->commit(); !r) return r;
  }
  refreshQueue();
  return getProducts();
}

// Marks the row deleted instead of removing it, so getProducts drops it from the live lists while
// allProducts_ still holds a deleted food item. queue is set only when the service still has to be
// told.
DbResult<void> ProductController::applyDeletion(MenuKind kind, std::int64_t id, const Json& body, bool queue) {
  {
    auto tx = db_.transaction();
    if (!tx) return std::unexpected(tx.error());
    if (auto r = db_.updateColumn(tableOf(kind), id, "deleted", 1); !r) return std::unexpected(r.error());
    if (queue) {
      if (auto r = RequestStore(db_).addRequest(deleteOperationOf(kind), id, body); !r)
        return std::unexpected(r.error());
    }
    if (auto r = tx->commit(); !r) return r;
  }
  if (queue) refreshQueue();
  return getProducts();
}

// After an accepted or 404 reply the row is marked locally, an unreachable service also queues the
// body, and another failure such as 403 leaves the row and shows a message. A body without a
// usable id ends here, with neither a request nor a call to done.
void ProductController::deleteItem(MenuKind kind, const Json& body, ApiClient::Callback done) {
  const auto id = idOf(body);
  if (!id) {
    qCDebug(lcMenu) << "ProductController: a deletion without a whole-number id";
    return;
  }
  auto settle = [this, kind, id = *id, body, done = std::move(done)](const ApiResponse& r) {
    if (r.isOk() || alreadyGone(r) || r.isUnreachable()) {
      // Unreachable: the deletion is kept locally and sent by the queue.
      if (auto applied = applyDeletion(kind, id, body, r.isUnreachable()); !applied)
        qCDebug(lcMenu).noquote() << "ProductController: deletion not stored:" << applied.error().message;
    } else {
      // Refused: the item stays; say why.
      showCustomSnackBar(r.statusText.isEmpty() ? QStringLiteral("خطایی پیش آمده") : r.statusText, true);
    }
    // Runs even when the local write failed, so the reply alone does not tell the caller that the
    // deletion was stored.
    if (done) done(r);
  };
  switch (kind) {
    case MenuKind::Product:
      repo_.deleteProduct(body, this, std::move(settle));
      break;
    case MenuKind::Category:
      repo_.deleteCategory(body, this, std::move(settle));
      break;
    case MenuKind::AddOn:
      repo_.deleteAddOn(body, this, std::move(settle));
      break;
  }
}

}  // namespace mezalo
