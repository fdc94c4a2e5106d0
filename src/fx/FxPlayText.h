#pragma once
// A floating text on the effects layer: placed at a point with a message, a scale and a
// colour. Its template's own animation calls OnDone when it ends.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace fx {

class FxPlayText : public engine::Component {
 public:
  static constexpr const char* PATH = "Prefabs/FX/Fx Play Text";

  engine::Text* text = nullptr;

  // `position` in reference space. A screen without an effects layer shows nothing.
  static void Show(engine::Vec2 position, const std::string& message, float scale, engine::Color color);
  void Init(const std::string& message, float scale, engine::Color color);
  void OnDone();
};

}  // namespace fx
