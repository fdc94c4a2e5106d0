#include "shell/GameManager.h"

#include "engine/Prefs.h"

void GameManager::Set_Gem(int value) {
  if (value == 0 || isFxOpen) return;
  engine::Prefs::SetInt(GEM_PREF, value);
}
