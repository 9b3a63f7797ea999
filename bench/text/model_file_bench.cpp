// Reading and writing a model file on disk the way model files go: the
// file's bytes, converted from UTF-8 into the internal encoding, read term
// by term through a code stream; then every record written back quoted,
// converted to UTF-8, into a file written whole.  Prints MB/s each way:
// first_read_MB/s is a fresh engine's first read of the file, timed once
// before any benchmark runs, when every name of the file is met for the
// first time as it is when a model is loaded into an engine just started;
// read_MB/s is the reads that follow, which find the names already there.
//
// The file is made by the data generator of model text, by default at
// /tmp/model_text.pl; MODEL_TEXT_FILE names another.  For example:
//   python3 gen_model_text.py 50000 /tmp/model_text.pl
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "text/code_stream.h"
#include "text/file_streams.h"
#include "helpers/engine_path.h"
#include "text/internal_encoding.h"
#include "text/operators.h"
#include "text/reader.h"
#include "text/record_writing.h"

namespace eng {
namespace {

// The file's path as the engine takes it.
std::string model_file() {
    const char* named = std::getenv("MODEL_TEXT_FILE");
    return engine_path(named && *named ? named : "/tmp/model_text.pl");
}

std::string system_path(const std::string& path) { return all_ttfn_to_utf8_or_raise(path); }

double megabytes(std::size_t bytes) { return static_cast<double>(bytes) / 1e6; }

// Every record of the file, read as a model file is read.  False when the
// file is missing or not UTF-8.
bool read_model_file(const std::string& path, std::vector<Term>& records) {
    static const Atom end_of_file("end_of_file");
    std::ifstream file(system_path(path), std::ios::binary);
    if (!file) return false;
    std::optional<CodeStream> stream = reopen_stream_internally_formatted(file);
    if (!stream) return false;
    ReadOptions options;
    options.source = path;
    TermReader reader(*stream, options);
    for (;;) {
        Term t = reader.read().term;
        if (t.is_atom(end_of_file)) break;
        records.push_back(std::move(t));
    }
    close_internally_formatted_stream(*stream);
    return true;
}

void write_model_file(const std::string& path, const std::vector<Term>& records) {
    FileOutput out(path, FileOutput::Mode::whole);
    for (const Term& t : records) export_with_breaks(out, t);
    out.close();
}

// A fresh engine's first read, in seconds: empty when the file could not
// be read.  Google Benchmark calls a benchmark function several times, so
// a read timed inside one would find the names of the calls before it.
std::optional<double> first_read_seconds;
std::size_t record_count = 0;

void time_first_read() {
    set_up_initial_state();
    std::vector<Term> records;
    const auto start = std::chrono::steady_clock::now();
    if (!read_model_file(model_file(), records)) return;
    first_read_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    record_count = records.size();
}

void BM_ReadModelFile(benchmark::State& state) {
    set_up_initial_state();
    const std::string path = model_file();
    std::error_code ec;
    const auto size = static_cast<std::size_t>(std::filesystem::file_size(system_path(path), ec));
    if (ec || !first_read_seconds) {
        state.SkipWithError(("no model text at " + path + "; make it with gen_model_text.py").c_str());
        return;
    }
    std::vector<Term> records;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Term>().swap(records);  // freeing is not reading
        records.reserve(record_count);
        state.ResumeTiming();
        read_model_file(path, records);
    }
    state.counters["records"] = static_cast<double>(records.size());
    state.counters["file_MB"] = megabytes(size);
    state.counters["first_read_MB/s"] = megabytes(size) / *first_read_seconds;
    state.counters["read_MB/s"] = benchmark::Counter(megabytes(size) * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadModelFile)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_WriteModelFile(benchmark::State& state) {
    set_up_initial_state();
    const std::string path = model_file();
    std::vector<Term> records;
    if (!read_model_file(path, records)) {
        state.SkipWithError(("no model text at " + path + "; make it with gen_model_text.py").c_str());
        return;
    }
    const std::string copy = path + ".written";
    std::size_t size = 0;
    for (auto _ : state) {
        write_model_file(copy, records);
        state.PauseTiming();
        size = static_cast<std::size_t>(std::filesystem::file_size(system_path(copy)));
        state.ResumeTiming();
    }
    std::filesystem::remove(system_path(copy));
    state.counters["records"] = static_cast<double>(records.size());
    state.counters["written_MB"] = megabytes(size);
    state.counters["write_MB/s"] = benchmark::Counter(megabytes(size) * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WriteModelFile)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
}  // namespace eng

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    eng::time_first_read();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
