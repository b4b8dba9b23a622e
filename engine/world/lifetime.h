// Non-owning references that turn empty when their target is destroyed.
//
// The world owns every object and component; game code keeps `Ref<T>`s to them. A Ref reads as
// empty once the target has been destroyed, so "test the reference before use" is always safe.
// Single-threaded by design: the liveness token is counted without atomics.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

namespace tw {

struct LifeToken {
  int refs = 1;
  bool alive = true;
};

// Base of everything a Ref can point at: objects and components.
class Lifetime {
 public:
  Lifetime() : token_(new LifeToken) {}
  Lifetime(const Lifetime&) : Lifetime() {}
  Lifetime& operator=(const Lifetime&) { return *this; }
  virtual ~Lifetime() {
    token_->alive = false;
    release(token_);
  }

  LifeToken* lifeToken() const { return token_; }

  static void retain(LifeToken* token) {
    if (token) ++token->refs;
  }
  static void release(LifeToken* token) {
    if (token && --token->refs == 0) delete token;
  }

 private:
  LifeToken* token_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target), token_(target ? target->lifeToken() : nullptr) { Lifetime::retain(token_); }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}
  Ref(const Ref& other) : ptr_(other.ptr_), token_(other.token_) { Lifetime::retain(token_); }
  Ref(Ref&& other) noexcept
      : ptr_(std::exchange(other.ptr_, nullptr)), token_(std::exchange(other.token_, nullptr)) {}
  Ref& operator=(Ref other) noexcept {
    std::swap(ptr_, other.ptr_);
    std::swap(token_, other.token_);
    return *this;
  }
  ~Ref() { Lifetime::release(token_); }

  T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  T* ptr_ = nullptr;
  LifeToken* token_ = nullptr;
};

}  // namespace tw
