/*
 * Registers one engine reset hook that puts the shell's static state back to its start values, as
 * statics outlive the scenes and the components in them.
 */
#include "shell/ShellStatics.h"

#include "engine/backend/Engine.h"
#include "shell/GameStatics.h"
#include "shell/AnimationHelper.h"
#include "shell/FitReso.h"
#include "shell/Popups.h"
#include "shell/Scenes.h"
#include "shell/Sounds.h"
#include "shell/ZelServices.h"

void ShellStatics::RegisterReset() {
  static bool registered = false;
  // The hook is added once; later calls change nothing.
  if (registered) return;
  registered = true;
  engine::Engine::AddResetHook([] {
    Scenes::Current = SceneName::Loading;
    Popups::Stacks.clear();
    // A StackIgnore left true would keep the next popup shown off the stack.
    Popups::IsShowed = Popups::StackIgnore = Popups::DisappearIgnore = false;
    Popups::DisappearIgnoreNextAppear = Popups::DestroyIgnore = Popups::_isSetStacks = false;
    GameStatics::IsAnimating = false;
    FitReso::IS_VERY_TIGHT_WIDTH_PLATFORM = FitReso::IS_ASPECT_9_18_ABOVE = FitReso::IS_IPHONE_5S_BELOW = false;
    FitReso::IS_IPHONE_X = FitReso::IS_IPAD = FitReso::IS_TABLET_10_INCH = FitReso::IS_TABLET_7_INCH = false;
    FitReso::PopupWinLoseScale = 1;
    AnimationHelper::multiply = -1;
    Sounds::IgnorePopupShow = false;
    ZelServices::ClearLoadConfigCompleted();
  });
}
