#pragma once
// Every benchmark checks, inside its own loop, that the work it names really happened (the
// chain scored, the frame was drawn, the text read back). A miss stops that benchmark with the
// reason, and the program ends with a failing exit status (see BenchMain.cpp), so a benchmark
// that quietly times idle frames fails its smoke run in the test command.
#include <benchmark/benchmark.h>

#include <string>

namespace bench {

// True when `happened`; otherwise marks the benchmark failed with `what` (the loop ends after
// this iteration) and answers false, so the caller can stop touching state that is not there.
inline bool Require(benchmark::State& state, bool happened, const std::string& what) {
  if (happened) return true;
  if (!state.error_occurred()) state.SkipWithError(what.c_str());
  return false;
}

}  // namespace bench
