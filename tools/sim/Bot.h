#pragma once
// The simulated player's hand: looks at the board and the tray and chooses where to drop the
// piece. A greedy merge heuristic (what a placement merges now, then how many equal neighbours it
// leaves) plus noise: `skill` 1 always takes the best placement, 0 a random legal one, and with
// probability `errorRate` the bot fumbles a drop onto a taken cell, as a hurried finger does.
#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

namespace sim {

constexpr int kSide = 5;
using Grid = std::array<std::array<int, kSide>, kSide>;  // die levels 1..7, 0 empty

struct TrayPiece {
  int first = 0;   // level of the single die, or of the pair's first die
  int second = 0;  // 0 for a single die
  int quarterTurns = 0;  // the pair's turn as it lies in the tray now
};

struct Move {
  int row = 0, column = 0;  // where the first die lands
  int quarterTurns = 0;     // the pair's turn to drop it with
  bool fumble = false;      // a deliberate drop onto a taken cell
};

class Bot {
 public:
  Bot(double skill, double errorRate, uint64_t seed) : skill_(skill), errorRate_(errorRate), rng_(seed) {}

  // Nothing when no placement fits the piece.
  std::optional<Move> Choose(const Grid& board, const TrayPiece& piece);
  bool Chance(double probability) { return std::uniform_real_distribution<double>(0, 1)(rng_) < probability; }
  // A duration around `mean` seconds (exponential, at least a tenth of it).
  double Around(double mean);

  // The board after dropping `piece` by `move` and letting every merge run, with the merges it
  // made (a golden die clears its 3 × 3 block as the game does).
  static Grid Resolve(Grid board, const TrayPiece& piece, const Move& move, int& merges);
  static std::vector<Move> Placements(const Grid& board, const TrayPiece& piece);

 private:
  double Score(const Grid& board, const TrayPiece& piece, const Move& move) const;

  double skill_;
  double errorRate_;
  std::mt19937_64 rng_;
};

}  // namespace sim
