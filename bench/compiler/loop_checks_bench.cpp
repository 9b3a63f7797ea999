// Speed of the stages after linking, on synthetic block lists of 10,000 to
// 100,000 blocks: the update marking with the steps and loop checks of a
// model whose blocks run in an array loop and wait for values left at the
// preceding pass, and the search for the circle of a ring of blocks.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "compiler/circle_search.h"
#include "compiler/dependency_linking.h"
#include "compiler/loop_checks.h"
#include "compiler/update_instructions.h"
#include "frontend/protocol.h"
#include "terms/trail.h"

namespace eng {
namespace {

Term value(int64_t i) { return Term::compound("v", {Term::integer(i)}); }

Term raw_block(const Term& target, std::vector<Term> prerequisites, const Term& context, const Term& action) {
    return Term::compound("make", {target, Term::list(prerequisites), context, Term::integer(1),
                                   Term::list({Term::compound("assign", {target, action})})});
}

// v(i) runs in an array loop, needs v(i+1) and the value that v(i-1) left
// at the preceding pass; every tenth block is an update (v + increment).
Term looping_chain(int64_t n) {
    const Term loop = Term::list({Term::compound("set", {Term::var(), Term::compound("loop", {Term::integer(3),
                                                                                             Term::atom("int")})})});
    std::vector<Term> blocks;
    for (int64_t i = 0; i < n; ++i) {
        std::vector<Term> needs;
        if (i + 1 < n) needs.push_back(value(i + 1));
        if (i > 0) needs.push_back(Term::compound("later", {value(i - 1)}));
        const Term action = i % 10 == 0 ? Term::compound("+", {value(i), Term::compound("stage_incr", {Term::atom("r")})})
                                        : Term::integer(0);
        blocks.push_back(raw_block(value(i), needs, loop, action));
    }
    return Term::list(blocks);
}

// v(0) needs v(1) ... needs v(n-1), which needs v(0).
Term ring(int64_t n) {
    std::vector<Term> blocks;
    for (int64_t i = 0; i < n; ++i)
        blocks.push_back(raw_block(value(i), {value((i + 1) % n)}, Term(atoms::nil), Term::integer(0)));
    return Term::list(blocks);
}

// The progress keys go to a front end that answers each with an empty
// result and whose output is dropped.
class QuietFrontEnd {
public:
    QuietFrontEnd() {
        for (int i = 0; i < 2; ++i) script_ += "result:\n";
        in_ = fmemopen(script_.data(), script_.size(), "r");
        out_ = std::fopen("/dev/null", "w");
        set_protocol_streams(in_, out_);
    }
    ~QuietFrontEnd() {
        set_protocol_streams(stdin, stdout);
        std::fclose(in_);
        std::fclose(out_);
    }

private:
    std::string script_;
    std::FILE* in_;
    std::FILE* out_;
};

void mark_and_check(benchmark::State& state) {
    const int64_t n = state.range(0);
    const Term raw = looping_chain(n);
    for (auto _ : state) {
        state.PauseTiming();
        const TrailMark start = trail().mark();
        const Term blocks = *link_blocks(raw, Term::integer(2));
        {
            QuietFrontEnd fe;
            state.ResumeTiming();
            std::vector<Term> updates;
            for (Term b = blocks; b.is_cons(); b = b.arg(1).deref())
                if (mark_update_insts(b.arg(0))->is_cons()) updates.push_back(b.arg(0).deref());
            check_functions(blocks, Term::integer(1), Term::list(updates));
            state.PauseTiming();
        }
        trail().undo_to(start);
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}

void circle_of_ring(benchmark::State& state) {
    const int64_t n = state.range(0);
    const Term blocks = *link_blocks(ring(n), Term::integer(2));
    const Term start = Term::list({blocks.arg(0)});
    for (auto _ : state) benchmark::DoNotOptimize(find_circle(start));
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int64_t n : {10000, 25000, 50000, 100000}) b->Arg(n);
    b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

BENCHMARK(mark_and_check)->Apply(sizes);
BENCHMARK(circle_of_ring)->Apply(sizes);

}  // namespace
}  // namespace eng

BENCHMARK_MAIN();
