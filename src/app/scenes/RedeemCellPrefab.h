#pragma once
// The look of a cash-out or exchange offer tile: its amount under an icon, and the three state
// views (redeem, activation videos with their bar and countdown, done), wired into the cell.
#include <functional>
#include <string>
#include <vector>

#include "app/art/UiKit.h"
#include "economy/RedeemCell.h"
#include "engine/ui/Button.h"

struct RedeemCellLook {
  std::string cls;          // the cell's class name, leading its buttons' handler names
  std::string redeemLabel;  // "REDEEM", "CLAIM"
  std::string doneLabel;    // the stamp of the done state
  std::function<void()> onRedeem, onVideo, onCongratulation;
};

// The offers' tiles: two rows of two, in reading order from index 0 at the top left.
inline constexpr ui::Vec2 kRedeemCellSize{420, 560};
inline ui::Vec2 RedeemCellAt(int index, float topRowY) {
  return {index % 2 ? 225.f : -225.f, topRowY - static_cast<float>(index / 2) * 590.f};
}
// The dollars each offer shows until the engine's items are known.
inline constexpr int kSceneDollars[4] = {10, 20, 50, 100};

// Builds the tile of `cell` at `position` of `size`; gives the redeem button.
engine::Button* BuildRedeemCell(economy::RedeemCell* cell, const RedeemCellLook& look, ui::Vec2 position, ui::Vec2 size);

// The four offers' cells of kind `Cell` under `card`, added to `cells` in index order. Each
// tile is built and shows its scene dollars, and `details(cell, redeem)` sets the cell's own
// fields, while its object is still inactive, so that its first evaluation, when it is
// activated, sees the finished tile.
template <class Cell, class Details>
void AddRedeemCells(std::vector<Cell*>& cells, engine::GameObject* card, const char* cls, const char* redeemLabel,
                    const char* doneLabel, float topRowY, Details details) {
  for (int index = 0; index < 4; ++index) {
    engine::GameObject* tile = engine::GameObject::Create("Cell " + std::to_string(index), card);
    tile->SetActive(false);
    auto* cell = tile->AddComponent<Cell>();
    cell->index = index;
    cell->balance = kSceneDollars[index];
    RedeemCellLook look{cls, redeemLabel, doneLabel, [cell] { cell->OnRedeem(); }, [cell] { cell->OnVideo(); },
                        [cell] { cell->OnCongratulation(); }};
    engine::Button* redeem = BuildRedeemCell(cell, look, RedeemCellAt(index, topRowY), kRedeemCellSize);
    details(cell, redeem);
    tile->SetActive(true);
    cells.push_back(cell);
  }
}
