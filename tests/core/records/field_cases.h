#pragma once

// Field-case tables for records: each case changes one key of a base row and
// states what the record writes back for it, or that the read fails.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "util/json.h"

namespace records_test {

using mezalo::Json;

struct FieldCase {
  const char* key;
  const char* in;   // JSON text of the value, or "absent" to drop the key
  const char* out;  // JSON text of the written value, "FAIL" for a failed read, "absent" for a missing key
};

// Reads `base` with one key changed and gives the written value of that key.
template <class R>
std::string writtenAfter(Json base, const FieldCase& c) {
  if (std::string(c.in) == "absent") {
    base.erase(c.key);
  } else {
    base[c.key] = Json::parse(c.in);
  }
  auto r = R::fromJson(base);
  if (!r) return "FAIL";
  Json written = r->toJson();
  if (!written.contains(c.key)) return "absent";
  return written[c.key].dump();
}

template <class R>
void checkFields(const char* baseRow, std::initializer_list<FieldCase> cases) {
  const Json base = Json::parse(baseRow);
  for (const auto& c : cases) EXPECT_EQ(writtenAfter<R>(base, c), c.out) << c.key << " = " << c.in;
}

// A full row reads and is written back key for key, in the same order.
template <class R>
void expectRoundTrip(const char* row) {
  const Json in = Json::parse(row);
  auto r = R::fromJson(in);
  ASSERT_TRUE(r.has_value()) << r.error().message.toStdString();
  EXPECT_EQ(r->toJson().dump(), in.dump());
  auto again = R::fromJson(r->toJson());
  ASSERT_TRUE(again.has_value());
  EXPECT_TRUE(*again == *r);
}

}  // namespace records_test
