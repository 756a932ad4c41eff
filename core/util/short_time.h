#pragma once

// A time of day as the system writes it in its short form: hours and
// minutes, in the 12- or 24-hour form the locale is set to ("09:00" or
// "9:00 AM").

#include <QLocale>
#include <QString>

#include "util/text_forms.h"

namespace mezalo {

QString shortTimeText(const TimeOfDay& time, const QLocale& locale = QLocale::system());

}  // namespace mezalo
