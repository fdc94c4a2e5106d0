#pragma once
// The simulated player's hand: looks at the board, the tray and the preview and chooses where to
// drop the piece. A greedy merge heuristic (what a placement merges now, then the room it leaves,
// room for a pair above all, and how many equal neighbours), looking one piece ahead, plus noise:
// `skill` is the chance of a thought-out move (the best with the next piece in mind); otherwise
// the move is hasty, one of the few best by itself alone. With probability `errorRate` the bot
// fumbles a drop onto a taken cell, as a hurried finger does.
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

  // Nothing when no placement fits the piece. With the next piece (the preview), the best
  // placements are weighed by where the next piece can then go.
  std::optional<Move> Choose(const Grid& board, const TrayPiece& piece, const TrayPiece* next = nullptr);
  bool Chance(double probability) { return std::uniform_real_distribution<double>(0, 1)(rng_) < probability; }
  // A duration around `mean` seconds (exponential, at least a tenth of it).
  double Around(double mean);

  // The board after dropping `piece` by `move` and letting every merge run, with the merges it
  // made (a golden die clears its 3 × 3 block as the game does).
  static Grid Resolve(Grid board, const TrayPiece& piece, const Move& move, int& merges);
  static std::vector<Move> Placements(const Grid& board, const TrayPiece& piece);

 private:
  static constexpr size_t kLookAheadMoves = 8;
  static constexpr size_t kHastyChoices = 4;
  static constexpr double kNoRoom = 10000;
  // How good a board is after a placement that made `merges` merges.
  static double Value(const Grid& after, int merges);
  static double Score(const Grid& board, const TrayPiece& piece, const Move& move);
  // The move's merges and the best the next piece can then do.
  static double LookAhead(const Grid& board, const TrayPiece& piece, const Move& move, const TrayPiece& next);

  double skill_;
  double errorRate_;
  std::mt19937_64 rng_;
};

}  // namespace sim
