#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ComponentType.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

/// A designer-bound list of calls ("OnStart", "OnClick", ...) plus listeners added in code.
/// Designer entries come first, in file order; code listeners follow in the order added. Read
/// from files by the registry's FieldCodec<EventList>.
class EventList {
 public:
  struct Entry {
    Ref<GameObject> target;
    std::string targetPath;  // as written in the file, to name a target that is gone
    const ComponentType* type = nullptr;
    const MethodInfo* method = nullptr;
    /// Of the kind the method takes.
    MethodArgument argument;
  };

  /// Calls every entry on its target (or the survivor the target yielded to, see
  /// Engine::Replace), then every code listener. An entry whose target is gone logs a warning.
  void Invoke();
  Event<>::Token AddListener(std::function<void()> fn) { return listeners_.Add(std::move(fn)); }
  /// A code listener that stays as long as the returned handle (see Subscription).
  [[nodiscard]] Subscription Subscribe(std::function<void()> fn) {
    return listeners_.Subscribe(std::move(fn));
  }
  void RemoveListener(Event<>::Token token) { listeners_.Remove(token); }
  void RemoveAllListeners() { listeners_.Clear(); }
  /// Designer entries plus code listeners.
  size_t Count() const { return entries.size() + listeners_.Count(); }

  std::vector<Entry> entries;

 private:
  Event<> listeners_;
};

}  // namespace engine
