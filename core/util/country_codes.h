#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace mezalo {

// One country of the dialling-code list.
struct CountryCode {
  QString name;      // in the country's own language
  QString code;      // two letters, upper case ("IR")
  QString code3;     // three letters ("IRN")
  QString dialCode;  // with its leading "+" ("+98")
  bool operator==(const CountryCode&) const = default;
};

namespace CountryCodes {
// The countries offered by the phone fields, in a fixed order.
const QList<CountryCode>& countryList();
// Whether `text` names `country`: its two-letter code or its name ignoring
// letter case, or its dialling code exactly.
bool matches(const CountryCode& country, const QString& text);
// The index of the first country that `selection` names; 0 (the first
// country) when the text is empty or names none. The list must not be empty.
qsizetype selectionIndex(const QList<CountryCode>& countries, const QString& selection);
// The countries, in list order, that some text of `favorites` names.
QList<CountryCode> favourites(const QList<CountryCode>& countries, const QStringList& favorites);
// The dialling code of a two-letter country code; "" when the list has no such country.
QString dialCodeOf(const QString& isoCode);
// The application's own country: the first language's ("fa", Iran).
inline constexpr const char* kDefaultCountry = "IR";
// The dialling code a phone form starts with: the one remembered from the
// last sign-in, else the one of the service's country (`country`, its
// two-letter code), else the default country's ("+98").
QString formDialCode(const QString& remembered, const QString& country);

// The national number of a phone stored with its dialling code in front:
// the phone without the longest dialling code of the list that begins it
// ("+989121234567" gives "9121234567", "+12025550123" gives "2025550123");
// none when no code of the list begins it.
std::optional<QString> withoutDialCode(const QString& phone);
}  // namespace CountryCodes

}  // namespace mezalo
