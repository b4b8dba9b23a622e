// One installed server in a rack's slot. Each time it is switched on its status light starts
// blinking (after a random 0 to 2 s and half a second more: grey and green, half a second each) and, 61 s
// later, it switches itself off and tells its rack, which frees the slot: servers wear out and must be
// replaced.
//
// The light is its own child "light"'s renderer tint, so the servers blink each on their own and
// the shared material is never touched. Depends on engine_visual and server_rack.h.
#pragma once

#include <string_view>
#include <vector>

#include "engine/reflect/reflect.h"
#include "engine/visual/mesh_renderer.h"

namespace tw {

class ServerRack;

class Server : public Component {
  TW_COMPONENT(Server)
 public:
  static constexpr std::string_view kLightChild = "light";
  static constexpr std::string_view kAutoRemove = "AutoRemove";
  static constexpr double kLifetime = 61.0;
  static constexpr float kMaxFirstDelay = 2.0f;
  static constexpr double kBlinkHalf = 0.5;
  static constexpr Color kGreen{0, 1, 0, 1};
  static constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};

  Ref<MeshRenderer> lightStatus;
  Ref<ServerRack> serverRack;

  void Awake() override;
  void OnEnable() override;

  void AutoRemove();
  Task Blink();

  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.method("AutoRemove", &Server::AutoRemove);
  }
};

}  // namespace tw
