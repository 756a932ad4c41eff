#include "sync/sync_events.h"

// syncEvents() is the registered instance: the registration (core/registration.cpp) defines it.
