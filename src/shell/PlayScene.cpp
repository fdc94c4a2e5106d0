#include "shell/PlayScene.h"

#include "puzzle/Tile.h"

void PlayScene::Start() { Tile::ClearHoverList(); }
