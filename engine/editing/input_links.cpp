/*
 * Finds the inputs of an equation and describes each as an input_link term. Sections that feed the
 * holder are gathered first; each influence among them is then traced back to its source, whose
 * units and dimensions give the source type, once for each way of reaching it. A reading must pass
 * the role switches and the enumerated type check before its name, use type and path text are
 * filled in. Solutions go to a continuation: true from it ends the search and keeps the bindings,
 * false asks for the next one. The trigger captions are built on the same search.
 */
#include "editing/input_links.h"

#include <vector>

#include "editing/interaction_services.h"
#include "editing/link_paths.h"
#include "editing/model_lookups.h"
#include "editing/unit_readings.h"
#include "frontend/messages.h"
#include "model/captions.h"
#include "model/class_catalogue.h"
#include "model/graph_reading.h"
#include "model/hosts_and_ghosts.h"
#include "model/link_chains.h"
#include "model/link_vocabulary.h"
#include "model/node_vocabulary.h"
#include "support/array_types.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom influence_a("influence"), submodel_a("submodel"), discrete_a("discrete"), continuous_a("continuous"),
    identified_a("identified"), of_a("of"), to_a("to"), from_a("from"), units_a("units"), any_a("any"),
    boolean_a("boolean"), a_a("a"), ids_a("ids"), id_a("id"), input_link_a("input_link"),
    enabled_roles_a("enabled_roles"), suppressed_roles_a("suppressed_roles"), enum_type_mix_a("enum_type_mix"),
    ok_a("ok"), reset_a("reset...");

// Channels whose value the source's equation holder carries.
const Atom channel_classes[] = {Atom("immigration"), Atom("creation"), Atom("reproduction"), Atom("loss")};

// The open variable in from leaves the start free, so sections from any source match.
Term ends_at(const Term& node) { return Term::compound(to_a, {Term::compound(from_a, {Term::var()}), node}); }

// The sections ending at a node, in the store's order.
std::vector<Term> sections_into(const Term& node) {
    std::vector<Term> out;
    const Term arc = Term::var();
    // The sections are stored dereferenced, so they outlast the bindings undone here.
    TrailScope undo;
    is_connector(arc, ends_at(node), [&] {
        out.push_back(arc.deref());
        // False asks the search for the next section; true would end it after the first.
        return false;
    });
    return out;
}

// Identified is treated as continuous here, since the demand for a stored name is made later, in
// take_reading. A host that is no atom counts as not discrete, and an unknown kind suits nothing.
bool kind_suits(const Term& kind, const Term& host) {
    const Term& h = host.deref();
    const bool is_discrete = h.is_atom() && element_has_sort(h.as_atom(), discrete_a);
    const Term& k = kind.deref();
    if (k.is_atom(discrete_a)) return is_discrete;
    return (k.is_atom(continuous_a) || k.is_atom(identified_a)) && !is_discrete;
}

// The sections feeding the holder's equation, whatever their source.
std::vector<Term> feeding_sections(const Term& holder) {
    std::vector<Term> out;
    std::vector<Term> hosts;
    const Term host = Term::var();
    if (!holder.deref().is_atom()) return out;
    // Used backwards: the function node is known and the hosts it belongs to are sought.
    implicit_function(host, holder, [&] {
        hosts.push_back(host.deref());
        return false;
    });
    for (const Term& h : hosts) {
        const auto base = lookups::first_value([&](const Term& b) { return find_base(h, b); });
        if (!base) continue;
        // The base goes first and its ghosts after it, which fixes the order of the inputs. An
        // influence may be drawn to a ghost instead of the base, so the function nodes of both are
        // searched.
        std::vector<Term> bearers{*base};
        const Term ghost = Term::var();
        find_ghosts(*base, ghost, [&] {
            bearers.push_back(ghost.deref());
            return false;
        });
        for (const Term& bearer : bearers) {
            std::vector<Term> functions;
            const Term fn = Term::var();
            implicit_function(bearer, fn, [&] {
                functions.push_back(fn.deref());
                return false;
            });
            for (const Term& f : functions)
                for (const Term& s : sections_into(f)) out.push_back(s);
        }
    }
    return out;
}

Term roles_of(const Term& name_host, Atom key) {
    const auto roles = lookups::first_value(
        [&](const Term& v) { return has_attribute(name_host, Term::compound(of_a, {Term(key), v})); });
    // A missing attribute reads as an empty list, so callers need no separate case for it.
    return roles ? *roles : Term(atoms::nil);
}

bool listed(const Term& list, const Term& item) {
    // Uses identity, not unification, so a test never binds a variable in the list or the item.
    for (const Term& x : lookups::list_items(list))
        if (identical(x, item)) return true;
    return false;
}

// The role switches of an influence's name host.
struct Switches {
    Term enabled = Term(atoms::nil);
    Term suppressed = Term(atoms::nil);

    // Negative references are off by default and the rest are on: -2 passes only if enabled_roles
    // lists it, while 3 passes unless suppressed_roles lists it. A reference that is not an
    // integer follows the second rule.
    bool pass(const Term& role_ref) const {
        const Term& r = role_ref.deref();
        if (r.is_int() && r.as_int() < 0) return listed(enabled, r);
        return !listed(suppressed, r);
    }
};

Switches switches_of(const Term& arc) {
    Switches s;
    // Without a name host both lists stay empty, so negative references are refused and all others
    // pass.
    if (const auto host = lookups::first_value([&](const Term& h) { return find_name_host(arc, h); })) {
        s.enabled = roles_of(*host, enabled_roles_a);
        s.suppressed = roles_of(*host, suppressed_roles_a);
    }
    return s;
}

bool is_influence(const Term& arc) {
    const Term& a = arc.deref();
    return a.is_atom() && graph::has_type(a.as_atom(), influence_a);
}

// The fields of one input link and its ids, bound as the reading goes.
struct LinkFields {
    Term source = Term::var(), relation = Term::var(), arc = Term::var(), role_ref = Term::var(),
         location = Term::var(), texts = Term::var(), name = Term::var(), source_type = Term::var(),
         use_type = Term::var();

    Term ids() const { return Term::compound(ids_a, {source, relation}); }
    Term link() const {
        return Term::compound(input_link_a, {Term::compound(id_a, {arc, role_ref, location}), texts, name,
                                             source_type, use_type});
    }
};

// Steps 5 to 8 for one reading of the section.
bool take_reading(const LinkFields& f, const Term& holder, const Term& kind, const Term& section,
                  const Switches& switches) {
    // The switches come before the type check because that check can show the user a warning,
    // which a switched-off role must not cause.
    if (!switches.pass(f.role_ref)) return false;
    if (!check_ET_consistency(f.source_type, f.source, holder)) return false;
    // Fresh variables let the stored name and type be found whatever the caller has bound. A
    // mismatch with the caller's terms then rejects the reading, instead of making the lookup fail
    // and sending it to the branch for readings without a name.
    const Term name = Term::var(), use_type = Term::var();
    if (use_destination(section, f.source_type, f.role_ref, f.location, name, use_type)) {
        if (!unify(f.name, name) || !unify(f.use_type, use_type)) return false;
    } else if (kind.deref().is_atom(identified_a) || !unify(f.use_type, f.source_type)) {
        return false;
    }
    // The path text is worked out relative to what the holder is drawn in, so a holder for which
    // that is not found has no input links.
    const auto comp = lookups::drawn_in(holder);
    return comp && rel_path_name(f.source, *comp, f.relation, f.location, f.texts);
}

}  // namespace

bool get_all_links(const Term& holder, const Term& kind, const Term& ids, const Term& input_link, Cont k) {
    std::vector<Term> candidates;
    const Term arc = Term::var();
    // The candidates are gathered in full before any is read, so the caller's continuation never
    // runs inside this search.
    valid_input(holder, kind, arc, [&] {
        candidates.push_back(arc.deref());
        return false;
    });
    const Term& h = holder.deref();
    // Sections that end at the submodel itself are added without the Kind test that valid_input
    // makes on their sources.
    if (h.is_atom() && graph::has_class(h.as_atom(), submodel_a))
        for (const Term& s : sections_into(h)) candidates.push_back(s);

    const LinkFields f;
    const TrailMark mark = trail().mark();
    // Unifying before the loop lets the parts the caller has bound restrict every reading; if the
    // shapes do not match there is nothing to search.
    if (unify(ids, f.ids()) && unify(input_link, f.link())) {
        for (const Term& section : candidates) {
            if (!is_influence(section)) continue;
            // The whole reading, including the call of k, is the goal of the outer offer, so its
            // own continuation has nothing left to decide and just returns true.
            const bool satisfied = offer(
                [&] {
                    if (!unify(f.arc, section)) return false;
                    const Switches switches = switches_of(section);
                    return get_link_source_data(section, holder, f.source, f.source_type, f.relation, f.role_ref,
                                                f.location, [&] {
                                                    return offer(
                                                        [&] { return take_reading(f, holder, kind, section, switches); },
                                                        k);
                                                });
                },
                [] { return true; });
            if (satisfied) return true;
        }
    }
    // Only a satisfied search keeps its bindings; a failed one must also take back the unification
    // with the caller's ids and link.
    trail().undo_to(mark);
    return false;
}

bool valid_input(const Term& holder, const Term& kind, const Term& arc, Cont k) {
    for (const Term& section : feeding_sections(holder)) {
        // Kind is judged by the host of the node where the whole chain starts, not by where this
        // one section begins. Sections with no start or no host are passed over.
        const auto start = lookups::first_value([&](const Term& s) { return initiates(section, s); });
        if (!start) continue;
        const auto host = lookups::first_value([&](const Term& h) { return get_host(*start, h); });
        if (!host || !kind_suits(kind, *host)) continue;
        if (offer([&] { return unify(arc, section); }, k)) return true;
    }
    return false;
}

bool get_link_source_data(const Term& arc, const Term& holder, const Term& source, const Term& source_type,
                          const Term& relation, const Term& role_ref, const Term& location, Cont k) {
    if (!arc.deref().is_atom() || !holder.deref().is_atom()) return false;
    const auto start = lookups::first_value([&](const Term& s) { return initiates(arc, s); });
    if (!start) return false;
    const Term base = Term::var(), data = Term::var();
    // The mark is taken before base and data are bound, so a search that satisfies nobody leaves
    // no trace.
    const TrailMark mark = trail().mark();
    if (find_node_with_data(*start, base, data)) {
        // The class is read from the start node itself, not from its base. The start is known to
        // be an atom here, because find_node_with_data fails for anything else.
        bool channel = false;
        for (Atom cls : channel_classes)
            if (graph::has_class(start->deref().as_atom(), cls)) channel = true;
        const Term units = Term::var();
        // For a channel the source is the equation holder, otherwise the base; the units come from
        // the equation holder in both cases.
        if (unify(source, channel ? data : base) && get_spec_units(data, units)) {
            const Term sizes = Term::var();
            const bool satisfied = get_unit_conversion(data, holder, sizes, relation, role_ref, location, [&] {
                return offer(
                    [&] {
                        // The type is built inside the callback because sizes is bound anew for
                        // each reading. A reading whose type cannot be built, or differs from a
                        // bound source_type, is skipped.
                        const auto type = build_array(units, sizes);
                        return type && unify(source_type, *type);
                    },
                    k);
            });
            if (satisfied) return true;
        }
    }
    trail().undo_to(mark);
    return false;
}

bool check_ET_consistency(const Term& source_type, const Term& source, const Term& holder) {
    const ArrayLayers layers = analyze_array(source_type);
    const Term& base = layers.base.deref();
    // Puts the base's enumeration ahead of the sizes. A base a(colour) with sizes 3 and region
    // gives colour, 3, region; a base with no enumeration gives 0, which the loop skips as a
    // number.
    std::vector<Term> types{base.is_compound(a_a, 1) ? base.arg(0) : base.is_atom(boolean_a) ? base : Term::integer(0)};
    types.insert(types.end(), layers.sizes.begin(), layers.sizes.end());
    for (const Term& type : types) {
        // A number names no enumeration: both sides see none.
        if (type.deref().is_number()) continue;
        // The same type name may be defined differently at the two places, so both views are
        // looked up and compared by identity.
        const Term at_source = hooks::insert_mem_list(type, source);
        const Term at_holder = hooks::insert_mem_list(type, holder);
        if (identical(at_source, at_holder)) continue;
        const Term caption = Term::atom_from_internal(lookups::caption_text(source));
        // Later types are not examined after the first difference, so one call shows at most one
        // warning.
        query(Term::compound(enum_type_mix_a, {caption, type, at_source, at_holder}), "warning", "top",
              Term::list({Term(ok_a)}));
        return false;
    }
    return true;
}

bool list_evt_captions(const Term& holder, const Term& captions) {
    std::vector<Term> links;
    const Term link = Term::var();
    get_all_links(holder, Term(discrete_a), Term::var(), link, [&] {
        // The link variable is bound anew for every solution, so a copy has to be kept.
        links.push_back(copy_term(link));
        return false;
    });
    // Sorting works on whole link terms, so two different links with the same path text both keep
    // their entry.
    sort_terms(links, true);
    std::vector<Term> texts{Term(reset_a)};
    // Argument 1 of input_link holds the role texts, and their first argument is the path text.
    for (const Term& l : links) texts.push_back(l.deref().arg(1).deref().arg(0));
    return unify(captions, Term::list(texts));
}

// Going to the base first means a ghost gives the same data as the node it stands for. A base with
// no function node is its own equation holder.
bool find_node_with_data(const Term& node, const Term& base, const Term& holder) {
    if (!node.deref().is_atom()) return false;
    const auto b = lookups::first_value([&](const Term& x) { return find_base(node, x); });
    if (!b) return false;
    const auto fn = lookups::first_value([&](const Term& x) { return implicit_function(*b, x); });
    return unify(base, *b) && unify(holder, fn ? *fn : *b);
}

bool get_spec_units(const Term& holder, const Term& units) {
    if (!holder.deref().is_atom()) return unify(units, Term(any_a));
    const auto own = lookups::first_value([&](const Term& u) {
        const Term p = Term::compound(of_a, {Term(units_a), u});
        // The class refinement is tried first, so the attribute counts only where no refinement is
        // found.
        return has_class_refinement(holder, p) || has_attribute(holder, p);
    });
    return unify(units, own ? *own : Term(any_a));
}

bool get_exogenous_node(const Term& submodel, const Term& node, Cont k) {
    const Term& s = submodel.deref();
    if (!s.is_atom()) return false;
    std::vector<Atom> nodes;
    const Term pair = Term::var();
    {
        // Undoes the bindings of pair before any solution is offered; the nodes are kept as plain
        // atoms and are not affected.
        TrailScope undo;
        has_link_equivalence(s, pair, [&] {
            const Term& p = pair.deref();
            const auto prev = p.arg(0).deref().is_atom() ? graph::ends(p.arg(0).deref().as_atom()) : std::nullopt;
            const auto next = p.arg(1).deref().is_atom() ? graph::ends(p.arg(1).deref().as_atom()) : std::nullopt;
            // If Prev runs into the submodel and Next runs on to N, then N is a solution. Pairs
            // whose Prev ends elsewhere, or with a part that is no arc with known ends, are left
            // out.
            if (prev && next && prev->to == s.as_atom()) nodes.push_back(next->to);
            return false;
        });
    }
    // Solutions are offered after the walk has finished, in the order found and with repeats kept.
    for (Atom n : nodes)
        if (offer([&] { return unify(node, Term(n)); }, k)) return true;
    return false;
}

}  // namespace eng
