/*
 * Holds a fixed table of countries and answers lookups on it for phone entry. One matching rule
 * serves the selection, the favourites and the form's starting code, so a country can be named by
 * its two-letter code, name or dialling code in all three. The table is built on first use and
 * never changes afterwards. Splitting a stored phone works the other way round, testing the
 * table's dialling codes against the start of the number.
 */
#include "util/country_codes.h"

namespace mezalo {

namespace {

// Names are in their own scripts and need UTF-8 decoding; the codes are plain ASCII, for which
// Latin-1 is enough.
CountryCode c(const char* name, const char* code, const char* code3, const char* dial) {
  return CountryCode{QString::fromUtf8(name), QString::fromLatin1(code), QString::fromLatin1(code3),
                     QString::fromLatin1(dial)};
}

}  // namespace

const QList<CountryCode>& CountryCodes::countryList() {
  // Built once, on the first call, and shared by reference from then on. The order decides ties:
  // Canada stands before the United States and Kazakhstan before Russia, so a first-match search
  // for "+1" or "+7" finds Canada or Kazakhstan.
  static const QList<CountryCode> list = {
      c("افغانستان", "AF", "AFG", "+93"),
      c("Shqipëria", "AL", "ALB", "+355"),
      c("الجزائر", "DZ", "DZA", "+213"),
      c("Argentina", "AR", "ARG", "+54"),
      c("Հայաստան", "AM", "ARM", "+374"),
      c("Australia", "AU", "AUS", "+61"),
      c("Österreich", "AT", "AUT", "+43"),
      c("Azərbaycan", "AZ", "AZE", "+994"),
      c("البحرين", "BH", "BHR", "+973"),
      c("বাংলাদেশ", "BD", "BGD", "+880"),
      c("Беларусь", "BY", "BLR", "+375"),
      c("België", "BE", "BEL", "+32"),
      c("Brasil", "BR", "BRA", "+55"),
      c("България", "BG", "BGR", "+359"),
      c("Canada", "CA", "CAN", "+1"),
      c("中国", "CN", "CHN", "+86"),
      c("Hrvatska", "HR", "HRV", "+385"),
      c("Κύπρος", "CY", "CYP", "+357"),
      c("Česko", "CZ", "CZE", "+420"),
      c("Danmark", "DK", "DNK", "+45"),
      c("مصر", "EG", "EGY", "+20"),
      c("Suomi", "FI", "FIN", "+358"),
      c("France", "FR", "FRA", "+33"),
      c("საქართველო", "GE", "GEO", "+995"),
      c("Deutschland", "DE", "DEU", "+49"),
      c("Ελλάδα", "GR", "GRC", "+30"),
      c("Magyarország", "HU", "HUN", "+36"),
      c("भारत", "IN", "IND", "+91"),
      c("Indonesia", "ID", "IDN", "+62"),
      c("ایران", "IR", "IRN", "+98"),
      c("العراق", "IQ", "IRQ", "+964"),
      c("Ireland", "IE", "IRL", "+353"),
      c("Italia", "IT", "ITA", "+39"),
      c("日本", "JP", "JPN", "+81"),
      c("الأردن", "JO", "JOR", "+962"),
      c("Қазақстан", "KZ", "KAZ", "+7"),
      c("الكويت", "KW", "KWT", "+965"),
      c("Кыргызстан", "KG", "KGZ", "+996"),
      c("لبنان", "LB", "LBN", "+961"),
      c("Malaysia", "MY", "MYS", "+60"),
      c("México", "MX", "MEX", "+52"),
      c("Nederland", "NL", "NLD", "+31"),
      c("New Zealand", "NZ", "NZL", "+64"),
      c("Norge", "NO", "NOR", "+47"),
      c("عمان", "OM", "OMN", "+968"),
      c("پاکستان", "PK", "PAK", "+92"),
      c("Polska", "PL", "POL", "+48"),
      c("Portugal", "PT", "PRT", "+351"),
      c("قطر", "QA", "QAT", "+974"),
      c("România", "RO", "ROU", "+40"),
      c("Россия", "RU", "RUS", "+7"),
      c("العربية السعودية", "SA", "SAU", "+966"),
      c("Србија", "RS", "SRB", "+381"),
      c("South Africa", "ZA", "ZAF", "+27"),
      c("대한민국", "KR", "KOR", "+82"),
      c("España", "ES", "ESP", "+34"),
      c("Sverige", "SE", "SWE", "+46"),
      c("Schweiz", "CH", "CHE", "+41"),
      c("سوريا", "SY", "SYR", "+963"),
      c("Тоҷикистон", "TJ", "TJK", "+992"),
      c("Türkiye", "TR", "TUR", "+90"),
      c("Türkmenistan", "TM", "TKM", "+993"),
      c("Україна", "UA", "UKR", "+380"),
      c("الإمارات العربية المتحدة", "AE", "ARE", "+971"),
      c("United Kingdom", "GB", "GBR", "+44"),
      c("United States", "US", "USA", "+1"),
      c("Oʻzbekiston", "UZ", "UZB", "+998"),
  };
  return list;
}

// The dialling code needs its plus sign: "+98" names Iran, "98" does not. The three-letter code is
// not compared, so "IRN" names no country here.
bool CountryCodes::matches(const CountryCode& country, const QString& text) {
  return country.code.compare(text, Qt::CaseInsensitive) == 0 || country.dialCode == text ||
         country.name.compare(text, Qt::CaseInsensitive) == 0;
}

// A result of 0 can mean a real match on the first country or no match at all; the caller cannot
// tell them apart.
qsizetype CountryCodes::selectionIndex(const QList<CountryCode>& countries, const QString& selection) {
  if (selection.isEmpty()) return 0;
  for (qsizetype i = 0; i < countries.size(); ++i)
    if (matches(countries.at(i), selection)) return i;
  return 0;
}

QList<CountryCode> CountryCodes::favourites(const QList<CountryCode>& countries, const QStringList& favorites) {
  QList<CountryCode> out;
  for (const CountryCode& country : countries) {
    for (const QString& f : favorites) {
      if (matches(country, f)) {
        out.append(country);
        // One match is enough. Without the break, favourites "IR" and "+98" would add Iran twice.
        break;
      }
    }
  }
  return out;
}

// Compares the two-letter code alone, unlike matches, so a name or a dialling code gives an empty
// result.
QString CountryCodes::dialCodeOf(const QString& isoCode) {
  for (const CountryCode& country : countryList())
    if (country.code.compare(isoCode, Qt::CaseInsensitive) == 0) return country.dialCode;
  return {};
}

QString CountryCodes::formDialCode(const QString& remembered, const QString& country) {
  // A remembered code wins as it stands, without being looked up in the list.
  if (!remembered.isEmpty()) return remembered;
  // A configuration that names no country of the list (none loaded yet, or
  // an unknown code) leaves the application's own country, never the list's first.
  if (!country.isEmpty())
    for (const CountryCode& c : countryList())
      if (matches(c, country)) return c.dialCode;
  // Reached when the country is empty or unknown; "IR" is in the list, so this gives "+98".
  return dialCodeOf(QString::fromLatin1(kDefaultCountry));
}

// Scans the whole list instead of stopping at the first hit, so the result doesn't depend on list
// order, even if one code came to begin another. A phone that is just "+98" gives an empty text,
// while "09121234567" gives none because every code starts with a plus.
std::optional<QString> CountryCodes::withoutDialCode(const QString& phone) {
  qsizetype longest = 0;
  for (const CountryCode& country : countryList())
    if (!country.dialCode.isEmpty() && country.dialCode.size() > longest && phone.startsWith(country.dialCode))
      longest = country.dialCode.size();
  if (longest == 0) return std::nullopt;
  return phone.mid(longest);
}

}  // namespace mezalo
