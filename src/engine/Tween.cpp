/*
 * Advance and Reset have empty bodies, so calling them changes nothing.
 */
#include "engine/Tween.h"

namespace engine {

void Tweens::Advance() {}
void Tweens::Reset() {}

}  // namespace engine
