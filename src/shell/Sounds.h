#pragma once
// The game's sound clips, set by the scene, and the one music loop. Every clip plays through
// the sound manager, so the sound toggle (the master volume) silences them all.
#include <memory>

#include "engine/core/ProcessReset.h"
#include "engine/platform/Audio.h"
#include "shell/Singleton.h"

namespace shell {

class Sounds : public Singleton<Sounds> {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;
  Clip Music_Main, BtnClicked, Pick, Drop, Wrong, Swap, Collect, GoldenChime, Sfx_Hide_Popup, Sfx_Show_Popup;
  static inline bool IgnorePopupShow = false;  // skip the next popup sound
  static inline engine::ResetsWithProcess<bool> IgnorePopupShowReset_{IgnorePopupShow, "Sounds::IgnorePopupShow"};

  // A one-shot of the scene's clip (the member named), when the scene has a sound holder.
  static void Play(Clip Sounds::*clip);

  // The music keeps playing across scenes that hold the same loop.
  void Start() override;
};

}  // namespace shell
