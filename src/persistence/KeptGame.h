#pragma once
// A game in progress as the player left it: everything needed to put the same board, tray,
// preview, score and gift bar back on the screen after the app has been closed.
#include <array>

namespace persistence {

// A piece in the tray or the preview. Levels are 1 to 7; a single die uses the first value.
struct KeptPiece {
  enum class Kind { None, Single, Pair };
  Kind kind = Kind::None;
  std::array<int, 2> values{0, 0};
  int quarterTurns = 0;  // a pair's turn in the tray, 0 to 3 (counter-clockwise, as TwoPiece)

  bool operator==(const KeptPiece&) const = default;
};

// What waits in one of the tray's three power-up slots.
enum class KeptSlot { None, GoldenDie, ColumnClear, RowClear };
// Its name in the save and the driver's state: "none", "bomb", "vertical" or "horizontal".
constexpr const char* KEPT_SLOT_NAMES[] = {"none", "bomb", "vertical", "horizontal"};
constexpr const char* KeptSlotName(KeptSlot slot) { return KEPT_SLOT_NAMES[static_cast<int>(slot)]; }

struct KeptGame {
  static constexpr int SIDE = 5;
  using Cells = std::array<std::array<int, SIDE>, SIDE>;

  Cells levels{};  // [row][column], 0 for an empty cell, else 1 to 7
  Cells stamps{};  // the placement stamp of each die (which die of a group is the newest)
  KeptPiece tray;
  KeptPiece next;
  std::array<KeptSlot, 3> slots{};  // the power-up slots, left to right
  int score = 0;
  int giftPercent = 0;
  int giftMarks = 0;  // threshold gifts already sent on this fill of the gift bar (0 to 3)
  int highestMergeLevel = 1;
  int combo = 0;
  int totalPieces = 0;  // pieces made so far: the next placement's stamp comes after it

  bool operator==(const KeptGame&) const = default;
};

}  // namespace persistence
