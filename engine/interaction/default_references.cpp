/*
 * Brings equations back in line after a component's name changes. For each component that the
 * element affects, rewrite_for finds the function and its links to the element, then builds a new
 * list of uses with update_role. The old and new lists form a pair that drives both rewrites:
 * swap_def_params replaces names inside the stored value, and renamed_text does the same in the
 * equation text. Finally the new list replaces the old one on the element.
 */
#include "interaction/default_references.h"

#include <optional>
#include <string>
#include <vector>

#include "editing/bracketed_names.h"
#include "editing/edit_effects.h"
#include "editing/input_links.h"
#include "editing/parameter_names.h"
#include "editing/parameters.h"
#include "equations/name_substitution.h"
#include "equations/subexpression_rewrite.h"
#include "model/hosts_and_ghosts.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom use_a("use"), usr_a("usr"), id_a("id"), input_link_a("input_link"), role_a("role"), value_a("value"),
    spec_a("spec"), continuous_a("continuous");

// The components that Element's presence affects, each once, in order.
std::vector<Term> affected_by(const Term& element) {
    // Collected in full before any rewrite, since rewrite_for changes the store that the relation
    // reads.
    std::vector<Term> out;
    const Term a = Term::var();
    presence_affects(element, a, [&] {
        const Term found = a.deref();
        for (const Term& seen : out)
            if (identical(seen, found)) return false;
        out.push_back(copy_term(found));
        return false;
    });
    return out;
}

// The continuous input links of Fn whose id names Element, sorted without
// repeats.
std::vector<Term> links_through(const Term& fn, const Term& element) {
    std::vector<Term> out;
    const Term link = Term::var();
    get_all_links(fn, Term(continuous_a), Term::var(), link, [&] {
        const Term& l = link.deref();
        // The shape is checked before the arguments are read, so links of other forms are passed
        // over instead of being indexed wrongly.
        if (l.is_compound(input_link_a, 5) && l.arg(0).deref().is_compound(id_a, 3) &&
            identical(l.arg(0).deref().arg(0), element))
            out.push_back(copy_term(l));
        return false;
    });
    sort_terms(out, true);
    return out;
}

std::optional<Term> property(const Term& element, int64_t level, Atom key) {
    const Term value = Term::var();
    if (!get_av_pair(element, Term::integer(level), Term(key), value)) return std::nullopt;
    return copy_term(value);
}

// An equation text, an atom or a list of codes, renamed use by use; the
// result keeps the form of the text.
std::optional<Term> renamed_text(const Term& spec, const Term& old_role, const Term& new_role) {
    const Term& s = spec.deref();
    Codes codes;
    if (s.is_atom()) {
        // The unsigned type keeps codes from going negative: byte 0xE9 gives 233, not -23 as a
        // signed char would.
        for (unsigned char c : s.as_atom().text()) codes.push_back(c);
    } else {
        std::vector<Term> items;
        if (!list_to_vector(s, items)) return std::nullopt;
        for (const Term& item : items) {
            // A list with anything but integers is not a text; the empty result leaves the stored
            // one as it was.
            if (!item.deref().is_int()) return std::nullopt;
            codes.push_back(static_cast<int>(item.deref().as_int()));
        }
    }
    const Codes renamed = update_substrings(codes, old_role, new_role);
    if (s.is_atom()) return Term::atom_from_internal(std::string(renamed.begin(), renamed.end()));
    std::vector<Term> items;
    for (int c : renamed) items.push_back(Term::integer(c));
    return Term::list(items);
}

// The rewrite of one affected component; false, storing nothing, when a
// step before the value's store fails.
bool rewrite_for(const Term& component, const Term& element) {
    const Term fn_var = Term::var();
    if (!implicit_function(component, fn_var)) return false;
    const Term fn = fn_var.deref();
    const std::vector<Term> links = links_through(fn, element);
    if (links.empty()) return false;
    // Read again for each component, because the rewrite of an earlier one may have stored a new
    // list on the same element.
    const std::optional<Term> role = property(element, 2, role_a);
    const std::optional<Term> value = property(fn, 0, value_a);
    std::vector<Term> uses;
    if (!role || !value || !list_to_vector(*role, uses)) return false;
    const Term link_list = Term::list(links), used = Term::var();
    if (!already_used_in(link_list, used)) return false;
    std::vector<Term> new_uses;
    for (const Term& use : uses) {
        const Term renewed = Term::var();
        // One use that cannot be renewed abandons the whole component, so a half-renamed list is
        // never stored.
        if (!update_role(use, link_list, used, renewed)) return false;
        new_uses.push_back(renewed.deref());
    }
    const Term new_role = copy_term(Term::list(new_uses));
    // Old list first, new list second: swap_def_params takes the pair apart in this order.
    const Term roles = Term::list({*role, new_role});
    const std::optional<Term> new_value = replace_subexps(
        *value, [](const Term& extra, const Term& sub, const Term& n, const Term& again) {
            return swap_def_params(extra, sub, n, again);
        },
        roles);
    if (!new_value) return false;
    // Every step that can return false lies above this line, so the value, text and role updates
    // are all reached together.
    add_parameter(fn, Term::integer(0), Term(value_a), *new_value);
    // The text is optional: if it is absent or cannot be read, the value and the role are still
    // updated.
    if (auto spec = property(fn, 0, spec_a))
        if (auto new_spec = renamed_text(*spec, *role, new_role))
            add_parameter(fn, Term::integer(0), Term(spec_a), *new_spec);
    add_parameter(element, Term::integer(2), Term(role_a), new_role);
    return true;
}

}  // namespace

void update_default_refs_in_eqns(const Term& element) {
    // The result is ignored on purpose of the loop: a component that cannot be rewritten does not
    // keep the others from being tried.
    for (const Term& component : affected_by(element)) rewrite_for(component, element);
}

// Only the third argument of use/4, the name, can change. A name wrapped in usr/1, or one that
// none of the given links carries, comes back unchanged, which leaves uses belonging to other
// functions' links alone.
bool update_role(const Term& use, const Term& links, const Term& used, const Term& new_use) {
    const Term& u = use.deref();
    if (!u.is_compound(use_a, 4)) return false;
    const Term& name = u.arg(2).deref();
    std::vector<Term> items;
    if (!name.is_compound(usr_a, 1) && list_to_vector(links, items)) {
        for (const Term& item : items) {
            const Term& link = item.deref();
            // The link is recognised by its current name in the third argument, and the first
            // match decides.
            if (!link.is_compound(input_link_a, 5) || !identical(link.arg(2), name)) continue;
            const Term bare = Term::var();
            if (!name_from_role_texts(link.arg(1), used, bare)) return false;
            // The bare name comes from the link's role texts and its brackets from the link's
            // fourth argument; the other three arguments of the use are copied, which lets
            // swap_def_params pair old with new.
            return unify(new_use, Term::compound(use_a, {u.arg(0), u.arg(1), add_brackets(bare, link.arg(3)), u.arg(3)}));
        }
    }
    return unify(new_use, u);
}

// Gives the replacement for one subexpression, or fails when it is not an old name. With old
// use(a, b, x, d) and new use(a, b, y, d), the subexpression x gives y.
bool swap_def_params(const Term& roles, const Term& sub, const Term& new_name, const Term& again) {
    std::vector<Term> pair, olds, news;
    // An unbound subexpression is refused first, so it cannot be bound or taken for a name.
    if (sub.deref().is_var() || !list_to_vector(roles, pair) || pair.size() != 2 || !list_to_vector(pair[0], olds) ||
        !list_to_vector(pair[1], news))
        return false;
    for (const Term& o : olds) {
        const Term& old_use = o.deref();
        if (!old_use.is_compound(use_a, 4) || !identical(old_use.arg(2), sub)) continue;
        for (const Term& n : news) {
            const Term& new_use = n.deref();
            // Old and new uses are paired by the three arguments that update_role keeps, not by
            // their position in the lists.
            if (!new_use.is_compound(use_a, 4) || !identical(new_use.arg(0), old_use.arg(0)) ||
                !identical(new_use.arg(1), old_use.arg(1)) || !identical(new_use.arg(3), old_use.arg(3)))
                continue;
            return unify(new_name, new_use.arg(2)) && unify(again, Term::integer(0));
        }
        // Only the first old use with this name counts; without a counterpart for it the search
        // ends, and later uses of the same name are not tried.
        return false;
    }
    return false;
}

}  // namespace eng
