// Speed of a whole build: compile/4 on generated models of n components,
// from the pre-build checks to the program text, with a scripted front end
// that answers every command at once (no reuse, a compile answer of 5).
// Half the components are variables in chains of influences (each computed
// from the one before it), the rest stocks joined in a chain by flows whose
// rates read the stock they drain.  Each stage's time is taken between the
// progress keys the build sends, and printed as a counter in milliseconds
// per build: check (the level walk and the front end's freshness and reuse
// questions), inst (instantiation and naming), expr, xref, sort, loop,
// order (with the text written) and comp (the compile request).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "startup.h"
#include "compiler/build_driver.h"
#include "frontend/protocol.h"
#include "model/change_log.h"
#include "model/containment.h"
#include "model/database.h"
#include "model/link_vocabulary.h"
#include "model/node_vocabulary.h"
#include "text/operators.h"

namespace eng {
namespace {

using Clock = std::chrono::steady_clock;

// The scripted front end: every command line the engine writes is answered
// on the engine's next read, by its command word.
class InstantFrontEnd {
public:
    InstantFrontEnd() {
        in_ = fopencookie(this, "r", {&InstantFrontEnd::read, nullptr, nullptr, nullptr});
        out_ = fopencookie(this, "w", {nullptr, &InstantFrontEnd::write, nullptr, nullptr});
        std::setvbuf(out_, nullptr, _IOLBF, 4096);
        set_protocol_streams(in_, out_);
    }
    ~InstantFrontEnd() {
        set_protocol_streams(stdin, stdout);
        std::fclose(in_);
        std::fclose(out_);
    }

    // The progress keys of the last build, with the time each was sent.
    std::vector<std::pair<std::string, Clock::time_point>> keys;

private:
    static ssize_t write(void* self, const char* bytes, size_t n) {
        auto* fe = static_cast<InstantFrontEnd*>(self);
        fe->line_.append(bytes, n);
        for (std::size_t end; (end = fe->line_.find('\n')) != std::string::npos;) {
            fe->take(fe->line_.substr(0, end));
            fe->line_.erase(0, end + 1);
        }
        return static_cast<ssize_t>(n);
    }
    static ssize_t read(void* self, char* bytes, size_t n) {
        auto* fe = static_cast<InstantFrontEnd*>(self);
        const std::size_t k = std::min(n, fe->pending_.size());
        fe->pending_.copy(bytes, k);
        fe->pending_.erase(0, k);
        return static_cast<ssize_t>(k);
    }
    void take(const std::string& line) {
        const std::string prefix = "send_tcl_cmd ";
        if (line.rfind(prefix, 0) != 0) return;
        const std::string command = line.substr(prefix.size());
        const std::string word = command.substr(0, command.find(' '));
        std::string reply;
        if (word == "FillProgressBox") {
            const std::size_t from = word.size() + 1;
            keys.emplace_back(command.substr(from, command.find(' ', from) - from), Clock::now());
        } else if (word == "CheckFnsFresh" || word == "lindex" || word == "ReuseShareLib" ||
                   word == "ReuseSourceCode") {
            reply = "0";
        } else if (word == "llength") {
            reply = "1";
        } else if (word == "compile_c") {
            reply = "5";
        } else if (word == "GetSystemName") {
            reply = "\"/dev/null\".";
        }
        pending_ += "result:" + reply + "\n";
    }

    std::FILE* in_ = nullptr;
    std::FILE* out_ = nullptr;
    std::string line_;
    std::string pending_;
};

Term of(const char* key, const Term& value) { return Term::compound("of", {Term::atom(key), value}); }
Term ends(const Term& from, const Term& to) { return Term::compound("to", {Term::compound("from", {from}), to}); }

class ModelMaker {
public:
    Term node(const char* cls, const Term& container, const std::string& name = "") {
        const Term fresh = Term::var();
        is_new_part_of(fresh, container);
        const Term n = fresh.deref();
        has_new_class(n, Term::atom(cls));
        if (!name.empty()) has_new_class_refinement(n, of("name", Term::atom(name)));
        return n;
    }
    Term arc(const Term& from, const Term& to, const char* type) {
        const Term fresh = Term::var();
        is_new_connector(fresh, ends(from, to));
        const Term a = fresh.deref();
        has_new_type(a, Term::atom(type));
        return a;
    }
    Term function_of(const Term& host, const Term& container, const Term& value) {
        const Term fn = node("function", container);
        arc(fn, host, "influence");
        has_new_class_refinement(fn, of("value", value));
        return fn;
    }
    void input(const Term& source, const Term& fn, const char* name) {
        const Term a = arc(source, fn, "influence");
        const Term use = Term::compound("use", {Term::atom("none"), Term::atom("in_hierarchy"), Term::atom(name),
                                                Term::integer(1)});
        has_new_attribute(a, of("role", Term::list({use})));
    }
};

Term make_model(int64_t n) {
    empty_tree(Term::atom("dummy"));
    clear_database();
    ModelMaker m;
    const Term top = m.node("submodel", Term::atom("root"), "Top");
    Term previous;
    for (int64_t i = 0; i < n / 2; ++i) {
        const Term v = m.node("variable", top, "v" + std::to_string(i));
        if (i % 50 == 0) {
            m.function_of(v, top, Term::integer(1));
        } else {
            const Term fn = m.function_of(v, top, Term::compound("+", {Term::atom("p"), Term::integer(1)}));
            m.input(previous, fn, "p");
        }
        previous = v;
    }
    const Term cloud = m.node("cloud", top);
    Term stock = m.node("compartment", top, "s0");
    m.function_of(stock, top, Term::integer(100));
    has_new_class_refinement(m.node("function", m.arc(cloud, stock, "flow")), of("value", Term::integer(1)));
    for (int64_t j = 1; j < n / 4; ++j) {
        const Term next = m.node("compartment", top, "s" + std::to_string(j));
        m.function_of(next, top, Term::integer(100));
        const Term fn = m.node("function", m.arc(stock, next, "flow"));
        has_new_class_refinement(fn, of("value", Term::compound("*", {Term::atom("q"), Term::flt(0.1)})));
        m.input(stock, fn, "q");
        stock = next;
    }
    fetch_update(Term::var(), [] { return false; });
    return top;
}

const char* const stage_keys[] = {"pl_check", "pl_inst", "pl_expr", "pl_xref", "pl_sort",
                                  "pl_loop",  "pl_order", "pl_comp"};

void compile_model(benchmark::State& state) {
    set_up_initial_state();
    register_engine_goals();
    const int64_t n = state.range(0);
    const Term top = make_model(n);
    InstantFrontEnd front;
    std::map<std::string, double> stage_ms;
    for (auto _ : state) {
        front.keys.clear();
        const TrailMark start = trail().mark();
        const bool built = compile(Term::atom("c"), top, Term::atom("/tmp"), Term::atom("export_source"));
        const Clock::time_point end = Clock::now();
        if (!built) {
            state.SkipWithError("the generated model does not build");
            break;
        }
        for (std::size_t i = 0; i < front.keys.size(); ++i) {
            const Clock::time_point next = i + 1 < front.keys.size() ? front.keys[i + 1].second : end;
            stage_ms[front.keys[i].first] +=
                std::chrono::duration<double, std::milli>(next - front.keys[i].second).count();
        }
        state.PauseTiming();
        trail().undo_to(start);
        fetch_update(Term::var(), [] { return false; });
        state.ResumeTiming();
    }
    for (const char* key : stage_keys)
        state.counters[std::string(key + 3)] = benchmark::Counter(stage_ms[key] / double(state.iterations()));
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(compile_model)->Arg(1000)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace eng

BENCHMARK_MAIN();
