#pragma once
// Opens the in-house native plug-in when it starts and asks it whether another app is
// installed.
#include <memory>
#include <string>

#include "engine/core/ProcessReset.h"
#include "services/AppPlugin.h"
#include "shell/Singleton.h"

namespace shell {

class ZelPlugin : public Singleton<ZelPlugin> {
 public:
  // The native plug-in; a phone build sets its own before the component starts.
  static inline std::shared_ptr<AppPlugin> Systems;
  static inline engine::ResetsWithProcess<std::shared_ptr<AppPlugin>> SystemsReset_{Systems, "ZelPlugin::Systems"};

  void Start() override;
  bool IsAppInstalled(const std::string& packageName);
};

}  // namespace shell
