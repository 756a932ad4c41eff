/*
 * Turns stored amounts into figures or Persian words in the display currency, and typed text back
 * into stored amounts. The chosen currency is one variable shared by the whole process and read at
 * each call, so changing it affects later calls but not texts already built. On the way in, commas
 * are removed, Money::parse reads the number and the currency's multiplier divides it.
 */
#include "util/price_helper.h"

#include "util/bidi_text.h"
#include "util/input_formatter.h"

namespace mezalo {

namespace {

Currency& current() {
  static Currency c = Currency::toman;
  return c;
}

const char* const kOnes[] = {"", "یک", "دو", "سه", "چهار", "پنج", "شش", "هفت", "هشت", "نه"};
const char* const kTeens[] = {"ده", "یازده", "دوازده", "سیزده", "چهارده", "پانزده", "شانزده", "هفده", "هجده", "نوزده"};
const char* const kTens[] = {"", "", "بیست", "سی", "چهل", "پنجاه", "شصت", "هفتاد", "هشتاد", "نود"};
const char* const kHundreds[] = {"", "صد", "دویست", "سیصد", "چهارصد", "پانصد", "ششصد", "هفتصد", "هشتصد", "نهصد"};
// Indexed by the group of three digits, counted from the right. The last entry stands for 10^18,
// enough for an int64, whose magnitude ends near 9.2 × 10^18.
const char* const kScales[] = {"", "هزار", "میلیون", "میلیارد", "تریلیون", "کوادریلیون", "کوینتیلیون"};

// 1..999 in words.
QString belowThousand(int n) {
  QStringList parts;
  if (n >= 100) parts << QString::fromUtf8(kHundreds[n / 100]);
  n %= 100;
  if (n >= 20) {
    parts << QString::fromUtf8(kTens[n / 10]);
    if (n % 10) parts << QString::fromUtf8(kOnes[n % 10]);
  } else if (n >= 10) {
    // Ten to nineteen are single words, so 115 is kHundreds[1] joined to kTeens[5].
    parts << QString::fromUtf8(kTeens[n - 10]);
  } else if (n > 0) {
    parts << QString::fromUtf8(kOnes[n]);
  }
  return parts.join(QStringLiteral(" و "));
}

}  // namespace

CurrencyInfo currencyInfo(Currency currency) {
  switch (currency) {
    case Currency::rial:
      return {"ریال", 10};
    case Currency::toman:
      break;
  }
  return {"تومان", 1};
}

Currency PriceHelper::currency() { return current(); }
void PriceHelper::setCurrency(Currency currency) { current() = currency; }
int PriceHelper::multiplier() { return currencyInfo(current()).multiplier; }
QString PriceHelper::currencySymbol() { return QString::fromUtf8(currencyInfo(current()).symbol); }

QString PriceHelper::format(Money amount) {
  const std::int64_t shown = PriceHelper::shown(amount).roundedUnits();
  // The sign is taken off first because groupThousands counts characters: "-123" would become
  // "-,123".
  const std::uint64_t magnitude =
      shown < 0 ? 0ULL - static_cast<std::uint64_t>(shown) : static_cast<std::uint64_t>(shown);
  const QString grouped = groupThousands(QString::number(magnitude));
  return shown < 0 ? QLatin1Char('-') + grouped : grouped;
}

QString PriceHelper::formatShown(Money amount) {
  const QString text = format(amount);
  // Beside right-to-left letters a leading "-" can be drawn on the wrong side of its digits, so a
  // negative figure is wrapped.
  return text.startsWith(QLatin1Char('-')) ? leftToRightRun(text) : text;
}

QString PriceHelper::getPrice(Money amount) { return formatShown(amount) + QLatin1Char(' ') + currencySymbol(); }

QString PriceHelper::getPriceWord(Money amount) {
  return persianNumberWords(shown(amount).wholeUnits()) + QLatin1Char(' ') + currencySymbol();
}

Money PriceHelper::typedNumber(const QString& text) {
  QString plain = text;
  plain.remove(QLatin1Char(','));
  // Unreadable text gives 0, the same as a typed zero, and the currency's multiplier is not
  // applied; storedMoneyOf keeps the two cases apart.
  return Money::parse(plain.trimmed().toStdString()).value_or(Money());
}

Money PriceHelper::toStoredWholeMoney(const QString& shownText) {
  // The cut to whole units comes after the division: 125 typed in rial is 12.5 stored units and
  // gives 12.
  return Money::whole(storedMoneyOf(shownText).value_or(Money()).wholeUnits());
}

std::optional<Money> PriceHelper::storedMoneyOf(const QString& shownText) {
  QString plain = shownText;
  plain.remove(QLatin1Char(','));
  auto typed = Money::parse(plain.trimmed().toStdString());
  if (!typed) return std::nullopt;
  // The multiplier is the one set now, so the text must be in the current currency.
  return typed->dividedRoundingHalfAway(multiplier());
}

QString PriceHelper::plainShown(Money amount) { return QString::fromStdString(shown(amount).text()); }

QString persianNumberWords(std::int64_t value) {
  // The loop below does not run for zero and would leave the text empty.
  if (value == 0) return QStringLiteral("صفر");
  const bool negative = value < 0;
  // Work on the magnitude as unsigned so the smallest int64 has one too.
  std::uint64_t rest = negative ? 0ULL - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  QStringList groups;
  for (int scale = 0; rest > 0; ++scale) {
    const int group = static_cast<int>(rest % 1000);
    rest /= 1000;
    // An empty group adds no words but still counts toward the scale: 1,002,000 skips its last
    // group, then takes 2 with kScales[1] and 1 with kScales[2]. Prepending puts the largest group
    // first.
    if (group == 0) continue;
    QString words = belowThousand(group);
    if (scale > 0) words += QLatin1Char(' ') + QString::fromUtf8(kScales[scale]);
    groups.prepend(words);
  }
  const QString text = groups.join(QStringLiteral(" و "));
  return negative ? QStringLiteral("منفی ") + text : text;
}

}  // namespace mezalo
