/*
 * Checks that the backup reader turns a JSON object of lists into a stream of callbacks. A
 * recording handler writes each callback down as a line of text, and the tests compare those lines
 * to prove order, skipping and stopping points. Errors are checked by kind and by a part of their
 * message, both for text given directly and for a file.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "storage/backup_import/backup_reader.h"

using mezalo::BackupReader;
using mezalo::Json;

namespace {

// The handler's callbacks write into this object through a captured pointer, so it must outlive
// the reading it is used for.
struct Collected {
  std::vector<std::string> events;
  // Keys outside this set are reported once as unknown, and their values are skipped.
  std::set<std::string> known{"orders", "order_details", "food"};

  BackupReader::Handler handler() {
    BackupReader::Handler h;
    h.isKnown = [this](const std::string& k) { return known.count(k) > 0; };
    h.beginKey = [this](const std::string& k) -> mezalo::Result<void> {
      events.push_back("begin " + k);
      return {};
    };
    // The row is recorded as compact JSON in the key order of the input. An alphabetical order
    // would put "nested" before "order_id" and break the expected texts below.
    h.row = [this](const std::string& k, Json row) -> mezalo::Result<void> {
      events.push_back(k + " " + row.dump());
      return {};
    };
    h.endKey = [this](const std::string& k) -> mezalo::Result<void> {
      events.push_back("end " + k);
      return {};
    };
    // Returns nothing, unlike the callbacks for known keys, so an unknown key cannot stop the
    // reading through it.
    h.unknownKey = [this](const std::string& k) { events.push_back("unknown " + k); };
    return h;
  }
};

}  // namespace

// The "variation" value is a string that looks like a list and must stay a string. An empty list
// still gives a begin and an end, so "food" is announced with no rows between.
TEST(BackupReader, StreamsRowsInFileOrderAndSkipsUnknownKeys) {
  Collected c;
  const std::string text = R"({
    "order_details": [{"id": 1, "order_id": 5, "variation": "[]", "nested": {"a": [1, {"b": null}]}}],
    "mystery": {"whatever": [1, 2, {"x": []}]},
    "orders": [{"id": 5, "order_amount": 12000.5}, {"id": 6}],
    "also_unknown": 7,
    "food": []
  })";
  ASSERT_TRUE(BackupReader::readText(text, c.handler()));
  const std::vector<std::string> expected = {
      "begin order_details",
      R"(order_details {"id":1,"order_id":5,"variation":"[]","nested":{"a":[1,{"b":null}]}})",
      "end order_details",
      "unknown mystery",
      "begin orders",
      R"(orders {"id":5,"order_amount":12000.5})",
      R"(orders {"id":6})",
      "end orders",
      "unknown also_unknown",
      "begin food",
      "end food",
  };
  EXPECT_EQ(c.events, expected);
}

TEST(BackupReader, RefusesWhatIsNotAListOfRows) {
  // The error part is matched anywhere in the message. For a value of the wrong shape it is the
  // key's name, which tells the user which table was at fault.
  struct Case {
    const char* text;
    const char* errorPart;
  };
  const Case cases[] = {
      {R"({"orders": {"id": 1}})", "orders"},
      {R"({"orders": 5})", "orders"},
      {R"({"orders": [1, 2]})", "must be maps"},
      {R"({"orders": [[1]]})", "must be maps"},
      {R"([1, 2])", "not a JSON object"},
      {R"({"orders": [{"id": 1})", "not JSON"},
      {"", "not JSON"},
  };
  for (const auto& tc : cases) {
    Collected c;
    auto r = BackupReader::readText(tc.text, c.handler());
    ASSERT_FALSE(r) << tc.text;
    // Wrong shape, broken JSON and empty text share the Format kind; only the message tells them
    // apart.
    EXPECT_EQ(r.error().kind, mezalo::Error::Kind::Format) << tc.text;
    const std::string message = r.error().message.toStdString();
    EXPECT_NE(message.find(tc.errorPart), std::string::npos) << tc.text << " -> " << message;
  }
}

TEST(BackupReader, KeepsEarlierKeysWhenALaterOneFailsAndStopsOnHandlerError) {
  Collected c;
  auto r =
      BackupReader::readText(R"({"food": [{"id": 1}], "orders": "oops", "order_details": [{"id": 2}]})", c.handler());
  ASSERT_FALSE(r);
  // There is no "begin orders": the value is seen not to be a list before its key is announced.
  // "order_details" is never reached, while the food row already handed over stays with the
  // handler.
  EXPECT_EQ(c.events, (std::vector<std::string>{"begin food", R"(food {"id":1})", "end food"}));

  Collected d;
  auto h = d.handler();
  // Replaces only the row callback, so the failure arises on the first row, after the key has
  // begun normally.
  h.row = [](const std::string&, Json) -> mezalo::Result<void> {
    return mezalo::failure(mezalo::Error::Kind::BadRow, QStringLiteral("bad row"));
  };
  auto r2 = BackupReader::readText(R"({"orders": [{"id": 1}, {"id": 2}]})", h);
  ASSERT_FALSE(r2);
  EXPECT_EQ(r2.error(), mezalo::Error::of(mezalo::Error::Kind::BadRow, QStringLiteral("bad row")));  // as it was
}

TEST(BackupReader, ReadsAFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("downloaded_file.json"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(R"({"orders": [{"id": 1, "note": "بدون پیاز"}]})");
  // Closing writes out buffered bytes, so the reader finds the complete text.
  f.close();
  Collected c;
  ASSERT_TRUE(BackupReader::readFile(path, c.handler()));
  // Index 1 is the row, since "begin orders" comes first. The Persian note is written back as
  // plain UTF-8, not as escapes.
  EXPECT_EQ(c.events[1], R"(orders {"id":1,"note":"بدون پیاز"})");
  const auto missing = BackupReader::readFile(dir.filePath(QStringLiteral("missing.json")), c.handler());
  ASSERT_FALSE(missing);
  // A file that cannot be opened has its own kind, so it is not mistaken for a malformed backup.
  EXPECT_EQ(missing.error().kind, mezalo::Error::Kind::Open);
}
