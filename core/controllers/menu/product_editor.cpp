/*
 * Holds one menu item's form from its first fill to an accepted send. initVariations copies the
 * item, its groups and its recipe rows out of ProductController once; after that, edits touch only
 * this editor's own members. Times and picture have two layers, what was stored and what was
 * picked here, and the picked one goes first. send runs the check, has buildFood turn the members
 * into a NewFood, and passes it to addProduct or updateProduct depending on isNew().
 */
#include "controllers/menu/product_editor.h"

#include <QStringList>
#include <cmath>
#include <memory>

#include "api/api_response.h"
#include "api/product_repo.h"
#include "controllers/forms/form_editor.h"
#include "controllers/menu/product_controller.h"
#include "platform/clock.h"
#include "platform/logging.h"
#include "platform/session.h"
#include "platform/ui_host.h"
#include "util/json_keys.h"
#include "util/price_helper.h"

namespace mezalo {

namespace {

// The price field's text for a stored price: times the display currency's
// factor, a plain whole number without separators.
QString shownPrice(const Json& value) {
  // A price that is missing or not a number leaves the field empty, and checkValuesToSend then
  // refuses the form until one is typed.
  if (!value.is_number()) return {};
  const auto price = Money::fromJson(value);
  if (!price) return {};
  return QString::number(PriceHelper::shown(*price).roundedUnits());
}

}  // namespace

const QString& ProductEditor::checkMessage() {
  static const QString text = QStringLiteral("مشخصات را صحیح وارد کنید");
  return text;
}

const QString& ProductEditor::unreadableGroupsMessage() {
  static const QString text = QStringLiteral(
      "برخی از گروه‌های تغییرات این غذا در این نسخه قابل ویرایش نیستند و بدون تغییر ذخیره می‌شوند");
  return text;
}

const QString& ProductEditor::listRoute() {
  static const QString route = QStringLiteral("/products");
  return route;
}

// The two default times apply to a new item, and to a stored one without times of its own:
// available from 00:00 to 23:59 unless others are picked.
ProductEditor::ProductEditor(std::int64_t productId, ProductController& products, QObject* parent)
    : FormEditor(FormId::Product, parent),
      productId_(productId),
      products_(products),
      storedStart_(parseTimeString(QStringLiteral("00:00:00"))),
      storedEnd_(parseTimeString(QStringLiteral("23:59:00"))) {}

void ProductEditor::initVariations() {
  if (initialised_) return;
  // Set before any of the returns below, so a later call never overwrites what has been typed,
  // even when the item was not found.
  initialised_ = true;
  if (isNew()) return;

  // The item the controller selected for this page; when the route names
  // another item than the one selected, that item from the menu.
  Json item = products_.product();
  // A missing id reads as null, which differs from any number, so the empty map the controller
  // starts with also leads to the search in the menu.
  if (!item.is_object() || item.value("id", Json()) != Json(productId_)) {
    item = Json();
    for (const ProductModel& p : products_.allProducts())
      if (p.id == productId_) item = p.toJson();
  }
  if (!item.is_object()) {
    qCDebug(lcMenu) << "product editor: no menu item" << productId_;
    return;
  }

  // Any other kind of value leaves the category unchosen, and the check before sending then asks
  // for one.
  if (const auto c = item.find("category_id"); c != item.end() && c->is_number_integer())
    categoryId_ = c->get<std::int64_t>();
  texts_.name = textAt(item, "name");
  texts_.description = textAt(item, "description");
  texts_.price = shownPrice(item.value("price", Json()));
  texts_.discount = textAt(item, "discount");
  texts_.preparingTime = textAt(item, "preparing_time");
  // Without a text here the constructor's time stays; a text that cannot be read becomes 00:00.
  if (const auto s = item.find("available_time_starts"); s != item.end() && s->is_string())
    storedStart_ = parseTimeString(QString::fromStdString(s->get<std::string>()));
  if (const auto e = item.find("available_time_ends"); e != item.end() && e->is_string())
    storedEnd_ = parseTimeString(QString::fromStdString(e->get<std::string>()));
  if (const auto i = item.find("image"); i != item.end() && i->is_string()) storedImage_ = i->get<std::string>();

  // The groups are stored as JSON text inside the item, so they need a decode of their own. If any
  // step fails, groups_ stays empty.
  if (const auto v = item.find("variations"); v != item.end() && v->is_string()) {
    auto decoded = decodeJson(v->get_ref<const std::string&>());
    if (decoded && decoded->is_array()) {
      if (auto stored = readStoredVariations(*decoded)) groups_.load(std::move(*stored));
    }
  }
  recipe_.load(products_.productUsages(), productId_);
  if (groups_.hasUnreadable()) showCustomSnackBar(unreadableGroupsMessage(), true);
}

// Categories without an id are left out because they could not be chosen, so a position in this
// list can differ from the position in the controller's list.
std::vector<ProductEditor::CategoryEntry> ProductEditor::categoryEntries() const {
  std::vector<CategoryEntry> out;
  for (const CategoryModel& c : products_.categories()) {
    if (!c.id) continue;
    out.push_back({QString::fromStdString(c.name.value_or(std::string())), *c.id});
  }
  return out;
}

// The position counts in categoryEntries(), not in categories(): with ids 4, none and 9, a chosen
// 9 gives 1, not 2.
std::optional<std::size_t> ProductEditor::categoryIndex() const {
  if (!categoryId_) return std::nullopt;
  const auto entries = categoryEntries();
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].id == *categoryId_) return i;
  return std::nullopt;
}

TimeOfDay ProductEditor::parseTimeString(const QString& text) {
  const QStringList parts = text.split(QLatin1Char(':'));
  if (parts.size() < 2) return {};
  const auto hour = parseWhole(parts[0].toStdString());
  const auto minute = parseWhole(parts[1].toStdString());
  // "9:05:30" gives 09:05, while "24:00" fails the hour's range and gives 00:00.
  if (!hour || !minute || *hour < 0 || *hour > 23 || *minute < 0 || *minute > 59) return {};
  return TimeOfDay{static_cast<int>(*hour), static_cast<int>(*minute)};
}

QString ProductEditor::timeText(const TimeOfDay& time) {
  return QStringLiteral("%1:%2").arg(time.hour, 2, 10, QLatin1Char('0')).arg(time.minute, 2, 10, QLatin1Char('0'));
}

void ProductEditor::selectStartTime() {
  // The answer can arrive after the page has closed; the QPointer is null by then and the callback
  // returns without touching the editor.
  QPointer<ProductEditor> self(this);
  uiHost().askTimeOfDay(storedStart_, [self](std::optional<TimeOfDay> picked) {
    // Compared with the chosen time, not the stored one: a first pick equal to the stored time
    // still counts as chosen.
    if (!self || !picked || self->chosenStart_ == picked) return;
    self->chosenStart_ = picked;
    Q_EMIT self->changed();
  });
}

void ProductEditor::selectEndTime() {
  QPointer<ProductEditor> self(this);
  uiHost().askTimeOfDay(storedEnd_, [self](std::optional<TimeOfDay> picked) {
    if (!self || !picked || self->chosenEnd_ == picked) return;
    self->chosenEnd_ = picked;
    Q_EMIT self->changed();
  });
}

void ProductEditor::pickPicture() {
  const auto picked = fileDialog().pickFile(QStringLiteral("تصویر غذا"), pictureExtensions());
  if (picked)
    picture_ = platformFileToXFile(*picked);
  else
    picture_.reset();
  Q_EMIT changed();
}

void ProductEditor::removePicture() {
  picture_.reset();
  Q_EMIT changed();
}

// An existing item without an image also answers Stored; storedPictureUrl then returns an empty
// text.
ProductEditor::Picture ProductEditor::pictureShown() const {
  if (picture_) return Picture::Picked;
  return isNew() ? Picture::Upload : Picture::Stored;
}

QString ProductEditor::storedPictureUrl(const QString& baseUrl) const {
  if (!storedImage_ || storedImage_->empty()) return {};
  // The slash is added here, so baseUrl has to come without one at its end.
  return baseUrl + QLatin1Char('/') + QString::fromStdString(*storedImage_);
}

bool ProductEditor::addRecipeRow(const Json& stockItem, const QString& amountText) {
  const auto itemId = pickedStockItem(stockItem);
  const auto amount = recipeAmount(amountText);
  // Both inputs are read before either is tested, so a single notice covers one or two wrong
  // fields.
  if (!itemId || !amount) {
    showValidationNotice(checkMessage());
    return false;
  }
  recipe_.add(*itemId, *amount, productId_, currentRestId(), appClock().nowMs());
  return true;
}

// Only builds the row and changes no group; it becomes part of an option through
// VariationGroupsEditor::addOptionUsage. Unlike a row from addRecipeRow, it is given no id,
// restaurant or menu item here.
std::optional<ProductUsageVariationValueModel> ProductEditor::optionRecipeRow(const Json& stockItem,
                                                                              const QString& amountText) {
  const auto itemId = pickedStockItem(stockItem);
  const auto amount = recipeAmount(amountText);
  if (!itemId || !amount) {
    showValidationNotice(checkMessage());
    return std::nullopt;
  }
  ProductUsageVariationValueModel row;
  row.item_id = *itemId;
  row.amount = *amount;
  return row;
}

// Description, discount, preparing time and recipe are not looked at, so they may stay empty.
bool ProductEditor::checkValuesToSend() const {
  return !texts_.name.trimmed().isEmpty() && !texts_.price.trimmed().isEmpty() && categoryId_.has_value() &&
         groups_.isSendable();
}

NewFood ProductEditor::buildFood(std::int64_t restaurantId, const std::string& locale) const {
  NewFood food;
  // The id is set only for an existing item; a new one has none yet.
  if (!isNew()) food.id = productId_;
  food.name = texts_.name.toStdString();
  food.description = texts_.description.toStdString();
  food.locale = locale;
  food.categoryId = categoryId_.value_or(0);
  // The way back from shownPrice: the field holds the display currency, the body the stored unit.
  food.price = PriceHelper::toStoredWholeMoney(texts_.price);
  food.discount = PriceHelper::typedNumber(texts_.discount);
  food.usage = recipe_.usageJson();
  food.variations = groups_.toSend();
  food.restaurantId = restaurantId;
  food.preparingTime = parseWhole(texts_.preparingTime.trimmed().toStdString());
  food.availableTimeStarts = startInForce();
  food.availableTimeEnds = endInForce();
  // Set only for a file picked in this form, so an edit that leaves the picture alone sends no
  // path.
  if (picture_) food.imagePath = picture_->path.toStdString();
  return food;
}

// initialised_ and storedImage_ stay as they are too, so a later initVariations does not fill the
// emptied form again.
void ProductEditor::reset() {
  texts_ = Texts{};
  categoryId_.reset();
  picture_.reset();
  chosenStart_.reset();
  chosenEnd_.reset();
  groups_.clear();
  recipe_.clear();
}

// The record's name is copied while the arguments are built, before anything is posted, so it does
// not depend on texts_, which reset() empties once the reply is accepted.
void ProductEditor::send() {
  // A refused reply keeps everything typed; the service's message says why.
  runSend({
      .check = [this] { return FormRefusal::notice(checkValuesToSend() ? QString() : checkMessage()); },
      .post =
          [this](ReplyHandler done) {
            // Built when the post runs, so the body takes the restaurant and language in force at
            // that moment.
            const NewFood food = buildFood(currentRestId(), products_.repo().language().toStdString());
            if (isNew())
              products_.addProduct(food, std::move(done));
            else
              products_.updateProduct(food, std::move(done));
          },
      .accepted = [this] { reset(); },
      .leave =
          [route = isNew() ? listRoute() : QString()] {
            // An empty route stands for an update, which goes one page back.
            if (!route.isEmpty())
              uiHost().replaceAllRoutes(route);
            else
              uiHost().popRoute();
          },
      .overlay = true,
      // A new item is found by its name; an edit by its id writes the same
      // values again.
      .record = isNew() ? SentRecord::created(products_.database(),
                                              {"food", {{"name", texts_.name.toStdString()}}, QStringLiteral("منو")})
                        : SentRecord::repeatHarmless(),
  });
}

}  // namespace mezalo
