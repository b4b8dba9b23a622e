// The single instance of a scene-wide object (the HUD, the sound manager, a level's player...):
// a class-wide `instance` pointer, claimed when the object is created and released when it goes.
// Releasing clears the pointer only while it is still this object's, so an object that goes
// after another has claimed the place (a second world built in a test, a scene loaded over the
// last) leaves the newer one reachable.
//
//   class UiManager : public Component, public SingleInstance<UiManager> {
//     void Awake() override { claimInstance(); }
//     void OnDestroy() override { releaseInstance(); }
//   };
//
// Depends on nothing.
#pragma once

namespace tw {

template <class T>
class SingleInstance {
 public:
  static inline T* instance = nullptr;

 protected:
  void claimInstance() { instance = self(); }
  void releaseInstance() {
    if (instance == self()) instance = nullptr;
  }

 private:
  T* self() { return static_cast<T*>(this); }
};

}  // namespace tw
