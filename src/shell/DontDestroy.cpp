/*
 * Marks the whole object, not just this component, as persistent.
 */
#include "shell/DontDestroy.h"

#include "engine/core/GameObject.h"

void DontDestroy::Start() { gameObject()->DontDestroyOnLoad(); }
