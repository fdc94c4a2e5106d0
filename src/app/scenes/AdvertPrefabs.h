#pragma once
// The templates of the desktop publisher SDK's adverts, which promote Pipmerge itself: the
// rewarded video, the interstitial and the banner strip.
class AdvertPrefabs {
 public:
  static void Register();
};
