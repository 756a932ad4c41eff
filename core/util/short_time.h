#pragma once

// A time of day as the system writes it in its short form: 12- or 24-hour,
// as the locale is set ("8:05 AM", "08:05").

#include <QLocale>
#include <QString>

#include "util/text_forms.h"

namespace mezalo {

QString shortTimeText(const TimeOfDay& time, const QLocale& locale = QLocale::system());

}  // namespace mezalo
