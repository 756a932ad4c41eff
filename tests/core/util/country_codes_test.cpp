/*
 * Checks lookups over the shared country list: finding a row by code, dialling code or name,
 * filtering favourites, choosing a form's first dialling code and cutting that code off a phone.
 * Selection returns a position in the list handed to it, so the index is meaningful with that same
 * list. Position 0 doubles as the answer for no match, while the other lookups report a miss as
 * empty text or an empty optional.
 */
#include <gtest/gtest.h>

#include "util/country_codes.h"

using namespace mezalo;

TEST(CountryCodes, SelectionByCodeDialCodeOrName) {
  const auto& list = CountryCodes::countryList();
  ASSERT_FALSE(list.isEmpty());
  const qsizetype iran = CountryCodes::selectionIndex(list, QStringLiteral("IR"));
  // An unmatched lookup also returns 0, so Iran must sit further down for the equalities below to
  // prove a real match.
  ASSERT_GT(iran, 0);
  EXPECT_EQ(list.at(iran).dialCode, QStringLiteral("+98"));
  EXPECT_EQ(CountryCodes::selectionIndex(list, QStringLiteral("ir")), iran);
  EXPECT_EQ(CountryCodes::selectionIndex(list, QStringLiteral("+98")), iran);
  EXPECT_EQ(CountryCodes::selectionIndex(list, QStringLiteral("ایران")), iran);
  // The dialling code must match exactly: no "+" gives no match.
  EXPECT_EQ(CountryCodes::selectionIndex(list, QStringLiteral("98")), 0);
  EXPECT_EQ(CountryCodes::selectionIndex(list, QStringLiteral("Atlantis")), 0);
  EXPECT_EQ(CountryCodes::selectionIndex(list, QString()), 0);
  // Two countries share "+1": the first in list order wins.
  EXPECT_EQ(list.at(CountryCodes::selectionIndex(list, QStringLiteral("+1"))).code, QStringLiteral("CA"));
}

TEST(CountryCodes, FavouritesKeepListOrderAndDialCodes) {
  const auto& list = CountryCodes::countryList();
  // The request names +98 before af, yet AF comes back first: the result follows the list, not the
  // request. Codes match in either case, and the unknown xx is dropped without leaving a gap.
  const auto favs = CountryCodes::favourites(list, {QStringLiteral("+98"), QStringLiteral("af"), QStringLiteral("xx")});
  ASSERT_EQ(favs.size(), 2);
  EXPECT_EQ(favs[0].code, QStringLiteral("AF"));
  EXPECT_EQ(favs[1].code, QStringLiteral("IR"));
  EXPECT_TRUE(CountryCodes::favourites(list, {}).isEmpty());

  EXPECT_EQ(CountryCodes::dialCodeOf(QStringLiteral("IR")), QStringLiteral("+98"));
  EXPECT_EQ(CountryCodes::dialCodeOf(QStringLiteral("de")), QStringLiteral("+49"));
  // This comparison holds for null and empty text alike, since QString treats the two as equal.
  EXPECT_EQ(CountryCodes::dialCodeOf(QStringLiteral("ZZ")), QString());
}

// A phone form's dialling code: the remembered one, else the service's
// country's, else Iran's (never the first country of the list).
TEST(CountryCodes, AFormStartsWithTheRememberedThenTheConfiguredThenTheDefaultDialCode) {
  const struct {
    const char* remembered;
    const char* country;
    const char* dialCode;
  } cases[] = {
      {"+971", "DE", "+971"}, {"", "DE", "+49"}, {"", "de", "+49"},
      {"", "", "+98"},        {"", "ZZ", "+98"}, {"", "AF", "+93"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CountryCodes::formDialCode(QString::fromLatin1(c.remembered), QString::fromLatin1(c.country)),
              QString::fromLatin1(c.dialCode))
        << c.remembered << " " << c.country;
}

TEST(CountryCodes, APhoneLosesTheDiallingCodeThatBeginsIt) {
  const struct {
    const char* phone;
    // An engaged but empty value differs from nullopt: "+98" has a known code with nothing after
    // it, while "09121234567" begins with no dialling code at all.
    std::optional<QString> national;
  } cases[] = {
      {"+989121234567", QStringLiteral("9121234567")},
      {"+12025550123", QStringLiteral("2025550123")},
      {"+447911123456", QStringLiteral("7911123456")},
      {"+98", QString()},
      {"09121234567", std::nullopt},
      {"+0001", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CountryCodes::withoutDialCode(QString::fromLatin1(c.phone)), c.national) << c.phone;
}
