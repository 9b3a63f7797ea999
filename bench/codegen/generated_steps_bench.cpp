// Speed of a generated program against the same equations written by
// hand: the submodel Cell standing 10,000 times, each with a stock Level
// of 100 draining by Drain = 0.1 * Level into a cloud of its own.  The
// program is built by compile/4 with a scripted front end, compiled with
// g++ -O2 against the stand-in run-time and stepped through its entry
// points (update, then evaluation); the hand-written loop does the same
// Euler step over an array.  An iteration is one run of 500 steps from the
// initial values; the hand-written benchmark reports its time per step,
// the generated one the best time per step of both, measured in turn, and
// their ratio.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "compiler/build_driver.h"
#include "helpers/command_output.h"
#include "helpers/engine_path.h"
#include "helpers/instant_front_end.h"
#include "helpers/model_maker.h"
#include "model/change_log.h"
#include "model/database.h"

namespace eng {
namespace {

constexpr int64_t cells = 10000;
constexpr double dt = 0.1;

Term make_model() {
    empty_tree(Term::atom("dummy"));
    clear_database();
    ModelMaker m;
    const Term top = m.node("submodel", Term::atom("root"), "Top");
    const Term cell = m.node("submodel", top, "Cell");
    has_new_class_refinement(cell, of("multiplication_spec",
                                      Term::list({Term::compound("=", {Term::atom("count"),
                                                                       Term::list({Term::integer(cells)})})})));
    const Term level = m.node("compartment", cell, "Level");
    m.function_of(level, cell, Term::integer(100));
    const Term drain = m.arc(level, m.node("cloud", cell), "flow");
    const Term fn = m.node("function", drain);
    has_new_class_refinement(fn, of("value", Term::compound("*", {Term::flt(0.1), Term::atom("Level")})));
    m.input(level, fn, "Level");
    fetch_update(Term::var(), [] { return false; });
    return top;
}

struct Program {
    void (*start)(double) = nullptr;
    void (*step)(double) = nullptr;
    void (*evaluate)(int) = nullptr;
    void (*finish)() = nullptr;
};

// The model's program as model.cpp in a fresh folder, built into model.so
// and loaded; empty with the reason on failure.
std::string load_generated(Program& program, void*& library, std::string& folder) {
    start_engine_for_bench();
    const Term top = make_model();
    char pattern[] = "/tmp/generated_steps_XXXXXX";
    if (!mkdtemp(pattern)) return "no scratch folder";
    folder = pattern;
    {
        InstantFrontEnd front;
        if (!compile(Term::atom("c"), top, Term::atom_from_internal(engine_path(folder)), Term::atom("export_source")))
            return "the model does not build";
    }
    const std::string so = folder + "/Top/model.so";
    if (eng::testing::run_command({"g++", "-std=c++20", "-O2", "-shared", "-fPIC", "-I", RUNTIME_DIR,
                                   folder + "/Top/model.cpp", "-o", so})
            .status != 0)
        return "g++ does not compile the program";
    library = dlopen(so.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) return dlerror();
    program.start = reinterpret_cast<void (*)(double)>(dlsym(library, "ryn_start"));
    program.step = reinterpret_cast<void (*)(double)>(dlsym(library, "ryn_step"));
    program.evaluate = reinterpret_cast<void (*)(int)>(dlsym(library, "ryn_evaluate"));
    program.finish = reinterpret_cast<void (*)()>(dlsym(library, "ryn_finish"));
    if (!program.start || !program.step || !program.evaluate || !program.finish) return "not a simulation program";
    return "";
}

struct Cell {
    double level, drain;
};

// Each benchmark iteration runs a fresh model for this many steps, so that
// the levels stay far from the denormal range.
constexpr int steps_per_run = 500;

// One run of the equations by hand: the initial values, then each step's
// update and evaluation.
void hand_run(std::vector<Cell>& c) {
    for (Cell& x : c) x = Cell{100, 10};
    for (int s = 0; s < steps_per_run; ++s) {
        for (Cell& x : c) x.level = x.level + -x.drain * dt;
        for (Cell& x : c) x.drain = 0.1 * x.level;
        benchmark::DoNotOptimize(c.data());
        benchmark::ClobberMemory();
    }
}

double seconds_per_step(void (*run)(void*), void* with) {
    const auto begin = std::chrono::steady_clock::now();
    run(with);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() / steps_per_run;
}

void hand_written_steps(benchmark::State& state) {
    std::vector<Cell> c(cells);
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) hand_run(c);
    state.counters["step_us"] = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count() /
                                double(state.iterations()) / steps_per_run;
}

void generated_run(void* with) {
    const Program& program = *static_cast<const Program*>(with);
    program.start(dt);
    program.evaluate(-2);
    for (int s = 0; s < steps_per_run; ++s) {
        program.step(dt);
        program.evaluate(1);
    }
    program.finish();
}

void hand_run_of(void* with) { hand_run(*static_cast<std::vector<Cell>*>(with)); }

// The program, built and loaded once for the whole process: the runner
// calls a benchmark function several times, and a second build of an
// unchanged model need not write the program again.
struct LoadedProgram {
    Program program;
    void* library = nullptr;
    std::string folder, failure;
    LoadedProgram() { failure = load_generated(program, library, folder); }
    ~LoadedProgram() {
        if (library) dlclose(library);
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }
};

// Each iteration runs the hand-written equations once and the generated
// program once, one right after the other, so that a busy machine slows
// both alike; the counters give the best step time of each over all
// iterations and the ratio of the two bests.
void generated_steps(benchmark::State& state) {
    static LoadedProgram loaded;
    if (!loaded.failure.empty()) {
        state.SkipWithError(loaded.failure.c_str());
        return;
    }
    std::vector<Cell> c(cells);
    double hand = 1e30, generated = 1e30;
    for (auto _ : state) {
        hand = std::min(hand, seconds_per_step(hand_run_of, &c));
        generated = std::min(generated, seconds_per_step(generated_run, &loaded.program));
    }
    state.counters["hand_step_us"] = hand * 1e6;
    state.counters["generated_step_us"] = generated * 1e6;
    state.counters["ratio"] = generated / hand;
}

BENCHMARK(hand_written_steps)->Unit(benchmark::kMillisecond);
BENCHMARK(generated_steps)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace eng

BENCHMARK_MAIN();
