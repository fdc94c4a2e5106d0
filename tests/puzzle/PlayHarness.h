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
    DataGameSave::CheckInit();
    DataGameSave::data->isTutorialDone = true;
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
  std::vector<std::string> BoardRows() {
    std::vector<std::string> rows;
    const nlohmann::json state = State();
    for (auto& row : state["board"]) {
      std::string s;
      for (auto& v : row) s += std::to_string(v.get<int>());
      rows.push_back(s);
    }
    return rows;
  }
  int Score() { return State()["score"].get<int>(); }
};
