/*
 * Keeps the volumes, the chosen music and a record of plays, and drives the mixer when a device is
 * open. A play is recorded first, then StartOnChannel takes the clip's decoded chunk, sets the
 * channel volume and stores the clip in the shared state so it outlives its playback. Clips decode
 * lazily and again after the device is reopened. Without a device the same calls only update the
 * state, and OpenDevice later starts the music chosen meanwhile.
 */
#include "engine/platform/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/platform/Files.h"
#include "engine/core/Log.h"
#include "engine/platform/MixerLibrary.h"

namespace engine {

namespace {

constexpr int MIXER_CHANNELS = 16;  // channel 0 is kept for the music
constexpr int MUSIC_CHANNEL = 0;
constexpr size_t RECENT_PLAYS = 64;

struct AudioState {
  float master = 1, music = 1, effect = 1, interface = 1;
  bool muted = false;
  std::shared_ptr<AudioClip> musicClip;
  bool musicLoops = true;
  std::vector<AudioPlay> recent;
  // While the device is open: the clip each mixer channel plays (kept alive while it plays)
  // and whose volume it follows.
  std::array<std::shared_ptr<AudioClip>, MIXER_CHANNELS> playing;
  std::array<AudioChannel, MIXER_CHANNELS> kinds{};
};
AudioState& S() {
  static AudioState s;
  return s;
}
// Both survive Reset: they describe the process's hold on the device, not game state.
bool deviceOpen = false;  // only ever set once the mixer library has loaded
// Counts successful openings, so the first is 1 and the initial chunkDevice_ of 0 matches none.
uint64_t deviceOpening = 0;

// The mixer's functions; called only while the device is open or a clip was decoded for it.
const MixerLibrary& Mix() { return *MixerLibrary::Get(); }

// Returns a reference so that SetVolume can write through it. Any value other than Music or Effect
// lands on the interface volume.
float& Slot(AudioChannel c) {
  switch (c) {
    case AudioChannel::Music: return S().music;
    case AudioChannel::Effect: return S().effect;
    default: return S().interface;
  }
}

// Adding 0.5 rounds to the nearest step of the mixer's 0 to 128 range: 0.7 gives 89.6, which
// becomes 90 instead of 89.
int MixerVolume(AudioChannel c) { return static_cast<int>(Audio::EffectiveVolume(c) * MIX_MAX_VOLUME + 0.5f); }

// Volumes and the mute apply to sounds already playing too.
void ApplyVolumes() {
  if (!deviceOpen) return;
  for (int i = 0; i < MIXER_CHANNELS; ++i)
    if (S().playing[i]) Mix().Volume(i, MixerVolume(S().kinds[i]));
}

// Holds at most RECENT_PLAYS entries: the 65th play pushes out the oldest.
void Record(const AudioClip& clip, AudioChannel channel) {
  auto& recent = S().recent;
  if (recent.size() == RECENT_PLAYS) recent.erase(recent.begin());
  recent.push_back({clip.name(), channel, Audio::EffectiveVolume(channel)});
}

bool StartOnChannel(int channel, const std::shared_ptr<AudioClip>& clip, AudioChannel kind, int loops) {
  Mix_Chunk* chunk = clip->Chunk();
  if (!chunk) return false;
  // Set before playing, so the sound does not begin at the volume left by the channel's previous
  // clip.
  Mix().Volume(channel, MixerVolume(kind));
  if (Mix().PlayChannelTimed(channel, chunk, loops, -1) < 0) {
    Log::Warning("audio: cannot play {}: {}", clip->name(), SDL_GetError());
    return false;
  }
  // The mixer reads the chunk without owning it; this reference keeps the clip's destructor from
  // freeing it in mid-play.
  S().playing[channel] = clip;
  S().kinds[channel] = kind;
  return true;
}

// Drops our hold on clips of channels that have finished.
void ReleaseFinished() {
  // PlayOneShot takes an empty slot as a free channel, so without this step finished channels
  // would count as busy for good.
  for (int i = 0; i < MIXER_CHANNELS; ++i)
    if (S().playing[i] && !Mix().Playing(i)) S().playing[i].reset();
}

bool LooksLikeSound(const std::string& bytes) {
  // Bytes 4 to 7 of a WAV hold a size that varies from file to file, so they are not compared.
  bool wav = bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0;
  bool ogg = bytes.size() >= 4 && bytes.compare(0, 4, "OggS") == 0;
  return wav || ogg;
}

// Writes the low bytes of v, least significant first: 44100 (0xAC44) in 4 bytes becomes 44 AC 00
// 00.
void PutLE(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

}  // namespace

// ---- clips ----

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  auto bytes = Files::Read(path);
  if (!bytes || !LooksLikeSound(*bytes)) {
    Log::Error("audio: {} is not a readable WAV or OGG file", path);
    return nullptr;
  }
  return std::make_shared<AudioClip>(path, std::move(*bytes));
}

namespace {
std::string Wav(const std::vector<int16_t>& samples, int sampleRate) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::string wav = "RIFF";
  // The RIFF size leaves out the first 8 bytes of the 44-byte header. 100 samples make 200 data
  // bytes, a size field of 236 and a file of 244 bytes.
  PutLE(wav, 36 + dataBytes, 4);
  wav += "WAVEfmt ";
  PutLE(wav, 16, 4);                                   // format chunk size
  PutLE(wav, 1, 2);                                    // PCM
  PutLE(wav, 1, 2);                                    // mono
  PutLE(wav, static_cast<uint32_t>(sampleRate), 4);
  PutLE(wav, static_cast<uint32_t>(sampleRate) * 2, 4);  // bytes per second
  PutLE(wav, 2, 2);                                    // bytes per frame
  PutLE(wav, 16, 2);                                   // bits per sample
  wav += "data";
  PutLE(wav, dataBytes, 4);
  for (int16_t s : samples) PutLE(wav, static_cast<uint16_t>(s), 2);
  return wav;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, const std::vector<int16_t>& samples, int sampleRate) {
  return std::make_shared<AudioClip>(std::move(name), Wav(samples, sampleRate));
}

std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, SampleMaker make, int sampleRate) {
  auto clip = std::make_shared<AudioClip>(std::move(name), std::string());
  clip->make_ = std::move(make);
  clip->sampleRate_ = sampleRate;
  return clip;
}

// Runs the sample maker on the first call and then clears it, so the samples are made once and
// later calls return the stored file.
const std::string& AudioClip::bytes() const {
  if (make_) {
    bytes_ = Wav(make_(), sampleRate_);
    make_ = nullptr;
  }
  return bytes_;
}

AudioClip::~AudioClip() {
  if (chunk_) Mix().FreeChunk(chunk_);
}

// Returns the cached chunk while the same device opening lasts. A failed decode sets undecodable_
// for the life of the clip, so it is logged once and not tried again.
Mix_Chunk* AudioClip::Chunk() {
  if (!deviceOpen || undecodable_) return nullptr;
  if (chunk_ && chunkDevice_ == deviceOpening) return chunk_;
  if (chunk_) Mix().FreeChunk(chunk_);  // decoded for an earlier opening, maybe another format
  const std::string& file = bytes();
  // SDL_RWFromConstMem reads the bytes in place, so they must stay put during the decode; the
  // final 1 lets the loader close the reader.
  chunk_ = Mix().LoadWAV_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1);
  chunkDevice_ = deviceOpening;
  if (!chunk_) {
    undecodable_ = true;
    Log::Error("audio: cannot decode {}: {}", name_, SDL_GetError());
  }
  return chunk_;
}

// ---- volumes ----

void Audio::SetMasterVolume(float v) {
  S().master = std::clamp(v, 0.f, 1.f);
  ApplyVolumes();
}
void Audio::SetVolume(AudioChannel channel, float v) {
  Slot(channel) = std::clamp(v, 0.f, 1.f);
  ApplyVolumes();
}
float Audio::MasterVolume() { return S().master; }
float Audio::Volume(AudioChannel channel) { return Slot(channel); }
// Mute is applied here and leaves the stored volumes alone, so unmuting brings them back.
float Audio::EffectiveVolume(AudioChannel channel) { return S().muted ? 0.f : S().master * Slot(channel); }

void Audio::SetMuted(bool muted) {
  S().muted = muted;
  ApplyVolumes();
}
bool Audio::Muted() { return S().muted; }

// ---- device ----

bool Audio::OpenDevice() {
  if (deviceOpen) return true;
  // Each failure returns with deviceOpen still false and undoes the steps before it, so opening
  // can be tried again.
  if (!MixerLibrary::Get()) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning("audio: no audio system: {}", SDL_GetError());
    return false;
  }
  Mix().Init(MIX_INIT_OGG);
  if (Mix().OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Warning("audio: cannot open the audio device: {}", SDL_GetError());
    Mix().Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix().AllocateChannels(MIXER_CHANNELS);
  Mix().ReserveChannels(1);  // one-shots never take the music's channel
  // Both must be set before the music starts, because Chunk returns nullptr while deviceOpen is
  // false and tags what it decodes with deviceOpening.
  deviceOpen = true;
  ++deviceOpening;
  // Starts from the beginning the music chosen while the device was closed; -1 loops without end,
  // 0 plays once.
  if (S().musicClip) StartOnChannel(MUSIC_CHANNEL, S().musicClip, AudioChannel::Music, S().musicLoops ? -1 : 0);
  return true;
}

// Playback halts before the clips are let go, since that may free their chunks. musicClip is kept,
// so the next OpenDevice starts the music again.
void Audio::CloseDevice() {
  if (!deviceOpen) return;
  Mix().HaltChannel(-1);
  S().playing = {};
  Mix().CloseAudio();
  Mix().Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  deviceOpen = false;
}

bool Audio::DeviceOpen() { return deviceOpen; }

// ---- playback ----

void Audio::PlayOneShot(const std::shared_ptr<AudioClip>& clip, AudioChannel channel) {
  if (!clip) return;
  // Recorded before the device check, so silent runs and sounds dropped for lack of a channel show
  // up in RecentPlays too.
  Record(*clip, channel);
  if (!deviceOpen) return;
  ReleaseFinished();
  for (int i = MUSIC_CHANNEL + 1; i < MIXER_CHANNELS; ++i)
    if (!S().playing[i]) {
      StartOnChannel(i, clip, channel, 0);
      return;
    }
  // Every channel busy: the new sound is dropped rather than cutting another one off.
}

// The old music stops first in every case, so a null clip just means silence and replaying the
// current clip restarts it.
void Audio::PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop) {
  StopMusic();
  if (!clip) return;
  S().musicClip = clip;
  S().musicLoops = loop;
  Record(*clip, AudioChannel::Music);
  if (deviceOpen) StartOnChannel(MUSIC_CHANNEL, clip, AudioChannel::Music, loop ? -1 : 0);
}

void Audio::StopMusic() {
  if (deviceOpen) Mix().HaltChannel(MUSIC_CHANNEL);
  S().playing[MUSIC_CHANNEL].reset();
  S().musicClip.reset();
}

const AudioClip* Audio::CurrentMusic() { return S().musicClip.get(); }
const std::vector<AudioPlay>& Audio::RecentPlays() { return S().recent; }

// Halting comes first because replacing the state drops the references that keep playing clips
// alive.
void Audio::Reset() {
  if (deviceOpen) Mix().HaltChannel(-1);
  S() = {};
}

}  // namespace engine
