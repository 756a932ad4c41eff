/*
 * Applies the shared line pattern to Qt's process-wide message output.
 */
#include "platform/log_format.h"

#include <QString>
#include <QtGlobal>

namespace mezalo {

void installLogFormat() { qSetMessagePattern(QString::fromLatin1(kLogPattern)); }

}  // namespace mezalo
