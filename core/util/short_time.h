#pragma once

// A time of day as the system writes it in its short form: hours and
// minutes, in the 12- or 24-hour form the locale is set to ("08:05" or
// "8:05 AM"). Never seconds: a locale whose short form carries them (the
// C locale's is "HH:mm:ss") shows its form without them.

#include <QLocale>
#include <QString>

#include "util/text_forms.h"

namespace mezalo {

QString shortTimeText(const TimeOfDay& time, const QLocale& locale = QLocale::system());

// A QTime format without its seconds and their fractions, and without the
// separator that led to them: "HH:mm:ss" -> "HH:mm", "h:mm:ss AP" -> "h:mm AP".
// Quoted literal text is kept as it stands.
QString withoutSeconds(const QString& format);

}  // namespace mezalo
