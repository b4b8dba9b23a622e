// A progress ring: a flat ring in the world that shows a fraction from 0 to 1 as an arc. The
// ring's shader draws an arc of "_Arc1" whole degrees (0 to 360), set on the ring renderer's own
// property set so that other rings sharing the material are left alone.
// Depends on engine_core and engine_visual (MeshRenderer).
#pragma once

#include "engine/reflect/reflect.h"
#include "engine/visual/mesh_renderer.h"

namespace tw {

class SpriteProgress : public Component {
  TW_COMPONENT(SpriteProgress)
  static constexpr const char* kArcProperty = "_Arc1";

  Ref<MeshRenderer> spriteRenderer;

  // Clamped to 0..1 and shown in whole degrees, the fraction dropped: only 1 closes the ring.
  void SetValue(float value);

  template <class R>
  static void describe(R& r) {
    r.field("spriteRenderer", &SpriteProgress::spriteRenderer).method("SetValue", &SpriteProgress::SetValue);
  }
};

// The whole degrees of arc shown for `value`; a value that is not a number shows nothing.
int progressArcDegrees(float value);

}  // namespace tw
