#pragma once

// Numbers in right-to-left text. A minus sign before digits is a neutral
// mark to the bidirectional algorithm: in a Persian line "-120,000" is drawn
// "120,000-", which a reader takes for a credit. A left-to-right mark just
// before the sign makes the sign and the number one left-to-right run, the
// minus at the left of the digits, wherever the number stands.

#include <QString>

namespace mezalo {

// The left-to-right mark (U+200E), drawn as nothing.
inline constexpr char16_t kLeftToRightMark = 0x200E;

// The text with a left-to-right mark before each minus sign ("-" or U+2212)
// that opens a number (a digit follows, and no digit or letter precedes).
// Text without such a sign comes back unchanged; marking twice adds nothing.
QString withSignedNumbersLeftToRight(const QString& text);

}  // namespace mezalo
