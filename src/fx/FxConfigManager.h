#pragma once
// Loads the rule configuration: asks the server, falls back to the copy of its last readable
// answer, and while neither gives one, asks again after a wait, three requests in all. Every
// loading sequence ends in exactly one callback, with a configuration or with nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "fx/FxConfig.h"
#include "fx/InitInfo.h"

namespace fx {

class FxConfigManager {
 public:
  using LoadConfigFinish = std::function<void(std::shared_ptr<FxConfig>)>;
  static constexpr const char* fileName = "fx_config.dat";

  // Told when the server's answer is unreadable, so the game can close its cash features.
  static void SetUnreadableAnswerListener(std::function<void()> listener);

  FxConfigManager(engine::Component* host, LoadConfigFinish loadConfigFinish, InitInfo initInfo);

  void Init() { LoadConfig(); }
  void LoadConfig();
  void LoadHttpSuccess(const std::string& text);
  void LoadHttpFail(int64_t code, const std::string& message);
  void LoadFromFile();
  void LoadFailAndTryAgain();
  // The rule request's body, keys in the server's order, with a fresh timestamp.
  std::string RuleRequestBody() const;

  engine::Handle<engine::Component> host;
  InitInfo initInfo;
  LoadConfigFinish loadConfigFinish;
  int32_t tryTimes = 3;
  int32_t waitSeconds = 10;

 private:
  engine::Routine WaitAndRun();
  void Finish(std::shared_ptr<FxConfig> config);
  bool finished = false;
};

}  // namespace fx
