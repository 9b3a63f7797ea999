/*
 * Numbers names by keeping the last number of each prefix in a genint fact. unique_name takes that
 * fact out, then stores one for each offer before the continuation runs, so that a request made
 * inside it for the same prefix goes on from the open offer. An accepted offer leaves its fact
 * standing as the new counter. build_name makes the text of each offer.
 */
#include "support/unique_names.h"

#include <algorithm>
#include <string>

#include "support/atom_helpers.h"
#include "terms/error.h"
#include "terms/fact_store.h"
#include "support/identifier_generation.h"
#include "text/name_conversion.h"
#include "terms/unify.h"

namespace eng {
namespace {

// Compared with the previous offer, so the last one may lie above it: after 99950 come 99951 and
// then 100051.
constexpr int64_t last_offer_below = 100000;
constexpr int64_t offer_step = 100;
constexpr std::size_t widest = 10;

Term counter_fact(const Term& prefix, const Term& last) { return Term::compound("genint", {prefix, last}); }

bool has_counter(const Term& prefix) {
    TrailScope scope;
    return facts().first(counter_fact(prefix, Term::var()));
}

// The checks of build_name, made before a request touches the counter.
void check_name_parts(const Term& prefix, const Term& width) {
    const Term& p = prefix.deref();
    if (p.is_var()) throw_instantiation_error();
    if (!p.is_atomic()) throw_type_error("atomic", p);
    const Term& w = width.deref();
    if (!w.is_var() && !w.is_int()) throw_type_error("integer", w);
}

}  // namespace

Term build_name(const Term& prefix, int64_t number, const Term& width) {
    check_name_parts(prefix, width);
    std::string digits = std::to_string(number);
    if (const Term& w = width.deref(); w.is_int()) {
        // Clamped before the cast, since a negative width would become a huge size. With width 5,
        // 7 gives 00007 and 123456 stays whole.
        const auto wanted = static_cast<std::size_t>(std::clamp<int64_t>(w.as_int(), 0, widest));
        if (digits.size() < wanted) digits.insert(0, wanted - digits.size(), '0');
    }
    return name_to_term(*atomic_text(prefix) + digits);
}

bool unique_name(const Term& prefix, const Term& name, const Term& width, Cont k) {
    check_name_parts(prefix, width);
    const Term& p = prefix.deref();
    const Term last_taken = Term::var();
    const bool had_counter = facts().retract(counter_fact(p, last_taken));
    // Without a counter, or with one that holds no integer, the first offer is 1.
    const int64_t last = had_counter && last_taken.is_int() ? last_taken.as_int() : 0;

    const bool taken = count_to(last + 1, last_offer_below, offer_step, [&](int64_t n) {
        const Term offered = build_name(p, n, width);
        const Term fact = counter_fact(p, Term::integer(n));
        facts().assertz(fact);
        if (offer([&] { return unify(name, offered); }, k)) return true;
        // Takes back this number only: if a request inside k has moved the counter on, the newer
        // fact stays, and the has_counter test below keeps a second one from being added.
        facts().retract(fact);
        return false;
    });
    // Every offer rejected: numbering again from 1 would hand out names
    // that are already in use, so the counter goes back to where it was.
    if (!taken && had_counter && !has_counter(p))
        facts().assertz(counter_fact(p, Term::integer(last)));
    return taken;
}

bool unique_name(const Term& prefix, const Term& name, Cont k) { return unique_name(prefix, name, Term::integer(5), k); }

void restart_name_counter(const Term& prefix, int64_t last) {
    check_name_parts(prefix, Term::var());
    // Clears every counter of the prefix first, so that exactly one fact is left.
    facts().retractall(counter_fact(prefix.deref(), Term::var()));
    facts().assertz(counter_fact(prefix.deref(), Term::integer(last)));
}

std::optional<Term> unique_name_where(const Term& prefix, const Term& width,
                                      FunctionRef<bool(const Term& name)> is_free) {
    const Term name = Term::var();
    if (!unique_name(prefix, name, width, [&] { return is_free(name); })) return std::nullopt;
    return name.deref();
}

}  // namespace eng
