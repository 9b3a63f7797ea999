/*
 * Translates the facts of stored records into identifiers of the model in memory and gathers the
 * result in a ring slot. An entry passes through remap_entries to remap_fact, which finds its
 * relation's argument kinds and rewrites argument by argument through the pairs of old and new
 * identifiers. Those pairs are the shared state: they grow while entries are read, so entries must
 * be taken in record order. The rewritten entry goes straight to the slot or through StepChanges,
 * which keeps the net effect of several records and is finished by pass_over_missing_elements. The
 * relations at the end wrap the same functions and turn a RecordFault into plain failure.
 */
#include "session/identifier_remapping.h"

#include <array>
#include <set>
#include <string_view>

#include "equations/subexpression_rewrite.h"
#include "model/containment.h"
#include "model/database.h"
#include "model/fresh_identifiers.h"
#include "model/identifiers.h"
#include "model/link_vocabulary.h"
#include "modelfiles/model_rules.h"
#include "session/change_replay.h"
#include "session/undo_ring.h"
#include "support/unique_names.h"
#include "terms/error.h"
#include "terms/unify.h"

namespace eng {
namespace {

enum class ArgKind : uint8_t { node, arc, both, var, special };

// The length of `kinds` is also the relation's arity: kinds_of matches on name and length
// together, so a row with a kind too few or too many stops matching its facts.
struct RelationKinds {
    Atom name;
    std::vector<ArgKind> kinds;
};

// The model relations and the kind of each argument, in lookup order.
const std::vector<RelationKinds>& kind_table() {
    using K = ArgKind;
    // Static, so the row pointers kinds_of hands out stay valid. An identifier in a column marked
    // `var` passes through unchanged, so a new relation needs its kinds set with care.
    static const std::vector<RelationKinds> table = {
        {Atom("is_arc"), {K::arc}},
        {Atom("connection"), {K::node, K::node, K::arc}},
        {Atom("arc_type"), {K::arc, K::var}},
        {Atom("arc_info"), {K::arc, K::var, K::var}},
        {Atom("continues"), {K::arc, K::arc}},
        {Atom("is_node"), {K::node}},
        {Atom("subsystem"), {K::node, K::node}},
        {Atom("node_class"), {K::node, K::var}},
        {Atom("node_refinement"), {K::node, K::var, K::var}},
        {Atom("node_attribute"), {K::node, K::var, K::special}},
        {Atom("graphical_info"), {K::both, K::var, K::var}},
    };
    return table;
}

// Null for a term that is not compound and for a known name with another arity: connection/2 finds
// no row although connection/3 has one.
const RelationKinds* kinds_of(const Term& fact) {
    const Term& f = fact.deref();
    if (!f.is_compound()) return nullptr;
    for (const RelationKinds& r : kind_table())
        if (f.is_compound(r.name, static_cast<unsigned>(r.kinds.size()))) return &r;
    return nullptr;
}

const Atom add_a("add"), remove_a("remove"), node_a("node"), arc_a("arc"), both_a("both"), var_a("var"),
    special_a("special"), minus_a("-");

std::optional<ArgKind> kind_named(const Term& t) {
    const Term& d = t.deref();
    if (d.is_atom(node_a)) return ArgKind::node;
    if (d.is_atom(arc_a)) return ArgKind::arc;
    if (d.is_atom(both_a)) return ArgKind::both;
    if (d.is_atom(var_a)) return ArgKind::var;
    if (d.is_atom(special_a)) return ArgKind::special;
    return std::nullopt;
}

// The test fresh_identifier hands to the store. The unbound second arguments ask whether the
// candidate is a part or connector of anything at all. A kind other than `node` is judged by its
// arc number.
bool is_free_identifier(Atom kind, const Term& candidate) {
    const Term& c = candidate.deref();
    if (!c.is_atom()) return false;
    const bool has_slot = kind == node_a ? node_number(c.as_atom()).has_value() : arc_number(c.as_atom()).has_value();
    return has_slot && !identifier_withheld(c.as_atom()) && !is_part_of(c, Term::var()) &&
           !is_connector(c, Term::var());
}

// Leaves an atom without a pair as it is and makes no fresh identifier, since nothing here tells
// an identifier from an ordinary atom. With node3 paired to node8, [node3, red] becomes [node8,
// red].
Term remap_special(const Term& value, const IdPairs& pairs) {
    auto rule = [&](const Term&, const Term& sub, const Term& replacement, const Term& again) {
        const Term& s = sub.deref();
        if (!s.is_atom()) return false;
        const std::optional<Atom> fresh = pairs.lookup(s.as_atom());
        return fresh && unify(replacement, Term(*fresh)) && unify(again, Term::integer(0));
    };
    const std::optional<Term> rewritten = replace_subexps(value, rule, Term(atoms::nil));
    return rewritten ? *rewritten : value;
}

// The pairs are asked before anything fresh is made, so an old identifier keeps one new name
// throughout a record. `var` and `special` are settled first because their values need not be
// atoms. `fact` serves just to name the relation in a fault.
Term remap_arg(const Term& arg, ArgKind kind, IdPairs& pairs, const Term& fact) {
    if (kind == ArgKind::var) return arg;
    if (kind == ArgKind::special) return remap_special(arg, pairs);
    const Term& a = arg.deref();
    if (!a.is_atom()) refuse_record(Term::compound("not_an_identifier", {indicator_of(fact)}));
    if (std::optional<Atom> paired = pairs.lookup(a.as_atom())) return Term(*paired);
    // Either sort of element may stand here, so there is no telling which prefix a fresh
    // identifier should have; an earlier `node` or `arc` argument must have made the pair.
    if (kind == ArgKind::both) refuse_record(Term::compound("unpaired_element", {a}));
    const Atom prefix = kind == ArgKind::node ? node_a : arc_a;
    const std::optional<Atom> fresh = fresh_identifier(prefix);
    if (!fresh) refuse_record(Term::compound("no_fresh_identifier", {Term(prefix)}));
    // The ring slot and the log may name it with no element made (a
    // removal, say): no load or later fresh identifier may take it while
    // the ring or the pairs hold it.
    reserve_identifier(*fresh);
    // From here on the same old identifier is found by the lookup above, even for the next
    // argument of this very fact.
    pairs.push_front(a.as_atom(), *fresh);
    return Term(*fresh);
}

// Expects a dereferenced compound with as many arguments as `kinds`. Pairs made for earlier
// arguments stay in `pairs` when a later argument is refused.
Term remap_args(const Term& fact, const std::vector<ArgKind>& kinds, IdPairs& pairs) {
    std::vector<Term> args;
    args.reserve(kinds.size());
    for (unsigned i = 0; i < kinds.size(); ++i) args.push_back(remap_arg(fact.arg(i), kinds[i], pairs, fact));
    return Term::compound(fact.name(), args);
}

// Whether the model holds the fact as it stands.
bool held_now(const Term& fact) {
    const Term& f = fact.deref();
    if (f.is_compound(Atom("is_node"), 1) || f.is_compound(Atom("is_arc"), 1)) return !replaced_facts(f).empty();
    // Drops any bindings the query makes, so that nothing but the yes or no comes out.
    TrailScope scope;
    return query_model(f);
}

const Atom subsystem_a("subsystem"), connection_a("connection"), node_refinement_a("node_refinement"),
    node_attribute_a("node_attribute"), arc_info_a("arc_info");

// The place a fact fills where the model holds one value at a time: a
// class, a type or a geometry value (keyed_place), a node's property or an
// arc's info under its key, an element's container, an arc's ends.
std::optional<Term> one_value_place(const Term& fact) {
    // The key leaves out the value, so two facts that compete for one place give equal keys:
    // subsystem(node1, node5) and subsystem(node2, node5) both give subsystem(node5), the
    // contained element being the second argument. Empty for a fact that fits none of the forms.
    if (std::optional<Term> keyed = keyed_place(fact)) return keyed;
    const Term& f = fact.deref();
    if (f.is_compound(subsystem_a, 2) && f.arg(1).deref().is_atom())
        return Term::compound(subsystem_a, {f.arg(1).deref()});
    if (f.is_compound(connection_a, 3) && f.arg(2).deref().is_atom())
        return Term::compound(connection_a, {f.arg(2).deref()});
    for (const Atom relation : {node_refinement_a, node_attribute_a, arc_info_a})
        if (f.is_compound(relation, 3) && f.arg(0).deref().is_atom() && f.arg(1).deref().is_atom())
            return Term::compound(relation, {f.arg(0).deref(), f.arg(1).deref()});
    return std::nullopt;
}

// The facts the model holds at the place `fact` fills.
std::vector<Term> held_at(const Term& fact) {
    // Call this just for a fact that has a one_value_place: the last branch below reads two
    // arguments without checking the relation. Unbound variables stand where the value is, so the
    // answers show whatever value the model has.
    if (keyed_place(fact)) return replaced_facts(fact);
    const Term& f = fact.deref();
    Term pattern;
    if (f.is_compound(subsystem_a, 2)) pattern = Term::compound(subsystem_a, {Term::var(), f.arg(1)});
    else if (f.is_compound(connection_a, 3)) pattern = Term::compound(connection_a, {Term::var(), Term::var(), f.arg(2)});
    else pattern = Term::compound(f.name(), {f.arg(0), f.arg(1), Term::var()});
    return model_answers(pattern);
}

// The relations take their pairs as list terms.
std::optional<IdPairs> pairs_of(const Term& t) { return IdPairs::from_term(t); }

// Catches RecordFault alone; an engine error raised in the body still reaches the caller.
template <class Body>
bool refused_as_failure(Body&& body) {
    try {
        return body();
    } catch (const RecordFault&) {
        return false;
    }
}

}  // namespace

void refuse_record(const Term& reason) { throw RecordFault{reason}; }

// An atom or a number counts as arity 0, so foo gives foo/0; an unbound variable gives the atom _
// instead.
Term indicator_of(const Term& t) {
    const Term& d = t.deref();
    if (d.is_compound()) return Term::compound("/", {Term(d.name()), Term::integer(d.arity())});
    if (d.is_var()) return Term::atom("_");
    return Term::compound("/", {d, Term::integer(0)});
}

// Relation and groundness are checked before any argument is remapped, so a fact refused on either
// count adds no pair and reserves no identifier.
Term remap_fact(const Term& fact, IdPairs& pairs) {
    const RelationKinds* relation = kinds_of(fact);
    if (!relation) refuse_record(Term::compound("unknown_fact", {indicator_of(fact)}));
    if (!is_ground(fact)) refuse_record(Term::compound("not_ground", {indicator_of(fact)}));
    return remap_args(fact.deref(), relation->kinds, pairs);
}

void StepChanges::enter(const Term& model, int slot, bool added, const Term& fact) {
    const Term entry = Term::compound(added ? add_a : remove_a, {fact});
    const std::optional<Term> place = one_value_place(fact);
    // The value the step put at the place gives way.
    const auto give_up_place = [&] {
        const auto at = added_at_.find(*place);
        if (at == added_at_.end()) return;
        take_slot_entry(model, slot, Term::compound(add_a, {at->second}));
        added_at_.erase(at);
    };
    if (take_slot_entry(model, slot, Term::compound(added ? remove_a : add_a, {fact}))) {
        // Back as the model held it before the step.
        if (place) give_up_place();
        return;
    }
    if (slot_holds_entry(model, slot, entry)) return;
    // Must come before the model is asked: the model does not hold the value the step meant, so
    // the addition would otherwise be entered as a real change.
    if (added && place && give_back_stand_in(model, slot, *place, fact)) return;
    if (held_now(fact) == added) {
        // The model holds another value where the step takes one out (the
        // person changed it by hand): the step takes that one out instead,
        // so that no place is left with two values and Undo gives back what
        // the model held.
        if (!added && place && !added_at_.contains(*place)) stand_in_for(model, slot, *place, fact);
        return;
    }
    if (added && place) {
        // Runs before added_at_ is overwritten below, because the old addition can be found in the
        // slot only through the value recorded there.
        give_up_place();
        // The model still shows what it held before the step, so a removal the step has already
        // entered turns up here again; the check keeps it from being stored twice.
        for (const Term& replaced : held_at(fact)) {
            const Term removal = Term::compound(remove_a, {replaced});
            if (!slot_holds_entry(model, slot, removal)) add_slot_entry(model, slot, removal);
        }
        added_at_.insert_or_assign(*place, fact);
    }
    add_slot_entry(model, slot, entry);
}

void StepChanges::stand_in_for(const Term& model, int slot, const Term& place, const Term& meant) {
    StandIn stand_in{meant, {}};
    for (const Term& held : held_at(meant)) {
        const Term removal = Term::compound(remove_a, {held});
        if (slot_holds_entry(model, slot, removal)) continue;
        add_slot_entry(model, slot, removal);
        stand_in.removals.push_back(removal);
    }
    if (!stand_in.removals.empty()) stand_ins_.insert_or_assign(place, std::move(stand_in));
}

// Say the step removes red where the model has blue: the slot gets remove(blue). Adding red then
// takes that removal out and blue stays. Adding green returns false, leaves remove(blue) in the
// slot and lets enter add green.
bool StepChanges::give_back_stand_in(const Term& model, int slot, const Term& place, const Term& fact) {
    const auto at = stand_ins_.find(place);
    if (at == stand_ins_.end()) return false;
    const bool meant = identical(at->second.meant, fact);
    // Either way the removal stands for nothing more once the place is
    // filled again: the step's own value, or the person's given back.
    if (meant)
        for (const Term& removal : at->second.removals) take_slot_entry(model, slot, removal);
    stand_ins_.erase(at);
    return meant;
}

// Repeats passes over the additions until no further element is found hanging, since dropping one
// element can leave entries already looked at without support.
void StepChanges::pass_over_missing_elements(const Term& model, int slot) {
    // A snapshot: the slot shrinks during the passes, while these positions stay fixed and match
    // the flags in `taken`.
    const std::vector<Term> entries = slot_entries(model, slot);
    // The elements the step makes (true) or removes (false).
    std::map<Term, bool, TermLess> made;
    for (const Term& entry : entries) {
        bool added = false;
        const Term* fact = entry_fact(entry, added);
        if (fact && exist_pred(*fact)) made.insert_or_assign(fact->arg(0).deref(), added);
    }
    // Elements the step makes that would hang on one that is not there:
    // passed over whole, with whatever hangs on them in turn.
    std::set<Term, TermLess> hanging;
    // The order of the answers matters: an element found hanging counts as absent even though the
    // step makes it, and what the step makes or removes overrides what the model has now.
    const auto exists = [&](const char* existence, const Term& element) {
        if (hanging.contains(element)) return false;
        const auto at = made.find(element);
        return at != made.end() ? at->second : held_now(Term::compound(existence, {element}));
    };
    const auto there = [&](ArgKind kind, const Term& element) {
        if (kind == ArgKind::node) return exists("is_node", element);
        if (kind == ArgKind::arc) return exists("is_arc", element);
        return exists("is_node", element) || exists("is_arc", element);
    };
    // An element left without what holds it: one the step makes goes; one
    // the model has keeps what held it before (the step's removal of that
    // is left out).
    bool more = false;
    const auto left_without = [&](const Term& element, const Term& holding) {
        const auto at = made.find(element);
        if (at != made.end() && at->second) {
            // The insertion stands before the `or` so that it happens even when `more` is already
            // true. Just a newly inserted element asks for another pass, which is why the loop
            // comes to an end.
            more = hanging.insert(element).second || more;
            return;
        }
        // Reads the slot afresh, as entries of the snapshot may be gone by now. The scope inside
        // the loop undoes the bindings of `holding`, so its variables are open again for the next
        // entry.
        for (const Term& e : slot_entries(model, slot)) {
            bool added = true;
            const Term* f = entry_fact(e, added);
            TrailScope probe;
            if (f && !added && unify(*f, holding)) take_slot_entry(model, slot, e);
        }
    };
    std::vector<bool> taken(entries.size(), false);
    // Take add(is_node(node9)) followed by add(subsystem(node1, node9)) with node1 gone. The first
    // pass keeps the node, drops the subsystem fact and marks node9 as hanging; the second pass
    // drops the is_node addition and finds nothing new, so the loop stops.
    do {
        more = false;
        for (std::size_t n = 0; n < entries.size(); ++n) {
            bool added = false;
            const Term* fact = entry_fact(entries[n], added);
            const RelationKinds* relation = fact && added && !taken[n] ? kinds_of(*fact) : nullptr;
            if (!relation) continue;
            const Term& f = fact->deref();
            std::vector<bool> missing(relation->kinds.size(), false);
            bool any = false;
            for (unsigned i = 0; i < relation->kinds.size(); ++i) {
                ArgKind kind = relation->kinds[i];
                // A container may be a line as well as a node.
                if (f.is_compound(subsystem_a, 2) && i == 0) kind = ArgKind::both;
                if (kind == ArgKind::var || kind == ArgKind::special) continue;
                missing[i] = !there(kind, f.arg(i).deref());
                any = any || missing[i];
            }
            if (!any) continue;
            take_slot_entry(model, slot, entries[n]);
            taken[n] = true;
            // Matters only when the container is what is missing; if the element itself is absent,
            // there is nothing left to hold. The connection case below likewise looks at the two
            // ends and not at the arc.
            if (f.is_compound(subsystem_a, 2) && missing[0])
                left_without(f.arg(1).deref(), Term::compound(subsystem_a, {Term::var(), f.arg(1)}));
            if (f.is_compound(connection_a, 3) && (missing[0] || missing[1]))
                left_without(f.arg(2).deref(), Term::compound(connection_a, {Term::var(), Term::var(), f.arg(2)}));
        }
    } while (more);
}

std::vector<Term> remap_entries(const Term& model, int slot, const std::vector<Term>& entries, IdPairs& pairs,
                                StepChanges* step) {
    std::vector<Term> mapped;
    mapped.reserve(entries.size());
    // Record order decides whether `both` arguments resolve: add(is_node(node3)) makes the pair
    // that a following graphical_info fact for node3 needs, while the reverse order is refused as
    // unpaired_element unless the pair was there before.
    for (const Term& entry : entries) {
        const Term& e = entry.deref();
        const bool adds = e.is_compound(add_a, 1);
        if (!adds && !e.is_compound(remove_a, 1)) refuse_record(Term::compound("unknown_entry", {indicator_of(e)}));
        const Term fact = remap_fact(e.arg(0), pairs);
        const Term remapped = Term::compound(adds ? add_a : remove_a, {fact});
        // Without a step, an addition followed by the removal of the same fact leaves neither in
        // the slot.
        if (!step && !take_slot_entry(model, slot, Term::compound(adds ? remove_a : add_a, {fact})))
            add_slot_entry(model, slot, remapped);
        // Kept even when the entry cancelled another in the slot: the caller gets the whole record
        // remapped, not the slot's contents.
        mapped.push_back(remapped);
    }
    // A record is enacted removals first.
    if (step)
        for (const bool additions : {false, true})
            for (const Term& m : mapped)
                if (m.is_compound(add_a, 1) == additions) step->enter(model, slot, additions, m.arg(0));
    return mapped;
}

// Running out of identifiers becomes an empty result, which remap_arg turns into its own fault;
// any other engine error passes on.
std::optional<Atom> fresh_identifier(Atom kind) {
    try {
        return fresh_store_identifier(kind, [&](const Term& candidate) { return is_free_identifier(kind, candidate); })
            .deref()
            .as_atom();
    } catch (const EngineError& e) {
        if (is_identifiers_used_up(e.term())) return std::nullopt;
        throw;
    }
}

bool swap_all_ids(const Term& model, const Term& slot, const Term& entries, const Term& pairs_in,
                  const Term& pairs_out, const Term& new_entries) {
    std::optional<IdPairs> pairs = pairs_of(pairs_in);
    std::vector<Term> items;
    const Term& s = slot.deref();
    // Malformed pairs, an entries term that is no list or a slot that is no integer fail here,
    // before the slot is touched.
    if (!pairs || !list_to_vector(entries, items) || !s.is_int()) return false;
    return refused_as_failure([&] {
        const std::vector<Term> mapped = remap_entries(model, static_cast<int>(s.as_int()), items, *pairs);
        return unify(pairs_out, pairs->to_term()) && unify(new_entries, Term::list(mapped));
    });
}

bool swap_ids(const Term& fact, const Term& pairs_in, const Term& pairs_out, const Term& new_fact) {
    std::optional<IdPairs> pairs = pairs_of(pairs_in);
    if (!pairs) return false;
    return refused_as_failure([&] {
        const Term mapped = remap_fact(fact, *pairs);
        return unify(pairs_out, pairs->to_term()) && unify(new_fact, mapped);
    });
}

bool swap_args(const Term& args, const Term& kinds, const Term& pairs_in, const Term& pairs_out,
               const Term& new_args) {
    std::optional<IdPairs> pairs = pairs_of(pairs_in);
    std::vector<Term> items, kind_terms;
    if (!pairs || !list_to_vector(args, items) || !list_to_vector(kinds, kind_terms) ||
        items.size() != kind_terms.size())
        return false;
    return refused_as_failure([&] {
        // Built so that a fault has a term to name; its indicator is args/N, with N the number of
        // arguments.
        const Term whole = Term::compound(Atom("args"), std::span<const Term>(items));
        std::vector<Term> mapped;
        // The pairs carry over from one argument to the next: for the same unpaired identifier
        // twice, kinds [node, both] give one fresh name to both, while [both, node] fail.
        for (std::size_t i = 0; i < items.size(); ++i) {
            const std::optional<ArgKind> kind = kind_named(kind_terms[i]);
            if (!kind) return false;
            mapped.push_back(remap_arg(items[i], *kind, *pairs, whole));
        }
        return unify(pairs_out, pairs->to_term()) && unify(new_args, Term::list(mapped));
    });
}

bool merge_id_swaps(const Term& pairs, const Term& translated, const Term& out) {
    std::optional<IdPairs> current = pairs_of(pairs);
    const std::optional<IdPairs> header = pairs_of(translated);
    if (!current || !header) return false;
    std::vector<std::pair<Atom, Atom>> items;
    const Term header_list = header->to_term();
    std::vector<Term> header_pairs;
    list_to_vector(header_list, header_pairs);
    // Reads the arguments as atoms without dereferencing, relying on the list having just been
    // built by to_term rather than on the caller's own term.
    for (const Term& p : header_pairs) items.emplace_back(p.arg(0).as_atom(), p.arg(1).as_atom());
    return current->merge(items) && unify(out, current->to_term());
}

// The same rule as the one inside remap_special, offered as a relation; a change to one belongs in
// the other as well.
bool sub_all(const Term& pairs, const Term& sub, const Term& new_term, const Term& again) {
    const std::optional<IdPairs> p = pairs_of(pairs);
    const Term& s = sub.deref();
    if (!p || !s.is_atom()) return false;
    const std::optional<Atom> fresh = p->lookup(s.as_atom());
    return fresh && unify(new_term, Term(*fresh)) && unify(again, Term::integer(0));
}

}  // namespace eng
