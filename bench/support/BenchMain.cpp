// The benchmark programs' entry point: Google Benchmark's usual run and output, then a failing
// exit status when any benchmark stopped with an error (SkipWithError, as bench::Require does)
// because its work did not happen.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Shows the runs as the --benchmark_format flag asks, and counts those that stopped with an error.
class ErrorCountingReporter : public benchmark::BenchmarkReporter {
 public:
  ErrorCountingReporter() : shown_(benchmark::CreateDefaultDisplayReporter()) {}
  bool ReportContext(const Context& context) override { return shown_->ReportContext(context); }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) errors += run.error_occurred ? 1 : 0;
    shown_->ReportRuns(runs);
  }
  void Finalize() override { shown_->Finalize(); }

  int errors = 0;

 private:
  std::unique_ptr<benchmark::BenchmarkReporter> shown_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ErrorCountingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (reporter.errors > 0) {
    std::fprintf(stderr, "%s: %d benchmark(s) did not do the work they measure\n", argv[0], reporter.errors);
    return 1;
  }
  return 0;
}
