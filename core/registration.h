#pragma once

#include <QString>
#include <expected>
#include <memory>

#include "util/error.h"

#include "controllers/compose/startup_sequence.h"
#include "controllers/shell/localization_controller.h"

namespace mezalo {

// The registration of every long-lived service as a lazy singleton found by
// type (nothing is created here but the preferences store), followed by the
// loading of the translation tables, which also become the trKey lookup.
// Runs at start and again after sign-out (after Registry::reset()).
Result<TranslationTables> getDiInit();

// The registrations alone (tests, and getDiInit).
void registerServices();

// The start-up steps' services, each the registered instance when a step
// reaches it (the window's StartupSequence, and the start-up benchmark).
StartupSequence::Services startupServices();

class SyncDataController;
// The request queue over the local database, as registerServices registers
// it; the application adds what it shows of the queue's reports.
std::unique_ptr<SyncDataController> makeRequestQueue();

}  // namespace mezalo
