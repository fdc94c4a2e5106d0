/*
 * Keeps a plug-in set beforehand, and answers false while none is set.
 */
#include "shell/ZelPlugin.h"

void ZelPlugin::Start() {
  if (!Systems) Systems = std::make_shared<DesktopAppPlugin>();
}

bool ZelPlugin::IsAppInstalled(const std::string& packageName) {
  return Systems && Systems->IsAppInstalled(packageName);
}
