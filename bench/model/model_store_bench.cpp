// Speed of the model store on a model of 50,000 nodes and 50,000 arcs: the
// whole cycle of building it through the logged layer, draining the change
// log, asking every kind of model question about every element, and
// undoing the build from the drained entries.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "terms/fact_store.h"
#include "terms/trail.h"
#include "terms/unify.h"
#include "model/captions.h"
#include "model/change_log.h"
#include "model/class_catalogue.h"
#include "model/database.h"
#include "model/drawing_containment.h"
#include "model/hosts_and_ghosts.h"
#include "model/parameter_kinds.h"
#include "model/reference_numbers.h"
#include "model/struct_db.h"
#include "model/submodel_kinds.h"

namespace eng {
namespace {

// 500 top-level submodels; each holds 98 variables and compartments joined
// in a ring of flows and influences plus two cross links, and one valve
// placed on its first flow.  Relation links continue from submodel to
// submodel.
constexpr int submodels = 500, leaves = 98, arcs_per_submodel = 100;
// Per submodel the nodes are the submodel itself, its 98 leaves and one valve, so 500 * 100 gives
// 50,000 nodes. The arcs also come to 500 * 100 = 50,000.
constexpr int node_count = submodels * (1 + leaves + 1), arc_count = submodels * arcs_per_submodel;

// Callers hold their relation names and keys as atoms made once, the way
// the model vocabulary does.
const Atom is_node_r("is_node"), subsystem_r("subsystem"), node_class_r("node_class"), is_arc_r("is_arc"),
    connection_r("connection"), arc_type_r("arc_type"), continues_r("continues"), graphical_info_r("graphical_info"),
    node_refinement_r("node_refinement"), node_attribute_r("node_attribute"), arc_info_r("arc_info");
const Term root_k = Term::atom("root"), submodel_k = Term::atom("submodel"), variable_k = Term::atom("variable"),
           compartment_k = Term::atom("compartment"), function_k = Term::atom("function"),
           flow_k = Term::atom("flow"), influence_k = Term::atom("influence"), relation_k = Term::atom("relation"),
           name_k = Term::atom("name"), units_k = Term::atom("units"), value_k = Term::atom("value"),
           day_k = Term::atom("day"), c_new_k = Term::atom("c_new"), role_k = Term::atom("role");
const Term bounding_box_k = Term::atom("bounding_box"), internal_extent_k = Term::atom("internal_extent"),
           caption_offset_k = Term::atom("caption_offset"), hide_contents_k = Term::atom("hide_contents"),
           centre_k = Term::atom("centre"), curve_k = Term::atom("curve"), along_k = Term::atom("along"),
           bowtie_k = Term::atom("bowtie");

Term fact(Atom name, std::initializer_list<Term> args) { return Term::compound(name, args); }

template <class... Int>
Term ints(Int... values) {
    // The pack must hold at least one value, because an array of zero length is not valid C++.
    const Term items[] = {Term::integer(values)...};
    return Term::list(items);
}

// Identifiers in a fixed layout: the 500 submodels come first in `nodes`, then one block of 99 per
// submodel, its 98 leaves followed by its valve. So leaf(2, 3) is nodes[500 + 2 * 99 + 3] =
// nodes[701], valve(2) is nodes[796], and valve(499) is the last one, nodes[49999]. The accessors
// check no bounds, so a changed layout must be changed in node_count and in all of them together.
struct Ids {
    std::vector<Term> nodes, arcs;
    Ids() {
        // Four letters, five digits and the terminator take 10 of the 16 bytes.
        char buf[16];
        for (int i = 0; i < node_count; ++i) {
            std::snprintf(buf, sizeof buf, "node%05d", i);
            nodes.push_back(Term::atom(buf));
        }
        for (int i = 0; i < arc_count; ++i) {
            std::snprintf(buf, sizeof buf, "arc%05d", i);
            arcs.push_back(Term::atom(buf));
        }
    }
    const Term& leaf(int s, int j) const { return nodes[submodels + s * (leaves + 1) + j]; }
    const Term& valve(int s) const { return nodes[submodels + s * (leaves + 1) + leaves]; }
    // Arcs have no leading block as the submodels do among the nodes: arc(2, 5) is simply
    // arcs[205].
    const Term& arc(int s, int j) const { return arcs[s * arcs_per_submodel + j]; }
};

// Adds the whole model and returns true only if every addition succeeded. One submodel takes 8
// facts of its own, 98 * 8 for the leaves, 550 for the arcs and 5 for the valve, 1,347 in all.
// With 50 hide_contents facts and 499 continues facts that makes 674,049 calls of assert_model.
bool build(const Ids& ids) {
    const Term& root = root_k;
    bool ok = true;
    // The call stands to the left of && so that it still runs after an earlier failure; with `ok`
    // first, one failure would skip every later addition.
    auto add = [&](const Term& f) { ok = assert_model(f) && ok; };
    auto geometry = [&](const Term& e, const Term& key, const Term& value) {
        add(Term::compound(graphical_info_r, {e, key, value}));
    };
    for (int s = 0; s < submodels; ++s) {
        const Term& sub = ids.nodes[s];
        add(fact(is_node_r, {sub}));
        add(fact(subsystem_r, {root, sub}));
        add(fact(node_class_r, {sub, submodel_k}));
        geometry(sub, bounding_box_k, ints(s, s, s + 40, s + 30));
        geometry(sub, internal_extent_k, ints(0, 0, 800, 600));
        geometry(sub, caption_offset_k, ints(0, -12));
        // Holds for s = 0, 10, 20 and so on, so 50 of the 500 submodels carry this key.
        if (s % 10 == 0) geometry(sub, hide_contents_k, Term::integer(1));
        add(fact(node_refinement_r, {sub, name_k, Term::integer(s)}));
        add(fact(node_attribute_r, {sub, c_new_k, Term::integer(0)}));
        for (int j = 0; j < leaves; ++j) {
            const Term& n = ids.leaf(s, j);
            add(fact(is_node_r, {n}));
            add(fact(subsystem_r, {sub, n}));
            add(fact(node_class_r, {n, j % 2 ? variable_k : compartment_k}));
            geometry(n, bounding_box_k, ints(j * 10, j * 5, j * 10 + 8, j * 5 + 6));
            geometry(n, centre_k, ints(j * 10 + 4, j * 5 + 3));
            geometry(n, caption_offset_k, ints(0, 10));
            add(fact(node_refinement_r, {n, name_k, Term::integer(j)}));
            add(fact(node_refinement_r, {n, units_k, day_k}));
        }
        for (int j = 0; j < arcs_per_submodel; ++j) {
            const Term& a = ids.arc(s, j);
            // Arcs 0 to 97 form the ring: arc 0 runs from leaf 0 to leaf 1, and arc 97 from leaf
            // 97 back to leaf 0 through the remainder. Arcs 98 and 99 are the cross links, from
            // leaf 0 to leaf 2 and from leaf 1 to leaf 3.
            const Term& from = ids.leaf(s, j < leaves ? j : j - leaves);
            const Term& to = ids.leaf(s, j < leaves ? (j + 1) % leaves : j - leaves + 2);
            add(fact(is_arc_r, {a}));
            // The target comes before the source in a connection fact; the queries on connection
            // further down depend on this order.
            add(fact(connection_r, {to, from, a}));
            // Even ring arcs are flows and odd ones influences, which makes arc 0 a flow that can
            // carry the valve. Only the two cross links are relations.
            add(fact(arc_type_r, {a, j < leaves ? (j % 2 ? influence_k : flow_k) : relation_k}));
            geometry(a, curve_k, ints(j, -j));
            if (j % 2 == 0) geometry(a, caption_offset_k, ints(5, 5));
            add(fact(arc_info_r, {a, role_k, Term(atoms::nil)}));
        }
        const Term& v = ids.valve(s);
        add(fact(is_node_r, {v}));
        // The valve's parent is the arc, not the submodel, so asking for the parts of a submodel
        // does not meet this fact.
        add(fact(subsystem_r, {ids.arc(s, 0), v}));
        add(fact(node_class_r, {v, function_k}));
        geometry(v, along_k, Term::integer(500));
        add(fact(node_refinement_r, {v, value_k, Term::integer(1)}));
        // Joins arc 99 of the previous submodel, a relation, to arc 99 of this one. The first
        // submodel has no predecessor, so 499 facts link 500 arcs into a single chain.
        if (s > 0) add(fact(continues_r, {ids.arc(s - 1, arcs_per_submodel - 1), ids.arc(s, arcs_per_submodel - 1)}));
    }
    return ok;
}

// Collects the pending log entries in the order they are handed over. The continuation returns
// false to refuse each answer, which makes the fetch go on to the next one until none is left.
std::vector<Term> drain() {
    std::vector<Term> entries;
    const Term entry = Term::var();
    fetch_update(entry, [&] {
        // `entry` is one variable bound anew for each answer, so the vector needs a copy; storing
        // `entry` itself would repeat the same variable in every element.
        entries.push_back(copy_term(entry));
        return false;
    });
    return entries;
}

// Counts by refusal, as drain does: returning false each time drives the search through all
// answers. A pattern that matches nothing gives 0.
std::size_t count_answers(const Term& pattern) {
    std::size_t n = 0;
    query_model(pattern, [&] {
        ++n;
        return false;
    });
    return n;
}

// Every query pattern, for every element it can be asked about.
std::size_t ask_everything(const Ids& ids) {
    // Each question leaves its variables unbound again, so two serve all.
    const Term x = Term::var(), y = Term::var();
    std::size_t answers = 0;
    // With both arguments open, this question and the next walk a whole relation; build adds one
    // fact of each kind for every node, 50,000 apiece. The questions in the loops fix one element
    // instead.
    answers += count_answers(fact(subsystem_r, {x, y}));
    answers += count_answers(fact(node_class_r, {x, y}));
    for (const Term& n : ids.nodes) {
        answers += count_answers(fact(is_node_r, {n}));
        answers += count_answers(fact(subsystem_r, {x, n}));
        answers += count_answers(fact(subsystem_r, {n, x}));
        answers += count_answers(fact(node_class_r, {n, x}));
        answers += count_answers(fact(graphical_info_r, {n, x, y}));
        answers += count_answers(fact(graphical_info_r, {n, bounding_box_k, x}));
        // Only the 500 valves were given this key, and build gives no element a bowtie, so this
        // question and the next mainly time lookups that find no added fact.
        answers += count_answers(fact(graphical_info_r, {n, along_k, x}));
        answers += count_answers(fact(graphical_info_r, {n, bowtie_k, x}));
        answers += count_answers(fact(node_refinement_r, {n, x, y}));
        answers += count_answers(fact(node_attribute_r, {n, x, y}));
        // Asks for the arcs that end at n, and the next line for those that start there. Leaf 2,
        // for example, is the target of ring arc 1 and of cross link 98.
        answers += count_answers(fact(connection_r, {n, x, y}));
        answers += count_answers(fact(connection_r, {y, n, x}));
    }
    for (const Term& a : ids.arcs) {
        answers += count_answers(fact(is_arc_r, {a}));
        answers += count_answers(fact(connection_r, {x, y, a}));
        answers += count_answers(fact(arc_type_r, {a, x}));
        answers += count_answers(fact(continues_r, {x, a}));
        answers += count_answers(fact(continues_r, {a, x}));
        answers += count_answers(fact(graphical_info_r, {a, x, y}));
        answers += count_answers(fact(graphical_info_r, {a, curve_k, x}));
        answers += count_answers(fact(arc_info_r, {a, x, y}));
        // An arc can be a parent too: the first arc of each submodel holds its valve.
        answers += count_answers(fact(subsystem_r, {a, x}));
    }
    return answers;
}

// Goes through the log from its last entry to its first, so that each change is reversed in the
// state it left behind. An add entry has its fact retracted; an entry of another form has its
// first argument asserted again, so it must have at least one argument.
void undo(const std::vector<Term>& entries) {
    const Atom add("add");
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const Term& e = it->deref();
        if (e.is_compound(add, 1)) my_retract(e.arg(0));
        else my_assert(e.arg(0));
    }
}

// The question under root sees only the submodels, so the loops below look up every node and arc
// identifier singly to catch a leaf, valve or arc that stayed behind.
bool store_is_empty(const Ids& ids) {
    if (query_model(fact(subsystem_r, {root_k, Term::var()})) || anything_done()) return false;
    // These three relations are counted in the fact store by name and arity; 3 is the number of
    // arguments build gives them.
    for (const char* r : {"node_refinement", "node_attribute", "arc_info"})
        if (facts().count(Atom(r), 3) != 0) return false;
    for (const Term& n : ids.nodes)
        if (struct_db().node_exists(n.as_atom())) return false;
    for (const Term& a : ids.arcs)
        if (struct_db().arc_exists(a.as_atom())) return false;
    return true;
}

// The steady clock does not jump when the system time is set, and the double keeps fractions of a
// millisecond.
double ms_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_BuildDrainQueryUndo50k(benchmark::State& state) {
    empty_tree(Term::atom("dummy"));
    clear_database();
    // Drained after the clearing, so that entries already waiting cannot end up in the first
    // iteration's `move` and be undone along with the build.
    drain();
    const Ids ids;
    double build_ms = 0, drain_ms = 0, query_ms = 0, undo_ms = 0;
    std::size_t entries = 0, answers = 0;
    for (auto _ : state) {
        auto t = std::chrono::steady_clock::now();
        if (!build(ids)) state.SkipWithError("a logged addition failed");
        build_ms += ms_since(t);

        t = std::chrono::steady_clock::now();
        const std::vector<Term> move = drain();
        drain_ms += ms_since(t);
        entries = move.size();

        t = std::chrono::steady_clock::now();
        // Assigned, not added up: each iteration starts from an empty store, so one iteration's
        // count stands for all. The times are summed and divided by the runs at the end.
        answers = ask_everything(ids);
        query_ms += ms_since(t);

        t = std::chrono::steady_clock::now();
        undo(move);
        undo_ms += ms_since(t);

        // Looking up 100,000 identifiers is a check, not part of the cycle, so it stays out of the
        // measured time. It also confirms that the next build starts from an empty store.
        state.PauseTiming();
        if (!store_is_empty(ids)) state.SkipWithError("the undo left something behind");
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["nodes"] = node_count;
    state.counters["arcs"] = arc_count;
    state.counters["log_entries"] = static_cast<double>(entries);
    state.counters["answers"] = static_cast<double>(answers);
    state.counters["build_ms"] = build_ms / runs;
    state.counters["drain_ms"] = drain_ms / runs;
    state.counters["query_ms"] = query_ms / runs;
    state.counters["undo_ms"] = undo_ms / runs;
}
BENCHMARK(BM_BuildDrainQueryUndo50k)->Unit(benchmark::kMillisecond)->Iterations(5);

// The model-graph queries on the same model, each asked about every
// element it applies to, the way a drawing pass, an editing gesture or a
// build asks them.  One relation link runs from each top-level submodel to
// the next, so that every submodel but the first has a link to number.
// Each group reports its time per pass and per call; a query that scanned
// the store would cost milliseconds per call instead of microseconds.
class QueryTimer {
public:
    explicit QueryTimer(benchmark::State& state) : state_(state) {}
    // Runs `ask` once per pass, counting the calls it reports.
    template <class Ask>
    void group(const char* name, Ask&& ask) {
        // `ask` returns how many calls it made, not how many answers it got. The time adds up over
        // the passes while the call count is overwritten, so a group must make the same number of
        // calls in every pass.
        const auto t = std::chrono::steady_clock::now();
        const std::size_t calls = ask();
        Group& g = groups_[name];
        g.ms += ms_since(t);
        g.calls = calls;
    }
    void report() {
        const double runs = static_cast<double>(state_.iterations());
        for (const auto& [name, g] : groups_) {
            state_.counters[name + "_ms"] = g.ms / runs;
            // A total of 300 ms over 3 runs of 200,000 calls gives 300 * 1e6 / 3 / 200,000 = 500
            // ns per call. A group without calls reports 0 instead of dividing by zero.
            state_.counters[name + "_ns_per_call"] = g.calls ? g.ms * 1e6 / runs / static_cast<double>(g.calls) : 0;
        }
    }

private:
    struct Group {
        double ms = 0;
        std::size_t calls = 0;
    };
    benchmark::State& state_;
    std::map<std::string, Group> groups_;
};

// Does for a relation written in continuation style what count_answers does for a stored pattern:
// its continuation refuses every answer, so all of them are counted.
std::size_t each_answer(FunctionRef<bool(Cont)> relation) {
    std::size_t n = 0;
    relation([&] {
        ++n;
        return false;
    });
    return n;
}

void BM_ModelQueries50k(benchmark::State& state) {
    empty_tree(Term::atom("dummy"));
    clear_database();
    drain();
    const Ids ids;
    if (!build(ids)) state.SkipWithError("a logged addition failed");
    std::vector<Term> links;
    char buf[16];
    for (int s = 1; s < submodels; ++s) {
        // Numbers start above those in Ids, which end at arc49999, so arc50001 to arc50499 cannot
        // clash with an arc that build made.
        std::snprintf(buf, sizeof buf, "arc%05d", arc_count + s);
        links.push_back(Term::atom(buf));
        assert_model(fact(is_arc_r, {links.back()}));
        assert_model(fact(connection_r, {ids.nodes[s], ids.nodes[s - 1], links.back()}));
        assert_model(fact(arc_type_r, {links.back(), relation_k}));
    }
    drain();
    // Holds 50,000 nodes followed by 50,000 arcs. The extra links are left out, so no group loops
    // over them as elements.
    std::vector<Term> elements(ids.nodes);
    elements.insert(elements.end(), ids.arcs.begin(), ids.arcs.end());
    const Term has_function = Term::atom("has_function"), root = root_k;
    auto var = [] { return Term::var(); };
    auto is_long_chain = [&](const Term& e) {
        const std::string& id = e.as_atom().text();
        // The prefix test keeps node identifiers away from stoi. For arc00199 the number is 199,
        // and 199 % 100 = 99 marks the last arc of its submodel.
        return id.rfind("arc", 0) == 0 && std::stoi(id.substr(3)) % arcs_per_submodel == arcs_per_submodel - 1;
    };
    // Runs on over all passes and is reported as their total, unlike the count in the benchmark
    // above.
    std::size_t answers = 0;
    QueryTimer timer(state);
    for (auto _ : state) {
        // Each element's questions run in a trail scope, so that the first
        // answers' bindings are undone before the next element.
        timer.group("sorts", [&] {
            for (const Term& e : elements) {
                TrailScope undo;
                answers += find_type(e, var()) + is_of_sort(e, has_function);
            }
            // This factor must equal the number of questions in the loop body, here two; otherwise
            // the time per call comes out wrong. The same holds for the other groups.
            return 2 * elements.size();
        });
        timer.group("hosts", [&] {
            for (const Term& e : elements) {
                TrailScope undo;
                answers += get_host(e, var()) + appears(e) + find_base(e, var());
            }
            return 3 * elements.size();
        });
        timer.group("ghosts", [&] {
            for (const Term& e : elements) {
                // No trail scope is opened here: is_ghost gets no variable, and the counting
                // refuses each answer of find_ghosts instead of keeping a first one.
                const Term g = var();
                answers += is_ghost(e) + each_answer([&](Cont k) { return find_ghosts(e, g, k); });
            }
            return 2 * elements.size();
        });
        timer.group("parameter_kinds", [&] {
            for (const Term& n : ids.nodes) {
                TrailScope undo;
                answers += is_parameter(n, var());
            }
            return ids.nodes.size();
        });
        timer.group("containers", [&] {
            for (const Term& e : elements) {
                TrailScope undo;
                const Term c = var(), path = var();
                answers += find_all_comps(var(), e) + each_answer([&](Cont k) { return contains(c, e, path, k); }) +
                           contains(root, e);
            }
            return 3 * elements.size();
        });
        timer.group("contents", [&] {
            // Each call lists the contents of a whole submodel, 98 leaves among them, so the time
            // per call covers many answers.
            for (int s = 0; s < submodels; ++s) {
                const Term e = var(), l = var();
                answers += each_answer([&](Cont k) { return find_all_comps(ids.nodes[s], e, k); }) +
                           each_answer([&](Cont k) { return draws_inside(l, ids.nodes[s], k); });
            }
            return 2 * static_cast<std::size_t>(submodels);
        });
        // The relation chain through every submodel has 500 sections, and
        // each section's caption looks at all of them for its name host.
        timer.group("captions", [&] {
            for (const Term& e : elements) {
                if (is_long_chain(e)) continue;
                TrailScope undo;
                answers += caption_for(e, var()) + abs_path_for(e, var());
            }
            // The loop skips one arc per submodel, which leaves 99,500 elements and 199,000 calls.
            return 2 * (elements.size() - submodels);
        });
        timer.group("long_chain_captions", [&] {
            for (int s = 0; s < submodels; ++s) {
                TrailScope undo;
                answers += caption_for(ids.arc(s, arcs_per_submodel - 1), var());
            }
            return static_cast<std::size_t>(submodels);
        });
        // The first pass appends each submodel's reference entry.
        timer.group("references", [&] {
            for (int s = 0; s < submodels; ++s) {
                TrailScope undo;
                answers += list_links(ids.nodes[s], var()) + is_conditional(ids.nodes[s]);
            }
            for (int s = 1; s < submodels; ++s) {
                TrailScope undo;
                // `links` begins with the link into submodel 1, so links[s - 1] is the one that
                // ends at nodes[s]. With the 1,000 calls above, this makes 1,499.
                answers += find_reference(ids.nodes[s], var(), links[s - 1]);
            }
            return 2 * static_cast<std::size_t>(submodels) + links.size();
        });
    }
    timer.report();
    state.counters["nodes"] = node_count;
    state.counters["arcs"] = static_cast<double>(elements.size() - ids.nodes.size() + links.size());
    state.counters["answers"] = static_cast<double>(answers);
    // The store outlives this function, so the model and its log entries are removed here instead
    // of being left to whatever runs next in the process.
    drain();
    empty_tree(Term::atom("dummy"));
    clear_database();
}
// The build stands before the timed loop, so the three passes share one model and only the queries
// are timed.
BENCHMARK(BM_ModelQueries50k)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace eng

BENCHMARK_MAIN();
