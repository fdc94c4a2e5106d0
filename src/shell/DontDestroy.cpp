/*
 * Asks the engine, in Start, to keep its object through scene loads.
 */
#include "shell/DontDestroy.h"

#include "engine/core/GameObject.h"

namespace shell {

void DontDestroy::Start() { gameObject()->DontDestroyOnLoad(); }

}  // namespace shell
