// Private to engine/nav: Detour's crowd, in slots the service hands to agents and obstacles.
//
// A slot is either a walker (steered to its target with obstacle avoidance and separation) or
// pinned: a still disc that the walkers avoid and are pushed out of, and that is put back where it
// belongs after every step, so nothing shoves it. Includes the Detour headers.
//
// A pinned member that nothing can touch during a step sits the step out: it would end the step
// where it began anyway, and the walkers see it where it stands either way, so every walk is the
// same bit for bit; only its own bookkeeping is skipped.
#pragma once

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <glm/glm.hpp>
#include <vector>

#include "engine/nav/nav_crowd_settings.h"
#include "engine/nav/nav_mesh.h"

namespace tw {

struct CrowdMember {
  float radius = 0.35f;
  float height = 2.0f;
  float maxSpeed = 3.5f;
  float maxAcceleration = 8.0f;
  float separationWeight = 2.0f;
  bool avoidance = true;  // steer around neighbours (and keep clear of them by separation)
};

enum class CrowdTarget { None, Pending, Valid, Failed };

class NavCrowd {
 public:
  // The largest radius a member may have; larger ones are clamped to it.
  static constexpr float kMaxRadius = 2.0f;

  NavCrowd(NavMesh& mesh, int capacity, const NavCrowdQuality& quality = {});
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  int capacity() const { return capacity_; }
  // The slot of a new member at `at` (a point on the mesh), or -1 when the crowd is full.
  int add(const NavPoint& at, const CrowdMember& member, bool pinned);
  void remove(int slot);
  void setMember(int slot, const CrowdMember& member);
  // Applies to every member from the next step on.
  void setQuality(const NavCrowdQuality& quality);
  const NavCrowdQuality& quality() const { return quality_; }

  bool requestTarget(int slot, const NavPoint& target);
  // Lets go of the target; the member slows down at its own acceleration.
  void clearTarget(int slot);
  // Lets go of the target and stands still at once.
  void halt(int slot);
  // Where a pinned member stands from now on.
  void pin(int slot, const NavPoint& at);
  // Where the member stands: its polygon and position (a pinned one: where it is pinned).
  NavPoint standing(int slot) const;
  // Carries the walk of `from`'s member in `fromSlot` over to this crowd's `slot`, added for it
  // with the same parameters: position, velocity, corridor, corners and target, so that moving
  // everybody into a bigger crowd neither stops nor replans anyone.
  void carryOver(const NavCrowd& from, int fromSlot, int slot);

  // Moves every walker by `dt` seconds.
  void update(float dt);
  // How many pinned members sat out the last step (nothing came near enough to push them).
  int satOut() const { return satOut_; }
  // On by default; off, every member takes every step (kept so that both can be compared).
  void allowSittingOut(bool allow) { sitOut_ = allow; }
  // How many walkers steered on the dense crowd's budget in the last step.
  int budgeted() const { return budgeted_; }

  glm::vec3 position(int slot) const;
  glm::vec3 velocity(int slot) const;
  CrowdTarget target(int slot) const;
  // Distance along the corners the crowd is steering by; `reachesEnd` when the last one is the
  // end of the path (then the distance is the whole remaining walk).
  float cornerDistance(int slot, bool& reachesEnd) const;
  // The whole remaining walk through the member's corridor.
  float corridorDistance(int slot) const;

 private:
  void restorePinned();
  void pushOutOfPinned();
  void budgetDenseCrowd();
  void sitOutUntouchable(float dt);
  void standUpSatOut();

  NavMesh& mesh_;
  dtCrowd* crowd_ = nullptr;
  int capacity_ = 0;
  NavCrowdQuality quality_;
  std::vector<char> pinned_;
  std::vector<NavPoint> pinnedAt_;
  // A member as the sitting-out check sees it.
  struct Body {
    float x, z, radius, reach;
    int slot;
    bool pinned, moving, walking;
  };
  std::vector<dtCrowdAgent*> active_;
  std::vector<Body> bodies_;
  std::vector<int> satOutSlots_;
  bool sitOut_ = true;
  int satOut_ = 0;
  int budgeted_ = 0;
};

}  // namespace tw
