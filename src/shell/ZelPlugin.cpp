/*
 * Falls back to the desktop plug-in when none was set before Start.
 */
#include "shell/ZelPlugin.h"

namespace shell {

void ZelPlugin::Start() {
  if (!Systems) Systems = std::make_shared<DesktopAppPlugin>();
}

bool ZelPlugin::IsAppInstalled(const std::string& packageName) {
  return Systems && Systems->IsAppInstalled(packageName);
}

}  // namespace shell
