#include "editing/deletion_stand_in.h"

#include <vector>

#include "editing/implicit_functions.h"
#include "model/containment.h"
#include "model/link_vocabulary.h"
#include "terms/atom.h"

namespace eng {
namespace {

const Atom from_a("from"), to_a("to");

// The parts of a node or arc, as a snapshot: removing them changes the store.
std::vector<Term> parts_of(const Term& element) {
    std::vector<Term> parts;
    const Term part = Term::var();
    has_part(element, part, [&] {
        parts.push_back(part.deref());
        return false;
    });
    return parts;
}

// The arcs that start at the node, then those that end at it.
std::vector<Term> arcs_at(const Term& node) {
    std::vector<Term> arcs;
    const Term arc = Term::var();
    const auto collect = [&] {
        arcs.push_back(arc.deref());
        return false;
    };
    is_connector(arc, Term::compound(to_a, {Term::compound(from_a, {node}), Term::var()}), collect);
    is_connector(arc, Term::compound(to_a, {Term::compound(from_a, {Term::var()}), node}), collect);
    return arcs;
}

void remove_part(const Term& part) {
    superfast_delete(part);
    oblitterfry(part);
}

}  // namespace

bool superfast_delete(const Term& element) {
    const Term& e = element.deref();
    if (!e.is_atom()) return true;
    for (const Term& part : parts_of(e)) remove_part(part);
    for (const Term& arc : arcs_at(e))
        for (const Term& part : parts_of(arc)) remove_part(part);
    return true;
}

}  // namespace eng
