#pragma once

namespace economy {

// Fixed numbers of the reward economy.
struct GameConstants {
  static constexpr int exchange_gem = 5000;     // gems for...
  static constexpr int exchange_paypal = 10;    // ...this many dollars
  static constexpr int paypal_processing_duration = 259200;    // seconds: 72 hours
  static constexpr int exchange_processing_duration = 259200;
  static constexpr const char* fx_ad_string = "ad_times";  // the item condition: videos that activate an order
};

}  // namespace economy
