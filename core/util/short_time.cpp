#include "util/short_time.h"

#include <QTime>

namespace mezalo {

QString shortTimeText(const TimeOfDay& time, const QLocale& locale) {
  const QTime at(time.hour, time.minute);
  return locale.toString(at.isValid() ? at : QTime(0, 0), QLocale::ShortFormat);
}

}  // namespace mezalo
