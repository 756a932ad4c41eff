#pragma once

#include <QString>

namespace mezalo {

// The edit rules of the amount fields, as pure text functions: each takes the
// field's text before and after one edit and gives the text the field keeps.

// Keeps only the characters of `text` that `allowed` accepts.
QString keepOnly(const QString& text, bool (*allowed)(QChar));
bool isAsciiDigit(QChar c);
bool isAsciiDigitOrPeriod(QChar c);

// Groups a run of decimal digits in thousands with ","; leading zeros go
// ("0012345" gives "12,345", "" and "000" give "0").
QString groupThousands(const QString& digits);

namespace SinglePeriodEnforcer {
// Refuses (keeps `oldText`) an edit whose new text holds more than one ".".
QString format(const QString& oldText, const QString& newText);
}  // namespace SinglePeriodEnforcer

namespace ThousandsSeparatorInputFormatter {
// Regroups the typed number: an empty text stays empty; a text that is no
// number once its "," are gone is refused; a whole number is grouped in
// thousands; with a "." the whole part is grouped (0 when empty) and what
// follows the "." is kept as typed ("1234.50" gives "1,234.50").
QString format(const QString& oldText, const QString& newText);
// Where the caret goes after a regrouping: the end of the text.
inline qsizetype updateCursorPosition(const QString& text) { return text.size(); }
}  // namespace ThousandsSeparatorInputFormatter

// The three amount rules in their order: digits and "." only, one "." at
// most, then the thousands grouping.
QString formatAmountEdit(const QString& oldText, const QString& newText);

// The amount rules without the grouping (a count of stock): digits and "."
// only, one "." at most, and the text a number or empty ("5." and ".5" are
// numbers, "." alone is refused).
QString formatDecimalEdit(const QString& oldText, const QString& newText);
// Whether `text` is a plain decimal number as the rules above keep it.
bool isPlainDecimal(const QString& text);

// The amount rules for whole numbers: an edit that brings a "." is refused
// (keeps `oldText`); otherwise digits only, grouped in thousands.
QString formatWholeAmountEdit(const QString& oldText, const QString& newText);

}  // namespace mezalo
