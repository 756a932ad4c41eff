#pragma once

// Numbers, phones, times and paths in right-to-left text. The bidirectional
// algorithm draws a Persian line from the right, and the neutral characters
// around digits (a leading minus or plus, the slashes of a path, the blank
// before "AM") take the line's direction: "-120,000" is drawn "120,000-",
// which a reader takes for a credit, "+989125551041" is drawn
// "989125551041+", and a path breaks into pieces. Such a value is made one
// left-to-right run, drawn as it is written wherever it stands:
// - leftToRightRun isolates a whole value (a phone, a signed amount, a time,
//   a path) that a label, a cell or a document line shows;
// - withSignedNumbersLeftToRight marks every minus or plus that opens a number
//   in a text assembled elsewhere or typed (the PDF renderer applies it to
//   every run; a list's note cell to its note, a phone typed in it included);
// - withNumbersLeftToRight isolates the phones and signed numbers inside a
//   text someone typed (an order's note), where no caller knows where the
//   value stands.

#include <QString>

namespace mezalo {

// The left-to-right mark (U+200E), drawn as nothing.
inline constexpr char16_t kLeftToRightMark = 0x200E;
// The left-to-right isolate (U+2066) and the pop directional isolate (U+2069)
// that closes it, drawn as nothing.
inline constexpr char16_t kLeftToRightIsolate = 0x2066;
inline constexpr char16_t kPopDirectionalIsolate = 0x2069;

// `run` between a left-to-right isolate and its closing mark: inside it the
// value reads left to right; outside it counts as one neutral character, so
// the words around it keep their order. Empty text stays empty; a run that is
// isolated already comes back unchanged.
QString leftToRightRun(const QString& run);

// The text without the marks these helpers add (U+200E, U+2066, U+2069):
// the value itself, as typed or stored.
QString withoutDirectionMarks(const QString& text);

// The text with a left-to-right mark before each minus sign ("-" or U+2212)
// or plus sign (a phone "+98...") that opens a number (a digit follows, and
// no digit or letter precedes).
// Text without such a sign comes back unchanged; marking twice adds nothing.
QString withSignedNumbersLeftToRight(const QString& text);

// The text with every number in it that the line's direction would reorder
// made one left-to-right run (leftToRightRun): a number that opens with "+"
// or a minus ("+989121112233", "-5"), or whose digit groups are parted by
// single blanks ("0912 111 2233"). A number runs over digits and the
// separators "," "." "/" ":" "-" and a blank, each between two digits; a sign
// opens one only where no letter or digit stands before it. Other numbers
// ("09121112233", "1403/05/01", "12,500") read as written already and stay
// as they are, and so does text inside an isolate: marking twice adds nothing.
QString withNumbersLeftToRight(const QString& text);

}  // namespace mezalo
