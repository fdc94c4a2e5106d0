/*
 * Times one full-screen advert from Begin to Finish and keeps its parts in step with the elapsed
 * time. Update adds real time while no question is open, and Refresh derives the ring, the seconds
 * text and the buttons from it. The close buttons and the self-close limit end in Finish, which
 * reports whether a rewarded video was watched to its end.
 */
#include "services/AdvertCard.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/core/FrameRequests.h"

namespace {
void Show(engine::GameObject* part, bool shown) {
  // Refresh runs every frame until the end, so parts already in the wanted state are left alone.
  if (part && part->activeSelf() != shown) part->SetActive(shown);
}
}  // namespace

void AdvertCard::Begin(Showing showing, Events events) {
  showing_ = showing;
  events_ = std::move(events);
  elapsed_ = 0;
  finished_ = false;
  Show(confirmPanel, false);
  Refresh();
}

bool AdvertCard::asking() const { return confirmPanel && confirmPanel->activeSelf(); }

void AdvertCard::Update() {
  if (finished_) return;
  // The video stands still, and the window may rest, while the player is asked whether to
  // leave it.
  if (!asking()) {
    elapsed_ += engine::Time::unscaledDeltaTime;
    engine::FrameRequests::Next();  // the video plays and its countdown runs
  }
  Refresh();
  if (showing_.closesItselfAt >= 0 && elapsed_ >= showing_.closesItselfAt) Finish();
}

void AdvertCard::Refresh() {
  // For a 5 s video at 3.2 s, 1.8 s are left: the ring is 0.36 full and the text, rounded up,
  // reads 2.
  const float left = std::max(0.f, ClosableAfter() - elapsed_);
  if (ring) ring->fillAmount = showing_.rewarded ? left / std::max(showing_.seconds, 0.001f) : 0.f;
  if (secondsTxt) {
    std::string text = std::to_string(static_cast<int>(std::ceil(left)));
    if (secondsTxt->text != text) secondsTxt->text = std::move(text);  // relaid only when it changes
  }
  Show(closeButton, closable());
  Show(skipButton, showing_.rewarded && !closable());
  Show(rewardBadge, watchedToEnd());
  if (closable()) Show(confirmPanel, false);
}

void AdvertCard::OnClose() {
  if (finished_) return;
  if (closable()) return Finish();
  if (showing_.rewarded) Show(confirmPanel, true);
}

void AdvertCard::OnConfirmClose() {
  if (!finished_ && asking()) Finish();
}

void AdvertCard::OnResume() { Show(confirmPanel, false); }

void AdvertCard::OnBack() {
  if (asking())
    OnResume();
  else
    OnClose();
}

void AdvertCard::OnAction() {
  if (finished_) return;
  if (actionTxt) actionTxt->text = "YOU'RE PLAYING IT!";
  if (events_.clicked) events_.clicked();
}

void AdvertCard::Finish() {
  // Set before the callback, so no later Update or close press can report the end again.
  finished_ = true;
  if (events_.closed) events_.closed(watchedToEnd());
}
