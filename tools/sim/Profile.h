#pragma once
// How a kind of player behaves, read from a JSON file (assets/sim/casual.json and engaged.json
// are examples). Every member is optional; a missing one keeps the default below.
#include <string>

namespace sim {

struct Profile {
  std::string name = "default";
  double skill = 0.7;               // chance of a thought-out move (else a hasty one), from 0 to 1
  double errorRate = 0.02;          // share of drops fumbled onto a taken cell
  double thinkSeconds = 2.5;        // mean time before each move
  double collectGift = 0.6;         // chance to collect a gift by watching its video
  double watchToEnd = 0.9;          // chance that a started video is watched to its end
  double watchActivation = 0.5;     // chance to watch a cash-out offer's activation video when offered
  double exchangeGems = 0.5;        // chance to exchange gems for cash once enough are held
  double redeemOffer = 0.8;         // chance to redeem a cash-out offer once it can be afforded
  double sessionMinutes = 12;       // mean length of a play session, which ends by quitting the game
  double breakMinutes = 90;         // mean pause between two sessions of a day (the game is not running)
  double sessionsPerDay = 5;        // sessions at most in a day; then the player sleeps
  double firstHour = 8;             // hour of the day (UTC) the player's day begins, from 0 to 24
  double lastHour = 23;             // no session starts after this hour; the next begins the next day
  // What advertisers pay for this kind of player, dollars per 1,000 impressions (the command
  // line's --ecpm-… win).
  double ecpmRewarded = 10;
  double ecpmInterstitial = 6;
  double ecpmBanner = 0.5;

  // Reads `path`; false with `error` naming the file and the reason (an unknown key among them).
  static bool Load(const std::string& path, Profile& out, std::string& error);
};

}  // namespace sim
