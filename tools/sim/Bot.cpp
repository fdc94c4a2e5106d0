#include "Bot.h"

#include <algorithm>

#include "puzzle/TwoPiece.h"

using puzzle::TwoPiece;

namespace sim {

namespace {
// The top level: merging it clears cells instead of leaving a higher die.
constexpr int kGolden = 7;

bool Inside(int r, int c) { return r >= 0 && r < kSide && c >= 0 && c < kSide; }

// A few cells, kept in place: Resolve runs some hundred thousand times a simulated hour (each
// look-ahead resolves every placement of the next piece), and a list on the heap was most of it.
template <size_t N>
struct Cells {
  std::array<std::pair<int, int>, N> at;
  size_t size = 0;
  void Add(int r, int c) { at[size++] = {r, c}; }
  const std::pair<int, int>* begin() const { return at.data(); }
  const std::pair<int, int>* end() const { return at.data() + size; }
};

// The cells of the equal-level group holding (r, c), found by flood fill.
Cells<kSide * kSide> Group(const Grid& g, int r, int c) {
  Cells<kSide * kSide> group;
  group.Add(r, c);
  std::array<std::array<bool, kSide>, kSide> seen{};
  seen[r][c] = true;
  for (size_t i = 0; i < group.size; ++i) {
    static constexpr int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (auto& s : steps) {
      int nr = group.at[i].first + s[0], nc = group.at[i].second + s[1];
      if (Inside(nr, nc) && !seen[nr][nc] && g[nr][nc] == g[r][c]) {
        seen[nr][nc] = true;
        group.Add(nr, nc);
      }
    }
  }
  return group;
}

// Whether any cell beside (r, c) holds `level` (0: an empty cell).
bool Beside(const Grid& g, int r, int c, int level) {
  return (r > 0 && g[r - 1][c] == level) || (r + 1 < kSide && g[r + 1][c] == level) ||
         (c > 0 && g[r][c - 1] == level) || (c + 1 < kSide && g[r][c + 1] == level);
}

// Each legal placement of the piece, in the order Placements lists them.
template <class F>
void ForEachPlacement(const Grid& board, const TrayPiece& piece, F&& take) {
  const int turns = piece.second ? 4 : 1;
  for (int t = 0; t < turns; ++t)
    for (int r = 0; r < kSide; ++r)
      for (int c = 0; c < kSide; ++c) {
        if (board[r][c]) continue;
        if (piece.second) {
          int dr = 0, dc = 0;
          TwoPiece::SecondCellOffset(t, dr, dc);
          if (!Inside(r + dr, c + dc) || board[r + dr][c + dc]) continue;
        }
        take(Move{r, c, piece.second ? t : 0, false});
      }
}
}  // namespace

std::vector<Move> Bot::Placements(const Grid& board, const TrayPiece& piece) {
  std::vector<Move> moves;
  ForEachPlacement(board, piece, [&](const Move& m) { moves.push_back(m); });
  return moves;
}

Grid Bot::Resolve(Grid g, const TrayPiece& piece, const Move& move, int& merges) {
  merges = 0;
  Cells<2> landed;
  landed.Add(move.row, move.column);
  g[move.row][move.column] = piece.first;
  if (piece.second) {
    int dr = 0, dc = 0;
    TwoPiece::SecondCellOffset(move.quarterTurns, dr, dc);
    g[move.row + dr][move.column + dc] = piece.second;
    landed.Add(move.row + dr, move.column + dc);
    if (piece.second < piece.first) std::swap(landed.at[0], landed.at[1]);  // the lower group merges first
  }
  // Each landed die takes its group into itself one level higher and merges again with what the
  // new level touches; three golden dice make one that clears its 3 x 3 block.
  for (auto [r, c] : landed) {
    while (g[r][c]) {
      const int level = g[r][c];
      if (!Beside(g, r, c, level)) break;  // a group of one, the most common case: no fill needed
      const auto group = Group(g, r, c);
      if (group.size < 3) break;
      for (auto [gr, gc] : group) g[gr][gc] = 0;
      ++merges;
      if (level == kGolden) {
        for (int dr = -1; dr <= 1; ++dr)
          for (int dc = -1; dc <= 1; ++dc)
            if (Inside(r + dr, c + dc)) g[r + dr][c + dc] = 0;
        break;
      }
      g[r][c] = level + 1;
    }
  }
  return g;
}

double Bot::Value(const Grid& after, int merges) {
  // In one pass: empty cells; of those, the ones a pair can still use (an empty cell beside
  // them); equal neighbours; and dice with no equal die beside them (each waits for two more of
  // its level).
  // The board sits in a frame of cells that are neither empty nor any level, so that no
  // neighbour needs a bounds check: this runs for every placement of every look-ahead.
  constexpr int W = kSide + 2;
  std::array<int, W * W> cells;
  cells.fill(-1);
  for (int r = 0; r < kSide; ++r)
    for (int c = 0; c < kSide; ++c) cells[(r + 1) * W + c + 1] = after[r][c];
  int empty = 0, pairRoom = 0, equalNeighbours = 0, loners = 0;
  for (int r = 1; r <= kSide; ++r)
    for (int i = r * W + 1; i <= r * W + kSide; ++i) {
      const int level = cells[i];
      const int up = cells[i - W], down = cells[i + W], left = cells[i - 1], right = cells[i + 1];
      if (!level) {
        ++empty;
        pairRoom += (up == 0) | (down == 0) | (left == 0) | (right == 0);
        continue;
      }
      loners += (up != level) & (down != level) & (left != level) & (right != level);
      equalNeighbours += (down == level) + (right == level);
    }
  // Merges first, then room left (room a pair fits in above all), then groups that are growing
  // towards a merge, and against dice left alone among others.
  return merges * 100.0 + empty * 4.0 + pairRoom * 2.0 + equalNeighbours * 3.0 - loners * 3.0;
}

double Bot::Score(const Grid& board, const TrayPiece& piece, const Move& move) {
  int merges = 0;
  const Grid after = Resolve(board, piece, move, merges);
  return Value(after, merges);
}

double Bot::LookAhead(const Grid& board, const TrayPiece& piece, const Move& move, const TrayPiece& next) {
  int merges = 0;
  const Grid after = Resolve(board, piece, move, merges);
  double best = -kNoRoom;  // the next piece fits nowhere: the game is over
  ForEachPlacement(after, next, [&](const Move& m) { best = std::max(best, Score(after, next, m)); });
  return merges * 100.0 + best;
}

double Bot::Around(double mean) {
  // Returns before the division, as the distribution needs a positive rate.
  if (mean <= 0) return 0;
  return std::max(mean / 10, std::exponential_distribution<double>(1 / mean)(rng_));
}

std::optional<Move> Bot::Choose(const Grid& board, const TrayPiece& piece, const TrayPiece* next) {
  std::vector<Move> moves = Placements(board, piece);
  if (moves.empty()) return std::nullopt;
  if (Chance(errorRate_)) {
    std::vector<Move> taken;
    for (int r = 0; r < kSide; ++r)
      for (int c = 0; c < kSide; ++c)
        if (board[r][c]) taken.push_back({r, c, piece.quarterTurns, true});
    if (!taken.empty()) return taken[std::uniform_int_distribution<size_t>(0, taken.size() - 1)(rng_)];
  }
  std::vector<std::pair<double, size_t>> scored;
  for (size_t i = 0; i < moves.size(); ++i) scored.push_back({Score(board, piece, moves[i]), i});
  std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  // A hasty move: one of the few that look good by this move alone, with no thought of the next.
  if (!Chance(skill_)) {
    const size_t few = std::min(scored.size(), kHastyChoices);
    return moves[scored[std::uniform_int_distribution<size_t>(0, few - 1)(rng_)].second];
  }
  // The best few by this move alone are weighed again with the next piece placed at its best.
  if (next && next->first) {
    scored.resize(std::min(scored.size(), kLookAheadMoves));
    for (auto& [score, i] : scored) score = LookAhead(board, piece, moves[i], *next);
  }
  double best = -2 * kNoRoom;
  std::vector<Move> ties;
  for (const auto& [score, i] : scored) {
    if (score > best) {
      best = score;
      ties.clear();
    }
    if (score == best) ties.push_back(moves[i]);
  }
  return ties[std::uniform_int_distribution<size_t>(0, ties.size() - 1)(rng_)];
}

}  // namespace sim
