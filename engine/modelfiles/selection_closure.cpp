/*
 * Decides by a memoised recursive search whether an element goes along with the selection. Each
 * public call builds a Closure of its own, so verdicts are shared within one question and none
 * outlives a change of selection or model. From goes the rules lead to parts, arcs, arc ends and
 * enclosing function nodes, and each rule calls goes again for the neighbours it finds. Neighbours
 * are first gathered into a vector, then judged.
 */
#include "modelfiles/selection_closure.h"

#include <optional>
#include <unordered_map>
#include <vector>

#include "model/class_catalogue.h"
#include "model/containment.h"
#include "model/drawing_containment.h"
#include "model/hosts_and_ghosts.h"
#include "model/link_vocabulary.h"
#include "modelfiles/service_hooks.h"

namespace eng {
namespace {

const Atom function_class("function");

Term ends_term(const Term& from, const Term& to) { return Term::compound("to", {Term::compound("from", {from}), to}); }

// Every atom a relation binds `slot` to, collected before anything else is
// asked, so that no walk of the store is open while the rules recurse.
template <class Relation>
std::vector<Atom> atoms_of(const Term& slot, Relation&& relation) {
    std::vector<Atom> out;
    relation([&] {
        if (slot.is_atom()) out.push_back(slot.as_atom());
        // False asks the relation for its next solution, so the walk runs to its end; bindings
        // that are not atoms are passed over.
        return false;
    });
    return out;
}

struct Ends {
    Atom from, to;
};

std::optional<Ends> ends_of(Atom arc) {
    const Term from = Term::var(), to = Term::var();
    if (!is_connector(Term(arc), ends_term(from, to)) || !from.is_atom() || !to.is_atom()) return std::nullopt;
    return Ends{from.as_atom(), to.as_atom()};
}

bool selected(Atom element) {
    return hooks::get_highlit_obj(Term::integer(0), Term(element), [] { return true; });
}

bool drawn(Atom element) { return appears(Term(element)); }

// One question of the closure, with the answers found so far.
class Closure {
public:
    bool goes(Atom x) {
        if (auto it = seen_.find(x); it != seen_.end()) return it->second == Seen::goes;
        // Entered before the rules run, so a cycle ends: a function node asks its part, the part
        // asks the function node around it, finds `asking` and takes that as not going.
        seen_.emplace(x, Seen::asking);
        // A selected arc that leaves an end behind is not yet refused: the three rules after it
        // may still let it go.
        const bool result = (selected(x) && !leaves_behind(x)) || has_going_part(x) || goes_with_ties(x) ||
                            goes_with_function_around(x);
        // Looked up afresh, since the recursion may have inserted entries and rehashed the map.
        seen_[x] = result ? Seen::goes : Seen::stays;
        return result;
    }

    bool leaves_behind(Atom arc) {
        const auto ends = ends_of(arc);
        if (!ends) return false;
        const Term host = Term::var();
        const std::vector<Atom> hosts = atoms_of(host, [&](Cont k) { return get_host(Term(ends->to), host, k); });
        // Tested before the from-node, so an arc whose to-node has no host leaves nothing behind
        // even when its from-node stays.
        if (hosts.empty()) return false;
        if (drawn(ends->from) && !goes(ends->from)) return true;
        for (Atom h : hosts)
            if (drawn(h) && !goes(h)) return true;
        return false;
    }

private:
    enum class Seen { asking, goes, stays };

    bool any_goes(const std::vector<Atom>& elements) {
        for (Atom e : elements)
            if (goes(e)) return true;
        return false;
    }

    bool has_going_part(Atom x) {
        const Term part = Term::var();
        return any_goes(atoms_of(part, [&](Cont k) { return has_part(Term(x), part, k); }));
    }

    // An element not drawn by itself goes with the drawn ends of an arc,
    // then with the arcs leaving it, then with the arcs reaching it.
    bool goes_with_ties(Atom x) {
        // A drawn element has to go by its own selection, its parts or a function node around it;
        // ties do not carry it.
        if (drawn(x)) return false;
        if (const auto ends = ends_of(x)) {
            if (drawn(ends->from) && goes(ends->from)) return true;
            if (drawn(ends->to) && goes(ends->to)) return true;
        }
        const Term arc = Term::var();
        if (any_goes(atoms_of(arc, [&](Cont k) { return is_connector(arc, ends_term(Term(x), Term::var()), k); })))
            return true;
        return any_goes(atoms_of(arc, [&](Cont k) { return is_connector(arc, ends_term(Term::var(), Term(x)), k); }));
    }

    bool goes_with_function_around(Atom x) {
        for (Atom around : enclosing(x))
            if (around != x && kind_of(around) == function_class && goes(around)) return true;
        return false;
    }

    std::unordered_map<Atom, Seen> seen_;
};

}  // namespace

bool go_with(const Term& element) { return element.is_atom() && Closure().goes(element.as_atom()); }

bool go_with(const Term& element, const Term& selection) {
    // Answered before the element is looked at, so even a term that is not an atom goes in a whole
    // save.
    if (selection.is_atom(Atom("no"))) return true;
    return selection.is_atom(Atom("yes")) && go_with(element);
}

// Asks about the ends directly, so the arc itself need not be selected.
bool connects_leaver(const Term& arc) { return arc.is_atom() && Closure().leaves_behind(arc.as_atom()); }

}  // namespace eng
