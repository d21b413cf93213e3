#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

/// A listener that leaves its event when this handle is reset or destroyed, so that a subscriber
/// holding it is never called once it is gone. Safe when the event goes first. A component that
/// listens to another component's event keeps one and resets it in OnDisable; an empty handle
/// removes nothing.
class Subscription {
 public:
  Subscription() = default;
  Subscription(Subscription&& o) noexcept
      : state_(std::move(o.state_)), remove_(o.remove_), token_(std::exchange(o.token_, 0)) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Reset();
      state_ = std::move(o.state_);
      remove_ = o.remove_;
      token_ = std::exchange(o.token_, 0);
    }
    return *this;
  }
  ~Subscription() { Reset(); }

  /// Removes the listener now; nothing happens when the event is already gone.
  void Reset() {
    if (token_ != 0)
      if (std::shared_ptr<void> state = state_.lock()) remove_(state.get(), token_);
    state_.reset();
    token_ = 0;
  }
  /// Not reset, and its event still exists.
  bool Active() const { return token_ != 0 && !state_.expired(); }

 private:
  template <class...>
  friend class Event;
  std::weak_ptr<void> state_;  // the event's listener lists: tells whether the event still exists
  void (*remove_)(void* state, std::uint64_t token) = nullptr;
  std::uint64_t token_ = 0;
};

/// A list of callbacks invoked in the order they were added. Listeners may add or remove
/// listeners while it is being invoked: removed ones are not called again, added ones are first
/// called by the next Invoke. A listener may even destroy the event's owner.
template <class... Args>
class Event {
 public:
  using Token = std::uint64_t;

  Event() = default;
  /// A copy starts without listeners, and assigning keeps this event's own: a listener belongs
  /// to the one event it was added to, where its Subscription can remove it.
  Event(const Event&) {}
  Event& operator=(const Event&) { return *this; }
  /// Moving takes the listeners (and their Subscriptions) along.
  Event(Event&& o) noexcept : state_(std::exchange(o.state_, std::make_shared<State>())) {}
  Event& operator=(Event&& o) noexcept {
    std::swap(state_, o.state_);
    return *this;
  }

  /// Adds a listener; the token removes it again. For listening to another component's event,
  /// Subscribe is the safe form.
  Token Add(std::function<void(Args...)> fn) { return state_->Add(std::move(fn)); }
  /// Adds a listener that stays only as long as the returned handle.
  [[nodiscard]] Subscription Subscribe(std::function<void(Args...)> fn) {
    Subscription s;
    s.token_ = Add(std::move(fn));
    s.state_ = state_;
    s.remove_ = [](void* state, Token token) { static_cast<State*>(state)->Remove(token); };
    return s;
  }
  /// Removes the listener with this token; unknown tokens are ignored.
  void Remove(Token token) { state_->Remove(token); }
  void Invoke(Args... args) {
    // Keep the lists alive through the walk: a listener may destroy this event's owner.
    const std::shared_ptr<State> state = state_;
    state->Invoke(args...);
  }
  /// Number of listeners.
  size_t Count() const { return state_->Count(); }
  void Clear() { state_->Clear(); }

 private:
  struct Slot {
    Token token;
    std::function<void(Args...)> fn;
  };
  struct State {
    Token Add(std::function<void(Args...)> fn) {
      Token t = next++;
      (depth > 0 ? pending : slots).push_back({t, std::move(fn)});
      return t;
    }
    void Remove(Token token) {
      for (auto* list : {&slots, &pending})
        for (Slot& s : *list)
          if (s.token == token) s.token = 0;
      if (depth == 0) Compact();
    }
    void Invoke(Args... args) {
      ++depth;
      for (size_t i = 0, n = slots.size(); i < n; ++i)
        if (slots[i].token != 0) slots[i].fn(args...);
      if (--depth == 0) {
        for (Slot& s : pending) slots.push_back(std::move(s));
        pending.clear();
        Compact();
      }
    }
    size_t Count() const {
      size_t n = 0;
      for (auto* list : {&slots, &pending})
        for (const Slot& s : *list) n += s.token != 0;
      return n;
    }
    void Clear() {
      for (auto* list : {&slots, &pending})
        for (Slot& s : *list) s.token = 0;
      if (depth == 0) Compact();
    }
    void Compact() {
      std::erase_if(slots, [](const Slot& s) { return s.token == 0; });
      std::erase_if(pending, [](const Slot& s) { return s.token == 0; });
    }
    std::vector<Slot> slots, pending;
    Token next = 1;
    int depth = 0;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace engine
