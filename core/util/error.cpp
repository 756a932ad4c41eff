/*
 * Logs an error's message unquoted, then restores the stream's settings.
 */
#include "util/error.h"

namespace mezalo {

QDebug operator<<(QDebug debug, const Error& error) {
  QDebugStateSaver saver(debug);
  debug.noquote() << error.message;
  return debug;
}

}  // namespace mezalo
