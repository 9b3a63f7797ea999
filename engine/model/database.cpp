/*
 * Routes model facts, given as terms, to the node and arc store or to the fact store, by the name
 * and arity of the fact and, for graphical_info, by its key. Adding, asking and removing each test
 * the shape in turn, and what fits no store-held relation falls through to the fact store.
 * Arguments become atoms and 32-bit integers before the node and arc store is called; its answers
 * become terms again and go to the caller's continuation, where true stops the search. Removal of
 * classes, types, links, continuations and geometry runs inside a query, since it reads the
 * arguments that the answer has just bound.
 */
#include "database.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <optional>

#include "terms/error.h"
#include "terms/fact_store.h"
#include "terms/hooks.h"
#include "terms/unify.h"
#include "struct_db.h"

namespace eng {
namespace {

const Atom is_node_a("is_node"), subsystem_a("subsystem"), node_class_a("node_class"), is_arc_a("is_arc"),
    connection_a("connection"), arc_type_a("arc_type"), continues_a("continues"), graphical_info_a("graphical_info");
// store_keys below copies these atoms, so they must stay defined before it.
const Atom curve_a("curve"), bounding_box_a("bounding_box"), internal_extent_a("internal_extent"),
    caption_offset_a("caption_offset"), centre_a("centre"), along_a("along"), hide_contents_a("hide_contents");
// Kept out of store_keys: graphical_info facts with these keys live in the fact store.
const Atom bowtie_a("bowtie"), course_a("course");
const Atom root_a("root"), node_id_for_root_is_a("node_id_for_root_is"), slash_a("/");

// The store-held graphical keys, in the order a query with an open key
// answers them.
const Atom store_keys[] = {curve_a, bounding_box_a, internal_extent_a, caption_offset_a, centre_a, along_a,
                           hide_contents_a};

// Inlined: returned from a call, the optional is stored in two parts and
// loaded back as one, a stall that stood high in profiles of the store.
[[gnu::always_inline]] inline std::optional<Atom> atom_of(const Term& t) {
    // The argument may be a variable bound to an atom, so the test is made on what it refers to.
    // An unbound variable gives empty, just like a number: callers that treat the two differently
    // must ask is_var themselves.
    const Term& d = t.deref();
    if (!d.is_atom()) return std::nullopt;
    return d.as_atom();
}

// A class or type: any atom but '', which the store reads as none.
std::optional<Atom> name_of(const Term& t) {
    // With this, node_class(N, '') makes my_assert fail instead of reaching the store as a request
    // for no class.
    auto a = atom_of(t);
    if (a && *a == atoms::empty) return std::nullopt;
    return a;
}

// Out-of-range integers are refused before the cast, which would change them: 2147483648 gives
// empty, 2147483647 passes.
std::optional<int32_t> int32_of(const Term& t) {
    const Term& d = t.deref();
    if (!d.is_int()) return std::nullopt;
    const int64_t i = d.as_int();
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(i);
}

// A proper list of exactly N integers of 32 bits.
template <std::size_t N>
std::optional<std::array<int32_t, N>> int_group(const Term& list) {
    // Takes one cell per round and then demands the end of the list. For N = 2, [5] fails in the
    // second round, where no cell is left, and [5, 6, 7] fails at the end test, where [7] remains.
    // A list with an open tail fails too.
    std::array<int32_t, N> out{};
    const Term* rest = &list;
    for (std::size_t i = 0; i < N; ++i) {
        const Term& cell = rest->deref();
        if (!cell.is_cons()) return std::nullopt;
        auto v = int32_of(cell.arg(0));
        if (!v) return std::nullopt;
        out[i] = *v;
        rest = &cell.arg(1);
    }
    if (!rest->is_nil()) return std::nullopt;
    return out;
}

// Such a list that the store can hold: its last integer, the one that
// marks the group unset, is not the marker.
template <std::size_t N>
std::optional<std::array<int32_t, N>> settable_group(const Term& list) {
    // For a box only the fourth number is compared with the marker, for a pair only the second;
    // the marker's value in an earlier position passes.
    auto out = int_group<N>(list);
    if (!out || (*out)[N - 1] == unset_marker) return std::nullopt;
    return out;
}

// The inverse of int_group: the array {3, 4} becomes the list [3, 4], so a query answers in the
// form that my_assert accepts.
template <std::size_t N>
Term int_list(const std::array<int32_t, N>& values) {
    Term items[N];
    for (std::size_t i = 0; i < N; ++i) items[i] = Term::integer(values[i]);
    return Term::list(std::span<const Term>(items, N));
}

// Gives the dereferenced fact, which the callers then match by shape. A plain atom passes: it
// matches no store-held relation and so ends up at the fact store.
const Term& callable(const Term& fact) {
    const Term& f = fact.deref();
    if (f.is_var()) throw_instantiation_error();
    if (f.is_number()) throw_type_error("callable", f);
    return f;
}

// ---- adding ----------------------------------------------------------------

bool assert_graphic(const Term& element, const Term& key, const Term& value) {
    StructDb& db = struct_db();
    auto k = atom_of(key);
    if (!k) return false;
    if (*k == hide_contents_a) {
        {
            TrailScope probe;  // undone: an open value counts as 1 and stays open
            if (!unify(value, Term::integer(1))) return true;
        }
        // The element is looked at only after the value test, so a value other than 1 succeeds
        // whatever the element is. The probe's scope has closed by now, so an open value is
        // unbound again when the flag is set.
        auto e = atom_of(element);
        return e && db.set_hidden(*e, true);
    }
    auto e = atom_of(element);
    if (!e) return false;
    if (*k == bounding_box_a || *k == internal_extent_a) {
        // The list is checked in full before the store is called, so a malformed one such as [0,
        // 0, 10] fails and leaves the box already held as it was.
        auto box = settable_group<4>(value);
        if (!box) return false;
        return *k == bounding_box_a ? db.add_bbox(*e, *box) : db.add_iext(*e, *box);
    }
    if (*k == curve_a || *k == caption_offset_a || *k == centre_a) {
        auto pair = settable_group<2>(value);
        if (!pair) return false;
        if (*k == curve_a) return db.add_curve(*e, *pair);
        return *k == centre_a ? db.add_centre(*e, *pair) : db.add_capt_off(*e, *pair);
    }
    if (*k == along_a) {
        auto along = int32_of(value);
        // A single integer is its own marker position, so the test that settable_group makes for
        // lists is made here by hand.
        return along && *along != unset_marker && db.add_along(*e, *along);
    }
    // Reached by unknown keys only; my_assert has already sent bowtie and course to the fact
    // store.
    return false;
}

// ---- asking ----------------------------------------------------------------

std::optional<Term> graphic_value(Atom element, Atom key) {
    // Empty both for a key that the store does not know and for one with no value on this element.
    // hide_contents is either 1 or absent: an element that is not hidden gives no answer, not 0.
    const StructDb& db = struct_db();
    if (key == curve_a) {
        if (auto v = db.find_curve(element)) return int_list(*v);
    } else if (key == bounding_box_a) {
        if (auto v = db.find_bbox(element)) return int_list(*v);
    } else if (key == internal_extent_a) {
        if (auto v = db.find_iext(element)) return int_list(*v);
    } else if (key == caption_offset_a) {
        if (auto v = db.find_capt_off(element)) return int_list(*v);
    } else if (key == centre_a) {
        if (auto v = db.find_centre(element)) return int_list(*v);
    } else if (key == along_a) {
        if (auto v = db.find_along(element)) return Term::integer(*v);
    } else if (key == hide_contents_a) {
        if (db.is_hidden(element)) return Term::integer(1);
    }
    return std::nullopt;
}

// Whether the element holds exactly the ground value under the key; the
// same answer as unifying the value with the one held, without building it.
bool graphic_is(Atom element, Atom key, const Term& value) {
    const StructDb& db = struct_db();
    // Both sides must be present: a malformed given value equals nothing, not even an absent one.
    // With [3, 4] held as centre, a given [3, 4, 5] makes int_group<2> empty and the answer is
    // false.
    auto same = [](const auto& held, const auto& given) { return held && given && *held == *given; };
    if (key == curve_a) return same(db.find_curve(element), int_group<2>(value));
    if (key == bounding_box_a) return same(db.find_bbox(element), int_group<4>(value));
    if (key == internal_extent_a) return same(db.find_iext(element), int_group<4>(value));
    if (key == caption_offset_a) return same(db.find_capt_off(element), int_group<2>(value));
    if (key == centre_a) return same(db.find_centre(element), int_group<2>(value));
    if (key == along_a) return same(db.find_along(element), int32_of(value));
    if (key == hide_contents_a) return db.is_hidden(element) && value.is_int() && value.as_int() == 1;
    return false;
}

// The legacy test comes first because the fact store can answer with an open element, while the
// store-held keys need a bound one. An open key is not legacy, so it runs through store_keys and
// does not reach the bowtie and course facts.
bool query_graphic(const Term& fact, Cont k) {
    const Term &element = fact.arg(0), &key = fact.arg(1), &value = fact.arg(2);
    if (legacy_graphic(key)) return facts().enumerate(fact, k);
    auto e = atom_of(element);
    if (!e) return false;
    if (key.is_var()) {
        for (Atom candidate : store_keys) {
            auto v = graphic_value(*e, candidate);
            // Key and value are bound together inside offer. When k returns false the loop goes on
            // to the next key, so an element with a curve and a centre answers twice, the curve
            // first.
            if (v && offer([&] { return unify(key, Term(candidate)) && unify(value, *v); }, k)) return true;
        }
        return false;
    }
    auto kname = atom_of(key);
    if (!kname) return false;
    // A ground value has nothing to bind, so k is called directly without offer.
    if (value.known_ground()) return graphic_is(*e, *kname, value) && k();
    auto v = graphic_value(*e, *kname);
    return v && offer([&] { return unify(value, *v); }, k);
}

bool query_subsystem(const Term& parent, const Term& child, Cont k) {
    StructDb& db = struct_db();
    // The child is tried first because a node has one parent slot: even with both arguments bound
    // this is a single lookup, not a walk through the parent's children.
    if (auto c = atom_of(child)) {
        auto p = db.find_parent(*c);
        return p && offer([&] { return unify(parent, Term(*p)); }, k);
    }
    if (auto p = atom_of(parent))
        return db.find_child(*p, [&](Atom c) { return offer([&] { return unify(child, Term(c)); }, k); });
    // Every node below the root, each with its parent slot.
    return db.descendent(db.root(), [&](Atom c) {
        auto p = db.find_parent(c);
        return p && offer([&] { return unify(child, Term(c)) && unify(parent, Term(*p)); }, k);
    });
}

bool query_class(const Term& node, const Term& cls, Cont k) {
    StructDb& db = struct_db();
    if (auto n = atom_of(node)) {
        auto c = db.get_class(*n);
        return c && offer([&] { return unify(cls, Term(*c)); }, k);
    }
    // Something bound that is not an atom, such as 7, can name no node and fails here instead of
    // starting the walk.
    if (!node.is_var()) return false;
    // The walk starts at the root, so a node that has a class but is not placed is answered only
    // when it is asked for by name.
    return db.descendent(db.root(), [&](Atom n) {
        auto c = db.get_class(n);
        return c && offer([&] { return unify(node, Term(n)) && unify(cls, Term(*c)); }, k);
    });
}

bool query_connection(const Term& to, const Term& from, const Term& arc, Cont k) {
    StructDb& db = struct_db();
    // A bound arc settles both ends in one lookup, and unification then checks any end that the
    // caller has bound.
    if (auto a = atom_of(arc)) {
        auto ends = db.find_ends(*a);
        return ends && offer([&] { return unify(from, Term(ends->from)) && unify(to, Term(ends->to)); }, k);
    }
    if (!arc.is_var()) return false;
    if (from.is_var()) {
        auto t = atom_of(to);
        // With the arc open, one end must be bound: the arcs into `to` are walked when `from` is
        // open. With all three arguments open the query fails.
        return t && db.find_arc_to(*t, [&](Atom a) {
            auto ends = db.find_ends(a);
            return ends && offer([&] { return unify(arc, Term(a)) && unify(from, Term(ends->from)); }, k);
        });
    }
    // Also the path when both ends are bound: the arcs leaving `from` are walked, and unifying
    // `to` drops those that end elsewhere.
    auto f = atom_of(from);
    return f && db.find_arc_from(*f, [&](Atom a) {
        auto ends = db.find_ends(a);
        // An arc in the list without both ends is no connection and is passed over.
        return ends && offer([&] { return unify(arc, Term(a)) && unify(to, Term(ends->to)); }, k);
    });
}

bool query_type(const Term& arc, const Term& type, Cont k) {
    // The arc must be bound; unlike query_class there is no walk for an open one.
    auto a = atom_of(arc);
    if (!a) return false;
    auto t = struct_db().get_type(*a);
    return t && offer([&] { return unify(type, Term(*t)); }, k);
}

bool query_continues(const Term& prev, const Term& next, Cont k) {
    StructDb& db = struct_db();
    // An arc can have several successors but is asked for one predecessor, so an open next is a
    // walk and a bound next a single lookup. With both open the query fails.
    if (next.is_var()) {
        auto p = atom_of(prev);
        return p && db.find_next(*p, [&](Atom n) { return offer([&] { return unify(next, Term(n)); }, k); });
    }
    auto n = atom_of(next);
    if (!n) return false;
    auto p = db.find_prev(*n);
    return p && offer([&] { return unify(prev, Term(*p)); }, k);
}

// ---- removing --------------------------------------------------------------

void remove_graphic(Atom element, Atom key) {
    // The key is bound by the time this runs, as the query's answer has set it. Retracting
    // graphical_info(E, K, V) with K open therefore removes one key per answer. An unknown key
    // does nothing.
    StructDb& db = struct_db();
    if (key == curve_a) db.remove_curve(element);
    else if (key == bounding_box_a) db.remove_bbox(element);
    else if (key == internal_extent_a) db.remove_iext(element);
    else if (key == caption_offset_a) db.remove_capt_off(element);
    else if (key == centre_a) db.remove_centre(element);
    else if (key == along_a) db.remove_along(element);
    else if (key == hide_contents_a) db.set_hidden(element, false);
}

// Removes what each answer of the query names, in the query's order.
template <class Remove>
bool retract_answers(const Term& fact, FunctionRef<void()> before, FunctionRef<bool(bool)> k, Remove&& remove) {
    // The order inside the answer matters: `before` may still raise an error with the store
    // unchanged, and `remove` needs the bindings that are there only during the answer. If k
    // returns false the query goes on, and the next match is removed as well.
    return query_model(fact, [&] {
        before();
        remove();
        return k(true);
    });
}

}  // namespace

uint64_t structure_version() { return struct_db().version(); }

WrittenElements take_written_elements() {
    StructDb::Written w = struct_db().take_written();
    return {std::move(w.elements), w.overflowed};
}

namespace structure {

std::optional<Atom> node_class(Atom node) { return struct_db().get_class(node); }

uint64_t placement_order(Atom node) { return struct_db().placed_at(node); }

std::optional<Atom> arc_type(Atom arc) { return struct_db().get_type(arc); }

std::optional<Atom> container(Atom node) { return struct_db().find_parent(node); }

std::vector<Atom> parts(Atom container) {
    std::vector<Atom> out;
    struct_db().find_child(container, [&](Atom part) {
        out.push_back(part);
        // False asks the walk to go on; true would end it after the first part.
        return false;
    });
    return out;
}

std::optional<Ends> ends(Atom arc) {
    const auto e = struct_db().find_ends(arc);
    if (!e) return std::nullopt;
    return Ends{e->from, e->to};
}

// The arcs of a node's in-list or out-list that have both ends, as a query
// of connection with the other end open answers them.
template <class Walk>
std::vector<Atom> linked_arcs(Walk&& walk) {
    std::vector<Atom> out;
    const StructDb& db = struct_db();
    walk([&](Atom arc) {
        // An arc may stand in a node's list with an end missing; leaving it out keeps this in step
        // with query_connection.
        if (db.find_ends(arc)) out.push_back(arc);
        return false;
    });
    return out;
}

std::vector<Atom> arcs_into(Atom node) {
    return linked_arcs([&](NameVisitor visit) { return struct_db().find_arc_to(node, visit); });
}

std::vector<Atom> arcs_from(Atom node) {
    return linked_arcs([&](NameVisitor visit) { return struct_db().find_arc_from(node, visit); });
}

std::optional<Atom> predecessor(Atom arc) { return struct_db().find_prev(arc); }

std::vector<Atom> successors(Atom arc) {
    std::vector<Atom> out;
    struct_db().find_next(arc, [&](Atom next) {
        out.push_back(next);
        return false;
    });
    return out;
}

}  // namespace structure

// An unbound key is not legacy, so a fact with an open key is routed to the node and arc store.
bool legacy_graphic(const Term& key) { return key.is_atom(bowtie_a) || key.is_atom(course_a); }

// Each store-held shape returns from its own branch, so a malformed fact fails instead of slipping
// into the fact store: is_node(7) matches the first shape, gives no atom and ends there.
bool my_assert(const Term& fact) {
    const Term& f = callable(fact);
    StructDb& db = struct_db();
    if (f.is_compound(is_node_a, 1)) {
        auto n = atom_of(f.arg(0));
        return n && db.create_node(*n);
    }
    if (f.is_compound(subsystem_a, 2)) {
        auto p = atom_of(f.arg(0)), c = atom_of(f.arg(1));
        return p && c && db.add_to_tree(*p, *c);
    }
    if (f.is_compound(node_class_a, 2)) {
        auto n = atom_of(f.arg(0)), c = name_of(f.arg(1));
        return n && c && db.set_class(*n, *c);
    }
    if (f.is_compound(is_arc_a, 1)) {
        auto a = atom_of(f.arg(0));
        return a && db.create_arc(*a);
    }
    if (f.is_compound(connection_a, 3)) {
        // The arguments of connection are to, from, arc, and add_link takes them in that same
        // order.
        auto t = atom_of(f.arg(0)), fr = atom_of(f.arg(1)), a = atom_of(f.arg(2));
        return t && fr && a && db.add_link(*t, *fr, *a);
    }
    if (f.is_compound(arc_type_a, 2)) {
        auto a = atom_of(f.arg(0)), t = name_of(f.arg(1));
        return a && t && db.set_type(*a, *t);
    }
    if (f.is_compound(continues_a, 2)) {
        auto p = atom_of(f.arg(0)), n = atom_of(f.arg(1));
        return p && n && db.add_continuation(*p, *n);
    }
    if (f.is_compound(graphical_info_a, 3) && !legacy_graphic(f.arg(1)))
        return assert_graphic(f.arg(0), f.arg(1), f.arg(2));
    // Reached by other relations, by plain atoms and by the legacy graphical keys. Adding at the
    // end keeps the oldest fact first.
    facts().assertz(f);
    return true;
}

// There are three outcomes to tell apart: false for a fact that is not a subsystem of two atoms,
// empty when the store is being walked, otherwise the store's own answer. With parts c, b, a
// listed newest first and newer = 2, a part x goes in as c, b, x, a.
std::optional<bool> assert_part_below(const Term& fact, std::size_t newer) {
    const Term& f = callable(fact);
    if (!f.is_compound(subsystem_a, 2)) return false;
    auto p = atom_of(f.arg(0)), c = atom_of(f.arg(1));
    if (!p || !c) return false;
    return struct_db().insert_in_tree(*p, *c, newer);
}

bool query_model(const Term& fact, Cont k) {
    const Term& f = callable(fact);
    if (f.is_compound(subsystem_a, 2)) return query_subsystem(f.arg(0), f.arg(1), k);
    if (f.is_compound(node_class_a, 2)) return query_class(f.arg(0), f.arg(1), k);
    if (f.is_compound(connection_a, 3)) return query_connection(f.arg(0), f.arg(1), f.arg(2), k);
    if (f.is_compound(arc_type_a, 2)) return query_type(f.arg(0), f.arg(1), k);
    if (f.is_compound(continues_a, 2)) return query_continues(f.arg(0), f.arg(1), k);
    // Passed on whole, not as three arguments, because a legacy key needs the complete fact for
    // the fact store.
    if (f.is_compound(graphical_info_a, 3)) return query_graphic(f, k);
    // is_node and is_arc fall through too: the fact store never holds them.
    return facts().enumerate(f, k);
}

bool query_model(const Term& fact) {
    return query_model(fact, [] { return true; });
}

bool retract_routed(const Term& fact, FunctionRef<void()> before, FunctionRef<bool(bool)> k) {
    const Term& f = callable(fact);
    StructDb& db = struct_db();
    if (f.is_compound(is_node_a, 1)) {
        auto n = atom_of(f.arg(0));
        // A name that is no node identifier fails outright, while a valid identifier without a
        // record goes on and succeeds with k(false).
        if (!n || !node_number(*n)) return false;
        // Must be read before the deletion, after which the record could no longer show whether
        // anything was taken out.
        const bool present = db.node_exists(*n);
        if (present) before();
        db.delete_node(*n);
        return k(present);
    }
    if (f.is_compound(is_arc_a, 1)) {
        auto a = atom_of(f.arg(0));
        if (!a || !arc_number(*a)) return false;
        const bool present = db.arc_exists(*a);
        if (present) before();
        db.delete_arc(*a);
        return k(present);
    }
    if (f.is_compound(subsystem_a, 2)) {
        auto p = atom_of(f.arg(0)), c = atom_of(f.arg(1));
        if (!p || !c) return false;
        // Runs before it is known whether the part is there, as only the removal itself tells.
        before();
        auto removed = db.remove_from_tree(*p, *c);
        // Empty means that the removal could not be made, and the call fails without calling k. A
        // count of 0 still calls k, with false; 1 calls it with true.
        return removed && k(*removed > 0);
    }
    if (f.is_compound(node_class_a, 2))
        return retract_answers(f, before, k, [&] { db.unset_class(f.arg(0).as_atom()); });
    if (f.is_compound(connection_a, 3))
        return retract_answers(f, before, k,
                               [&] { db.remove_link(f.arg(0).as_atom(), f.arg(1).as_atom(), f.arg(2).as_atom()); });
    if (f.is_compound(arc_type_a, 2)) return retract_answers(f, before, k, [&] { db.unset_type(f.arg(0).as_atom()); });
    if (f.is_compound(continues_a, 2))
        return retract_answers(f, before, k,
                               [&] { db.remove_continuation(f.arg(0).as_atom(), f.arg(1).as_atom()); });
    if (f.is_compound(graphical_info_a, 3) && !legacy_graphic(f.arg(1)))
        return retract_answers(f, before, k, [&] { remove_graphic(f.arg(0).as_atom(), f.arg(1).as_atom()); });
    // The fact-store facts: each answer removes the fact it names.  A ground
    // fact removes its first copy directly, as the first answer would.
    if (f.known_ground()) {
        // If k turns down the first removal, control goes on to the enumeration below for further
        // copies. With two equal facts, the first goes here and the second there; with none, the
        // call fails at once.
        before();
        if (!facts().retract(f)) return false;
        if (k(true)) return true;
    }
    return facts().enumerate(f, [&] {
        before();
        // The answer has bound f to the fact found, so the retract names that fact. A failed
        // retract does not call k, and the enumeration moves on.
        return facts().retract(f) && k(true);
    });
}

// Two facts with equal places compete for one slot. graphical_info(n, along, 5) and
// graphical_info(n, centre, [1, 2]) both give graphical_info(n, centre). The value itself is not
// checked.
std::optional<Term> keyed_place(const Term& fact) {
    const Term& f = fact.deref();
    // Without arguments there is no element to read, so arg(0) must not be touched.
    if (f.arity() == 0) return std::nullopt;
    auto e = atom_of(f.arg(0));
    if (!e) return std::nullopt;
    if (f.is_compound(node_class_a, 2) || f.is_compound(arc_type_a, 2)) return Term::compound(f.name(), {Term(*e)});
    if (!f.is_compound(graphical_info_a, 3)) return std::nullopt;
    auto key = atom_of(f.arg(1));
    if (!key || std::find(std::begin(store_keys), std::end(store_keys), *key) == std::end(store_keys))
        return std::nullopt;
    return Term::compound(graphical_info_a, {Term(*e), Term(*key == along_a ? centre_a : *key)});
}

// Reads the present state, so it has to be called before the my_assert it is asked about.
// Subsystem, connection and continues facts give an empty list.
std::vector<Term> replaced_facts(const Term& fact) {
    std::vector<Term> out;
    const Term& f = fact.deref();
    if (f.arity() == 0) return out;
    auto e = atom_of(f.arg(0));
    if (!e) return out;
    const StructDb& db = struct_db();
    auto held = [&](Atom key) {
        if (auto v = graphic_value(*e, key)) out.push_back(Term::compound(graphical_info_a, {Term(*e), Term(key), *v}));
    };
    if (f.is_compound(is_node_a, 1) || f.is_compound(is_arc_a, 1)) {
        const bool node = f.is_compound(is_node_a, 1);
        // Without an existing record the addition replaces nothing.
        if (!(node ? db.node_exists(*e) : db.arc_exists(*e))) return out;
        // The record comes first in the list, then its class or type, then the geometry in the
        // order of store_keys.
        out.push_back(Term::compound(f.name(), {Term(*e)}));
        if (auto c = node ? db.get_class(*e) : db.get_type(*e)) out.push_back(Term::compound(node ? node_class_a : arc_type_a, {Term(*e), Term(*c)}));
        for (Atom key : store_keys) held(key);
    } else if (f.is_compound(node_class_a, 2)) {
        if (auto c = db.get_class(*e)) out.push_back(Term::compound(node_class_a, {Term(*e), Term(*c)}));
    } else if (f.is_compound(arc_type_a, 2)) {
        if (auto t = db.get_type(*e)) out.push_back(Term::compound(arc_type_a, {Term(*e), Term(*t)}));
    } else if (f.is_compound(graphical_info_a, 3) && !legacy_graphic(f.arg(1))) {
        auto key = atom_of(f.arg(1));
        if (!key) return out;
        if (*key == hide_contents_a) {
            TrailScope probe;
            // The same probe as in assert_graphic, so both agree on when hide_contents stores
            // something; an open value counts as 1 here too.
            if (!unify(f.arg(2), Term::integer(1))) return out;  // stores nothing
        }
        if (*key == centre_a || *key == along_a) {
            // Setting either one displaces the other, so both are looked up whichever key is
            // given; `held` adds only what has a value.
            held(centre_a);
            held(along_a);
        } else if (std::find(std::begin(store_keys), std::end(store_keys), *key) != std::end(store_keys)) {
            held(*key);
        }
    }
    return out;
}

bool my_retract(const Term& fact, Cont k) {
    // The flag that says whether something was removed is dropped, so retracting is_node for a
    // valid but absent node counts as success.
    return retract_routed(fact, [] {}, [&](bool) { return k(); });
}

bool my_retract(const Term& fact) {
    return my_retract(fact, [] { return true; });
}

bool descendent(const Term& ancestor, const Term& node, Cont k) {
    auto a = atom_of(ancestor);
    // Only the node is bound by the answers; an open ancestor fails.
    return a && struct_db().descendent(*a, [&](Atom d) { return offer([&] { return unify(node, Term(d)); }, k); });
}

void empty_tree(const Term& library) {
    load_foreign_library(library);
    const int id = struct_db().empty_tree(root_a);
    // Put at the front so that a query taking the first answer meets this id before any fact
    // already there.
    facts().asserta(Term::compound(node_id_for_root_is_a, {Term::integer(id)}));
}

void clear_model(const Term& indicators) {
    if (indicators.is_var()) throw_instantiation_error();
    std::vector<Term> items;
    if (!list_to_vector(indicators, items)) throw_type_error("list", indicators);
    for (const Term& item : items) {
        const Term& pi = item.deref();
        // Each entry is checked just before its own clearing, so an error in a later entry leaves
        // the earlier ones already cleared: [a/1, b] clears a/1 and then raises.
        if (!pi.is_compound(slash_a, 2) || !pi.arg(0).is_atom() || !pi.arg(1).is_int() || pi.arg(1).as_int() < 0)
            throw_type_error("predicate_indicator", pi);
        facts().clear(pi.arg(0).as_atom(), static_cast<unsigned>(pi.arg(1).as_int()));
    }
}

void clear_database() {
    // Names the store-held relations too, but the clearing acts on the fact store alone; for
    // graphical_info that means the facts with legacy keys.
    const std::pair<Atom, unsigned> relations[] = {
        {connection_a, 3}, {arc_type_a, 2},   {Atom("arc_info"), 3},       {continues_a, 2},
        {is_node_a, 1},    {subsystem_a, 2},  {node_class_a, 2},           {Atom("node_refinement"), 3},
        {Atom("node_attribute"), 3},          {graphical_info_a, 3}};
    std::vector<Term> indicators;
    for (const auto& [name, arity] : relations)
        indicators.push_back(Term::compound(slash_a, {Term(name), Term::integer(arity)}));
    clear_model(Term::list(indicators));
}

}  // namespace eng
