#pragma once
// The device's rumble motor: a short rumble of a strength (0 to 1) for some milliseconds. The
// window build opens the first haptic device or game controller that can rumble (SDL); without
// one (headless, tests, most desktops) a rumble does nothing and the log says so once.
#include <memory>
#include <string>

namespace engine {

// Something that rumbles: SDL's haptic device or game controller, or a test's stand-in.
class Rumbler {
 public:
  virtual ~Rumbler() = default;
  virtual std::string Name() const = 0;
  // False when the device refused (the caller logs it).
  virtual bool Rumble(float strength, int milliseconds) = 0;
};

class Haptics {
 public:
  // The window build looks for a rumbler once the window shows; false when there is none.
  static bool OpenDevice();
  // Another rumbler in place of SDL's (tests); nullptr for none.
  static void Use(std::unique_ptr<Rumbler> device);
  static bool HasDevice();
  // Strength is clamped to 0..1; nothing happens for a zero strength or duration.
  static void Rumble(float strength, int milliseconds);
  // Lets go of the device; the "no rumbler" line may be logged again.
  static void Reset();
};

}  // namespace engine
