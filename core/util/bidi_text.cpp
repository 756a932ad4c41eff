#include "util/bidi_text.h"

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

}  // namespace mezalo
