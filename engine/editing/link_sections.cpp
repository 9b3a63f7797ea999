/*
 * Follows link chains through the equivalences stored at submodel borders. A section's two end
 * nodes decide which border it meets, and the pairs held by its finish node and by its container
 * decide which sections come next. The search for an acting section combines both: it tests one
 * section, then recurses into the successors. Relations with a continuation k hand it their
 * answers one by one, and k returning false asks for another.
 */
#include "editing/link_sections.h"

#include <vector>

#include "model/class_catalogue.h"
#include "model/drawing_containment.h"
#include "model/graph_reading.h"
#include "model/hosts_and_ghosts.h"
#include "model/link_chains.h"
#include "model/link_vocabulary.h"
#include "model/vocabulary_terms.h"
#include "terms/unify.h"

namespace eng {

using vocabulary::atom_of;

namespace {

const Atom function_a("function"), submodel_a("submodel"), influence_a("influence"), minus_a("-");

// The border a section meets at one of its ends.  A node that is not drawn
// by itself is a border node: its submodel is its container.
std::optional<Atom> border_at(Atom node, bool function_is_border) {
    // The two ends differ only in function_is_border: an undrawn function node is a border where a
    // section starts but not where it finishes. A node drawn by itself is a border only when it is
    // a submodel, which is then its own answer.
    if (!appears(Term(node))) {
        if (!function_is_border && kind_of(node) == function_a) return std::nullopt;
        return graph::container(node);
    }
    if (graph::has_class(node, submodel_a)) return node;
    return std::nullopt;
}

bool unify_found(const Term& slot, std::optional<Atom> found) { return found && unify(slot, Term(*found)); }

// The Next of each link equivalence Prev-Next of a submodel, in the
// sorted order of its equivalences.
std::vector<Atom> continuations_in(Atom submodel, Atom prev) {
    std::vector<Atom> out;
    const Term pairs = Term::var();
    if (!has_link_equivalences(Term(submodel), pairs)) return out;
    std::vector<Term> items;
    list_to_vector(pairs, items);
    for (const Term& p : items)
        if (atom_of(p.deref().arg(0)) == prev)
            if (auto next = atom_of(p.deref().arg(1))) out.push_back(*next);
    return out;
}

// The order matters to callers, since the finish node's continuations are offered before those of
// the container. A section without ends has no continuations.
std::vector<Atom> next_sections(Atom section) {
    std::vector<Atom> out;
    auto e = graph::ends(section);
    if (!e) return out;
    out = continuations_in(e->to, section);
    const Term home = Term::var();
    if (draws_inside(Term(section), home))
        if (auto h = atom_of(home))
            for (Atom next : continuations_in(*h, section)) out.push_back(next);
    return out;
}

std::vector<Atom> successors(Atom section) {
    std::vector<Atom> out;
    const Term next = Term::var();
    // Returning false makes follows go on to its next answer, so the whole set is gathered before
    // any recursion starts.
    follows(next, Term(section), [&] {
        if (auto n = atom_of(next)) out.push_back(*n);
        return false;
    });
    return out;
}

// Whether the section acts on the target: the first of the four tests
// that holds decides, its bindings kept.
bool acts_on(Atom section, const Term& target) {
    // Bindings left by a failed test are undone before the next one, so an earlier test cannot
    // narrow the target for a later one.
    auto attempt = [](auto&& test) {
        const TrailMark m = trail().mark();
        if (test()) return true;
        trail().undo_to(m);
        return false;
    };
    auto e = graph::ends(section);
    if (attempt([&] { return e && unify(target, Term(e->to)); })) return true;
    if (attempt([&] { return continues_in(Term(section), target); })) return true;
    // A section that is continued by the target counts before the target itself is reached. If s1
    // has s2 among its next sections and the target is s2, a search from s1 answers s1, unless an
    // earlier test already held.
    for (Atom next : next_sections(section))
        if (attempt([&] { return unify(target, Term(next)); })) return true;
    return attempt([&] { return unify(target, Term(section)); });
}

bool action_point(Atom section, const Term& target, const Term& acting, Cont k) {
    {
        const TrailMark m = trail().mark();
        if (acts_on(section, target)) {
            if (unify(acting, Term(section)) && k()) return true;
            trail().undo_to(m);
            // Once a section acts on the target the search does not go deeper from it, even when k
            // refuses the answer. Sibling branches in the calling loop are still tried.
            return false;
        }
    }
    for (Atom next : successors(section))
        if (action_point(next, target, acting, k)) return true;
    return false;
}

}  // namespace

std::optional<Atom> border_at_finish(Atom section) {
    auto e = graph::ends(section);
    return e ? border_at(e->to, false) : std::nullopt;
}

std::optional<Atom> border_at_start(Atom section) {
    auto e = graph::ends(section);
    return e ? border_at(e->from, true) : std::nullopt;
}

bool continues_in(const Term& section, const Term& where) {
    auto s = atom_of(section);
    return s && unify_found(where, border_at_finish(*s));
}

bool continues_from(const Term& section, const Term& where) {
    auto s = atom_of(section);
    return s && unify_found(where, border_at_start(*s));
}

bool next_section_of(const Term& section, const Term& next, Cont k) {
    auto s = atom_of(section);
    if (!s) return false;
    for (Atom n : next_sections(*s))
        if (offer([&] { return unify(next, Term(n)); }, k)) return true;
    return false;
}

bool get_action_point(const Term& section, const Term& target, const Term& acting, Cont k) {
    auto s = atom_of(section);
    return s && action_point(*s, target, acting, k);
}

bool get_possible_start(const Term& source, const Term& section, Cont k) {
    // Both ways of reaching a section share this filter, so sections of other types are passed
    // over and the walk continues.
    auto of_influence = [&] { return has_type(section, Term(influence_a)) && k(); };
    if (initiates(section, source, of_influence)) return true;
    auto s = atom_of(source);
    // An atom without a type is no section, so only a typed source is followed along its chain.
    return s && graph::type_of(*s) && sequence(source, section, of_influence);
}

// The result is false even after removals, so a caller cannot read it as a sign that nothing
// matched. For a pair s1-X with X open, each continuation of s1 goes.
bool remove_equivs(const Term& pair) {
    const Term& p = pair.deref();
    if (!p.is_compound(minus_a, 2) || (p.arg(0).is_var() && p.arg(1).is_var())) return false;
    // The matches are found first: removing while the store is walked
    // would change what the walk sees.
    std::vector<Term> matches;
    follows(p.arg(1), p.arg(0), [&] {
        // The dereferenced values are stored because the pair's open side is bound afresh for each
        // answer.
        matches.push_back(Term::compound(minus_a, {p.arg(0).deref(), p.arg(1).deref()}));
        return false;
    });
    for (const Term& m : matches) remove_connection(m);
    return false;
}

}  // namespace eng
