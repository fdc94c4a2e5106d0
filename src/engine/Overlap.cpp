/*
 * Step and Reset have empty bodies, so calling them changes nothing.
 */
#include "engine/Overlap.h"

namespace engine {

void Overlaps::Step() {}
void Overlaps::Reset() {}

}  // namespace engine
