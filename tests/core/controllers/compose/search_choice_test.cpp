/*
 * Checks the rules by which one search field serves several kinds of record: which items the typed
 * text matches, how an item reads as a line, what the field holds after a pick and whether the
 * pick is reported. The functions take a kind and a Json item, so no database, service or page is
 * set up. The three records below are shared by both tests, and the same record can give different
 * results under different kinds.
 */
#include <gtest/gtest.h>

#include "controllers/compose/search_choice.h"

using mezalo::Json;
using mezalo::SearchKind;
namespace SearchChoice = mezalo::SearchChoice;

namespace {

const Json kPerson{{"f_name", "Abbas"}, {"l_name", "Rahimi"}, {"alias", "Abi"}, {"phone", "+989121112233"}};
// Has no alias key and a null phone, two forms of a missing text that must both read as empty. The
// capitals in the surname test matching without regard to case.
const Json kNoAlias{{"f_name", "Leila"}, {"l_name", "AHMADI"}, {"phone", nullptr}};
const Json kAccount{{"id", 3}, {"name", "Mellat Central"}, {"balance", 1250}};

TEST(SearchChoiceTest, WhatEachKindMatches) {
  // The names are matched as one text, so "s r" is found across the space in "Abbas Rahimi". The
  // phone counts for the kind user and not for userName, which is why "1112" appears twice with
  // opposite results.
  const struct {
    SearchKind kind;
    Json item;
    const char* typed;
    bool matches;
  } cases[] = {
      {SearchKind::user, kPerson, "", true},
      {SearchKind::user, kPerson, "aBb", true},
      {SearchKind::user, kPerson, "s r", true},   // both names
      {SearchKind::user, kPerson, "abi", true},   // alias
      {SearchKind::user, kPerson, "1112", true},  // phone, kind user only
      {SearchKind::userName, kPerson, "1112", false},
      {SearchKind::userName, kNoAlias, "ahmadi", true},
      {SearchKind::userName, Json::object(), "x", false},  // absent texts are empty
      {SearchKind::bank, kAccount, "central", true},
      {SearchKind::bank, kAccount, "abbas", false},
      {SearchKind::other, Json{{"name", 1402}}, "40", true},  // a name as text
      {SearchKind::unit, kPerson, "abbas", false},            // only `name` counts
  };
  for (const auto& c : cases)
    EXPECT_EQ(SearchChoice::matches(c.kind, c.item, QString::fromUtf8(c.typed)), c.matches)
        << static_cast<int>(c.kind) << " " << c.typed;
  // filter gives positions in this list, not items. Under userName the account is left out
  // although its name contains an "a", because that kind reads f_name, l_name and alias.
  const std::vector<Json> items{kPerson, kNoAlias, kAccount};
  EXPECT_EQ(SearchChoice::filter(SearchKind::userName, items, QStringLiteral("a")), (std::vector<std::size_t>{0, 1}));
}

// A picked user leaves the phone in the field, empty if null; a picked userName leaves the alias
// or, without one, both names.
TEST(SearchChoiceTest, LinesAndTheFieldTextAfterAPick) {
  EXPECT_EQ(SearchChoice::lineText(SearchKind::user, kPerson), QStringLiteral("Abbas Rahimi"));
  EXPECT_EQ(SearchChoice::lineText(SearchKind::brand, Json{{"name", "Pak"}}), QStringLiteral("Pak"));
  EXPECT_EQ(SearchChoice::fieldTextAfterPick(SearchKind::user, kPerson), QStringLiteral("+989121112233"));
  EXPECT_EQ(SearchChoice::fieldTextAfterPick(SearchKind::user, kNoAlias), QString());
  // A person's name as written, capitals kept.
  EXPECT_EQ(SearchChoice::fieldTextAfterPick(SearchKind::userName, kPerson), QStringLiteral("Abi"));
  EXPECT_EQ(SearchChoice::fieldTextAfterPick(SearchKind::userName, kNoAlias), QStringLiteral("Leila AHMADI"));
  EXPECT_EQ(SearchChoice::fieldTextAfterPick(SearchKind::toBank, kAccount), QStringLiteral("Mellat Central"));
  EXPECT_FALSE(SearchChoice::reportsPick(SearchKind::user));
  EXPECT_FALSE(SearchChoice::reportsPick(SearchKind::userName));
  EXPECT_TRUE(SearchChoice::reportsPick(SearchKind::other));
  EXPECT_EQ(SearchChoice::emptyText(SearchKind::user), QString());
  EXPECT_EQ(SearchChoice::emptyText(SearchKind::bank), QStringLiteral("دیتایی وجود ندارد"));
  const auto line = SearchChoice::accountLine(kAccount);
  EXPECT_EQ(line.balance, QStringLiteral("1,250"));
  EXPECT_TRUE(line.positive);
  // The balance may also come as text; "0" is read as a number and is not positive.
  EXPECT_FALSE(SearchChoice::accountLine(Json{{"balance", "0"}}).positive);
  EXPECT_EQ(mezalo::searchKindFrom("tobank"), SearchKind::toBank);
  // A name that is not known as a kind falls back to other.
  EXPECT_EQ(mezalo::searchKindFrom("bankName"), SearchKind::other);
}

}  // namespace
