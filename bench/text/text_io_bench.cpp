// Reading and writing model text: a 10 MB file of node and arc records, read
// term by term and written back quoted with the float rule, as the model
// files are.  Prints the speed of each way in bytes per second.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "text/code_stream.h"
#include "text/command_words.h"
#include "text/operators.h"
#include "text/reader.h"
#include "text/writer.h"

namespace eng {
namespace {

constexpr std::size_t target_size = 10u << 20;

std::string identifier(const char* kind, int n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%05d", kind, n);
    return buf;
}

// Records in the shape of model text: identifiers, classes, Key=Value
// lists, coordinates as integers and floats, quoted captions and equations.
const std::string& model_text() {
    static const std::string text = [] {
        std::mt19937 rng(11);
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        static const char* classes[] = {"compartment", "variable", "submodel", "flow_node", "cloud"};
        static const char* captions[] = {"'Population'", "'birth rate'", "cafX9b", "'X9bt\\xb0'", "'don''t'"};
        std::string out = "source(program='RYN',version= 9.4,date='Sun Dec 13 05:05:49 GMT 2026').\n\n";
        int n = 1;
        while (out.size() < target_size) {
            out += "node(" + identifier("node", n) + "," + classes[pick(5)] + ",[";
            for (int k = pick(4); k-- > 0;) out += identifier("node", n + 1 + k) + (k ? "," : "");
            out += "],[caption=" + std::string(captions[pick(5)]) + ",equation=(" + identifier("x", pick(99)) +
                   "* 2.5+rate^2)/ 3.0,units=[kg= 1.0,s= -1.0],complete=true],[bounding_box=[";
            out += std::to_string(pick(800)) + "," + std::to_string(pick(600)) + "," + std::to_string(pick(800)) +
                   "," + std::to_string(pick(600)) + "],caption_offset=[ " + std::to_string(pick(50)) + ".25, -" +
                   std::to_string(pick(50)) + ".5]]).\n";
            out += "arc(" + identifier("arc", n) + "," + identifier("node", n) + "," + identifier("node", n + 1) +
                   ",flow,[attached=[],colour='Dark Blue',label='a b'],[curve=[ 10.5, 20.25, 1.0e+20]]).\n";
            ++n;
        }
        return out;
    }();
    return text;
}

void read_all(CodeStream& stream, std::vector<Term>& terms) {
    static const Atom end_of_file("end_of_file");
    TermReader reader(stream);
    for (;;) {
        Term t = reader.read().term;
        if (t.is_atom(end_of_file)) return;
        terms.push_back(std::move(t));
    }
}

// Each run frees what the run before it read; glibc would hand those pages
// back to the system and fault them in again, and the runs would measure the
// kernel.  Keep the heap instead, as a running engine does.
void keep_heap() {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_TOP_PAD, 64 << 20);
}

void ReadModelText(benchmark::State& state) {
    keep_heap();
    set_up_initial_state();
    const std::string& text = model_text();
    std::size_t records = 0;
    {
        // One read before the runs, so that they find the heap grown.
        CodeStream warm(text);
        std::vector<Term> terms;
        read_all(warm, terms);
        records = terms.size();
    }
    for (auto _ : state) {
        // Loading the text and freeing what was read are not reading.
        state.PauseTiming();
        std::optional<CodeStream> stream(std::in_place, text);
        std::vector<Term> terms;
        terms.reserve(records);
        state.ResumeTiming();
        read_all(*stream, terms);
        state.PauseTiming();
        records = terms.size();
        std::vector<Term>().swap(terms);
        stream.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["records"] = static_cast<double>(records);
}

void WriteModelText(benchmark::State& state) {
    keep_heap();
    set_up_initial_state();
    CodeStream stream(model_text());
    std::vector<Term> terms;
    read_all(stream, terms);
    const WriteOptions options{true, false, portray};
    std::size_t size = 0;
    std::string out;  // one buffer for all runs, as a writer that flushes to a file keeps one
    for (auto _ : state) {
        out.clear();
        for (const Term& t : terms) {
            write_term(out, t, options);
            end_record(out);
            out.push_back('\n');
        }
        size = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

BENCHMARK(ReadModelText)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(WriteModelText)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace eng

BENCHMARK_MAIN();
