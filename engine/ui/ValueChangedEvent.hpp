#pragma once
#include <functional>

#include "engine/core/Event.hpp"
#include "engine/scene/EventList.hpp"

namespace engine {

/// A control's value-changed list: designer-bound calls from the scene file (with their fixed
/// arguments) run first, then code listeners, which receive the new value.
template <class T>
class ValueChangedEvent {
 public:
  using Token = typename Event<T>::Token;

  Token AddListener(std::function<void(T)> fn) { return listeners_.Add(std::move(fn)); }
  void RemoveListener(Token token) { listeners_.Remove(token); }
  /// Removes the code listeners; designer entries stay.
  void RemoveAllListeners() { listeners_.Clear(); }
  void Invoke(T value) {
    designer.Invoke();
    listeners_.Invoke(value);
  }
  /// Designer entries plus code listeners.
  size_t Count() const { return designer.Count() + listeners_.Count(); }

  /// The calls bound in the scene file, written in it as an EventList is.
  EventList designer;

 private:
  Event<T> listeners_;
};

}  // namespace engine
