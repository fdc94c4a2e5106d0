/*
 * Checks that an object pool reuses returned objects, builds a new one when none is idle and
 * forgets idle objects that were destroyed, with the fixture's `built` counter telling a reused
 * object from a new one.
 */
#include <gtest/gtest.h>

#include "engine/backend/Engine.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/World.h"

using namespace engine;

namespace {
class Pool : public ::testing::Test {
 protected:
  void SetUp() override { Engine::ResetAll(); }
  void TearDown() override { Engine::ResetAll(); }
  int built = 0;
  // Declared after `built`, which the factory increments through the captured fixture.
  ObjectPool pool{[this] {
    ++built;
    return GameObject::Create("Effect");
  }};
};
}  // namespace

TEST_F(Pool, ReturnedObjectsAreDeactivatedAndHandedOutAgain) {
  GameObject* parent = GameObject::Create("Canvas");
  GameObject* a = pool.Get(parent);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->parent(), parent);
  EXPECT_TRUE(a->activeInHierarchy());

  pool.Return(a);
  pool.Return(a);  // twice by mistake: still one idle object
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(pool.IdleCount(), 1u);

  GameObject* again = pool.Get();
  EXPECT_EQ(again, a);
  EXPECT_TRUE(again->activeSelf());
  // Get without a parent detaches the object from the one it had before.
  EXPECT_EQ(again->parent(), nullptr);
  EXPECT_EQ(built, 1);
  EXPECT_NE(pool.Get(), a) << "a busy object is not handed out twice";
  EXPECT_EQ(built, 2);
}

TEST_F(Pool, IdleObjectsDestroyedMeanwhileAreForgotten) {
  GameObject* a = pool.Get();
  pool.Return(a);
  GameObject::Destroy(a);
  // Destruction is completed by a frame, so the idle count is read after one.
  Engine::Frame(1 / 60.f);
  EXPECT_EQ(pool.IdleCount(), 0u);
  GameObject* b = pool.Get();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(built, 2);
  EXPECT_TRUE(b->activeSelf());
}
