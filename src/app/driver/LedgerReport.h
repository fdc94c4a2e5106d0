#pragma once
// The state's `ledger`: what the game itself recorded of its money. The cash-reward engine's
// counters as it keeps them (balance, its random and fixed parts, collections, today's cents,
// active days, accepted review ids), what this run collected by source and each cash-out with
// its item (the engine's balance moves, CashLedger), each cash-out slot's stage and processing
// countdown, the gem balance and its moves by source (GemLedger), and the full-screen
// adverts the SDK showed and saw watched to their end, by kind and placement, and the seconds
// the banner was on screen.
#include <array>
#include <nlohmann/json.hpp>

#include "fx/CashLedger.h"
#include "shell/GameManager.h"

nlohmann::ordered_json BuildLedger();

// The few figures of the ledger that move when money moves, read without building it: the
// balance, the collections by source, the cash-outs, and each cash-out slot's stage and whether
// its countdown is over. Equal marks at two looks mean those parts of the ledger are the same.
struct LedgerMarks {
  float balance = 0;
  std::array<int, fx::CashLedger::kSources> collections{};
  size_t cashOuts = 0;
  std::array<int, shell::GameManager::SLOT_COUNT> stages{};       // 0 none, 1 accepted, -1 activated
  std::array<bool, shell::GameManager::SLOT_COUNT> countdownOver{};
  bool operator==(const LedgerMarks&) const = default;
};
LedgerMarks ReadLedgerMarks();
