#include "app/scenes/KeyboardShortcuts.h"

#include <string>
#include <string_view>

#include "engine/backend/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Keys.h"
#include "puzzle/DragHandler.h"
#include "services/AdvertCard.h"
#include "services/LocalPublisherSdk.h"
#include "shell/GameStatics.h"
#include "shell/PlayScene.h"
#include "shell/PopupYesNo.h"
#include "shell/Popups.h"

using shell::GameStatics;
using shell::PlayScene;
using shell::PopupYesNo;
using shell::Popups;
using puzzle::DragHandler;

namespace {
// The buttons that dismiss a popup, the first one a popup has.
constexpr std::string_view kDismissals[] = {".OnClose", ".OnNo", ".OnNoThanks", ".OnGotIt"};

bool IsUnder(const engine::GameObject* o, const engine::GameObject* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

// Presses the top popup's dismissing button, as a player would. A popup without one (the game
// over asks for a choice) stays. False when no popup is shown.
bool CloseTopPopup() {
  Popups* top = nullptr;
  for (auto it = Popups::Stacks.rbegin(); it != Popups::Stacks.rend() && !top; ++it)
    if (Popups* p = it->get(); p && p->gameObject()->activeInHierarchy()) top = p;
  if (!top) return false;
  for (std::string_view suffix : kDismissals)
    for (engine::Button* button : engine::Button::All()) {
      if (!IsUnder(button->gameObject(), top->gameObject()) || !button->IsInteractable()) continue;
      for (const std::string& name : button->handlerNames())
        if (name.ends_with(suffix)) {
          button->Invoke();
          return true;
        }
    }
  return true;
}

// A full-screen advert takes the back key, as a phone's advert screen does. False when none is
// on screen.
bool BackOnAdvert() {
  auto* sdk = dynamic_cast<LocalPublisherSdk*>(&PublisherSdk::Instance());
  engine::GameObject* card = sdk ? sdk->Card() : nullptr;
  auto* advert = card ? card->GetComponent<AdvertCard>() : nullptr;
  if (!advert) return false;
  advert->OnBack();
  return true;
}

void Back() {
  if (BackOnAdvert() || GameStatics::IsAnimating || CloseTopPopup()) return;
  const std::string scene = engine::SceneManager::ActiveScene();
  if (scene == "Play" || scene == "Tutorial") {
    if (PlayScene* play = PlayScene::Instance()) play->OnPause();
  } else if (scene == "Home") {
    PopupYesNo::ShowYesNo("LEAVE?", "Do you want to leave the game?",
                          [] { engine::Engine::PostNotice(engine::AppNotice::Quit); }, "LEAVE", nullptr);
  }
}

}  // namespace

void KeyboardShortcuts::Install() {
  engine::Keys::SetHandler([](engine::Key key) { key == engine::Key::Back ? Back() : DragHandler::TapTrayPair(); });
}
