#pragma once
// Loads the in-house core configuration (a JSON text from an address, with a shipped text as
// fallback), switches the log on or off from it and tells listeners the result. A load happens
// only through Init.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "services/ZelCoreMobileInfo.h"
#include "shell/Singleton.h"

namespace shell {

class ZelServices : public Singleton<ZelServices> {
 public:
  using LoadConfigCompleted = std::function<void(const ZelCoreMobileInfo& info, bool success)>;
  static constexpr float LOAD_DELAY_SECONDS = 1.0f;

  std::string _urlCoreConfig;                        // "": the fallback only
  std::optional<std::string> _textAssetCoreConfig;   // the fallback text
  bool _isRunInBackground = true;

  ZelServices() { IsPersistence = true; }

  const ZelCoreMobileInfo& CoreMobileInfo() const { return _coreMobileInfo; }

  // Listeners hear each load once: the configuration, and whether it came from a readable text.
  static int AddLoadConfigCompleted(LoadConfigCompleted listener);
  static void RemoveLoadConfigCompleted(int id);
  static void ClearLoadConfigCompleted();

  void Init();
  // The engine's log on exactly when the configuration says so.
  void Setup();

 private:
  engine::Routine Load();
  void Deliver(const std::string& text);
  void Raise(bool success);

  ZelCoreMobileInfo _coreMobileInfo;
  engine::RoutineHandle _loading;
};

}  // namespace shell
