#pragma once
// When the next frame is needed, so a window can sleep while nothing moves. The routines' time
// waits and the tweens' delays answer for themselves; a component that counts time in its
// per-frame step says here when it next needs a frame. Requests last for the frame they are
// made in: a component that keeps counting asks again in every Update.
namespace engine {

class FrameRequests {
 public:
  static void Next();                           // the very next frame
  static void AfterGameSeconds(double seconds);  // game time: never, while the time scale is 0
  static void AfterRealSeconds(double seconds);

  // Real seconds from the current frame until one is needed (requests, routines and tweens):
  // 0 for the next frame, infinity when nothing waits on time.
  static double SecondsUntilDue();
  // Real seconds that `gameSeconds` of game time take at the current time scale.
  static double GameToReal(double gameSeconds);

  static void BeginFrame();  // forgets the previous frame's requests
  static void Reset();
};

}  // namespace engine
