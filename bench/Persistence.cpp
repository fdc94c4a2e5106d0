// Turning the player model into save-file text and back, as every save and the start-up load do.
#include <benchmark/benchmark.h>

#include "persistence/DataGameJson.h"
#include "support/WorkCheck.h"

using persistence::DataGameJson;
using persistence::DataGameModel;

namespace {

// A model with every field in use, as a long-played save would have it.
DataGameModel FullModel() {
  DataGameModel m;
  m.point_MergeDice_Golden = 500;
  m.powerUp_Combo_2 = 35;
  m.gem_AnyCombination_3 = 12;
  for (int slot = 0; slot < 10; ++slot) {
    m.paypalRedeemVideoWatched[slot] = slot;
    // Odd slots hold -1 and even slots a value that falls with the slot: slot 0 gets 259200, slot
    // 8 gets 251200, slot 9 gets -1.
    m.paypalCurrentTime[slot] = slot % 2 ? -1 : 259200 - slot * 1000;
    m.exchangeRedeemVideoWatched[slot] = 2 * slot;
    m.exchangeCurrentTime[slot] = -1;
  }
  m.bestScore = 1234567;
  m.isTutorialDone = true;
  m.gem = 45230;
  m.paypal = 1987.25f;
  m.paypalId = "player.name@example.com";
  m.playFabLoginCustomID = "custom-id-0001";
  m.playFabToken = "Q7#K2(_M+X9A@0ZT!B4&";
  return m;
}

void BM_WriteFullModel(benchmark::State& state) {
  DataGameModel model = FullModel();
  for (auto _ : state) {
    std::string text = DataGameJson::Write(model);
    // The search expects the key and value with no space around the colon, so a change in the
    // writer's layout fails here even if the JSON stays valid.
    bench::Require(state, text.find("\"paypalId\":\"player.name@example.com\"") != std::string::npos,
                   "the text does not hold the model");
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_WriteFullModel);

void BM_ReadFullModel(benchmark::State& state) {
  // The input comes from the writer, so this benchmark also fails when Write and Read stop
  // agreeing on the format.
  std::string text = DataGameJson::Write(FullModel());
  std::string error;
  DataGameModel model = FullModel();
  for (auto _ : state) {
    auto read = DataGameJson::Read(text, error);
    // The null test comes first and guards the reads after it. Slot 9 is odd, so the last
    // comparison checks that a -1 survives the round trip.
    bench::Require(state, read && read->bestScore == model.bestScore && read->paypalId == model.paypalId &&
                              read->paypalCurrentTime[9] == model.paypalCurrentTime[9],
                   "the text did not read back into the model: " + error);
    benchmark::DoNotOptimize(read);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadFullModel);

}  // namespace
