#pragma once
// The player's progress: everything that must survive a restart. One instance lives in
// DataGameSave::data; its fields are read and written directly, in declaration order they are
// also the members of the save file.
#include <cstdint>
#include <optional>
#include <string>

#include "persistence/OrderedIntMap.h"

namespace persistence {

class DataGameModel {
 public:
  DataGameModel();

  // Scoring overrides: a non-zero value replaces the built-in number of that scoring event.
  int32_t point_PlacingOneDice = 0;
  int32_t point_MergeDice_1 = 0;
  int32_t point_MergeDice_2 = 0;
  int32_t point_MergeDice_3 = 0;
  int32_t point_MergeDice_4 = 0;
  int32_t point_MergeDice_5 = 0;
  int32_t point_MergeDice_6 = 0;
  int32_t point_MergeDice_Golden = 0;
  int32_t point_AnyCombination_1 = 0;
  int32_t point_AnyCombination_2 = 0;
  int32_t point_AnyCombination_3 = 0;
  int32_t point_Combo_1 = 0;
  int32_t point_Combo_2 = 0;
  int32_t powerUp_PlacingOneDice = 0;
  int32_t powerUp_MergeDice_1 = 0;
  int32_t powerUp_MergeDice_2 = 0;
  int32_t powerUp_MergeDice_3 = 0;
  int32_t powerUp_MergeDice_4 = 0;
  int32_t powerUp_MergeDice_5 = 0;
  int32_t powerUp_MergeDice_6 = 0;
  int32_t powerUp_MergeDice_Golden = 0;
  int32_t powerUp_AnyCombination_1 = 0;
  int32_t powerUp_AnyCombination_2 = 0;
  int32_t powerUp_AnyCombination_3 = 0;
  int32_t powerUp_Combo_1 = 0;
  int32_t powerUp_Combo_2 = 0;
  int32_t gem_MergeDice_1 = 0;
  int32_t gem_MergeDice_2 = 0;
  int32_t gem_MergeDice_3 = 0;
  int32_t gem_MergeDice_4 = 0;
  int32_t gem_MergeDice_5 = 0;
  int32_t gem_MergeDice_6 = 0;
  int32_t gem_MergeDice_Golden = 0;
  int32_t gem_AnyCombination_1 = 0;
  int32_t gem_AnyCombination_2 = 0;
  int32_t gem_AnyCombination_3 = 0;
  int32_t gem_Combo_1 = 0;
  int32_t gem_Combo_2 = 0;

  // Per cash-out / exchange slot: videos watched towards the order, and seconds of processing
  // left at the last snapshot (-1: no order in the slot).
  OrderedIntMap paypalRedeemVideoWatched;
  OrderedIntMap paypalCurrentTime;
  OrderedIntMap exchangeRedeemVideoWatched;
  OrderedIntMap exchangeCurrentTime;

  int32_t bestScore = 0;
  bool isTutorialDone = false;
  int32_t cash = 0;
  int32_t gem = 0;
  float paypal = 0;  // US cents
  int32_t amazon = 0;
  std::optional<std::string> paypalId;
  int32_t soundVolume = 1;  // 1 on, 0 off, like the two below
  int32_t vibrationVolume = 1;
  int32_t notificationVolume = 1;
  std::optional<std::string> lastLogin;  // LocalDateTime form; stamped at every save
  std::optional<std::string> playFabLoginCustomID;
  std::optional<std::string> playFabToken;

  // The balances, pushed to every gem or cash meter on screen when they change.
  int32_t Gem() const { return gem; }
  void Gem(int32_t value);
  float Paypal() const { return paypal; }
  void Paypal(float value);

  bool operator==(const DataGameModel&) const = default;
};

}  // namespace persistence
