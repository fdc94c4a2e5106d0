/*
 * One reading of FxOpen, taken when the delay is over or at once through OverRide, gives the two
 * lists opposite states; an object in both ends up with the inverse one.
 */
#include "shell/BtnsHider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "shell/GameManager.h"

namespace shell {

void BtnsHider::Start() { StartCoroutine(DelayedStart()); }

engine::Routine BtnsHider::DelayedStart() {
  co_await engine::WaitForSeconds{delay};
  Delayed();
}

void BtnsHider::Delayed() {
  const bool open = GameManager::FxOpen();
  if (open) engine::Log::Info("Hiding Object");
  for (engine::GameObject* o : activatingObject)
    if (o) o->SetActive(open);
  if (!open && OnInternetOFF) OnInternetOFF();
  for (engine::GameObject* o : inverseActivating)
    if (o) o->SetActive(!open);
}

}  // namespace shell
