/*
 * Takes a snapshot of the running game as one ordered JSON object for the automation driver.
 * BuildState is the entry point: it writes the keys in a fixed order and leaves the nested values,
 * such as the board, tray and offers, to the small helpers above it. Nothing is kept between
 * calls, so each report reads the live singletons again. Many of those can be absent, depending on
 * the scene. An absent one turns into 0, false, "none" or an empty list, so a reader finds the
 * same keys in every report.
 */
#include "app/driver/StateReport.h"

#include <cmath>

#include "app/driver/LedgerReport.h"
#include "economy/Gems.h"
#include "economy/Paypals.h"
#include "economy/PopupExchange.h"
#include "economy/PopupPaypal.h"
#include "engine/platform/NativeAlert.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "fx/FxSdk.h"
#include "persistence/DataGameSave.h"
#include "persistence/KeptGameSave.h"
#include "puzzle/GameBoard.h"
#include "puzzle/GamePiece.h"
#include "shell/GameStatics.h"
#include "puzzle/GameStats.h"
#include "puzzle/GeneratePieces.h"
#include "puzzle/NextDices.h"
#include "puzzle/PowerupSlots.h"
#include "puzzle/ProgressBars.h"
#include "puzzle/Tile.h"
#include "puzzle/Tutorials.h"
#include "puzzle/TwoPiece.h"
#include "services/LocalPublisherSdk.h"
#include "shell/PlayScene.h"
#include "shell/GameManager.h"
#include "shell/Popups.h"

using persistence::DataGameSave;
using persistence::KeptGameSave;
using persistence::KeptSlotName;
using shell::GameManager;
using shell::GameStatics;
using shell::PlayScene;
using shell::Popups;
using fx::FxSdk;
using fx::ToString;
using economy::PopupExchange;
using economy::PopupPaypal;
using economy::RedeemCell;
using puzzle::GameBoard;
using puzzle::GamePiece;
using puzzle::GameStats;
using puzzle::GeneratePieces;
using puzzle::NextDiceInfo;
using puzzle::PowerupSlotKind;
using puzzle::Tile;
using puzzle::TutorialStepName;
using puzzle::Tutorials;
using puzzle::TwoPiece;

using nlohmann::ordered_json;

namespace {
// Piece values count from 0, so one is added and 0 is left free to mean "no die": a value of 2 is
// reported as 3. A null object or one without a GamePiece also gives 0.
int LevelOf(const engine::GameObject* die) {
  auto* piece = die ? die->GetComponent<GamePiece>() : nullptr;
  return piece ? piece->GetPieceValue() + 1 : 0;
}

// Builds the grid row by row, so the entry at [r][c] is the tile at row r, column c. The loops run
// even without a board, which gives a full-sized grid of zeros instead of an empty list.
ordered_json Board() {
  ordered_json rows = ordered_json::array();
  auto* board = GameBoard::Instance();
  for (int r = 0; r < GameBoard::NUM_OF_TILES_PER_LINE; ++r) {
    ordered_json row = ordered_json::array();
    for (int c = 0; c < GameBoard::NUM_OF_TILES_PER_LINE; ++c) {
      Tile* tile = board ? board->GetTileAt(r, c) : nullptr;
      GamePiece* die = tile ? tile->gamePiece() : nullptr;
      row.push_back(die ? die->GetPieceValue() + 1 : 0);
    }
    rows.push_back(row);
  }
  return rows;
}

ordered_json Tray() {
  // Starts as the empty answer, so the early return below still carries all three keys. A single
  // die leaves the rotation at 0.
  ordered_json tray{{"kind", "none"}, {"values", ordered_json::array()}, {"rotation", 0}};
  auto* generator = GeneratePieces::Instance();
  engine::GameObject* piece = generator ? generator->currentPiece.get() : nullptr;
  // The generator can still point at a piece that has already been destroyed; that counts as an
  // empty tray.
  if (!piece || piece->IsDestroyed()) return tray;
  if (auto* pair = piece->GetComponent<TwoPiece>()) {
    tray["kind"] = "pair";
    tray["values"] = {LevelOf(pair->piece1), LevelOf(pair->piece2)};
    // Turns quarter turns into degrees, so 3 turns are reported as 270.
    tray["rotation"] = pair->QuarterTurns() * 90;
  } else {
    tray["kind"] = "single";
    // The braces make a list of one, so "values" is a list for single dice and pairs alike.
    tray["values"] = {LevelOf(piece)};
  }
  return tray;
}

// Reports the preview with the same shape and the same plus-one levels as the tray, but without a
// rotation. A pair holding 1 and 4 gives [2, 5]; value2 is read only for a pair.
ordered_json Next() {
  ordered_json next{{"kind", "none"}, {"values", ordered_json::array()}};
  auto* play = PlayScene::Instance();
  if (!play || !play->nextDice || !play->nextDice->info) return next;
  const NextDiceInfo& info = *play->nextDice->info;
  next["kind"] = info.isOnePiece ? "single" : "pair";
  if (info.isOnePiece)
    next["values"] = {info.value1 + 1};
  else
    next["values"] = {info.value1 + 1, info.value2 + 1};
  return next;
}

// The offers of a shown list popup: its class, the cell's index and status.
template <class ListPopup>
void AddCells(ordered_json& cells) {
  ListPopup* popup = ListPopup::Existing();
  // A popup that exists but is hidden adds nothing, so the list holds only offers the player can
  // see.
  if (!popup || !popup->IsShown()) return;
  for (RedeemCell* cell : popup->cells)
    cells.push_back({{"popup", ListPopup::CLASS_NAME},
                     {"index", cell->index},
                     {"item", cell->item().name},
                     {"value", cell->item().value},
                     {"status", cell->StatusName()}});
}

// Both popups append to the same list, the cash-out offers first. An index can therefore appear
// twice, and it takes "popup" and "index" together to name an offer.
ordered_json Cells() {
  ordered_json cells = ordered_json::array();
  AddCells<PopupPaypal>(cells);
  AddCells<PopupExchange>(cells);
  return cells;
}

// "none", or the full-screen advert on screen.
ordered_json Advert() {
  // The cast gives null when another kind of publisher SDK is installed, and the advert is then
  // reported as "none".
  auto* sdk = dynamic_cast<LocalPublisherSdk*>(&PublisherSdk::Instance());
  auto onScreen = sdk ? sdk->AdvertOnScreen() : std::nullopt;
  if (!onScreen) return "none";
  return {{"kind", onScreen->kind}, {"placement", onScreen->placement}};
}
}  // namespace

ordered_json BuildState() {
  ordered_json s;
  s["scene"] = engine::SceneManager::ActiveScene();
  s["board"] = Board();
  s["tray"] = Tray();
  s["next"] = Next();
  s["slots"] = ordered_json::array();  // the three power-up slots, left to right
  auto* generator = GeneratePieces::Instance();
  // PowerupSlotKind needs a generator to read from; without one the list still has three entries,
  // each "none".
  for (int i = 0; i < 3; ++i) s["slots"].push_back(generator ? KeptSlotName(PowerupSlotKind(*generator, i)) : "none");
  auto* stats = GameStats::Instance();
  s["score"] = stats ? stats->GetPlayerScore() : 0;
  // The save data pointer is tested for each value, so a report made while it is null shows zeros.
  s["bestScore"] = DataGameSave::data ? DataGameSave::data->bestScore : 0;
  s["gems"] = DataGameSave::data ? DataGameSave::data->Gem() : 0;
  s["cashCents"] = DataGameSave::data ? DataGameSave::data->Paypal() : 0.f;
  auto* play = PlayScene::Instance();
  s["giftPercent"] = play && play->progressBar ? play->progressBar->Percent() : 0;
  s["gemPercent"] = play && play->gem ? play->gem->Percent() : 0.f;
  s["cashPercent"] = play && play->paypal ? play->paypal->Percent() : 0.f;
  s["popups"] = ordered_json::array();  // shown ones, top last
  for (Popups* popup : Popups::StackedPopups())
    if (popup->IsShown()) s["popups"].push_back(popup->ClassName());
  s["cells"] = Cells();
  s["alerts"] = ordered_json::array();
  for (const auto& alert : engine::NativeAlert::Queue())
    s["alerts"].push_back({{"title", alert.title}, {"message", alert.message}});
  s["tutorialStep"] = TutorialStepName(Tutorials::CurrentStep());
  // Whether the tutorial's move may be played now: its hand has shown it (a finger that comes
  // sooner is refused, as a player's is).
  const Tutorials* guide = Tutorials::Instance();
  // Either permission is enough, because a tutorial step may ask for a drag or for a tap.
  s["tutorialArmed"] = guide && (guide->isAllowDragPiece || guide->isAllowClick);
  s["fxStatus"] = ToString(FxSdk::GetFxStatus());
  s["isFxOpen"] = GameManager::FxOpen();  // whether the cash features show
  s["isAnimating"] = GameStatics::IsAnimating;
  s["advert"] = Advert();
  auto* adverts = dynamic_cast<LocalPublisherSdk*>(&PublisherSdk::Instance());
  s["banner"] = adverts && adverts->Banner();  // the banner strip is on screen
  s["keptGame"] = KeptGameSave::IsKept();  // a game in progress waits for CONTINUE
  s["ledger"] = BuildLedger();
  // Rounds to whole milliseconds: 12.34567 becomes 12345.67, then 12346, then 12.346.
  s["time"] = std::round(engine::Time::unscaledTime * 1000) / 1000;  // seconds since start
  return s;
}
