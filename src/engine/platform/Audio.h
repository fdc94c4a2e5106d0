#pragma once
// The sound manager: master, music, effect and interface volumes (0 to 1), one-shot clips and
// one music clip, played through SDL_mixer. Only the window build opens the audio device;
// until then (headless, tests) everything stays silent, but volumes, the music choice and the
// record of plays are kept. Mute silences the device without changing the volumes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

enum class AudioChannel { Music, Effect, Interface };

// A sound: the bytes of a WAV or OGG file, decoded for the device the first time it plays there.
class AudioClip {
 public:
  // nullptr (and a log line) when the file is missing or is neither WAV nor OGG.
  static std::shared_ptr<AudioClip> Load(const std::string& path);
  // 16-bit mono samples, such as generated tones.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, const std::vector<int16_t>& samples, int sampleRate);
  // Samples made only when the clip is first needed (played on an open device or read), so that
  // synthesised sounds cost nothing at start-up or in a run without sound.
  using SampleMaker = std::function<std::vector<int16_t>()>;
  static std::shared_ptr<AudioClip> Deferred(std::string name, SampleMaker make, int sampleRate);

  AudioClip(std::string name, std::string bytes) : name_(std::move(name)), bytes_(std::move(bytes)) {}
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;
  const std::string& name() const { return name_; }
  const std::string& bytes() const;  // the whole file
  // The sound decoded for the open device; nullptr while none is open or when it does not decode.
  Mix_Chunk* Chunk();

 private:
  std::string name_;
  mutable std::string bytes_;
  mutable SampleMaker make_;  // set until a deferred clip's samples are made
  int sampleRate_ = 0;
  Mix_Chunk* chunk_ = nullptr;
  uint64_t chunkDevice_ = 0;  // which opening of the device the chunk was decoded for
  bool undecodable_ = false;
};

struct AudioPlay {
  std::string clip;
  AudioChannel channel;
  float volume;  // master × channel volume when it started, 0 when muted
};

class Audio {
 public:
  static void SetMasterVolume(float v);
  static void SetVolume(AudioChannel channel, float v);
  static float MasterVolume();
  static float Volume(AudioChannel channel);
  static float EffectiveVolume(AudioChannel channel);  // master × channel, 0 when muted

  // The window build opens the device at start; false (and a log line) when there is none.
  static bool OpenDevice();
  static void CloseDevice();
  static bool DeviceOpen();

  static void SetMuted(bool muted);
  static bool Muted();

  static void PlayOneShot(const std::shared_ptr<AudioClip>& clip, AudioChannel channel = AudioChannel::Effect);
  static void PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop = true);
  static void StopMusic();
  static const AudioClip* CurrentMusic();  // what PlayMusic last started, until StopMusic

  // The latest plays, oldest first (a bounded record for tests and the driver).
  static const std::vector<AudioPlay>& RecentPlays();

  // Stops all sound and restores the defaults; an open device stays open.
  static void Reset();
};

}  // namespace engine
