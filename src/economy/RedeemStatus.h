#pragma once

namespace economy {

// The states of a cash-out or exchange offer: redeemable, waiting for its activation videos,
// done for good.
enum class PaypalRedeemStatus { OK = 0, WatchVideo = 1, Congratulation = 2 };
enum class ExchangeRedeemStatus { OK = 0, WatchVideo = 1, Congratulation = 2 };

// "OK", "WatchVideo", "Congratulation", as the driver reports a cell.
template <class Status>
const char* RedeemStatusName(Status status) {
  switch (static_cast<int>(status)) {
    case 0: return "OK";
    case 1: return "WatchVideo";
    case 2: return "Congratulation";
  }
  return "Unknown";
}

}  // namespace economy
