#pragma once
// Counts the changes made in place to what the kept game holds that move neither the object
// tree nor a figure the keeper reads for itself: a die's level or stamp, the die a cell holds, a
// cell's merge beginning or ending. The keeper captures the game only after one of them, a
// change of the tree or of those figures, so whatever writes such a state goes through a call
// that marks it here.
#include <cstdint>

namespace puzzle {

class KeptChanges {
 public:
  static void Mark() { ++count_; }
  static uint64_t Count() { return count_; }

 private:
  static inline uint64_t count_ = 0;
};

}  // namespace puzzle
