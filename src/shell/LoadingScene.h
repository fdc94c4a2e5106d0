#pragma once
// The loading screen: after a second's pause the bar fills over `minLoadingTime` seconds while
// the label counts the percent, then shows "100%", and `waitTimeAfterLoadingFinished` seconds
// later the home screen is asked for, once. Its start also starts the in-house services' load.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessReset.h"
#include "engine/ui/Text.h"

namespace shell {

class LoadingScene : public engine::Component {
 public:
  static constexpr float MAX_WIDTH_LOADING_BAR = 635.4584f;
  static constexpr float START_DELAY = 1.0f;
  static inline bool isAllowed = false;
  static inline engine::ResetsWithProcess<bool> isAllowedReset_{isAllowed, "LoadingScene::isAllowed"};

  int minLoadingTime = 5;
  float waitTimeAfterLoadingFinished = 1;
  engine::GameObject* loadingBar = nullptr;
  engine::Text* loadingProcessingText = nullptr;

  void Awake() override;
  void Start() override;
  void Update() override;
  void UpdateProgressBar();
  void OnLoadingFinished();

  int LoadingPercent() const { return loadingPercent; }
  void LoadingPercent(int value);

 private:
  void ShowBar(float width, const std::string& label);

  float _timeLoading = 0;
  bool _loadingDone = false;
  bool _isReady = false;
  int loadingPercent = 0;
};

}  // namespace shell
