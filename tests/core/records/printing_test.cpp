// Printing kinds, automatic-printing switches and printer assignments.
#include <gtest/gtest.h>

#include <unordered_set>

#include "records/venue/auto_printer.h"
#include "records/venue/printer_model.h"
#include "records/venue/venue_codes.h"

using mezalo::AutoPrinter;
using mezalo::Json;
using mezalo::PrinterModel;
using mezalo::PrintingType;
using mezalo::ReceiptKind;

TEST(PrintingType, FromIntPicksByPositionNeverByCode) {
  struct Case {
    std::int64_t in;
    std::optional<PrintingType::Value> out;
  };
  // The position and the code are separate numbers, and only the positions 0, 1 and 2 are
  // accepted. The inputs 3, 4 and -1 must give no value, so a receipt code passed here by mistake
  // is not quietly mapped to a kind.
  for (const auto& c : std::initializer_list<Case>{{0, PrintingType::customer},
                                                   {1, PrintingType::restaurant},
                                                   {2, PrintingType::category},
                                                   {4, std::nullopt},
                                                   {3, std::nullopt},
                                                   {-1, std::nullopt}}) {
    auto r = PrintingType::fromInt(c.in);
    // Both sides must agree on having a value before r is dereferenced below.
    ASSERT_EQ(r.has_value(), c.out.has_value()) << c.in;
    if (c.out) {
      EXPECT_EQ(r->value(), *c.out);
    }
  }
  // code() gives the ReceiptKind of a printing type, which is the number to use outside this
  // enum's own order.
  EXPECT_EQ(PrintingType(PrintingType::category).code(), ReceiptKind::PerCategory);
  EXPECT_EQ(PrintingType(PrintingType::restaurant).code(), ReceiptKind::Kitchen);
  EXPECT_TRUE(PrintingType(PrintingType::category).isCategory());
  EXPECT_FALSE(PrintingType(PrintingType::customer).isCategory());
  EXPECT_EQ(PrintingType(PrintingType::restaurant).toString(), "PrintingType.restaurant");
}

TEST(AutoPrinter, FromMapCases) {
  struct Case {
    const char* in;
    const char* text;  // toString, or FAIL
  };
  // Key order in the map does not matter, and toString() puts type first either way. type must be
  // a whole number in range, so "1" and 1.0 are refused, and status must be a real true or false:
  // 0, null or a missing key fails.
  for (const auto& c : std::initializer_list<Case>{
           {R"({"type":1,"status":false})", "{type: PrintingType.restaurant, status: false}"},
           {R"({"type":0,"status":true})", "{type: PrintingType.customer, status: true}"},
           {R"({"status":true,"type":2})", "{type: PrintingType.category, status: true}"},
           {R"({"type":1,"status":0})", "FAIL"},
           {R"({"type":1})", "FAIL"},
           {R"({"type":1,"status":null})", "FAIL"},
           {R"({"type":4,"status":true})", "FAIL"},
           {R"({"type":"1","status":true})", "FAIL"},
           {R"({"type":1.0,"status":true})", "FAIL"},
           {R"([1,true])", "FAIL"},
       }) {
    auto r = AutoPrinter::fromMap(Json::parse(c.in));
    // Wrapping FAIL in std::string gives both branches one type, and the comparison is then by
    // content, not by pointer.
    EXPECT_EQ(r ? r->toString() : std::string("FAIL"), c.text) << c.in;
  }
}

TEST(AutoPrinter, StoredFormReadsBackAndDefaultsAreAllOn) {
  for (const auto& a : AutoPrinter::defaults()) {
    EXPECT_TRUE(a.status);
    // toStoredMap() is the form that fromMap() can read, so settings to be saved must go through
    // it and not through toJson().
    auto back = AutoPrinter::fromMap(a.toStoredMap());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, a);
  }
  EXPECT_EQ(AutoPrinter::defaults().size(), 3u);
  // The text-form map carries the kind itself, which the stored reader refuses.
  EXPECT_FALSE(AutoPrinter::fromMap(AutoPrinter{PrintingType::customer, true}.toJson()).has_value());
}

TEST(PrinterModel, WritesThreeKeysAndComparesByRoleNameAndCategory) {
  auto p = PrinterModel::fromJson(Json::parse(R"({"id":2,"name":"Kitchen-1","category_id":7})"));
  ASSERT_TRUE(p.has_value());
  // The installed printer is attached after reading and is not part of the row, so the dump below
  // still has just three keys.
  p->printer = mezalo::InstalledPrinter{"Kitchen-1", false};
  EXPECT_EQ(p->toJson().dump(), R"({"id":2,"name":"Kitchen-1","category_id":7})");
  // A missing category_id is accepted and written as null, so the written form has the same three
  // keys in every case.
  EXPECT_EQ(PrinterModel::fromJson(Json::parse(R"({"id":0,"name":"A"})"))->toJson().dump(),
            R"({"id":0,"name":"A","category_id":null})");
  EXPECT_FALSE(PrinterModel::fromJson(Json::parse(R"({"id":"0","name":"A"})")).has_value());

  // A separately looked-up printer object does not make two assignments differ.
  PrinterModel q = *p;
  q.printer = mezalo::InstalledPrinter{"Kitchen-1", true};
  EXPECT_EQ(*p, q);
  // Equal assignments must hash alike, or an unordered_set could hold both. The hash therefore has
  // to leave out the printer object, just as the comparison does.
  EXPECT_EQ(std::hash<PrinterModel>{}(*p), std::hash<PrinterModel>{}(q));
  // Having no printer object at all does not change equality either.
  q.printer.reset();
  EXPECT_EQ(*p, q);

  // Each copy differs from *p in exactly one field, so an inequality below can be traced to that
  // field.
  PrinterModel otherCategory = *p;
  otherCategory.category_id = 8;
  PrinterModel otherRole = *p;
  otherRole.id = 1;
  PrinterModel otherName = *p;
  otherName.name = "Kitchen-2";
  EXPECT_NE(*p, otherCategory);
  EXPECT_NE(*p, otherRole);
  EXPECT_NE(*p, otherName);

  // Five are offered but q equals *p, so one is dropped and four remain.
  std::unordered_set<PrinterModel> set{*p, q, otherCategory, otherRole, otherName};
  EXPECT_EQ(set.size(), 4u);
}
