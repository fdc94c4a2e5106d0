/*
 * Show builds the text object from its template under the effects canvas, places it, and passes
 * the message, scale and colour to Init; the object then stays until OnDone destroys it.
 */
#include "fx/FxPlayText.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "shell/Popups.h"

using shell::Popups;

namespace fx {

void FxPlayText::Show(engine::Vec2 position, const std::string& message, float scale, engine::Color color) {
  engine::GameObject* layer = Popups::CanvasFX();
  engine::GameObject* object = layer ? engine::Prefabs::Instantiate(PATH, layer) : nullptr;
  auto* fx = object ? object->GetComponent<FxPlayText>() : nullptr;
  // One test covers a missing layer, a failed instantiation and a template without this component.
  if (!fx) return;
  object->transform().SetPosition(position);
  fx->Init(message, scale, color);
}

void FxPlayText::Init(const std::string& message, float scale, engine::Color color) {
  if (text) {
    text->text = message;
    text->color = color;
  }
  transform().localScale = {scale, scale};
}

void FxPlayText::OnDone() { engine::GameObject::Destroy(gameObject()); }

}  // namespace fx
