#include "graphics_vocabulary.h"

#include <cmath>
#include <limits>
#include <vector>

#include "change_log.h"
#include "terms/lists.h"
#include "database.h"
#include "vocabulary_terms.h"

namespace eng {

using namespace vocabulary;

namespace {

Term graphic(const Term& element, const Term& key, const Term& value) {
    return fact(names::graphical_info, {element, key, value});
}

std::optional<Term> round_number(const Term& x) {
    if (x.is_int()) return x;
    const double d = x.as_float();
    if (!std::isfinite(d)) return std::nullopt;
    // A value beyond 64 bits keeps its sign and stays too large for the
    // store, which refuses it as it refuses any value beyond 32 bits.
    constexpr double limit = 9223372036854775808.0;
    if (d >= limit) return Term::integer(std::numeric_limits<int64_t>::max());
    if (d <= -limit) return Term::integer(std::numeric_limits<int64_t>::min());
    return gnu_round(x);
}

// round_graphics/2: numbers rounded half to even, lists element by element;
// empty when the value holds anything else.
std::optional<Term> round_graphics(const Term& value) {
    const Term& v = value.deref();
    if (v.is_number()) return round_number(v);
    if (v.is_nil()) return v;
    if (!v.is_cons()) return std::nullopt;
    std::vector<Term> items;
    const Term* rest = &v;
    for (; rest->deref().is_cons(); rest = &rest->deref().arg(1)) {
        auto item = round_graphics(rest->deref().arg(0));
        if (!item) return std::nullopt;
        items.push_back(*item);
    }
    if (!rest->deref().is_nil()) return std::nullopt;
    return Term::list(items);
}

bool has_value(const Term& element, const Term& key) { return holds(graphic(element, key, Term::var())); }

}  // namespace

bool has_graphical_attribute(const Term& element, const Term& property, Cont k) {
    const TrailMark mark = trail().mark();
    auto p = property_of(property);
    if (p && query_model(graphic(element, p->key, p->value), k)) return true;
    trail().undo_to(mark);
    return false;
}

bool has_graphical_attribute(const Term& element, const Term& property) {
    return has_graphical_attribute(element, property, [] { return true; });
}

bool has_new_graphical_attribute(const Term& element, const Term& property) {
    const Term& p = property.deref();
    if (!p.is_compound(names::of, 2) || has_value(element, p.arg(0))) return false;
    auto rounded = round_graphics(p.arg(1));
    if (!rounded) return true;
    return assert_model(graphic(element, p.arg(0), *rounded));
}

bool no_longer_has_graphical_attributes(const Term& element) {
    retractall_model(graphic(element, Term::var(), Term::var()));
    return true;
}

bool no_longer_has_graphical_attribute(const Term& element, const Term& property) {
    TrailScope scope;
    auto p = property_or_key(property);
    if (!p || p->key.is_var() || !retract_model(graphic(element, p->key, p->value))) return false;
    scope.keep();
    return true;
}

bool has_changed_graphical_attribute(const Term& element, const Term& change) {
    TrailScope scope;
    auto c = change_of(change, names::to);
    if (!c || c->key.is_var()) return false;
    auto rounded = round_graphics(c->new_value);
    if (!rounded) return false;
    // An older key may hold several values; the addition would refuse a
    // second one, so that is refused before anything is removed.
    if (count_answers(graphic(element, c->key, Term::var()), 2) != 1) return false;
    const Term old = graphic(element, c->key, c->old_value);
    if (!retract_model(old)) return false;
    if (!has_new_graphical_attribute(element, Term::compound(names::of, {c->key, *rounded}))) {
        // Only the store refuses a value, and it holds the old one in a
        // fixed place: adding it back restores it exactly and cancels the
        // logged removal.
        assert_model(old);
        return false;
    }
    scope.keep();
    return true;
}

}  // namespace eng
