#include "engine/backend/IdleSchedule.h"

#include <algorithm>

#include "engine/core/FrameRequests.h"
#include "engine/platform/Http.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void IdleSchedule::FrameDone(bool active) { quietFrames_ = active ? 0 : std::min(quietFrames_ + 1, kSettleFrames); }

double IdleSchedule::WaitSeconds() const {
  // A reply is polled for every frame; a held pointer is a gesture under way.
  if (quietFrames_ < kSettleFrames || Http::InFlight() > 0 || EventSystem::Get().IsPointerDown()) return 0;
  return std::min(FrameRequests::SecondsUntilDue(), kLongestWait);
}

}  // namespace engine
