#include "compiler/made_at_links.h"

#include <cstddef>
#include <optional>
#include <vector>

#include "compiler/looping_entries.h"
#include "expressions/context_paths.h"
#include "terms/error.h"
#include "terms/order.h"

namespace eng {

namespace {

const Atom make("make"), made_at("made_at"), made_for("made_for"), later("later");
const Atom vm_loop("vm_loop"), fm_loop("fm_loop"), al_action("al_action"), using_own_value("using_own_value");

std::vector<Term> items_of(const Term& list) {
    std::vector<Term> out;
    if (!list_to_vector(list, out)) throw_type_error("list", list.deref());
    return out;
}

// The length of the longest common final segment of two entry lists.
// Entries match when they are identical terms (the same variables, equal
// structure): an entry that only unifies with another is another loop.
std::size_t common_tail(const std::vector<Term>& a, const std::vector<Term>& b) {
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && identical(a[a.size() - 1 - n], b[b.size() - 1 - n])) ++n;
    return n;
}

// The innermost shared loop lets a value of the preceding instance be
// read at its own level: an alarm's submodel, or an association with two
// or more base sides.
bool steps_through_predecessors(const Term& entry) {
    if (is_submodel_entry(entry, fm_loop, 4)) return entry.deref().arg(3).arg(2).is_compound(al_action, 2);
    if (!is_submodel_entry(entry, vm_loop, 4)) return false;
    const Term sides = entry.deref().arg(3).arg(2).deref();
    return sides.is_cons() && sides.arg(1).deref().is_cons();
}

// The longest final segment of Context whose looping entries are the last
// `count` of them; Context's own cells, so the entries keep their identity.
Term section_with_loops(const Term& context, std::size_t count) {
    const std::vector<Term> entries = items_of(context);
    std::size_t loopers = 0;
    for (const Term& e : entries)
        if (open_separately(e)) ++loopers;
    // Skip every entry up to and including the looper just outside the
    // connection.
    std::size_t to_skip = loopers - count;
    Term rest = context.deref();
    while (to_skip > 0) {
        if (open_separately(rest.arg(0))) --to_skip;
        rest = rest.arg(1).deref();
    }
    return rest;
}

struct MadeAt {
    std::size_t block;  // position in the list
    Term key, key_context, rest;
};

std::optional<MadeAt> first_made_at(const std::vector<Term>& blocks) {
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Term& b = blocks[i].deref();
        if (!b.is_compound(make, 5)) continue;
        std::vector<Term> pre;
        if (!list_to_vector(b.arg(1), pre)) continue;
        for (std::size_t j = 0; j < pre.size(); ++j) {
            if (!pre[j].is_compound(made_at, 2)) continue;
            std::vector<Term> rest(pre.begin(), pre.begin() + static_cast<std::ptrdiff_t>(j));
            rest.insert(rest.end(), pre.begin() + static_cast<std::ptrdiff_t>(j) + 1, pre.end());
            const Term& m = pre[j].deref();
            return MadeAt{i, m.arg(0), m.arg(1), Term::list(rest)};
        }
    }
    return std::nullopt;
}

}  // namespace

Term connect_params(const Term& blocks) {
    std::vector<Term> list = items_of(blocks);
    bool changed = false;
    while (const std::optional<MadeAt> found = first_made_at(list)) {
        changed = true;
        const Term b = list[found->block].deref();
        const Term &target = b.arg(0), &context = b.arg(2), &phase = b.arg(3), &actions = b.arg(4);
        const std::vector<Term> own = items_of(remove_non_loopers(context));
        const std::vector<Term> keys = items_of(remove_non_loopers(found->key_context));
        const std::size_t common = common_tail(own, keys);

        std::size_t conn = common;
        const Term& key = found->key.deref();
        if (key.is_compound(later, 1)) {
            const bool at_common = common > 0 && steps_through_predecessors(own[own.size() - common]);
            if (!at_common) {
                if (own.size() <= common) raise_exception(Term::compound(using_own_value, {key.arg(0)}));
                conn = common + 1;
            }
        }

        std::vector<Term> next;
        next.reserve(list.size() + 1);
        if (conn == own.size()) {
            next.push_back(Term::compound(make, {target, Term::cons(key, found->rest), context, phase, actions}));
        } else {
            const Term token =
                Term::compound(made_for, {target, key, Term::integer(static_cast<int64_t>(list.size()))});
            next.push_back(Term::compound(make, {target, Term::cons(token, found->rest), context, phase, actions}));
            next.push_back(Term::compound(
                make, {token, Term::list({key}), section_with_loops(context, conn), phase, Term(atoms::nil)}));
        }
        for (std::size_t i = 0; i < list.size(); ++i)
            if (i != found->block) next.push_back(list[i]);
        list = std::move(next);
    }
    return changed ? Term::list(list) : blocks.deref();
}

}  // namespace eng
