/*
 * Keeps numbers in written order when right-to-left text is drawn, by adding invisible direction
 * characters. A whole value is closed between two isolate characters, or a single mark is put
 * before an opening sign; the scan for numbers in free text finds each range and hands it to
 * leftToRightRun. Each adding function checks for characters already placed before it adds more,
 * and withoutDirectionMarks takes the same three out again.
 */
#include "util/bidi_text.h"

#include <algorithm>

namespace mezalo {

QString leftToRightRun(const QString& run) {
  if (run.isEmpty()) return run;
  if (run.front() == QChar(kLeftToRightIsolate) && run.back() == QChar(kPopDirectionalIsolate)) return run;
  QString out;
  out.reserve(run.size() + 2);
  out += QChar(kLeftToRightIsolate);
  out += run;
  out += QChar(kPopDirectionalIsolate);
  return out;
}

QString withoutDirectionMarks(const QString& text) {
  QString out = text;
  out.removeIf([](QChar c) {
    const char16_t u = c.unicode();
    return u == kLeftToRightMark || u == kLeftToRightIsolate || u == kPopDirectionalIsolate;
  });
  return out;
}

QString withSignedNumbersLeftToRight(const QString& text) {
  QString out;
  bool changed = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    const bool sign = c == QLatin1Char('-') || c == QLatin1Char('+') || c.unicode() == 0x2212;
    // In "5-3" the minus follows a digit, so it opens nothing. A mark already standing before the
    // sign also rules it out, which keeps a second pass from doubling it.
    const bool opensNumber = sign && i + 1 < text.size() && text[i + 1].isDigit() &&
                             (i == 0 || !(text[i - 1].isLetterOrNumber() || text[i - 1].unicode() == kLeftToRightMark));
    if (opensNumber && !changed) {
      out.reserve(text.size() + 4);
      out = text.left(i);
      changed = true;
    }
    if (opensNumber) out += QChar(kLeftToRightMark);
    if (changed) out += c;
  }
  return changed ? out : text;
}

namespace {

bool isSign(QChar c) { return c == QLatin1Char('+') || c == QLatin1Char('-') || c.unicode() == 0x2212; }

// The blank holds phone groups together. Plus and U+2212 are absent, so either one ends a number.
bool joinsDigits(QChar c) {
  return c == QLatin1Char(',') || c == QLatin1Char('.') || c == QLatin1Char('/') || c == QLatin1Char(':') ||
         c == QLatin1Char('-') || c == QLatin1Char(' ');
}

}  // namespace

QString withNumbersLeftToRight(const QString& text) {
  QString out;
  qsizetype copied = 0;  // text before this position is in `out` already
  int isolates = 0;      // depth of the isolates the scan is inside
  qsizetype i = 0;
  while (i < text.size()) {
    const char16_t u = text[i].unicode();
    if (u == kLeftToRightIsolate || u == 0x2067 || u == 0x2068) {
      ++isolates;
      ++i;
      continue;
    }
    if (u == kPopDirectionalIsolate) {
      // Held at zero, because a stray closing mark would otherwise make the next isolate's content
      // count as outside.
      isolates = std::max(0, isolates - 1);
      ++i;
      continue;
    }
    const bool opensAfterNothing = i == 0 || !text[i - 1].isLetterOrNumber();
    const bool signed_ = isSign(text[i]) && i + 1 < text.size() && text[i + 1].isDigit() && opensAfterNothing;
    if (isolates > 0 || !(signed_ || (text[i].isDigit() && opensAfterNothing))) {
      ++i;
      continue;
    }
    // The number: digits, and single separators between two digits.
    qsizetype end = i + (signed_ ? 1 : 0);
    bool parted = false;
    while (end < text.size()) {
      if (text[end].isDigit()) {
        ++end;
      } else if (joinsDigits(text[end]) && end + 1 < text.size() && text[end + 1].isDigit() &&
                 text[end - 1].isDigit()) {
        parted = parted || text[end] == QLatin1Char(' ');
        ++end;
      } else {
        break;
      }
    }
    // "0912 111 2233" is parted and gets isolated; "12,500" is neither signed nor parted, so it
    // waits to be copied with the text that follows.
    if (signed_ || parted) {
      if (out.isEmpty()) out.reserve(text.size() + 8);
      out += QStringView(text).mid(copied, i - copied);
      out += leftToRightRun(text.mid(i, end - i));
      copied = end;
    }
    i = end;
  }
  // An isolated number always moves this past zero, so zero means nothing was changed.
  if (copied == 0) return text;
  out += QStringView(text).mid(copied);
  return out;
}

}  // namespace mezalo
