#pragma once
// The process-wide values of the game (the player model, the popup stack, single instances,
// flags) go back to their first state at every Engine::ResetAll, so tests can start the whole
// game afresh in one process. Each value registers itself where it is defined: a
// `ResetsWithProcess` beside the value, or `ProcessReset::Add` for a reset that must also act
// (wait for a writer, clear a registry).
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class ProcessReset {
 public:
  static void Add(std::function<void()> reset);
  // Every registered reset, in the order they were registered.
  static void RunAll();
  // The names of registered values that are not at their first state now.
  static std::vector<std::string> Unreset();

  // A value with its first state, registered by ResetsWithProcess.
  struct Value {
    std::string name;
    std::function<void()> reset;
    std::function<bool()> atFirstState;
  };
  static void AddValue(Value value);
};

namespace process_reset {
// Whether a value is in its first state: by ==, a function by whether it is set (functions
// cannot be compared).
template <class T>
bool Same(const T& a, const T& b) {
  return a == b;
}
template <class F>
bool Same(const std::function<F>& a, const std::function<F>& b) {
  return static_cast<bool>(a) == static_cast<bool>(b);
}
}  // namespace process_reset

// Registers a reset that acts (waits for a writer, clears a registry); define it where what it
// resets is defined.
class ResetAction {
 public:
  explicit ResetAction(std::function<void()> reset) { ProcessReset::Add(std::move(reset)); }
};

// Registers `value` to go back, at every reset, to the state it has when this is made: define
// it just after the value. `name` is how the value is reported when a reset missed it.
template <class T>
class ResetsWithProcess {
 public:
  ResetsWithProcess(T& value, std::string name) {
    auto first = std::make_shared<const T>(value);
    ProcessReset::AddValue({std::move(name), [&value, first] { value = *first; },
                            [&value, first] { return process_reset::Same(value, *first); }});
  }
};

}  // namespace engine
