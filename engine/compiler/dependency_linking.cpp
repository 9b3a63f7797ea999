/*
 * Turns the raw make blocks of a build into converted blocks and ties each prerequisite to the
 * block that makes it. convert_form writes the dependencies as references, make terms with only
 * the target set, and returns keys that share the variables of those references. link_blocks
 * converts and indexes the whole list first and resolves the keys afterwards, so binding a key's
 * reference also fills in the dependency already stored in the block. The bindings go on the
 * trail, which lets a build that fails or raises be rolled back as a whole.
 */
#include "compiler/dependency_linking.h"

#include "compiler/converted_blocks.h"
#include "expressions/context_paths.h"
#include "frontend/progress_box.h"
#include "terms/error.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {

namespace {

using namespace block_atoms;

const Atom nodep("nodep");
const Atom set_name("set");
const Atom loop_name("loop");
const Atom pra_bound("pra_bound");
const Atom vm_loop("vm_loop");
const Atom startable("startable");
const Atom can_enter("can_enter");

// The four fresh variables are the places that refer_to later binds to the maker's dependencies,
// path, info list and actions.
Term block_reference(const Term& target) {
    return Term::compound(make, {target, Term::var(), Term::var(), Term::var(), Term::var()});
}

bool needs_no_maker(const Term& p) {
    return p.is_atom(time) || p.is_atom(on_reset) || p.is_atom(on_step) || p.is_compound(can_find_id, 1);
}

// The innermost entry of the path that `wanted` picks out, if any.
template <class Wanted>
std::optional<Term> innermost(const Term& path, Wanted wanted) {
    for (Term p = path.deref(); p.is_cons(); p = p.arg(1).deref())
        if (auto found = wanted(p.arg(0).deref())) return found;
    return std::nullopt;
}

// The prerequisites a block's loops add in front of its own.
std::vector<Term> loop_prerequisites(const Term& target, const Term& path) {
    std::vector<Term> added;
    // An entry set(_, loop(pra_bound(_, P), _)) yields P. Entries of another shape are passed
    // over, so a pra_bound loop further out still counts.
    const auto bound = innermost(path, [](const Term& e) -> std::optional<Term> {
        if (!e.is_compound(set_name, 2) || !e.arg(1).is_compound(loop_name, 2)) return std::nullopt;
        const Term& size = e.arg(1).arg(0);
        if (!size.is_compound(pra_bound, 2)) return std::nullopt;
        return size.arg(1);
    });
    if (bound) added.push_back(Term::compound(startable, {*bound}));
    // A lastvalue block gets no can_enter prerequisite even inside a membership loop; the
    // startable one above still applies to it.
    if (!target.is_compound(lastvalue, 1)) {
        const auto member_loop = innermost(path, [](const Term& e) -> std::optional<Term> {
            if (!is_submodel_entry(e, vm_loop, 4)) return std::nullopt;
            return e.arg(0);
        });
        if (member_loop)
            added.push_back(Term::compound(earlier, {Term::compound(can_enter, {*member_loop})}));
    }
    return added;
}

// A list of the given elements ending in a fresh variable.
Term open_list(std::initializer_list<Term> items) {
    return Term::list(std::span<const Term>(items.begin(), items.size()), Term::var());
}

bool gets_empty_block(const Term& token) {
    return token.is_compound(lastvalue, 1) || token.is_compound(update, 1);
}

// Unifies a block reference with a block, field by field from the target
// on; the reference's unset fields are bound to the block's directly, which
// is all a reference made for a key needs.
bool refer_to(const Term& reference, const Term& block) {
    // A reference that is not a make term, such as an unset one, is unified as a whole.
    const Term r = reference.deref();
    const Term b = block.deref();
    if (!is_block(r)) return unify(r, b);
    const TrailMark start = trail().mark();
    for (unsigned i = 0; i < 5; ++i) {
        const Term& field = r.arg(i).deref();
        const Term& value = b.arg(i).deref();
        if (field.is_var()) {
            // Both fields may already be the same unset variable, and binding it to itself would
            // leave a variable that points at itself.
            if (!value.is_var() || value.var_cell() != field.var_cell()) bind(field, value);
        } else if (!unify(field, value)) {
            // Fields bound before the mismatch are released, so the next candidate maker meets the
            // reference as it was.
            trail().undo_to(start);
            return false;
        }
    }
    return true;
}

}  // namespace

bool unfinished_in(const Term& block, const Term& target) { return unify(block, block_reference(target)); }

// Dependency and key hold the same term B = make(x, _, _, _, _), so resolving the key completes
// the dependency. Prerequisite x gives B and B; this_step(x) gives this_step(B) and nodep(B).
LinkedPrerequisite handle_key_functors(const Term& prerequisite) {
    const Term p = prerequisite.deref();
    // An unset prerequisite is refused here, because a reference with an unset target could unify
    // with a block whatever that block makes.
    if (p.is_var()) throw_instantiation_error();
    if (needs_no_maker(p)) return {p, std::nullopt};
    if (p.is_compound(this_step, 1) || p.is_compound(later, 1)) {
        const Term b = block_reference(p.arg(0));
        return {Term::compound(p.name(), {b}), Term::compound(nodep, {b})};
    }
    // The key is B without nodep, so a missing maker is treated as for a plain prerequisite: an
    // empty block or cond_not_found.
    if (p.is_compound(earlier, 1)) {
        const Term b = block_reference(p.arg(0));
        return {Term::compound(earlier, {b}), b};
    }
    const Term b = block_reference(p);
    return {b, b};
}

ConvertedForm convert_form(const Term& raw, const Term& free_phase) {
    const Term r = raw.deref();
    if (!is_block(r)) throw_type_error("make_block", r);
    std::vector<Term> prerequisites;
    if (!list_to_vector(r.arg(1), prerequisites)) {
        if (r.arg(1).is_var()) throw_instantiation_error();
        throw_type_error("list", r.arg(1));
    }
    // Loop prerequisites lead both lists: with both kinds of loop and raw prerequisites [a], the
    // order is startable(P), earlier(can_enter(S)), a.
    std::vector<Term> all = loop_prerequisites(r.arg(0), r.arg(2));
    all.insert(all.end(), prerequisites.begin(), prerequisites.end());

    ConvertedForm out;
    std::vector<Term> deps;
    for (const Term& p : all) {
        LinkedPrerequisite linked = handle_key_functors(p);
        deps.push_back(std::move(linked.dependency));
        // There can be fewer keys than dependencies: [time, x] gives two dependencies but one key.
        if (linked.key) out.keys.push_back(std::move(*linked.key));
    }
    const Term phase = r.arg(3).is_var() ? free_phase : r.arg(3);
    const Term info = open_list({Term::var(), phase, Term::var(), Term::var()});
    out.block = Term::compound(make, {r.arg(0), Term::compound(atoms::minus, {Term::list(deps), Term(atoms::nil)}),
                                      r.arg(2), info, r.arg(4)});
    return out;
}

Term empty_block(const Term& token) {
    // Phase, step and slot are all filled in here, whereas a converted block starts with its step
    // and slot unset.
    const Term none = Term::integer(-2);
    return Term::compound(make, {token, Term::compound(atoms::minus, {Term(atoms::nil), Term::var()}),
                                 Term(atoms::nil), open_list({Term::var(), none, none, none}),
                                 Term(atoms::nil)});
}

void ConvertedBlocks::add(const Term& block) {
    // The index and the list must grow together: add_to_deps uses the position reported by makers_
    // to fetch the block from blocks_.
    makers_.add(block.deref().arg(0));
    blocks_.push_back(block);
}

bool ConvertedBlocks::add_to_deps(const Term& key) const {
    const Term k = key.deref();
    const bool maker_required = k.is_compound(nodep, 1);
    const Term reference = maker_required ? k.arg(0).deref() : k;
    const Term token = is_block(reference) ? reference.arg(0) : reference;
    // The index proposes blocks by token; refer_to decides, and binds the reference as it accepts
    // one.
    const bool found = makers_.first_match(token, [&](uint32_t i) { return refer_to(reference, blocks_[i]); });
    if (found) return true;
    // This test comes before the empty-block case, so this_step(lastvalue(x)) without a maker
    // fails instead of getting an empty block.
    if (maker_required) return false;
    // The empty block is bound into this reference alone and not added to blocks_, so it does not
    // appear in the linked list, and a second reference gets its own.
    if (gets_empty_block(token)) return refer_to(reference, empty_block(token.deref()));
    raise_exception(Term::compound("cond_not_found", {token}));
}

// When a key fails, the bindings made for the keys before it remain; link_blocks undoes them.
bool ConvertedBlocks::find_member(const std::vector<Term>& keys) const {
    for (const Term& key : keys)
        if (!add_to_deps(key)) return false;
    return true;
}

std::optional<Term> link_blocks(const Term& raw, const Term& free_phase) {
    std::vector<Term> blocks;
    if (!list_to_vector(raw, blocks)) {
        if (raw.is_var()) throw_instantiation_error();
        throw_type_error("list", raw.deref());
    }
    TrailScope undo_unless_linked;
    ConvertedBlocks converted;
    std::vector<std::vector<Term>> keys;
    keys.reserve(blocks.size());
    for (const Term& b : blocks) {
        ConvertedForm form = convert_form(b, free_phase);
        converted.add(form.block);
        keys.push_back(std::move(form.keys));
    }
    // A second pass is needed because a block may depend on one further down the list. Blocks that
    // need each other become a cyclic term, as each reference's dependency field is bound to the
    // other block's, so a walk over the result needs its own way to stop.
    for (const auto& block_keys : keys)
        if (!converted.find_member(block_keys)) return std::nullopt;
    undo_unless_linked.keep();
    return Term::list(converted.blocks());
}

std::optional<Term> set_free_phases(const Term& raw, const Term& free_phase) {
    tk_update_infobox(Term::atom("pl_xref"), Term(atoms::nil));
    return link_blocks(raw, free_phase);
}

}  // namespace eng
