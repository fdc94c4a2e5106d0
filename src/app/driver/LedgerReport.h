#pragma once
// The state's `ledger`: what the game itself recorded of its money. The cash-reward engine's
// counters as it keeps them (balance, its random and fixed parts, collections, today's cents,
// active days, accepted review ids), what this run collected by source and each cash-out with
// its item (the engine's balance moves, CashLedger), each cash-out slot's stage and processing
// countdown, the gem balance, and the full-screen
// adverts the SDK showed and saw watched to their end, by kind and placement, and the seconds
// the banner was on screen.
#include <nlohmann/json.hpp>

nlohmann::ordered_json BuildLedger();
