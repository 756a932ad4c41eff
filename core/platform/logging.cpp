/*
 * Defines the logging categories, each tied to the dotted name that filter rules match. Those
 * given no level start with debug output enabled; lcSql starts at info, so its debug lines need a
 * rule to appear.
 */
#include "platform/logging.h"

Q_LOGGING_CATEGORY(lcQueue, "mezalo.queue")
Q_LOGGING_CATEGORY(lcLive, "mezalo.live")
Q_LOGGING_CATEGORY(lcStorage, "mezalo.storage")
Q_LOGGING_CATEGORY(lcImport, "mezalo.import")
Q_LOGGING_CATEGORY(lcApi, "mezalo.api")
Q_LOGGING_CATEGORY(lcAuth, "mezalo.auth")
Q_LOGGING_CATEGORY(lcOrders, "mezalo.orders")
Q_LOGGING_CATEGORY(lcMenu, "mezalo.menu")
Q_LOGGING_CATEGORY(lcVenue, "mezalo.venue")
Q_LOGGING_CATEGORY(lcPeople, "mezalo.people")
Q_LOGGING_CATEGORY(lcPrinting, "mezalo.printing")
Q_LOGGING_CATEGORY(lcPlatform, "mezalo.platform")
Q_LOGGING_CATEGORY(lcUi, "mezalo.ui")
Q_LOGGING_CATEGORY(lcFiles, "mezalo.files")
Q_LOGGING_CATEGORY(lcSql, "mezalo.sql", QtInfoMsg)

namespace mezalo {

void installLogFormat() { qSetMessagePattern(QString::fromLatin1(kLogPattern)); }

}  // namespace mezalo
