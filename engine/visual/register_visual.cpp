// The visual component classes, by name.
#include "engine/visual/register_visual.h"

#include "engine/visual/camera_view.h"
#include "engine/visual/mesh_renderer.h"
#include "engine/visual/particle_effect.h"
#include "engine/visual/world_label.h"

namespace tw {

// Makes one registerComponent call per class, so a new visual component class needs its own line
// here before scenes can name it.
void registerVisualComponents() {
  registerComponent<MeshRenderer>();
  registerComponent<CameraView>();
  registerComponent<WorldLabel>();
  registerComponent<ParticleEffect>();
}

}  // namespace tw
