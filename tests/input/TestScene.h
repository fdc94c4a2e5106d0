#pragma once
// Scene pieces shared by the input tests: an invisible raycast target and boxes placed by
// their centre in reference space.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/backend/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {
inline void PrintTo(Vec2 v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
}  // namespace engine

// Table rows (declared at global scope by the tests) print by their name.
template <class Row>
  requires requires(Row r) { r.name; }
void PrintTo(const Row& row, std::ostream* os) {
  *os << row.name;
}

namespace input_test {

struct Box : engine::Graphic {
  void Draw(engine::Painter&, float) override {}
};

// A root (or child) centred on `centre`, `size` wide and high.
inline engine::GameObject* MakeObject(std::string name, engine::Vec2 centre, engine::Vec2 size,
                                      engine::GameObject* parent = nullptr) {
  auto* o = engine::GameObject::Create(std::move(name), parent);
  o->transform().Place({0.5f, 0.5f}, centre, size);
  return o;
}

inline engine::GameObject* MakeBox(std::string name, engine::Vec2 centre, engine::Vec2 size,
                                   engine::GameObject* parent = nullptr) {
  auto* o = MakeObject(std::move(name), centre, size, parent);
  o->AddComponent<Box>();
  return o;
}

inline void Frame() { engine::Engine::Frame(1 / 60.f); }

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::ResetAll(); }
  void TearDown() override { engine::Engine::ResetAll(); }
};

}  // namespace input_test
