/*
 * Plays rumbles on one shared device, held behind the Rumbler interface. OpenDevice starts SDL's
 * haptic and controller subsystems and keeps the first device that can rumble, or stops them again
 * when there is none. Use swaps in another rumbler, and Reset is Use with none plus a fresh chance
 * to log the missing device.
 */
#include "engine/platform/Haptics.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {

// A force-feedback device that can play SDL's simple rumble.
class HapticRumbler : public Rumbler {
 public:
  // Takes over the open handle, which the destructor closes; SDL's haptic subsystem must still be
  // running then.
  explicit HapticRumbler(SDL_Haptic* haptic) : haptic_(haptic) {}
  ~HapticRumbler() override { SDL_HapticClose(haptic_); }
  std::string Name() const override {
    const char* name = SDL_HapticName(SDL_HapticIndex(haptic_));
    return name ? name : "haptic device";
  }
  bool Rumble(float strength, int milliseconds) override {
    return SDL_HapticRumblePlay(haptic_, strength, static_cast<Uint32>(milliseconds)) == 0;
  }

 private:
  SDL_Haptic* haptic_;
};

// A game controller with rumble motors (most pads that have no force-feedback driver).
class ControllerRumbler : public Rumbler {
 public:
  explicit ControllerRumbler(SDL_GameController* pad) : pad_(pad) {}
  ~ControllerRumbler() override { SDL_GameControllerClose(pad_); }
  std::string Name() const override {
    const char* name = SDL_GameControllerName(pad_);
    return name ? name : "game controller";
  }
  bool Rumble(float strength, int milliseconds) override {
    // Both motors get the same level on SDL's 16-bit scale: 0.5 becomes 32767. The strength must
    // already lie in 0 to 1, as Haptics::Rumble ensures, or the conversion would not fit.
    const auto level = static_cast<Uint16>(strength * 0xFFFF);
    return SDL_GameControllerRumble(pad_, level, level, static_cast<Uint32>(milliseconds)) == 0;
  }

 private:
  SDL_GameController* pad_;
};

struct HapticsState {
  std::unique_ptr<Rumbler> device;
  // True only between a successful start in OpenDevice and StopSdl, so each start is matched by
  // one quit.
  bool sdlStarted = false;  // the haptic and controller subsystems, for the device
  bool toldNone = false;
};
HapticsState& S() {
  static HapticsState s;
  return s;
}

// Haptic devices are tried before controllers. A device that cannot rumble is closed at once; the
// chosen one stays open and belongs to the returned object.
std::unique_ptr<Rumbler> FindSdlRumbler() {
  for (int i = 0; i < SDL_NumHaptics(); ++i) {
    SDL_Haptic* haptic = SDL_HapticOpen(i);
    if (!haptic) continue;
    // SDL needs the rumble effect initialised before SDL_HapticRumblePlay can be used, so a device
    // where that fails is passed over too.
    if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0)
      return std::make_unique<HapticRumbler>(haptic);
    SDL_HapticClose(haptic);
  }
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* pad = SDL_GameControllerOpen(i);
    if (!pad) continue;
    if (SDL_GameControllerHasRumble(pad) == SDL_TRUE) return std::make_unique<ControllerRumbler>(pad);
    SDL_GameControllerClose(pad);
  }
  return nullptr;
}

void StopSdl() {
  if (!S().sdlStarted) return;
  S().sdlStarted = false;
  SDL_QuitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER);
}
}  // namespace

bool Haptics::OpenDevice() {
  if (S().device) return true;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Info("no rumble device: haptics could not start ({})", SDL_GetError());
    return false;
  }
  S().sdlStarted = true;
  S().device = FindSdlRumbler();
  if (!S().device) {
    StopSdl();
    return false;
  }
  Log::Info("rumble device: {}", S().device->Name());
  return true;
}

void Haptics::Use(std::unique_ptr<Rumbler> device) {
  // The old device goes first, because its destructor calls into the subsystems that StopSdl shuts
  // down.
  S().device.reset();
  StopSdl();
  S().device = std::move(device);
}

bool Haptics::HasDevice() { return S().device != nullptr; }

void Haptics::Rumble(float strength, int milliseconds) {
  strength = std::clamp(strength, 0.f, 1.f);
  if (strength <= 0 || milliseconds <= 0) return;
  if (!S().device) {
    if (!S().toldNone) Log::Info("no rumble device: vibration does nothing here");
    S().toldNone = true;
    return;
  }
  if (!S().device->Rumble(strength, milliseconds))
    Log::Warning("{} did not rumble", S().device->Name());
}

void Haptics::Reset() {
  Use(nullptr);
  S().toldNone = false;
}

}  // namespace engine
