#include "platform/registry.h"

namespace mezalo {

Registry& Registry::instance() {
  static Registry registry;
  return registry;
}

void Registry::reset() {
  // Destroy newest first; a destructor may still look up an older service.
  while (!order_.empty()) {
    const std::type_index type = order_.back();
    order_.pop_back();
    auto it = instances_.find(type);
    if (it == instances_.end()) continue;
    Holder doomed = std::move(it->second);
    instances_.erase(it);
    doomed.reset();
  }
  instances_.clear();
}

void Registry::clear() {
  reset();
  factories_.clear();
}

}  // namespace mezalo
