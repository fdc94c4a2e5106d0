#pragma once
// The game's sounds, synthesised at start (no sound files needed): short effects for buttons,
// pieces and popups, and a gentle music loop.
#include <functional>

class SoundArt {
 public:
  static constexpr int kSampleRate = 22050;
  // The one Sounds holder of the run (persistent), made with its clips unless one exists.
  static void AddSounds();
  // `action` preceded by the button click, for every button of the game.
  static std::function<void()> WithClick(std::function<void()> action);
};
