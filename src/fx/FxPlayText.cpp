#include "fx/FxPlayText.h"

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"

void FxPlayText::Show(engine::Vec2 position, const std::string& message, float scale, engine::Color color) {
  engine::GameObject* layer = engine::GameObject::FindWithTag(LAYER_TAG);
  if (!layer) layer = engine::Canvas::First();
  engine::GameObject* object = engine::Prefabs::Instantiate(PATH, layer);
  auto* fx = object ? object->GetComponent<FxPlayText>() : nullptr;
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
