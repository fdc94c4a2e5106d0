#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/backend/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeMatch.h"

using namespace engine;

namespace {
struct Shape : Component {};
struct Circle : Shape {};
struct Square : Shape {};
struct Label : Component {};
struct Clickable {
  virtual ~Clickable() = default;
  int clicks = 0;
};
// Component is not the first base, so the cast must move the pointer.
struct Handle2 : Clickable, Component {};

template <int N>
struct Many : Component {};

template <int... N>
std::vector<Component*> AddMany(GameObject* o, std::integer_sequence<int, N...>) {
  return {o->AddComponent<Many<N>>()...};
}

class ComponentCasts : public ::testing::Test {
 protected:
  void SetUp() override { Engine::ResetAll(); }
  void TearDown() override { Engine::ResetAll(); }
};
}  // namespace

// The remembered answers are dynamic_cast's answers, pointer for pointer, the first time and
// every time after, for each kind of relation between the asked class and the component's.
TEST_F(ComponentCasts, AnswerAsDynamicCastForEveryRelation) {
  auto* o = GameObject::Create("o");
  const std::vector<Component*> components = {o->AddComponent<Shape>(), o->AddComponent<Circle>(),
                                              o->AddComponent<Square>(), o->AddComponent<Label>(),
                                              o->AddComponent<Handle2>()};
  for (int pass = 0; pass < 3; ++pass)
    for (Component* c : components) {
      EXPECT_EQ(ComponentCast<Shape>(c), dynamic_cast<Shape*>(c)) << pass;
      EXPECT_EQ(ComponentCast<Circle>(c), dynamic_cast<Circle*>(c)) << pass;
      EXPECT_EQ(ComponentCast<Square>(c), dynamic_cast<Square*>(c)) << pass;
      EXPECT_EQ(ComponentCast<Label>(c), dynamic_cast<Label*>(c)) << pass;
      EXPECT_EQ(ComponentCast<Handle2>(c), dynamic_cast<Handle2*>(c)) << pass;
      EXPECT_EQ(ComponentCast<Clickable>(c), dynamic_cast<Clickable*>(c)) << pass;
    }
  EXPECT_EQ(ComponentCast<Shape>(static_cast<Component*>(nullptr)), nullptr);
  EXPECT_EQ(o->GetComponent<Square>(), components[2]);
  EXPECT_EQ(o->GetComponent<Handle2>(), dynamic_cast<Handle2*>(components[4]));
  EXPECT_EQ(o->GetComponentsInChildren<Shape>().size(), 3u);
}

// Far more component types than the table first holds: it grows and forgets nothing.
TEST_F(ComponentCasts, KeepEveryAnswerAsTheTableGrows) {
  auto* o = GameObject::Create("o");
  const auto many = AddMany(o, std::make_integer_sequence<int, 48>{});
  auto* circle = o->AddComponent<Circle>();
  for (int pass = 0; pass < 2; ++pass) {
    for (Component* c : many) {
      EXPECT_EQ(ComponentCast<Shape>(c), nullptr);
      EXPECT_EQ(ComponentCast<Many<7>>(c), dynamic_cast<Many<7>*>(c));
    }
    EXPECT_EQ(ComponentCast<Shape>(circle), circle);
  }
  EXPECT_EQ(o->GetComponent<Many<47>>(), many[47]);
  EXPECT_EQ(o->GetComponent<Shape>(), circle);
}
