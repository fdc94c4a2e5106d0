#include "fx/FxSdk.h"

std::string FxSdk::RUlE_URL;
std::string FxSdk::CASH_URL;
std::string FxSdk::TIME_UTL;
std::string FxSdk::SECRET;
std::string FxSdk::idfa;

void FxSdk::SetServer(const std::string& baseAddress, const std::string& signingKey) {
  std::string base = baseAddress;
  while (base.ends_with('/')) base.pop_back();
  RUlE_URL = base + "/v2/rule/get";
  CASH_URL = base + "/v2/cash/review";
  TIME_UTL = base + "/timestamp";
  SECRET = signingKey;
}
