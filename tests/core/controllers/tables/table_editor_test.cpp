// The dining tables' form and row texts without a window: the bodies of
// table/store, table/update, table/status and table/delete, the check, a
// refused new table kept with its input.
#include "controllers/tables/table_editor.h"
#include "core/controllers/restaurant/restaurant_fixture.h"

namespace restaurant_test {
namespace {

// A null description leaves table_description unassigned, so the tests can tell a missing text
// from an empty one. The active flag goes in as given, nullopt included.
RestTableModel diningTable(std::optional<std::int64_t> active, const char* description) {
  RestTableModel t;
  t.id = 3;
  t.table_number = 12;
  t.capacity = 6;
  t.is_active = active;
  if (description) t.table_description = description;
  return t;
}

class TableEditorTest : public RestaurantFixture {
protected:
  // Returns what sendFinished carried, or nullopt if it had not come when the wait ended. The
  // connection is made before send(), so a signal emitted during the call itself is not lost. It
  // is cut before returning because the lambda writes to a local by reference, and the same editor
  // may send again later.
  std::optional<bool> send(TableEditor& editor) {
    std::optional<bool> accepted;
    const auto connection =
        QObject::connect(&editor, &TableEditor::sendFinished, &editor, [&](bool ok) { accepted = ok; });
    editor.send();
    testing_support::waitUntil([&] { return accepted.has_value(); });
    QObject::disconnect(connection);
    return accepted;
  }
  // Bodies are compared as raw text, so the order of the keys and the quoting of the values are
  // part of what is checked.
  std::vector<std::string> sentBodies(const char* tail) const {
    std::vector<std::string> out;
    for (const auto& r : service_.requestsTo(QStringLiteral("/api/v1/vendor/") + QString::fromLatin1(tail)))
      out.push_back(r.body.toStdString());
    return out;
  }
};

TEST_F(TableEditorTest, ANewTableIsCheckedPostedAndKeptWhenRefused) {
  TableEditor editor(c().venue());
  EXPECT_EQ(editor.title(), QStringLiteral(" افزودن میز جدید"));
  // The number and the capacity are needed, as digits.
  const struct {
    const char* number;
    // A missing number, a missing capacity, a capacity of blanks only, a letter after the digit,
    // and a minus sign: each one alone is enough for a refusal.
    const char* capacity;
  } refused[] = {{"", "4"}, {"7", ""}, {"7", "  "}, {"7a", "4"}, {"-7", "4"}};
  for (const auto& r : refused) {
    // Cleared for each case, so that the list below holds one notice only if this press raised it.
    ui_.notices.clear();
    editor.texts() = {QString::fromUtf8(r.number), {}, QString::fromUtf8(r.capacity)};
    EXPECT_EQ(send(editor), false) << r.number << "/" << r.capacity;
    EXPECT_EQ(ui_.notices, QStringList{QStringLiteral("مشخصات را صحیح وارد کنید")});
  }
  EXPECT_TRUE(sentBodies("table/store").empty());

  // A refusal ends the busy state and keeps the input for another press.
  editor.texts() = {QStringLiteral("7"), {}, QStringLiteral("4")};
  // The scripted 422 answers the first press only; the second press, with the same input, is
  // accepted.
  service_.script("POST", QStringLiteral("/api/v1/vendor/table/store"),
                  fake::Reply::json(422, R"({"errors":[{"code":"table_number","message":"شماره میز تکراری است"}]})"));
  EXPECT_EQ(send(editor), false);
  EXPECT_FALSE(editor.isSending());
  EXPECT_EQ(editor.texts().number, QStringLiteral("7"));
  EXPECT_TRUE(ui_.routes.isEmpty());
  EXPECT_EQ(send(editor), true);
  // Two equal bodies, the refused one and its repeat. Numbers travel as strings, and an empty
  // description is sent as "" rather than left out.
  EXPECT_EQ(sentBodies("table/store"),
            (std::vector<std::string>(2, R"({"table_number":"7","table_description":"","capacity":"4"})")));
  // Only an accepted send empties the form and leaves for the list.
  EXPECT_EQ(editor.texts().number, QString());
  EXPECT_EQ(ui_.routes, QStringList{QStringLiteral("replaceAll:/tabels")});
}

TEST_F(TableEditorTest, AnEditSendsItsIdAndStatusAfterTheFields) {
  const struct {
    std::optional<std::int64_t> active;
    // A table without an active flag is sent as "0", the same as an inactive one.
    const char* status;
  } cases[] = {{1, "1"}, {0, "0"}, {std::nullopt, "0"}};
  for (const auto& k : cases) {
    TableEditor editor(c().venue(), diningTable(k.active, nullptr));
    EXPECT_EQ(editor.title(), QStringLiteral("بروزرسانی میز "));
    EXPECT_EQ(editor.texts().number, QStringLiteral("12"));
    EXPECT_EQ(editor.texts().description, QString());
    EXPECT_EQ(editor.texts().capacity, QStringLiteral("6"));
    EXPECT_EQ(encodeCompact(editor.body()),
              std::string(R"({"table_number":"12","table_description":"","capacity":"6","id":"3","status":")") +
                  k.status + "\"}");
  }
  TableEditor editor(c().venue(), diningTable(1, "کنار پنجره"));
  // Only the capacity changes, 6 to 8; the other fields go back as they were loaded from the
  // table.
  editor.texts().capacity = QStringLiteral("8");
  EXPECT_EQ(send(editor), true);
  EXPECT_EQ(sentBodies("table/update"),
            std::vector<std::string>{
                R"({"table_number":"12","table_description":"کنار پنجره","capacity":"8","id":"3","status":"1"})"});
}

TEST(TableRowsTest, TextsAndBodiesOfARow) {
  const struct {
    std::optional<std::int64_t> active;
    const char* description;
    const char* shown;
    // The row's status body carries the opposite of the current state: active 1 sends "0", while 0
    // or no flag sends "1". The editor's body above sends the state unchanged.
    const char* status;
  } rows[] = {
      {1, "کنار پنجره", "کنار پنجره", R"({"id":"3","status":"0"})"},
      {0, "", "ندارد", R"({"id":"3","status":"1"})"},
      {std::nullopt, nullptr, "ندارد", R"({"id":"3","status":"1"})"},
  };
  for (const auto& r : rows) {
    const RestTableModel t = diningTable(r.active, r.description);
    EXPECT_EQ(tableDescriptionText(t), QString::fromUtf8(r.shown));
    EXPECT_EQ(encodeCompact(tableStatusBody(t)), r.status);
  }
  // A model with no field set still gives usable texts: number "0", capacity 0 and id "0".
  RestTableModel bare;
  EXPECT_EQ(tableNumberText(bare), QStringLiteral("0"));
  EXPECT_EQ(tableCapacity(bare), 0);
  EXPECT_EQ(encodeCompact(tableDeletionBody(diningTable(1, nullptr))), R"({"id":"3"})");
  EXPECT_EQ(encodeCompact(tableDeletionBody(bare)), R"({"id":"0"})");
}

}  // namespace
}  // namespace restaurant_test
