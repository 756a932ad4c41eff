// The backup reader walks the JSON text itself; it must read every value as
// the JSON library does and refuse what the library refuses.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "storage/backup_import/backup_reader.h"

using mezalo::BackupReader;
using mezalo::Json;

namespace {

// The rows of "orders" that the reader gives for `text`, or its error.
mezalo::Result<std::vector<Json>> rowsOf(std::string_view text) {
  std::vector<Json> rows;
  BackupReader::Handler h;
  h.isKnown = [](const std::string& k) { return k == "orders"; };
  h.row = [&](const std::string&, Json row) -> mezalo::Result<void> {
    rows.push_back(std::move(row));
    return {};
  };
  auto r = BackupReader::readText(text, h);
  if (!r) return std::unexpected(r.error());
  return rows;
}

}  // namespace

TEST(BackupWalker, ReadsEveryValueAsTheJsonLibraryDoes) {
  const char* values[] = {
      "0",
      "-0",
      "7",
      "-7",
      "18446744073709551615",
      "18446744073709551616",
      "-9223372036854775808",
      "-9223372036854775809",
      "5.0",
      "-0.25",
      "1e3",
      "1E-2",
      "2.5e+2",
      "true",
      "false",
      "null",
      R"("")",
      R"("a\"b\\c\/d\b\f\n\r\t")",
      R"("\u00e9\u0627\u06cc")",
      R"("\ud83d\ude00")",
      R"("کافه نارنج ☕ 😀")",
      R"([])",
      R"({})",
      R"([1, [2, {"x": [3, null]}], "z"])",
      R"({"a": {"b": {"c": -1.5}}, "d": []})",
      " \t\r\n 42 \n",
  };
  for (const char* v : values) {
    const std::string text = std::string(R"({"orders": [{"v": )") + v + "}]}";
    auto rows = rowsOf(text);
    ASSERT_TRUE(rows) << v << " -> " << rows.error().message.toStdString();
    ASSERT_EQ(rows->size(), 1u) << v;
    const Json expected = Json::parse(std::string(v));
    const Json& got = (*rows)[0]["v"];
    EXPECT_EQ(got, expected) << v;
    EXPECT_EQ(got.type(), expected.type()) << v;  // signed, unsigned and decimal stay apart
    EXPECT_EQ(got.dump(), expected.dump()) << v;
  }
}

TEST(BackupWalker, RefusesWhatTheJsonLibraryRefuses) {
  const char* values[] = {
      "01",
      "-",
      "1.",
      ".5",
      "1e",
      "+1",
      "1e999",
      "tru",
      "nul",
      "True",
      R"("abc)",
      "\"a\tb\"",
      R"("\x")",
      R"("\u12")",
      R"("\udc00")",
      R"("\ud800")",
      R"("\ud800\u0041")",
      "\"\xff\"",
      "\"\xc0\xaf\"",
      "\"\xed\xa0\x80\"",
      "\"\xe2\x82\"",
      "[1,]",
      R"({"a" 1})",
      R"({"a": 1,})",
      "[1 2]",
      "'a'",
  };
  for (const char* v : values) {
    EXPECT_FALSE(Json::accept(std::string("[") + v + "]")) << v << " (the library accepts it)";
    const std::string text = std::string(R"({"orders": [{"v": )") + v + "}]}";
    auto rows = rowsOf(text);
    ASSERT_FALSE(rows) << v;
    EXPECT_TRUE(rows.error().message.contains(QStringLiteral("not JSON at byte")))
        << v << " -> " << rows.error().message.toStdString();
  }
  // Text after the object, and a byte order mark before it.
  EXPECT_FALSE(rowsOf(R"({"orders": []} x)"));
  EXPECT_TRUE(rowsOf("\xef\xbb\xbf{\"orders\": [{\"v\": 1}]}"));
  EXPECT_FALSE(rowsOf("\xef\xbb{\"orders\": []}"));
  // Deep nesting is refused, not a crash.
  std::string deep = R"({"orders": [{"v": )" + std::string(100000, '[') + std::string(100000, ']') + "}]}";
  EXPECT_FALSE(rowsOf(deep));
}

// A file is read through a buffer: values that straddle its refills must
// come out whole, and a file reads the same as its text.
TEST(BackupWalker, AFileReadsTheSameAsItsTextAcrossBufferRefills) {
  std::string text = R"({"orders": [)";
  for (int i = 0; i < 3000; ++i) {
    if (i) text += ",";
    text += R"({"id": )" + std::to_string(i) + R"(, "note": "یادداشت \u0627 شماره )" + std::to_string(i) +
            R"(", "amount": )" + std::to_string(i) + ".5, \"big\": " + std::to_string(1000000000000LL + i) + "}";
  }
  text += "]}";
  ASSERT_GT(text.size(), 3u * 65536u);

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("backup.json"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text.data(), static_cast<qint64>(text.size()));
  f.close();

  std::vector<Json> fromFile;
  BackupReader::Handler h;
  h.isKnown = [](const std::string& k) { return k == "orders"; };
  h.row = [&](const std::string&, Json row) -> mezalo::Result<void> {
    fromFile.push_back(std::move(row));
    return {};
  };
  ASSERT_TRUE(BackupReader::readFile(path, h));
  auto fromText = rowsOf(text);
  ASSERT_TRUE(fromText);
  EXPECT_EQ(fromFile, *fromText);
  EXPECT_EQ(Json(fromFile), Json::parse(text)["orders"]);
}
