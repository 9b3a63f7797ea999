/*
 * Ties and unties ghosts by finding the sections of a link chain that serve one origin and one end
 * alone. A section qualifies when its chain's origin and the single end ahead of it match the pair
 * asked for; removal gathers the qualifying sections first and deletes them afterwards. Making a
 * ghost runs the untying and the building of the new link as one edit, so a link that cannot be
 * built also brings the old tie back.
 */
#include "editing/ghost_ties.h"

#include <algorithm>
#include <optional>

#include "editing/border_links.h"
#include "editing/border_services.h"
#include "editing/deletion.h"
#include "editing/edit_scope.h"
#include "editing/link_sections.h"
#include "model/graph_reading.h"
#include "model/hosts_and_ghosts.h"
#include "model/link_chains.h"
#include "model/vocabulary_terms.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom influence("influence"), none("none"), no_base("");

// The one end reachable forward from the section, when there is exactly
// one.
std::optional<Atom> only_end(Atom section) {
    std::optional<Atom> only;
    bool several = false;
    const Term end = Term::var();
    terminates(Term(section), end, [&] {
        const Term& e = end.deref();
        if (!e.is_atom()) return false;
        // Meeting the same end twice still counts as one end. Ends g1, g1, g2 set several at g2,
        // and returning it then stops the search; g1, g1 gives g1.
        if (only && *only != e.as_atom()) several = true;
        only = e.as_atom();
        return several;
    });
    if (several) return std::nullopt;
    return only;
}

bool serves_only(Atom section, const Term& from, const Term& to, Cont k) {
    const std::optional<Atom> origin = graph::chain_start(section);
    const std::optional<Atom> end = only_end(section);
    if (!origin || !end) return false;
    // From and to stay bound just while k runs, so k must take what it needs before it returns.
    TrailScope undo;
    return unify(from, Term(*origin)) && unify(to, Term(*end)) && k();
}

// The sections worth testing for an open Section: those of the chains that
// start at From, or that end at To.
std::vector<Atom> candidate_sections(const Term& from, const Term& to) {
    std::vector<Atom> found;
    const Term arc = Term::var();
    const auto collect = [&] {
        const Term& a = arc.deref();
        // A section met again is skipped, so each is tested once and the order of first discovery
        // is kept.
        if (a.is_atom() && std::find(found.begin(), found.end(), a.as_atom()) == found.end())
            found.push_back(a.as_atom());
        return false;
    };
    // From decides when both are given, and serves_only then checks to. With neither given no
    // candidate is found and the open search fails.
    if (from.deref().is_atom())
        initiates(arc, from, collect);
    else if (to.deref().is_atom())
        terminates(arc, to, collect);
    return found;
}

}  // namespace

bool exists_for(const Term& section, const Term& from, const Term& to, Cont k) {
    const Term& s = section.deref();
    if (s.is_atom()) return serves_only(s.as_atom(), from, to, k);
    if (!s.is_var()) return false;
    for (Atom candidate : candidate_sections(from, to)) {
        // A fresh scope for each candidate unbinds section before the next one is tried.
        TrailScope undo;
        if (unify(section, Term(candidate)) && serves_only(candidate, from, to, k)) return true;
    }
    return false;
}

bool exists_for(const Term& section, const Term& from, const Term& to) {
    return exists_for(section, from, to, [] { return true; });
}

bool remove_connection_between(const Term& from, const Term& to) {
    // An open end would turn the removal into a search over many pairs, so nothing is removed
    // unless both ends are atoms.
    if (!from.deref().is_atom() || !to.deref().is_atom()) return true;
    std::vector<Term> sections;
    const Term section = Term::var();
    exists_for(section, from, to, [&] {
        sections.push_back(section.deref());
        return false;
    });
    std::sort(sections.begin(), sections.end(), TermLess());
    for (const Term& s : sections) {
        remove_equivs(Term::compound(Atom("-"), {s, Term::var()}));
        hooks::off(s);
        fast_delete_arc_sparing(s, from, to);
    }
    return true;
}

bool unmake_ghost(const Term& element) {
    const Term base = Term::var();
    if (!find_base(element, base)) return false;
    // An element that is its own base has no tie to remove.
    if (identical(base.deref(), element.deref())) return false;
    remove_connection_between(base, element);
    hooks::spread_colour(base, Term(none));
    return false;
}

bool unghost(const Term& element) {
    unmake_ghost(element);
    return true;
}

bool make_ghost(const Term& ghost, const Term& base, const Term& acting) {
    return as_one_edit([&] {
        unghost(ghost);
        // With no_base the edit ends here in success, having done the untying and nothing more.
        if (base.deref().is_atom() && base.deref().as_atom() == no_base) return true;
        const Term top = Term::var();
        if (!add_new_line_between(Term(influence), base, ghost, top)) return false;
        return get_action_point(top, ghost, acting, [] { return true; });
    });
}

}  // namespace eng
