/*
 * Holds the current restaurant id in one process-wide variable, initially 0.
 */
#include "platform/session.h"

namespace mezalo {

namespace {
std::int64_t g_restId = 0;
}

std::int64_t currentRestId() { return g_restId; }
void setCurrentRestId(std::int64_t id) { g_restId = id; }

}  // namespace mezalo
