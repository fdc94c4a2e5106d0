#include "economy/Gems.h"

#include "economy/CurrencyHelper.h"
#include "economy/MeterMotion.h"
#include "economy/PopupExchange.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "persistence/DataGameSave.h"
#include "persistence/GemLedger.h"
#include "shell/CashBridge.h"
#include "shell/GameManager.h"
#include "shell/GameStatics.h"
#include "shell/Popups.h"

using persistence::DataGameModel;
using persistence::DataGameSave;
using persistence::GemLedger;
using persistence::GemMeters;
using shell::CashBridge;
using shell::GameManager;
using shell::GameStatics;
using shell::Popups;

namespace economy {

namespace {
constexpr float kEffectSeconds = 1.0f;
}  // namespace

void Gems::Awake() { _originScale = transform().localScale.x; }

void Gems::OnEnable() {
  GemMeters::Join(this);
  // While the cash-reward engine is open it keeps the gem balance, and a meter shown again
  // shows its counter; while it is closed that counter reads 0, so the stored balance is shown.
  CashBridge* bridge = CashBridge::Instance();
  if (GameManager::FxOpen() && bridge) {
    const float counted = bridge->GetAchievement("gem");
    _currentValue = static_cast<int>(counted);
    if (valueTxt) valueTxt->text = CurrencyHelper::ToGeneralString(counted);
  } else if (DataGameSave::data) {
    _currentValue = DataGameSave::data->Gem();
    if (valueTxt) valueTxt->text = std::to_string(_currentValue);
  }
}

void Gems::OnDisable() { GemMeters::Leave(this); }

void Gems::Start() {
  DataGameSave::CheckInit();
  DataGameModel& model = *DataGameSave::data;
  _currentValue = model.Gem();
  if (model.Gem() <= 0) {
    const GemLedger::Scope start(GemLedger::Source::start);
    _currentValue = START_BALANCE;
    model.Gem(START_BALANCE);
    // The cash-reward engine keeps a gem counter of its own while it is open, which the meter
    // shows when it is shown again: the starting balance goes there too.
    if (auto* manager = GameManager::Instance()) manager->Set_Gem(START_BALANCE);
  }
  if (valueTxt) valueTxt->text = std::to_string(model.Gem());
  engine::Log::Info("Current Value");
  parentOrigin = gameObject()->parent();
}

void Gems::Percent(float value) { MeterMotion::SetPercent(_percent, value, progressImg, MAX_WIDTH); }

void Gems::Value(int amount) {
  engine::Log::Info("Value Recieved {}", amount);
  DataGameSave::CheckInit();
  DataGameModel& model = *DataGameSave::data;
  model.Gem(model.Gem() + amount);
  DataGameSave::SaveToLocal();
  if (auto* manager = GameManager::Instance()) manager->Set_Gem(model.Gem());
  if (showTxt) showTxt->text = std::to_string(model.Gem());
  _value = 0;
}

void Gems::UpdateValue(int32_t value, std::function<void()> onDone) {
  if (value == _currentValue) return;
  if (!part.empty() && _currentValue < value && engine::Prefabs::Exists(part)) {
    if (engine::GameObject* effect = engine::Prefabs::Instantiate(part, gameObject()))
      engine::Tweens::DelayedCall(kEffectSeconds, [h = effect->handle()] { engine::GameObject::Destroy(h.get()); },
                                  effect);
  }
  const int old = _currentValue;
  _currentValue = value;
  MeterMotion::Punch(gameObject(), _originScale);
  MeterMotion::Count(
      valueTxt, static_cast<float>(old), static_cast<float>(value),
      [](float step) { return std::to_string(static_cast<int>(step)); }, std::move(onDone));
}

void Gems::GoFront() {
  if (engine::GameObject* layer = Popups::CanvasPopup2()) {
    gameObject()->SetParent(layer, true);
    gameObject()->SetAsLastSibling();
  }
}

void Gems::GoOrigin() {
  if (parentOrigin) gameObject()->SetParent(parentOrigin, true);
}

void Gems::showGemExchange() {
  // A popup on its way (one the same touch opened, say) goes first.
  if (!GameStatics::Busy() && GameManager::FxOpen()) PopupExchange::Show();
}

}  // namespace economy
