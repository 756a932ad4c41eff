// The brand, unit and stock item editors against the stand-in service: the
// checks before sending, the bodies and their key order, what an accepted or
// refused reply leaves, and the brand and unit selections the item editor
// shares with the restaurant controller.
#include "controllers/stock/stock_editors.h"
#include "core/controllers/restaurant/restaurant_fixture.h"

using namespace restaurant_test;

namespace {

QString inventoryPath(const char* tail) { return QStringLiteral("/api/v1/vendor/inventory/") + QLatin1String(tail); }

// Builds an "errors" list with one entry whose message the editors are expected to show. The
// status code is left to the caller, because the same body is used with both 422 and 200.
QByteArray stockRefusal(const char* message) {
  return QByteArray::fromStdString(
      encodeCompact(Json{{"errors", Json::array({Json{{"code", "name"}, {"message", message}}})}}));
}

class StockEditorsTest : public RestaurantFixture {
protected:
  // The base fixture is set up first, and the rows go in before getInventory so that the
  // controller's lists hold them. The tests rely on the list order too: the first unit is 2 and
  // the last is 3.
  void SetUp() override {
    RestaurantFixture::SetUp();
    insert("inventory_brands", Json{{"id", 1}, {"name", "مهرام"}, {"deleted", 0}});
    insert("inventory_units", Json{{"id", 2}, {"name", "کیلوگرم"}, {"symbol", "kg"}, {"deleted", 0}});
    insert("inventory_units", Json{{"id", 3}, {"name", "لیتر"}, {"symbol", "l"}, {"deleted", 0}});
    // Item 4 names brand 9, which was deleted.
    insert("inventory_items", Json{{"id", 4}, {"name", "پنیر"}, {"brand_id", 9}, {"unit_id", 2}, {"deleted", 0}});
    insert("inventory_items", Json{{"id", 5}, {"name", "روغن"}, {"brand_id", 1}, {"unit_id", 3}, {"deleted", 0}});
    ASSERT_TRUE(c().stock().getInventory().has_value());
  }

  // Sends and waits for the outcome; whether it was accepted.
  template <class Editor, class Start>
  std::optional<bool> finish(Editor& editor, Start start) {
    std::optional<bool> accepted;
    QObject context;
    QObject::connect(&editor, &Editor::sendFinished, &context, [&](bool ok) { accepted = ok; });
    start();
    if (!testing_support::waitUntil([&] { return accepted.has_value(); })) return std::nullopt;
    return accepted;
  }
  std::optional<bool> send(StockNameEditor& e) {
    return finish(e, [&] { e.send(); });
  }
  // The item editor sends new and existing items alike through add(); the body differs by whether
  // it carries an id.
  std::optional<bool> send(StockItemEditor& e) {
    return finish(e, [&] { e.add(); });
  }
  // The last body posted to `tail`, as its text (keys in order).
  std::string lastBody(const char* tail) {
    // The raw text is kept instead of a parsed object, so the comparisons also notice a changed
    // key order or an id sent as a number instead of text.
    const auto sent = service_.requestsTo(inventoryPath(tail));
    return sent.isEmpty() ? std::string() : sent.last().body.toStdString();
  }
  int posts(const char* tail) { return int(service_.requestsTo(inventoryPath(tail)).size()); }
  // Reads the item from the controller's loaded list, so it works only after getInventory. An
  // unknown id gives an empty object.
  Json itemMap(std::int64_t id) {
    for (const auto& i : c().stock().inventoryItems())
      if (i.id == id) return i.toJson();
    return Json::object();
  }
};

TEST_F(StockEditorsTest, BrandAndUnitBodiesKeepTheirKeysInOrderAsText) {
  using K = StockNameEditor::Kind;
  // An empty record means adding and produces no id; a filled one means updating, and its numeric
  // id 1 goes out as the text "1". Only units send a symbol. The spaces around the last name are
  // expected to be sent unchanged: the blank check does not trim what was typed.
  struct Case {
    K kind;
    Json record;
    const char* name;
    const char* symbol;
    const char* tail;
    const char* body;
    const char* route;
  } cases[] = {
      {K::Brand, Json::object(), "دلپذیر", "", "store_brand", R"({"name":"دلپذیر"})", "replaceAll:/inventoryBrands"},
      {K::Brand, Json{{"id", 1}, {"name", "مهرام"}}, "مهرام ۲", "", "update_brand", R"({"id":"1","name":"مهرام ۲"})",
       "replaceAll:/inventoryBrands"},
      {K::Unit, Json::object(), "گرم", "g", "store_unit", R"({"name":"گرم","symbol":"g"})",
       "replaceAll:/inventoryUnits"},
      {K::Unit, Json{{"id", 3}, {"name", "لیتر"}, {"symbol", "l"}}, " لیتر ", "L", "update_unit",
       R"({"id":"3","name":" لیتر ","symbol":"L"})", "replaceAll:/inventoryUnits"},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.tail);
    // The host collects routes over the whole test, so they are emptied for the exact one-entry
    // comparison below to hold in each round.
    ui_.routes.clear();
    StockNameEditor editor(c().stock(), t.kind, t.record);
    EXPECT_EQ(editor.mode(), t.record.empty() ? StockNameEditor::Mode::Add : StockNameEditor::Mode::Update);
    editor.name() = QString::fromUtf8(t.name);
    editor.symbol() = QString::fromUtf8(t.symbol);
    EXPECT_EQ(send(editor), true);
    EXPECT_EQ(lastBody(t.tail), t.body);
    // Accepted: the fields are emptied and the list opens anew.
    EXPECT_TRUE(editor.name().isEmpty() && editor.symbol().isEmpty());
    EXPECT_EQ(ui_.routes, QList<QString>{QString::fromLatin1(t.route)});
  }
  EXPECT_EQ(ui_.snacks.last().text, QStringLiteral("با موفقیت ذخیره شد"));
  EXPECT_FALSE(ui_.snacks.last().isError);
}

TEST_F(StockEditorsTest, BlankRequiredFieldsSendNothing) {
  StockNameEditor unit(c().stock(), StockNameEditor::Kind::Unit);
  unit.name() = QStringLiteral("گرم");
  // Covers both an untouched field and one holding only spaces; each has to be refused although
  // the name is filled in.
  for (const QString& symbol : {QString(), QStringLiteral("   ")}) {
    unit.symbol() = symbol;
    EXPECT_EQ(send(unit), false);
  }
  StockNameEditor brand(c().stock(), StockNameEditor::Kind::Brand);
  brand.name() = QStringLiteral(" \t ");
  EXPECT_EQ(send(brand), false);
  // One notice per refused send: two for the unit's symbols and one for the brand's name. An exact
  // count also rules out a second notice for the same attempt.
  EXPECT_EQ(ui_.notices, QList<QString>(3, QStringLiteral("مشخصات را صحیح وارد کنید")));
  EXPECT_TRUE(service_.requests().isEmpty());

  // A unit stored without a symbol opens with an empty one and is not sent
  // until one is typed.
  StockNameEditor stored(c().stock(), StockNameEditor::Kind::Unit,
                         Json{{"id", 2}, {"name", "عدد"}, {"symbol", nullptr}});
  EXPECT_EQ(stored.name(), QStringLiteral("عدد"));
  EXPECT_TRUE(stored.symbol().isEmpty());
  EXPECT_EQ(send(stored), false);
  stored.symbol() = QStringLiteral("#");
  EXPECT_EQ(send(stored), true);
  EXPECT_EQ(lastBody("update_unit"), R"({"id":"2","name":"عدد","symbol":"#"})");
}

TEST_F(StockEditorsTest, ARefusalKeepsTheEditorWithWhatWasTyped) {
  using K = StockNameEditor::Kind;
  struct Case {
    K kind;
    Json record;
    const char* tail;
  } cases[] = {
      {K::Brand, Json::object(), "store_brand"},
      {K::Brand, Json{{"id", 1}, {"name", "مهرام"}}, "update_brand"},
      {K::Unit, Json::object(), "store_unit"},
      {K::Unit, Json{{"id", 2}, {"name", "کیلوگرم"}, {"symbol", "kg"}}, "update_unit"},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.tail);
    // Scripted anew in each round because a scripted reply serves one request and the path changes
    // with the case.
    service_.script("POST", inventoryPath(t.tail), fake::Reply::json(422, stockRefusal("نام تکراری است")));
    ui_.routes.clear();
    ui_.snacks.clear();
    StockNameEditor editor(c().stock(), t.kind, t.record);
    editor.name() = QStringLiteral("تکراری");
    editor.symbol() = QStringLiteral("t");
    EXPECT_EQ(send(editor), false);
    // The sending state has to end on a refusal too, otherwise the form would stay blocked and
    // could not be sent again.
    EXPECT_FALSE(editor.isSending());
    EXPECT_EQ(editor.name(), QStringLiteral("تکراری"));
    EXPECT_TRUE(ui_.routes.isEmpty());
    ASSERT_FALSE(ui_.snacks.isEmpty());
    EXPECT_EQ(ui_.snacks.last().text, QStringLiteral("نام تکراری است"));
    EXPECT_TRUE(ui_.snacks.last().isError);
  }
  // A refusal answered with 200 and an "errors" list is a refusal too.
  service_.script("POST", inventoryPath("store_brand"), fake::Reply::json(200, stockRefusal("نام الزامی است")));
  // Success cannot be judged by the HTTP status alone: this reply has status 200, and the name
  // must still be kept as after a 422.
  StockNameEditor brand(c().stock(), K::Brand);
  brand.name() = QStringLiteral("ب");
  EXPECT_EQ(send(brand), false);
  EXPECT_EQ(brand.name(), QStringLiteral("ب"));
}

TEST_F(StockEditorsTest, TwoQuickPressesPostOnceAndAFormOpenerKeepsItsPage) {
  StockNameEditor brand(c().stock(), StockNameEditor::Kind::Brand, Json::object(), EditorOpenedFrom::Form);
  brand.name() = QStringLiteral("دلپذیر");
  // Both presses happen before the wait begins, so the second arrives while the first is still
  // under way and must be dropped. The wait ends with the first result, and the count of posts
  // shows that no second request went out.
  EXPECT_EQ(finish(brand,
                   [&] {
                     brand.send();
                     brand.send();
                   }),
            true);
  EXPECT_EQ(posts("store_brand"), 1);
  // Opened from another form: only the dialog closes, the stack stays.
  EXPECT_TRUE(ui_.routes.isEmpty());

  c().stock().setunit(c().stock().inventoryUnits().front().toJson());
  StockItemEditor item(c().stock(), 5, EditorOpenedFrom::Form);
  item.name() = QStringLiteral("شکر");
  // A unit is required for an item, so one is picked here; without it the send would be refused
  // and nothing would be posted.
  item.pickUnit(c().stock().inventoryUnits().front().toJson());
  EXPECT_EQ(finish(item,
                   [&] {
                     item.add();
                     item.add();
                   }),
            true);
  EXPECT_EQ(posts("store_item"), 1);
  EXPECT_TRUE(ui_.routes.isEmpty());
}

TEST_F(StockEditorsTest, ItemBodiesSendTheSelectedBrandAndUnit) {
  // A new item without a brand.
  StockItemEditor fresh(c().stock(), 0);
  EXPECT_EQ(StockItemEditor::wording(false).title, QStringLiteral(" افزودن کالای جدید"));
  fresh.name() = QStringLiteral("شکر");
  fresh.pickUnit(c().stock().inventoryUnits().front().toJson());
  EXPECT_EQ(send(fresh), true);
  EXPECT_EQ(lastBody("store_item"), R"({"name":"شکر","brand_id":"0","unit_id":"2"})");
  EXPECT_TRUE(fresh.name().isEmpty());
  EXPECT_EQ(ui_.routes.last(), QStringLiteral("replaceAll:/inventory_items"));

  // An existing item whose brand was deleted: no brand, "0" unless one is
  // picked; a typed name survives picking another unit.
  c().stock().setBrand(Json::object());
  c().stock().setunit(Json::object());
  c().stock().setItem(itemMap(4));
  StockItemEditor held(c().stock(), 4);
  EXPECT_EQ(held.name(), QStringLiteral("پنیر"));
  EXPECT_TRUE(held.brandText().isEmpty());
  EXPECT_EQ(held.unitText(), QStringLiteral("کیلوگرم"));
  held.name() = QStringLiteral("پنیر لیقوان");
  held.pickUnit(c().stock().inventoryUnits().back().toJson());
  EXPECT_EQ(held.name(), QStringLiteral("پنیر لیقوان"));
  EXPECT_EQ(send(held), true);
  EXPECT_EQ(lastBody("store_item"), R"({"id":"4","name":"پنیر لیقوان","brand_id":"0","unit_id":"3"})");

  // Nothing is picked here: brand 1 and unit 3 come from the item itself, so saving it unchanged
  // sends back the ids it already had.
  c().stock().setItem(itemMap(5));
  StockItemEditor branded(c().stock(), 5);
  EXPECT_EQ(branded.brandText(), QStringLiteral("مهرام"));
  EXPECT_EQ(send(branded), true);
  EXPECT_EQ(lastBody("store_item"), R"({"id":"5","name":"روغن","brand_id":"1","unit_id":"3"})");
}

TEST_F(StockEditorsTest, ItemChecksAndSelectionsStayInStep) {
  // After editing an item with unit "کیلوگرم", a new item starts with no
  // brand and no unit selected.
  c().stock().setItem(itemMap(4));
  // Makes sure there is something to clear: setItem has selected the item's unit, and building the
  // editor for id 0 is what must empty it.
  ASSERT_FALSE(c().stock().selectedUnit().empty());
  StockItemEditor fresh(c().stock(), 0);
  EXPECT_TRUE(c().stock().selectedUnit().empty());
  EXPECT_TRUE(c().stock().selectedBrand().empty());
  // The three sends fix the order of the checks. The first lacks both name and unit but reports
  // the name, a name of spaces is reported the same way, and only with a real name does the
  // missing unit come up.
  EXPECT_EQ(send(fresh), false);
  fresh.name() = QStringLiteral("  ");
  EXPECT_EQ(send(fresh), false);
  fresh.name() = QStringLiteral("شکر");
  EXPECT_EQ(send(fresh), false);
  ASSERT_EQ(ui_.snacks.size(), 3);
  EXPECT_EQ(ui_.snacks[0].text, QStringLiteral("نام کالا نمیتواند خالی باشد"));
  EXPECT_EQ(ui_.snacks[1].text, QStringLiteral("نام کالا نمیتواند خالی باشد"));
  EXPECT_EQ(ui_.snacks[2].text, QStringLiteral("مقیاس نمیتواند خالی باشد"));
  EXPECT_TRUE(ui_.snacks[2].isError);

  // Typing in the unit field after a pick leaves no unit selected; so does
  // the brand field for the brand.
  fresh.pickUnit(c().stock().inventoryUnits().front().toJson());
  fresh.pickBrand(c().stock().inventoryBrands().front().toJson());
  EXPECT_EQ(fresh.unitText(), QStringLiteral("کیلوگرم"));
  // The typed text is exactly the name of unit 3, yet it selects nothing. Only a pick sets a unit,
  // so an earlier pick cannot be sent under a different text.
  fresh.typeUnit(QStringLiteral("لیتر"));
  fresh.typeBrand(QStringLiteral("مه"));
  EXPECT_TRUE(c().stock().selectedUnit().empty());
  EXPECT_TRUE(c().stock().selectedBrand().empty());
  EXPECT_FALSE(fresh.checkValuesToSend());
  EXPECT_EQ(send(fresh), false);
  EXPECT_EQ(ui_.snacks.last().text, QStringLiteral("مقیاس نمیتواند خالی باشد"));
  // Covers all four refused sends so far: none of them reached the service.
  EXPECT_EQ(posts("store_item"), 0);

  // A refused save keeps the editor and its name.
  fresh.pickUnit(c().stock().inventoryUnits().back().toJson());
  service_.script("POST", inventoryPath("store_item"), fake::Reply::json(422, stockRefusal("کالا تکراری است")));
  EXPECT_EQ(send(fresh), false);
  EXPECT_EQ(fresh.name(), QStringLiteral("شکر"));
  EXPECT_EQ(ui_.snacks.last().text, QStringLiteral("کالا تکراری است"));
  EXPECT_TRUE(ui_.routes.isEmpty());
}

// The id may be stored as a number or as text; both end up as text, and the one that is already
// text gets no second pair of quotes.
TEST(StockDeletion, TheBodyHoldsTheIdAsText) {
  EXPECT_EQ(encodeCompact(stockDeletionBody(Json(7))), R"({"id":"7"})");
  EXPECT_EQ(encodeCompact(stockDeletionBody(Json("8"))), R"({"id":"8"})");
}

}  // namespace
