/*
 * Keeps the one shared SDK object in a lazily filled slot that a process reset empties, and
 * formats SDK errors as text.
 */
#include "services/PublisherSdk.h"

#include "engine/core/ProcessReset.h"
#include "services/LocalPublisherSdk.h"

namespace {
std::shared_ptr<PublisherSdk>& Installed() {
  static std::shared_ptr<PublisherSdk> sdk;
  return sdk;
}
const engine::ResetAction reset{[] { Installed().reset(); }};
}  // namespace

std::string PublisherError::ToString() const {
  return "domain: " + domain + " (" + std::to_string(domainCode) + ") " + domainMessage + ", client: " +
         std::to_string(clientCode) + " " + clientMessage + (exception.empty() ? "" : ", exception: " + exception);
}

// The reference is borrowed from the slot: Install or a reset may free the object behind it.
PublisherSdk& PublisherSdk::Instance() {
  if (!Installed()) Installed() = std::make_shared<LocalPublisherSdk>();
  return *Installed();
}

void PublisherSdk::Install(std::shared_ptr<PublisherSdk> sdk) { Installed() = std::move(sdk); }
