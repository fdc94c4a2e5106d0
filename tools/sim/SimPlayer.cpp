#include "SimPlayer.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "Bot.h"
#include "Cashier.h"
#include "LedgerBook.h"
#include "app/GameSetup.h"
#include "app/RuleServerSetup.h"
#include "app/Settings.h"
#include "app/driver/AutomationDriver.h"
#include "app/driver/DriverCommands.h"
#include "app/driver/LedgerReport.h"
#include "engine/backend/Engine.h"
#include "engine/backend/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "fx/Cashbacks.h"
#include "persistence/DataGameSave.h"
#include "persistence/KeptGameSave.h"
#include "puzzle/GameBoard.h"
#include "puzzle/GamePiece.h"
#include "puzzle/GeneratePieces.h"
#include "puzzle/NextDices.h"
#include "puzzle/Tile.h"
#include "puzzle/TwoPiece.h"
#include "services/LocalPublisherSdk.h"
#include "shell/GameStatics.h"
#include "shell/PlayScene.h"
#include "shell/Popups.h"

using persistence::DataGameSave;
using persistence::KeptGameSave;
using shell::GameStatics;
using shell::PlayScene;
using shell::Popups;
using shell::Singleton;
using fx::Cashbacks;
using fx::FxItem;
using puzzle::GameBoard;
using puzzle::GamePiece;
using puzzle::GeneratePieces;
using puzzle::NextDiceInfo;
using puzzle::Tile;
using puzzle::TwoPiece;

namespace sim {

namespace {
constexpr float kFrame = engine::HeadlessRunner::kFrameSeconds;
// While the player only thinks, nothing on the board moves: the game runs at four frames a second
// (tweens and timed waits land at the same moments; only their in-between steps are fewer).
constexpr float kThinkFrame = 0.25f;
// Summary::Plot labels its time axis in the same steps of 0.1, so the two must change together.
constexpr double kCurveStepHours = 0.1;

// A 64-bit mix of the run's seed and the player's number, so players differ and runs repeat.
uint64_t PlayerSeed(uint64_t seed, int index) {
  // Each step can be undone (the multipliers are odd), so two players of one run cannot get the
  // same seed.
  uint64_t z = seed + 0x9E3779B97F4A7C15ull * static_cast<uint64_t>(index + 1);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Shifted up by one so that 0 is free to mean no piece: value 0 becomes level 1. Place uses the
// same scale for the board.
int Level(const engine::GameObject* die) {
  auto* piece = die ? die->GetComponent<GamePiece>() : nullptr;
  return piece ? piece->GetPieceValue() + 1 : 0;
}

// 1 January 2027, 00:00 UTC: every player's first day.
const engine::WallClock::TimePoint kFirstDay{std::chrono::seconds(1798761600)};
constexpr double kDaySeconds = 24 * 3600;

double SecondsSince(engine::WallClock::TimePoint from, engine::WallClock::TimePoint to) {
  return std::chrono::duration<double>(to - from).count();
}

engine::WallClock::TimePoint After(engine::WallClock::TimePoint from, double seconds) {
  return from + std::chrono::duration_cast<engine::WallClock::TimePoint::duration>(std::chrono::duration<double>(seconds));
}

class Session {
 public:
  Session(const PlayerSetup& setup, int index, std::string dataDir)
      : setup_(setup),
        dataDir_(std::move(dataDir)),
        bot_(setup.profile.skill, setup.profile.errorRate, PlayerSeed(setup.seed, index) ^ 0x5EED) {
    result_.index = index;
    result_.configTag = setup.configTag;
    result_.offerReachedHours.assign(kOfferCount, -1);
  }

  // Sessions as a player has them: each launches the game on the player's data directory and
  // ends by quitting it; breaks between them and nights move the wall clock alone.
  PlayerResult Run() {
    RegisterAllCommands(driver_);
    runner_.simulated = true;
    const Profile& profile = setup_.profile;
    engine::WallClock::TimePoint start = After(kFirstDay, profile.firstHour * 3600 + Jitter());
    int sessionsToday = 0;
    for (int launch = 0; WithinDays(start); ++launch) {
      if (launch > 0) AfterSession();
      if (!Launch(start, launch)) break;
      const double sessionEnd = Played() + bot_.Around(profile.sessionMinutes * 60);
      VisitCashier();
      while (Played() < std::min(sessionEnd, HourLimit()) && WithinDays(engine::WallClock::Now())) Tick();
      const engine::WallClock::TimePoint quit = engine::WallClock::Now();
      Quit();
      if (Played() >= HourLimit()) break;
      start = NextStart(quit, ++sessionsToday);
    }
    result_.playedHours = Played() / 3600;
    book_.Fill(result_);
    result_.reviewsRefused = result_.reviewsSent - result_.reviewsAccepted;
    result_.reconciliation = book_.Reconcile();
    while (setup_.hours > 0 && result_.curve.size() < static_cast<size_t>(std::lround(setup_.hours / kCurveStepHours)))
      result_.curve.push_back(result_.centsCollected);
    return result_;
  }

 private:
  double HourLimit() const { return setup_.hours > 0 ? setup_.hours * 3600 : 1e300; }
  bool WithinDays(engine::WallClock::TimePoint at) const {
    return setup_.days <= 0 || SecondsSince(kFirstDay, at) < setup_.days * kDaySeconds;
  }
  // Up to an hour past the hour a day begins.
  double Jitter() { return std::min(bot_.Around(900), 3600.0); }

  // After a break; once the day's sessions are played or its last hour is past, the next day.
  engine::WallClock::TimePoint NextStart(engine::WallClock::TimePoint quit, int& sessionsToday) {
    const Profile& profile = setup_.profile;
    const engine::WallClock::TimePoint next = After(quit, bot_.Around(profile.breakMinutes * 60));
    const double day = std::floor(SecondsSince(kFirstDay, quit) / kDaySeconds);
    const double hour = (SecondsSince(kFirstDay, next) - day * kDaySeconds) / 3600;
    if (sessionsToday < profile.sessionsPerDay && hour <= profile.lastHour) return next;
    sessionsToday = 0;
    return After(kFirstDay, (day + 1) * kDaySeconds + profile.firstHour * 3600 + Jitter());
  }

  // The run's command between two sessions, on the player's data directory while the game is not
  // running; its output goes to standard error. One that fails stops the player.
  void AfterSession() const {
    if (setup_.afterSession.empty()) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    const std::string script = setup_.afterSession + " \"$1\"";
    std::string shell = "/bin/sh", dashC = "-c", name = "sh", dir = dataDir_;
    char* argv[] = {shell.data(), dashC.data(), const_cast<char*>(script.c_str()), name.data(), dir.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
      throw std::runtime_error("player " + std::to_string(result_.index) + ": the command after a session (" +
                               setup_.afterSession + ") failed");
  }

  // Starts the game on the player's data directory at `at` and plays on from Home (CONTINUE
  // when a game waits for it). False when Home never came.
  bool Launch(engine::WallClock::TimePoint at, int launch) {
    engine::Engine::ResetAll();
    engine::DataDir::Set(dataDir_);
    Settings::Current() = Settings{};
    Settings::Current().ruleConfig = setup_.configPath;
    engine::Random::Seed(PlayerSeed(setup_.seed, result_.index) + static_cast<uint64_t>(launch));
    engine::WallClock::Freeze(at);
    RuleServerSetup::serverClock = [] {
      return std::chrono::duration_cast<std::chrono::milliseconds>(engine::WallClock::Now().time_since_epoch()).count();
    };
    GameSetup::Start(true);
    running_ = true;
    if (!ReachHome()) {
      Quit();
      return false;
    }
    // The guided first moves pay nothing a configuration changes: simulated players start past them.
    DataGameSave::data->isTutorialDone = true;
    Command(KeptGameSave::IsKept() ? "press HomeScene.OnContinue" : "press HomeScene.OnPlay");
    Frames(30);
    return true;
  }

  // The player quits the game: the game hears it (and saves), what its ledger then holds is
  // kept, and the game ends. The ledger is read after the quit's frame, which may still move
  // money or gems (a merge that lands) that the save then holds.
  void Quit() {
    Command("app quit");
    Observe();
    const auto day = static_cast<size_t>(SecondsSince(kFirstDay, engine::WallClock::Now()) / kDaySeconds);
    if (result_.giftCentsByDay.size() <= day) result_.giftCentsByDay.resize(day + 1, 0);
    result_.giftCentsByDay[day] += ledger_["collected"]["gift"]["cents"].get<double>();
    Owed();
    book_.EndLaunch();
    lastMarks_.reset();
    playedBefore_ = Played();
    GameSetup::Shutdown();
    RuleServerSetup::serverClock = nullptr;
    engine::Engine::ResetAll();
    running_ = false;
  }

  // Seconds of play over every launch, counted from each one's home screen.
  double Played() const { return playedBefore_ + (running_ ? engine::Time::time - launchStart_ : 0); }

  std::string Command(const std::string& line) { return driver_.Execute(line); }
  // Looks at the start of the answer's text, so it relies on "ok" being the first key and on there
  // being no spaces.
  bool Succeeded(const std::string& line) { return Command(line).rfind("{\"ok\":true", 0) == 0; }
  void Frames(int n) { runner_.RunFrames(n); }

  bool ReachHome() {
    for (int i = 0; i < 60 * 30 && engine::SceneManager::ActiveScene() != "Home"; ++i) Frames(1);
    if (engine::SceneManager::ActiveScene() != "Home") {
      engine::Log::Error("simulated player {} never reached Home", result_.index);
      return false;
    }
    launchStart_ = engine::Time::time;
    return true;
  }

  // Having no board counts as settled; Place checks for that itself.
  bool Settled() const {
    auto* board = GameBoard::Instance();
    return !GameStatics::IsAnimating && (!board || !board->AreTilesMerging());
  }

  // The game's ledger as it stands: the offers the engine's balance reached or that were cashed
  // out, the curve's points.
  void Observe() {
    ledger_ = BuildLedger();
    book_.Read(ledger_);
    LearnOffers();
    for (const auto& offer : ledger_["offers"]) {
      const int slot = offer["slot"].get<int>();
      const bool over = offer["stage"] != "none" && offer["countdown"] == 0;
      if (over && !countdownOver_[slot]) ++result_.countdownsEnded;
      countdownOver_[slot] = over;
    }
    const double cash = book_.Balance();
    for (int i = 0; i < kOfferCount; ++i) {
      if (result_.offerReachedHours[i] >= 0) continue;
      if ((offerValues_[i] > 0 && cash >= offerValues_[i]) || book_.CashedOut(i))
        result_.offerReachedHours[i] = Played() / 3600;
    }
    const double collected = book_.Collected();
    while (CurvePointDue()) result_.curve.push_back(collected);
  }

  bool CurvePointDue() const {
    return Played() / 3600 >= (result_.curve.size() + 1) * kCurveStepHours &&
           (setup_.hours <= 0 || result_.curve.size() < static_cast<size_t>(std::lround(setup_.hours / kCurveStepHours)));
  }

  // A look between two steps of play: the ledger is read again only when what the run acts on
  // may have moved (its marks), the offers' items are still to come, or a point of the curve is
  // due. Otherwise what the last reading found stands, and building the ledger every frame cost
  // more than the game's own frame.
  void Look() {
    const LedgerMarks marks = ReadLedgerMarks();
    if (marks == lastMarks_ && book_.KnowsOffers() && !CurvePointDue()) return;
    lastMarks_ = marks;
    Observe();
  }

  // The cash-out offers' cents by stage, as the ledger last showed them.
  void Owed() {
    result_.owedAccepted = result_.owedActivated = result_.owedDue = 0;
    for (const auto& offer : ledger_["offers"]) {
      const int slot = offer["slot"].get<int>();
      const double cents = slot < kOfferCount ? offerValues_[slot] : 0;
      if (offer["stage"] == "accepted") result_.owedAccepted += cents;
      else if (offer["stage"] == "activated" && offer["countdown"].get<int>() > 0) result_.owedActivated += cents;
      else if (offer["stage"] == "activated") result_.owedDue += cents;
    }
  }

  // The run's rules do not change: the offers' items, once the rules have come, stay.
  void LearnOffers() {
    auto* cash_engine = Singleton<Cashbacks>::Instance();
    if (book_.KnowsOffers() || !cash_engine || cash_engine->GetItem(0).value <= 0) return;
    std::vector<std::string> items;
    for (int i = 0; i < kOfferCount; ++i) {
      const FxItem item = cash_engine->GetItem(i);
      offerValues_[i] = item.value;
      items.push_back(item.name);
    }
    book_.SetOfferItems(items);
  }

  void Tick() {
    Look();
    std::vector<Popups*> shown;
    for (Popups* p : Popups::StackedPopups())
      if (p->IsShown()) shown.push_back(p);
    // An offer counts once from the moment its popup shows (two gifts of a chain show as one).
    const bool gift = !shown.empty() && std::string(shown.back()->ClassName()) == "PopupGiftReward";
    if (gift && !giftShown_) ++result_.giftsOffered;
    giftShown_ = gift;
    // A game ends once, however many looks its game-over panel takes to answer.
    const bool over = !shown.empty() && std::string(shown.back()->ClassName()) == "PopupGameOver";
    if (over && !gameOverShown_) {
      ++result_.games;
      result_.gameLengths.push_back(placedThisGame_);
      placedThisGame_ = 0;
    }
    gameOverShown_ = over;
    if (!shown.empty()) {
      // A popup still opening ignores presses: the player waits until it stands.
      if (GameStatics::IsAnimating) Frames(1);
      else Answer(*shown.back());
      return;
    }
    engine::GameObject* piece = GeneratePieces::Instance() ? GeneratePieces::Instance()->currentPiece.get() : nullptr;
    if (!Settled() || !piece || piece->IsDestroyed()) {
      Frames(1);
      return;
    }
    // Thinking: nothing moves, so the frames can be coarse.
    const double think = bot_.Around(setup_.profile.thinkSeconds);
    for (double t = 0; t < think && Settled(); t += kThinkFrame) runner_.RunSimulatedFrame(kThinkFrame);
    // What came up meanwhile (a gift popup, a merge still running) is seen to first.
    if (!Settled() || AnyPopupShown()) return;
    Place(piece);
  }

  void Place(engine::GameObject* piece) {
    Grid board{};
    auto* gameBoard = GameBoard::Instance();
    if (!gameBoard) return;
    for (int r = 0; r < kSide; ++r)
      for (int c = 0; c < kSide; ++c) {
        Tile* tile = gameBoard->GetTileAt(r, c);
        board[r][c] = tile && tile->gamePiece() ? tile->gamePiece()->GetPieceValue() + 1 : 0;
      }
    TrayPiece tray;
    auto* pair = piece->GetComponent<TwoPiece>();
    if (pair) tray = {Level(pair->piece1), Level(pair->piece2), pair->QuarterTurns()};
    else tray = {Level(piece), 0, 0};
    // The preview shows what comes next, as a player sees it.
    std::optional<TrayPiece> next;
    auto* play = PlayScene::Instance();
    if (play && play->nextDice && play->nextDice->info) {
      const NextDiceInfo& info = *play->nextDice->info;
      next = TrayPiece{info.value1 + 1, info.isOnePiece ? 0 : info.value2 + 1, 0};
    }
    const auto move = bot_.Choose(board, tray, next ? &*next : nullptr);
    if (!move) {
      Frames(1);
      return;
    }
    for (int taps = 0; pair && taps < 4 && pair->QuarterTurns() != move->quarterTurns; ++taps) Command("tap tray");
    const engine::Handle<engine::GameObject> before = piece->handle();
    Command("drag tray " + std::to_string(move->row) + "," + std::to_string(move->column));
    ++result_.moves;
    if (before && !before->IsDestroyed() && GeneratePieces::Instance()->currentPiece.get() == before.get() &&
        before->GetComponent<TwoPiece>() == pair)
      ++result_.movesRefused;
    else
      ++placedThisGame_;
  }

  void Answer(Popups& popup) {
    const std::string name = popup.ClassName();
    if (name == "PopupGiftReward") {
      if (bot_.Chance(setup_.profile.collectGift)) {
        const bool toEnd = bot_.Chance(setup_.profile.watchToEnd);
        Command(toEnd ? "ad complete" : "ad early");
        if (Succeeded("press PopupGiftReward.OnCollect")) {
          // The press took effect when a video shows (or, with none loaded, the popup closes).
          for (int i = 0; i < 60 && StillShown(popup) && !AdvertOnScreen(); ++i) Frames(1);
          for (int i = 0; i < 60 * 40 && StillShown(popup) && AdvertOnScreen(); ++i) Frames(1);
          Frames(30);
          if (!StillShown(popup)) return;
        }
      }
      Command("press PopupGiftReward.OnNoThanks");
      Frames(30);
      // A decline can bring an interstitial; the player waits it out before the next move.
      for (int i = 0; i < 60 * 10 && AdvertOnScreen(); ++i) Frames(1);
      return;
    }
    if (name == "PopupGameOver") {
      if (!Succeeded("press PopupGameOver.OnPlay")) Frames(30);
      Frames(30);
      VisitCashier();  // a finished game is when a player looks at the cash screens
      return;
    }
    // Anything else the game shows is closed as a player would.
    if (!Succeeded("press " + name + ".OnClose")) Frames(30);
    Frames(30);
  }

  static bool AnyPopupShown() {
    for (Popups* p : Popups::StackedPopups())
      if (p->IsShown()) return true;
    return false;
  }

  static bool AdvertOnScreen() {
    // With any other SDK the cast gives null, and the wait for an interstitial ends at once.
    auto* sdk = dynamic_cast<LocalPublisherSdk*>(&PublisherSdk::Instance());
    return sdk && sdk->AdvertOnScreen();
  }

  // Looking before and after credits earlier income to the time before the visit, and what the
  // visit added to its end.
  void VisitCashier() {
    Observe();
    cashier_.Visit();
    Observe();
  }

  // Compares addresses and asks only a popup found in the stack, so it may be called after the
  // popup has closed.
  bool StillShown(Popups& popup) {
    for (Popups* p : Popups::StackedPopups())
      if (p == &popup && p->IsShown()) return true;
    return false;
  }

  const PlayerSetup& setup_;
  const std::string dataDir_;
  Bot bot_;
  engine::HeadlessRunner runner_;
  AutomationDriver driver_{runner_};
  PlayerResult result_;
  Cashier cashier_{setup_.profile, bot_, result_,
                   [this](const std::string& line) { return nlohmann::json::parse(driver_.Execute(line), nullptr, false); },
                   [this](double seconds) { runner_.RunSeconds(seconds); }};
  LedgerBook book_;
  nlohmann::ordered_json ledger_;  // the game's ledger at the last reading
  std::optional<LedgerMarks> lastMarks_;  // the marks at the last look of this launch
  std::array<bool, kOfferCount> countdownOver_{};
  int placedThisGame_ = 0;  // pieces the game took since the last game over
  bool running_ = false;
  double launchStart_ = 0;
  double playedBefore_ = 0;
  std::array<int, kOfferCount> offerValues_{};
  bool giftShown_ = false;
  bool gameOverShown_ = false;
};
}  // namespace

std::string SimPlayer::MakeWorkDir() {
  const char* chosen = std::getenv("TMPDIR");
  const std::filesystem::path base = chosen && *chosen                ? std::filesystem::path(chosen)
                                     : access("/dev/shm", W_OK) == 0 ? std::filesystem::path("/dev/shm")
                                                                      : std::filesystem::temp_directory_path();
  // mkdtemp writes the final name over the X's in this string, which is then the result.
  std::string pattern = (base / "pipmerge-sim-XXXXXX").string();
  return mkdtemp(pattern.data()) ? pattern : "";
}

PlayerResult SimPlayer::Play(const PlayerSetup& setup, int index) {
  const std::filesystem::path dir = std::filesystem::path(setup.workDir) / (setup.configTag + "-player-" + std::to_string(index));
  std::filesystem::remove_all(dir);
  PlayerResult result = Session(setup, index, dir.string()).Run();
  if (!setup.keepDir.empty()) {
    // Copied, not moved: the working folder is often in memory, on another file system.
    const auto kept = std::filesystem::path(setup.keepDir) / dir.filename();
    std::filesystem::remove_all(kept);
    std::filesystem::copy(dir, kept, std::filesystem::copy_options::recursive);
  }
  std::filesystem::remove_all(dir);
  return result;
}

}  // namespace sim
