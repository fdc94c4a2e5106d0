/*
 * Checks sound clips and their playback, first with no device, where plays are only recorded, then
 * on SDL's dummy driver, where the mixer channels can be inspected. A play's volume is the master
 * volume times its channel's volume, or zero while muted. Clips are made from samples, from a file
 * or from a callback that runs on first need.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/platform/Audio.h"
#include "engine/backend/Engine.h"
#include "engine/platform/MixerLibrary.h"
#include "platform/TempDataDir.h"

using namespace engine;

namespace {

const MixerLibrary& Mixer() { return *MixerLibrary::Get(); }

// The sine advances 0.05 radians per sample, so its pitch depends on the rate. A quarter second at
// 8000 Hz gives 2000 samples.
std::vector<int16_t> Tone(float seconds, int rate = 22050) {
  std::vector<int16_t> s(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(8000 * std::sin(i * 0.05));
  return s;
}

class Sound : public ::testing::Test {
 protected:
  void SetUp() override { Engine::ResetAll(); }
  void TearDown() override {
    // ResetAll leaves an open device open, so it is closed here, and the driver choice is cleared
    // for the next test.
    Audio::CloseDevice();
    unsetenv("SDL_AUDIODRIVER");
    Engine::ResetAll();
  }
};

}  // namespace

TEST_F(Sound, HeadlessPlaysAreRecordedWithTheirVolumeAndNeverOpenADevice) {
  auto click = AudioClip::FromSamples("click", Tone(0.1f), 22050);
  Audio::SetMasterVolume(0.5f);
  Audio::SetVolume(AudioChannel::Interface, 0.5f);
  Audio::SetVolume(AudioChannel::Effect, 2.0f);  // clamped
  Audio::PlayOneShot(click, AudioChannel::Interface);
  Audio::PlayOneShot(click);
  Audio::SetMuted(true);
  Audio::PlayOneShot(click);
  Audio::PlayMusic(click);

  ASSERT_EQ(Audio::RecentPlays().size(), 4u);
  // Master 0.5 times interface 0.5. The effect volume of 2 is clamped to 1, so the next play is
  // recorded at 0.5.
  EXPECT_FLOAT_EQ(Audio::RecentPlays()[0].volume, 0.25f);
  EXPECT_EQ(Audio::RecentPlays()[1].channel, AudioChannel::Effect);
  EXPECT_FLOAT_EQ(Audio::RecentPlays()[1].volume, 0.5f);
  EXPECT_FLOAT_EQ(Audio::RecentPlays()[2].volume, 0.f) << "muted";
  EXPECT_FLOAT_EQ(Audio::Volume(AudioChannel::Effect), 1.f) << "mute leaves the volumes alone";
  EXPECT_EQ(Audio::CurrentMusic(), click.get());
  EXPECT_FALSE(Audio::DeviceOpen());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

  Engine::ResetAll();
  EXPECT_TRUE(Audio::RecentPlays().empty());
  EXPECT_EQ(Audio::CurrentMusic(), nullptr);
  EXPECT_FALSE(Audio::Muted());
  EXPECT_FLOAT_EQ(Audio::MasterVolume(), 1.f);
}

TEST_F(Sound, GeneratedSamplesMakeAWaveFileAndFilesLoadOnlyWhenTheyAreSounds) {
  auto samples = Tone(0.25f, 8000);
  auto clip = AudioClip::FromSamples("tone", samples, 8000);
  SDL_AudioSpec format{};
  Uint8* pcm = nullptr;
  Uint32 len = 0;
  // SDL's own WAV reader needs no audio device.
  ASSERT_NE(SDL_LoadWAV_RW(SDL_RWFromConstMem(clip->bytes().data(), static_cast<int>(clip->bytes().size())), 1,
                           &format, &pcm, &len),
            nullptr)
      << SDL_GetError();
  EXPECT_EQ(format.freq, 8000);
  EXPECT_EQ(format.channels, 1);
  EXPECT_EQ(format.format, AUDIO_S16LSB);
  // Mono 16-bit sound takes two bytes a sample, so 2000 samples give 4000 bytes.
  ASSERT_EQ(len, samples.size() * 2);
  EXPECT_EQ(std::memcmp(pcm, samples.data(), len), 0);
  SDL_FreeWAV(pcm);

  std::string dir = FreshDataDir();
  std::ofstream(dir + "/tone.wav", std::ios::binary) << clip->bytes();
  std::ofstream(dir + "/notes.txt") << "not a sound";
  auto loaded = AudioClip::Load(dir + "/tone.wav");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->bytes(), clip->bytes());
  EXPECT_EQ(AudioClip::Load(dir + "/notes.txt"), nullptr);
  EXPECT_EQ(AudioClip::Load(dir + "/missing.ogg"), nullptr);
}

TEST_F(Sound, ADeferredClipMakesItsSamplesOnceWhenFirstNeeded) {
  int made = 0;
  auto samples = Tone(0.1f, 8000);
  auto clip = AudioClip::Deferred("later", [&] { ++made; return samples; }, 8000);
  Audio::PlayOneShot(clip);  // no device is open: nothing is decoded
  EXPECT_EQ(made, 0);
  EXPECT_EQ(clip->bytes(), AudioClip::FromSamples("now", samples, 8000)->bytes());
  // A second call must reuse the bytes already made, which leaves the count at 1.
  clip->bytes();
  EXPECT_EQ(made, 1);
}

// SDL's dummy driver stands in for a sound card: it consumes audio like a device, silently.
TEST_F(Sound, AnOpenDevicePlaysOnMixerChannelsThatFollowTheVolumes) {
  // SDL reads this variable when its audio starts, so it has to be set before OpenDevice.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_TRUE(Audio::OpenDevice());
  // Five seconds keep the tone playing while the checks below run.
  auto longTone = AudioClip::FromSamples("tone", Tone(5), 22050);
  Audio::SetVolume(AudioChannel::Effect, 0.5f);
  Audio::PlayOneShot(longTone);
  Audio::PlayMusic(longTone, true);

  EXPECT_EQ(Mixer().Playing(0), 1) << "music has its own channel";
  EXPECT_EQ(Mixer().Playing(1), 1);
  // Passing -1 asks for the volume without changing it. With a maximum of 128, the effect volume
  // of 0.5 gives 64, and halving the master later gives 32.
  EXPECT_EQ(Mixer().Volume(1, -1), MIX_MAX_VOLUME / 2);
  EXPECT_EQ(Mixer().Volume(0, -1), MIX_MAX_VOLUME);

  Audio::SetMasterVolume(0.5f);
  EXPECT_EQ(Mixer().Volume(1, -1), MIX_MAX_VOLUME / 4) << "sounds already playing follow the sliders";
  Audio::SetMuted(true);
  EXPECT_EQ(Mixer().Volume(0, -1), 0);

  Audio::StopMusic();
  EXPECT_EQ(Mixer().Playing(0), 0);
  Engine::ResetAll();
  // Channel -1 counts the playing channels together.
  EXPECT_EQ(Mixer().Playing(-1), 0) << "a reset stops every sound";
  EXPECT_TRUE(Audio::DeviceOpen());

  // Starts like a wave file but cannot be decoded, so the play must leave no channel busy.
  auto broken = std::make_shared<AudioClip>("broken", "RIFF....WAVEjunk");
  Audio::PlayOneShot(broken);
  EXPECT_EQ(Mixer().Playing(-1), 0);
}
