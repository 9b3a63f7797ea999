// The upgrade steps for model text written by program versions before 5.0,
// with their rewrite rules.  Each step is a sweep: it looks for an element
// and a rule that applies, makes that rule's changes through the logged
// model vocabulary, and looks again until nothing is left to change.
#include "modelfiles/early_upgrades.h"

#include <set>
#include <vector>

#include "equations/subexpression_rewrite.h"
#include "frontend/command_door.h"
#include "model/containment.h"
#include "model/database.h"
#include "model/hosts_and_ghosts.h"
#include "model/link_vocabulary.h"
#include "model/node_vocabulary.h"
#include "model/identifiers.h"
#include "editing/border_links.h"
#include "modelfiles/service_hooks.h"
#include "modelfiles/upgrade_steps.h"
#include "terms/error.h"
#include "terms/order.h"
#include "terms/unify.h"
#include "text/code_lists.h"
#include "text/encoding_hooks.h"
#include "text/text_relations.h"

namespace eng {

namespace {

Term A(std::string_view text) { return Term::atom_from_internal(text); }
Term of(std::string_view key, const Term& value) { return Term::compound("of", {A(key), value}); }
Term eq(std::string_view key, const Term& value) { return Term::compound("=", {A(key), value}); }
Term integer(int64_t i) { return Term::integer(i); }

// Takes the bare atom points as well as points(...) with arguments, so a graph without points
// still matches.
bool named_points(const Term& t) { return t.is_atom(Atom("points")) || (t.is_compound() && t.name() == Atom("points")); }

const Term& top_down() {
    static const Term mode = A("top_down");
    return mode;
}

// The rewrite of a term and the number of replacements it made.
struct Rewrite {
    Term result;
    std::size_t replacements = 0;
};

// Where the rule finds nothing to replace, the expression comes back as it was with a count of 0,
// so callers may use the result without a check. The count is the length of the list of replaced
// pairs.
Rewrite rewrite(const Term& expr, RewriteRule rule, const Term& extra) {
    std::optional<Rewritten> done = replace_subexps(expr, rule, extra, top_down());
    if (!done) return {expr, 0};
    std::vector<Term> pairs;
    list_to_vector(done->pairs, pairs);
    return {done->result, pairs.size()};
}

// The first stored value of a class refinement.
std::optional<Term> refinement(const Term& node, std::string_view key) {
    // No TrailScope is opened here: the term handed back is this very variable, and it has a value
    // only as long as the binding stands.
    Term value = Term::var();
    if (!has_class_refinement(node, of(key, value))) return std::nullopt;
    return value;
}

bool has_class_named(const Term& node, std::string_view cls) { return has_class(node, A(cls)); }

// Replaces a node's value; also when the rewrite changed nothing, so that the
// value then stands behind the node's other class refinements.
void replace_value(const Term& node, const Term& value) { has_changed_class_refinement(node, of("value", value)); }

// The elements a step visits.  With the mapping `copy` every node (from the
// root down) and every arc of the store, in store order; otherwise the new
// identifier of each pair of the mapping, in its order.
struct Elements {
    std::vector<Term> nodes, arcs;
};

Elements loaded_elements(const Term& mapping) {
    Elements out;
    if (mapping.is_atom(Atom("copy"))) {
        Term node = Term::var();
        // The walks in this function only collect and return false to go on. The rules change the
        // store later, when no query is open on it.
        descendent(A("root"), node, [&] {
            // Dereferenced at once, because the next answer binds the same variable anew.
            if (!node.is_atom(Atom("root"))) out.nodes.push_back(node.deref());
            return false;
        });
        // Arcs are looked up by the node they start from, so they come grouped in the order of the
        // nodes.
        for (const Term& from : out.nodes) {
            Term arc = Term::var(), to = Term::var();
            is_connector(arc, Term::compound("to", {Term::compound("from", {from}), to}), [&] {
                out.arcs.push_back(arc.deref());
                return false;
            });
        }
        return out;
    }
    std::vector<Term> pairs;
    list_to_vector(mapping, pairs);
    for (const Term& pair : pairs) {
        // Each pair is Old-New. A pair whose new side is not yet an atom names no element and is
        // passed over.
        if (!pair.is_compound(Atom("-"), 2) || !pair.arg(1).is_atom()) continue;
        const Term id = pair.arg(1).deref();
        // The identifier itself tells a node from an arc; one that is neither is dropped.
        if (node_number(id.as_atom())) out.nodes.push_back(id);
        else if (arc_number(id.as_atom())) out.arcs.push_back(id);
    }
    return out;
}

// Whatever is not the atom copy counts as a merge, an empty mapping too.
bool merging(const Term& mapping) { return !mapping.is_atom(Atom("copy")); }

// adjust_to_4 ------------------------------------------------------------------

struct EarliestSweep {
    // The state that outlives a pass. The element lists are built anew for each pass, so whatever
    // the next one has to know stands in these members.
    Term mapping;
    std::vector<Term> made_nodes, made_arcs;  // in a merge, what the sweep added
    std::set<Term, TermLess> compartments_done;

    // In copy mode the walk over the store meets added nodes by itself. A mapping names loaded
    // elements alone, so in a merge the added ones are appended here. Without them a graph term
    // that compartment_function moved into a new function node would never reach graph_arguments.
    Elements elements() const {
        Elements e = loaded_elements(mapping);
        if (merging(mapping)) {
            e.nodes.insert(e.nodes.end(), made_nodes.begin(), made_nodes.end());
            e.arcs.insert(e.arcs.end(), made_arcs.begin(), made_arcs.end());
        }
        return e;
    }

    // A: destination and units of an arc become its role.
    bool role_from_destination(const Elements& e) {
        for (const Term& arc : e.arcs) {
            Term d = Term::var(), u = Term::var();
            if (!has_attribute(arc, of("destination", d)) || !has_attribute(arc, of("units", u))) continue;
            // An arc that already has a role keeps its destination and units as they are.
            if (has_attribute(arc, of("role", Term::var()))) continue;
            // With these two gone the arc no longer matches, which lets the sweep come to an end.
            no_longer_has_attribute(arc, of("destination", d));
            no_longer_has_attribute(arc, of("units", u));
            // Destination D and units U become the role [use(none, in_hierarchy, D, U)], a list of
            // one entry.
            has_new_attribute(arc, of("role", Term::list({Term::compound(
                                                    "use", {A("none"), A("in_hierarchy"), d, u})})));
            return true;
        }
        return false;
    }

    // B: graph terms of the old argument order.
    bool graph_arguments(const Elements& e) {
        for (const Term& node : e.nodes) {
            if (!has_class_named(node, "function")) continue;
            std::optional<Term> value = refinement(node, "value");
            if (!value) continue;
            Rewrite r = rewrite(*value, shuffle_graph_args, Term::var());
            // A shuffled graph term has ten arguments while the rule asks for nine, so the next
            // pass counts 0 for it and moves on.
            if (r.replacements == 0) continue;
            replace_value(node, r.result);
            return true;
        }
        return false;
    }

    // An arc of any type will do, not just an influence. The callback's true ends the query at the
    // first function found.
    bool fed_by_function(const Term& compartment) {
        Term arc = Term::var(), from = Term::var();
        return is_connector(arc, Term::compound("to", {Term::compound("from", {from}), compartment}),
                            [&] { return has_class_named(from, "function"); });
    }

    // C: a compartment gets its function node.  Each compartment is rewritten
    // at most once, so one whose rewrite breaks off is not found again.
    bool compartment_function(const Elements& e) {
        for (const Term& c : e.nodes) {
            if (!has_class_named(c, "compartment") || compartments_done.count(c) || fed_by_function(c)) continue;
            compartments_done.insert(c);
            Term container = Term::var();
            // True here means "make another pass", not "done well". After a failure the changes
            // made so far stay, and compartments_done keeps the next pass from trying this
            // compartment again.
            if (!has_part(container, c)) return true;
            Term fn = Term::var();
            // The variable fn is unbound going in; the new part's identifier is read from it
            // afterwards.
            if (!is_new_part_of(fn, container) || !has_new_class(fn, A("function"))) return true;
            // Noted in both modes, though elements() reads the list in a merge only; in copy mode
            // the node would otherwise be visited twice.
            made_nodes.push_back(fn.deref());
            note_made_by_upgrade(fn);
            // Gathered in full before the first one is moved, so that the query does not run over
            // connections that are changing under it. Arcs of other types keep ending at the
            // compartment.
            std::vector<Term> influences;
            Term arc = Term::var(), from = Term::var();
            is_connector(arc, Term::compound("to", {Term::compound("from", {from}), c}), [&] {
                if (has_type(arc, A("influence"))) influences.push_back(arc.deref());
                return false;
            });
            // Moves the finish of each influence from c to fn: an influence from x to c now runs
            // from x to fn.
            for (const Term& a : influences)
                if (!has_changed_termination(a, Term::compound("from", {A("finish"), Term::compound("to", {c, fn})})))
                    return true;
            // What was the compartment's initial value becomes the function's value; the units
            // below move over under the same key.
            if (std::optional<Term> v = refinement(c, "initial_value")) {
                if (!no_longer_has_class_refinement(c, of("initial_value", *v)) ||
                    !has_new_class_refinement(fn, of("value", *v)))
                    return true;
            }
            if (std::optional<Term> u = refinement(c, "units")) {
                if (!no_longer_has_class_refinement(c, of("units", *u)) || !has_new_class_refinement(fn, of("units", *u)))
                    return true;
            }
            Term feed = Term::var();
            // This arc has to come after the old influences were gathered. Made earlier, it would
            // be found among them and have its finish turned onto fn, its own start. It is also
            // what makes fed_by_function true for this compartment from now on.
            if (!is_new_connector(feed, Term::compound("to", {Term::compound("from", {fn}), c}))) return true;
            made_arcs.push_back(feed.deref());
            note_made_by_upgrade(feed);
            has_new_type(feed, A("influence"));
            return true;
        }
        return false;
    }

    // D: a ghost list becomes influences from the node to each of its ghosts.
    bool ghost_lists(const Elements& e) {
        for (const Term& node : e.nodes) {
            Term ghosts = Term::var();
            if (!has_model_refinement(node, of("has_ghosts", ghosts))) continue;
            // The list goes first, and with it the reason to visit this node again, whatever
            // happens to the single ghosts below.
            no_longer_has_model_refinement(node, of("has_ghosts", ghosts));
            std::vector<Term> list;
            list_to_vector(ghosts, list);
            for (const Term& ghost : list) {
                // A listed ghost that does not name this node as its original is left alone.
                if (!has_model_refinement(ghost, of("is_ghost", node))) continue;
                no_longer_has_model_refinement(ghost, of("is_ghost", node));
                // A ghost for which appears fails has lost its mark by now but gets no influence.
                if (appears(ghost)) add_new_line_between(A("influence"), node, ghost, Term::var());
            }
            return true;
        }
        return false;
    }
};

// adjust_to_6 ------------------------------------------------------------------

// The nodes adjust_to_6 visits: the loaded ones and, in a merge, the
// function nodes that the previous step gave loaded compartments.
std::vector<Term> nodes_with_made_functions(const Term& mapping) {
    std::vector<Term> nodes = loaded_elements(mapping).nodes;
    // In copy mode the walk over the store has already met the added function nodes. In a merge
    // they are missing from the mapping and are reached through their compartments.
    if (!merging(mapping)) return nodes;
    const std::size_t loaded = nodes.size();
    for (std::size_t i = 0; i < loaded; ++i) {
        if (!has_class_named(nodes[i], "compartment")) continue;
        Term fn = Term::var();
        implicit_function(nodes[i], fn, [&] {
            nodes.push_back(fn.deref());
            return false;
        });
    }
    return nodes;
}

// Works in two steps. The rule arr_ind puts a fresh variable in place of each index and makearray
// term, and inds_to_places then binds those variables. The depth is the number of makearray terms
// around the expression: from depth 0, makearray(index(1) + index(2), n) becomes
// makearray(place_in(1) + index(1), n).
Term array_places(const Term& expr, int64_t depth) {
    std::optional<Rewritten> done = replace_subexps(expr, arr_ind, Term::var(), top_down());
    if (!done) return expr;
    std::vector<Term> pairs;
    list_to_vector(done->pairs, pairs);
    // Each binding fills a gap in done->result, which shares its variables with the pairs; the
    // result must not be stored before this loop has run.
    for (const Term& pair : pairs) inds_to_places(pair, integer(depth));
    return done->result;
}

// The multiplication spec with its first count = X, X no list, made count = [X].
std::optional<Term> counted_spec(const Term& spec) {
    std::vector<Term> entries;
    if (!list_to_vector(spec, entries)) return std::nullopt;
    for (Term& entry : entries) {
        if (!entry.is_compound(Atom("="), 2) || !entry.arg(0).is_atom(Atom("count"))) continue;
        const Term& x = entry.arg(1);
        // A count that is a list already, the empty one included, needs no change. So count = 5
        // becomes count = [5], and the next call finds nothing, which ends the loop in
        // adjust_to_6.
        if (x.is_nil() || x.is_cons()) continue;
        entry = eq("count", Term::list({x}));
        return Term::list(entries);
    }
    return std::nullopt;
}

// adjust_to_8 ------------------------------------------------------------------

const Term& graph_file() {
    // This term is stored under file by tabulate_graph_args, and adjust_to_8_8 compares with it to
    // tell graphs from other tables. Both must go on using the same term.
    static const Term file = code_list("/graph/");
    return file;
}

// B: four-entry table data gains units, bounds and dims.
bool old_table_data(const Term& node) {
    std::optional<Term> td = refinement(node, "table_data");
    std::vector<Term> entries;
    // Exactly four entries, in the order below, mark the old form. The new table has seven, so a
    // converted node does not match again.
    if (!td || !list_to_vector(*td, entries) || entries.size() != 4) return false;
    const char* keys[] = {"file", "data", "indices", "current"};
    for (int i = 0; i < 4; ++i)
        if (!entries[i].is_compound(Atom("="), 2) || !entries[i].arg(0).is_atom(Atom(keys[i]))) return false;
    Term values = Term::var(), dims = Term::var(), units = Term::var();
    // Nothing has been stored yet, so a failure leaves the node as it was.
    if (!hooks::add_zeros(entries[3].arg(1), node, integer(0), values, dims, units)) return false;
    std::vector<Term> sizes, bounds;
    list_to_vector(dims, sizes);
    // One int for each dimension: two sizes in dims give the bounds [int, int].
    bounds.assign(sizes.size(), A("int"));
    Term table = Term::list({entries[0], entries[1], entries[2], eq("current", values), eq("units", units),
                             eq("bounds", Term::list(bounds)), eq("dims", dims)});
    return has_changed_class_refinement(node, of("table_data", table));
}

// C: a function's old graph term becomes graph(X) and table data.  A
// function that already has table data keeps both as they are.
bool graph_to_table(const Term& node) {
    // The table_data stored at the end makes this test fail from then on, so a function is
    // converted once.
    if (!has_class_named(node, "function") || refinement(node, "table_data")) return false;
    std::optional<Term> value = refinement(node, "value");
    if (!value) return false;
    Term table = Term::var();
    // The table goes in unbound, and tabulate_graph_args binds it to the data it takes out of the
    // graph term.
    Rewrite r = rewrite(*value, tabulate_graph_args, table);
    // There is one table for the node, so a value in which two graph terms were replaced is not
    // stored.
    if (r.replacements != 1) return false;
    replace_value(node, r.result);
    return has_new_class_refinement(node, of("table_data", table));
}

// D: a fill colour the front end does not know is an image.
bool colour_to_image(const Term& node) {
    std::optional<Term> colour = refinement(node, "fill_colour");
    if (!colour) return false;
    // Only the answer 0 turns the colour into an image; with any other reply it stays a colour.
    if (safe_tcl_eval(Term::list({A("ColourExists"), printed_word(*colour)})) != "0") return false;
    no_longer_has_class_refinement(node, of("fill_colour", *colour));
    return has_new_class_refinement(node, of("fill_image", *colour));
}

// True only when something was removed, so the loop in adjust_to_8 comes back until no such entry
// is left.
bool lose_fix_math_args(const Term& node) {
    std::optional<Term> v = refinement(node, "fix_math_args");
    return v && no_longer_has_class_refinement(node, of("fix_math_args", *v));
}

using NodeRule = bool (*)(const Term&);
// A rule in this table must return true only for a change that takes away its own match. The loop
// in adjust_to_8 runs until each rule returns false and would otherwise not end.
const NodeRule phase_one_rules[] = {lose_fix_math_args, old_table_data, graph_to_table, colour_to_image};

bool phase_one_once(const std::vector<Term>& nodes, bool copy) {
    // The modes differ in the order of changes. A copy takes the first rule to every node before
    // the second rule gets a turn; a merge tries all rules on the first node before it goes on to
    // the second. Either way one change is made per call and the search starts over.
    if (copy) {
        for (NodeRule rule : phase_one_rules)
            for (const Term& node : nodes)
                if (rule(node)) return true;
        return false;
    }
    for (const Term& node : nodes)
        for (NodeRule rule : phase_one_rules)
            if (rule(node)) return true;
    return false;
}

bool old_booleans_once(const std::vector<Term>& nodes) {
    for (const Term& node : nodes) {
        if (!has_class_named(node, "function")) continue;
        std::optional<Term> value = refinement(node, "value");
        if (!value) continue;
        // The atom dummy is what update_old_booleans asks for; with another extra argument the
        // rule refuses to fire.
        Rewrite r = rewrite(*value, update_old_booleans, A("dummy"));
        if (r.replacements == 0) continue;
        replace_value(node, r.result);
        return true;
    }
    return false;
}

Term re_encoded(const Term& t) { return rewrite(t, reEncode, Term::var()).result; }

void re_encode_properties(const Elements& e) {
    for (const Term& node : e.nodes) {
        // The properties are copied out first, because the changes below alter the very facts the
        // query reads.
        std::vector<std::pair<Term, Term>> properties;
        Term key = Term::var(), value = Term::var();
        has_class_refinement(node, Term::compound("of", {key, value}), [&] {
            properties.emplace_back(key.deref(), value.deref());
            return false;
        });
        for (const auto& [k, t] : properties) {
            Term t2 = re_encoded(t);
            // Unlike replace_value, this leaves an unchanged property untouched, so it is not
            // stored a second time.
            if (!identical(t2, t)) has_changed_class_refinement(node, Term::compound("of", {k, t2}));
        }
    }
    for (const Term& arc : e.arcs) {
        std::vector<std::pair<Term, Term>> properties;
        Term key = Term::var(), value = Term::var();
        has_attribute(arc, Term::compound("of", {key, value}), [&] {
            properties.emplace_back(key.deref(), value.deref());
            return false;
        });
        for (const auto& [k, t] : properties) {
            Term t2 = re_encoded(t);
            // An attribute's change is written Key to New, whereas a class refinement takes Key of
            // New.
            if (!identical(t2, t)) has_changed_attribute(arc, Term::compound("to", {k, t2}));
        }
    }
}

}  // namespace

// Rewrite rules -------------------------------------------------------------------

bool shuffle_graph_args(const Term&, const Term& sub, const Term& new_term, const Term& again) {
    if (!sub.is_compound(Atom("graph"), 9) || !named_points(sub.arg(8))) return false;
    // The first argument goes to the end and a 1 is put in seventh place: graph(a, b, c, d, e, f,
    // g, h, points) becomes graph(b, c, d, e, f, g, 1, h, points, a). The points keep their
    // position, where tabulate_graph_args looks for them.
    Term args[] = {sub.arg(1), sub.arg(2), sub.arg(3), sub.arg(4), sub.arg(5), sub.arg(6),
                   integer(1), sub.arg(7), sub.arg(8), sub.arg(0)};
    return unify(new_term, Term::compound(Atom("graph"), args)) && unify(again, integer(1));
}

bool arr_ind(const Term&, const Term& sub, const Term& new_term, const Term& again) {
    if (!sub.is_compound(Atom("index"), 1) && !sub.is_compound(Atom("makearray"), 2)) return false;
    // The fresh variable marks the place. Index terms inside a makearray stay within the old term,
    // for inds_to_places to treat at their own depth.
    return unify(new_term, Term::var()) && unify(again, integer(0));
}

bool tabulate_graph_args(const Term& extra, const Term& sub, const Term& new_term, const Term& again) {
    if (!sub.is_compound(Atom("graph"), 10) || !named_points(sub.arg(8))) return false;
    const Term& pts = sub.arg(8);
    std::vector<Term> points;
    for (unsigned i = 0; i < pts.arity(); ++i) points.push_back(pts.arg(i));
    // Following the shuffled example, graph(b, c, d, e, f, g, 1, h, points(1, 2), a) gives data
    // [e, f, g], indices [b, c, d, 1], current [1, 2] and dims h, and only graph(a) stays in the
    // value.
    Term table = Term::list({eq("file", graph_file()), eq("data", Term::list({sub.arg(3), sub.arg(4), sub.arg(5)})),
                             eq("indices", Term::list({sub.arg(0), sub.arg(1), sub.arg(2), sub.arg(6)})),
                             eq("current", Term::list(points)), eq("units", integer(1)), eq("bounds", integer(1)),
                             eq("dims", sub.arg(7))});
    // The table leaves the rule through extra. Once a first graph has bound it, a second graph
    // with different data fails to unify and is not replaced.
    return unify(extra, table) && unify(new_term, Term::compound("graph", {sub.arg(9)})) && unify(again, integer(1));
}

bool update_old_booleans(const Term& extra, const Term& sub, const Term& new_term, const Term& again) {
    // Variables and numbers are turned away first, because the test below needs a term with a
    // name.
    if (!extra.is_atom(Atom("dummy")) || sub.is_var() || sub.is_number()) return false;
    if (!sub.is_atom() && !sub.is_compound()) return false;
    const Atom name = sub.name();
    if (name != Atom("true") && name != Atom("false")) return false;
    // The double quotes belong to the new atom's name, so it is no longer called true or false and
    // the next pass does not match it.
    return unify(new_term, A(name == Atom("true") ? "\"true\"" : "\"false\"")) && unify(again, integer(0));
}

bool separate_table_args(const Term&, const Term& sub, const Term& new_term, const Term& again) {
    if (!sub.is_compound(Atom("table"), 1)) return false;
    std::vector<Term> items;
    // An argument that is not a proper list throws and so breaks off the whole step instead of
    // skipping the term.
    if (!list_to_vector(sub.arg(0), items)) throw_type_error("list", sub.arg(0));
    // An empty list leaves no arguments, so table([]) becomes the atom table, while table([a, b])
    // becomes table(a, b).
    Term table = items.empty() ? A("table") : Term::compound(Atom("table"), items);
    return unify(new_term, table) && unify(again, integer(0));
}

bool lose_excs(const Term&, const Term& sub, const Term& new_term, const Term& again) {
    if (!sub.is_compound(Atom("!"), 1)) return false;
    return unify(new_term, Term::compound("not", {sub.arg(0)})) && unify(again, integer(1));
}

bool inds_to_places(const Term& pair, const Term& depth_term) {
    if (!pair.is_compound(Atom("var_pair"), 2)) return false;
    if (!depth_term.is_int()) throw_type_error("integer", depth_term);
    const int64_t depth = depth_term.as_int();
    const Term& old = pair.arg(0);
    const Term& place = pair.arg(1);
    if (old.is_compound(Atom("index"), 1)) {
        const Term& i = old.arg(0);
        // Only whole-number indices can be compared with the depth; any other index throws.
        if (!i.is_int()) throw_type_error("integer", i);
        // An index no greater than the depth belongs to an enclosing makearray and becomes a
        // place. A greater one points past them and is lowered by the depth: at depth 1, index(1)
        // turns into place_in(1) and index(3) into index(2).
        if (depth >= i.as_int()) return unify(place, Term::compound("place_in", {i}));
        return unify(place, Term::compound("index", {integer(i.as_int() - depth)}));
    }
    // The first argument lies one makearray deeper and is converted with depth + 1; the second is
    // passed on as it stands.
    if (old.is_compound(Atom("makearray"), 2))
        return unify(place, Term::compound("makearray", {array_places(old.arg(0), depth + 1), old.arg(1)}));
    return false;
}

// Drops the first item at every level of nesting, so [0, [0, 1, 2], [0, 3, 4]] becomes [[1, 2],
// [3, 4]]. Terms that are not proper lists come back unchanged. A second run would take real
// entries away, so it may be applied to a table only once.
Term trim_heads(const Term& list) {
    if (!list.is_cons()) return list;
    std::vector<Term> items;
    if (!list_to_vector(list, items)) return list;
    std::vector<Term> trimmed;
    for (std::size_t i = 1; i < items.size(); ++i) trimmed.push_back(trim_heads(items[i]));
    return Term::list(trimmed);
}

// Steps ---------------------------------------------------------------------------

bool adjust_to_4(const Term& mapping) {
    EarliestSweep sweep{mapping, {}, {}, {}};
    for (;;) {
        // Read anew for each pass, since a rule may have added nodes and arcs.
        const Elements e = sweep.elements();
        // The first rule that changes something ends the pass, so a later rule gets its turn only
        // when the earlier ones find nothing. Work that a later rule creates for an earlier one is
        // thus picked up.
        if (sweep.role_from_destination(e) || sweep.graph_arguments(e) || sweep.compartment_function(e) ||
            sweep.ghost_lists(e))
            continue;
        return true;
    }
}

bool adjust_to_6(const Term& done_on_call, const Term& mapping) {
    // Converting a value twice would spoil it: inside one makearray, index(2) becomes index(1),
    // and a second run would make that place_in(1). Nodes handed in by the caller as done are
    // therefore skipped, as are those finished here.
    std::set<Term, TermLess> done;
    std::vector<Term> done_list;
    list_to_vector(done_on_call, done_list);
    done.insert(done_list.begin(), done_list.end());
    for (;;) {
        const std::vector<Term> nodes = nodes_with_made_functions(mapping);
        bool changed = false;
        for (const Term& node : nodes) {
            if (done.count(node) || !has_class_named(node, "function")) continue;
            std::optional<Term> value = refinement(node, "value");
            if (!value) continue;
            replace_value(node, array_places(*value, 0));
            // The value is stored even if nothing in it changed, so this mark, and not the value,
            // is what stops the loop from taking the node again.
            done.insert(node);
            changed = true;
            break;
        }
        // All function values are finished before the first multiplication spec is looked at.
        if (changed) continue;
        for (const Term& node : nodes) {
            if (!has_class_named(node, "submodel")) continue;
            std::optional<Term> spec = refinement(node, "multiplication_spec");
            if (!spec) continue;
            if (std::optional<Term> counted = counted_spec(*spec)) {
                has_changed_class_refinement(node, of("multiplication_spec", *counted));
                changed = true;
                break;
            }
        }
        if (!changed) return true;
    }
}

bool adjust_to_8(const Term& mapping) {
    // Read once, because the rules of this step change properties and add no elements.
    const Elements e = loaded_elements(mapping);
    const bool copy = !merging(mapping);
    // The booleans are tried only when phase one finds nothing more, and each boolean change sends
    // the loop back to phase one.
    while (phase_one_once(e.nodes, copy) || old_booleans_once(e.nodes)) {
    }
    // Comes last so that it also covers the tables and values the loop has just written.
    re_encode_properties(e);
    return true;
}

bool adjust_to_8_3(const Term& mapping) {
    for (const Term& node : loaded_elements(mapping).nodes) {
        if (!refinement(node, "table_data")) continue;
        std::optional<Term> value = refinement(node, "value");
        if (!value) continue;
        // A single run, not a sweep: table([a]) becomes table(a), which still has one argument,
        // and the rule would throw on it if it came round again.
        const Term v2 = rewrite(*value, separate_table_args, Term::var()).result;
        replace_value(node, v2);
        // A node that keeps its value as text under spec gets that text written again from the new
        // value, so that the two agree.
        if (refinement(node, "spec")) has_changed_class_refinement(node, of("spec", A(sys_write_to_chars(v2))));
    }
    return true;
}

bool adjust_to_8_8(const Term& mapping) {
    for (const Term& node : loaded_elements(mapping).nodes) {
        std::optional<Term> value = refinement(node, "value");
        if (!value) continue;
        replace_value(node, rewrite(*value, lose_excs, Term::var()).result);
        std::optional<Term> td = refinement(node, "table_data");
        std::vector<Term> entries;
        if (!td || !list_to_vector(*td, entries)) continue;
        bool graph = false;
        // Stays empty when there is no current entry, which position 0 could not express. The
        // first such entry counts.
        std::optional<std::size_t> current;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const Term& entry = entries[i];
            if (!entry.is_compound(Atom("="), 2)) continue;
            if (entry.arg(0).is_atom(Atom("file")) && identical(entry.arg(1), graph_file())) graph = true;
            if (entry.arg(0).is_atom(Atom("current")) && !current) current = i;
        }
        // Tables made from graphs keep their points whole; their heads are not trimmed.
        if (graph || !current) continue;
        // The trimmed entry moves to the front and the others follow in their old order: [file,
        // data, indices, current] becomes [current, file, data, indices].
        std::vector<Term> rebuilt{eq("current", trim_heads(entries[*current].arg(1)))};
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (i != *current) rebuilt.push_back(entries[i]);
        has_changed_class_refinement(node, of("table_data", Term::list(rebuilt)));
    }
    return true;
}

}  // namespace eng
