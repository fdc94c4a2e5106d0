#include "app/art/SoundArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <vector>

#include "engine/core/GameObject.h"
#include "shell/Sounds.h"

using shell::Sounds;

namespace {
using Samples = std::vector<float>;
constexpr float kRate = SoundArt::kSampleRate;
constexpr float kTau = 2 * std::numbers::pi_v<float>;

// A note gliding from `from` to `to` Hz, with a soft attack and an exponential decay; `bright`
// mixes in a third harmonic for a rounder, bell-like tone.
void AddNote(Samples& out, float at, float seconds, float from, float to, float gain, float decay,
             float bright = 0.f) {
  size_t start = static_cast<size_t>(at * kRate), count = static_cast<size_t>(seconds * kRate);
  if (out.size() < start + count) out.resize(start + count, 0.f);
  float phase = 0;
  for (size_t i = 0; i < count; ++i) {
    float t = static_cast<float>(i) / kRate, u = t / seconds;
    phase += kTau * (from + (to - from) * u) / kRate;
    float envelope = std::min(1.f, t / 0.004f) * std::exp(-decay * t) * (1 - u);
    out[start + i] += gain * envelope * (std::sin(phase) + bright * std::sin(3 * phase) / 3);
  }
}

// The clip's samples are synthesised the first time it plays.
std::shared_ptr<engine::AudioClip> Clip(const char* name, std::function<Samples()> synthesise) {
  auto make = [synthesise = std::move(synthesise)] {
    Samples s = synthesise();
    std::vector<int16_t> pcm(s.size());
    std::transform(s.begin(), s.end(), pcm.begin(),
                   [](float v) { return static_cast<int16_t>(std::clamp(v, -1.f, 1.f) * 32000.f); });
    return pcm;
  };
  return engine::AudioClip::Deferred(name, std::move(make), SoundArt::kSampleRate);
}

struct Note {
  float at, seconds, from, to, gain, decay;
};

std::function<Samples()> Effect(std::initializer_list<Note> notes) {
  return [list = std::vector<Note>(notes)] {
    Samples s;
    for (const Note& n : list) AddNote(s, n.at, n.seconds, n.from, n.to, n.gain, n.decay, 0.4f);
    return s;
  };
}

// Sixteen beats in C major pentatonic over a two-chord bass; loops without a seam because every
// note has died away before the loop's end.
Samples Music() {
  constexpr float beat = 60.f / 104.f;
  static constexpr float melody[16] = {523.3f, 659.3f, 784.f, 659.3f, 587.3f, 784.f, 880.f, 784.f,
                                       659.3f, 784.f, 1046.5f, 880.f, 784.f, 659.3f, 587.3f, 523.3f};
  static constexpr float bass[4] = {130.8f, 110.f, 87.3f, 98.f};
  Samples s(static_cast<size_t>(16 * beat * kRate), 0.f);
  for (int i = 0; i < 16; ++i) AddNote(s, i * beat, beat * 0.95f, melody[i], melody[i], 0.16f, 3.f, 0.6f);
  for (int i = 0; i < 4; ++i) AddNote(s, i * 4 * beat, beat * 3.9f, bass[i], bass[i], 0.18f, 0.8f, 0.3f);
  s.resize(static_cast<size_t>(16 * beat * kRate));
  return s;
}
}  // namespace

std::function<void()> SoundArt::WithClick(std::function<void()> action) {
  return [action = std::move(action)] {
    Sounds::Play(&Sounds::BtnClicked);
    if (action) action();
  };
}

void SoundArt::AddSounds() {
  if (Sounds::Instance()) return;
  engine::GameObject* holder = engine::GameObject::Create("Sounds");
  holder->SetActive(false);  // persistence is set before the singleton registers
  auto* sounds = holder->AddComponent<Sounds>();
  sounds->IsPersistence = true;
  sounds->BtnClicked = Clip("BtnClicked", Effect({{0, 0.06f, 1400, 900, 0.5f, 60}}));
  sounds->Pick = Clip("Pick", Effect({{0, 0.09f, 620, 930, 0.45f, 30}}));
  // A soft low knock, then a short ring: the die has settled into its cell.
  sounds->Drop = Clip("Drop", Effect({{0, 0.1f, 260, 170, 0.55f, 30}, {0.03f, 0.14f, 880, 880, 0.22f, 26}}));
  sounds->Wrong = Clip("Wrong", Effect({{0, 0.12f, 220, 180, 0.5f, 12}, {0.13f, 0.16f, 200, 150, 0.5f, 12}}));
  sounds->Swap = Clip("Swap", Effect({{0, 0.12f, 500, 760, 0.4f, 20}, {0.07f, 0.12f, 760, 560, 0.3f, 20}}));
  sounds->Collect = Clip("Collect", Effect({{0, 0.3f, 1046.5f, 1046.5f, 0.35f, 9},
                                            {0.08f, 0.3f, 1318.5f, 1318.5f, 0.35f, 9},
                                            {0.16f, 0.4f, 1568, 1568, 0.35f, 7}}));
  // A bright bell arpeggio up to the top C, with a shimmer an octave over it that rings on: the
  // golden merge.
  sounds->GoldenChime = Clip("GoldenChime", Effect({{0, 0.5f, 1046.5f, 1046.5f, 0.3f, 6},
                                                    {0.07f, 0.5f, 1318.5f, 1318.5f, 0.3f, 6},
                                                    {0.14f, 0.55f, 1568, 1568, 0.3f, 5},
                                                    {0.21f, 1.1f, 2093, 2093, 0.32f, 3.5f},
                                                    {0.26f, 1.0f, 4186, 4186, 0.08f, 4}}));
  sounds->Sfx_Show_Popup = Clip("Sfx_Show_Popup", Effect({{0, 0.16f, 420, 1000, 0.4f, 14}}));
  sounds->Sfx_Hide_Popup = Clip("Sfx_Hide_Popup", Effect({{0, 0.16f, 900, 380, 0.4f, 14}}));
  sounds->Music_Main = Clip("Music_Main", Music);
  holder->SetActive(true);
}
