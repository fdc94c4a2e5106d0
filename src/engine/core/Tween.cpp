#include "engine/core/Tween.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <limits>
#include <numbers>
#include <utility>

#include "engine/core/FrameRequests.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

float EaseAt(Ease ease, float t, float overshoot) {
  if (!(t > 0)) return 0;  // also NaN
  if (t >= 1) return 1;
  constexpr float PI = std::numbers::pi_v<float>;
  const float s = overshoot;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: { float u = 1 - t; return 1 - u * u * u; }
    case Ease::InOutCubic: { float u = 1 - t; return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u; }
    case Ease::InSine: return 1 - std::cos(t * PI / 2);
    case Ease::OutSine: return std::sin(t * PI / 2);
    case Ease::InOutSine: return (1 - std::cos(t * PI)) / 2;
    case Ease::InBack: return t * t * ((s + 1) * t - s);
    case Ease::OutBack: { float u = t - 1; return 1 + u * u * ((s + 1) * u + s); }
    case Ease::InOutBack: {
      const float k = s * 1.525f;  // Penner's widening so each half winds up as far as InBack
      if (t < 0.5f) { float u = 2 * t; return u * u * ((k + 1) * u - k) / 2; }
      float u = 2 * t - 2;
      return (u * u * ((k + 1) * u + k) + 2) / 2;
    }
  }
  return t;
}

namespace {

enum class Kind : uint8_t { Move, MoveLocal, Scale, Rotate, Alpha, Value, Call };

struct Tween {
  int id = 0;
  Kind kind = Kind::Call;
  Ease ease = Ease::Linear;
  bool targeted = false;  // ends when its target goes; false for free values and calls
  bool started = false;   // the delay is over and the start value has been read
  bool ignoreTimeScale = false;
  bool dead = false;      // finished or cancelled; dropped once no callback can be running
  int64_t madeInFrame = 0;
  float delay = 0;
  float duration = 0;
  float overshoot = DEFAULT_OVERSHOOT;
  double elapsed = 0;     // since the tween began advancing, delay included
  Vec2 from, to;          // scalar kinds use x
  Handle<GameObject> target;
  Handle<Component> alphaOwner;  // the component that owns alphaField
  float* alphaField = nullptr;
  std::function<void(float)> setter;  // a value tween's output
  std::function<void(float)> onUpdate;
  std::function<void()> onComplete;
};

// Same tolerance as the routines' time waits, so a tween and a wait of the same length end
// in the same frame despite float frame times.
constexpr double EPSILON = 1e-6;

struct State {
  // A deque keeps every tween in place while callbacks add more during Advance; ids only
  // grow and removal keeps order, so the list stays sorted by id.
  std::deque<Tween> list;
  int nextId = 1;
  bool advancing = false;
  bool anyDead = false;  // a tween died since the list was last compacted
};

State& S() {
  static State s;
  return s;
}

Tween* Find(int id) {
  auto& list = S().list;
  auto it = std::lower_bound(list.begin(), list.end(), id, [](const Tween& t, int v) { return t.id < v; });
  return it != list.end() && it->id == id && !it->dead ? &*it : nullptr;
}

// Every death goes through here, so that compacting skips the walk over a list where none died:
// most frames end no tween.
void Kill(Tween& t) {
  t.dead = true;
  S().anyDead = true;
}

void Compact() {
  auto& s = S();
  if (s.advancing || !s.anyDead) return;
  s.list.erase(std::remove_if(s.list.begin(), s.list.end(), [](const Tween& t) { return t.dead; }),
               s.list.end());
  s.anyDead = false;
}

bool HasTarget(const Tween& t, const GameObject* target) {
  return t.targeted && !t.dead && t.target.get() == target;
}

template <class Fn, class... Args>
void RunGuarded(const Fn& fn, Args... args) {
  try {
    fn(args...);
  } catch (const std::exception& e) {
    Log::Error("tween callback failed: {}", e.what());
  } catch (...) {
    Log::Error("tween callback failed");
  }
}

TweenRef Make(Kind kind, GameObject* target, float seconds, Vec2 to) {
  if (!target && kind != Kind::Value && kind != Kind::Call) {
    Log::Warning("tween without a target ignored");
    return {};
  }
  auto& s = S();
  Tween& t = s.list.emplace_back();
  t.id = s.nextId++;
  t.kind = kind;
  t.targeted = target != nullptr;
  if (target) t.target = target->handle();
  t.madeInFrame = Time::frameCount;
  t.duration = std::max(0.f, seconds);
  t.to = to;
  return TweenRef(t.id);
}

// Reads the start value once the delay is over.
void Begin(Tween& t, GameObject* go) {
  t.started = true;
  switch (t.kind) {
    case Kind::Move: t.from = go->transform().position(); break;
    case Kind::MoveLocal: t.from = go->transform().anchoredPosition; break;
    case Kind::Scale: t.from = go->transform().localScale; break;
    case Kind::Rotate: t.from.x = go->transform().localRotation; break;
    case Kind::Alpha: {
      Component::FadeTarget best;
      for (auto& c : go->components()) {
        const Component::FadeTarget fade = c->Fade();
        if (fade.rank > best.rank) {
          best = fade;
          t.alphaOwner = c->handle();
        }
      }
      t.alphaField = best.alpha;
      if (!t.alphaField) Log::Warning("alpha tween on \"{}\": no graphic or canvas group to fade", go->name());
      t.from.x = t.alphaField ? *t.alphaField : t.to.x;
      break;
    }
    case Kind::Value:
    case Kind::Call: break;
  }
}

// Writes the property at eased progress e; the last frame writes the end value itself.
float Apply(Tween& t, GameObject* go, float e, bool last) {
  Vec2 v = last ? t.to : Lerp(t.from, t.to, e);
  switch (t.kind) {
    case Kind::Move: go->transform().SetPosition(v); break;
    case Kind::MoveLocal: go->transform().anchoredPosition = v; break;
    case Kind::Scale: go->transform().localScale = v; break;
    case Kind::Rotate: go->transform().localRotation = v.x; break;
    case Kind::Alpha:
      if (t.alphaOwner) *t.alphaField = v.x;
      break;
    case Kind::Value:
      if (t.setter) RunGuarded(t.setter, v.x);
      return v.x;
    case Kind::Call: break;
  }
  return e;
}

void Step(Tween& t) {
  if (t.dead || t.madeInFrame == Time::frameCount) return;
  GameObject* go = t.target.get();
  if (t.targeted && (!go || go->IsDestroyed())) {
    Kill(t);
    return;
  }
  t.elapsed += t.ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime;
  if (!t.started) {
    if (t.elapsed + EPSILON < t.delay) return;
    Begin(t, go);
  }
  double run = t.elapsed - t.delay;
  bool last = run + EPSILON >= t.duration;
  float e = last ? 1.f : EaseAt(t.ease, static_cast<float>(run / t.duration), t.overshoot);
  float reported = Apply(t, go, e, last);
  if (t.onUpdate) {
    // The callback may replace its own slot; keep whichever function is there afterwards.
    auto fn = std::exchange(t.onUpdate, nullptr);
    RunGuarded(fn, reported);
    if (!t.onUpdate) t.onUpdate = std::move(fn);
  }
  if (!last || t.dead) return;
  Kill(t);
  if (auto done = std::exchange(t.onComplete, nullptr)) RunGuarded(done);
}

}  // namespace

TweenRef& TweenRef::SetDelay(float seconds) {
  if (Tween* t = Find(id_)) t->delay = std::max(0.f, seconds);
  return *this;
}

TweenRef& TweenRef::SetEase(Ease ease) {
  if (Tween* t = Find(id_)) t->ease = ease;
  return *this;
}

TweenRef& TweenRef::SetOvershoot(float overshoot) {
  if (Tween* t = Find(id_)) t->overshoot = overshoot;
  return *this;
}

TweenRef& TweenRef::OnComplete(std::function<void()> action) {
  if (Tween* t = Find(id_)) t->onComplete = std::move(action);
  return *this;
}

TweenRef& TweenRef::OnUpdate(std::function<void(float)> action) {
  if (Tween* t = Find(id_)) t->onUpdate = std::move(action);
  return *this;
}

TweenRef& TweenRef::SetIgnoreTimeScale(bool ignore) {
  if (Tween* t = Find(id_)) t->ignoreTimeScale = ignore;
  return *this;
}

bool TweenRef::valid() const { return Find(id_) != nullptr; }

TweenRef Tweens::Move(GameObject* target, Vec2 worldTo, float seconds) {
  return Make(Kind::Move, target, seconds, worldTo);
}

TweenRef Tweens::MoveLocal(GameObject* target, Vec2 anchoredTo, float seconds) {
  return Make(Kind::MoveLocal, target, seconds, anchoredTo);
}

TweenRef Tweens::Scale(GameObject* target, Vec2 to, float seconds) {
  return Make(Kind::Scale, target, seconds, to);
}

TweenRef Tweens::Rotate(GameObject* target, float localDegreesTo, float seconds) {
  return Make(Kind::Rotate, target, seconds, {localDegreesTo, 0});
}

TweenRef Tweens::Alpha(GameObject* target, float to, float seconds) {
  return Make(Kind::Alpha, target, seconds, {to, 0});
}

TweenRef Tweens::Value(GameObject* target, float from, float to, float seconds,
                       std::function<void(float)> onValue) {
  TweenRef ref = Make(Kind::Value, target, seconds, {to, 0});
  Tween* t = Find(ref.id());
  t->from = {from, 0};
  t->setter = std::move(onValue);
  return ref;
}

TweenRef Tweens::DelayedCall(float seconds, std::function<void()> action, GameObject* target) {
  return Make(Kind::Call, target, seconds, {}).OnComplete(std::move(action));
}

void Tweens::Cancel(GameObject* target) {
  if (!target) return;
  for (Tween& t : S().list)
    if (HasTarget(t, target)) Kill(t);
  Compact();
}

void Tweens::Cancel(int id) {
  if (Tween* t = Find(id)) Kill(*t);
  Compact();
}

bool Tweens::IsTweening(GameObject* target) {
  if (!target) return false;
  return std::any_of(S().list.begin(), S().list.end(), [&](const Tween& t) { return HasTarget(t, target); });
}

void Tweens::Advance() {
  auto& s = S();
  if (s.advancing) return;
  s.advancing = true;
  // Tweens made by callbacks during this pass wait for the next frame.
  const size_t n = s.list.size();
  for (size_t i = 0; i < n; ++i) Step(s.list[i]);
  s.advancing = false;
  Compact();
}

void Tweens::Reset() {
  auto& s = S();
  for (Tween& t : s.list) Kill(t);
  Compact();
}

double Tweens::SecondsUntilDue() {
  double soonest = std::numeric_limits<double>::infinity();
  for (const Tween& t : S().list) {
    if (t.dead) continue;
    // A delayed call does nothing until its time is up; a tween nothing until its delay is over.
    double wait = t.kind == Kind::Call ? t.delay + t.duration - t.elapsed : t.started ? 0 : t.delay - t.elapsed;
    wait = std::max(0.0, wait);
    soonest = std::min(soonest, t.ignoreTimeScale ? wait : FrameRequests::GameToReal(wait));
    if (soonest <= 0) return 0;
  }
  return soonest;
}

size_t Tweens::Count() {
  return static_cast<size_t>(std::count_if(S().list.begin(), S().list.end(), [](const Tween& t) { return !t.dead; }));
}

}  // namespace engine
