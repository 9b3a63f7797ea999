/*
 * Draws a link between two elements that may lie in different containers, as a chain of sections
 * joined at border nodes. The top section is placed in the lowest common container, then one walk
 * goes down towards the target and another towards the source, adding a section per level and
 * recording which section continues which. Existing sections of the same type are moved and reused
 * where the path meets them. Once the chain stands, flows get a common caption and relations a
 * place in the reference lists. The edits are grouped through as_one_edit, which is entered again
 * at each level of the walks.
 */
#include "editing/border_links.h"

#include <span>
#include <vector>

#include "editing/border_nodes.h"
#include "editing/border_services.h"
#include "editing/edit_scope.h"
#include "editing/link_sections.h"
#include "editing/model_lookups.h"
#include "editing/new_components.h"
#include "editing/severed_links.h"
#include "editing/stored_roles.h"
#include "model/captions.h"
#include "model/drawing_containment.h"
#include "model/graph_reading.h"
#include "model/hosts_and_ghosts.h"
#include "model/link_chains.h"
#include "model/link_vocabulary.h"
#include "model/node_vocabulary.h"
#include "model/vocabulary_terms.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

using vocabulary::atom_of;

namespace {

const Atom flow_a("flow"), relation_a("relation"), border_a("border"), name_a("name"), references_a("references"),
    local_a("local"), obsolete_a("obsolete"), can_lookup_a("can_lookup"), dims_a("dims"), start_a("start"),
    finish_a("finish"), minus_a("-"), of_a("of"), from_a("from"), to_a("to");

// A path below a container, bottom-up, split into its top element (the
// child of the container) and the rest.
struct Path {
    std::vector<Term> items;
    bool empty() const { return items.empty(); }
    // Both top and rest need a path that is not empty: rest would otherwise compute its length as
    // 0 - 1. Callers test empty first.
    const Term& top() const { return items.back(); }
    Term rest() const { return Term::list(std::span<const Term>(items.data(), items.size() - 1)); }
};

std::optional<Path> path_of(const Term& list) {
    std::vector<Term> items;
    if (!list_to_vector(list, items)) return std::nullopt;
    return Path{items};
}

std::optional<Path> path_below(Atom container, const Term& element) {
    const Term path = Term::var();
    TrailScope undo;
    if (!contains(Term(container), element, path)) return std::nullopt;
    // The path is copied before the scope ends, because leaving it undoes the bindings contains
    // made. For X inside A inside the container the result is [X, A], with top A and rest [X].
    return path_of(copy_term(path));
}

// Whether an element is a section of the link type.
bool is_section_of(const Term& element, Atom type) {
    const std::optional<Atom> e = atom_of(element);
    return e && graph::type_of(*e) == type;
}

std::optional<Term> new_border_node(Atom type, const Term& submodel) {
    const Term node = Term::var();
    if (!make_border_node(Term(type), submodel, node)) return std::nullopt;
    return node.deref();
}

std::optional<Term> new_section(Atom type, const Term& from, const Term& to) {
    const Term arc = Term::var();
    if (!new_line(Term(type), Term(atoms::nil), from, to, arc)) return std::nullopt;
    return arc.deref();
}

// Moves one end of a section to a node; the node it leaves goes when it
// is left floating.  Nothing changes when the end is there already.
bool move_end(const Term& section, Atom end, const Term& node) {
    const std::optional<graph::Ends> ends = graph::ends(section.as_atom());
    if (!ends) return false;
    const Atom old_node = end == start_a ? ends->from : ends->to;
    // Leaving early also protects the node: remove_floater must not be tried on the node the end
    // is to stay at.
    if (node.is_atom(old_node)) return true;
    const Term change = Term::compound(from_a, {Term(end), Term::compound(to_a, {Term(old_node), node})});
    if (!has_changed_termination(section, change)) return false;
    // The old node can only be floating once the section has left it, so this follows the change
    // of termination.
    remove_floater(Term(old_node));
    return true;
}

// The lowest container strictly above From that is To or holds it.
std::optional<Atom> common_container(Atom from, const Term& to) {
    const std::vector<Atom> above = enclosing(from);
    // Going outwards from the innermost container makes the first hit the lowest one. The scope
    // drops the bindings of each trial.
    for (std::size_t i = 1; i < above.size(); ++i) {
        TrailScope undo;
        if (contains(Term(above[i]), to)) return above[i];
    }
    return std::nullopt;
}

bool build_chain(Atom type, Atom from, const Term& to, const Term& top) {
    // From holding To would give a top section from From to itself.
    if (!to.is_atom(from) && contains(Term(from), to)) return false;
    const std::optional<Atom> common = common_container(from, to);
    if (!common) return false;
    const std::optional<Path> from_path = path_below(*common, Term(from));
    const std::optional<Path> to_path = path_below(*common, to);
    // An empty path for To is allowed and means To is the common container itself; From needs a
    // top element for the section to start at.
    if (!from_path || !to_path || from_path->empty()) return false;
    const Term& from_top = from_path->top();
    const Term from_rest = from_path->rest();
    Term to_top, to_rest(atoms::nil);
    if (to_path->empty()) {
        // The chain ends on the border of the container it lies in.
        const std::optional<Term> border = new_border_node(type, Term(*common));
        if (!border) return false;
        to_top = *border;
    } else {
        to_top = to_path->top();
        to_rest = to_path->rest();
    }
    // From's side already has a section of this type in the common container, so that section is
    // led on to the new target instead of a second one being drawn, and only the way down to To
    // remains.
    if (is_section_of(from_top, type)) {
        return unify(top, from_top) && move_end(from_top, finish_a, to_top) &&
               link_forwards(to_top, from_top, Term(type), to_rest);
    }
    // The mirror case: To's section is kept, its start is moved to From's side, and only the way
    // down to From remains.
    if (is_section_of(to_top, type)) {
        return unify(top, to_top) && move_end(to_top, start_a, from_top) &&
               link_backwards(from_top, to_top, Term(type), from_rest);
    }
    // For X in A and Y in B, both in C, this draws A to B in C. The walks then add border to Y
    // inside B and X to border inside A.
    const std::optional<Term> section = new_section(type, from_top, to_top);
    return section && unify(top, *section) && link_forwards(to_top, *section, Term(type), to_rest) &&
           link_backwards(from_top, *section, Term(type), from_rest);
}

// The start node of the first section found that follows Section.
std::optional<Term> start_of_continuation(const Term& section) {
    // Its start is the border node where the section already enters the container, which lets a
    // further branch share that node.
    const std::optional<Term> next = lookups::first_value([&](const Term& n) { return follows(n, section); });
    if (!next) return std::nullopt;
    const std::optional<graph::Ends> ends = graph::ends(next->as_atom());
    if (!ends) return std::nullopt;
    return Term(ends->from);
}

bool forwards(Atom type, const Term& submodel, const Term& section, const Path& rest) {
    // The section already ends at its target, which is also where the recursion stops.
    if (rest.empty()) return true;
    std::optional<Term> border = start_of_continuation(section);
    if (!border) border = new_border_node(type, submodel);
    if (!border) return false;
    const Term& inner_end = rest.top();
    Term inner = inner_end;
    // A section met on the way down is joined by moving its start to the border, and the walk goes
    // no deeper; otherwise a new section is drawn and the next level continues from it with a path
    // one element shorter.
    if (is_section_of(inner_end, type)) {
        if (!move_end(inner_end, start_a, *border)) return false;
    } else {
        const std::optional<Term> made = new_section(type, *border, inner_end);
        if (!made || !link_forwards(inner_end, *made, Term(type), rest.rest())) return false;
        inner = *made;
    }
    // Recorded in the submodel whose border is crossed, with the outer section first because the
    // link runs inwards here.
    return add_equivalence(submodel, section, inner);
}

bool backwards(Atom type, const Term& submodel, const Term& section, const Path& rest) {
    if (rest.empty()) return true;
    const Term& inner_start = rest.top();
    Term inner = inner_start;
    if (is_section_of(inner_start, type)) {
        const std::optional<graph::Ends> ends = graph::ends(inner_start.as_atom());
        if (!ends) return false;
        // A section that already ends at a border node can be used as it stands. Any other has its
        // finish moved to a new border node.
        if (!graph::has_class(ends->to, border_a)) {
            const std::optional<Term> border = new_border_node(type, submodel);
            if (!border || !move_end(inner_start, finish_a, *border)) return false;
        }
    } else {
        const std::optional<Term> border = new_border_node(type, submodel);
        if (!border) return false;
        const std::optional<Term> made = new_section(type, inner_start, *border);
        if (!made || !link_backwards(inner_start, *made, Term(type), rest.rest())) return false;
        inner = *made;
    }
    // The link runs outwards on this side, so the inner section is the earlier of the pair.
    return add_equivalence(submodel, inner, section);
}

// The arguments of the walks down: an atom type, a section, a path.
template <class Walk>
bool walk(const Term& container, const Term& section, const Term& type, const Term& rest, Walk&& step) {
    const std::optional<Atom> t = atom_of(type);
    const std::optional<Atom> c = atom_of(container), s = atom_of(section);
    const std::optional<Path> path = path_of(rest);
    // Unbound or non-atom arguments and a path that is no proper list are turned down before the
    // edit begins.
    if (!t || !c || !s || !path) return false;
    return as_one_edit([&] { return step(*t, Term(*c), Term(*s), *path); });
}

// Flow sections all carry the caption of the section with the bow tie;
// the others lose the arcs into their own function nodes, as a user's
// deletion of those arcs would take them.
void caption_flow_chain(Atom top) {
    const std::optional<Atom> bow = bowtie_section_of(top);
    if (!bow) return;
    const std::optional<Term> caption = caption_of(*bow);
    if (!caption) return;
    std::vector<Atom> others = graph::earlier_sections(*bow);
    for (Atom later : graph::later_sections(*bow)) others.push_back(later);
    for (Atom section : others) {
        // A section without a name attribute is skipped whole, its function node's arcs included.
        const std::optional<Term> name = graph::arc_attribute(section, name_a);
        if (!name) continue;
        if (!identical(*name, *caption))
            has_changed_attribute(Term(section), Term::compound(to_a, {Term(name_a), *caption}));
        // Arcs are collected first and deleted after the enumeration, so the graph does not change
        // while it is being read. Returning false keeps the enumeration going through all function
        // nodes.
        std::vector<Atom> doomed;
        const Term fn = Term::var();
        {
            TrailScope undo;
            implicit_function(Term(section), fn, [&] {
                if (auto f = atom_of(fn))
                    for (Atom arc : graph::arcs_into(*f)) doomed.push_back(arc);
                return false;
            });
        }
        for (Atom arc : doomed) hooks::delete_by_dlg(Term(arc));
    }
}

// A relation is numbered last in the references of an element; an older
// entry for it becomes obsolete.
void number_last(Atom element, const Term& entry) {
    const std::optional<Term> present = graph::model_refinement(element, references_a);
    if (!present) {
        has_new_model_refinement(Term(element), Term::compound(of_a, {Term(references_a), Term::list({entry})}));
        return;
    }
    std::vector<Term> items = lookups::list_items(*present);
    for (Term& item : items)
        if (identical(item, entry)) item = Term(obsolete_a);
    items.push_back(entry);
    has_changed_model_refinement(Term(element), Term::compound(of_a, {Term(references_a), Term::list(items)}));
}

void number_relation(Atom top) {
    const std::optional<Atom> origin = graph::chain_start(top);
    const std::optional<Term> end = lookups::first_value([&](const Term& e) { return terminates(Term(top), e); });
    const Term entry = Term::compound(local_a, {Term(top)});
    // Start and end are numbered separately, so a chain whose end cannot be found is still entered
    // at its start.
    if (origin) number_last(*origin, entry);
    const std::optional<Atom> end_node = end ? atom_of(*end) : std::nullopt;
    if (!end_node) return;
    number_last(*end_node, entry);
    // make_role_first/1 sets can_lookup 0 on the other relations into the
    // end, so only the first that may look up is handled.
    for (Atom arc : graph::arcs_into(*end_node)) {
        if (!graph::has_type(arc, relation_a)) continue;
        // The attribute is read from the arc's name host, which can be another element than the
        // arc; an arc without a host is passed over.
        const std::optional<Term> host =
            lookups::first_value([&](const Term& h) { return find_name_host(Term(arc), h); });
        if (!host) continue;
        const std::optional<Term> lookup = graph::arc_attribute(host->as_atom(), can_lookup_a);
        if (lookup && lookup->is_int() && lookup->as_int() == 1) make_role_first(*host);
    }
}

}  // namespace

bool add_new_line_between(const Term& type, const Term& from, const Term& to, const Term& top) {
    const std::optional<Atom> t = atom_of(type), f = atom_of(from);
    // The target may be given as a bound variable, but it has to lead to an atom, since
    // build_chain compares it with From as one.
    if (!t || !f || !to.deref().is_atom()) return false;
    return as_one_edit([&] { return build_chain(*t, *f, to.deref(), top); });
}

bool link_forwards(const Term& container, const Term& section, const Term& type, const Term& rest) {
    return walk(container, section, type, rest,
                [](Atom t, const Term& c, const Term& s, const Path& p) { return forwards(t, c, s, p); });
}

bool link_backwards(const Term& container, const Term& section, const Term& type, const Term& rest) {
    return walk(container, section, type, rest,
                [](Atom t, const Term& c, const Term& s, const Path& p) { return backwards(t, c, s, p); });
}

bool add_equivalence(const Term& submodel, const Term& prev, const Term& next) {
    const Term pair = Term::compound(minus_a, {prev, next});
    return as_one_edit([&] {
        const Term present = Term::var();
        if (!has_link_equivalences(submodel, present)) return has_new_link_equivalences(submodel, Term::list({pair}));
        std::vector<Term> pairs{pair};
        // Dropping older pairs with the same second section leaves that section one predecessor,
        // while a predecessor may have several continuations: adding e-b to [a-b, a-d] gives [e-b,
        // a-d].
        for (const Term& old : lookups::list_items(present))
            if (!identical(old.deref().arg(1), next)) pairs.push_back(old);
        return has_changed_link_equivalences(submodel, Term::list(pairs));
    });
}

bool link_ends(const Term& type, const Term& from, const Term& to, const Term& acting) {
    return as_one_edit([&] {
        const Term top = Term::var();
        if (!add_new_line_between(type, from, to, top)) return false;
        // The first action point offered is taken. Without one the call fails before any caption
        // or reference is touched, although the chain has been built by then.
        const std::optional<Term> actor =
            lookups::first_value([&](const Term& a) { return get_action_point(top, to, a, [] { return true; }); });
        if (!actor || !unify(acting, *actor)) return false;
        // Both steps start from the top section and search the chain from there, so they need the
        // complete chain with its equivalences recorded.
        if (type.deref().is_atom(flow_a)) caption_flow_chain(top.deref().as_atom());
        if (type.deref().is_atom(relation_a)) number_relation(top.deref().as_atom());
        hooks::spread_colour(*actor, Term(dims_a));
        return true;
    });
}

}  // namespace eng
