#pragma once
// The keys the game answers besides typing: the back key (Esc on a desktop, the back key of an
// Android phone) and the turn key (Space or R). The backend or the driver queues presses; frame
// step 3 hands each to the handler the game set, after the pointer events of that frame.
#include <functional>
#include <vector>

namespace engine {

enum class Key { Back, Turn };

class Keys {
 public:
  static void Press(Key key);
  static void SetHandler(std::function<void(Key)> handler);
  static void Process();
  static void Reset();

 private:
  static inline std::vector<Key> queue_;
  static inline std::function<void(Key)> handler_;
};

}  // namespace engine
