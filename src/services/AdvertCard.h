#pragma once
// A full-screen advert of the desktop's publisher SDK, on the top layer above every popup: a
// rewarded video that counts down its length on a ring and offers its close button at the end
// (closing earlier asks first, and loses the reward), or an interstitial whose close button
// shows after INTERSTITIAL_CLOSE_SECONDS. The art comes from the template; this component times
// the showing and tells the SDK how it ended. Adverts run on real time: a paused game does not
// stop them.
#include <functional>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class AdvertCard : public engine::Component {
 public:
  static constexpr const char* REWARDED_TEMPLATE = "Prefabs/Adverts/Rewarded Video";
  static constexpr const char* INTERSTITIAL_TEMPLATE = "Prefabs/Adverts/Interstitial";
  static constexpr float INTERSTITIAL_CLOSE_SECONDS = 2;
  static constexpr int SORTING_ORDER = 1000;  // above every popup layer and the banner

  struct Showing {
    bool rewarded = true;
    float seconds = 5;          // a rewarded video's length
    float closesItselfAt = -1;  // seconds after which nobody's close is waited for; negative: never
  };
  struct Events {
    std::function<void(bool watchedToEnd)> closed;
    std::function<void()> clicked;
  };

  // Parts of the template; any may be missing.
  engine::Image* ring = nullptr;             // radial fill: the time still to watch
  engine::Text* secondsTxt = nullptr;        // whole seconds still to watch
  engine::GameObject* closeButton = nullptr;  // shown once the advert may be closed freely
  engine::GameObject* skipButton = nullptr;   // a rewarded video's early close, until its end
  engine::GameObject* confirmPanel = nullptr; // "Close the video? You will lose the reward."
  engine::GameObject* rewardBadge = nullptr;  // shown when a rewarded video has been watched
  engine::Text* actionTxt = nullptr;          // the call to action, answered when pressed

  void Begin(Showing showing, Events events);
  bool rewarded() const { return showing_.rewarded; }
  bool watchedToEnd() const { return showing_.rewarded && elapsed_ >= showing_.seconds; }
  bool closable() const { return elapsed_ >= ClosableAfter(); }
  bool asking() const;  // the early-close question is open
  float elapsed() const { return elapsed_; }

  void Update() override;

  // Buttons.
  void OnClose();         // the close button; early on a rewarded video it asks instead
  void OnSkip() { OnClose(); }
  void OnConfirmClose();  // yes, close and lose the reward
  void OnResume();        // no, keep watching
  void OnAction();        // the call to action: reported as a click
  // The back key (Esc, Android's back), which goes to the advert and nothing beneath it: the
  // close button's effect, except that it answers an open question with "keep watching".
  void OnBack();

 private:
  float ClosableAfter() const { return showing_.rewarded ? showing_.seconds : INTERSTITIAL_CLOSE_SECONDS; }
  void Refresh();
  void Finish();

  Showing showing_;
  Events events_;
  float elapsed_ = 0;
  bool finished_ = false;
};
