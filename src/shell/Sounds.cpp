/*
 * Plays one-shots through the registered instance, silently skipping a missing holder or clip, and
 * starts music only when it differs from the current loop.
 */
#include "shell/Sounds.h"

namespace shell {

void Sounds::Play(Clip Sounds::*clip) {
  Sounds* sounds = Instance();
  if (sounds && sounds->*clip) engine::Audio::PlayOneShot(sounds->*clip);
}

void Sounds::Start() {
  if (Music_Main && engine::Audio::CurrentMusic() != Music_Main.get()) engine::Audio::PlayMusic(Music_Main);
}

}  // namespace shell
