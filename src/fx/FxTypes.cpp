/*
 * Spells the pick condition and cash type enumerators as text; a pick condition outside the four
 * named ones gives "unknown".
 */
#include "fx/FxTypes.h"

namespace fx {

const char* ToString(PickCondition pickCondition) {
  switch (pickCondition) {
    case PickCondition::ad: return "ad";
    case PickCondition::direct: return "direct";
    case PickCondition::doubleRule: return "doubleRule";
    case PickCondition::nopop: return "nopop";
  }
  return "unknown";
}

// Two-way choice: a value that is not fixType reads as "randomType".
const char* ToString(CashType cashType) {
  return cashType == CashType::fixType ? "fixType" : "randomType";
}

}  // namespace fx
