#include "shell/LoadingScene.h"

#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "persistence/DataGameSave.h"
#include "shell/Scenes.h"
#include "shell/ZelServices.h"
#include "engine/core/FrameRequests.h"

using persistence::DataGameSave;

namespace shell {

void LoadingScene::Awake() {
  // The flag is static and outlives the object, so a new loading screen has to close it again.
  isAllowed = false;
  DataGameSave::CheckInit();
}

void LoadingScene::Start() {
  // The services' load runs as a routine of theirs, which a component can start only once its
  // scene is built and it is active: now.
  if (auto* services = ZelServices::Instance()) services->Init();
  // Tied to this object, so a scene change before the second is up cancels it.
  engine::Tweens::DelayedCall(START_DELAY, [] { isAllowed = true; }, gameObject());
}

void LoadingScene::Update() {
  if (_loadingDone || !isAllowed) return;
  _timeLoading += engine::Time::deltaTime;
  UpdateProgressBar();
  engine::FrameRequests::Next();
}

void LoadingScene::UpdateProgressBar() {
  // A duration of 0 or less counts as finished and avoids the division. Two seconds of five give
  // 40%, a width of about 254.18.
  float fraction = minLoadingTime > 0 ? _timeLoading / static_cast<float>(minLoadingTime) : 1.f;
  if (fraction < 1 && !_loadingDone) {
    LoadingPercent(static_cast<int>(fraction * 100));
    return;
  }
  _loadingDone = true;
  ShowBar(MAX_WIDTH_LOADING_BAR, "100%");
  if (waitTimeAfterLoadingFinished <= 0) {
    OnLoadingFinished();
    return;
  }
  engine::Tweens::DelayedCall(waitTimeAfterLoadingFinished, [self = handleAs<LoadingScene>()] {
    if (self) self->OnLoadingFinished();
  }, gameObject());
}

void LoadingScene::LoadingPercent(int value) {
  loadingPercent = value;
  ShowBar(value * MAX_WIDTH_LOADING_BAR / 100, std::to_string(value) + "%");
}

void LoadingScene::ShowBar(float width, const std::string& label) {
  if (loadingProcessingText) loadingProcessingText->text = label;
  if (loadingBar) loadingBar->transform().SetSize({width, loadingBar->transform().size().y});
}

void LoadingScene::OnLoadingFinished() {
  if (!_loadingDone || _isReady) return;
  _isReady = true;
  isAllowed = false;
  Scenes::ChangeScene(SceneName::Home, false);
}

}  // namespace shell
