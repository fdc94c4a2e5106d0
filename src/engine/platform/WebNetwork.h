#pragma once
// The browser's answer to whether there is a connection: the browser says it is online
// (navigator.onLine) and no request of the game's failed for want of one since. A fetch that
// reaches no server (or times out) marks the connection lost; the next one that gets an answer,
// or the browser's "online" event, clears the mark. The cash features ask it before they send
// anything, so offline they say they need the internet, as a phone app's do.
namespace engine {

class WebNetwork {
 public:
  // Makes it the game's network reachability (Network::IsReachable).
  static void Install();
  static bool Reachable();
};

}  // namespace engine
