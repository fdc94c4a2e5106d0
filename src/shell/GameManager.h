#pragma once
// The one component that lives for the whole run: frame rate and screen sleep, the player
// model's loading and saving at the application's pause, focus loss and quit, the processing
// countdowns of the four PayPal cash-out and four gem exchange slots, the balances kept in step
// with the cash-reward engine, the share sheet and the advert analytics events.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "persistence/DataGameModel.h"
#include "shell/Singleton.h"

namespace shell {

// Where a slot's countdown shows. The popups that show it fill these in while they are open;
// a popup whose handle reads empty is absent and skipped.
struct CountdownViews {
  // The list popup: the slot's cell shows the short text and hears when the countdown ends.
  engine::Handle<engine::Component> list;
  std::function<void(int index, const std::string& text)> updateOrderDeliveryTimeText;
  std::function<void(int index)> checkLogic;  // the cell's CheckLogic(-1)
  // The congratulation popup shows the long text.
  engine::Handle<engine::Component> congratulation;
  std::function<void(const std::string& text, int index)> updateProcessText;
};

class GameManager : public Singleton<GameManager> {
 public:
  static constexpr int SLOT_COUNT = 4;
  static constexpr int ADVT_SLOT_COUNT = 10;

  // Seconds left per slot: -1 no order, 0 processing over, positive counting down.
  std::map<int32_t, int32_t> exchange_duration;
  std::map<int32_t, int32_t> paypal_duration;
  std::map<int32_t, engine::RoutineHandle> coroutine_exchange;
  std::map<int32_t, engine::RoutineHandle> coroutine_paypal;
  CountdownViews exchangeViews;
  CountdownViews paypalViews;
  std::string subject;
  std::string message;
  bool isFxOpen = false;
  // Whether the cash features show: a game manager is there and the cash-reward engine is open.
  static bool FxOpen() {
    const GameManager* manager = Instance();
    return manager && manager->isFxOpen;
  }

  GameManager() { IsPersistence = true; }

  void Awake() override;
  void Start() override;
  void OnApplicationQuit() override;
  void OnApplicationFocus(bool focus) override;
  void OnApplicationPause(bool pause) override;

  void Init();
  void Init_Exchange();
  void Init_Paypal();
  void StartDuration_Exchange(int index, int duration);
  void StartDuration_Paypal(int index, int duration);
  void RemoveCoroutine_Exchange(int index);
  void RemoveCoroutine_Paypal(int index);
  void Reset_Exchange(int index);
  void Reset_Paypal(int index);
  void Save_Exchange();
  void Save_Paypal();

  void Fetch_PaypalCash();
  void Get_Gem();
  void Set_Gem(int value);  // 0 is ignored
  // Pushes a total that spending reached, 0 included, to wherever the gem balance is kept.
  void Push_Gem(int value);
  void Set_PP(float value);  // cents to collect; 0 or less collects nothing
  void AddValuesToAdvt();
  int GetCellAdvtValue(const std::string& key);
  void shareApp();

  void ONSendInterstitialShowEvent();
  void ONSendRewardVideoClickEvent();
  void OnVideoAdClickedEvent();
  void OnShowRewardedVideoEvent();

  // "72 : 00 : 00" and "72:00:00" from a number of seconds.
  static std::string LongTimeText(int seconds);
  static std::string ShortTimeText(int seconds);

 private:
  // One kind of slot (exchange or PayPal): its maps, its popups and its field in the model.
  struct Kind {
    std::map<int32_t, int32_t>* duration;
    std::map<int32_t, engine::RoutineHandle>* routines;
    CountdownViews* views;
    persistence::OrderedIntMap persistence::DataGameModel::*stored;
  };
  Kind Exchange();
  Kind Paypal();
  void Restore(const Kind& kind);
  void StartDuration(const Kind& kind, int index, int duration);
  void RemoveCoroutine(const Kind& kind, int index);
  void Tick(const Kind& kind, int index);
  void Save(const Kind& kind);
  void SaveAll();
  static void ShowTexts(const Kind& kind, int index);
  static void AdvertEvent(const std::string& network, const std::string& placement);
};

}  // namespace shell
