// extract_json and extract_list on 10 million doubles, against a plain
// loop that formats the same doubles with the same text (Tcl's own):
// once appending to a fresh string, as a result must be fresh memory, and
// once into a buffer reused across runs, formatting alone. Prints each
// time and throughput, then the ratios to both loops.
#include <benchmark/benchmark.h>
#include <tcl.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kValues = 10'000'000;
constexpr char kLoop[] = "FormatLoop";
constexpr char kReusedLoop[] = "FormatIntoReusedBuffer";

struct Descriptor {
  int32_t codes[32];
  const void* data;
};

// The interpreter with the extension loaded, and a descriptor of one array
// of random doubles (17 significant digits, the most costly to format).
struct Setting {
  Setting() : values(kValues) {
    std::mt19937_64 random(1);
    std::uniform_real_distribution<double> spread(-1000.0, 1000.0);
    for (double& value : values) value = spread(random);
    descriptor.codes[0] = kValues;
    descriptor.codes[1] = -1;
    descriptor.data = values.data();

    Tcl_FindExecutable(nullptr);
    interp = Tcl_CreateInterp();
    const std::string load = std::string("load ") + SIEVO_LIBRARY + "; loadcommands";
    if (Tcl_Eval(interp, load.c_str()) != TCL_OK) throw std::runtime_error(Tcl_GetStringResult(interp));
    const void* address = &descriptor;
    handle = Tcl_NewByteArrayObj(reinterpret_cast<const unsigned char*>(&address), sizeof address);
    Tcl_IncrRefCount(handle);
  }

  // Runs `command handle limit` and returns its result, owned by the caller.
  Tcl_Obj* run(const char* command, int limit) {
    Tcl_Obj* words[] = {Tcl_NewStringObj(command, -1), handle, Tcl_NewIntObj(limit)};
    for (Tcl_Obj* word : words) Tcl_IncrRefCount(word);
    if (Tcl_EvalObjv(interp, 3, words, 0) != TCL_OK) throw std::runtime_error(Tcl_GetStringResult(interp));
    for (Tcl_Obj* word : words) Tcl_DecrRefCount(word);
    Tcl_Obj* result = Tcl_GetObjResult(interp);
    Tcl_IncrRefCount(result);
    Tcl_ResetResult(interp);
    return result;
  }

  std::vector<double> values;
  Descriptor descriptor{};
  Tcl_Interp* interp;
  Tcl_Obj* handle;
};

Setting& setting() {
  static Setting instance;
  return instance;
}

// The plain loop: every double's text appended to a fresh string.
void FormatLoop(benchmark::State& state) {
  Setting& s = setting();
  std::size_t length = 0;
  for (auto _ : state) {
    std::string text;
    for (double value : s.values) {
      char one[TCL_DOUBLE_SPACE];
      Tcl_PrintDouble(s.interp, value, one);
      text.append(one);
    }
    length = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(length) * state.iterations());
}

// The same into one buffer that outlives the iterations: formatting alone,
// without the cost of fresh memory.
void FormatIntoReusedBuffer(benchmark::State& state) {
  Setting& s = setting();
  std::unique_ptr<char[]> text(new char[static_cast<std::size_t>(kValues) * TCL_DOUBLE_SPACE]);
  std::size_t length = 0;
  for (auto _ : state) {
    length = 0;
    for (double value : s.values) {
      Tcl_PrintDouble(s.interp, value, text.get() + length);
      length += std::strlen(text.get() + length);
    }
    benchmark::DoNotOptimize(text.get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(length) * state.iterations());
}

// A command's result as text; `as_text` also asks for the text of a list.
void Extract(benchmark::State& state, const char* command, int limit, bool as_text) {
  Setting& s = setting();
  int length = 0;
  for (auto _ : state) {
    Tcl_Obj* result = s.run(command, limit);
    if (as_text) Tcl_GetStringFromObj(result, &length);
    benchmark::DoNotOptimize(result);
    state.PauseTiming();
    Tcl_DecrRefCount(result);
    state.ResumeTiming();
  }
  if (as_text) state.SetBytesProcessed(static_cast<int64_t>(length) * state.iterations());
}

// Console output, then each result's time as a multiple of the two loops'.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) times_[run.run_name.function_name] = run.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto loop = times_.find(kLoop);
    const auto reused = times_.find(kReusedLoop);
    if (loop == times_.end() || reused == times_.end()) return;
    std::printf("\nTime as a multiple of the loop (aim: within 1.5):\n");
    std::printf("  %-24s %12s %24s\n", "", kLoop, kReusedLoop);
    for (const auto& [name, time] : times_) {
      if (name == kLoop || name == kReusedLoop) continue;
      std::printf("  %-24s %12.2f %24.2f\n", name.c_str(), time / loop->second, time / reused->second);
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

BENCHMARK(FormatLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(FormatIntoReusedBuffer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(Extract, extract_json, "extract_json", kValues, true)
    ->Name("extract_json")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(Extract, extract_json_from_back, "extract_json", -kValues, true)
    ->Name("extract_json_from_back")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(Extract, extract_list, "extract_list", kValues, false)
    ->Name("extract_list")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(Extract, extract_list_as_text, "extract_list", kValues, true)
    ->Name("extract_list_as_text")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
