/*
 * Removes elements from the model store, contents and dependants before the element itself.
 * do_delete clears the implicit function, ghost tie and severed chains, then hands over to
 * fast_delete, which treats an element as a childless node or as an arc. Arcs go through
 * fast_delete_arc_sparing, and implicit functions are emptied by the recursive superfast_delete.
 * Steps that must stand or fall together run inside as_one_edit, where a false result takes back
 * the earlier ones.
 */
#include "editing/deletion.h"

#include <vector>

#include "editing/edit_scope.h"
#include "editing/ghost_ties.h"
#include "editing/implicit_functions.h"
#include "editing/link_sections.h"
#include "editing/session_services.h"
#include "editing/severed_links.h"
#include "model/graph_reading.h"
#include "model/hosts_and_ghosts.h"
#include "model/link_vocabulary.h"
#include "model/vocabulary_terms.h"
#include "terms/order.h"

namespace eng {
namespace {

std::vector<Atom> implicit_functions_of(Atom component) {
    std::vector<Atom> fns;
    const Term fn = Term::var();
    // Returning false asks for the next solution, so the list is complete before a caller starts
    // removing nodes.
    implicit_function(Term(component), fn, [&] {
        if (fn.deref().is_atom()) fns.push_back(fn.deref().as_atom());
        return false;
    });
    return fns;
}

void close_windows_showing(const Term& model) {
    for (const Term& window : hooks::windows_showing(model)) hooks::delete_window(window);
}

bool removable_node(Atom node) { return graph::container(node) && graph::parts(node).empty(); }
bool is_arc(Atom element) { return graph::ends(element).has_value(); }

// Every part reached from the element, as superfast_delete walks them:
// direct parts, then the parts of arcs starting at it, then of arcs ending
// at it.  A snapshot: the removals change the store.
std::vector<Atom> parts_to_empty(Atom element) {
    std::vector<Atom> parts = graph::parts(element);
    for (Atom arc : graph::arcs_from(element))
        for (Atom part : graph::parts(arc)) parts.push_back(part);
    for (Atom arc : graph::arcs_into(element))
        for (Atom part : graph::parts(arc)) parts.push_back(part);
    return parts;
}

// An unbound term is no atom and so matches no node, which is how a caller spares nothing.
bool same(const Term& a, Atom b) { return a.deref().is_atom() && a.deref().as_atom() == b; }

}  // namespace

bool delete_implicit_node(const Term& component) {
    const std::optional<Atom> c = vocabulary::atom_of(component);
    if (!c) return true;
    for (Atom fn : implicit_functions_of(*c)) {
        unghost(Term(fn));
        superfast_delete(Term(fn));
        // superfast_delete empties the function node but leaves it standing, so it needs its own
        // removal.
        oblitterfry(Term(fn));
    }
    return true;
}

bool superfast_delete(const Term& element) {
    const std::optional<Atom> e = vocabulary::atom_of(element);
    if (!e) return true;
    for (Atom part : parts_to_empty(*e)) {
        superfast_delete(Term(part));
        // Windows close only once the part has really gone; a part that refuses removal keeps its
        // windows, though its contents have already been emptied.
        if (oblitterfry(Term(part))) close_windows_showing(Term(part));
    }
    hooks::forget_highlit_obj(Term::var(), Term(*e));
    return true;
}

bool fast_delete_arc_sparing(const Term& arc, const Term& spared_from, const Term& spared_to) {
    const std::optional<Atom> a = vocabulary::atom_of(arc);
    if (!a) return false;
    // The ends are read now because the arc can no longer supply them once it is removed.
    const std::optional<graph::Ends> ends = graph::ends(*a);
    if (!ends) return false;
    const bool removed = as_one_edit([&] {
        delete_implicit_node(Term(*a));
        // The open first argument matches whatever precedes the arc, so this names the pairs in
        // which the arc is the continuing section.
        remove_equivs(Term::compound(Atom("-"), {Term::var(), Term(*a)}));
        return is_no_longer_connector(Term(*a));
    });
    if (!removed) return false;
    // The ends are cleaned up after the arc has gone, since until then it still holds them, and
    // the results do not affect the return value.
    if (!same(spared_from, ends->from)) remove_floater(Term(ends->from));
    if (!same(spared_to, ends->to)) remove_floater(Term(ends->to));
    return true;
}

bool fast_delete(const Term& element) {
    const std::optional<Atom> e = vocabulary::atom_of(element);
    if (!e) return false;
    close_windows_showing(Term(*e));
    if (removable_node(*e))
        return as_one_edit([&] {
            delete_implicit_node(Term(*e));
            // The arcs at the node go with it; the nodes placed on them
            // would be left on a line that no longer exists.
            for (Atom arc : graph::arcs_from(*e)) delete_implicit_node(Term(arc));
            for (Atom arc : graph::arcs_into(*e)) delete_implicit_node(Term(arc));
            // A refusal here also brings back the function nodes deleted just above.
            return oblitterfry(Term(*e));
        });
    if (is_arc(*e)) {
        const Term none = Term::var();
        return fast_delete_arc_sparing(Term(*e), none, none);
    }
    return false;
}

bool do_delete(const Term& element) {
    const std::optional<Atom> e = vocabulary::atom_of(element);
    if (!e) return false;
    return as_one_edit([&] {
        delete_implicit_node(Term(*e));
        unghost(Term(*e));
        // Chains are cut while the arc is still in the store, because fast_delete removes it
        // together with the equivalences leading into it.
        sever_links(Term(*e), Term::var());
        // If this fails, the outer edit also takes back the unghosting and severing done before
        // it.
        return fast_delete(Term(*e));
    });
}

}  // namespace eng
