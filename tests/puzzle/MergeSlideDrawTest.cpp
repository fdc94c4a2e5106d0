// What a player sees of a merge while its dice slide into the receiving cell.
#include "puzzle/PlayHarness.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "puzzle/GameBoard.h"
#include "puzzle/GamePiece.h"
#include "puzzle/Tile.h"
#include "support/FrameCapture.h"

using MergeSlideDraw = PlayHarness;

namespace {
std::vector<engine::GameObject*> SlidingDice(Tile* receiver) {
  std::vector<engine::GameObject*> out;
  for (auto& child : receiver->gameObject()->children())
    if (auto* die = child->GetComponent<GamePiece>(); die && die->isSliding) out.push_back(child.get());
  return out;
}

void ShowCellBackgrounds(bool on) {
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) GameBoard::Instance()->GetTileAt(r, c)->GetComponent<engine::Image>()->SetEnabled(on);
}
}  // namespace

// The dice slide left and up into cells drawn before the cells they come from: drawn in cell
// order, the later cells' backgrounds would cut them. Inside a sliding die every pixel must be
// the die's own, whatever the cells beneath it show.
TEST_F(MergeSlideDraw, SlidingDiceAreDrawnWholeOverTheCellsTheyCross) {
  Board({"00000", "00000", "00011", "00100", "00000"});
  Ok("fixture tray single 1");
  Ok("drag tray 2,2");
  Ok("frames 8");  // about half of the 0.3 s slide
  Tile* receiver = GameBoard::Instance()->GetTileAt(2, 2);
  auto sliding = SlidingDice(receiver);
  ASSERT_EQ(sliding.size(), 3u) << "the dice from (2,3), (2,4) and (3,2) slide into (2,2)";

  FrameCapture withCells;
  ShowCellBackgrounds(false);
  FrameCapture withoutCells;
  ShowCellBackgrounds(true);
  ASSERT_TRUE(withCells.rendered() && withoutCells.rendered());

  for (engine::GameObject* die : sliding) {
    engine::Rect box = die->transform().WorldBounds();
    engine::Vec2 offset = die->transform().anchoredPosition;
    ASSERT_GT(std::hypot(offset.x, offset.y), 40.f) << "mid-slide, the die is between two cells";
    // The die's inner square (its rounded corners let the cell show through).
    int differing = 0, sampled = 0;
    for (float fy = 0.2f; fy <= 0.8f; fy += 0.05f)
      for (float fx = 0.2f; fx <= 0.8f; fx += 0.05f) {
        engine::Vec2 at{box.x + box.w * fx, box.y + box.h * fy};
        engine::Color a = withCells.At(at), b = withoutCells.At(at);
        ++sampled;
        if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.02f) ++differing;
      }
    EXPECT_EQ(differing, 0) << differing << " of " << sampled << " pixels of the die sliding from offset (" << offset.x
                            << ", " << offset.y << ") show a cell drawn over it";
  }
}
