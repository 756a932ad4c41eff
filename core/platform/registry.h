#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace mezalo {

// Long-lived services (controllers, repositories), one instance each, created
// on first lookup by type. reset() destroys them all, newest first.
class Registry {
public:
  static Registry& instance();

  template <class T>
  void lazyPut(std::function<std::unique_ptr<T>()> factory) {
    factories_[typeid(T)] = [factory = std::move(factory)]() -> Holder {
      std::unique_ptr<T> made = factory();
      T* raw = made.release();
      return Holder(raw, [](void* p) { delete static_cast<T*>(p); });
    };
  }

  template <class T>
  void lazyPut() {
    lazyPut<T>([] { return std::make_unique<T>(); });
  }

  // The instance of T, made on first lookup. T must be registered, or be
  // default-constructible.
  template <class T>
  T& find() {
    if (auto it = instances_.find(typeid(T)); it != instances_.end()) return *static_cast<T*>(it->second.get());
    auto f = factories_.find(typeid(T));
    Holder made = f != factories_.end() ? f->second() : makeDefault<T>();
    T* raw = static_cast<T*>(made.get());
    instances_.emplace(typeid(T), std::move(made));
    order_.push_back(typeid(T));
    return *raw;
  }

  template <class T>
  T* findIfCreated() const {
    auto it = instances_.find(typeid(T));
    return it == instances_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  template <class T>
  bool isRegistered() const {
    return factories_.count(typeid(T)) != 0;
  }

  std::size_t instanceCount() const { return instances_.size(); }

  // Destroys every instance, newest first; registrations stay.
  void reset();
  // Destroys every instance and forgets every registration.
  void clear();

private:
  using Holder = std::unique_ptr<void, void (*)(void*)>;

  template <class T>
  static Holder makeDefault() {
    if constexpr (std::is_default_constructible_v<T>) {
      return Holder(new T(), [](void* p) { delete static_cast<T*>(p); });
    } else {
      // Not default-constructible and never registered: a wiring fault.
      std::fprintf(stderr, "Registry: %s has no factory\n", typeid(T).name());
      std::abort();
    }
  }

  std::unordered_map<std::type_index, std::function<Holder()>> factories_;
  std::unordered_map<std::type_index, Holder> instances_;
  std::vector<std::type_index> order_;
};

// Shorthand: the registered instance of T.
template <class T>
T& find() {
  return Registry::instance().find<T>();
}

}  // namespace mezalo
