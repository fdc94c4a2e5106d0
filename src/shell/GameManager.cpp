/*
 * Loads the player model, resumes the slot countdowns from it and saves them back when the
 * application pauses, loses focus or quits. Exchange and PayPal slots share the same private
 * methods, told apart by a Kind that points at their maps, views and model field. Awake has to
 * load the model before Start reads it. When the application comes back, the cash total is fetched
 * from the bridge; gem totals are written to the bridge while isFxOpen is set and to the
 * preferences otherwise.
 */
#include "shell/GameManager.h"

#include <cmath>
#include <fmt/format.h>

#include "engine/platform/Analytics.h"
#include "engine/platform/Audio.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/SaveWriter.h"
#include "engine/core/Screen.h"
#include "engine/platform/Share.h"
#include "engine/core/Time.h"
#include "persistence/DataGameSave.h"
#include "persistence/GemLedger.h"
#include "persistence/LocalDateTime.h"
#include "services/MonoHelper.h"
#include "shell/CashBridge.h"

using persistence::DataGameModel;
using persistence::DataGameSave;
using persistence::GemLedger;
using persistence::LocalDateTime;
using persistence::OrderedIntMap;

namespace shell {

namespace {
constexpr int NO_ORDER = -1;

// Only when the bridge is there and the model is loaded do the balances move.
CashBridge* ReadyBridge() { return DataGameSave::data ? CashBridge::Instance() : nullptr; }

// Hours are not wrapped into days: 259200 seconds with ":" give "72:00:00".
std::string TimeText(int seconds, const char* separator) {
  int hours = seconds / 3600, minutes = seconds % 3600 / 60, rest = seconds % 60;
  return fmt::format("{:02}{}{:02}{}{:02}", hours, separator, minutes, separator, rest);
}

// Seconds since the model's last save, rounded halves to even; 0 when the stamp cannot be read.
int SecondsSinceLastLogin() {
  const auto& stamp = DataGameSave::data->lastLogin;
  auto then = stamp ? LocalDateTime::Parse(*stamp) : std::nullopt;
  if (!then) {
    engine::Log::Warning("lastLogin \"{}\" is not a date and time; countdowns resume where they were saved",
                         stamp.value_or(""));
    return 0;
  }
  // This is wall-clock time, so the time the application was closed counts towards the orders.
  std::chrono::duration<double> away = engine::WallClock::Now() - *then;
  return static_cast<int>(std::nearbyint(away.count()));
}
}  // namespace

std::string GameManager::LongTimeText(int seconds) { return TimeText(seconds, " : "); }
std::string GameManager::ShortTimeText(int seconds) { return TimeText(seconds, ":"); }

void GameManager::Awake() {
  // When registration answers false, nothing below runs and the model and the settings are left
  // alone.
  if (!RegisterSingleton()) return;
  engine::Time::targetFrameRate = 60;
  DataGameSave::CheckInit();
  engine::Screen::sleepAllowed = false;
}

void GameManager::Start() {
  Init();
  Init_Exchange();
  Init_Paypal();
}

void GameManager::Init() {
  // Reads the model without a null check, so CheckInit in Awake must have run first.
  engine::Audio::SetMasterVolume(static_cast<float>(DataGameSave::data->soundVolume));
  engine::Analytics::Start();
}

// The Kind points into this manager, so copies of it, such as the one a countdown's callback
// holds, must not outlive the manager. The model field is a member pointer and is applied to
// whichever model is current.
GameManager::Kind GameManager::Exchange() {
  return {&exchange_duration, &coroutine_exchange, &exchangeViews, &DataGameModel::exchangeCurrentTime};
}
GameManager::Kind GameManager::Paypal() {
  return {&paypal_duration, &coroutine_paypal, &paypalViews, &DataGameModel::paypalCurrentTime};
}

void GameManager::Init_Exchange() { Restore(Exchange()); }
void GameManager::Init_Paypal() { Restore(Paypal()); }

// Rebuilds one kind's countdowns from the model. Every slot first gets "no order" in memory and,
// if missing, in the model; slots with an order then lose the seconds spent away and start again.
// With 200 seconds away, a stored 600 resumes at 400 and a stored 100 at 0.
void GameManager::Restore(const Kind& kind) {
  OrderedIntMap& stored = (*DataGameSave::data).*kind.stored;
  for (int slot = 0; slot < SLOT_COUNT; ++slot) {
    (*kind.duration)[slot] = NO_ORDER;
    if (!stored.ContainsKey(slot)) stored[slot] = NO_ORDER;
  }
  std::optional<int> away;
  for (int slot = 0; slot < SLOT_COUNT; ++slot) {
    if (stored[slot] == NO_ORDER) continue;
    // Read once, at the first slot with an order, so all slots lose the same time and an
    // unreadable stamp is logged once per call, or not at all without orders.
    if (!away) away = SecondsSinceLastLogin();
    int remaining = std::max(0, stored[slot] - *away);
    stored[slot] = remaining;
    (*kind.duration)[slot] = remaining;
    StartDuration(kind, slot, remaining);
  }
}

void GameManager::StartDuration_Exchange(int index, int duration) { StartDuration(Exchange(), index, duration); }
void GameManager::StartDuration_Paypal(int index, int duration) { StartDuration(Paypal(), index, duration); }

void GameManager::StartDuration(const Kind& kind, int index, int duration) {
  // A slot that is already counting keeps its time; to give it a new duration, call
  // RemoveCoroutine first.
  if (kind.routines->contains(index)) return;
  (*kind.duration)[index] = duration;
  // The duration must be in the map by now, because ShowTexts and Tick read it from there.
  ShowTexts(kind, index);
  (*kind.routines)[index] = StartCoroutine(MonoHelper::DoEverySeconds([this, kind, index] { Tick(kind, index); }));
}

void GameManager::ShowTexts(const Kind& kind, int index) {
  int seconds = (*kind.duration)[index];
  const CountdownViews& views = *kind.views;
  // Handle and callback are both tested, since a callback can stay set after its popup has gone.
  if (views.list && views.updateOrderDeliveryTimeText) views.updateOrderDeliveryTimeText(index, ShortTimeText(seconds));
  if (views.congratulation && views.updateProcessText) views.updateProcessText(LongTimeText(seconds), index);
}

void GameManager::Tick(const Kind& kind, int index) {
  int& seconds = (*kind.duration)[index];
  --seconds;
  ShowTexts(kind, index);
  if (seconds > 0) return;
  // The entry must go before checkLogic runs: while it is there, StartDuration returns at once and
  // the callback could not start a new countdown for this slot.
  RemoveCoroutine(kind, index);
  // A countdown started at 0 has just been taken to -1, which would read as no order; 0 keeps it
  // as a finished one.
  seconds = 0;
  const CountdownViews& views = *kind.views;
  if (views.list && views.checkLogic) views.checkLogic(index);
}

void GameManager::RemoveCoroutine_Exchange(int index) { RemoveCoroutine(Exchange(), index); }
void GameManager::RemoveCoroutine_Paypal(int index) { RemoveCoroutine(Paypal(), index); }

// Stops and forgets the routine but leaves the duration, so a later Save still stores the seconds
// left.
void GameManager::RemoveCoroutine(const Kind& kind, int index) {
  auto it = kind.routines->find(index);
  if (it == kind.routines->end()) return;
  StopCoroutine(it->second);
  kind.routines->erase(it);
}

// Changes only the map in memory; the model follows at the next Save. Stop the routine first, or
// its next tick takes -1 to -2 and leaves the slot at 0, a finished order.
void GameManager::Reset_Exchange(int index) { exchange_duration[index] = NO_ORDER; }
void GameManager::Reset_Paypal(int index) { paypal_duration[index] = NO_ORDER; }

void GameManager::Save_Exchange() { Save(Exchange()); }
void GameManager::Save_Paypal() { Save(Paypal()); }

void GameManager::Save(const Kind& kind) {
  if (!DataGameSave::data) return;
  OrderedIntMap& stored = (*DataGameSave::data).*kind.stored;
  for (int slot = 0; slot < SLOT_COUNT; ++slot) {
    // Uses find because indexing would add a 0 and store it as a finished order. Before Restore
    // has filled the map, the stored values therefore stay as they are.
    auto it = kind.duration->find(slot);
    if (it != kind.duration->end()) stored[slot] = it->second;
  }
}

// Both kinds have to be copied into the model before SaveToLocal, or it would be saved with old
// countdowns.
void GameManager::SaveAll() {
  Save_Exchange();
  Save_Paypal();
  DataGameSave::SaveToLocal();
  // Pause, focus loss and quit may be the last moment the process runs.
  engine::SaveWriter::Wait();
}

void GameManager::OnApplicationQuit() { SaveAll(); }

void GameManager::OnApplicationFocus(bool focus) {
  if (focus)
    Fetch_PaypalCash();
  else
    SaveAll();
}

// The flag has the opposite sense to the focus one: true means leaving here, returning there.
void GameManager::OnApplicationPause(bool pause) {
  if (pause)
    SaveAll();
  else
    Fetch_PaypalCash();
}

void GameManager::Fetch_PaypalCash() {
  CashBridge* bridge = ReadyBridge();
  if (!bridge) return;
  // Rounds to two decimals, 12.346 to 12.35; a negative total is not passed on to the model.
  double cash = std::nearbyint(static_cast<double>(bridge->GetCash()) * 100) / 100;
  if (cash >= 0) DataGameSave::data->Paypal(static_cast<float>(cash));
}

void GameManager::Get_Gem() {
  CashBridge* bridge = ReadyBridge();
  if (!bridge) return;
  // The engine's counter (or the one kept while it is closed) replaces the model's balance.
  const GemLedger::Scope counter(GemLedger::Source::engine);
  // A registered bridge is required even for the closed case, where the value comes from the
  // preferences. In both cases only a negative value is refused, so 0 counts as a balance.
  if (isFxOpen) {
    float value = bridge->GetAchievement("gem");
    engine::Log::Error("Got Gems{}", value);
    if (value >= 0) DataGameSave::data->Gem(static_cast<int32_t>(value));
  } else {
    int value = engine::Prefs::GetInt("VLX_Gem", 0);
    engine::Log::Error("Got Gems{}", value);
    if (value >= 0) DataGameSave::data->Gem(value);
  }
}

void GameManager::Set_Gem(int value) {
  if (value != 0) Push_Gem(value);
}

void GameManager::Push_Gem(int value) {
  // While the engine is closed the total waits under the key that Get_Gem reads, and no bridge is
  // needed.
  if (!isFxOpen) {
    engine::Prefs::SetInt("VLX_Gem", value);
    return;
  }
  CashBridge* bridge = ReadyBridge();
  if (!bridge) return;
  engine::Log::Error("Set Gem");
  bridge->SetAchievementValue("gem", static_cast<float>(value));
}

void GameManager::Set_PP(float value) {
  engine::Log::Error("trying to save Paypal to FX {}", value);
  // The cash-out review has already taken the offer's cents out; the -1 it then hands here
  // would take one cent more, so nothing below a cent is collected.
  if (value <= 0) return;
  CashBridge* bridge = ReadyBridge();
  if (!bridge) return;  // nothing to collect into, and no total to report
  bridge->CollectCashAmount(value);
  engine::Log::Error("{} cash from FX", bridge->GetCash());
}

// Adds one to the video count of the first slot whose entry is exactly 1, then stops: with slots 2
// and 5 at 1, only slot 2 gains. A missing entry reads as 0 and is passed over.
void GameManager::AddValuesToAdvt() {
  for (int slot = 0; slot < ADVT_SLOT_COUNT; ++slot) {
    std::string key = "VLX_Paypal_item" + std::to_string(slot);
    int value = engine::Prefs::GetInt(key, 0);
    if (value != 1) continue;
    engine::Log::Error("VLX_Paypal_item{}: {}", slot, value);
    std::string videos = "VLX_Paypal_item_video" + std::to_string(slot);
    engine::Prefs::SetInt(videos, engine::Prefs::GetInt(videos, 0) + 1);
    return;
  }
}

// Reading uses the value up: the key goes back to 0, so a second call returns 0 until something is
// stored again.
int GameManager::GetCellAdvtValue(const std::string& key) {
  int value = engine::Prefs::GetInt(key, 0);
  engine::Prefs::SetInt(key, 0);
  return value;
}

void GameManager::shareApp() { engine::Share::Text(subject, message, "Share your app"); }

// Network and placement are all that tells the four advert events apart; the event name, action
// and adType are fixed.
void GameManager::AdvertEvent(const std::string& network, const std::string& placement) {
  engine::Analytics::Event("ad", {{"action", "show"}, {"adType", "rewarded video"}, {"network", network},
                                  {"placement", placement}});
}

void GameManager::ONSendInterstitialShowEvent() { AdvertEvent("Interstitial", "InterStitial-Success"); }
void GameManager::ONSendRewardVideoClickEvent() { AdvertEvent("Rewarded-Click", "Rewarded-Clicked"); }
void GameManager::OnVideoAdClickedEvent() { AdvertEvent("Interstitial-Click", "Interstitial-Clicked"); }
void GameManager::OnShowRewardedVideoEvent() { AdvertEvent("Rewarded", "Rewarded-Success"); }

}  // namespace shell
