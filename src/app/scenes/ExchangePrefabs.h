#pragma once
// Templates of the gem exchange and the invite popup.
class ExchangePrefabs {
 public:
  static void Register();
};
