// A row of pills keeps the shown ones centred together, whichever are hidden, and follows a
// change on the next frame.
#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RowLayout.h"

using namespace engine;

namespace {
class Rows : public ::testing::Test {
 public:
  void SetUp() override { Engine::ResetAll(); }
  void TearDown() override { Engine::ResetAll(); }
};
}  // namespace

TEST_F(Rows, TheShownChildrenSitSideBySideCentredOnTheRow) {
  struct Case {
    std::vector<bool> shown;
    std::vector<float> centres;  // of the shown children, from the row's middle
  };
  // Widths 100, 200 and 60, 20 apart.
  const Case cases[] = {
      {{true, true, true}, {-150, 20, 170}},
      {{true, false, true}, {-40, 60}},
      {{false, true, false}, {0}},
      {{true, true, false}, {-110, 60}},
      {{false, false, false}, {}},
  };
  const float widths[] = {100, 200, 60};
  for (const Case& c : cases) {
    Engine::ResetAll();
    GameObject* row = GameObject::Create("row");
    row->transform().Place({0.5f, 0.5f}, {300, 0}, {1000, 80});
    std::vector<GameObject*> children;
    for (float w : widths) {
      GameObject* child = GameObject::Create("pill", row);
      child->transform().Place({0, 1}, {0, 0}, {w, 80});  // anchored anywhere: the row places it
      children.push_back(child);
    }
    row->AddComponent<RowLayout>()->spacing = 20;
    Engine::Frame(1 / 60.f);
    for (size_t i = 0; i < children.size(); ++i) children[i]->SetActive(c.shown[i]);
    Engine::Frame(1 / 60.f);
    const float middle = row->transform().WorldBounds().Center().x;
    std::vector<float> centres;
    for (GameObject* child : children)
      if (child->activeSelf()) centres.push_back(child->transform().WorldBounds().Center().x - middle);
    ASSERT_EQ(centres.size(), c.centres.size());
    for (size_t i = 0; i < centres.size(); ++i) EXPECT_NEAR(centres[i], c.centres[i], 0.01f) << i;
  }
}
