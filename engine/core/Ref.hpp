#pragma once
#include <cstdint>
#include <type_traits>

namespace engine {

/// The liveness cell an object shares with the handles to it. The object clears `alive` when
/// it is destroyed; the cell itself lives until the last handle lets go.
struct LifeCell {
  std::uint32_t handles = 1;  // the object's own reference counts as one
  bool alive = true;

  void Retain() { ++handles; }
  void Release() {
    if (--handles == 0) delete this;
  }
};

/// A weak handle to a game object, transform or component: reads as empty once the object is
/// destroyed. Single-threaded, like all game code.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr_(object), cell_(object ? object->Life() : nullptr) {
    if (cell_) cell_->Retain();
  }
  Ref(T& object) : Ref(&object) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}
  Ref(const Ref& o) : ptr_(o.ptr_), cell_(o.cell_) {
    if (cell_) cell_->Retain();
  }
  Ref(Ref&& o) noexcept : ptr_(o.ptr_), cell_(o.cell_) { o.ptr_ = nullptr, o.cell_ = nullptr; }
  Ref& operator=(Ref o) noexcept {
    std::swap(ptr_, o.ptr_);
    std::swap(cell_, o.cell_);
    return *this;
  }
  ~Ref() {
    if (cell_) cell_->Release();
  }

  /// The object, or nullptr when it was never set or has been destroyed.
  T* Get() const { return cell_ && cell_->alive ? ptr_ : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  /// Both handles were made from the same object, alive or destroyed (never true when empty).
  bool SameObject(const Ref& o) const { return cell_ && cell_ == o.cell_; }

 private:
  T* ptr_ = nullptr;
  LifeCell* cell_ = nullptr;
};

}  // namespace engine
