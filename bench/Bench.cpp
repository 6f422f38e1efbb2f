// lumora-bench: every benchmark of bench/ registers itself; this main runs them. A benchmark that
// stops with an error (SkipWithError) fails the run, so the tests that run every benchmark see it.
#include <benchmark/benchmark.h>

#include <iostream>
#include <string>
#include <vector>

namespace {

// Shows the runs as --benchmark_format asks, and notes each benchmark that reported an error.
class ErrorNotingReporter : public benchmark::BenchmarkReporter {
 public:
  // The library keeps the default reporter (one per process); it is not ours to delete.
  ErrorNotingReporter() : m_pShown(benchmark::CreateDefaultDisplayReporter()) {}

  bool ReportContext(const Context& context) override { return m_pShown->ReportContext(context); }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.error_occurred) m_failed.push_back(run.benchmark_name() + ": " + run.error_message);
    m_pShown->ReportRuns(runs);
  }
  void Finalize() override { m_pShown->Finalize(); }

  const std::vector<std::string>& Failed() const { return m_failed; }

 private:
  benchmark::BenchmarkReporter* m_pShown;
  std::vector<std::string> m_failed;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ErrorNotingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  for (const std::string& failed : reporter.Failed())
    std::cerr << "lumora-bench: benchmark failed: " << failed << '\n';
  return reporter.Failed().empty() ? 0 : 1;
}
