#pragma once

namespace shell {

// Speed factors of the popup animations; higher is faster.
class PopupConstants {
 public:
  static constexpr float TIME_MULTIPLY_APPEAR = 3.0f;
  static constexpr float TIME_MULTIPLY_DISAPPEAR = 2.0f;
  static constexpr float TIME_MULTIPLY_HOME_BUTTON_APPEAR = 2.5f;
  static constexpr float TIME_MULTIPLY_HOME_BUTTON_DISAPPEAR = 1.5f;
};

}  // namespace shell
