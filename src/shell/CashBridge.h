#pragma once
// What the game manager needs of the cash-reward engine's game-side bridge. The bridge lives in
// the cash-reward engine, which builds on the shell, so the shell reaches it through this
// interface: the bridge registers itself while it lives, and every caller copes with none.
#include <string>

#include "engine/core/ProcessReset.h"

namespace shell {

class CashBridge {
 public:
  virtual float GetCash() = 0;                                  // the cash total, in cents
  virtual float GetAchievement(const std::string& name) = 0;    // 0 when the counter has no value
  virtual void SetAchievementValue(const std::string& name, float value) = 0;
  virtual void CollectCashAmount(float amount) = 0;             // cents

  // The registered bridge, or null.
  static CashBridge* Instance() { return instance_; }
  // The bridge calls this when it starts serving and again with null when it goes.
  static void SetInstance(CashBridge* bridge) { instance_ = bridge; }

 protected:
  ~CashBridge() = default;

 private:
  static inline CashBridge* instance_ = nullptr;
  static inline engine::ResetsWithProcess<CashBridge*> instance_Reset_{instance_, "CashBridge::instance_"};
};

}  // namespace shell
