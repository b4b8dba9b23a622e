// What one frame shows, gathered from the world: every drawn mesh with its posed matrix and the
// look its material and property set give it, the blob shadows under them, the labels in the
// world, the particles, and the cameras to draw it all through.
//
// Gathering only reads the world. Animation poses are applied here, to the matrices of this list,
// never to the objects. Depends on engine/visual, engine/anim and the render module's poses,
// particles and camera maths; no graphics API.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/color.h"
#include "engine/render/camera_math.h"
#include "engine/render/mesh_data.h"
#include "engine/render/particle_visuals.h"
#include "engine/render/screen_veil.h"
#include "engine/ui/ui_rect.h"
#include "engine/visual/mesh_renderer.h"

namespace tw {

class GameObject;
class World;

// The shaders the renderer knows; a material naming another one draws as Standard.
enum class ShaderKind { Standard, Ring, Water };

// The water shader's values as one renderer shows them (its own set over its material's).
struct WaterLook {
  Color waterColor{0.18f, 0.55f, 0.85f, 0.85f};
  Color borderColor{1, 1, 1, 1};
  glm::vec2 tiling{1.0f};
  glm::vec2 distortionTiling{1.0f};
  glm::vec2 flow{0.0f};  // x and z of "_MoveDirection"
  bool hasWaterTexture = false;
  bool hasDistortionTexture = false;
  float textureVisibility = 0.5f;
  float waterHeight = 0;
  float waterDeep = 1;
  float waterDepth = 0.5f;
  float minAlpha = 0.5f;
  float borderWidth = 0.1f;
};

struct DrawItem {
  MeshShape mesh = MeshShape::Box;
  glm::mat4 model{1.0f};
  Color color;                 // tint times "_Color"
  Color emission{0, 0, 0, 1};  // "_EmissionColor"
  ShaderKind shader = ShaderKind::Standard;
  int arcDegrees = 0;  // "_Arc1" of a ring, 0..360
  WaterLook water;
  bool castShadows = true;
  bool transparent = false;   // drawn after the opaque ones, farthest first
  glm::vec3 boundsMin{0.0f};  // world box around the posed mesh
  glm::vec3 boundsMax{0.0f};
  // The character (animated object) the item is part of, or -1: a character's parts cast one
  // blob together.
  int shadowGroup = -1;
};

// A soft ellipse on the ground: centre +- axisU +- axisV spans it.
struct ShadowDisc {
  glm::vec3 centre{0.0f};  // on the surface it falls on
  glm::vec3 axisU{0.5f, 0.0f, 0.0f};
  glm::vec3 axisV{0.0f, 0.0f, 0.5f};
  float strength = 0.4f;  // darkness at the centre, 0..1
  // The part its caster hides, as fractions of the two axes: an ellipse inside the footprint of
  // an upright box or cylinder standing on the surface, which covers it from every side the eye
  // can be on. Left undrawn; 0 when nothing of it is certainly hidden.
  glm::vec2 hidden{0.0f};
};

struct LabelItem {
  std::string text;
  glm::vec3 position{0.0f};  // centre of the text
  float lineHeight = 0.5f;   // world units
  Color color;
  bool faceCamera = true;
  glm::vec3 right{1, 0, 0};  // the object's axes, for a label that does not face the camera
  glm::vec3 up{0, 1, 0};
  glm::vec3 forward{0, 0, 1};
};

struct DrawList {
  std::vector<ViewSetup> views;  // in draw order; the first clears the screen
  std::vector<DrawItem> items;
  std::vector<ShadowDisc> shadows;
  std::vector<LabelItem> labels;
  std::vector<ParticleQuad> particles;
  double time = 0;  // the world's scaled time, for flowing water
  // The overlay's full-screen veil, drawn into every colour of the world (screen_veil.h); none
  // when its alpha is 0.
  ScreenVeil veil;
  // The overlay's boxes over the world, in viewport pixels: labels fade under them
  // (label_placement.h).
  std::vector<ScreenRect> overlayCovers;
  int shadowGroups = 0;  // characters numbered so far this frame

  void clear();
};

// Reads a renderer's look; `library` may be null.
ShaderKind shaderKindOf(const MeshRenderer& renderer, const MaterialLibrary* library);
WaterLook waterLookOf(const MeshRenderer& renderer, const MaterialLibrary* library);
int ringArcOf(const MeshRenderer& renderer, const MaterialLibrary* library);

// False for a mesh scaled flat to nothing: it is not drawn, covers no pixels and hides nothing.
bool hasVolume(const DrawItem& item);

// Blob shadows: a soft dark ellipse under each caster (not planes, not see-through items) shaped
// like its footprint (a fence rail casts a strip, a ball a disc) on the highest surface below it
// (the top of a plane or a box clearly wider than the caster), growing softer and fainter with
// the height above it. Casters with nothing under them cast nothing. The parts of one character
// (one shadowGroup) cast one blob around all of them, and a blob lying wholly inside another on
// the same surface (a building's parts) is left out: one blob per character or building.
std::vector<ShadowDisc> blobShadows(const std::vector<DrawItem>& items);

class FrameGatherer {
 public:
  // Fills `out` for a viewport of `viewport` pixels, after a world step of `deltaSeconds` scaled
  // time (for the particles).
  void gather(const World& world, glm::vec2 viewport, double deltaSeconds, DrawList& out);

 private:
  void visit(const GameObject& object, const glm::mat4& parentMatrix, const MaterialLibrary* library,
             DrawList& out, const glm::mat4& limbSwing = glm::mat4(1.0f), int shadowGroup = -1) const;

  ParticleVisuals particles_;
  // The first view's: people are stood upright on the screen it draws (upright_figure.h).
  std::optional<ViewSetup> uprightView_;
};

// The box around what `object` and everything under it draw, in the object's own axes, unposed.
LocalBounds subtreeBounds(const GameObject& object);

}  // namespace tw
