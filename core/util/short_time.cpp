#include "util/short_time.h"

#include <QTime>

namespace mezalo {

namespace {

bool isSecondsField(QChar c) { return c == QLatin1Char('s') || c == QLatin1Char('z'); }

// Letters of a time format that are fields (quoted text aside).
bool isFieldLetter(QChar c) { return c.isLetter(); }

}  // namespace

QString withoutSeconds(const QString& format) {
  QString out;
  // Where the unquoted separator after the last kept field starts in `out`
  // (-1: nothing since a field or a quote that could be dropped).
  qsizetype separatorStart = -1;
  // Seconds led the format: the separator after them goes instead.
  bool skipSeparator = false;
  bool quoted = false;
  for (qsizetype i = 0; i < format.size(); ++i) {
    const QChar c = format[i];
    if (c == QLatin1Char('\'')) {
      quoted = !quoted;
      separatorStart = -1;
      skipSeparator = false;
      out += c;
      continue;
    }
    if (quoted) {
      out += c;
      continue;
    }
    if (isSecondsField(c)) {
      // Drop the run of seconds and fractions ("ss", "ss.zzz") and the
      // separator written before it.
      while (i + 1 < format.size() &&
             (isSecondsField(format[i + 1]) ||
              (format[i + 1] == QLatin1Char('.') && i + 2 < format.size() && isSecondsField(format[i + 2]))))
        ++i;
      if (separatorStart >= 0)
        out.truncate(separatorStart);
      else
        skipSeparator = true;
      separatorStart = -1;
      continue;
    }
    if (isFieldLetter(c)) {
      separatorStart = -1;
      skipSeparator = false;
    } else if (skipSeparator) {
      continue;
    } else if (separatorStart < 0) {
      separatorStart = out.size();
    }
    out += c;
  }
  return out;
}

QString shortTimeText(const TimeOfDay& time, const QLocale& locale) {
  const QTime at(time.hour, time.minute);
  return locale.toString(at.isValid() ? at : QTime(0, 0), withoutSeconds(locale.timeFormat(QLocale::ShortFormat)));
}

}  // namespace mezalo
