/*
 * Passes the device's model and pixel size to FitReso, whose flags keep their defaults until then.
 */
#include "shell/FitResoLoading.h"

#include "engine/platform/Device.h"
#include "shell/FitReso.h"

namespace shell {

void FitResoLoading::Start() {
  FitReso::Classify(engine::Device::Model(), static_cast<float>(engine::Device::ScreenWidth()),
                    static_cast<float>(engine::Device::ScreenHeight()));
}

}  // namespace shell
