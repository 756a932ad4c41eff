// A module of another version of the engine interface, for the host's tests:
// it exports the version and nothing else.
#include "mezalo_engine.h"

extern "C" MEZALO_APP_EXPORT int32_t MezaloEngineInterfaceVersion(void) { return MEZALO_ENGINE_INTERFACE_VERSION + 1; }
