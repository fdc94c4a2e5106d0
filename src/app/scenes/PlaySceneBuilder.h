#pragma once
// The "Play" scene: the board of 25 cells on its panel, the tray with its slot, second box and
// three power-up slots, the next-piece preview, the score and the managers of a game.

class PlaySceneBuilder {
 public:
  static void Build();
};
