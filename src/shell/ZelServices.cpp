/*
 * Loads the core configuration in a coroutine started by Init: Load waits, fetches the text and
 * hands it to Deliver, which parses it, applies the log setting and tells the listeners. A failed
 * load leaves the previous configuration in place and still reaches the listeners, with success
 * false. The listeners are shared by the whole process, not kept per instance.
 */
#include "shell/ZelServices.h"

#include <exception>
#include <map>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"
#include "engine/core/Screen.h"
#include "services/ZelConstants.h"

namespace shell {

namespace {
// A local static is built on first use, so listeners can be added even during static
// initialisation.
std::map<int, ZelServices::LoadConfigCompleted>& Listeners() {
  static std::map<int, ZelServices::LoadConfigCompleted> listeners;
  return listeners;
}
int nextListener = 0;
}  // namespace

int ZelServices::AddLoadConfigCompleted(LoadConfigCompleted listener) {
  // Ids start at 1 and keep growing after a clear, so an old id cannot remove a newer listener.
  Listeners()[++nextListener] = std::move(listener);
  return nextListener;
}

void ZelServices::RemoveLoadConfigCompleted(int id) { Listeners().erase(id); }
void ZelServices::ClearLoadConfigCompleted() { Listeners().clear(); }

namespace {
const engine::ResetAction clearListeners{ZelServices::ClearLoadConfigCompleted};
}  // namespace

void ZelServices::Init() {
  try {
    engine::Screen::runInBackground = _isRunInBackground;
    StopCoroutine(_loading);  // a second Init starts the load afresh
    _loading = StartCoroutine(Load());
  } catch (const std::exception& e) {
    engine::Log::Error("ZelServices Init {}", e.what());
    Setup();
    Raise(false);
  }
}

engine::Routine ZelServices::Load() {
  co_await engine::WaitForSeconds{LOAD_DELAY_SECONDS};
  // Shared with the download, which may deliver after this routine was stopped.
  auto text = std::make_shared<std::optional<std::string>>();
  StartCoroutine(ZelConstants::AsyncGetDataFromUrl(_urlCoreConfig, _textAssetCoreConfig,
                                                   [text](const std::string& body) { *text = body; }));
  // An empty body counts as delivered too; Deliver then reports it as a failure.
  engine::WaitUntil delivered{[text] { return text->has_value(); }};
  co_await delivered;
  Deliver(**text);
}

void ZelServices::Deliver(const std::string& text) {
  bool success = false;
  std::string fault;
  if (!text.empty()) {
    // The shipped text is tried only when it differs from the one that just failed, since the same
    // text would fail again.
    auto info = ZelCoreMobileInfo::FromJson(text, fault);
    // A broken answer from the address is no configuration: the shipped text stands in, as it
    // does for a failed request.
    if (!info && _textAssetCoreConfig && text != *_textAssetCoreConfig) {
      engine::Log::Error("ZelServices: the core configuration is {}; using the built-in one", fault);
      info = ZelCoreMobileInfo::FromJson(*_textAssetCoreConfig, fault);
    }
    if (info) {
      _coreMobileInfo = *info;
      success = true;
    } else {
      engine::Log::Error("ZelServices: the core configuration is {}; keeping the one in use", fault);
    }
  }
  // Must come before Raise, so that listeners already run under the new log setting.
  Setup();
  Raise(success);
}

void ZelServices::Setup() { engine::Log::SetEnabled(_coreMobileInfo.IsEnableLog()); }

void ZelServices::Raise(bool success) {
  // Working on a copy also means that a listener removed during this round is still called, and
  // one added waits for the next load.
  auto listeners = Listeners();  // a listener may remove itself
  for (auto& [id, listener] : listeners)
    if (listener) listener(_coreMobileInfo, success);
}

}  // namespace shell
