#pragma once
// A device with a rumble motor for tests: every rumble the game plays is written down.
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Haptics.h"

class RecordingRumbler : public engine::Rumbler {
 public:
  struct Played {
    float strength;
    int milliseconds;
  };
  explicit RecordingRumbler(std::vector<Played>& played) : played_(played) {}
  // Puts a recording device in place of the real one; its rumbles go into `played`.
  static void Install(std::vector<Played>& played) { engine::Haptics::Use(std::make_unique<RecordingRumbler>(played)); }

  std::string Name() const override { return "test rumbler"; }
  bool Rumble(float strength, int milliseconds) override {
    played_.push_back({strength, milliseconds});
    return true;
  }

 private:
  std::vector<Played>& played_;
};
