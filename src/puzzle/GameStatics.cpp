/*
 * Defines the shared animation flag, which starts out clear.
 */
#include "puzzle/GameStatics.h"

bool GameStatics::IsAnimating = false;
