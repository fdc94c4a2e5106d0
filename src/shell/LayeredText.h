#pragma once
// A text drawn in three layers (main, sub and shadow) that move and colour together; the
// world-space and interface kinds differ only in how a size offsets the layers.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace shell {

class LayeredText : public engine::Component {
 public:
  engine::Text* mainTxt = nullptr;
  engine::Text* subTxt = nullptr;
  engine::Text* shadowTxt = nullptr;
  engine::GameObject* shadowRect = nullptr;
  engine::GameObject* mainRect = nullptr;

  void Text(const std::string& content);
  void Text(const std::string& content, engine::Color colorMain, engine::Color colorShadow);
  void Color(const std::string& mainHexColor, const std::string& shadowHexColor);
  float GetSize() const { return mainTxt ? mainTxt->fontSize : 0; }

 protected:
  void SetFontSize(float size);
};

}  // namespace shell
