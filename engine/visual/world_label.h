// Text in the world (a price over a lock, "4/12" over a shelf), drawn at its object with the
// bundled font, centred. `size` is the world height of one line, scaled by the object's scale.
// Depends on engine/reflect.
#pragma once

#include <string>

#include "engine/reflect/reflect.h"

namespace tw {

class WorldLabel : public Component {
  TW_COMPONENT(WorldLabel)
 public:
  std::string text;
  Color color{1, 1, 1, 1};
  float size = 0.5f;
  // Turned towards the main camera when drawn; otherwise it lies in its object's XY plane.
  bool faceCamera = true;

  void setText(std::string value) { text = std::move(value); }

  template <class R>
  static void describe(R& r) {
    r.field("text", &WorldLabel::text)
        .field("color", &WorldLabel::color)
        .field("size", &WorldLabel::size)
        .field("faceCamera", &WorldLabel::faceCamera)
        .method("SetText", &WorldLabel::setText);
  }
};

}  // namespace tw
