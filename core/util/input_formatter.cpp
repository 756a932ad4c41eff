/*
 * Works out the text an amount field keeps after an edit. The edit rules at the end combine small
 * helpers that filter characters, test the shape of the number and group its digits, and they fall
 * back to the old text when a test fails. Nothing is remembered between calls, so the caller
 * supplies the old text each time.
 */
#include "util/input_formatter.h"

#include <QRegularExpression>

namespace mezalo {

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool isAsciiDigitOrPeriod(QChar c) { return isAsciiDigit(c) || c == QLatin1Char('.'); }

QString keepOnly(const QString& text, bool (*allowed)(QChar)) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text)
    if (allowed(c)) out.append(c);
  return out;
}

QString groupThousands(const QString& digits) {
  // The loop bound stops one short of the end, so "000" keeps its last zero; for an empty text it
  // is -1, as the size is signed.
  qsizetype start = 0;
  while (start < digits.size() - 1 && digits.at(start) == QLatin1Char('0')) ++start;
  const QString trimmed = digits.isEmpty() ? QStringLiteral("0") : digits.mid(start);
  QString out;
  out.reserve(trimmed.size() + trimmed.size() / 3);
  const qsizetype n = trimmed.size();
  for (qsizetype i = 0; i < n; ++i) {
    // For "12345" three digits are left at i = 2, which gives "12,345".
    if (i > 0 && (n - i) % 3 == 0) out.append(QLatin1Char(','));
    out.append(trimmed.at(i));
  }
  return out;
}

QString SinglePeriodEnforcer::format(const QString& oldText, const QString& newText) {
  return newText.count(QLatin1Char('.')) > 1 ? oldText : newText;
}

bool isPlainDecimal(const QString& text) {
  // Digits with at most one ".", at least one digit ("5." and ".5" are numbers, "." is not).
  static const QRegularExpression number(QStringLiteral("^([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
  return number.match(text).hasMatch();
}

QString ThousandsSeparatorInputFormatter::format(const QString& oldText, const QString& newText) {
  if (newText.isEmpty()) return newText;
  QString plain = newText;
  plain.remove(QLatin1Char(','));
  if (!isPlainDecimal(plain)) return oldText;
  const qsizetype dot = plain.indexOf(QLatin1Char('.'));
  if (dot < 0) return groupThousands(plain);
  return groupThousands(plain.left(dot)) + QLatin1Char('.') + plain.mid(dot + 1);
}

QString formatAmountEdit(const QString& oldText, const QString& newText) {
  const QString filtered = keepOnly(newText, isAsciiDigitOrPeriod);
  const QString single = SinglePeriodEnforcer::format(oldText, filtered);
  // A refused edit arrives here as `oldText` with its commas, which are stripped and put back:
  // "1,234.5" stays "1,234.5".
  return ThousandsSeparatorInputFormatter::format(oldText, single);
}

QString formatDecimalEdit(const QString& oldText, const QString& newText) {
  const QString single = SinglePeriodEnforcer::format(oldText, keepOnly(newText, isAsciiDigitOrPeriod));
  return single.isEmpty() || isPlainDecimal(single) ? single : oldText;
}

QString formatWholeAmountEdit(const QString& oldText, const QString& newText) {
  // Tested before the filter, which would drop the "." and turn "12.5" into 125.
  if (newText.contains(QLatin1Char('.'))) return oldText;
  return ThousandsSeparatorInputFormatter::format(oldText, keepOnly(newText, isAsciiDigit));
}

}  // namespace mezalo
