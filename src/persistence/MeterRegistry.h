#pragma once
// The meters on screen that show a balance. The player model pushes every change of a balance
// to all of them; a meter joins while it is active and leaves when it is disabled or destroyed.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace persistence {

template <class T>
class Meter {
 public:
  virtual void UpdateValue(T value, std::function<void()> onDone) = 0;

 protected:
  ~Meter() = default;
};

template <class T>
class MeterRegistry {
 public:
  static void Join(Meter<T>* meter) {
    if (!Contains(meter)) S().members.push_back({meter, ++S().joins});
  }
  static void Leave(Meter<T>* meter) {
    std::erase_if(S().members, [meter](const Member& m) { return m.meter == meter; });
  }
  static bool Contains(const Meter<T>* meter) {
    return std::any_of(S().members.begin(), S().members.end(), [meter](const Member& m) { return m.meter == meter; });
  }

  // Every meter once, in joining order. A meter may make others leave or join while it
  // updates (a scene change): the loop walks a snapshot and calls only members still present
  // from before the loop, so a new meter at a freed meter's address is not mistaken for it.
  static void UpdateAll(T value) {
    auto snapshot = S().members;
    for (const Member& m : snapshot) {
      bool present = std::any_of(S().members.begin(), S().members.end(),
                                 [&](const Member& live) { return live.meter == m.meter && live.join == m.join; });
      if (present) m.meter->UpdateValue(value, nullptr);
    }
  }

  static void Clear() { S().members.clear(); }

 private:
  struct Member {
    Meter<T>* meter;
    uint64_t join;  // which joining this is, unique for the life of the process
  };
  struct State {
    std::vector<Member> members;
    uint64_t joins = 0;
  };
  static State& S() {
    static State s;
    return s;
  }
};

using GemMeter = Meter<int32_t>;
using CashMeter = Meter<float>;
using GemMeters = MeterRegistry<int32_t>;
using CashMeters = MeterRegistry<float>;

}  // namespace persistence
