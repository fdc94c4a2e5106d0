// What a player sees of a merge while its dice slide into the receiving cell.
#include "puzzle/PlayHarness.h"

#include <cmath>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "puzzle/GameBoard.h"
#include "puzzle/GamePiece.h"
#include "puzzle/Tile.h"
#include "support/FrameCapture.h"

using puzzle::GameBoard;
using puzzle::GamePiece;
using puzzle::Tile;

using MergeSlideDraw = PlayHarness;

namespace {
std::vector<engine::GameObject*> SlidingDice(Tile* receiver) {
  std::vector<engine::GameObject*> out;
  for (auto& child : receiver->gameObject()->children())
    if (auto* die = child->GetComponent<GamePiece>(); die && die->isSliding) out.push_back(child.get());
  return out;
}

void ForEachTile(const std::function<void(Tile*)>& fn) {
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) fn(GameBoard::Instance()->GetTileAt(r, c));
}

void ShowCellBackgrounds(bool on) {
  ForEachTile([on](Tile* tile) { tile->GetComponent<engine::Image>()->SetEnabled(on); });
}

void ShowDiceAtRest(bool on) {
  ForEachTile([on](Tile* tile) {
    if (GamePiece* die = tile->gamePiece(); die && !die->isSliding) die->gamePieceImage->SetEnabled(on);
  });
}
}  // namespace

// Inside a sliding die every pixel must be the die's own, whatever lies beneath it: the dice
// slide into cells drawn before the cells they cross (drawn in cell order, the later cells'
// backgrounds would cut them), and past dice that stand still in those later cells.
TEST_F(MergeSlideDraw, SlidingDiceAreDrawnWholeOverTheCellsAndDiceTheyCross) {
  struct Case {
    const char* what;
    std::vector<std::string> board;
    const char* drop;
    int row, column;  // the receiving cell
    size_t sliding;
    void (*hide)(bool);
  };
  const Case cases[] = {
      // The dice from (2,3), (2,4) and (3,2) slide left and up into (2,2).
      {"cell backgrounds", {"00000", "00000", "00011", "00100", "00000"}, "drag tray 2,2", 2, 2, 3, ShowCellBackgrounds},
      // The tutorial's last move: the 1 from (3,2) slides past the 2 at (3,3) into (2,3).
      {"dice at rest", {"00000", "00000", "00100", "02120", "00000"}, "drag tray 2,3", 2, 3, 2, ShowDiceAtRest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ok("scene Play");
    Ok("frames 2");
    Board(c.board);
    Ok("fixture tray single 1");
    Ok(c.drop);
    Ok("frames 8");  // about half of the 0.3 s slide
    auto sliding = SlidingDice(GameBoard::Instance()->GetTileAt(c.row, c.column));
    ASSERT_EQ(sliding.size(), c.sliding);

    FrameCapture whole;
    c.hide(false);
    FrameCapture without;
    c.hide(true);
    ASSERT_TRUE(whole.rendered() && without.rendered());

    for (engine::GameObject* die : sliding) {
      engine::Rect box = die->transform().WorldBounds();
      engine::Vec2 offset = die->transform().anchoredPosition;
      ASSERT_GT(std::hypot(offset.x, offset.y), 40.f) << "mid-slide, the die is between two cells";
      // The die's inner square (its rounded corners let the cell show through).
      int differing = 0, sampled = 0;
      for (float fy = 0.2f; fy <= 0.8f; fy += 0.05f)
        for (float fx = 0.2f; fx <= 0.8f; fx += 0.05f) {
          engine::Vec2 at{box.x + box.w * fx, box.y + box.h * fy};
          engine::Color a = whole.At(at), b = without.At(at);
          ++sampled;
          if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.02f) ++differing;
        }
      EXPECT_EQ(differing, 0) << differing << " of " << sampled << " pixels of the die sliding from offset ("
                              << offset.x << ", " << offset.y << ") show " << c.what << " drawn over it";
    }
  }
}
