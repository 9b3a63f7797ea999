/*
 * Empties a nested submodel into its parent before its node is deleted, and deletes nothing when
 * that emptying fails. Every other element goes straight to fast_delete. The start-up function
 * puts delete_by_dlg behind the hook of the same name.
 */
#include "interaction/deletion_stand_in.h"

#include <vector>

#include "editing/border_services.h"
#include "editing/decapsulation.h"
#include "editing/deletion.h"
#include "editing/interface_services.h"
#include "model/containment.h"
#include "model/graph_reading.h"
#include "model/vocabulary_terms.h"
#include "terms/order.h"

namespace eng {
namespace {

const Atom submodel_a("submodel");

// A submodel that stands inside a model, not a top-level one.
bool nested_submodel(const Term& element) {
    const std::optional<Atom> e = vocabulary::atom_of(element);
    if (!e || !graph::has_class(*e, submodel_a)) return false;
    const std::optional<Atom> container = container_of(*e);
    return container && *container != vocabulary::names::root;
}

}  // namespace

bool dissolve_component(const Term& submodel) {
    const std::optional<Atom> s = vocabulary::atom_of(submodel);
    if (!s) return false;
    std::vector<Term> parts;
    for (Atom part : graph::parts(*s)) parts.push_back(Term(part));
    sort_terms(parts, true);
    const Term links = Term::var();
    if (!decapsulate(submodel, Term::list(parts), links)) return false;
    std::vector<Term> moved;
    list_to_vector(links, moved);
    for (const Term& link : moved) {
        // The parts have already moved by now, so the rerouting result is ignored and the next
        // link still gets its turn.
        hooks::reroute_sections(Term::list({link}));
        hooks::move_link(link);
    }
    hooks::remove_old_incomplete();
    return true;
}

bool delete_by_dlg(const Term& element) {
    // A top-level model has the root as its container, so it does not count as nested and skips
    // the dissolving.
    if (nested_submodel(element) && !dissolve_component(element)) return false;
    return fast_delete(element);
}

void provide_deletion_stand_in() {
    hooks::delete_by_dlg.fill([](const Term& element) { return delete_by_dlg(element); });
}

}  // namespace eng
