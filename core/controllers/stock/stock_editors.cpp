/*
 * Holds what is typed and picked in the brand, unit and item dialogs, and turns it into the body
 * to post. The name editor works on its own copy of a record, while the item editor keeps only
 * texts and reads the chosen item, brand and unit from RestaurantStock, which it shares with other
 * forms. Both hand runSend a check, a post, a clean-up for an accepted reply and a way to leave.
 * Ids go out as text.
 */
#include "controllers/stock/stock_editors.h"

#include <QPointer>

#include "api/api_response.h"
#include "controllers/forms/form_editor.h"
#include "controllers/restaurant/restaurant_stock.h"
#include "platform/logging.h"
#include "platform/ui_host.h"
#include "util/json_keys.h"

namespace mezalo {

namespace {

Json stockIdText(const Json& map) { return textAt(map, "id").toStdString(); }

// An empty object stands for "nothing chosen": the item editor clears a selection by storing one,
// and the name editor takes one as a new record. Null fails the object test and counts the same.
bool isStockChoice(const Json& map) { return map.is_object() && !map.empty(); }

std::string sentStockText(const QString& text) { return text.toStdString(); }

}  // namespace

// A string id is taken as it is, and any other value is turned into text first.
Json stockDeletionBody(const Json& id) { return Json{{"id", id.is_string() ? id.get<std::string>() : textForm(id)}}; }

// ---- Brands and units -------------------------------------------------------

StockNameEditor::Wording StockNameEditor::wording(Kind kind, Mode mode) {
  const bool add = mode == Mode::Add;
  if (kind == Kind::Brand)
    return {add ? QStringLiteral(" افزودن برند جدید") : QStringLiteral("بروزرسانی برند "),
            add ? QStringLiteral(" افزودن برند جدید") : QStringLiteral("بروزرسانی برند "),
            QStringLiteral(" نام برند"),
            QStringLiteral("نام  برند را وارد کنید"),
            {},
            {},
            QStringLiteral("/inventoryBrands")};
  return {add ? QStringLiteral(" افزودن مقیاس جدید") : QStringLiteral("به روز رسانی مقیاس "),
          add ? QStringLiteral("افزودن واحد جدید") : QStringLiteral("به روز رسانی واحد "),
          QStringLiteral(" نام واحد"),
          QStringLiteral("نام واحد را وارد کنید"),
          QStringLiteral(" سیمبول واحد "),
          QStringLiteral("سیمبول واحد را وارد کنید"),
          QStringLiteral("/inventoryUnits")};
}

const QString& StockNameEditor::checkMessage() {
  static const QString text = QStringLiteral("مشخصات را صحیح وارد کنید");
  return text;
}

StockNameEditor::StockNameEditor(RestaurantStock& restaurant, Kind kind, Json record, EditorOpenedFrom from,
                                 QObject* parent)
    : FormEditor(kind == Kind::Brand ? FormId::StockBrand : FormId::StockUnit, parent),
      restaurant_(restaurant),
      kind_(kind),
      record_(std::move(record)),
      from_(from) {
  // Without a record the mode keeps its default, Add, and both texts stay empty.
  if (!isStockChoice(record_)) return;
  mode_ = Mode::Update;
  name_ = textAt(record_, "name");
  // A brand's symbol stays empty, and neither the check nor the body looks at it.
  if (kind_ == Kind::Unit) symbol_ = textAt(record_, "symbol");
}

bool StockNameEditor::checkValuesToSend() const {
  // Trimming serves the test only. A name typed as " kg " passes and is sent with its blanks,
  // while one of blanks alone is refused.
  if (name_.trimmed().isEmpty()) return false;
  return kind_ == Kind::Brand || !symbol_.trimmed().isEmpty();
}

Json StockNameEditor::body() const {
  Json b = Json::object();
  if (mode_ == Mode::Update) b["id"] = stockIdText(record_);
  b["name"] = sentStockText(name_);
  if (kind_ == Kind::Unit) b["symbol"] = sentStockText(symbol_);
  return b;
}

// The check and the body read the fields when their lambdas run, but the route and the record are
// worked out here, before runSend starts. The record must hold the name already, since an accepted
// reply empties it through reset().
void StockNameEditor::send() {
  runSend({
      .check = [this] { return FormRefusal::notice(checkValuesToSend() ? QString() : checkMessage()); },
      .post =
          [this](ReplyHandler done) {
            const bool update = mode_ == Mode::Update;
            if (kind_ == Kind::Brand)
              update ? restaurant_.editBrand(body(), std::move(done)) : restaurant_.addBrand(body(), std::move(done));
            else
              update ? restaurant_.editUnit(body(), std::move(done)) : restaurant_.addUnit(body(), std::move(done));
          },
      .accepted = [this] { reset(); },
      .leave =
          [route = from_ == EditorOpenedFrom::List ? wording(kind_, mode_).listRoute : QString()] {
            // The route was captured by value, so this step needs nothing from the editor. It is
            // empty when the editor was opened from another form, and then the page underneath
            // stays as it is.
            if (!route.isEmpty()) uiHost().replaceAllRoutes(route);
          },
      // A new brand or unit is found by its name; an edit by its id writes
      // the same values again.
      .record = mode_ == Mode::Update
                    ? SentRecord::repeatHarmless()
                    : SentRecord::created(
                          restaurant_.database(),
                          {kind_ == Kind::Brand ? "inventory_brands" : "inventory_units",
                           {{"name", sentStockText(name_)}},
                           kind_ == Kind::Brand ? QStringLiteral("فهرست برندها") : QStringLiteral("فهرست واحدها")}),
  });
}

// Only the texts go: the mode and the record stay, so an editor opened on a record is still an
// update afterwards. The signal comes last, so a listener reads the emptied fields.
void StockNameEditor::reset() {
  name_.clear();
  symbol_.clear();
  Q_EMIT changed();
}

// ---- Stock items ------------------------------------------------------------

StockItemEditor::Wording StockItemEditor::wording(bool existing) {
  if (existing) return {QStringLiteral("به روزرسانی کالا"), QStringLiteral("بروزرسانی کالا")};
  return {QStringLiteral(" افزودن کالای جدید"), QStringLiteral("افزودن کالای جدید")};
}

const QString& StockItemEditor::listRoute() {
  static const QString route = QStringLiteral("/inventory_items");
  return route;
}

const QString& StockItemEditor::nameMissingMessage() {
  static const QString text = QStringLiteral("نام کالا نمیتواند خالی باشد");
  return text;
}

const QString& StockItemEditor::unitMissingMessage() {
  static const QString text = QStringLiteral("مقیاس نمیتواند خالی باشد");
  return text;
}

StockItemEditor::StockItemEditor(RestaurantStock& restaurant, std::int64_t itemId, EditorOpenedFrom from,
                                 QObject* parent)
    : FormEditor(FormId::StockItem, parent), restaurant_(restaurant), itemId_(itemId), from_(from) {
  if (!isExisting()) {
    // A selection left by another item or by the purchase form's picker
    // would otherwise be sent with a new item whose fields show nothing.
    restaurant_.setBrand(Json::object());
    restaurant_.setunit(Json::object());
    return;
  }
  // The list must have set the selected item, brand and unit before the editor is built, because
  // the fields are filled from them once, here.
  name_ = textAt(restaurant_.selectedItem(), "name");
  brandText_ = textAt(restaurant_.selectedBrand(), "name");
  unitText_ = textAt(restaurant_.selectedUnit(), "name");
}

void StockItemEditor::typeBrand(const QString& text) {
  brandText_ = text;
  // The typed text is never sent, only the selection's id, so a selection that no longer matches
  // the text has to go. The test keeps further keystrokes from clearing an already empty selection
  // again.
  if (isStockChoice(restaurant_.selectedBrand())) restaurant_.setBrand(Json::object());
}

void StockItemEditor::typeUnit(const QString& text) {
  unitText_ = text;
  // After this the check fails until a unit is picked, even if the typed text spells an existing
  // unit's name.
  if (isStockChoice(restaurant_.selectedUnit())) restaurant_.setunit(Json::object());
}

void StockItemEditor::pickBrand(const Json& brand) {
  brandText_ = textAt(brand, "name");
  // Text and selection are both set before changed() is emitted, so a listener never sees the new
  // name with the old brand.
  restaurant_.setBrand(brand);
  Q_EMIT changed();
}

void StockItemEditor::pickUnit(const Json& unit) {
  unitText_ = textAt(unit, "name");
  restaurant_.setunit(unit);
  Q_EMIT changed();
}

bool StockItemEditor::checkValuesToSend() const {
  // The brand is left out on purpose of the check: an item may go without one, but not without a
  // unit.
  return !name_.trimmed().isEmpty() && isStockChoice(restaurant_.selectedUnit());
}

Json StockItemEditor::body() const {
  Json b = Json::object();
  // The id comes from the selected item, not from itemId_, which only tells new from existing. The
  // selection must therefore still be this item when the body is built.
  if (isExisting()) b["id"] = stockIdText(restaurant_.selectedItem());
  b["name"] = sentStockText(name_);
  const Json& brand = restaurant_.selectedBrand();
  // No picked brand is sent as "0", also when text was typed in the field without picking a row.
  b["brand_id"] = isStockChoice(brand) ? stockIdText(brand) : Json("0");
  b["unit_id"] = stockIdText(restaurant_.selectedUnit());
  return b;
}

// New and existing items take the same path through addItem; what marks an edit is the "id" in the
// body. An accepted reply clears the name only, leaving the brand and unit texts and their
// selections in place.
void StockItemEditor::add() {
  runSend({
      .check =
          [this] {
            // The name is tested first, so with both missing only its message shows. Past this
            // line checkValuesToSend() can fail for the unit alone, which is why the next message
            // can name it. An empty text means the check passed.
            if (name_.trimmed().isEmpty()) return FormRefusal::snackBar(nameMissingMessage());
            return FormRefusal::snackBar(checkValuesToSend() ? QString() : unitMissingMessage());
          },
      .post = [this](ReplyHandler done) { restaurant_.addItem(body(), std::move(done)); },
      .accepted = [this] { name_.clear(); },
      .leave =
          [toList = from_ == EditorOpenedFrom::List] {
            // Opened from another form, the editor leaves the routes alone, so that form keeps its
            // input.
            if (toList) uiHost().replaceAllRoutes(listRoute());
          },
      // A new item is found by its name.
      .record =
          SentRecord::created(restaurant_.database(),
                              {"inventory_items", {{"name", sentStockText(name_)}}, QStringLiteral("فهرست کالاها")}),
  });
}

}  // namespace mezalo
