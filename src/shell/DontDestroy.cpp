#include "shell/DontDestroy.h"

#include "engine/GameObject.h"

void DontDestroy::Start() { gameObject()->DontDestroyOnLoad(); }
