#include "reference_numbers.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_set>
#include <vector>

#include "terms/unify.h"
#include "graph_reading.h"
#include "link_chains.h"
#include "node_vocabulary.h"
#include "vocabulary_terms.h"

namespace eng {

using vocabulary::atom_of;
namespace names = vocabulary::names;

namespace {

const Atom submodel_a("submodel"), relation_a("relation"), references_a("references"), local_a("local"),
    ancestor_a("ancestor");

struct Numbered {
    int64_t index;
    Atom link;
};

// The positions of an entry in the references of s; a missing entry is
// appended (or the list made) through the logged words, and its position
// is the only one.  None when s cannot take the change, or holds a value
// that is no list.
std::vector<int64_t> positions_of(Atom s, const Term& entry) {
    std::vector<int64_t> out;
    auto refs = graph::model_refinement(s, references_a);
    if (!refs) {
        const Term list = Term::list({entry});
        if (has_new_model_refinement(Term(s), Term::compound(names::of, {Term(references_a), list}))) out.push_back(0);
        return out;
    }
    std::vector<Term> items;
    if (!list_to_vector(*refs, items)) return out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        TrailScope undo;
        if (unify(items[i], entry)) out.push_back(static_cast<int64_t>(i));
    }
    if (!out.empty()) return out;
    const int64_t appended_at = static_cast<int64_t>(items.size());
    items.push_back(entry);
    const Term change =
        Term::compound(names::from, {Term(references_a), Term::compound(names::to, {*refs, Term::list(items)})});
    if (has_changed_model_refinement(Term(s), change)) out.push_back(appended_at);
    return out;
}

// The relation links s numbers as its own: a bound link that runs from s
// and starts its chain there, or runs into s and ends its chain there; with
// the link unbound, each relation running into s whose chain ends there.
std::vector<Atom> local_links(Atom s, std::optional<Atom> link) {
    std::vector<Atom> out;
    auto ends_at_s = [&](Atom a) { return graph::has_type(a, relation_a) && terminates(Term(a), Term(s)); };
    if (!link) {
        for (Atom a : graph::arcs_into(s))
            if (ends_at_s(a)) out.push_back(a);
        return out;
    }
    auto e = graph::ends(*link);
    if (!e || !graph::has_type(*link, relation_a)) return out;
    if (e->from == s && initiates(Term(*link), Term(s))) out.push_back(*link);
    if (e->to == s && ends_at_s(*link)) out.push_back(*link);
    return out;
}

// S and the submodels enclosing it, innermost first, as far as the
// containers are submodels; a containment cycle ends the climb.
std::vector<Atom> enclosing_submodels(Atom s) {
    std::vector<Atom> chain{s};
    std::unordered_set<Atom> seen{s};
    for (auto p = graph::container(s); p && graph::has_class(*p, submodel_a) && seen.insert(*p).second;
         p = graph::container(*p))
        chain.push_back(*p);
    return chain;
}

// One submodel of the climb: the numbers it has found and not yet handed
// on, whether the level above has given all its links, and its own links.
struct Level {
    explicit Level(Atom s) : submodel(s) {}
    Atom submodel;
    std::deque<Numbered> found;
    bool above_done = false;
    std::optional<std::vector<Atom>> locals;
    std::size_t next_local = 0;
};

}  // namespace

// Each level answers, in order, the numbers of what the level above
// answers (as ancestor entries), then its own local entries; the innermost
// level's answers are the relation's.  The levels run as a loop rather
// than a recursion, so the depth of nesting costs no stack, and each entry
// is looked up or appended only when its answer is reached.
bool find_reference(const Term& submodel, const Term& index, const Term& link, Cont k) {
    auto s = atom_of(submodel);
    auto bound_link = atom_of(link);
    if (!s || (!bound_link && !link.is_var()) || !graph::has_class(*s, submodel_a)) return false;
    std::vector<Level> levels;
    for (Atom level : enclosing_submodels(*s)) levels.emplace_back(level);
    levels.back().above_done = true;
    std::size_t j = 0;
    for (;;) {
        Level& at = levels[j];
        if (!at.found.empty()) {
            const Numbered n = at.found.front();
            at.found.pop_front();
            if (j == 0) {
                if (offer([&] { return unify(index, Term::integer(n.index)) && unify(link, Term(n.link)); }, k))
                    return true;
                continue;
            }
            Level& below = levels[j - 1];
            const Term entry = Term::compound(ancestor_a, {Term::integer(n.index)});
            for (int64_t pos : positions_of(below.submodel, entry)) below.found.push_back({pos, n.link});
            --j;
            continue;
        }
        if (!at.above_done) {
            ++j;
            continue;
        }
        if (!at.locals) at.locals = local_links(at.submodel, bound_link);
        if (at.next_local < at.locals->size()) {
            const Atom l = (*at.locals)[at.next_local++];
            for (int64_t pos : positions_of(at.submodel, Term::compound(local_a, {Term(l)})))
                at.found.push_back({pos, l});
            continue;
        }
        if (j == 0) return false;
        levels[j - 1].above_done = true;
        --j;
    }
}

bool find_reference(const Term& submodel, const Term& index, const Term& link) {
    return find_reference(submodel, index, link, [] { return true; });
}

}  // namespace eng
