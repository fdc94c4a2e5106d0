#pragma once
// What the player sees on screen, read from the game as its driver state reports it (the state's
// `advert`, `popups` and `alerts`) but without building and parsing the whole state, which a
// player waiting on a video would otherwise do ten times a second.
#include <string>

namespace sim {

class OnScreen {
 public:
  static bool Advert();                               // a full-screen advert plays
  static bool Popup(const std::string& className);    // a popup of that class is shown
  static bool Alert();                                // a native alert waits for its button
};

}  // namespace sim
