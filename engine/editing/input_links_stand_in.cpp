/*
 * Finds the influences that feed a node's equation and passes each on as an input link.
 * get_all_links goes from the node to its function nodes, from those to the influence sections
 * ending there, and from each section back to the component its chain starts at; sources that do
 * not fit Kind or have no caption drop out. The helpers report "nothing found" as an unbound
 * variable or an empty vector, so callers test for that before going on. The continuation k steers
 * the search: true ends it, false asks for the next link.
 */
#include "editing/input_links_stand_in.h"

#include <vector>

#include "model/captions.h"
#include "model/class_catalogue.h"
#include "model/hosts_and_ghosts.h"
#include "model/link_chains.h"
#include "model/link_vocabulary.h"
#include "model/node_vocabulary.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom function_class("function");
const Atom influence("influence");
const Atom discrete("discrete");
const Atom identified("identified");
const Atom none("none");
const Atom in_hierarchy("in_hierarchy");
const Atom none_text("/none/");
const Atom of("of");
const Atom from("from");
const Atom to("to");
const Atom units("units");
const Atom role("role");
const Atom use("use");
const Atom ids("ids");
const Atom id("id");
const Atom input_link("input_link");
const Atom role_texts("role_texts");

// The value of the first answer, its bindings undone; an unbound variable
// when there is none.
Term first_answer(FunctionRef<bool(const Term&)> relation) {
    const Term out = Term::var();
    TrailScope undo;
    if (!relation(out)) return Term::var();
    // Read while the binding still stands; once undo leaves scope, out is open again.
    const Term value = out.deref();
    return value;
}

// The implicit function nodes whose incoming influences feed the holder's
// equation: that of the host's base, then those of its ghosts.
std::vector<Term> feeding_function_nodes(const Term& holder) {
    std::vector<Term> out;
    const Term h = holder.deref();
    if (!h.is_atom()) return out;
    const Term cls = Term::var();
    if (!has_class(h, cls) || !cls.deref().is_atom(function_class)) return out;
    const Term host = first_answer([&](const Term& x) { return get_host(h, x); });
    if (host.is_var()) return out;
    const Term base = first_answer([&](const Term& x) { return find_base(host, x); });
    if (base.is_var()) return out;
    std::vector<Term> bases{base};
    const Term ghost = Term::var();
    // Returning false asks for the next ghost. The variable is read inside the callback because
    // its binding belongs to the current answer.
    find_ghosts(base, ghost, [&] {
        bases.push_back(ghost.deref());
        return false;
    });
    for (const Term& b : bases) {
        const Term fn = first_answer([&](const Term& x) { return implicit_function(b, x); });
        if (!fn.is_var()) out.push_back(fn);
    }
    return out;
}

// Each influence section ending at fn, in is_connector order.
std::vector<Term> influences_into(const Term& fn) {
    std::vector<Term> arcs;
    const Term arc = Term::var();
    is_connector(arc, Term::compound(to, {Term::compound(from, {Term::var()}), fn}), [&] {
        arcs.push_back(arc.deref());
        return false;
    });
    std::vector<Term> out;
    for (const Term& a : arcs) {
        // Each arc gets a fresh variable; one bound by an earlier arc would be compared instead of
        // filled.
        const Term type = Term::var();
        if (has_type(a, type) && type.deref().is_atom(influence)) out.push_back(a);
    }
    return out;
}

// The component the arc's chain starts from, read through its host.
Term link_source(const Term& arc) {
    const Term start = first_answer([&](const Term& x) { return initiates(arc, x); });
    if (start.is_var()) return start;
    const Term host = first_answer([&](const Term& x) { return get_host(start, x); });
    if (host.is_var()) return host;
    const Term base = first_answer([&](const Term& x) { return find_base(host, x); });
    // A host for which find_base gives nothing stands for itself.
    return base.is_var() ? host : base;
}

// Compares two yes/no answers: with kind identified and a source not of sort discrete, false ==
// false lets the source through. A source that is no atom counts as not discrete.
bool suits(const Term& source, const Term& kind) {
    const bool is_discrete = source.is_atom() && element_has_sort(source.as_atom(), discrete);
    return kind.deref().is_atom(discrete) == is_discrete;
}

// Looks for units on the source's implicit function if it has one, else on the source itself; with
// no units entry the result is the atom any.
Term units_of(const Term& source) {
    const Term fn = first_answer([&](const Term& x) { return implicit_function(source, x); });
    const Term holder = fn.is_var() ? source : fn;
    const Term value = Term::var();
    if (has_class_refinement(holder, Term::compound(of, {Term(units), value}))) return value.deref();
    return Term::atom("any");
}

// The stored name and type of the plain reading, when the arc has one.
bool stored_use(const Term& arc, const Term& name, const Term& type) {
    const Term uses = Term::var();
    if (!has_attribute(arc, Term::compound(of, {Term(role), uses}))) return false;
    std::vector<Term> entries;
    if (!list_to_vector(uses, entries)) return false;
    for (const Term& e : entries) {
        const Term d = e.deref();
        // The first entry of this shape decides: its unify result is returned and later entries
        // are not tried.
        if (d.is_compound(use, 4) && d.arg(0).deref().is_atom(none) && d.arg(1).deref().is_atom(in_hierarchy))
            return unify(name, d.arg(2)) && unify(type, d.arg(3));
    }
    return false;
}

}  // namespace

bool get_all_links(const Term& node, const Term& kind, const Term& ids_term, const Term& input_link_term, Cont k) {
    for (const Term& fn : feeding_function_nodes(node)) {
        for (const Term& arc : influences_into(fn)) {
            const Term source = link_source(arc);
            if (source.is_var() || !suits(source, kind)) continue;
            const bool answered = offer(
                [&] {
                    const Term source_type = units_of(source);
                    const Term name = Term::var(), use_type = Term::var();
                    // For an arc a from source s with units m, kind continuous and no role entry,
                    // use_type becomes m and the answer is ids(s, none) with input_link(id(a,
                    // none, in_hierarchy), Texts, Name, m, m), Name staying open.
                    if (!stored_use(arc, name, use_type)) {
                        if (kind.deref().is_atom(identified)) return false;
                        if (!unify(use_type, source_type)) return false;
                    }
                    const Term caption = Term::var();
                    if (!caption_for(source, caption)) return false;
                    const Term texts = Term::compound(
                        role_texts, {caption, Term(none_text), Term(in_hierarchy), Term(none_text)});
                    const Term link = Term::compound(
                        input_link, {Term::compound(id, {arc, Term(none), Term(in_hierarchy)}), texts, name,
                                     source_type, use_type});
                    // These also act as filters: a caller that has already bound either term gets
                    // just the links that agree with it.
                    return unify(ids_term, Term::compound(ids, {source, Term(none)})) &&
                           unify(input_link_term, link);
                },
                k);
            if (answered) return true;
        }
    }
    return false;
}

}  // namespace eng
