// The benchmark programs' entry point: Google Benchmark's usual run, then a failing exit status
// when any benchmark found that its work did not happen.
#include <cstdio>

#include "WorkCheck.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (bench::Misses() > 0) {
    std::fprintf(stderr, "%s: %d benchmark(s) did not do the work they measure\n", argv[0], bench::Misses());
    return 1;
  }
  return 0;
}
