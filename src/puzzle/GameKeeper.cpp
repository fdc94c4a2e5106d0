/*
 * Turns the live board, tray, slots, preview and counters into a KeptGame and back again. Each
 * frame Update compares a cheap Look with the one stored at the last settled capture, and only a
 * difference leads to the full Capture. A captured game that differs from last_ goes to
 * KeptGameSave. Start chooses between resuming and a new game, and keeping_ holds back saving
 * until one of them has happened. Pause, focus loss, quit and leaving the scene skip the
 * comparison of looks.
 */
#include "puzzle/GameKeeper.h"

#include <algorithm>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/SaveWriter.h"
#include "persistence/DataGameSave.h"
#include "persistence/KeptGameSave.h"
#include "puzzle/GameBoard.h"
#include "puzzle/GamePiece.h"
#include "puzzle/GameStats.h"
#include "puzzle/GeneratePieces.h"
#include "puzzle/KeptChanges.h"
#include "puzzle/NextDices.h"
#include "puzzle/PowerupSlots.h"
#include "puzzle/ProgressBars.h"
#include "puzzle/Tile.h"
#include "puzzle/Tutorials.h"
#include "puzzle/TwoPiece.h"
#include "shell/PlayScene.h"
#include "shell/UIManager.h"

using engine::GameObject;
using persistence::DataGameSave;
using persistence::KeptGame;
using persistence::KeptGameSave;
using persistence::KeptPiece;
using persistence::KeptSlot;
using shell::PlayScene;
using shell::UIManager;

namespace puzzle {

namespace {
constexpr int N = GameBoard::NUM_OF_TILES_PER_LINE;

// Kept levels are one above the die's value, which leaves 0 free to mean no die: value 3 is kept
// as 4.
int LevelOf(const GameObject* die) {
  const auto* piece = die ? die->GetComponent<GamePiece>() : nullptr;
  return piece ? piece->GetPieceValue() + 1 : 0;
}

ProgressBars* GiftBar() {
  auto* play = PlayScene::Instance();
  return play ? play->progressBar : nullptr;
}

NextDices* Preview() {
  auto* play = PlayScene::Instance();
  return play ? play->nextDice : nullptr;
}

// A piece without a TwoPiece component counts as a single die, and its second value stays 0.
KeptPiece TrayPiece(const GameObject* piece) {
  KeptPiece kept;
  if (const auto* pair = piece->GetComponent<TwoPiece>()) {
    kept.kind = KeptPiece::Kind::Pair;
    kept.values = {LevelOf(pair->piece1), LevelOf(pair->piece2)};
    kept.quarterTurns = pair->QuarterTurns();
  } else {
    kept.kind = KeptPiece::Kind::Single;
    kept.values = {LevelOf(piece), 0};
  }
  return kept;
}

// Undoes the + 1 of LevelOf. A level of 0 would become -1, so Restore skips empty cells before
// calling this.
PieceValue ValueOf(int level) { return static_cast<PieceValue>(level - 1); }
}  // namespace

std::optional<KeptGame> GameKeeper::Capture() {
  auto* board = GameBoard::Instance();
  auto* generator = GeneratePieces::Instance();
  auto* stats = GameStats::Instance();
  // A block waiting for its clear still holds its dice, so a capture now would keep dice that are
  // about to go.
  if (!board || !generator || !stats || board->AreTilesMerging() || board->pendingBlockClears > 0 ||
      board->isGameOver())
    return std::nullopt;
  const GameObject* tray = generator->currentPiece.get();
  if (!tray || tray->IsDestroyed()) return std::nullopt;
  KeptGame game;
  for (int r = 0; r < N; ++r)
    for (int c = 0; c < N; ++c) {
      const Tile* tile = board->GetTileAt(r, c);
      const GamePiece* die = tile ? tile->gamePiece() : nullptr;
      if (!die) continue;
      // A die sliding into a merge or cleared this frame: the board is between two states.
      if (die->isSliding || die->gameObject()->IsDestroyed()) return std::nullopt;
      game.levels[r][c] = die->GetPieceValue() + 1;
      // StartMerging picks the receiving cell by these stamps; without them a resumed chain could
      // merge into other cells.
      game.stamps[r][c] = die->idNum();
    }
  game.tray = TrayPiece(tray);
  for (int i = 0; i < static_cast<int>(game.slots.size()); ++i) game.slots[i] = PowerupSlotKind(*generator, i);
  // The preview's info holds plain values, so they get the same + 1 as the dice on the board.
  if (const NextDices* next = Preview(); next && next->info) {
    game.next.kind = next->info->isOnePiece ? KeptPiece::Kind::Single : KeptPiece::Kind::Pair;
    game.next.values = {next->info->value1 + 1, next->info->isOnePiece ? 0 : next->info->value2 + 1};
  }
  game.score = stats->GetPlayerScore();
  if (const ProgressBars* gift = GiftBar()) game.giftPercent = gift->Percent();
  game.giftMarks = stats->ppshowedCounter;
  game.highestMergeLevel = board->highestMergeLevelAchieved;
  game.combo = board->combo;
  game.totalPieces = GeneratePieces::totalPieces;
  return game;
}

// Expects a board without dice, as it only fills cells and empties none. The scan comes last
// because it works on the dice, stamps and combo put back before it.
void GameKeeper::Restore(const KeptGame& game) {
  auto* board = GameBoard::Instance();
  auto* generator = GeneratePieces::Instance();
  if (!board || !generator) return;
  for (int r = 0; r < N; ++r)
    for (int c = 0; c < N; ++c) {
      Tile* tile = board->GetTileAt(r, c);
      if (!tile || game.levels[r][c] == 0) continue;
      if (GamePiece* die = tile->PutNewDie(generator->gamePiecePrefab, ValueOf(game.levels[r][c])))
        die->SetIdNum(game.stamps[r][c]);
    }
  const KeptPiece& tray = game.tray;
  if (tray.kind != KeptPiece::Kind::None) {
    // levelOne only fills the second argument for a single die, which has no second value to pass
    // on.
    GameObject* made = generator->GeneratePiece(tray.kind == KeptPiece::Kind::Single, ValueOf(tray.values[0]),
                                                tray.kind == KeptPiece::Kind::Pair ? ValueOf(tray.values[1]) : levelOne);
    auto* pair = made ? made->GetComponent<TwoPiece>() : nullptr;
    if (pair) {
      // The turns come first, because the box holder then copies the rotation the pair has ended
      // up with.
      pair->SetQuarterTurns(tray.quarterTurns);
      auto* ui = UIManager::Instance();
      if (ui && ui->boxHolder) ui->boxHolder->transform().localRotation = pair->transform().localRotation;
    }
  }
  // A GoldenDie slot comes back as the Bomb power-up; a slot of any other kind than these three
  // generates nothing.
  for (KeptSlot item : game.slots) {
    if (item == KeptSlot::GoldenDie) generator->GeneratePowerup(PowerUpType::Bomb);
    if (item == KeptSlot::ColumnClear) generator->GeneratePowerup(PowerUpType::Vertical);
    if (item == KeptSlot::RowClear) generator->GeneratePowerup(PowerUpType::Horizontal);
  }
  if (NextDices* next = Preview(); next && game.next.kind != KeptPiece::Kind::None) {
    bool single = game.next.kind == KeptPiece::Kind::Single;
    next->GeneratePiece(single, ValueOf(game.next.values[0]), single ? levelOne : ValueOf(game.next.values[1]));
  }
  // This count is static and outlives the scene, so the larger one wins and it never runs
  // backwards: 40 in the process against 25 in the save stays 40.
  GeneratePieces::totalPieces = std::max(GeneratePieces::totalPieces, game.totalPieces);
  if (auto* stats = GameStats::Instance()) {
    // Set directly, since IncrementPlayerScore would also add gems, fill the meters and perhaps
    // send a gift.
    stats->playerScore = game.score;
    if (auto* ui = UIManager::Instance(); ui && ui->scoreText) ui->scoreText->text = std::to_string(game.score);
    if (ProgressBars* gift = GiftBar()) gift->Percent(game.giftPercent);
    stats->ppshowedCounter = game.giftMarks;  // after the bar, whose emptying resets it
  }
  // Both must be in place before the scan below, whose merges go on counting from them.
  board->highestMergeLevelAchieved = game.highestMergeLevel;
  board->combo = game.combo;
  // A chain cut short merges on; a full quiet board ends the game as it would have.
  board->MatchAndClear();
}

// The request to continue is read and cleared in one step, before the tutorial check can return,
// so it cannot carry over to a later play scene. If the kept game fails to load, a new game
// begins.
void GameKeeper::Start() {
  // Built after the board, tray and generator, so they have started by now.
  const bool resume = std::exchange(KeptGameSave::continueRequested, false);
  if (Tutorials::CurrentStep() != TutorialStep::Done) return;  // kept from the tutorial's end on
  if (resume) {
    if (auto game = KeptGameSave::Load()) {
      Restore(*game);
      // The resumed game counts as already kept, so a capture that equals it is not written again.
      last_ = game;
      keeping_ = true;
      return;
    }
  }
  BeginNewGame();
}

void GameKeeper::BeginNewGame() {
  keeping_ = true;
  // A new game instead of the kept one: its score still counts for the best score.
  if (KeptGameSave::IsKept())
    if (auto old = KeptGameSave::Load()) DataGameSave::KeepBestScore(old->score);
  // Comes after the best score has been taken, because that score is read from the very save
  // forgotten here.
  KeptGameSave::Forget();
}

void GameKeeper::Update() {
  // The tutorial's last move leaves the first game on the board: it is kept from then on.
  if (!keeping_ && Tutorials::CurrentStep() == TutorialStep::Done) BeginNewGame();
  if (keeping_) KeepIfChanged();
}

GameKeeper::Look GameKeeper::LookNow() {
  Look look;
  look.tree = engine::World::Get().treeVersion();
  look.changes = KeptChanges::Count();
  // Once stored in looked_ this is only an address to compare. The piece may be gone by then, so
  // it must not be followed from there.
  if (auto* generator = GeneratePieces::Instance()) look.tray = generator->currentPiece.get();
  if (look.tray) look.trayRotation = look.tray->transform().localRotation;
  if (const NextDices* next = Preview()) look.next = next->info;
  if (const ProgressBars* gift = GiftBar()) look.giftPercent = gift->Percent();
  if (const auto* board = GameBoard::Instance()) {
    look.pendingBlockClears = board->pendingBlockClears;
    look.highestMergeLevel = board->highestMergeLevelAchieved;
    look.combo = board->combo;
  }
  if (const auto* stats = GameStats::Instance()) {
    look.score = stats->GetPlayerScore();
    look.giftMarks = stats->ppshowedCounter;
  }
  look.totalPieces = GeneratePieces::totalPieces;
  return look;
}

void GameKeeper::KeepIfChanged() {
  Look look = LookNow();
  // An empty looked_ equals no Look, which is how a reset forces a capture.
  if (look == looked_) return;
  auto game = Capture();
  if (!game) {
    looked_.reset();  // between two states: looked at again next frame
    return;
  }
  // Stored even when the game turns out the same, so that later frames with this look skip the
  // capture.
  looked_ = std::move(look);
  // The look can change while the game does not, for instance when the object tree changes
  // elsewhere; this saves a needless write.
  if (game == last_) return;
  KeptGameSave::Keep(*game);
  last_ = std::move(game);
}

void GameKeeper::KeepSettled() {
  looked_.reset();
  KeepIfChanged();
}

// If the board is between two states the capture yields nothing and the last kept game stands, but
// the wait still covers writes handed over earlier.
void GameKeeper::KeepNow() {
  if (!keeping_) return;
  KeepSettled();
  engine::SaveWriter::Wait();
}

void GameKeeper::OnApplicationPause(bool paused) {
  if (paused) KeepNow();
}

void GameKeeper::OnApplicationFocus(bool focused) {
  if (!focused) KeepNow();
}

void GameKeeper::OnApplicationQuit() { KeepNow(); }

// Leaving the play scene (home, a new game, quit) keeps the newest settled state.
void GameKeeper::OnDestroy() {
  // Unlike KeepNow this does not wait for the writer. If the board or generator has already gone,
  // Capture returns nothing and the last kept game stays.
  if (keeping_) KeepSettled();
}

}  // namespace puzzle
