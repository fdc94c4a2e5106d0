/*
 * Feeds the device model and pixel size to FitReso, whose flags other components read.
 */
#include "shell/FitResoLoading.h"

#include "engine/platform/Device.h"
#include "shell/FitReso.h"

void FitResoLoading::Start() {
  FitReso::Classify(engine::Device::Model(), static_cast<float>(engine::Device::ScreenWidth()),
                    static_cast<float>(engine::Device::ScreenHeight()));
}
