// Walking the overlay in draw order for the renderer, clicks and scripted presses.
#include "engine/ui/ui_service.h"

#include <algorithm>
#include <numeric>

#include "engine/platform/log.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_text.h"
#include "engine/world/world.h"

namespace tw {

namespace {

// Flattens the world's object tree into one list of active overlay objects in draw order and
// answers point queries from it. Hit testing reads the list from the back, so the object drawn
// last wins, and the button and input-field lookups climb from that object to its parents. A click
// is the button lookup followed by a press, while a scripted press finds its object by path and
// skips the hit test. The list is rebuilt on each call, so it need not be kept in step with the
// tree.
bool isOverlayObject(const GameObject& o) {
  return o.getComponent<UiRect>() || o.getComponent<UiPanel>() || o.getComponent<UiText>() ||
         o.getComponent<UiImage>() || o.getComponent<UiButton>() || o.getComponent<UiInputField>();
}

int orderOf(const GameObject& o) {
  const UiRect* rect = o.getComponent<UiRect>();
  return rect ? rect->order : 0;
}

void collect(GameObject& o, std::vector<GameObject*>& out) {
  // An inactive object ends the walk here, which leaves its whole subtree out of drawing and hit
  // testing.
  if (!o.activeInHierarchy()) return;
  // An object without a ui component is not listed, but the walk still goes through it, so a plain
  // grouping object does not hide its children.
  if (isOverlayObject(o)) out.push_back(&o);
  // Each child's order looked up once; most siblings share order 0 and keep their own order.
  std::vector<std::pair<int, std::size_t>> children(o.childCount());
  bool ordered = true;
  for (std::size_t i = 0; i < children.size(); ++i) {
    children[i] = {orderOf(*o.child(i)), i};
    // Comparing neighbours is enough to tell whether a sort is needed: orders 0, 0, 2 pass, while
    // 0, 2, 1 fail at the last child.
    ordered = ordered && (i == 0 || children[i - 1].first <= children[i].first);
  }
  if (!ordered)
    std::stable_sort(children.begin(), children.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [order, i] : children) collect(*o.child(i), out);
}

// Looks at each component of the type on the object, and a disabled one does not count.
template <class C>
bool activeComponent(const GameObject& o, bool (*extra)(const C&)) {
  for (const C* c : o.getComponents<C>())
    if (c->isActiveAndEnabled() && extra(*c)) return true;
  return false;
}

bool isRaycastTarget(const GameObject& o) {
  return activeComponent<UiButton>(o, [](const UiButton&) { return true; }) ||
         activeComponent<UiInputField>(o, [](const UiInputField&) { return true; }) ||
         activeComponent<UiImage>(o, [](const UiImage& i) { return i.raycastTarget; }) ||
         activeComponent<UiPanel>(o, [](const UiPanel& p) { return p.hasBackground(); });
}

}  // namespace

glm::vec2 uiScreenSize(const World& world) {
  const UiService* service = world.service<UiService>();
  return service ? service->screenSize() : kUiReferenceResolution;
}

std::vector<GameObject*> uiElementsInDrawOrder(const World& world) {
  std::vector<GameObject*> out;
  // Roots keep their scene order; a root's rect order ranks it among the roots.
  std::vector<std::size_t> roots(world.rootCount());
  std::iota(roots.begin(), roots.end(), std::size_t{0});
  std::stable_sort(roots.begin(), roots.end(), [&](std::size_t a, std::size_t b) {
    return orderOf(world.root(a)) < orderOf(world.root(b));
  });
  for (std::size_t i : roots) collect(world.root(i), out);
  return out;
}

GameObject* uiHitTest(const World& world, glm::vec2 point) {
  const glm::vec2 screen = uiScreenSize(world);
  const std::vector<GameObject*> elements = uiElementsInDrawOrder(world);
  for (auto it = elements.rbegin(); it != elements.rend(); ++it)
    if (isRaycastTarget(**it) && screenRectOf(**it, screen).contains(point)) return *it;
  return nullptr;
}

UiButton* uiButtonAt(const World& world, glm::vec2 point) {
  GameObject* hit = uiHitTest(world, point);
  UiButton* button = hit ? hit->getComponentInParent<UiButton>() : nullptr;
  return button && button->canPress() ? button : nullptr;
}

UiInputField* uiInputFieldAt(const World& world, glm::vec2 point) {
  GameObject* hit = uiHitTest(world, point);
  UiInputField* field = hit ? hit->getComponentInParent<UiInputField>() : nullptr;
  return field && field->canEdit() ? field : nullptr;
}

bool uiClick(World& world, glm::vec2 point) {
  UiButton* button = uiButtonAt(world, point);
  return button && button->press();
}

bool pressUiButton(World& world, std::string_view path) {
  GameObject* object = world.find(path);
  if (!object) {
    logWarning("press: no object at \"" + std::string(path) + "\"");
    return false;
  }
  UiButton* button = object->getComponent<UiButton>();
  if (!button) {
    logWarning("press: \"" + std::string(path) + "\" has no UiButton");
    return false;
  }
  // No hit test comes before this call, so neither the button's place on the screen nor what is
  // drawn over it is considered here.
  return button->press();
}

UiButton* shownFullScreenButton(const World& world) {
  const std::vector<GameObject*> elements = uiElementsInDrawOrder(world);
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    const UiPanel* panel = (*it)->getComponent<UiPanel>();
    if (!panel || !panel->fullScreen || !panel->isActiveAndEnabled()) continue;
    UiButton* button = (*it)->getComponent<UiButton>();
    // The topmost shown full-screen panel decides alone: without a pressable button on that same
    // object the result is null, and panels beneath it are not tried.
    return button && button->canPress() ? button : nullptr;
  }
  return nullptr;
}

}  // namespace tw
