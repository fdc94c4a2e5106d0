/*
 * Passes a rumble's length to the page's navigator.vibrate and ignores its strength; Rumble calls
 * that function unchecked, so it needs a browser where Available is true.
 */
#include "engine/platform/WebVibration.h"

#include <emscripten.h>

namespace engine {

namespace {
// clang-format off
EM_JS(int, pipmerge_can_vibrate, (void), { return typeof navigator.vibrate === "function" ? 1 : 0; });
EM_JS(int, pipmerge_vibrate, (int milliseconds), { return navigator.vibrate(milliseconds) ? 1 : 0; });
// clang-format on
}  // namespace

bool WebVibration::Available() { return pipmerge_can_vibrate() != 0; }
bool WebVibration::Rumble(float, int milliseconds) { return pipmerge_vibrate(milliseconds) != 0; }

}  // namespace engine
