// Engine services that take part in the frame (physics, tweens, navigation, the store...).
// A service registers with the world and is called at its points of the frame.
#pragma once

namespace tw {

class World;
class GameObject;

class WorldService {
 public:
  virtual ~WorldService() = default;
  // 1. Before anything else in the frame (input).
  virtual void onFrameBegin(World&) {}
  // 2. After every FixedUpdate of a physics step (trigger overlaps).
  virtual void onFixedStep(World&) {}
  // 3b. After every Update (navigation agents).
  virtual void onAfterUpdate(World&) {}
  // 5. After sequences and delayed calls (tweens).
  virtual void onAnimate(World&) {}
  // 7. After destroyed objects are gone (the store's commit).
  virtual void onFrameEnd(World&) {}
  // The scene's objects are about to be destroyed for a scene change.
  virtual void onSceneUnload(World&) {}
  // A scene has been loaded and its objects woken (the nav mesh is built here).
  virtual void onSceneLoaded(World&) {}
};

}  // namespace tw
