// Choosing the main camera and the cameras' draw order.
#include "engine/visual/camera_view.h"

#include <algorithm>

#include "engine/world/world.h"

namespace tw {

// Shows and hides a camera through its object's active flag and picks cameras from a world search.
// The main camera is the first enabled one found, whatever its depth, which only sorts the draw
// list.
void CameraView::show() { gameObject().setActive(true); }

void CameraView::hide() { gameObject().setActive(false); }

void CameraView::checkContent(std::vector<std::string>& problems) const {
  // The negated comparisons also report NaN, which fails every comparison.
  if (!(near > 0) || !(far > near)) problems.push_back("needs 0 < near < far");
  // Only the size setting of the current projection is checked, so an orthographic camera may keep
  // an unusable fieldOfView.
  if (!orthographic && !(fieldOfView > 0 && fieldOfView < 180))
    problems.push_back("fieldOfView must be between 0 and 180 degrees");
  if (orthographic && !(orthoSize > 0)) problems.push_back("orthoSize must be above 0");
}

CameraView* mainCamera(const World& world) {
  for (CameraView* camera : world.findObjectsOfType<CameraView>())
    if (camera->enabled()) return camera;
  return nullptr;
}

std::vector<CameraView*> camerasInDrawOrder(const World& world) {
  std::vector<CameraView*> shown;
  for (CameraView* camera : world.findObjectsOfType<CameraView>())
    if (camera->enabled()) shown.push_back(camera);
  std::stable_sort(shown.begin(), shown.end(),
                   [](const CameraView* a, const CameraView* b) { return a->depth < b->depth; });
  return shown;
}

}  // namespace tw
