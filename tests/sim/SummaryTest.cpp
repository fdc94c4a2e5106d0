// The summary's printed table: what an operator reads first.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "Summary.h"

namespace {

// Every row of figures keeps its label apart from its number, the longest labels too.
TEST(SummaryTable, EveryFigureStandsApartFromItsLabel) {
  std::vector<sim::PlayerResult> players(2);
  for (int i = 0; i < 2; ++i) {
    players[i].index = i;
    players[i].configTag = "base";
    players[i].playedHours = 1;
    players[i].activeDays = 1;
    players[i].videosShown = 10 + i;
    players[i].offerReachedHours.assign(sim::kOfferCount, -1);
  }
  sim::RunInfo info;
  info.config = "rules.json";
  info.players = 2;
  info.hours = 1;
  info.ecpm = {10, 6, 0.5};
  std::istringstream table(sim::Summary(info, players).Table());
  const std::regex row(R"(^  [A-Za-z]+ {2,}-?[0-9][0-9.]*  \(95% .*\)$)");
  int rows = 0;
  for (std::string line; std::getline(table, line);) {
    if (line.find("(95% ") == std::string::npos) continue;
    ++rows;
    EXPECT_TRUE(std::regex_match(line, row)) << line;
  }
  EXPECT_GT(rows, 0);
}

}  // namespace
