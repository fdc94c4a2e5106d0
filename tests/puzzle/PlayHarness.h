#pragma once
// A game in the "Play" scene for a player who has finished the tutorial.
#include <string>
#include <vector>

#include "persistence/DataGameSave.h"
#include "support/GameHarness.h"

class PlayHarness : public GameHarness {
 protected:
  void SetUp() override {
    GameHarness::SetUp();
    persistence::DataGameSave::CheckInit();
    persistence::DataGameSave::data->isTutorialDone = true;
    Ok("scene Play");
    Ok("frames 2");
  }

  // "fixture board" from 5 rows written as strings of digits, top row first.
  void Board(const std::vector<std::string>& rows) {
    std::string line = "fixture board";
    for (auto& row : rows)
      for (char c : row) line += std::string(" ") + c;
    Ok(line);
  }
  int Score() { return State()["score"].get<int>(); }
};
