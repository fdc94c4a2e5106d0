/*
 * Puts the reward economy into a state a script asks for. Each fixture reads one whole number,
 * throws a DriverError on bad input or a missing game object, and then goes through the game's own
 * bridge or meter.
 */
#include "app/driver/EconomyCommands.h"

#include <algorithm>
#include <cctype>

#include "app/driver/AutomationDriver.h"
#include "economy/Gems.h"
#include "engine/core/World.h"
#include "fx/Cashbacks.h"
#include "fx/FxSdk.h"
#include "persistence/DataGameSave.h"
#include "shell/GameManager.h"

namespace {
// args[0] is the fixture's own name, so the number is args[1]. At most nine digits keep std::stoi
// within a 32-bit int; a sign or a decimal point is refused.
int WholeNumber(const DriverLine& l, const char* usage) {
  if (l.args.size() != 2) throw DriverError(std::string("usage: ") + usage);
  const std::string& text = l.args[1];
  if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), ::isdigit))
    throw DriverError(std::string("expected a whole number from 0 to 999999999: ") + usage);
  return std::stoi(text);
}

Gems* AnyGemMeter() {
  Gems* found = nullptr;
  engine::World::Get().ForEachActiveComponent([&found](engine::Component* c) {
    if (!found) found = dynamic_cast<Gems*>(c);
  });
  return found;
}
}  // namespace

void FixtureCash(const DriverLine& l) {
  const int cents = WholeNumber(l, "fixture cash CENTS");
  Cashbacks* bridge = Singleton<Cashbacks>::Instance();
  GameManager* manager = GameManager::Instance();
  if (!bridge || !manager || FxSdk::GetFxStatus() != FxStatus::FX_OPEN)
    throw DriverError("the cash-reward engine is not open: no cash can be collected yet");
  bridge->CollectCashAmount(static_cast<float>(cents));
  manager->Fetch_PaypalCash();  // into the model, which moves the cash meters
}

void FixtureGems(const DriverLine& l) {
  const int gems = WholeNumber(l, "fixture gems N");
  Gems* meter = AnyGemMeter();
  if (!meter) throw DriverError("no gem meter on screen");
  DataGameSave::CheckInit();
  // Shifts the meter by what the saved balance lacks: with both at 100 and 250 asked for, 100 +
  // 250 - 100 sets 250.
  meter->Value(meter->Value() + gems - DataGameSave::data->Gem());
}
