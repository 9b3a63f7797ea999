// Probe goals over the model store below its vocabulary: the operations of
// the node and arc store (the relations of gstr_db), the routing relations
// under their own names, the store's list walks, the change log's removal
// step and the graph helpers that the vocabulary's queries are built from;
// find_all_comps/2 gives every element drawn inside a container.
// Identifiers are atoms and geometry integers, as the store takes them; a
// relation with several answers gives the first that unifies.
#include "model/change_log.h"
#include "model/database.h"
#include "model/drawing_containment.h"
#include "model/hosts_and_ghosts.h"
#include "model/link_vocabulary.h"
#include "model/struct_db.h"
#include "model/submodel_kinds.h"
#include "terms/unify.h"
#include "probe.h"

namespace eng::probe {
namespace {

// Drives the model store through named goals, converting between terms and the atoms and integers
// the store works on. Five helpers cover the common shapes: each takes a goal name and a member
// function pointer and registers a lambda that reads the arguments, calls the store and unifies
// any answer. Operations of another shape have lambdas of their own. All of them go through
// struct_db(), so a reading goal sees what earlier writing and removing goals did. first_answer is
// the continuation for functions that expect one but are registered as plain goals: by returning
// true it accepts the first solution.
const auto first_answer = [] { return true; };

// Narrows to the 32-bit type of stored geometry. No range test is made here, so a coordinate has
// to fit in int32_t.
int32_t coordinate(const Term& t) { return static_cast<int32_t>(int_arg(t)); }

// Starts at argument 1 because argument 0 is the element: add_bbox(n, 10, 20, 30, 40) gives {10,
// 20, 30, 40}.
Quad quad_args(const Term& g) {
    return {coordinate(g.arg(1)), coordinate(g.arg(2)), coordinate(g.arg(3)), coordinate(g.arg(4))};
}

// Uses the same offset as quad_args: for add_centre(n, 5, 7) the pair is {5, 7}.
Pair pair_args(const Term& g) { return {coordinate(g.arg(1)), coordinate(g.arg(2))}; }

// Taking a span lets one function serve the arrays of two and of four integers. Order is kept, so
// {10, 20} becomes [10, 20].
Term integers(std::span<const int32_t> values) {
    std::vector<Term> items;
    for (int32_t v : values) items.push_back(Term::integer(v));
    return Term::list(items);
}

// Finding no name makes the goal fail, and the test comes first so that an empty optional is not
// dereferenced.
bool unify_atom(const Term& out, const std::optional<Atom>& found) { return found && unify(out, Term(*found)); }

// Op(Element): a store operation on one identifier.
void unary(const char* name, bool (StructDb::*op)(Atom)) {
    // The member pointer is captured by value because the lambda runs long after this call has
    // returned. struct_db() is called inside it, so the store is looked up when the goal runs and
    // not at registration.
    register_probe_goal(name, 1, [op](const Term& g) { return (struct_db().*op)(atom_arg(g.arg(0))); });
}

// Op(A, B): a store operation on two atoms.
void binary(const char* name, bool (StructDb::*op)(Atom, Atom)) {
    register_probe_goal(name, 2,
                        [op](const Term& g) { return (struct_db().*op)(atom_arg(g.arg(0)), atom_arg(g.arg(1))); });
}

// Find(Element, Answer): a store query whose answer is one name.
void name_query(const char* name, std::optional<Atom> (StructDb::*query)(Atom) const) {
    // The pointer type is const, so only store methods that promise not to change the store can be
    // registered this way.
    register_probe_goal(name, 2, [query](const Term& g) {
        return unify_atom(g.arg(1), (struct_db().*query)(atom_arg(g.arg(0))));
    });
}

// Find(Element, [X1, Y1, X2, Y2]) or Find(Element, [X, Y]).
template <std::size_t N>
void geometry_query(const char* name, std::optional<std::array<int32_t, N>> (StructDb::*query)(Atom) const) {
    // N must equal the size of the array the query returns, or the registration does not compile.
    // The answer is one list, whereas the writing goals take the same numbers as separate
    // arguments: add_centre(n, 5, 7), but find_centre(n, [5, 7]).
    register_probe_goal(name, 2, [query](const Term& g) {
        const auto found = (struct_db().*query)(atom_arg(g.arg(0)));
        return found && unify(g.arg(1), integers(*found));
    });
}

// Walk(Element, Answer): a list walk, its first answer that unifies.
void list_walk(const char* name, bool (StructDb::*walk)(Atom, NameVisitor)) {
    register_probe_goal(name, 2, [walk](const Term& g) {
        // The visitor's result tells the walk whether to stop. With children a and b and the
        // answer already bound to b, unify fails on a and the walk goes on to b; an unbound answer
        // takes the first name visited.
        return (struct_db().*walk)(atom_arg(g.arg(0)), [&g](Atom found) { return unify(g.arg(1), Term(found)); });
    });
}

void register_store_writing_goals() {
    unary("create_node", &StructDb::create_node);
    binary("add_to_tree", &StructDb::add_to_tree);
    binary("set_class", &StructDb::set_class);
    register_probe_goal("add_bbox", 5, [](const Term& g) { return struct_db().add_bbox(atom_arg(g.arg(0)), quad_args(g)); });
    register_probe_goal("add_iext", 5, [](const Term& g) { return struct_db().add_iext(atom_arg(g.arg(0)), quad_args(g)); });
    register_probe_goal("add_capt_off", 3,
                        [](const Term& g) { return struct_db().add_capt_off(atom_arg(g.arg(0)), pair_args(g)); });
    register_probe_goal("add_centre", 3,
                        [](const Term& g) { return struct_db().add_centre(atom_arg(g.arg(0)), pair_args(g)); });
    register_probe_goal("add_along", 2,
                        [](const Term& g) { return struct_db().add_along(atom_arg(g.arg(0)), coordinate(g.arg(1))); });
    // Zero clears the flag and any other integer sets it, so set_hidden(n, 2) does the same as
    // set_hidden(n, 1).
    register_probe_goal("set_hidden", 2,
                        [](const Term& g) { return struct_db().set_hidden(atom_arg(g.arg(0)), int_arg(g.arg(1)) != 0); });
    unary("create_arc", &StructDb::create_arc);
    register_probe_goal("add_link", 3, [](const Term& g) {
        return struct_db().add_link(atom_arg(g.arg(0)), atom_arg(g.arg(1)), atom_arg(g.arg(2)));
    });
    binary("add_continuation", &StructDb::add_continuation);
    binary("set_type", &StructDb::set_type);
    register_probe_goal("add_curve", 3,
                        [](const Term& g) { return struct_db().add_curve(atom_arg(g.arg(0)), pair_args(g)); });
}

void register_store_removing_goals() {
    unary("delete_node", &StructDb::delete_node);
    // Does not fit binary, because the store returns an optional here and not a bool. Only its
    // presence counts for the goal; the value inside is dropped.
    register_probe_goal("remove_from_tree", 2, [](const Term& g) {
        return struct_db().remove_from_tree(atom_arg(g.arg(0)), atom_arg(g.arg(1))).has_value();
    });
    unary("unset_class", &StructDb::unset_class);
    unary("remove_bbox", &StructDb::remove_bbox);
    unary("remove_iext", &StructDb::remove_iext);
    unary("remove_centre", &StructDb::remove_centre);
    unary("remove_along", &StructDb::remove_along);
    unary("remove_capt_off", &StructDb::remove_capt_off);
    unary("delete_arc", &StructDb::delete_arc);
    register_probe_goal("remove_link", 3, [](const Term& g) {
        return struct_db().remove_link(atom_arg(g.arg(0)), atom_arg(g.arg(1)), atom_arg(g.arg(2)));
    });
    unary("unset_type", &StructDb::unset_type);
    binary("remove_continuation", &StructDb::remove_continuation);
    unary("remove_curve", &StructDb::remove_curve);
}

void register_store_reading_goals() {
    name_query("find_parent", &StructDb::find_parent);
    name_query("get_class", &StructDb::get_class);
    geometry_query<4>("find_bbox", &StructDb::find_bbox);
    geometry_query<4>("find_iext", &StructDb::find_iext);
    geometry_query<2>("find_centre", &StructDb::find_centre);
    register_probe_goal("find_along", 2, [](const Term& g) {
        const auto along = struct_db().find_along(atom_arg(g.arg(0)));
        // The test is on the optional and not on the number, so a stored 0 is still an answer and
        // only an absent value fails.
        return along && unify(g.arg(1), Term::integer(*along));
    });
    register_probe_goal("is_hidden", 1, [](const Term& g) { return struct_db().is_hidden(atom_arg(g.arg(0))); });
    geometry_query<2>("find_capt_off", &StructDb::find_capt_off);
    name_query("get_type", &StructDb::get_type);
    geometry_query<2>("find_curve", &StructDb::find_curve);
    // Both ends must unify, so a call with one end bound succeeds only for an arc with that end,
    // and then gives the other.
    register_probe_goal("find_ends", 3, [](const Term& g) {
        const auto ends = struct_db().find_ends(atom_arg(g.arg(0)));
        return ends && unify(g.arg(1), Term(ends->from)) && unify(g.arg(2), Term(ends->to));
    });
    name_query("find_prev", &StructDb::find_prev);
    // The result is reported as a number in the second argument. With that argument unbound the
    // goal succeeds whatever the number is, so a caller has to look at the argument, or bind it to
    // the number expected.
    register_probe_goal("empty_tree", 2, [](const Term& g) {
        return unify(g.arg(1), Term::integer(struct_db().empty_tree(atom_arg(g.arg(0)))));
    });
    list_walk("find_child", &StructDb::find_child);
    list_walk("find_arc_to", &StructDb::find_arc_to);
    list_walk("find_arc_from", &StructDb::find_arc_from);
    list_walk("find_next", &StructDb::find_next);
}

void register_routing_goals() {
    // The routing relations, which the store exports as my_assert/1,
    // my_retract/1 and query_model/1.
    register_probe_goal("c_assert", 1, [](const Term& g) { return my_assert(g.arg(0)); });
    register_probe_goal("c_retract", 1, [](const Term& g) { return my_retract(g.arg(0)); });
    register_probe_goal("c_call", 1, [](const Term& g) { return query_model(g.arg(0)); });
    register_probe_goal("legacy_graphic", 1, [](const Term& g) { return legacy_graphic(g.arg(0)); });
    // The outcome of the call is not passed on: the goal succeeds as soon as retract_from_current
    // returns, and so says nothing about whether a fact was there.
    register_probe_goal("retract_from_current", 1, [](const Term& g) {
        retract_from_current(g.arg(0));
        return true;
    });
}

// Only parent_of needs its element converted to an atom here; the other functions take the
// argument terms as they are and bind the answers themselves.
void register_graph_goals() {
    register_probe_goal("parent_of", 2,
                        [](const Term& g) { return unify_atom(g.arg(1), parent_of(atom_arg(g.arg(0)))); });
    register_probe_goal("home_to_node", 2, [](const Term& g) { return home_to_node(g.arg(0), g.arg(1)); });
    // Registered as a plain goal, so first_answer takes the place of the rest of the query. The
    // search ends at the first solution, and later ones cannot be reached by backtracking into the
    // goal.
    register_probe_goal("chain_from_node", 2,
                        [](const Term& g) { return chain_from_node(g.arg(0), g.arg(1), first_answer); });
    register_probe_goal("made_ghost_by", 2,
                        [](const Term& g) { return made_ghost_by(g.arg(0), g.arg(1), first_answer); });
    register_probe_goal("influence_makes_ghost", 1, [](const Term& g) { return influence_makes_ghost(g.arg(0)); });
    register_probe_goal("get_base_sections", 2, [](const Term& g) { return get_base_sections(g.arg(0), g.arg(1)); });
    // Every element drawn inside a container, for findall/3.
    register_probe_relation("find_all_comps", 2,
                            [](const Term& g, Cont k) { return find_all_comps(g.arg(0), g.arg(1), k); });
}

// Each group only adds entries and reads nothing from the store, so the goals can be registered
// before any model exists.
void register_model_store_probe_goals() {
    register_store_writing_goals();
    register_store_removing_goals();
    register_store_reading_goals();
    register_routing_goals();
    register_graph_goals();
}

const ProbeArea area(&register_model_store_probe_goals);

}  // namespace
}  // namespace eng::probe
