#pragma once

#include <QLoggingCategory>

// One logging category per area, so a run can be narrowed with
// QT_LOGGING_RULES (e.g. "mezalo.queue.debug=false"). Never log a secret: no
// token, password, server key, nor the live channel's address (it carries the
// token).
Q_DECLARE_LOGGING_CATEGORY(lcQueue)     // mezalo.queue: the request queue
Q_DECLARE_LOGGING_CATEGORY(lcLive)      // mezalo.live: the live-update channel and applying updates
Q_DECLARE_LOGGING_CATEGORY(lcStorage)   // mezalo.storage: the local database and the offline configuration
Q_DECLARE_LOGGING_CATEGORY(lcImport)    // mezalo.import: the first-run download and import
Q_DECLARE_LOGGING_CATEGORY(lcApi)       // mezalo.api: the service's REST interface
Q_DECLARE_LOGGING_CATEGORY(lcAuth)      // mezalo.auth: sign-in, start-up and sign-out
Q_DECLARE_LOGGING_CATEGORY(lcOrders)    // mezalo.orders: orders, waiter calls and reports
Q_DECLARE_LOGGING_CATEGORY(lcMenu)      // mezalo.menu: menu items, categories, add-ons
Q_DECLARE_LOGGING_CATEGORY(lcVenue)     // mezalo.venue: the restaurant's settings, money and stock
Q_DECLARE_LOGGING_CATEGORY(lcPeople)    // mezalo.people: people, staff and rights
Q_DECLARE_LOGGING_CATEGORY(lcPrinting)  // mezalo.printing: printers and documents
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)  // mezalo.platform: the operating system's services
Q_DECLARE_LOGGING_CATEGORY(lcUi)        // mezalo.ui: pages and controls
// mezalo.sql: statements of the main connection that take a millisecond or
// more, or read a table whole; off unless "mezalo.sql.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcSql)
