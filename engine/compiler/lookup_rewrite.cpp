/*
 * Replaces a loop that searches for one member by direct access to it. rewrite_member_lookup finds
 * the block that stores the search result, puts the known index values into its expression and
 * splits these into a list. It then tries the ways of cutting the loop openings in three until one
 * fits, either fixing the index variables with a range test or starting the submodel with a
 * retrieval. Openings and closings are changed together so that they stay balanced, with the
 * finish_level after the lookup block counted among the closings. Without a lookup block the input
 * comes back unchanged, and a lookup that fits no form raises bad_instance_lookup.
 */
#include "compiler/lookup_rewrite.h"

#include <span>

#include "compiler/converted_blocks.h"
#include "compiler/level_tree.h"
#include "equations/subexpression_rewrite.h"
#include "model/captions.h"
#include "model/drawing_containment.h"
#include "support/atom_helpers.h"
#include "terms/error.h"
#include "terms/order.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom none("none");
const Atom assign("assign");
const Atom arr("arr");
const Atom ind("ind");
const Atom choose("choose");
const Atom open_index("open_index");
const Atom start_submodel("start_submodel");
const Atom finish_level("finish_level");
const Atom vm_loop("vm_loop");
const Atom vm_retrieve("vm_retrieve");
const Atom start_only("start_only");
const Atom sm("sm");
const Atom pra_bound("pra_bound");
const Atom bad_instance_lookup("bad_instance_lookup");
const Atom and_op("&&");
const Atom greater(">");
const Atom at_most("<=");

using Blocks = std::span<const Term>;

// The one action of a block; empty when it has none or several.
std::optional<Term> only_action(const Term& block) {
    if (!is_block(block)) return std::nullopt;
    const Term actions = block.deref().arg(4).deref();
    if (!actions.is_cons() || !actions.arg(1).is_nil()) return std::nullopt;
    return actions.arg(0).deref();
}

bool is_finish_level(const Term& block) {
    const auto action = only_action(block);
    return action && action->is_atom(finish_level) && block.deref().arg(0).is_atom(none);
}

// The block that stores the lookup values: target none, no dependencies.
Term assignments_block(const std::vector<Term>& actions) {
    return Term::compound(block_atoms::make, {Term(none), Term::compound(atoms::minus, {Term(atoms::nil), Term::var()}),
                                              Term::var(), Term::var(), Term::list(actions)});
}

// Where the block was found: list and position index into the phase lists and hold only until that
// list is replaced.
struct LookupBlock {
    std::size_t list;
    std::size_t position;
    Term block;
    Term x;  // of its first can_find_id(X) dependency
};

// The X of the block's first can_find_id(X) dependency.  Dependencies may
// be blocks of a cycle, so only the entries themselves are looked at.
std::optional<Term> can_find_id_of(const BlockView& b) {
    for (Term d = b.deps(); d.is_cons(); d = d.arg(1).deref()) {
        const Term& entry = d.arg(0).deref();
        if (entry.is_compound(block_atoms::can_find_id, 1)) return entry.arg(0);
    }
    return std::nullopt;
}

std::optional<Term> lookup_dependency(const Term& block) {
    if (!is_block(block)) return std::nullopt;
    const BlockView b(block);
    // A lookup block has a target that is set and not none, a single assignment to an arr/3 term,
    // and a can_find_id dependency. Anything else is passed over without an error.
    const Term& target = b.target().deref();
    if (target.is_var() || target.is_atom(none)) return std::nullopt;
    const auto action = only_action(block);
    if (!action || !action->is_compound(assign, 2) || !action->arg(0).is_compound(arr, 3)) return std::nullopt;
    return can_find_id_of(b);
}

// The last block of a list is not considered, because the rewrite reads the block after the one
// found. Writing the bound as p + 1 < size also keeps an empty list from wrapping round.
std::optional<LookupBlock> find_lookup_block(const PhaseLists& lists) {
    for (std::size_t l = 0; l < lists.size(); ++l)
        for (std::size_t p = 0; p + 1 < lists[l].size(); ++p)
            if (const auto x = lookup_dependency(lists[l][p])) return LookupBlock{l, p, lists[l][p].deref(), *x};
    return std::nullopt;
}

// The caption of the component that holds X: the first container that
// find_all_comps gives for it; a blank when it has none.
Term caption_holding(const Term& x) {
    // The search for the caption must leave no bindings behind, so the scope is not kept.
    TrailScope undo;
    const Term container = Term::var();
    const Term caption = Term::var();
    if (!find_all_comps(container, x) || !caption_for(container, caption)) return Term::atom(" ");
    return caption.deref();
}

[[noreturn]] void raise_bad_lookup(const Term& x) {
    raise_exception(Term::compound(bad_instance_lookup, {caption_holding(x)}));
}

template <class... Parts>
std::vector<Term> joined(const Parts&... parts) {
    std::vector<Term> out;
    (out.insert(out.end(), std::begin(parts), std::end(parts)), ...);
    return out;
}

struct Form {
    std::vector<Term> openings;
    std::vector<Term> closings;
    Term new_value;
};

// The pieces a form works with: the split of the openings, the blocks
// that move in front of the generation, and the closings given.
struct Split {
    // The spans point into the openings and the phase list, and closings is a reference, so a
    // Split must be used up before any of these change; the forms copy what they need.
    Blocks pre, mid, post;
    Blocks moved;
    const std::vector<Term>& closings;
};

// Mid must be exactly the index loops, one for each lookup value, and at most one start_submodel
// may follow them.
std::optional<Form> direct_form(const Split& s, const Term& array_name, const LookupValues& lookups) {
    if (s.mid.size() != static_cast<std::size_t>(lookups.count)) return std::nullopt;
    if (!s.post.empty()) {
        const auto action = only_action(s.post[0]);
        if (s.post.size() != 1 || !action || !action->is_compound(start_submodel, 4)) return std::nullopt;
    }
    // With n index loops gone, n closings must go: n - 1 are dropped here from the front, and the
    // last is the finish_level after the lookup block, which the rewrite leaves out. Two loops
    // thus drop one closing here. The count is at least 1, so the subtraction cannot wrap.
    const std::size_t dropped = s.mid.size() - 1;
    if (s.closings.size() < dropped) return std::nullopt;
    auto paired = assign_and_test_limit(array_name, std::vector<Term>(s.mid.begin(), s.mid.end()), lookups.values);
    if (!paired) return std::nullopt;
    const Term assignments[] = {assignments_block(paired->assignments)};
    // The moved blocks stood before the lookup block, so they are placed in front of the
    // assignments, and the submodel start comes last.
    return Form{joined(s.pre, s.moved, assignments, s.post),
                std::vector<Term>(s.closings.begin() + static_cast<std::ptrdiff_t>(dropped), s.closings.end()),
                paired->test};
}

// Takes over where Mid is a single submodel start with a vm_loop, so there are no index variables
// to fix.
std::optional<Form> retrieval_form(const Split& s, const LookupValues& lookups) {
    if (s.mid.size() != 1 || !s.post.empty()) return std::nullopt;
    const auto action = only_action(s.mid[0]);
    if (!action || !action->is_compound(start_submodel, 4) || !action->arg(3).is_compound(vm_loop, 4))
        return std::nullopt;
    const Term& member = action->arg(0);
    const Term& parent = action->arg(1);
    const Term& pointer = action->arg(2);
    const Term retrieve = Term::compound(
        vm_retrieve, {member, Term::integer(lookups.count), Term::list(lookups.values)});
    const auto ends = get_pass_ends(Term::compound(sm, {member, parent, pointer, retrieve}));
    if (!ends) return std::nullopt;
    // The one opening becomes two: a start whose loop is start_only, inside which the moved blocks
    // run, and then a start that retrieves the member by its values.
    const Term once = Term::compound(vm_loop, {Term(start_only), Term::var(), Term::var(), Term::var()});
    const Term start[] = {instruction_block(Term::compound(start_submodel, {member, parent, pointer, once}))};
    const Term located[] = {ends->start};
    // Two openings need two closings, which go in front of the given ones since they close the
    // innermost levels. The finish_level after the lookup block is dropped by the caller and is
    // not counted here.
    const Term ends_twice[] = {ends->end, ends->end};
    // The retrieval leaves no range to test, so the value stored is the constant 1.
    return Form{joined(s.pre, start, s.moved, located), joined(ends_twice, s.closings), Term::integer(1)};
}

// The splits of the openings into Pre, Mid and Post, shortest Pre + Mid
// first and for each length shortest Pre first; for each the direct form,
// then the retrieval form.
std::optional<Form> first_fitting_form(const std::vector<Term>& openings, const std::vector<Term>& closings,
                                       Blocks moved, const Term& array_name, const LookupValues& lookups) {
    // For the openings [A, open_index(I, _), open_index(J, _)] and two values, the split that fits
    // is Pre = [A], Mid = both loops and Post empty, reached at front 3, pre 1. A failed attempt
    // undoes its bindings, so the next split sees the index variables open again.
    const Blocks all(openings);
    for (std::size_t front = 0; front <= all.size(); ++front)
        for (std::size_t pre = 0; pre <= front; ++pre) {
            const Split s{all.first(pre), all.subspan(pre, front - pre), all.subspan(front), moved, closings};
            if (auto form = direct_form(s, array_name, lookups)) return form;
            if (auto form = retrieval_form(s, lookups)) return form;
        }
    return std::nullopt;
}

// The condition (V > 0) && (V <= Limit) of one looked-up index.
Term in_range(const Term& value, const Term& bound) {
    // A limit of the form pra_bound(P, N) is not a value yet; it becomes an array reference under
    // P with made appended to N and no indices. With a plain limit of 5 the condition lets 1 to 5
    // through.
    Term limit = bound.deref();
    if (limit.is_compound(pra_bound, 2)) {
        const Term made = Term::var();
        if (!append_atoms(limit.arg(1), Term::atom("made"), made)) throw_type_error("atomic", limit.arg(1));
        limit = Term::compound(arr, {limit.arg(0), made.deref(), Term(atoms::nil)});
    }
    return Term::compound(and_op, {Term::compound(greater, {value, Term::integer(0)}),
                                   Term::compound(at_most, {value, limit})});
}

}  // namespace

LookupValues count_and_list_lookups(const Term& expr) {
    LookupValues out{0, {}};
    // The chain choose(1, J, choose(1, I, H)) gives the values J, I, H and the count 3. An
    // expression that is no such chain counts as a single value, so the count is at least 1.
    Term e = expr.deref();
    for (; e.is_compound(choose, 3) && e.arg(0).deref().is_int() && e.arg(0).as_int() == 1; e = e.arg(2).deref())
        out.values.push_back(e.arg(1));
    out.values.push_back(e);
    out.count = static_cast<int64_t>(out.values.size());
    return out;
}

std::optional<LimitTest> assign_and_test_limit(const Term& array_name, const std::vector<Term>& openings,
                                               const std::vector<Term>& values) {
    if (openings.size() != values.size()) return std::nullopt;
    // The index variables are bound one after another, so a later opening that does not fit must
    // release those before it.
    TrailScope attempt;
    LimitTest out;
    std::vector<Term> conditions;
    // The elements count down while the openings are walked: with two openings the first gets
    // element 2 and the first value, the second gets element 1 and the second value.
    int64_t element = static_cast<int64_t>(openings.size());
    for (std::size_t i = 0; i < openings.size(); ++i, --element) {
        const auto action = only_action(openings[i]);
        if (!action || !action->is_compound(open_index, 2)) return std::nullopt;
        const Term slot = Term::compound(arr, {Term::atom(""), array_name, Term::list({Term::integer(element)})});
        // The loop's index variable is shared by every instruction that
        // uses it: bound here, they all read the array element.
        if (!unify(action->arg(0), slot)) return std::nullopt;
        out.assignments.push_back(Term::compound(assign, {slot, values[i]}));
        // The test is made on the value itself and not on the array element.
        conditions.push_back(in_range(values[i], action->arg(1)));
    }
    // Folding from the back keeps the order of the openings, so that two conditions give C1 && (C2
    // && 1).
    out.test = Term::integer(1);
    for (auto c = conditions.rbegin(); c != conditions.rend(); ++c) out.test = Term::compound(and_op, {*c, out.test});
    attempt.keep();
    return out;
}

// A rewrite rule for replace_subexps. Extra is the pointer followed by the index values, and
// ind(Pointer, K) becomes value K counted from 0: with the values [I, J], ind(Pointer, 1) becomes
// J. The pointer is compared without binding, so an index of another pointer is left alone.
bool indices_direct(const Term& extra, const Term& expr, const Term& replacement, const Term& again) {
    const Term e = expr.deref();
    const Term x = extra.deref();
    if (!e.is_compound(ind, 2) || !x.is_cons() || !identical(e.arg(0), x.arg(0))) return false;
    const Term& k = e.arg(1).deref();
    if (!k.is_int() || k.as_int() < 0) return false;
    Term values = x.arg(1).deref();
    for (int64_t i = 0; i < k.as_int() && values.is_cons(); ++i) values = values.arg(1).deref();
    // K lies past the end of the values, or the list is open there; the rule then does not apply
    // and the subexpression stays.
    if (!values.is_cons()) return false;
    TrailScope undo;
    if (!unify(replacement, values.arg(0)) || !unify(again, Term::integer(0))) return false;
    undo.keep();
    return true;
}

std::optional<LookupRewrite> rewrite_member_lookup(PhaseLists phase_lists, std::vector<Term> openings,
                                                   std::vector<Term> closings, const Term& submodel,
                                                   const Term& pointer, const Term& index_values) {
    const auto found = find_lookup_block(phase_lists);
    // The count is left as a fresh variable, which tells the caller that nothing was rewritten.
    if (!found) return LookupRewrite{std::move(phase_lists), std::move(openings), std::move(closings), Term::var()};
    std::vector<Term>& list = phase_lists[found->list];
    // The block after the lookup must close its loop, because the closings are balanced on the
    // assumption that this one disappears. find_lookup_block has made sure that position + 1
    // exists.
    if (!is_finish_level(list[found->position + 1])) raise_bad_lookup(found->x);
    const Term assignment = *only_action(found->block);
    const Term& target = assignment.arg(0);
    // The index values must be in place before the values are counted, since the lookups are read
    // from the rewritten expression.
    const auto expr = replace_subexps(assignment.arg(1), indices_direct, Term::cons(pointer, index_values));
    if (!expr) return std::nullopt;
    const LookupValues lookups = count_and_list_lookups(*expr);
    const Term array_name = Term::var();
    if (!append_atoms(submodel, Term::atom("cond"), array_name)) throw_type_error("atomic", submodel.deref());
    // This span points into the list itself, so the form has to be built from it before the list
    // is replaced below.
    const Blocks moved(list.data(), found->position);
    auto form = first_fitting_form(openings, closings, moved, array_name.deref(), lookups);
    if (!form) raise_bad_lookup(found->x);
    // The result goes to the target's array without its indices, as one value instead of one for
    // each member tried.
    const Term own = Term::compound(arr, {target.arg(0), target.arg(1), Term(atoms::nil)});
    // The original dependencies are passed on, so the new block waits for the same things as the
    // one it replaces.
    const Term value_block = Term::compound(
        block_atoms::make, {Term(none), found->block.arg(1), Term::var(), Term::var(),
                            Term::list({Term::compound(assign, {own, form->new_value})})});
    std::vector<Term> rest{value_block};
    // Two blocks are skipped, the lookup and its finish_level. Those in front of them are already
    // among the new openings and would run twice if they stayed here.
    rest.insert(rest.end(), list.begin() + static_cast<std::ptrdiff_t>(found->position + 2), list.end());
    list = std::move(rest);
    return LookupRewrite{std::move(phase_lists), std::move(form->openings), std::move(form->closings),
                         Term::integer(lookups.count)};
}

}  // namespace eng
