#include "dialog/bound_checks.h"

#include <vector>

#include "equations/dimension_specs.h"
#include "equations/equation_reader.h"
#include "terms/error.h"
#include "terms/order.h"

namespace eng {
namespace {

const Atom any_a("any"), size_a("size");

Term message(const char* key, std::initializer_list<Term> args) { return Term::compound(key, args); }

BoundField empty_field(const Term& label, int64_t requirement, const Term& empty_labels) {
    BoundField f{Term::atom(""), Term::atom(""), Term(any_a), Term(atoms::nil)};
    if (requirement == 2)
        f.error = message("field_needs_value", {label});
    else if (requirement == 1 && !empty_labels.is_nil())
        f.error = message("some_field_needs_value", {Term::cons(label, empty_labels)});
    return f;
}

// A submodel's size resolves to its sizes, which look like plain numbers;
// the field still names something rather than giving a number.
bool names_something(const Term& expr, const Term& values, const Term& terms) {
    return expr.is_compound(size_a, 1) || expr.is_compound(size_a, 2) || !identical(values, terms);
}

// The resolved constant of a field that read: step 3 of the check.
void resolve(BoundField& f, const Term& label, const Term& node) {
    const Term values = Term::var(), terms = Term::var(), types = Term::var();
    try {
        if (!get_actual_size(node, f.expr, Quoting::quoted, values, terms, types)) {
            f.error = message("field_not_const", {label});
            return;
        }
    } catch (const EngineError& e) {
        f.error = e.term();
        return;
    }
    if (names_something(f.expr, values, terms)) {
        f.error = message("field_not_number", {label});
        return;
    }
    std::vector<Term> vs, ts;
    if (list_to_vector(values, vs) && list_to_vector(types, ts) && vs.size() == 1 && ts.size() == 1) {
        f.value = vs.front();
        f.type = ts.front();
        f.error = Term(atoms::nil);
        return;
    }
    f.error = message("field_not_scalar", {label});
}

}  // namespace

BoundField check_bound(std::string_view text, const Term& label, const Term& node, int64_t requirement,
                       const Term& empty_labels) {
    if (text.empty()) return empty_field(label, requirement, empty_labels);
    BoundField f{Term::var(), Term::var(), Term::var(), Term(atoms::nil)};
    std::optional<EquationReading> reading;
    try {
        reading = get_term(text);
    } catch (const EngineError& e) {
        f.error = e.term();
        return f;
    }
    // A read error whose place the message cannot show is still a read
    // error: the field's own text stands in for the message.
    if (!reading) {
        f.error = message("bad_syntax", {label, Term::atom_from_internal(text)});
        return f;
    }
    f.expr = reading->term;
    if (!reading->error.is_nil()) {
        f.error = message("bad_syntax", {label, reading->error});
        return f;
    }
    resolve(f, label, node);
    return f;
}

}  // namespace eng
