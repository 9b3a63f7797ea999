/*
 * Parses a typed table text by mutual recursion: get_table_part tries a constant and then a list,
 * and feed_items hands the data text of each pair back to it. Results are bound into open terms:
 * the slot is a list that grows as index numbers are met, bounds are shared by all pairs of a
 * level, and units and sizes are combined on the way back. zero_empties must run after the parse,
 * when the sizes are known. get_table_data joins the two steps and turns raised errors into a
 * field.
 */
#include "dialog/table_data.h"

#include <cstdint>
#include <vector>

#include "equations/enum_types.h"
#include "equations/legibility.h"
#include "equations/value_types.h"
#include "frontend/front_lists.h"
#include "terms/error.h"
#include "terms/order.h"
#include "terms/unify.h"
#include "text/code_lists.h"
#include "text/name_conversion.h"

namespace eng {
namespace {

const Atom a_type("a"), int_a("int"), equals("=");

// Texts this long are never read as one constant.
constexpr std::size_t max_constant_length = 255;

[[noreturn]] void refuse(const std::string& text) { raise_exception(code_list(text)); }

[[noreturn]] void refuse_data_item(std::string_view text) {
    refuse("Table contained the data item " + std::string(text) + ", which is not a recognizable constant.");
}

std::size_t characters(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); i += character_length(text, i)) ++n;
    return n;
}

bool constant_part(const Term& node, std::string_view text, const Term& slot, const Term& units,
                   const Term& bounds, const Term& dims) {
    // The limit counts characters, not bytes: 254 are still tried as a constant, while 255 go
    // straight to the list reading.
    if (characters(text) >= max_constant_length) return false;
    TrailScope scope;
    const Term value = Term::var(), type = Term::var();
    const Term nil(atoms::nil);
    if (!enum_type_ref(name_to_term(text), node, Quoting::quoted, value, type, Term::var())) return false;
    // A place given twice fails here unless both values agree. The scope then undoes any part
    // already bound, so list_part starts from the same slot.
    if (!(unify(slot, value) && unify(units, type) && unify(bounds, nil) && unify(dims, nil))) return false;
    scope.keep();
    return true;
}

bool list_part(const Term& node, std::string_view text, const Term& slot, const Term& units, const Term& bounds,
               const Term& dims) {
    const std::optional<std::vector<std::string>> items = chop_list(text);
    if (!items) return false;
    TrailScope scope;
    // Entries filled before a failure are taken back with the scope, so a half-read level leaves
    // no trace in the slot.
    if (!feed_items(node, *items, slot, units, bounds, dims)) return false;
    scope.keep();
    return true;
}

// The entry at a 1-based place of an open list, the list extended as far
// as needed.  Empty when Slot is bound to something other than a list.
std::optional<Term> entry_at(const Term& slot, int64_t place) {
    Term rest = slot;
    // Place must be 1 or more, which feed_items checks first, or the walk would not end. Place 3
    // of an unbound list makes three open entries and leaves the tail open for higher places.
    for (int64_t i = 1;; ++i) {
        const Term r = rest.deref();
        if (r.is_var()) bind(r, Term::cons(Term::var(), Term::var()));
        const Term cell = rest.deref();
        if (!cell.is_cons()) return std::nullopt;
        if (i == place) return cell.arg(0);
        rest = cell.arg(1);
    }
}

struct IndexItem {
    Term number, kind;
};

IndexItem read_index_item(const Term& node, const std::string& item) {
    const Term value = Term::var(), type = Term::var();
    if (!enum_type_ref(name_to_term(item), node, Quoting::bare, value, type, Term::var()))
        refuse("Table contained the index item " + item + ", which is not a recognizable constant.");
    const Term t = type.deref();
    // Anything but an enumeration member counts as int, even a fraction; feed_items turns that
    // away by its number.
    return {value.deref(), t.is_compound(a_type, 1) ? t : Term(int_a)};
}

// The value type of a level: the one of the two the other promotes to.
void combine_units(const Term& sub_units, const Term& rest_units, const Term& units) {
    // Both directions are tried, since either side may be the wider type. For the last pair of a
    // level rest_units is still unbound, the empty rest having no type.
    if (promote_unit(sub_units, rest_units)) {
        if (unify(units, rest_units)) return;
    } else if (promote_unit(rest_units, sub_units)) {
        if (unify(units, sub_units)) return;
    }
    refuse("Data units mismatch.");
}

}  // namespace

void get_table_part(const Term& node, std::string_view text, const Term& slot, const Term& units,
                    const Term& bounds, const Term& dims) {
    if (constant_part(node, text, slot, units, bounds, dims)) return;
    if (list_part(node, text, slot, units, bounds, dims)) return;
    // A nested text raises its own refusal first, which passes through the outer calls, so the
    // message names the innermost text.
    refuse_data_item(text);
}

bool feed_items(const Term& node, std::span<const std::string> items, const Term& slot, const Term& units,
                const Term& bounds, const Term& dims) {
    if (items.empty()) return unify(dims, Term(atoms::nil));
    if (items.size() == 1) return false;
    const Term rest_units = Term::var(), rest_dims = Term::var();
    // The rest is read before this pair, so an odd count is found before any item is interpreted.
    // With items 1 5 3 7 the pair 3 7 opens the slot to three places, then 5 fills the first; the
    // size stays 3 and the middle entry later becomes 0.
    if (!feed_items(node, items.subspan(2), slot, rest_units, bounds, rest_dims)) return false;
    const IndexItem index = read_index_item(node, items[0]);
    // Only a whole number from 1 names a place; any other index, a
    // fraction or a run-time size word included, leaves the pairs
    // unreadable, and the enclosing text is reported.
    if (!index.number.is_int() || index.number.as_int() < 1) return false;
    const std::optional<Term> entry = entry_at(slot, index.number.as_int());
    if (!entry) return false;
    const Term sub_units = Term::var(), sub_bounds = Term::var(), sub_dims = Term::var();
    get_table_part(node, items[1], *entry, sub_units, sub_bounds, sub_dims);
    combine_units(sub_units, rest_units, units);
    // The pair read first fixes the index kind and the depth below it; the other pairs of the
    // level must unify with that.
    if (!unify(bounds, Term::cons(index.kind, sub_bounds))) refuse("Index units mismatch.");
    const std::optional<Term> joined = max_all(rest_dims, Term::cons(index.number, sub_dims));
    return joined && unify(dims, *joined);
}

std::optional<Term> max_all(const Term& dims1, const Term& dims2) {
    const Term a = dims1.deref(), b = dims2.deref();
    // The longer list's remaining places are returned unchanged: [2,3] with [4] gives [4,3].
    if (a.is_nil()) return b;
    if (b.is_nil()) return a;
    if (!a.is_cons() || !b.is_cons()) return std::nullopt;
    const Term x = a.arg(0).deref(), y = b.arg(0).deref();
    Term head = x;
    if (!identical(x, y)) {
        if (!x.is_number() || !y.is_number()) return std::nullopt;
        if (compare(y, x) > 0) head = y;
    }
    const std::optional<Term> tail = max_all(a.arg(1), b.arg(1));
    if (!tail) return std::nullopt;
    return Term::cons(head, *tail);
}

bool zero_empties(const Term& values, const Term& dims) {
    const Term d = dims.deref();
    if (d.is_nil()) {
        // With no level left this is a single value: one already given stays, an open one becomes
        // 0.
        if (values.is_var()) bind(values, Term::integer(0));
        return true;
    }
    if (!d.is_cons() || !d.arg(0).is_int()) return false;
    const int64_t size = d.arg(0).as_int();
    Term rest = values;
    std::vector<Term> entries;
    for (int64_t i = 0; i < size; ++i) {
        if (rest.is_var()) bind(rest, Term::cons(Term::var(), Term::var()));
        const Term cell = rest.deref();
        if (!cell.is_cons()) return false;
        entries.push_back(cell.arg(0));
        rest = cell.arg(1);
    }
    // Closes the open tail, and fails if entries remain beyond the size. For sizes [2,3], a list
    // with only 5 at place 1 of row 2 ends as [[0,0,0],[5,0,0]].
    if (!unify(rest, Term(atoms::nil))) return false;
    for (const Term& e : entries)
        if (!zero_empties(e, d.arg(1))) return false;
    return true;
}

TableData get_table_data(const Term& node, std::string_view text) {
    TableData t{Term::var(), Term::var(), Term::var(), Term::var(), std::nullopt};
    try {
        get_table_part(node, text, t.current, t.units, t.bounds, t.dims);
        // Raised inside the try, so a table that cannot be closed is reported like a parse error,
        // here naming the whole text.
        if (!zero_empties(t.current, t.dims)) refuse_data_item(text);
    } catch (const EngineError& e) {
        t.error = e.term();
    }
    return t;
}

Term table_data_record(const Term& file, const Term& data, const Term& indices, const Term& current,
                       const Term& units, const Term& bounds, const Term& dims) {
    const auto pair = [](const char* key, const Term& value) { return Term::compound(equals, {Term::atom(key), value}); };
    return Term::list({pair("file", file), pair("data", data), pair("indices", indices), pair("current", current),
                       pair("units", units), pair("bounds", bounds), pair("dims", dims)});
}

}  // namespace eng
