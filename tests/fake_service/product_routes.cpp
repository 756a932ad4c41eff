/*
 * Serves the vendor endpoints that add and edit menu items, categories and add-ons. One handler
 * per path logs the hit and, when table data was passed in, picks a store function from the path
 * text; without data it gives a plain success reply. A store function checks its input, starts
 * from the held row or a set of defaults, lays the sent fields over it and hands the row to
 * QueueRoutes::putRow, which stamps the update code that the live channel goes by.
 */
#include "fake_service/product_routes.h"

#include <cmath>

#include "fake_service/queue_routes.h"

namespace fake {

using mezalo::Json;

namespace {

Reply menuReply(int status, const char* text) {
  return Reply::json(status, QByteArray::fromStdString(Json{{"message", text}}.dump()));
}

// Refusals use the 422 shape, a list of code and message pairs, while menuReply sends a single
// message.
Reply menuRefusal(const char* code, const char* text) {
  Json j{{"errors", Json::array({Json{{"code", code}, {"message", text}}})}};
  return Reply::json(422, QByteArray::fromStdString(j.dump()));
}

// Exceptions are off, so malformed text comes back as null. Callers test for an array or object
// and so treat broken text like a field that was not sent.
Json formJson(const QString& text) {
  Json j = Json::parse(text.toStdString(), nullptr, false);
  return j.is_discarded() ? Json() : j;
}

// A form value as a whole number (decimal texts rounded), or none.
std::optional<std::int64_t> formWhole(const QString& text) {
  bool ok = false;
  const double d = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(d)) return std::nullopt;
  return static_cast<std::int64_t>(std::llround(d));
}

// The value of one translation ("name" or "description") of the form.
std::string translated(const Json& translations, const char* key) {
  // The first entry with the key wins. An empty result stands for a missing entry as well as an
  // empty one, and storeFood relies on that to refuse a nameless item.
  if (!translations.is_array()) return {};
  for (const Json& t : translations)
    if (t.is_object() && t.value("key", std::string()) == key) return t.value("value", std::string());
  return {};
}

// A fixed time keeps the stored rows identical from one run to the next.
const char* kStoredAt = "2024-05-01T10:00:00.000000Z";

}  // namespace

// The handlers capture `this`, so this object must live as long as the service can still call its
// routes.
ProductRoutes::ProductRoutes(FakeService& service, QueueRoutes* data) : data_(data) {
  for (const char* path : kPaths) {
    const QString p = QString::fromLatin1(path);
    const bool product = p.endsWith(QStringLiteral("product/store")) || p.endsWith(QStringLiteral("product/update"));
    service.route("POST", p, [this, p, product](const RecordedRequest& request) {
      // Counted before any check, so count() includes requests that are refused afterwards.
      hits_.append(p);
      const bool update = p.endsWith(QStringLiteral("update"));
      if (data_ && product) return storeFood(request, update);
      if (data_ && p.contains(QStringLiteral("/category/"))) return storeCategory(request, update);
      if (data_ && p.contains(QStringLiteral("/addon/"))) return storeAddOn(request, update);
      return Reply::json(200, R"({"message":"با موفقیت ثبت شد"})");
    });
  }
}

Reply ProductRoutes::storeFood(const RecordedRequest& request, bool update) {
  const auto parts = readMultipart(request);
  if (!parts) return menuRefusal("form", "The request is not a multipart form.");
  QHash<QString, QString> form;
  // insert() overwrites, so a field sent twice keeps its last value.
  for (const auto& [name, value] : multipartFields(*parts)) form.insert(name, value);
  const QList<MultipartPart> files = multipartFiles(*parts);

  Json row = Json::object();
  std::int64_t id = 0;
  if (update) {
    const auto given = formWhole(form.value(QStringLiteral("id")));
    if (!given) return menuRefusal("id", "The id field is required.");
    id = *given;
    // The held row is copied whole, so columns the form does not carry, such as order_count or the
    // ratings, survive an edit. Ids compare as JSON values: a held id stored as text would not
    // match the number.
    for (const Json& held : data_->rows("food"))
      if (held.value("id", Json()) == Json(id)) row = held;
    if (row.empty()) return menuReply(404, "Food not found");
  } else {
    // The counter first climbs past every held id: at 9001 with a held 9050 it becomes 9051, this
    // item takes 9051 and the next one 9052. The id is taken before the name is checked, so a
    // store refused for its name leaves a gap.
    for (const Json& held : data_->rows("food"))
      nextFoodId_ = std::max(nextFoodId_, held.value("id", std::int64_t(0)) + 1);
    id = nextFoodId_++;
    row = Json{{"id", id},
               {"image", nullptr},
               {"category_ids", "[]"},
               {"add_ons", "[]"},
               {"attributes", "[]"},
               {"choice_options", "[]"},
               {"tax", 0},
               {"tax_type", "percent"},
               {"status", 1},
               {"created_at", kStoredAt},
               {"deleted", 0},
               {"order_count", 0},
               {"avg_rating", 0.0},
               {"rating_count", 0},
               {"rating", nullptr},
               {"recommended", 0},
               {"slug", "food-" + std::to_string(id)},
               {"maximum_cart_quantity", nullptr}};
  }
  // The name comes from the translations list, not from a form field of its own.
  const Json translations = formJson(form.value(QStringLiteral("translations")));
  const std::string name = translated(translations, "name");
  if (name.empty()) return menuRefusal("name", "The name field is required.");
  row["name"] = name;
  row["description"] = translated(translations, "description");
  // Just the file's name is stored, not its content. Without an upload the row keeps the image it
  // had, or null for a new item.
  if (!files.isEmpty()) row["image"] = files.first().fileName->toStdString();
  row["category_id"] = formWhole(form.value(QStringLiteral("category_id"))).value_or(0);
  // The same category is kept twice: as a number in category_id and here as JSON text with a text
  // id, so "12" becomes [{"id":"12","position":1}].
  row["category_ids"] = mezalo::encodeCompact(
      Json::array({Json{{"id", form.value(QStringLiteral("category_id")).toStdString()}, {"position", 1}}}));
  row["variations"] = form.value(QStringLiteral("options"), QStringLiteral("[]")).toStdString();
  row["price"] = formWhole(form.value(QStringLiteral("price"))).value_or(0);
  row["discount"] = formWhole(form.value(QStringLiteral("discount"))).value_or(0);
  row["discount_type"] = form.value(QStringLiteral("discount_type")).toStdString();
  row["available_time_starts"] = form.value(QStringLiteral("available_time_starts")).toStdString();
  row["available_time_ends"] = form.value(QStringLiteral("available_time_ends")).toStdString();
  row["veg"] = formWhole(form.value(QStringLiteral("veg"))).value_or(0);
  row["restaurant_id"] = formWhole(form.value(QStringLiteral("restaurant_id"))).value_or(0);
  const auto preparing = form.contains(QStringLiteral("preparing_time"))
                             ? formWhole(form.value(QStringLiteral("preparing_time")))
                             : std::nullopt;
  // An absent or unreadable time is stored as null, unlike the price or discount, which fall back
  // to 0.
  row["preparing_time"] = preparing ? Json(*preparing) : Json();
  row["updated_at"] = kStoredAt;
  data_->putRow("food", row);

  // The recipe: known rows are changed (a removal marks them deleted), new
  // ones get the service's own ids.
  const Json usage = formJson(form.value(QStringLiteral("usage"), QStringLiteral("[]")));
  // A usage field that is not a list leaves the recipe untouched; the item itself has already been
  // written by then.
  if (usage.is_array()) {
    for (const Json& sent : usage) {
      if (!sent.is_object()) continue;
      Json stored = sent;
      bool held = false;
      // Decides between change and insert. putRow replaces a row whole, so a known recipe row ends
      // up with the sent columns plus the ones set below, not a merge with the old row.
      for (const Json& existing : data_->rows("product_usage"))
        if (existing.value("id", Json()) == sent.value("id", Json())) held = true;
      if (!held) {
        // A row that was added and removed before it was ever sent has nothing to delete here.
        if (sent.value("deleted", 0) == 1) continue;
        // The sent id is dropped for one from the service's own counter.
        stored["id"] = nextUsageId_++;
        stored["created_at"] = kStoredAt;
      }
      // Set here because the sender of a new item cannot know the id it has just been given.
      stored["food_id"] = id;
      stored["updated_at"] = kStoredAt;
      data_->putRow("product_usage", stored);
    }
  }
  return menuReply(200, update ? "غذا با موفقیت ویرایش شد" : "غذا با موفقیت ثبت شد");
}

// The held row of `table` with `id`, or none.
std::optional<Json> ProductRoutes::heldRow(const std::string& table, std::int64_t id) const {
  for (const Json& held : data_->rows(table))
    if (held.value("id", Json()) == Json(id)) return held;
  return std::nullopt;
}

// One above the highest held id, but at least `from`: with categories 5 and 310 held and `from`
// 301 the result is 311, with just 5 held it is 301. Deleted rows still sit in their table, so
// their ids are not handed out again.
std::int64_t ProductRoutes::nextIdOf(const std::string& table, std::int64_t from) const {
  for (const Json& held : data_->rows(table)) from = std::max(from, held.value("id", std::int64_t(0)) + 1);
  return from;
}

Reply ProductRoutes::storeCategory(const RecordedRequest& request, bool update) {
  const auto parts = readMultipart(request);
  if (!parts) return menuRefusal("form", "The request is not a multipart form.");
  QHash<QString, QString> form;
  for (const auto& [name, value] : multipartFields(*parts)) form.insert(name, value);
  const QList<MultipartPart> files = multipartFiles(*parts);
  // Trimming serves the emptiness test; the name is stored below as it was sent.
  const std::string name = form.value(QStringLiteral("name")).trimmed().toStdString();
  if (name.empty()) return menuRefusal("name", "The name field is required.");
  // Checked before the row is looked up, so an update with a bad priority gets a 422 even when the
  // category does not exist.
  const auto priority = formWhole(form.value(QStringLiteral("priority")));
  if (!priority) return menuRefusal("priority", "The priority must be a number.");

  Json row;
  if (update) {
    const auto id = formWhole(form.value(QStringLiteral("id")));
    if (!id) return menuRefusal("id", "The id field is required.");
    // heldRow returns a copy, so nothing changes in the table until putRow below.
    const auto held = heldRow("categories", *id);
    if (!held) return menuReply(404, "Category not found");
    row = *held;
  } else {
    row =
        Json{{"id", nextIdOf("categories", 301)}, {"image", nullptr}, {"parent_id", 0}, {"position", 0}, {"status", 1},
             {"created_at", kStoredAt},           {"deleted", 0}};
  }
  row["name"] = form.value(QStringLiteral("name")).toStdString();
  row["priority"] = *priority;
  if (!files.isEmpty()) row["image"] = files.first().fileName->toStdString();
  row["updated_at"] = kStoredAt;
  data_->putRow("categories", row);
  return menuReply(200, update ? "دسته بندی با موفقیت ویرایش شد" : "دسته بندی با موفقیت ثبت شد");
}

Reply ProductRoutes::storeAddOn(const RecordedRequest& request, bool update) {
  // Add-ons arrive as a JSON body, not as a multipart form.
  const Json body = formJson(QString::fromUtf8(request.body));
  if (!body.is_object()) return menuRefusal("body", "The request is not a JSON object.");
  const std::string name = QString::fromStdString(body.value("name", std::string())).trimmed().toStdString();
  if (name.empty()) return menuRefusal("name", "The name field is required.");
  // dump() turns a number into text, so 12500 and "12500" take the same way through formWhole. A
  // missing price becomes the text "null", which is no number and is refused; 0 is accepted.
  const Json price = body.value("price", Json());
  const auto amount = formWhole(QString::fromStdString(price.is_string() ? price.get<std::string>() : price.dump()));
  if (!amount || *amount < 0) return menuRefusal("price", "The price must be a number.");

  Json row;
  if (update) {
    // Read like the price: number or text, with a missing id ending up as "null" and refused.
    const Json given = body.value("id", Json());
    const auto id = formWhole(QString::fromStdString(given.is_string() ? given.get<std::string>() : given.dump()));
    if (!id) return menuRefusal("id", "The id field is required.");
    const auto held = heldRow("add_ons", *id);
    if (!held) return menuReply(404, "Add-on not found");
    row = *held;
  } else {
    // Numbered from 401, or above the highest held add-on.
    row = Json{{"id", nextIdOf("add_ons", 401)}, {"status", 1}, {"created_at", kStoredAt}, {"deleted", 0}};
  }
  row["name"] = body.value("name", std::string());
  row["price"] = *amount;
  row["updated_at"] = kStoredAt;
  data_->putRow("add_ons", row);
  return menuReply(200, update ? "افزونه با موفقیت ویرایش شد" : "افزونه با موفقیت ثبت شد");
}

}  // namespace fake
