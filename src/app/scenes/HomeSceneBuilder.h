#pragma once
// The "Home" scene: the balances, the logo, the best score, the big play button and the
// settings, share, gem and PayPal buttons.

class HomeSceneBuilder {
 public:
  static void Build();
};
