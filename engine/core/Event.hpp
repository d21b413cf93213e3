#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// A list of callbacks invoked in the order they were added. Listeners may add or remove
/// listeners while it is being invoked: removed ones are not called again, added ones are first
/// called by the next Invoke.
template <class... Args>
class Event {
 public:
  using Token = std::uint64_t;

  /// Adds a listener; the token removes it again.
  Token Add(std::function<void(Args...)> fn) {
    Token t = next_++;
    (depth_ > 0 ? pending_ : slots_).push_back({t, std::move(fn)});
    return t;
  }
  /// Removes the listener with this token; unknown tokens are ignored.
  void Remove(Token token) {
    for (auto* list : {&slots_, &pending_})
      for (Slot& s : *list)
        if (s.token == token) s.token = 0;
    if (depth_ == 0) Compact();
  }
  void Invoke(Args... args) {
    ++depth_;
    for (size_t i = 0, n = slots_.size(); i < n; ++i)
      if (slots_[i].token != 0) slots_[i].fn(args...);
    if (--depth_ == 0) {
      for (Slot& s : pending_) slots_.push_back(std::move(s));
      pending_.clear();
      Compact();
    }
  }
  /// Number of listeners.
  size_t Count() const {
    size_t n = 0;
    for (auto* list : {&slots_, &pending_})
      for (const Slot& s : *list) n += s.token != 0;
    return n;
  }
  void Clear() {
    for (auto* list : {&slots_, &pending_})
      for (Slot& s : *list) s.token = 0;
    if (depth_ == 0) Compact();
  }

 private:
  struct Slot {
    Token token;
    std::function<void(Args...)> fn;
  };
  void Compact() {
    std::erase_if(slots_, [](const Slot& s) { return s.token == 0; });
    std::erase_if(pending_, [](const Slot& s) { return s.token == 0; });
  }
  std::vector<Slot> slots_, pending_;
  Token next_ = 1;
  int depth_ = 0;
};

}  // namespace engine
